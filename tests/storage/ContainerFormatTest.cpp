/*
 * Checks the container file format from both ends: documents saved and loaded again, and files put
 * together byte by byte to hold what a normal save would not. Entries are built by the small
 * functions at the top, packed into a file by writeVolume or altered by changeVolume, and read by
 * loadContainer into a new window kept in loaded. Format 1.0 carries sections, styles and
 * settings, while 1.1 is read for its sections alone. Errors come back as text, and settings that
 * are absent come back through a separate warning.
 */
#include "storageFixture.h"

#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/pSnippetClass.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "platform/BinaryStream.h"
#include "platform/EditField.h"
#include "platform/VirtualVolume.h"
#include "storage/compatibilityModule.h"
#include "storage/containerModule.h"

#include <functional>
#include <QtEndian>

namespace {

// Lengths in these entries are stored as 4-byte big-endian floats, not integers: 6 becomes 40 C0
// 00 00.
QByteArray floatBytes(float value)
{
    char b[4];
    qToBigEndian<float>(value, b);
    return QByteArray(b, 4);
}

// The length counts UTF-8 bytes, not characters, so the text must be encoded before it is passed
// in: "mac 1.0" gives 4 + 7 = 11 bytes.
QByteArray stringEntry(const QByteArray &utf8)
{
    return floatBytes(float(utf8.size())) + utf8;
}

std::shared_ptr<styleClass> makeNamedStyle(const QString &name)
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = QStringLiteral("Times");
    style->fkey = -1;
    return style;
}

class ContainerFormatTest : public StorageTest
{
protected:
    // A container file of the given entries ("folder/name" below the top).
    void writeVolume(const QString &name, const std::vector<std::pair<QString, QByteArray>> &entries)
    {
        // A failed ASSERT in this helper or the next leaves only the helper; the test that called
        // it runs on.
        std::shared_ptr<VirtualVolume> volume = VirtualVolume::create(pathOf(name));
        ASSERT_NE(volume, nullptr);
        for (const auto &[path, bytes] : entries) {
            FolderItem item = volume->Root();
            const QStringList parts = path.split('/');
            // Every part of the path but the last becomes a folder, so "section_texts/1.bin" makes
            // the folder and then the file in it. A second entry in the same folder goes through
            // here again.
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                item = item.Child(parts.at(i));
                item.CreateAsFolder();
            }
            // A path that ends in a slash has an empty last part and asks for the folder alone,
            // which is how a test gets an empty one.
            if (parts.last().isEmpty())
                continue;
            std::unique_ptr<BinaryStream> out = item.Child(parts.last()).CreateBinaryFile();
            out->Write(bytes);
            // The entry is closed before the volume is flushed, and the flush reports failure as
            // text, with an empty string for success.
            out->Close();
        }
        ASSERT_EQ(volume->Flush(), QString());
    }

    // Changes a container file in place.
    void changeVolume(const QString &name, const std::function<void(FolderItem root)> &change)
    {
        // Opens the file that is there and does not create it, so the entries that the change
        // leaves alone stay as the save wrote them.
        std::shared_ptr<VirtualVolume> volume = VirtualVolume::open(pathOf(name));
        ASSERT_NE(volume, nullptr);
        change(volume->Root());
        ASSERT_EQ(volume->Flush(), QString());
    }

    QString loadContainer(const QString &name, QString *warning = nullptr, bool asNew = false)
    {
        // Each load gets its own window. Some failures close it, so tests check loaded before they
        // use it after an error.
        loaded = Window::create<docWindow>();
        return loadContainerDocument(loaded, &loaded->storageHost(), fileOf(name), asNew, warning);
    }

    // A section entry of format 1.0 with one run, its fields given.
    static QByteArray sectionEntry(const QByteArray &name, const QByteArray &run)
    {
        // The name's length is a single byte, so this suits short names only. The size 5 is given
        // because a plain string literal would end at its first zero byte.
        return char(name.size()) + name + QByteArray("\0\0\0\0\0", 5) + run;
    }
    static QByteArray run10(const QByteArray &font, QByteArray fontLength, const QByteArray &text,
                            qint16 length)
    {
        // The font length comes in as ready-made bytes and the text length as a separate number,
        // neither worked out from the data, so a case can state lengths that disagree with what
        // follows. The text length is a signed 16-bit big-endian value, which is why it can be
        // negative.
        char b[2];
        qToBigEndian<qint16>(length, b);
        return QByteArray("\1\0\0\0\14\310\144\0", 8) + fontLength + font + QByteArray(b, 2) + text;
    }
};

