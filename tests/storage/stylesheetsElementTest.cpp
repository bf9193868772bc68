/*
 * Checks how a document's stylesheet is written, loaded and imported. Most cases build XML with
 * sheet() and document13(), then loadText() writes it to a file and reads it into a new window,
 * which replaces the one held in loaded. The save cases start from w instead, and the import case
 * changes w itself. Slot 0 of theStylesheet is null throughout, so a sheet of two styles has size
 * 3 and its first style is at index 1.
 */
#include "storageFixture.h"

#include "platform/XmlDocument.h"

namespace {

std::shared_ptr<styleClass> makeStyle(const QString &name, const QString &font = QStringLiteral("Monaco"))
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = font;
    style->textSize = 12;
    style->fkey = -1;
    return style;
}

QStringList styleNames(const docWindow &window)
{
    QStringList names;
    for (qsizetype i = 1; i < window.theStylesheet.size(); ++i)
        names << window.theStylesheet.at(i)->name;
    return names;
}

// An empty defaultName still writes the attribute, with no value, and the reader then settles on
// Normal.
QByteArray sheet(const QByteArray &inside, const QByteArray &defaultName = "Body")
{
    return "<Stylesheets DefaultStyleName=\"" + defaultName + "\">" + inside + "</Stylesheets>";
}

} // namespace

