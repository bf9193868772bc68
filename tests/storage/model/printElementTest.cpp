/*
 * Checks how print settings, the page setup text and the header and footer are stored. Most tests
 * save `w` and load the file into `loaded`, or load a written element and compare field by field.
 * The PageSetupString tests need no document and try the parser and the conversion from a Qt page
 * layout directly. Globals take part as well: gTheLeading stands in for an unusable line spacing,
 * gPrinterSettings carries the page setup text, and gPrintHeadFoot can supply a header or footer,
 * so tests set them before loading.
 */
#include "storageModelFixture.h"

#include "core/docPrintingClass.h"
#include "core/pSnippetClass.h"
#include "storage/pageSetupString.h"

namespace {

QByteArray printPrefs(const QByteArray &inside)
{
    return "<PrintPrefs>" + inside + "</PrintPrefs>";
}

} // namespace

TEST_F(StorageModelTest, PrintSettingsRoundTripWithEveryFlagCombination)
{
    // The three low bits are the three flags, so 0 to 7 covers all combinations. For example 5
    // sets the new page and footer flags but not the header.
    for (int flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(flags);
        w->docPrint = std::make_shared<docPrintingClass>(
            docPrintingClass{-2, bool(flags & 1), 1.5, 30, 40, 50, 60, bool(flags & 2), bool(flags & 4)});
        ASSERT_EQ(save("print.qvx"), "");
        if (flags == 0) {
            // The file puts top and bottom before left and right, though the initialiser above
            // gives left and right first. A false flag is written as an empty field, so three tabs
            // end the text.
            EXPECT_TRUE(readFile("print.qvx")
                            .contains("<PrintPrefs>50\t60\t30\t40\t-2\t1.5\t\t\t<PageSetupString/>"));
        }
        ASSERT_EQ(load("print.qvx"), "");
        const docPrintingClass &p = *loaded->docPrint;
        EXPECT_EQ(p.autoResize, -2);
        EXPECT_EQ(p.lineSpacing, 1.5);
        EXPECT_EQ(p.topMargin, 50);
        EXPECT_EQ(p.bottomMargin, 60);
        EXPECT_EQ(p.leftMargin, 30);
        EXPECT_EQ(p.rightMargin, 40);
        EXPECT_EQ(p.sectionsNewPage, bool(flags & 1));
        EXPECT_EQ(p.useHeader, bool(flags & 2));
        EXPECT_EQ(p.useFooter, bool(flags & 4));
    }
}

TEST_F(StorageModelTest, PrintSettingsTextsReadFieldByField)
{
    // The spacing that stands in for a stored 0, as the last case shows.
    gTheLeading = 1.2;
    struct Case
    {
        QByteArray text;
        int top;
        double spacing;
        bool newPage;
        bool footer;
        bool header;
    };
    // The last three fields are new page, footer and header. Missing flags are false, and so is
    // "yes", while a small t is true. A tenth field is ignored, and a margin that is no number
    // reads as 0.
    const Case cases[] = {
        {"72\t72\t72\t72\t0\t2\tT\tT\tT", 72, 2.0, true, true, true},
        {"72\t72\t72\t72\t0\t1.2", 72, 1.2, false, false, false},
        {"72\t72\t72\t72\t0\t3\tt\tF\tyes\textra", 72, 3.0, true, false, false},
        {"abc\t72\t72\t72\t0\t0", 0, 1.2, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.constData());
        ASSERT_EQ(loadText(document13(printPrefs(c.text))), "");
        const docPrintingClass &p = *loaded->docPrint;
        EXPECT_EQ(p.topMargin, c.top);
        EXPECT_EQ(p.lineSpacing, c.spacing);
        EXPECT_EQ(p.sectionsNewPage, c.newPage);
        EXPECT_EQ(p.useFooter, c.footer);
        EXPECT_EQ(p.useHeader, c.header);
    }
}