// Sets nearly every stored part to a value of its own, so that a field which is dropped or swapped
// with another shows up after loading.
TEST_F(ContainerFormatTest, ADocumentRoundTripsThroughFormat10)
{
    addSection("Chapter “one”",
               {{"A "}, {"bold", true, false, false, "Times", 14, RGB(200, 100, 0)}, {" word"}});
    w->theText[1]->selStart = 2;
    w->theText[1]->selLength = 4;
    // A run longer than the 16-bit length field is stored in pieces.
    addSection("Long", {{QString(40000, QLatin1Char('x')) + QStringLiteral("é😀")}});
    addSection("Empty", {});
    // Element 0 of a style sheet is an empty placeholder, so the two styles added below land at 1
    // and 2.
    w->theStylesheet = {nullptr};
    for (const auto &[name, key] : {std::pair{"Normal", -1}, std::pair{"Heading", 3}}) {
        auto style = std::make_shared<styleClass>();
        style->name = QString::fromUtf8(name);
        style->textFont = QStringLiteral("Times");
        style->textSize = 18;
        style->textColor = RGB(255, 0, 128);
        style->bold = true;
        style->fkey = key;
        w->theStylesheet.append(style);
    }
    w->defaultStyle = QStringLiteral("Heading");
    w->HTMLPrefs = std::make_shared<HTMLPrefsClass>();
    w->HTMLPrefs->generateTOC = true;
    w->HTMLPrefs->templateName = QStringLiteral("Novel");
    w->docHeadFoot[0] = std::make_shared<pSnippetClass>();
    w->docHeadFoot[0]->s[0] = QStringLiteral("Left\tCentre\tPage #p of ##");
    w->docHeadFoot[0]->fontColor[0] = RGB(10, 20, 30);
    w->docHeadFoot[0]->line = true;
    w->docHeadFoot[0]->lineWeight = 2;
    w->docHeadFoot[1] = std::make_shared<pSnippetClass>();
    w->docHeadFoot[1]->fontName[0] = QStringLiteral("Geneva");
    w->docPrint = std::make_shared<docPrintingClass>();
    w->docPrint->topMargin = 36;
    w->docPrint->autoResize = -2;
    w->docPrint->lineSpacing = 1.5;
    w->docPrint->sectionsNewPage = false;
    w->docPrint->useFooter = true;
    w->docPrint->useHeader = true;
    w->theSectionRange = QStringLiteral("Long\tEmpty");
    w->wpText->setBackColor(RGB(255, 255, 204));

    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("novel.qv")), QString());
    // Filled beforehand to show that a load without gaps empties the warning and does not just
    // leave it alone.
    QString warning = QStringLiteral("stale");
    ASSERT_EQ(loadContainer("novel.qv", &warning), QString());
    EXPECT_EQ(warning, QString());

    // Three sections and the placeholder at 0, which is why the loop starts at 1.
    ASSERT_EQ(loaded->theText.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded->theText[i]->name, w->theText[i]->name);
        EXPECT_EQ(loaded->theText[i]->text, w->theText[i]->text);
        ASSERT_TRUE(loaded->theText[i]->sText);
        EXPECT_EQ(loaded->theText[i]->sText->Text(), w->theText[i]->text);
        EXPECT_TRUE(loaded->theText[i]->info);
    }
    const StyledText &runs = *loaded->theText[1]->sText;
    // The three runs are counted from 0, unlike the sections, so run 1 is the word "bold".
    ASSERT_EQ(runs.StyleRunCount(), 3);
    EXPECT_TRUE(runs.StyleRun(1).Bold());
    EXPECT_EQ(runs.StyleRun(1).Font(), "Times");
    EXPECT_EQ(runs.StyleRun(1).Size(), 14);
    EXPECT_EQ(runs.StyleRun(1).TextColor(), RGB(200, 100, 0));
    EXPECT_EQ(loaded->theText[1]->selStart, 2);
    EXPECT_EQ(loaded->theText[1]->selLength, 4);
    // The visible list has no placeholder and so holds one entry fewer than theText.
    EXPECT_EQ(loaded->topicsList->ListCount(), 3);

    ASSERT_EQ(loaded->theStylesheet.size(), 3);
    EXPECT_EQ(loaded->theStylesheet[1]->name, "Normal");
    EXPECT_EQ(loaded->theStylesheet[1]->fkey, -1);
    EXPECT_EQ(loaded->theStylesheet[2]->fkey, 3);
    EXPECT_EQ(loaded->theStylesheet[2]->textColor, RGB(255, 0, 128));
    EXPECT_TRUE(loaded->theStylesheet[2]->bold);
    EXPECT_EQ(loaded->defaultStyle, "Heading");
    EXPECT_TRUE(loaded->HTMLPrefs->generateTOC);
    EXPECT_EQ(loaded->HTMLPrefs->templateName, "Novel");
    EXPECT_EQ(loaded->docHeadFoot[0]->s[0], "Left\tCentre\tPage #p of ##");
    EXPECT_EQ(loaded->docHeadFoot[0]->fontColor[0], RGB(10, 20, 30));
    EXPECT_TRUE(loaded->docHeadFoot[0]->line);
    EXPECT_EQ(loaded->docHeadFoot[0]->lineWeight, 2);
    EXPECT_EQ(loaded->docHeadFoot[1]->fontName[0], "Geneva");
    // The document's own print settings, not the new window's.
    EXPECT_EQ(loaded->docPrint->topMargin, 36);
    EXPECT_EQ(loaded->docPrint->autoResize, -2);
    EXPECT_DOUBLE_EQ(loaded->docPrint->lineSpacing, 1.5);
    EXPECT_FALSE(loaded->docPrint->sectionsNewPage);
    EXPECT_TRUE(loaded->docPrint->useFooter);
    EXPECT_TRUE(loaded->docPrint->useHeader);
    EXPECT_EQ(loaded->theSectionRange, "Long\tEmpty");
    EXPECT_EQ(loaded->wpText->BackColor(), RGB(255, 255, 204));
}