TEST_F(StorageTest, StylesAreWrittenAsNamedElementsEachFollowedByItsStyleText)
{
    w->theStylesheet = {nullptr, makeStyle("Normal"), makeStyle("Heading", "Helvetica")};
    w->theStylesheet.at(2)->bold = true;
    w->theStylesheet.at(2)->textColor = RGB(255, 0, 16);
    w->theStylesheet.at(2)->fkey = 2;
    w->defaultStyle = QStringLiteral("Heading");
    ASSERT_EQ(save("styles.qvx"), "");
    // The match is byte for byte, so it also fixes that nothing stands between the pairs. The
    // tab-separated fields run font, size, red, green, blue, bold, italic, a third flag and fkey:
    // RGB(255, 0, 16) becomes 255, 0, 16.
    EXPECT_TRUE(
        readFile("styles.qvx")
            .contains(
                "<Stylesheets DefaultStyleName=\"Heading\"><Style Name=\"Normal\"/>Monaco\t12\t0\t0\t0\tF\t"
                "F\tF\t-1<Style Name=\"Heading\"/>Helvetica\t12\t255\t0\t16\tT\tF\tF\t2</Stylesheets>"));

    // This load must come before gStylePaletteOpen is set below: file order gives Normal, Heading,
    // while sorting would swap them.
    ASSERT_EQ(load("styles.qvx"), "");
    EXPECT_EQ(styleNames(*loaded), (QStringList{"Normal", "Heading"}));
    EXPECT_EQ(loaded->defaultStyle, "Heading");
    EXPECT_TRUE(loaded->theStylesheet.at(2)->bold);
    EXPECT_EQ(loaded->theStylesheet.at(2)->textColor, RGB(255, 0, 16));
    EXPECT_EQ(loaded->theStylesheet.at(2)->fkey, 2);

    // With the style palette open the styles come back sorted, on the current document.
    gStylePaletteOpen = true;
    w->theStylesheet = {nullptr, makeStyle("zeta"), makeStyle("Alpha"), makeStyle("beta")};
    ASSERT_EQ(save("palette.qvx"), "");
    ASSERT_EQ(load("palette.qvx"), "");
    EXPECT_EQ(styleNames(*loaded), (QStringList{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(gCurrentDoc, loaded.data());
}

TEST_F(StorageTest, StyleTextsReadFieldByField)
{
    struct Case
    {
        const char *what;
        QByteArray inside;
        QString font;
        int size;
        Color color;
        bool bold;
        int key;
    };
    // Fields are taken by position and a text may stop early: missing numbers read as 0 and
    // missing flags as false. An absent key is therefore 0, not the -1 that makeStyle gives. The
    // word true in the second row reads as false; the single t in the Times row is the one that
    // reads as true.
    const Case cases[] = {
        {"eight fields give key 0", "<Style Name=\"s\"/>F\t10\t1\t2\t3\tT\tF\tF", "F", 10, RGB(1, 2, 3), true,
         0},
        {"a lower-case t is true, the word true is not", "<Style Name=\"s\"/>F\t10\t0\t0\t0\ttrue", "F", 10,
         Color(), false, 0},
        {"a font alone", "<Style Name=\"s\"/>Courier", "Courier", 0, Color(), false, 0},
        {"layout white space around the text and between the pairs is passed over",
         "\n  <Style Name=\"s\"/>\n  Times\t9\t0\t0\t0\tt\tF\tF\t4\n", "Times", 9, Color(), true, 4},
        {"a style without its text takes empty fields", "<Style Name=\"s\"/><!-- none -->", "", 0, Color(),
         false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadText(document13(sheet(c.inside))), "");
        // One style plus the null slot. A failed assertion leaves the whole test, so at(1) below
        // is not reached on a short list.
        ASSERT_EQ(loaded->theStylesheet.size(), 2);
        const styleClass &s = *loaded->theStylesheet.at(1);
        EXPECT_EQ(s.name, "s");
        EXPECT_EQ(s.textFont, c.font);
        EXPECT_EQ(s.textSize, c.size);
        EXPECT_EQ(s.textColor, c.color);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.fkey, c.key);
    }
}

TEST_F(StorageTest, StylesPairWithTheirOwnTextsWhateverStandsBetween)
{
    // Only a line end follows One, so it gets empty fields. Handing out texts in order, without
    // regard to their elements, would give it Two's Geneva 14.
    ASSERT_EQ(loadText(document13(
                  sheet("<Style Name=\"One\"/>\n<Style Name=\"Two\"/>Geneva\t14\t0\t0\t0\tF\tF\tF\t1\n"
                        "<Style Name=\"Tr\u00E8s\"/>Monaco\t9\t0\t0\t0\tF\tT\tF\t-1",
                        ""))),
              "");
    EXPECT_EQ(styleNames(*loaded), (QStringList{"One", "Two", "Tr\u00E8s"}));
    EXPECT_EQ(loaded->theStylesheet.at(1)->textFont, "");
    EXPECT_EQ(loaded->theStylesheet.at(2)->textSize, 14);
    EXPECT_TRUE(loaded->theStylesheet.at(3)->italic);
    // Normal is the fallback for an empty default name even though this sheet has no style so
    // named.
    EXPECT_EQ(loaded->defaultStyle, "Normal");
}

TEST_F(StorageTest, ADocumentWithoutStylesGetsTheDefaultStyle)
{
    // Set before loading, because the reader builds the default style from these two globals.
    gDefaultFont = QStringLiteral("Courier");
    gDefaultSize = 11;
    // No stylesheet, an empty one, and one with text but no Style element. The last two name Body
    // as default, yet Normal wins.
    for (const QByteArray &inside : {QByteArray(), sheet(""), sheet("just text")}) {
        SCOPED_TRACE(inside.constData());
        ASSERT_EQ(loadText(document13(inside)), "");
        ASSERT_EQ(loaded->theStylesheet.size(), 2);
        const styleClass &normal = *loaded->theStylesheet.at(1);
        EXPECT_EQ(normal.name, "Normal");
        EXPECT_EQ(normal.textFont, "Courier");
        EXPECT_EQ(normal.textSize, 11);
        EXPECT_EQ(normal.fkey, -1);
        EXPECT_EQ(loaded->defaultStyle, "Normal");
    }
}

TEST_F(StorageTest, ImportingStylesReplacesTheWindowsStylesheetOnlyWhenTheFileHasOne)
{
    w->theStylesheet = {nullptr, makeStyle("Normal"), makeStyle("Quote")};
    w->defaultStyle = QStringLiteral("Quote");
    // The copy shares the style objects, so the comparison in the loop fails if an import swaps in
    // equal but new ones.
    const auto keptStyles = w->theStylesheet;

    struct Case
    {
        const char *what;
        QByteArray file;
        QString answer;
    };
    // A file that is not a readable document of a known version gets the first answer, even when
    // it holds a usable Style; a known document with no Style element gets the second.
    const Case cases[] = {
        {"an empty file", "", "Couldn't import stylesheets."},
        {"bad XML", "<root><Version", "Couldn't import stylesheets."},
        {"no version", "<root><Stylesheets><Style Name=\"X\"/>F</Stylesheets></root>",
         "Couldn't import stylesheets."},
        {"an unknown version",
         "<root><Version product=\"Quovelle\" version=\"1.1\"/>" + sheet("<Style Name=\"X\"/>F") + "</root>",
         "Couldn't import stylesheets."},
        {"a document without styles", document13("<Misc/>"),
         "Sorry, there are no styles defined in this document."},
        {"a Light document", "<root><Version product=\"Quovelle Light\" version=\"1.0\"/></root>",
         "Sorry, there are no styles defined in this document."},
        {"styles without a Style element", document13(sheet("text")),
         "Sorry, there are no styles defined in this document."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("import.qvx", c.file);
        EXPECT_EQ(importStylesheetsXML(w, &w->storageHost(), fileOf("import.qvx")), c.answer);
        EXPECT_EQ(w->theStylesheet, keptStyles);
        EXPECT_EQ(w->defaultStyle, "Quote");
    }
    EXPECT_EQ(importStylesheetsXML(w, &w->storageHost(), fileOf("missing.qvx")),
              "Couldn't import stylesheets.");

    // The section is there to show that a successful import replaces styles and leaves text alone.
    addSection("Kept", {{"kept text"}});
    writeFile("import.qvx", document13(sheet("<Style Name=\"Body\"/>Times\t12\t0\t0\t0\tF\tF\tF\t-1<Style "
                                             "Name=\"Title\"/>Times\t24\t0\t0\t0\tT\tF\tF\t1",
                                             "")));
    EXPECT_EQ(importStylesheetsXML(w, &w->storageHost(), fileOf("import.qvx")), "");
    EXPECT_EQ(styleNames(*w), (QStringList{"Body", "Title"}));
    // The old default, Quote, does not survive the replacement.
    EXPECT_EQ(w->defaultStyle, "Normal");
    EXPECT_EQ(w->theText.at(1)->text, "kept text");
}