TEST_F(StorageModelTest, ThePageSetupTravelsWithTheDocumentAndOnlyOursIsUsed)
{
    struct Case
    {
        QByteArray inside;
        QString settings;
    };
    const QString before = QStringLiteral("paper=Letter;orientation=portrait;margins=72,72,72,72");
    // A foreign text is kept exactly as it is, once unescaped. An empty element or no print
    // settings at all leaves the earlier text standing. The page setup is taken even where the
    // numbers before it are missing.
    const Case cases[] = {
        {printPrefs("1\t2\t3\t4\t0\t1<PageSetupString>&lt;opaque &amp; foreign&gt;</PageSetupString>"),
         "<opaque & foreign>"},
        {printPrefs("1\t2\t3\t4\t0\t1<PageSetupString/>"), before},
        {printPrefs("<PageSetupString>paper=A4;orientation=landscape;margins=10,20,30,40</PageSetupString>"),
         "paper=A4;orientation=landscape;margins=10,20,30,40"},
        {"", before},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inside.constData());
        // The global outlives a load, so it is set again or the previous case's text would still
        // be there.
        gPrinterSettings = before;
        ASSERT_EQ(loadText(document13(c.inside)), "");
        EXPECT_EQ(gPrinterSettings, c.settings);
    }
    gPrinterSettings = QStringLiteral("<keep & me>");
    // The page setup is written inside the print settings, so the model needs some for the text to
    // be saved at all.
    w->docPrint = std::make_shared<docPrintingClass>();
    ASSERT_EQ(save("setup.qvx"), "");
    // Emptied so that the text found after the load can have come only from the file.
    gPrinterSettings.clear();
    ASSERT_EQ(load("setup.qvx"), "");
    EXPECT_EQ(gPrinterSettings, "<keep & me>");

    // A document without print settings writes an empty element.
    w->docPrint.reset();
    ASSERT_EQ(save("none.qvx"), "");
    EXPECT_TRUE(readFile("none.qvx").contains("<PrintPrefs/>"));
}

