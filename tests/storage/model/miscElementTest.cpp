/*
 * Checks the Misc element's HTML settings and background, and the section range, on a model with
 * no window. Loads fill `loaded`, a model together with its host. The HTML settings and the range
 * belong to the model, while the text background is kept by the host. The range functions work on
 * `fileModule.theDoc`, which the tests point at `w` and its host first.
 */
#include "storageModelFixture.h"

#include "core/HTMLPrefsClass.h"
#include "platform/XmlDocument.h"
#include "storage/qvFileFormatXMLSuper.h"

TEST_F(StorageModelTest, HtmlSettingsReadFieldByFieldOrTakeTheDefaults)
{
    struct Case
    {
        QByteArray attribute;
        // The initialiser's third and fourth flags are keepFonts and lcase, the reverse of their
        // order in the file. That is why a stored F, F, F, T is written here as false, false,
        // true, false.
        HTMLPrefsClass expected;
    };
    const Case cases[] = {
        {"", {true, false, false, true, ""}},
        {"HTMLprefs=\"T\"", {true, false, false, false, ""}},
        {"HTMLprefs=\"F&#9;T&#9;t&#9;F&#9;My template\"", {false, true, false, true, "My template"}},
        {"HTMLprefs=\"F&#9;F&#9;F&#9;T\"", {false, false, true, false, ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attribute.constData());
        ASSERT_EQ(loadText(document13(misc(c.attribute))), "");
        // Settings exist after a load even when the attribute is absent, so this guards the
        // dereference below.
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
    // Without settings the attribute is left out altogether, and a later load would then take the
    // defaults.
    w->HTMLPrefs.reset();
    ASSERT_EQ(save("none.qvx"), "");
    EXPECT_FALSE(readFile("none.qvx").contains("HTMLprefs"));
}

TEST_F(StorageModelTest, TheBackgroundColourReadsInEveryStoredForm)
{
    struct Case
    {
        QByteArray value;
        Color expected;
    };
    // No case yields this colour from its text, so finding it after the load means the background
    // was not touched.
    const Color unchanged = RGB(1, 2, 3);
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
        loaded = std::make_unique<hostedModel>();
        // Set on the host before loading, which is why loadText, which makes its own model, is not
        // used here.
        loaded->host.setTextBackground(unchanged);
        ASSERT_EQ(loadTheDocumentXML(loaded.get(), &loaded->host, fileOf("bg.qvx"), false), "");
        EXPECT_EQ(loaded->host.textBackground(), c.expected);
    }
}

TEST_F(StorageModelTest, TheSectionRangeIsStoredBySectionNumber)
{
    for (const char *name : {"A", "B", "C"})
        addSection(name, {{name}});
    struct Case
    {
        QString range;
        QString stored;
    };
    // Names are looked up one by one and keep their order, so C before A is stored as 3, 1. A name
    // with no section is dropped without leaving a gap: A, Gone, C becomes 1, 3.
    const Case cases[] = {
        {"", ""},     {"A\tC", "1\t3"}, {"A\tGone\tC", "1\t3"}, {"A\tB\tGone", "1\t2"},
        {"Gone", ""}, {"C\tA", "3\t1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        w->theSectionRange = c.range;
        fileModule.theDoc = hostedDocument(w.get(), &w->host);
        EXPECT_EQ(returnSectionRange(), c.stored);
        // Working out the numbers must not drop the unknown names from the model itself.
        EXPECT_EQ(w->theSectionRange, c.range);
    }

    struct Load
    {
        QString numbers;
        QString names;
    };
    const Load loads[] = {{"2\t0\t7\t2", "B\tB"}, {"A\tC", ""}, {"1\t\t3\t", "A\tC"}, {"", ""}};
    for (const Load &c : loads) {
        SCOPED_TRACE(c.numbers.toStdString());
        // A starting value that no case expects shows that unusable numbers clear the range
        // instead of leaving it.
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

TEST_F(StorageModelTest, ASeparatelyStoredRangeReadsItsLinesAsEntries)
{
    XmlDocument xml;
    xml.LoadXml("<r>A\nB<e/></r>");
    fileModule.theDoc = hostedDocument(w.get(), &w->host);
    qvFileFormatXMLSuper format;
    w->theSectionRange = QStringLiteral("kept");
    // The element e and the empty argument are tried first, while the range still holds "kept".
    // The text node comes last because it replaces the range.
    format.readSectionRange({xml.DocumentElement().Child(1)});
    format.readSectionRange({});
    EXPECT_EQ(w->theSectionRange, "kept");
    format.readSectionRange({xml.DocumentElement().Child(0)});
    EXPECT_EQ(w->theSectionRange, "A\tB");
}
