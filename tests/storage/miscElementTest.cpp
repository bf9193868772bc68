/*
 * Checks how the Misc element, HTML export settings and the stored section range pass between a
 * document and an open window. Tests either build a small XML text and load it into the window
 * `loaded`, or fill the window `w`, save it and look at the bytes written. The tables pair a
 * stored text with the state expected after reading. The row to select and the document being
 * worked on are shared state in `fileModule`, so the range tests must point `fileModule.theDoc` at
 * `w` before they call the free functions.
 */
#include "storageFixture.h"

#include "core/HTMLPrefsClass.h"
#include "platform/Toolbar.h"
#include "platform/XmlDocument.h"
#include "storage/qvFileFormatXMLSuper.h"

namespace {

QByteArray misc(const QByteArray &attributes)
{
    // Attribute values must come in already escaped. A tab between fields is given as &#9; because
    // an XML parser turns a literal tab in an attribute into a space.
    return "<Misc " + attributes + "/>";
}

} // namespace

TEST_F(StorageTest, HtmlSettingsReadFieldByFieldOrTakeTheDefaults)
{
    struct Case
    {
        QByteArray attribute;
        HTMLPrefsClass expected;
    };
    // With no attribute the defaults apply, lower case on among them. Once the attribute is there,
    // a missing field reads as false instead: "T" alone sets oneFile and leaves lcase off. A small
    // t counts as true.
    const Case cases[] = {
        {"", {true, false, false, true, ""}},
        {"HTMLprefs=\"T\"", {true, false, false, false, ""}},
        {"HTMLprefs=\"F&#9;T&#9;t&#9;F&#9;My template\"", {false, true, false, true, "My template"}},
        {"HTMLprefs=\"F&#9;F&#9;F&#9;T\"", {false, false, true, false, ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attribute.constData());
        ASSERT_EQ(loadText(document13(misc(c.attribute))), "");
        ASSERT_TRUE(loaded->HTMLPrefs);
        const HTMLPrefsClass &got = *loaded->HTMLPrefs;
        EXPECT_EQ(got.oneFile, c.expected.oneFile);
        EXPECT_EQ(got.generateTOC, c.expected.generateTOC);
        EXPECT_EQ(got.keepFonts, c.expected.keepFonts);
        EXPECT_EQ(got.lcase, c.expected.lcase);
        EXPECT_EQ(got.templateName, c.expected.templateName);
    }

    // The flags are stored in the order oneFile, generateTOC, lcase, keepFonts.
    w->HTMLPrefs = std::make_shared<HTMLPrefsClass>(HTMLPrefsClass{false, true, false, true, "tpl"});
    ASSERT_EQ(save("html.qvx"), "");
    EXPECT_TRUE(readFile("html.qvx").contains("HTMLprefs=\"F&#9;T&#9;T&#9;F&#9;tpl\""));
    w->HTMLPrefs.reset();
    ASSERT_EQ(save("none.qvx"), "");
    EXPECT_FALSE(readFile("none.qvx").contains("HTMLprefs"));
}

TEST_F(StorageTest, TheBackgroundColourReadsInEveryStoredForm)
{
    struct Case
    {
        QByteArray value;
        Color expected;
    };
    const Color unchanged = RGB(1, 2, 3);
    // Six hex digits or three numbers parted by a lone comma or space are read. A comma followed
    // by a space, or three hex digits, gives the default colour, while an empty value leaves the
    // window's colour as it was.
    const Case cases[] = {
        {"FFFFFF", RGB(255, 255, 255)},
        {"255,255,255", RGB(255, 255, 255)},
        {"255 255 255", RGB(255, 255, 255)},
        {"255, 255, 255", Color()},
        {"FFF", Color()},
        {"", unchanged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.constData());
        writeFile("bg.qvx", document13(misc("backgroundcolor=\"" + c.value + "\"")));
        // The window is made by hand because its colour has to be set before the load. A new one
        // for each case keeps an earlier result from passing for this one.
        loaded = Window::create<docWindow>();
        loaded->wpText->setBackColor(unchanged);
        ASSERT_EQ(loadTheDocumentXML(loaded, &loaded->storageHost(), fileOf("bg.qvx"), false), "");
        EXPECT_EQ(loaded->wpText->BackColor(), c.expected);
    }
}

TEST_F(StorageTest, TheStoredToolbarStateIsShown)
{
    struct Case
    {
        QByteArray value;
        bool shown;
        int view;
    };
    // The first field is on or off in either case, the second the view. Without a second field the
    // view is IconAndText, and 9, which is no view, ends as TextOnly.
    const Case cases[] = {{"on&#9;1", true, Toolbar::IconOnly},
                          {"OFF", false, Toolbar::IconAndText},
                          {"ON&#9;2", true, Toolbar::TextOnly},
                          {"ON&#9;9", true, Toolbar::TextOnly}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.constData());
        ASSERT_EQ(loadText(document13(misc("toolbar=\"" + c.value + "\""))), "");
        EXPECT_EQ(loaded->gToolbar, c.shown);
        EXPECT_EQ(loaded->ToolbarCanvas->isHidden(), !c.shown);
        EXPECT_EQ(loaded->toolbarCanvasView(), c.view);
    }
}