TEST(PageSetupString, OnlyOurOwnCompleteTextParses)
{
    const PageSetupValues a4{QStringLiteral("A4"), true, 10, 20, 30, 40.5};
    EXPECT_EQ(parsePageSetupString(pageSetupString(a4)), a4);
    // Paper names match in any case and come back in their usual spelling. Margins of 0 are valid.
    EXPECT_EQ(parsePageSetupString("paper=letter;orientation=portrait;margins=0,0,0,0")->paper, "Letter");
    // The text is refused as a whole if a part is missing, repeated or unknown, or if a margin is
    // absent, negative or not a number. Nothing is filled in from defaults.
    for (const char *bad :
         {"", "paper=A4", "paper=A4;orientation=portrait;margins=1,2,3",
          "paper=Nowhere;orientation=portrait;margins=1,2,3,4",
          "paper=A4;orientation=sideways;margins=1,2,3,4", "paper=A4;orientation=portrait;margins=1,2,3,-4",
          "paper=A4;orientation=portrait;margins=1,2,3,nan",
          "paper=A4;orientation=portrait;margins=1,2,3,4;paper=A5",
          "paper=A4;orientation=portrait;margins=1,2,3,4;extra=1", "\x01\x02binary print record"}) {
        EXPECT_FALSE(parsePageSetupString(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_FALSE(parsePageSetupString(QString(500, QLatin1Char('x'))));
}

TEST(PageSetupString, ALayoutBecomesTextThatParsesBack)
{
    const PageSetupValues legal{QStringLiteral("Legal"), false, 36, 36, 36, 36};
    const PageSetupValues a4{QStringLiteral("A4"), true, 10, 20, 30, 40.5};
    EXPECT_EQ(pageSetupValues(pageLayout(a4), legal), a4);
    // ExactMatch keeps Qt from giving a near size a standard name. QMarginsF takes left, top,
    // right, bottom, so the 1200 below is the top margin.
    const auto custom = [](QSizeF points, QMarginsF margins) {
        return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, margins, QPageLayout::Point);
    };
    // A custom size that is a named one takes its name; one that is none
    // keeps the paper we had; margins outside 0 to 1000 points are held.
    const PageSetupValues a5 = pageSetupValues(custom(QSizeF(420, 595), QMarginsF(1, 2, 3, 4)), legal);
    EXPECT_EQ(a5.paper, "A5");
    // No paper measures 3000 by 3100, so Legal stays, and the top margin of 1200 is cut to 1000.
    // Held to that limit, the values can be written and parsed again.
    const PageSetupValues odd = pageSetupValues(custom(QSizeF(3000, 3100), QMarginsF(0, 1200, 0, 0)), legal);
    EXPECT_EQ(odd.paper, "Legal");
    EXPECT_EQ(odd.top, 1000);
    for (const PageSetupValues &values : {a5, odd})
        EXPECT_EQ(parsePageSetupString(pageSetupString(values)), values)
            << qPrintable(pageSetupString(values));
}

TEST_F(StorageModelTest, HeaderAndFooterRoundTripWithTheirTabs)
{
    // Member 0 is the header and 1 the footer. They get different fonts, sizes and flags so that a
    // mix-up of the two would show.
    for (int member = 0; member < 2; ++member) {
        auto part = std::make_shared<pSnippetClass>();
        part->fontName[0] = member ? QStringLiteral("Times") : QStringLiteral("Geneva");
        part->fontSize[0] = 10 + member;
        part->fontColor[0] = RGB(0, 0, 0);
        part->fontBold[0] = member == 0;
        part->fontUnderline[0] = member == 1;
        // The tabs part the left, centre and right text. As tabs also part the fields of the
        // record, these are written as line feeds and turned back on loading.
        part->s[0] = QStringLiteral("left\tcentre #p\tright ##");
        part->line = member == 0;
        part->lineWeight = 3;
        w->docHeadFoot[size_t(member)] = part;
    }
    ASSERT_EQ(save("hf.qvx"), "");
    // The fields are bold, colour, italic, font, size, underline, text, line and line weight.
    EXPECT_TRUE(readFile("hf.qvx").contains(
        "<Header>T\t0,0,0\tF\tGeneva\t10\tF\tleft\ncentre #p\nright ##\tT\t3</Header>"));
    ASSERT_EQ(load("hf.qvx"), "");
    for (int member = 0; member < 2; ++member) {
        const pSnippetClass &p = *loaded->docHeadFoot[size_t(member)];
        EXPECT_EQ(p.s[0], "left\tcentre #p\tright ##");
        EXPECT_EQ(p.fontName[0], member ? "Times" : "Geneva");
        EXPECT_EQ(p.fontSize[0], 10 + member);
        EXPECT_EQ(p.fontBold[0], member == 0);
        EXPECT_EQ(p.fontUnderline[0], member == 1);
        EXPECT_EQ(p.line, member == 0);
        EXPECT_EQ(p.lineWeight, 3);
    }

    // Either member unset: nothing of the pair is written.
    w->docHeadFoot[1].reset();
    ASSERT_EQ(save("half.qvx"), "");
    EXPECT_TRUE(readFile("half.qvx").contains("<HeaderFooterInfo/>"));
}

TEST_F(StorageModelTest, HeaderAndFooterRecordsReadFieldByField)
{
    auto printHeader = std::make_shared<pSnippetClass>();
    printHeader->s[0] = QStringLiteral("print set header");
    auto printFooter = std::make_shared<pSnippetClass>();
    printFooter->s[0] = QStringLiteral("print set footer");
    // These texts differ from those in the documents, so a member taken from the print set can be
    // recognised.
    gPrintHeadFoot = {printHeader, printFooter};

    struct Case
    {
        const char *what;
        QByteArray inside;
        QString header;
        QString footer;
        Color headerColor;
        bool headerBold;
    };
    // A missing footer is blank and does not come from the print set. That happens only where the
    // element is present but starts with something other than text. The colour "9,8" lacks blue,
    // which reads as 0. A second header replaces the first whole, so its bold flag is gone too.
    const Case cases[] = {
        {"a lower-case header, a line feed in the text", "<header>t\t9,8\tF\tF\t1\tF\tone\ntwo</header>",
         "one\ttwo", "", RGB(9, 8, 0), true},
        {"an empty element gives two blank definitions", "", "", "", Color(), false},
        {"a comment first takes the print set's member", "<Header><!-- c --></Header><Footer><x/></Footer>",
         "print set header", "print set footer", Color(), false},
        {"a later header replaces an earlier one", "<Header>T</Header><Header>F\t1,2,3</Header>", "", "",
         RGB(1, 2, 3), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadText(document13("<HeaderFooterInfo>" + c.inside + "</HeaderFooterInfo>")), "");
        const pSnippetClass &header = *loaded->docHeadFoot[0];
        const pSnippetClass &footer = *loaded->docHeadFoot[1];
        EXPECT_EQ(header.s[0], c.header);
        EXPECT_EQ(footer.s[0], c.footer);
        EXPECT_EQ(header.fontColor[0], c.headerColor);
        EXPECT_EQ(header.fontBold[0], c.headerBold);
    }
}
