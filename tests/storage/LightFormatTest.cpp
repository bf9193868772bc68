/*
 * Writes a window out in the Light format, reads Light XML into new windows, and checks which
 * settings survive, which fall back to defaults and which are refused. Both directions go through
 * the shared fileModule: window and XML tree are put there first, then the format's sequence works
 * on them. A read also takes in the Version node before the sequence and completes the document
 * after it. Apart from the round trip, the window tests feed hand-made XML through lightDocument
 * and readLight.
 */
#include "storageFixture.h"

#include "core/HTMLPrefsClass.h"
#include "core/TextClass.h"
#include "platform/Base64.h"
#include "platform/EditField.h"
#include "platform/textFunctions.h"
#include "platform/XmlDocument.h"
#include "storage/documentDefaults.h"
#include "storage/documentNames.h"
#include "storage/qvFileFormatQVLight_1p0.h"

namespace {

// What the document driver does around the Light format: a tree under
// "root" written by the format's sequence, and a parsed tree read by it.
class LightFormatTest : public StorageTest
{
protected:
    QByteArray writeLight(docWindow *window)
    {
        fileModule.theDoc = hostedDocument(window, &window->storageHost());
        fileModule.xmlDoc = XmlDocument();
        XmlNode root = fileModule.xmlDoc.AppendChild(fileModule.xmlDoc.CreateElement(QStringLiteral("root")));
        qvFileFormatQVLight_1p0 format;
        format.fileWriteSequence(format, root);
        return fileModule.xmlDoc.ToString().toUtf8();
    }

    docWindow *readLight(const QByteArray &xml)
    {
        loaded = Window::create<docWindow>();
        // The whole module state is reset before theDoc and xmlDoc are set, since a reset after
        // them would wipe both. Values left by writeLight or an earlier case can't then pass for
        // values read from this XML.
        fileModule = fileModuleState();
        fileModule.theDoc = hostedDocument(loaded.data(), &loaded->storageHost());
        fileModule.xmlDoc = XmlDocument();
        fileModule.xmlDoc.LoadXml(convertXML2Entity(stripBadXMLChars(xml)));
        readVersionXML(findNode(QStringLiteral("Version"), true));
        qvFileFormatQVLight_1p0 format;
        format.fileReadSequence(format);
        // Runs last because it works on what the sequence has read; the format itself reports
        // whether its sections are plain.
        completeLoadedDocument(*loaded, format.storesPlainSections());
        return loaded.data();
    }

