/*
 * Checks the file, folder and text helpers, the file cases on real files in a temporary folder and
 * the text cases from tables of inputs and results. The file cases put raw bytes on disk and look
 * at raw bytes afterwards, so a conversion is not judged only by its own inverse. In memory a line
 * ends in CR, on disk the written files are expected to hold LF. Writing returns nothing: its
 * outcome lies in the globals lastError and lastErrorMessage, which the next write replaces, so
 * they are looked at right after the call.
 */
#include "core/brixLibrary.h"
#include "core/StringUtils.h"
#include "platform/Dictionary.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh fixture and so an empty folder of its own, which goes with all its files
// when the fixture is destroyed.
class brixLibraryFiles : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    FolderItem item(const QString &name) const { return FolderItem(path(name)); }
    // The assertion leaves only this helper and not the test that called it. The file closes at
    // the end of the scope, so its bytes are on disk before the caller goes on.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives the bytes with no decoding or line-end change. The marker keeps a file that cannot be
    // opened apart from an empty one.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList names(const std::vector<FolderItem> &items) const
    {
        QStringList list;
        for (const FolderItem &i : items)
            list << i.Name();
        return list;
    }

    QTemporaryDir dir;
};

TEST_F(brixLibraryFiles, ReadTextMakesEveryLineEndCR)
{
    // CR LF has to count as one line end: taken singly, its two characters would give "a\r\rb".
    write("mixed.txt", "a\r\nb\nc\rd");
    EXPECT_EQ(readText(item("mixed.txt")), QStringLiteral("a\rb\rc\rd"));
    // A lone E9 byte is "é" in Latin-1 but not valid UTF-8, so the result depends on the encoding
    // passed in.
    write("latin.txt", "caf\xe9");
    EXPECT_EQ(readText(item("latin.txt"), TextEncoding::Latin1), QStringLiteral("café"));
    EXPECT_EQ(readText(item("missing.txt")), QString());
    EXPECT_EQ(readText(std::nullopt), QString());
    // A link reads as the file it names.
    ASSERT_TRUE(QFile::link(path("mixed.txt"), path("alias.txt")));
    EXPECT_EQ(readText(item("alias.txt")), QStringLiteral("a\rb\rc\rd"));

    EXPECT_EQ(getLines(item("mixed.txt")), QStringList({"a", "b", "c", "d"}));
    // A line end at the very end opens one more, empty line: two line ends give three lines.
    write("trailing.txt", "x\ny\n");
    EXPECT_EQ(getLines(item("trailing.txt")), QStringList({"x", "y", ""}));
    // Here a missing file is nullopt, while readText and getFirstLine give an empty string for it.
    EXPECT_EQ(getLines(item("missing.txt")), std::nullopt);

    write("script.qvsc", "// ZEZavure API=\"1.0\"\r\nrest");
    EXPECT_EQ(getFirstLine(item("script.qvsc")), QStringLiteral("// ZEZavure API=\"1.0\""));
    EXPECT_EQ(getFirstLine(item("missing.txt")), QString());
}

TEST_F(brixLibraryFiles, WriteTextConvertsLineEndsAndEncodes)
{
    // The CR LF inside the text must become one LF, not two, just as when reading.
    writeText(item("unix.txt"), QStringLiteral("a\rb\r\nc"), std::nullopt, true);
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(read("unix.txt"), QByteArray("a\nb\nc"));
    writeText(item("native.txt"), QStringLiteral("a\rb"));
    EXPECT_EQ(read("native.txt"), QByteArray("a\nb"));
    // The one byte 8E is "é" in Mac Roman; UTF-8 would have written two bytes.
    writeText(item("roman.txt"), QStringLiteral("é"), TextEncoding::MacRoman);
    EXPECT_EQ(read("roman.txt"), QByteArray("\x8e"));
    EXPECT_EQ(readText(item("roman.txt"), TextEncoding::MacRoman), QStringLiteral("é"));
}

TEST_F(brixLibraryFiles, WriteTextReportsAFileItCouldNotCreate)
{
    struct Case
    {
        const char *what;
        std::optional<FolderItem> file;
    };
    // A plain file in the place of a folder, so that no path below it can be created.
    write("blocker", "a plain file");
    const Case cases[] = {
        {"folder missing", item("no such folder/out.txt")},
        {"parent is a file", item("blocker/out.txt")},
        {"target is a folder", FolderItem(dir.path())},
        {"nil file", std::nullopt},
    };
    for (const Case &c : cases) {
        writeText(c.file, QStringLiteral("text"));
        EXPECT_EQ(lastError, -1) << c.what;
        EXPECT_FALSE(lastErrorMessage.isEmpty()) << c.what;
    }
    // The next success clears the record.
    writeText(item("fine.txt"), QStringLiteral("ok"));
    // The record still holds the failure of the nil file at this point, so zero and an empty
    // message show that a success resets both.
    EXPECT_EQ(lastError, 0);
    EXPECT_TRUE(lastErrorMessage.isEmpty());
}

