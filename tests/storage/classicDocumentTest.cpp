// The classic resource-fork document: a fixture fork written beside the file
// as a Mac copy leaves it, converted into a new unbound window.
#include "storageFixture.h"

#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/infoClass.h"
#include "core/pSnippetClass.h"
#include "platform/TextEncoding.h"
#include "storage/classicDocument.h"
#include "storage/FileTypes.h"
#include "storage/ResourceFork.h"
#include "storage/styleScrap.h"

#include <QtEndian>

namespace {

// Classic names and texts are Mac Roman, one byte for each character; the UTF-8 bytes of an
// accented letter would read back as two other characters.
QByteArray mac(const QString &text)
{
    return encodeText(text, TextEncoding::MacRoman);
}

// A scrap of two runs: Times 12 plain up to split, then Monaco 14 bold red.
QByteArray twoRunScrap(int split)
{
    // The scrap records where runs start, not what they say, so only the number of x letters
    // matters: with split 3 the second run starts at offset 3.
    StyledText styled;
    StyleRun plain;
    plain.setFont("Times");
    plain.setSize(12);
    plain.setText(QString(split, u'x'));
    StyleRun bold;
    bold.setFont("Monaco");
    bold.setSize(14);
    bold.setBold(true);
    bold.setTextColor(RGB(255, 0, 0));
    bold.setText("y");
    styled.AppendStyleRun(plain);
    styled.AppendStyleRun(bold);
    return encodeStyleScrap(styled);
}

QList<ResourceFork::Resource> novelResources()
{
    // TAB separates the names in theSectionRange, so a TAB inside a name has to become a blank on
    // conversion. In RANG a line break separates the names, and that is what turns into the TAB.
    const QByteArray cafe = mac("Caf\u00E9\tNoir");
    // Several values don't fit what they set: CPOS 4000 exceeds its text, SLEN abc is no number,
    // the size 12.0 has a fraction, and Body lacks the last field, the key. HEAD mixes separators,
    // with line breaks between its three texts and TABs around them.
    return {
        {"TEXT", 128, "Chapter 2", mac("Second chapter.\r")},
        {"TEXT", 129, cafe, mac("Un caf\u00E9 noir.\f\aFin.")},
        {"TEXT", 130, mac("Caf\u2026"), "dup"},
        {"styl", 129, cafe, twoRunScrap(3)},
        {"CPOS", 128, "Chapter 2", "7"},
        {"SLEN", 128, "Chapter 2", "abc"},
        {"CPOS", 129, cafe, "4000"},
        {"WPOS", 140, "Window Position", "40\t60\t700\t500\t180\t1"},
        {"BBAR", 141, "Buttonbar State", "off"},
        {"HEAD", 142, "Header Info", "t\t0,0,255\tF\tTimes\t10\tF\tLeft\nMiddle\n#p\tT\t2"},
        {"RANG", 143, "Section Range Info", mac("Chapter 2\nCaf\u00E9\tNoir")},
        {"PRIN", 144, "Document Printing Prefs", "72\t72\t54\t54\t0\t1.5\tT\tF\tT"},
        {"HTML", 145, "HTML Export Prefs", "F\tT\tT\tF\tplain"},
        {"STLS", 146, "Heading", "Times\t14\t255\t0\t0\tT\tF\tF\t3"},
        {"STLS", 147, "Body", "Geneva\t12.0\t0\t0\t0\tF\tF\tF"},
        {"PGPT", 148, "Page Setup Settings", QByteArray("\x01\x02print", 7)},
        {"BgCl", 149, "Text Background Color", "255 255 204"},
        {"Dfst", 150, "Default style", "Body"},
    };
}

} // namespace

class ClassicDocumentTest : public StorageTest
{
protected:
    // The base set-up comes first because w and app must exist. Closing w leaves the converted
    // windows as the only ones the tests count.
    void SetUp() override
    {
        StorageTest::SetUp();
        FileTypes::_Initialize();
        w->closeWithoutAsking();
    }
    void TearDown() override
    {
        FileTypes::_Finalize();
        StorageTest::TearDown();
    }

    // Goes through the application's own openFile, so recognising the file and finding its fork
    // are tested too. The result is null when the front window is no docWindow or there is none.
    docWindow *convert(const QString &name)
    {
        app->openFile(fileOf(name));
        return qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    }
};

