// The file-type table: its rows, the Open filter and what the dialogs and
// files without codes make of it.
#include "storage/FileTypes.h"
#include "platform/FolderItem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The table is built anew for each test and dropped afterwards, so a test may tear it down itself
// without harm to the next.
class FileTypesTest : public ::testing::Test
{
protected:
    void SetUp() override { FileTypes::_Initialize(); }
    void TearDown() override { FileTypes::_Finalize(); }
};

// The codes are compared with their blanks: "RTF " and "PRC " are four characters long only with
// the space at the end.
TEST_F(FileTypesTest, RowsHoldTheirNamesExtensionsAndFourCharacterCodes)
{
    struct Case
    {
        const FileType *type;
        const char *name;
        const char *extensions;
        const char *macType;
        const char *creator;
    };
    // A row without extensions or creator holds empty text there. Quovelle 1.5 (XML) and Quovelle
    // Light share the type qXML and differ by creator, QV15 against QVL1, so the type alone does
    // not identify a row. "quovelle light" finds its row although the case differs.
    const Case cases[] = {
        {FileTypes::Quovelle(), "Quovelle Classic", "qvel", "Qvel", "QVLE"},
        {FileTypes::ExportRTF(), "exportRTF", "rtf;rtfd", "RTF ", "MSWD"},
        {FileTypes::Simpletext(), "simpletext", "txt", "TEXT", "ttxt"},
        {FileTypes::Binary(), "binary", "", "BINA", ""},
        {FileTypes::Prc(), "prc", "", "PRC ", ""},
        {FileTypes::Quovelle15(), "Quovelle 1.5 (VV)", "qv", "QVv1", "QV15"},
        {FileTypes::qvx(), "Quovelle 1.5 (XML)", "qvx", "qXML", "QV15"},
        {FileTypes::byName("quovelle light"), "Quovelle Light", "qvl", "qXML", "QVL1"},
        {FileTypes::byName("dragSection"), "dragSection", "", "SCTN", "QVLE"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NE(test.type, nullptr);
        EXPECT_EQ(test.type->Name, test.name);
        EXPECT_EQ(QString(*test.type), test.name);
        EXPECT_EQ(test.type->Extensions, test.extensions);
        EXPECT_EQ(test.type->MacType, test.macType);
        EXPECT_EQ(test.type->MacCreator, test.creator);
    }
    EXPECT_EQ(FileTypes::rows().size(), 11);
    // Each getter hands out the one shared row.
    EXPECT_EQ(FileTypes::qvx(), FileTypes::qvx());
    // Adding two rows joins their names with a semicolon between them and none at the end, unlike
    // All, whose text ends in one.
    EXPECT_EQ(*FileTypes::Quovelle15() + *FileTypes::qvx(), "Quovelle 1.5 (VV);Quovelle 1.5 (XML)");
    // Once the table is dropped a getter gives null, not a stale row. TearDown then drops it a
    // second time, which has to be harmless.
    FileTypes::_Finalize();
    EXPECT_EQ(FileTypes::qvx(), nullptr);
}

TEST_F(FileTypesTest, TheOpenFilterNamesEveryRowAndTheDialogsFindTheirFiles)
{
    const QString all = FileTypes::All();
    EXPECT_TRUE(all.startsWith("Quovelle Classic;exporttext;exportRTF;"));
    EXPECT_TRUE(all.endsWith("Quovelle 1.5 (XML);Quovelle Light;"));
    // No blank may stand beside a separator, where it would become part of a type's name.
    EXPECT_FALSE(all.contains("; ") || all.contains(" ;"));
    // Each name is followed by its semicolon, the last one too, so eleven semicolons stand for the
    // eleven rows.
    EXPECT_EQ(all.count(';'), 11);

    const QString open = FileTypes::dialogFilter(all);
    EXPECT_TRUE(open.startsWith("All readable files ("));
    // The space in "*.qv " matters: without it the pattern would also be found inside "*.qvx" and
    // "*.qvel" and prove nothing.
    for (const char *pattern : {"*.qvx", "*.qvl", "*.qv ", "*.qvel", "*.rtf", "*.pdb", "*.doc", "*.txt"})
        EXPECT_TRUE(open.contains(pattern)) << pattern;
    EXPECT_TRUE(open.endsWith("All files (*)"));
    // The template dialog's short names reach the two document types.
    const QString templates = FileTypes::dialogFilter("qvx;quovelle1.5");
    EXPECT_TRUE(templates.contains("Quovelle documents (*.qvx)"));
    EXPECT_TRUE(templates.contains("Quovelle 1.5 documents (*.qv)"));
    // The filter keeps to the types it was asked for and does not fall back on the whole table.
    EXPECT_FALSE(templates.contains("*.rtf"));
}

// A filter names each format as a user reads it, never by a type's name in
// the program, and formats a user reads as one share an entry.
TEST_F(FileTypesTest, FiltersNameTheFormatsAsAUserReadsThem)
{
    struct Case
    {
        const char *types;
        const char *filter;
    };
    // In the first case binary and prc have no extensions and so add no entry, and exportrtf is
    // found despite its case. In the second, exporttext and simpletext merge into one entry with
    // the extensions of both; as that is the only format, the line for all readable files is left
    // out.
    const Case cases[] = {
        {"simpletext;binary;prc;exportPalmDOC;exportrtf",
         "All readable files (*.txt *.doc *.pdb *.rtf *.rtfd);;Text files (*.txt);;Palm DOC e-books (*.doc "
         "*.pdb);;"
         "RTF documents (*.rtf *.rtfd);;All files (*)"},
        {"exporttext;simpletext", "Text files (*.ascii *.text *.txt);;All files (*)"},
        {"Quovelle Classic;Quovelle Light",
         "All readable files (*.qvel *.qvl);;Quovelle Classic documents (*.qvel);;"
         "Quovelle Light documents (*.qvl);;All files (*)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileTypes::dialogFilter(c.types), c.filter) << c.types;
}

TEST_F(FileTypesTest, FilesWithoutStoredCodesTakeThemFromTheirExtension)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        const char *type;
        const char *creator;
    };
    // The extension's case does not matter, as a.QVX shows. The code pair of g.doc is TEXT with
    // QVLE, while f.txt has the same type with creator ttxt. An extension not in the table, or
    // none, gives empty codes and no error.
    const Case cases[] = {
        {"a.QVX", "qXML", "QV15"},  {"b.qvl", "qXML", "QVL1"}, {"c.qv", "QVv1", "QV15"},
        {"d.qvel", "Qvel", "QVLE"}, {"e.rtf", "RTF ", "MSWD"}, {"f.txt", "TEXT", "ttxt"},
        {"g.doc", "TEXT", "QVLE"},  {"h.unknown", "", ""},     {"noextension", "", ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QFile file(QDir(dir.path()).filePath(test.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The files stay empty, so nothing but the name can supply the codes.
        file.close();
        const FolderItem item(file.fileName());
        EXPECT_EQ(item.MacType(), test.type);
        EXPECT_EQ(item.MacCreator(), test.creator);
    }
}

TEST_F(FileTypesTest, DropsKnowFilesByTheTypeNamesOfTheTable)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *file;
        const char *typeName;
        bool matches;
    };
    // A type can be asked for by a row's name, by a four-character code such as TEXT, or by a bare
    // extension: "odd" is no row, yet it matches notes.odd. A row's name matches its own
    // extensions only, so notes.rtf is not exporttext, while both rtf and rtfd are exportRTF.
    const Case cases[] = {
        {"notes.text", "exporttext", true}, {"notes.rtf", "exportRTF", true},
        {"book.rtfd", "exportRTF", true},   {"notes.rtf", "exporttext", false},
        {"notes.txt", "TEXT", true},        {"notes.odd", "odd", true},
        {"notes.odd", "exporttext", false},
    };
    for (const Case &test : cases) {
        // One file name occurs with several types, so the trace names both.
        SCOPED_TRACE(std::string(test.file) + " as " + test.typeName);
        QFile file(QDir(dir.path()).filePath(test.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_EQ(FileTypes::fileIsOfType(FolderItem(file.fileName()), test.typeName), test.matches);
    }
}