TEST_F(brixLibraryFiles, FailedWriteLeavesTheOldFileWhole)
{
    // A locked file, and a file in a locked folder: their permission bits
    // keep them whole whoever runs the program.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    // A folder needs its execute bit for the files in it to be reached at all, so both sets keep
    // that bit and differ only in the write bit.
    const QFile::Permissions writable = readOnly | QFile::WriteOwner;
    write("locked.txt", "old contents");
    QFile::setPermissions(path("locked.txt"), QFile::ReadOwner);
    QDir().mkdir(path("locked"));
    write("locked/kept.txt", "old contents");
    // Comes after the file has been written into the folder, since without the write bit no entry
    // can be added there, nor one replaced or removed.
    QFile::setPermissions(path("locked"), readOnly);
    for (const char *name : {"locked.txt", "locked/kept.txt"}) {
        writeText(item(name), QStringLiteral("new"));
        EXPECT_EQ(lastError, -1) << name;
        EXPECT_EQ(read(name), QByteArray("old contents")) << name;
    }
    // The write bit has to come back before the test ends, or the temporary folder could not
    // remove the file inside.
    QFile::setPermissions(path("locked"), writable);
    QFile::setPermissions(path("locked.txt"), QFile::ReadOwner | QFile::WriteOwner);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up next to kept.txt.
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.txt"}));
}

TEST_F(brixLibraryFiles, ContentsFiltersByEndingsFoldersAndVisibility)
{
    write("a.TXT", "");
    write("b.txt", "");
    write("c.rtf", "");
    write(".hidden.txt", "");
    QDir().mkdir(path("sub"));
    QDir().mkdir(path(".hiddensub"));
    struct Case
    {
        const char *endings;
        bool visibleOnly;
        QStringList expected;
    };
    // Endings ignore case, so ".txt" takes "a.TXT". Folders come only with the "#folder#" entry,
    // as in the first case against the second, or with empty endings, which take everything.
    const Case cases[] = {
        {".txt #folder#", true, {"a.TXT", "b.txt", "sub"}},
        {".txt", false, {".hidden.txt", "a.TXT", "b.txt"}},
        {"", true, {"a.TXT", "b.txt", "c.rtf", "sub"}},
        {".doc", true, {}},
    };
    for (const Case &c : cases) {
        auto listed = contents(FolderItem(dir.path()), QString::fromUtf8(c.endings), c.visibleOnly);
        ASSERT_TRUE(listed);
        QStringList got = names(*listed);
        // Both lists are sorted the same way, so the order in which contents gives its items is
        // left open.
        got.sort(Qt::CaseInsensitive);
        QStringList expected = c.expected;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, expected) << c.endings;
    }
    // What is not a folder gives nullopt, whereas a folder without a match gives an empty list, as
    // ".doc" does above.
    EXPECT_EQ(contents(item("b.txt"), QString(), false), std::nullopt);
    EXPECT_EQ(contents(item("nothing"), QString(), false), std::nullopt);
}

TEST_F(brixLibraryFiles, DeleteFolderRemovesALinkButNeverWhatItNames)
{
    // Lives outside the tree to be deleted. A deletion that followed one of the links would take
    // precious.txt with it.
    QTemporaryDir outside;
    QFile precious(outside.filePath("precious.txt"));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.close();

    QDir().mkpath(path("tree/deep/deeper"));
    write("tree/deep/deeper/f.txt", "x");
    write("tree/top.txt", "x");
    // Links to a folder and to a file inside the tree, and one that is itself handed in: each is a
    // separate way to reach the outside folder.
    ASSERT_TRUE(QFile::link(outside.path(), path("tree/deep/link-to-outside")));
    ASSERT_TRUE(QFile::link(outside.filePath("precious.txt"), path("tree/link-to-file")));
    ASSERT_TRUE(QFile::link(outside.path(), path("top-link")));

    deleteFolder(item("tree"));
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
    // exists() follows links and is false for a dangling one as well, so the entry itself is asked
    // about too.
    EXPECT_FALSE(QFileInfo(path("tree")).isSymLink());

    // A link handed in itself goes, and only it.
    deleteFolder(item("top-link"));
    EXPECT_FALSE(QFileInfo(path("top-link")).isSymLink());

    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious.txt")));
    // There is no result to compare: nil and a missing folder only have to come back without harm.
    deleteFolder(std::nullopt);
    deleteFolder(item("missing"));
}