TEST_F(ContainerFormatTest, AFormat11DocumentLoadsItsSectionsAlone)
{
    addSection("Wide",
               {{QString(70000, QLatin1Char('y')), false, false, false, "Monaco", 12, RGB(200, 150, 128)}});
    // A start of 40000 lies beyond 32767, so it would not survive in a signed 16-bit field.
    w->theText[1]->selStart = 40000;
    w->theText[1]->selLength = 5;
    w->theText[1]->scrollPosition = 321;
    // The last argument selects format 1.1 for the save.
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("wide.qv"), true), QString());
    // Settings entries beside the sections are not format 1.1's.
    changeVolume("wide.qv", [](FolderItem root) {
        // A well-formed colour entry, so if the load did read it, the background would become 1,
        // 2, 3 and the check below would fail.
        auto out = root.Child("textbackgroundcolor.bin").CreateBinaryFile();
        out->Write(stringEntry("1 2 3"));
        out->Close();
    });

    // Set to something other than 0, so that the load's reset to 0 can be seen.
    fileModule.defaultListIndex = 7;
    QString warning;
    ASSERT_EQ(loadContainer("wide.qv", &warning), QString());
    EXPECT_EQ(warning, QString());
    ASSERT_EQ(loaded->theText.size(), 2);
    const TextClass &section = *loaded->theText[1];
    EXPECT_EQ(section.text.size(), 70000);
    EXPECT_EQ(section.selStart, 40000);
    EXPECT_EQ(section.selLength, 5);
    EXPECT_EQ(section.scrollPosition, 321);
    // Colour bytes of 128 and more are components, never negative numbers.
    EXPECT_EQ(section.sText->StyleRun(0).TextColor(), RGB(200, 150, 128));
    EXPECT_NE(loaded->wpText->BackColor(), RGB(1, 2, 3));
    // No styles are read in this format, yet the document ends up with the placeholder and one
    // style named "Normal".
    ASSERT_EQ(loaded->theStylesheet.size(), 2);
    EXPECT_EQ(loaded->theStylesheet[1]->name, "Normal");
    EXPECT_EQ(fileModule.defaultListIndex, 0);
    // A document that stores no print settings gets those of a new one.
    ASSERT_TRUE(loaded->docPrint);
    ASSERT_TRUE(loaded->docHeadFoot[0]);
    ASSERT_TRUE(loaded->docHeadFoot[1]);
    ASSERT_TRUE(loaded->HTMLPrefs);
}