TEST_F(ClassicDocumentTest, ADocumentConvertsWithItsSectionsStylesAndSettings)
{
    writeClassic("Novel.qvel", novelResources());
    // Set beforehand so that a conversion that leaves the old printer settings in place is
    // noticed.
    gPrinterSettings = "from before";
    auto footer = std::make_shared<pSnippetClass>();
    footer->s[0] = "Page #p";
    gPrintHeadFoot = {std::make_shared<pSnippetClass>(), footer};
    docWindow *made = convert("Novel.qvel");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Title(), "Novel.qvel (converted)");
    EXPECT_TRUE(made->Visible());
    EXPECT_TRUE(made->textHasChanged());
    // The new window is bound to no file, while the recent list gets the path of the original.
    EXPECT_FALSE(made->document);
    EXPECT_EQ(gRecentDocs.value(1), pathOf("Novel.qvel"));
    EXPECT_FALSE(gIsOpening);

    // Sections in fork order, names from Mac Roman, blanks for TABs, unique.
    ASSERT_EQ(made->theText.size(), 4);
    EXPECT_EQ(made->theText.at(1)->name, "Chapter 2");
    EXPECT_EQ(made->theText.at(2)->name, QString("Caf\u00E9 Noir"));
    EXPECT_EQ(made->theText.at(3)->name, QString("Caf\u2026"));
    const TextClass &cafe = *made->theText.at(2);
    // The plain text keeps the form feed and the bell and the styled text drops them, so the
    // lengths are 19 and 17. An offset after that point means different places in the two.
    EXPECT_EQ(cafe.text, QString("Un caf\u00E9 noir.\f\aFin."));
    ASSERT_TRUE(cafe.sText);
    EXPECT_EQ(cafe.sText->Text(), QString("Un caf\u00E9 noir.Fin."));
    ASSERT_EQ(cafe.sText->StyleRunCount(), 2);
    EXPECT_EQ(cafe.sText->StyleRun(0).Font(), "Times");
    EXPECT_EQ(cafe.sText->StyleRun(1).Font(), "Monaco");
    EXPECT_TRUE(cafe.sText->StyleRun(1).Bold());
    EXPECT_EQ(cafe.sText->StyleRun(1).TextColor(), RGB(255, 0, 0));
    // Selections stay inside their text.
    EXPECT_EQ(cafe.selStart, cafe.text.size());
    // A position within the text is kept as stored; the length that is no number reads as 0.
    EXPECT_EQ(made->theText.at(1)->selStart, 7);
    EXPECT_EQ(made->theText.at(1)->selLength, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(made->theText.at(i)->info);

    // The window: geometry, splitter, the row shown, no toolbar.
    EXPECT_EQ(made->topicsList->ListIndex(), 1);
    // The list counts its rows from 0 and theText its sections from 1, so row 1 is section 2.
    EXPECT_EQ(made->oldCategory, 2);
    EXPECT_EQ(made->Width(), 700);
    EXPECT_EQ(made->oldColumn, 180);
    EXPECT_FALSE(made->gToolbar);

    const pSnippetClass &header = *made->docHeadFoot[0];
    EXPECT_TRUE(header.fontBold[0]);
    EXPECT_EQ(header.fontColor[0], RGB(0, 0, 255));
    EXPECT_EQ(header.fontName[0], "Times");
    EXPECT_EQ(header.fontSize[0], 10);
    EXPECT_EQ(header.s[0], "Left\tMiddle\t#p");
    EXPECT_TRUE(header.line);
    EXPECT_EQ(header.lineWeight, 2);
    // No footer resource: the working pair's footer, in a record of its own.
    ASSERT_TRUE(made->docHeadFoot[1]);
    EXPECT_NE(made->docHeadFoot[1], footer);
    EXPECT_EQ(made->docHeadFoot[1]->s[0], "Page #p");

    EXPECT_EQ(made->theSectionRange, QString("Chapter 2\tCaf\u00E9 Noir"));
    const docPrintingClass &print = *made->docPrint;
    EXPECT_EQ(print.topMargin, 72);
    EXPECT_EQ(print.leftMargin, 54);
    EXPECT_DOUBLE_EQ(print.lineSpacing, 1.5);
    EXPECT_TRUE(print.sectionsNewPage);
    EXPECT_FALSE(print.useFooter);
    EXPECT_TRUE(print.useHeader);
    EXPECT_FALSE(made->HTMLPrefs->oneFile);
    EXPECT_TRUE(made->HTMLPrefs->generateTOC);
    EXPECT_TRUE(made->HTMLPrefs->lcase);
    EXPECT_FALSE(made->HTMLPrefs->keepFonts);
    EXPECT_EQ(made->HTMLPrefs->templateName, "plain");

    // Two stored styles make three entries, as styles, like sections, start at index 1.
    ASSERT_EQ(made->theStylesheet.size(), 3);
    const styleClass &heading = *made->theStylesheet.at(1);
    EXPECT_EQ(heading.name, "Heading");
    EXPECT_EQ(heading.textFont, "Times");
    EXPECT_EQ(heading.textSize, 14);
    EXPECT_EQ(heading.textColor, RGB(255, 0, 0));
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.fkey, 3);
    EXPECT_EQ(made->theStylesheet.at(2)->textSize, 12);
    EXPECT_EQ(made->theStylesheet.at(2)->fkey, 0);
    EXPECT_EQ(made->defaultStyle, "Body");
    EXPECT_EQ(gPrinterSettings, QString::fromLatin1("\x01\x02print", 7));
    EXPECT_EQ(made->wpText->BackColor(), RGB(255, 255, 204));

    // A second opening is a second, independent copy.
    convert("Novel.qvel");
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 2);
}