    // The caller's XML goes in unescaped, so it must be well formed and bring its own character
    // references.
    static QByteArray lightDocument(const QByteArray &inside)
    {
        return "<root><Version platform=\"Mac\" version=\"1.0\" product=\"Quovelle Light\"/>" + inside +
               "</root>";
    }
};

TEST_F(LightFormatTest, ADocumentRoundTripsThroughTheLightFormat)
{
    // The name goes beyond ASCII, and the text has a CR inside a run and an emoji of two UTF-16
    // units, so a wrong encoding or a changed line end shows up in the comparison.
    auto first = addSection("Chapitre un – été", {{"Il était\rune fois "}, {"😀 fin", true}});
    first->selStart = 3;
    first->selLength = 4;
    first->scrollPosition = 12;
    first->bgColor = RGB(200, 100, 0);
    addSection("Empty", {});
    addSection("Third", {{"three"}});
    w->theSectionRange = QStringLiteral("Third\tChapitre un – été");
    w->wpText->setBackColor(RGB(255, 255, 204));
    w->HTMLPrefs = std::make_shared<HTMLPrefsClass>();
    w->HTMLPrefs->oneFile = false;
    w->HTMLPrefs->generateTOC = true;
    w->HTMLPrefs->keepFonts = true;
    w->HTMLPrefs->templateName = QStringLiteral("Novel");
    // Set to true so that the OFF expected in the XML can't come from the window's own state.
    w->gToolbar = true;

    const QByteArray xml = writeLight(w);
    EXPECT_TRUE(xml.contains("product=\"Quovelle Light\""));
    EXPECT_TRUE(xml.contains("toolbar=\"OFF&#9;0\"") || xml.contains("toolbar=\"OFF\t0\""))
        << xml.constData();

    docWindow *back = readLight(xml);
    // Three sections make four entries because sections start at index 1. The list has no row for
    // entry 0 and so counts three.
    ASSERT_EQ(back->theText.size(), 4);
    EXPECT_EQ(back->theText[1]->name, first->name);
    EXPECT_EQ(back->theText[1]->text, first->text);
    EXPECT_EQ(back->theText[1]->selStart, 3);
    EXPECT_EQ(back->theText[1]->selLength, 4);
    EXPECT_EQ(back->theText[1]->scrollPosition, 12);
    EXPECT_EQ(back->theText[1]->bgColor, RGB(200, 100, 0));
    // A Light document keeps no styles: one run of the plain text.
    ASSERT_TRUE(back->theText[1]->sText);
    EXPECT_EQ(back->theText[1]->sText->StyleRunCount(), 1);
    EXPECT_EQ(back->theText[1]->sText->Text(), first->text);
    EXPECT_EQ(back->theText[2]->text, QString());
    EXPECT_EQ(back->theText[3]->name, "Third");
    EXPECT_EQ(back->topicsList->ListCount(), 3);
    EXPECT_EQ(back->theSectionRange, "Third\tChapitre un – été");
    EXPECT_EQ(back->wpText->BackColor(), RGB(255, 255, 204));
    ASSERT_TRUE(back->HTMLPrefs);
    EXPECT_FALSE(back->HTMLPrefs->oneFile);
    EXPECT_TRUE(back->HTMLPrefs->generateTOC);
    EXPECT_TRUE(back->HTMLPrefs->keepFonts);
    EXPECT_FALSE(back->HTMLPrefs->lcase);
    EXPECT_EQ(back->HTMLPrefs->templateName, "Novel");
}

TEST_F(LightFormatTest, SectionsReadByTheLightRules)
{
    struct Case
    {
        const char *label;
        QByteArray section;
        QString name;
        QString text;
    };
    const QByteArray hello = EncodeBase64("Hello").toLatin1();
    // The CR reference sits inside the base64, where the XML parser can't see it, so it has to be
    // resolved after decoding.
    const QByteArray withReference = EncodeBase64("a&#013;b").toLatin1();
    // The b64 attribute speaks for the name alone: the section text is base64 with or without it.
    // Both Section and section occur, so element names must match whatever their case.
    const Case cases[] = {
        {"b64 yes decodes the name",
         "<Section b64=\"yes\" name=\"" + EncodeBase64("Név").toLatin1() + "\">" + hello + "</Section>",
         QStringLiteral("Név"), QStringLiteral("Hello")},
        {"b64 t in lower case",
         "<Section b64=\"t\" name=\"" + EncodeBase64("One").toLatin1() + "\">" + hello + "</Section>",
         QStringLiteral("One"), QStringLiteral("Hello")},
        {"no b64 keeps the name", "<section name=\"Plain\">" + hello + "</section>", QStringLiteral("Plain"),
         QStringLiteral("Hello")},
        {"text beside a comment is no text", "<Section name=\"Split\">" + hello + "<!-- x --></Section>",
         QStringLiteral("Split"), QString()},
        {"the CR reference becomes a line end", "<Section name=\"Ref\">" + withReference + "</Section>",
         QStringLiteral("Ref"), QStringLiteral("a") + EndOfLine() + QStringLiteral("b")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        docWindow *back = readLight(lightDocument("<sectiondata>" + test.section + "</sectiondata>"));
        ASSERT_EQ(back->theText.size(), 2);
        EXPECT_EQ(back->theText[1]->name, test.name);
        EXPECT_EQ(back->theText[1]->text, test.text);
        back->closeWithoutAsking();
    }
}

TEST_F(LightFormatTest, MiscSettingsAreCheckedAsTheyAreRead)
{
    struct Case
    {
        const char *label;
        QByteArray misc;
        Color background;
        QString templateName;
        bool oneFile;
    };
    // HTMLprefs is a TAB-separated list whose first field sets oneFile and whose last is the
    // template name. Its TABs are character references because an XML parser turns a literal TAB
    // in an attribute into a blank. Refusing a template name loses nothing else: with ../../secret
    // the leading F still gives oneFile false, whereas a missing list gives true.
    const Case cases[] = {
        {"decimal colour with blanks",
         "<misc backgroundcolor=\"0 128 255\" HTMLprefs=\"T&#9;T&#9;F&#9;T&#9;Novel\"/>", RGB(0, 128, 255),
         QStringLiteral("Novel"), true},
        {"a template name that climbs out of its folder",
         "<Misc HTMLprefs=\"F&#9;F&#9;F&#9;F&#9;../../secret\"/>", Color(), QString(), false},
        {"a hidden template name", "<Misc HTMLprefs=\"F&#9;F&#9;F&#9;F&#9;.profile\"/>", Color(), QString(),
         false},
        {"no HTML settings give the defaults", "<Misc/>", Color(), QString(), true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        docWindow *back = readLight(lightDocument(test.misc));
        ASSERT_TRUE(back->HTMLPrefs);
        EXPECT_EQ(back->HTMLPrefs->templateName, test.templateName);
        EXPECT_EQ(back->HTMLPrefs->oneFile, test.oneFile);
        if (test.background != Color()) {
            EXPECT_EQ(back->wpText->BackColor(), test.background);
        }
        back->closeWithoutAsking();
    }
}

TEST_F(LightFormatTest, TheToolbarTheFileNamesIsNotApplied)
{
    QPointer<docWindow> fresh = Window::create<docWindow>();
    const bool shown = fresh->gToolbar;
    const int view = fresh->toolbarCanvasView();
    fresh->closeWithoutAsking();
    // One ON and one OFF: whichever way a new window starts, one of the two differs from it and
    // would show if it were applied.
    for (const QByteArray &toolbar : {QByteArray("ON&#9;2"), QByteArray("OFF&#9;1")}) {
        docWindow *back = readLight(lightDocument("<Misc toolbar=\"" + toolbar + "\"/>"));
        EXPECT_EQ(back->gToolbar, shown);
        EXPECT_EQ(back->toolbarCanvasView(), view);
        back->closeWithoutAsking();
    }
}

TEST_F(LightFormatTest, ADocumentWithoutSectionsGetsOneEmptySection)
{
    // No section container and an empty one must end alike: entry 0 plus one default section, and
    // a single list row that is also the default index.
    for (const QByteArray &inside : {QByteArray(), QByteArray("<SectionData/>")}) {
        docWindow *back = readLight(lightDocument(inside));
        ASSERT_EQ(back->theText.size(), 2);
        EXPECT_EQ(back->theText[1]->name, gDefaultSectionName);
        EXPECT_EQ(back->theText[1]->text, QString());
        EXPECT_TRUE(back->theText[1]->sText);
        EXPECT_EQ(back->topicsList->ListCount(), 1);
        EXPECT_EQ(fileModule.defaultListIndex, 0);
        back->closeWithoutAsking();
    }
}

// A name passes whole or becomes empty; nothing is cut down to fit, so ../x gives an empty string
// and not x. Blanks and accented letters are no reason to refuse.
TEST(BareTemplateName, OnlyAFileNameOfTheTemplateFolderPasses)
{
    struct Case
    {
        const char *name;
        const char *expected;
    };
    const Case cases[] = {
        {"Novel", "Novel"}, {"My Book 2", "My Book 2"},
        {"", ""},           {"../x", ""},
        {"a/b", ""},        {"..", ""},
        {".hidden", ""},    {"a\\b", ""},
        {"tab\tname", ""},  {"été", "été"},
    };
    for (const Case &test : cases)
        EXPECT_EQ(bareTemplateName(QString::fromUtf8(test.name)), QString::fromUtf8(test.expected))
            << test.name;
}

} // namespace