TEST_F(ContainerFormatTest, MissingSettingsOpenWithAWarningThatNamesThem)
{
    addSection("Only", {{"text"}});
    w->defaultStyle = QStringLiteral("Body");
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("gaps.qv")), QString());
    // Two entries are removed and a third is replaced by one that reads well but holds an odd
    // value. Only the missing ones are expected in the warning.
    changeVolume("gaps.qv", [](FolderItem root) {
        EXPECT_TRUE(root.Child("footerinfo.bin").Delete());
        EXPECT_TRUE(root.Child("defaultstyle.bin").Delete());
        auto out = root.Child("htmlexportprefs.bin").CreateBinaryFile();
        // The last field gives the template's name; one that holds a path is not taken over, and
        // templateName is empty after the load.
        out->Write(stringEntry("T\tF\tT\tF\t../../../etc/passwd"));
        out->Close();
    });
    // Element 0 is the header and 1 the footer of the program's working settings. The footer gets
    // a recognisable font name, because the document should take it when the file has no footer
    // entry.
    gPrintHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    gPrintHeadFoot[1]->fontName[0] = QStringLiteral("Working footer");

    QString warning;
    ASSERT_EQ(loadContainer("gaps.qv", &warning), QString());
    EXPECT_TRUE(warning.contains("footerinfo.bin")) << qPrintable(warning);
    EXPECT_TRUE(warning.contains("defaultstyle.bin")) << qPrintable(warning);
    EXPECT_FALSE(warning.contains("headerinfo.bin")) << qPrintable(warning);
    EXPECT_EQ(loaded->theText[1]->text, "text");
    EXPECT_EQ(loaded->docHeadFoot[1]->fontName[0], "Working footer");
    EXPECT_EQ(loaded->defaultStyle, "Normal");
    EXPECT_EQ(loaded->HTMLPrefs->templateName, QString());
}