TEST_F(StorageTest, WindowPlacementIsClampedAndTheRowIsOneOfTheDocument)
{
    const QByteArray twoSections = "<SectionData><Section name=\"a\"/><Section name=\"b\"/></SectionData>";
    struct Case
    {
        QByteArray value;
        int width;
        int height;
        int column;
        int row;
    };
    // The fields are left, top, width, height, column and row. With two sections the rows are 0
    // and 1, so a stored 7 becomes 1 and -1 becomes 0. A column of -5 becomes 0, and missing sizes
    // take the minimum.
    const Case cases[] = {
        {"10&#9;20&#9;700&#9;500&#9;180&#9;1", 700, 500, 180, 1},
        {"10&#9;20", documentHost::kMinWidth, documentHost::kMinHeight, 0, 0},
        {"10&#9;20&#9;99999&#9;99999&#9;-5&#9;7", documentHost::kMaxSize, documentHost::kMaxSize, 0, 1},
        {"10&#9;20&#9;700&#9;500&#9;180&#9;-1", 700, 500, 180, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.constData());
        ASSERT_EQ(loadText(document13(misc("windowinfo=\"" + c.value + "\"") + twoSections)), "");
        // The window frame may add to its own minimum, never take from it.
        if (c.width == documentHost::kMinWidth) {
            EXPECT_GE(loaded->Width(), c.width);
            EXPECT_GE(loaded->Height(), c.height);
        } else {
            EXPECT_EQ(loaded->Width(), c.width);
            EXPECT_EQ(loaded->Height(), c.height);
        }
        EXPECT_EQ(loaded->oldColumn, c.column);
        EXPECT_EQ(fileModule.defaultListIndex, c.row);
    }
    // Each load starts from the first row.
    ASSERT_EQ(loadText(document13(twoSections)), "");
    EXPECT_EQ(fileModule.defaultListIndex, 0);
}

TEST_F(StorageTest, ATemplateKeepsItsWindowsPlaceButTakesTheStoredSize)
{
    writeFile("template.qvx", document13(misc("windowinfo=\"300&#9;250&#9;640&#9;480&#9;150&#9;0\"")));
    loaded = Window::create<docWindow>();
    // This place differs from the stored 300 and 250, so the checks below can tell which of the
    // two was kept.
    loaded->setLeft(40);
    loaded->setTop(60);
    ASSERT_EQ(loadTheDocumentXML(loaded, &loaded->storageHost(), fileOf("template.qvx"), true), "");
    EXPECT_EQ(loaded->Left(), 40);
    EXPECT_EQ(loaded->Top(), 60);
    EXPECT_EQ(loaded->Width(), 640);
    EXPECT_EQ(loaded->Height(), 480);
}

TEST_F(StorageTest, TheSectionRangeIsStoredBySectionNumber)
{
    for (const char *name : {"A", "B", "C"})
        addSection(name, {{name}});
    struct Case
    {
        QString range;
        QString stored;
    };
    const Case cases[] = {
        {"", ""},     {"A\tC", "1\t3"}, {"A\tGone\tC", "1\t3"}, {"A\tB\tGone", "1\t2"},
        {"Gone", ""}, {"C\tA", "3\t1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        w->theSectionRange = c.range;
        // returnSectionRange takes no argument and works on this document, so it must be set
        // first. The setSectionRange calls below rely on it too.
        fileModule.theDoc = hostedDocument(w, &w->storageHost());
        EXPECT_EQ(returnSectionRange(), c.stored);
        EXPECT_EQ(w->theSectionRange, c.range);
    }

    struct Load
    {
        QString numbers;
        QString names;
    };
    // Numbers count from 1. With three sections, 0 and 7 name nothing and are dropped, while the
    // repeated 2 stays twice. Names and empty entries are no numbers and are skipped.
    const Load loads[] = {{"2\t0\t7\t2", "B\tB"}, {"A\tC", ""}, {"1\t\t3\t", "A\tC"}, {"", ""}};
    for (const Load &c : loads) {
        SCOPED_TRACE(c.numbers.toStdString());
        w->theSectionRange = QStringLiteral("before");
        setSectionRange(c.numbers);
        EXPECT_EQ(w->theSectionRange, c.names);
    }

    // A range survives a save and a load by number.
    w->theSectionRange = QStringLiteral("C\tA");
    ASSERT_EQ(save("range.qvx"), "");
    ASSERT_EQ(load("range.qvx"), "");
    EXPECT_EQ(loaded->theSectionRange, "C\tA");
}

TEST_F(StorageTest, ASeparatelyStoredRangeReadsItsLinesAsEntries)
{
    XmlDocument xml;
    xml.LoadXml("<r>A\nB<e/></r>");
    fileModule.theDoc = hostedDocument(w, &w->storageHost());
    qvFileFormatXMLSuper format;
    w->theSectionRange = QStringLiteral("kept");
    // Child 1 is the element e and not text, so it leaves the range alone, as does an empty
    // argument. Only then is the text node read, whose line feed becomes the tab that parts
    // entries in the model.
    format.readSectionRange({xml.DocumentElement().Child(1)});
    format.readSectionRange({});
    EXPECT_EQ(w->theSectionRange, "kept");
    format.readSectionRange({xml.DocumentElement().Child(0)});
    EXPECT_EQ(w->theSectionRange, "A\tB");
}