TEST(brixLibrary, MatchesExtensionIsASuffixTestPerEntry)
{
    struct Case
    {
        const char *name;
        const char *endings;
        bool expected;
    };
    // The list is split at each blank, and an empty entry is a suffix of any name. That is why "
    // .rtf" accepts "Notes.txt" while ".rtf .doc" does not. The dot belongs to the suffix, so
    // plain "qvsc" fails.
    const Case cases[] = {
        {"Notes.TXT", ".txt", true},       {"Notes.txt", ".rtf .doc", false},
        {"Notes.txt", ".rtf  .doc", true}, // two blanks: an empty entry
        {"Notes.txt", " .rtf", true},      {"x.qvsc", ".rbs .qvsc", true},
        {"qvsc", ".qvsc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.endings)), c.expected)
            << c.name << " / " << c.endings;
}

TEST(brixLibrary, TextRoutines)
{
    EXPECT_TRUE(contains(QStringLiteral("Hello World"), QStringLiteral("WORLD")));
    EXPECT_FALSE(contains(QStringLiteral("Hello"), QStringLiteral("x")));
    // The number is a repeat count and not a width: 3 gives "ab" three times, six characters. Zero
    // and below give an empty string.
    EXPECT_EQ(pad(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(pad(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(pad(QStringLiteral("ab"), -2), QString());
    EXPECT_EQ(returnAppName(), QStringLiteral("Quovelle"));
}

TEST(brixLibrary, ReturnMiddleAndDirective)
{
    struct Case
    {
        int start;
        QString text, from, to;
        bool keep;
        QString expected;
    };
    // The start is 1-based: from 4 in "[x] [y]" the search begins at the blank, past the first
    // pair, and finds "y". Both marks must be present, else the result is empty; they match
    // without regard to case, and the flag keeps them in the result.
    const Case cases[] = {
        {1, "a‘b’c", "‘", "’", false, "b"},   {1, "a‘b’c", "‘", "’", true, "‘b’"},
        {1, "a‘b’c", "«", "’", false, ""},    {1, "a‘b c", "‘", "’", false, ""},
        {4, "[x] [y]", "[", "]", false, "y"}, {1, "<A>mid</a>", "<a>", "</A>", false, "mid"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(returnMiddle(c.start, c.text, c.from, c.to, c.keep), c.expected) << c.text.toStdString();

    const QString header = QStringLiteral("// ZEZavure API=\"1.0\"");
    EXPECT_EQ(returnDirective(header, QStringLiteral("API")), QStringLiteral("1.0"));
    EXPECT_EQ(returnDirective(header, QStringLiteral("api")), QStringLiteral("1.0"));
    // The value must follow as =" with nothing between, so a missing quote or a blank before the
    // equals sign gives an empty string. The name may be the tail of a longer word, as in MYAPI.
    EXPECT_EQ(returnDirective(QStringLiteral("API=1.0"), QStringLiteral("API")), QString());
    EXPECT_EQ(returnDirective(QStringLiteral("MYAPI=\"2\""), QStringLiteral("API")), QStringLiteral("2"));
    EXPECT_EQ(returnDirective(QStringLiteral("API = \"1\""), QStringLiteral("API")), QString());
}

TEST(brixLibrary, FontAvailableTrimsAndIgnoresCase)
{
    // Dropped first, so that the assertion below proves that initFontTable made the table.
    fontTable.reset();
    initFontTable();
    ASSERT_TRUE(fontTable);
    if (fontTable->Count() == 0)
        GTEST_SKIP() << "no fonts installed";
    // Takes whatever family is listed first, so the test does not depend on one particular font
    // being installed.
    const QString family = fontTable->Key(0).toString();
    EXPECT_TRUE(fontAvailable(QStringLiteral("  ") + family + QStringLiteral(" ")));
    EXPECT_TRUE(fontAvailable(family.toUpper()));
    EXPECT_FALSE(fontAvailable(QStringLiteral("No Such Font Anywhere 123")));
}

TEST(StringUtils, ReverseKeepsSurrogatePairsWhole)
{
    struct Case
    {
        QString text, expected;
    };
    // An emoji is two UTF-16 units, high before low. Reversed unit by unit, the pair would stand
    // the wrong way round and no longer be a character.
    const Case cases[] = {
        {"", ""}, {"a", "a"}, {"abc", "cba"}, {"a😀b", "b😀a"}, {"😀🎉", "🎉😀"}, {"é\r", "\ré"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringUtils::Reverse(c.text), c.expected) << c.text.toStdString();
}

TEST(StringUtils, InStrReverseFindsTheLastOccurrence)
{
    struct Case
    {
        int start;
        QString text, part;
        int expected;
    };
    // Positions are 1-based and 0 means not found; -1 searches from the end. A match has to end at
    // or before the start: from 4 the "bc" at 5 is too late and the one at 2 to 3 counts, but from
    // 2 that one ends too late as well. Positions count UTF-16 units, so the second emoji is at 5.
    const Case cases[] = {
        {-1, "abcabc", "bc", 5}, {4, "abcabc", "bc", 2}, {6, "abcabc", "BC", 5},
        {-1, "abcabc", "x", 0},  {2, "abcabc", "bc", 0}, {-1, "a😀b😀", "😀", 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringUtils::InStrReverse(c.start, c.text, c.part), c.expected)
            << c.text.toStdString() << " from " << c.start;
}

} // namespace