TEST_F(ContainerFormatTest, OnlyAnUnreadableContainerVersionOrSectionFailsTheOpen)
{
    const QByteArray version = stringEntry("mac 1.0");
    // A run whose lengths agree with its data, 6 for "Geneva" and 5 for "hello", so a case that
    // uses it can fail only for another reason.
    const QByteArray goodRun = run10("Geneva", floatBytes(6), "hello", 5);
    struct Case
    {
        const char *label;
        std::vector<std::pair<QString, QByteArray>> entries;
        const char *error;
        // An unknown version closes the new window, while a section that cannot be read reports
        // its error and leaves the window open.
        bool windowCloses;
    };
    // The version must match exactly: neither "mac 1.00" nor "1.0" will do. Each bad section
    // breaks one length: NaN is no number, 3e9 is more than a signed 32-bit integer holds, 500
    // exceeds the 5 bytes present, and 7f announces a name of 127 bytes where 3 follow. That last
    // literal is split because "abc" would otherwise be read as more hex digits.
    const Case cases[] = {
        {"a version written 1.00",
         {{"version.bin", stringEntry("mac 1.00")}},
         "Unknown Quovelle VV file version",
         true},
        {"a version without its platform word",
         {{"version.bin", stringEntry("1.0")}},
         "Unknown Quovelle VV file version",
         true},
        {"no version at all",
         {{"section_texts/1.bin", sectionEntry("A", goodRun)}},
         "Unknown Quovelle VV file version",
         true},
        {"a font length that is no number",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(NAN), "hello", 5))}},
         "1.bin",
         false},
        {"a negative text length",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(6), "hello", -5))}},
         "negative text length",
         false},
        {"a text length past the entry",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(6), "hello", 500))}},
         "longer than the entry",
         false},
        {"a huge font length",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(3e9f), "x", 1))}},
         "font name length",
         false},
        {"a name longer than the entry",
         {{"version.bin", version},
          {"section_texts/1.bin", QByteArray("\x7f"
                                             "abc")}},
         "name length",
         false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        writeVolume("bad.qv", test.entries);
        const QString error = loadContainer("bad.qv");
        EXPECT_TRUE(error.contains(QLatin1String(test.error))) << qPrintable(error);
        // A closed window may already have been destroyed, which leaves loaded null, so either
        // state counts as closed.
        EXPECT_EQ(!loaded || loaded->isClosed(), test.windowCloses);
        if (loaded && !loaded->isClosed())
            loaded->closeWithoutAsking();
        // The cases share one file name, so the file is removed for the next case to create its
        // own.
        QFile::remove(pathOf("bad.qv"));
    }

    // This file fails when the container is opened, before there is a version to look at, and the
    // window closes here too.
    writeFile("plain.qv", "not a container");
    const QString error = loadContainer("plain.qv");
    EXPECT_TRUE(error.startsWith("Error: Couldn't open VV file. (")) << qPrintable(error);
    EXPECT_TRUE(!loaded || loaded->isClosed());
}

TEST_F(ContainerFormatTest, EverySectionHasStyledTextAndADocumentAtLeastOne)
{
    const QByteArray version = stringEntry("mac 1.0");
    // The first entry is a name and one more byte, then ends with no text at all; the second has
    // the usual start but no run. Both must still load as sections with empty styled text, so
    // later code can use sText without a check.
    writeVolume("kinds.qv", {{"version.bin", version},
                             {"section_texts/1.bin", QByteArray("\4Note\1", 6)},
                             {"section_texts/2.bin", sectionEntry("Bare", QByteArray())}});
    ASSERT_EQ(loadContainer("kinds.qv"), QString());
    ASSERT_EQ(loaded->theText.size(), 3);
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(loaded->theText[i]->sText);
        EXPECT_EQ(loaded->theText[i]->text, QString());
    }
    EXPECT_EQ(loaded->theText[1]->name, "Note");

    // The trailing slash makes a section folder with nothing in it. The load then adds one section
    // under the default name, so the document is never without one.
    writeVolume("empty.qv", {{"version.bin", version}, {"section_texts/", QByteArray()}});
    ASSERT_EQ(loadContainer("empty.qv"), QString());
    ASSERT_EQ(loaded->theText.size(), 2);
    EXPECT_EQ(loaded->theText[1]->name, gDefaultSectionName);
    EXPECT_TRUE(loaded->theText[1]->sText);
    EXPECT_EQ(loaded->topicsList->ListCount(), 1);
}