TEST_F(ClassicDocumentTest, MissingResourcesReadAsTheirDefaults)
{
    // Besides the size of 0 by 0, the stored row 9 doesn't exist in a list of one section, so row
    // 0 is shown instead.
    writeClassic("Bare.qvel",
                 {{"TEXT", 128, "Only", "text"}, {"WPOS", 128, "Window Position", "5\t5\t0\t0\t3\t9"}});
    gPrinterSettings = "from before";
    // Set so that sectionsNewPage can be seen to follow the program's setting when the fork has no
    // PRIN.
    gNewPageForSection = true;
    docWindow *made = convert("Bare.qvel");
    ASSERT_NE(made, nullptr);
    // A size below the window's minimum is no size to restore.
    EXPECT_GE(made->Width(), documentHost::kMinWidth);
    EXPECT_EQ(made->topicsList->ListIndex(), 0);
    EXPECT_TRUE(made->gToolbar);
    ASSERT_EQ(made->theStylesheet.size(), 2);
    EXPECT_EQ(made->theStylesheet.at(1)->name, "Normal");
    // The default style supplied here has key -1, unlike a stored style without a key field, which
    // gets 0.
    EXPECT_EQ(made->theStylesheet.at(1)->fkey, -1);
    EXPECT_EQ(made->defaultStyle, "Normal");
    EXPECT_TRUE(made->theSectionRange.isEmpty());
    EXPECT_TRUE(made->docPrint->sectionsNewPage);
    EXPECT_TRUE(made->HTMLPrefs->oneFile);
    EXPECT_TRUE(made->HTMLPrefs->lcase);
    EXPECT_TRUE(gPrinterSettings.isEmpty());
    ASSERT_EQ(made->theText.at(1)->sText->StyleRunCount(), 1);
    EXPECT_EQ(made->theText.at(1)->sText->StyleRun(0).Font(), gDefaultFont);

    // No section at all still leaves one to type in.
    writeClassic("Empty.qvel", {});
    made = convert("Empty.qvel");
    ASSERT_EQ(made->theText.size(), 2);
    EXPECT_EQ(made->topicsList->ListIndex(), 0);
}

TEST_F(ClassicDocumentTest, StylesOfOneNameKeepTheirOwnDataAndSortWhileThePaletteIsOpen)
{
    // All three styles have key 1 and two share a name. Data looked up by name would give both
    // Body styles the same font, so the comparison pairs each name with its font.
    writeClassic("Twins.qvel", {{"TEXT", 128, "Only", "text"},
                                {"STLS", 128, "Body", "Times\t10\t0\t0\t0\tF\tF\tF\t1"},
                                {"STLS", 129, "Aside", "Optima\t11\t0\t0\t0\tF\tF\tF\t1"},
                                {"STLS", 130, "Body", "Monaco\t12\t0\t0\t0\tF\tF\tF\t1"}});
    const auto fontsOf = [](const docWindow &window) {
        QStringList fonts;
        for (qsizetype i = 1; i < window.theStylesheet.size(); ++i)
            fonts << window.theStylesheet.at(i)->name + u'=' + window.theStylesheet.at(i)->textFont;
        return fonts;
    };
    // Names and keys stay as stored, duplicates too.
    docWindow *made = convert("Twins.qvel");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(fontsOf(*made), (QStringList{"Body=Times", "Aside=Optima", "Body=Monaco"}));

    // With the palette open the styles come out sorted by name. The two Body styles keep their
    // stored order, Times before Monaco, which a sort that also compared fonts would reverse.
    gStylePaletteOpen = true;
    made = convert("Twins.qvel");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(gCurrentDoc, made);
    EXPECT_EQ(fontsOf(*made), (QStringList{"Aside=Optima", "Body=Times", "Body=Monaco"}));
}

TEST_F(ClassicDocumentTest, AFileWithoutItsResourceDataSaysSo)
{
    struct Case
    {
        const char *what;
        QByteArray companion;
    };
    // The second companion is a proper AppleDouble around 40 bytes that are no fork: each offset
    // reads 0x7F7F7F7F, far past the end. The fork is thus found and then refused, whereas the
    // first case finds none.
    const Case cases[] = {
        {"no companion", QByteArray()},
        {"damaged fork", ResourceFork::appleDouble(QByteArray(40, '\x7f'), "Qvel", "QVLE")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // Both cases run in one fixture, so the texts shown and the companion written by the case
        // before must go first, or the message count and the missing companion would be wrong.
        ModalAnswers::clear();
        writeFile("Lost.qvel", "data only");
        QFile::remove(pathOf("._Lost.qvel"));
        if (!test.companion.isEmpty())
            writeFile("._Lost.qvel", test.companion);
        // The answer is queued ahead of the open because the message is modal and needs it while
        // openFile is still running.
        ModalAnswers::pushAcknowledge();
        app->openFile(fileOf("Lost.qvel"));
        EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());
        ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
        EXPECT_TRUE(
            ModalAnswers::shownTexts().first().startsWith("The classic document \"Lost.qvel\" can't be"));
        // A failed open has to leave the opening state as well, or the program would go on as if a
        // file were still being opened.
        EXPECT_FALSE(gIsOpening);
        EXPECT_EQ(gCurrentDoc, nullptr);
    }
}