TEST_F(ContainerFormatTest, OnlyADocumentWithStylesIsSortedForTheOpenPalette)
{
    // Stored out of alphabetical order, so that a sort is visible: "zeta" stays first unless the
    // palette's hook runs.
    w->theStylesheet = {nullptr, makeNamedStyle("zeta"), makeNamedStyle("Alpha")};
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("styled.qv")), QString());
    w->theStylesheet = {nullptr};
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("plain.qv")), QString());

    QList<docWindow *> sorted;
    // The hook notes which document is in front when it is called and then sorts that one's
    // styles. It holds a reference to the local list, so it must be taken out again before this
    // test returns.
    compatibilityModule::setStyleDialogHooks({{}, [&sorted] {
                                                  sorted.append(gCurrentDoc);
                                                  sortStylesheet(gCurrentDoc->theStylesheet);
                                              }});
    ASSERT_EQ(loadContainer("styled.qv"), QString());
    EXPECT_EQ(loaded->theStylesheet[1]->name, "zeta");
    EXPECT_TRUE(sorted.isEmpty());

    // From here on the palette counts as open. The file without styles still must not call the
    // hook, though its document is given a "Normal" style.
    gStylePaletteOpen = true;
    ASSERT_EQ(loadContainer("plain.qv"), QString());
    ASSERT_EQ(loaded->theStylesheet.size(), 2);
    EXPECT_EQ(loaded->theStylesheet[1]->name, "Normal");
    EXPECT_TRUE(sorted.isEmpty());

    ASSERT_EQ(loadContainer("styled.qv"), QString());
    // One call, for the window just loaded, which shows that it was already the front document
    // when the hook ran.
    EXPECT_EQ(sorted, QList<docWindow *>{loaded.data()});
    ASSERT_EQ(loaded->theStylesheet.size(), 3);
    EXPECT_EQ(loaded->theStylesheet[1]->name, "Alpha");
    EXPECT_EQ(loaded->theStylesheet[2]->name, "zeta");
    compatibilityModule::setStyleDialogHooks({});
}

TEST_F(ContainerFormatTest, ImportedStylesAreAppendedUnderFreeNames)
{
    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Normal");
    style->textFont = QStringLiteral("Palatino");
    w->theStylesheet = {nullptr, style};
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("styles.qv")), QString());

    // Imported twice to show how a free name is found: "Normal" is taken, so the first import
    // becomes "Normal 1" and the second, with that taken too, "Normal 2".
    ASSERT_EQ(importContainerStylesheets(w, &w->storageHost(), fileOf("styles.qv")), QString());
    ASSERT_EQ(importContainerStylesheets(w, &w->storageHost(), fileOf("styles.qv")), QString());
    // The placeholder, the window's own style and the two imports.
    ASSERT_EQ(w->theStylesheet.size(), 4);
    EXPECT_EQ(w->theStylesheet[2]->name, "Normal 1");
    EXPECT_EQ(w->theStylesheet[3]->name, "Normal 2");
    EXPECT_EQ(w->theStylesheet[3]->textFont, "Palatino");

    // A file that opens but has no styles gives a message, not an empty string, so the caller can
    // tell that nothing was imported.
    writeVolume("nostyles.qv", {{"version.bin", stringEntry("mac 1.0")}});
    EXPECT_EQ(importContainerStylesheets(w, &w->storageHost(), fileOf("nostyles.qv")),
              "Sorry, there are no styles defined in this document.");
    // The length byte says 5, which takes in "Body" and the byte after it, and the entry ends
    // there with none of the style's other fields.
    writeVolume("badstyles.qv", {{"stylefolder/1.bin", QByteArray("\5Body\2", 6)}});
    EXPECT_FALSE(importContainerStylesheets(w, &w->storageHost(), fileOf("badstyles.qv")).isEmpty());
    // Still 4: neither failed import left a style behind.
    EXPECT_EQ(w->theStylesheet.size(), 4);
}

} // namespace
