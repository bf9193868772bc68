/*
 * Checks the drawing half of printing: filling tokens in headers and footers, placing their parts
 * and rules, drawing laid-out lines, and the surfaces that take the result. The placement and line
 * tests draw into a RecordingSurface and compare the recorded texts and positions with figures
 * worked out from a fixed character width. A PrintJob takes its margins from its own fields but
 * the definitions, date formats and leading from globals, so both must be set before a draw call.
 * The PictureSurface tests draw into real pictures and read back single pixels.
 */
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/PrintGlobals.h"
#include "platform/Date.h"
#include "platform/Picture.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"
#include "printing/printSurfaces.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using Draw = RecordingSurface::Draw;

// Differs from the default Color(), so a test can tell a run's or definition's own colour from the
// black of a rule.
const Color kRed = Color::FromInteger(0xED181E);

// Builds a header or footer definition, whose single text and style sit in slot 0 of the lists. A
// fresh pSnippetClass already has that slot, which is why it is assigned here and not appended.
// Tabs in the text divide it into left, centre and right parts.
std::shared_ptr<pSnippetClass> definition(const QString &text, int size, bool line = false, int weight = 1,
                                          Color color = Color())
{
    auto d = std::make_shared<pSnippetClass>();
    d->s[0] = text;
    d->fontName[0] = QStringLiteral("Geneva");
    d->fontSize[0] = size;
    d->fontColor[0] = color;
    d->line = line;
    d->lineWeight = weight;
    return d;
}

struct PrintRun
{
    QString text;
    int size = 12;
};

// Builds a laid-out line. Its runs are appended behind the slot 0 that a new pSnippetClass starts
// with, so the first run is s[1] and the second s[2]. Each list gets one entry per run; leaving
// one out would shift the styles against the texts.
std::shared_ptr<pSnippetClass> lineOf(const QList<PrintRun> &runs)
{
    auto line = std::make_shared<pSnippetClass>();
    for (const PrintRun &r : runs) {
        line->fontName << QStringLiteral("Geneva");
        line->fontSize << r.size;
        line->fontColor << Color();
        line->fontItalic << false;
        line->fontBold << false;
        line->fontUnderline << false;
        line->s << r.text;
    }
    return line;
}

// Letter paper with inch margins; every character is half its size wide, so
// widths can be worked out by hand.
class PrintDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, as the settings below would be lost if the reset followed them.
        resetPrintGlobals();
        // The first field picks the header's date form and the third its time form, here 1 and 4.
        gDefaultDateFormats = QStringLiteral("1,2,4,3");
        gUseHeader = true;
        gUseFooter = true;
        gTheLeading = 1.2;
        job.leftMargin = 72;
        job.topMargin = 72;
        job.rightMargin = 72;
        job.bottomMargin = 72;
        // Letter paper is 612 by 792 points, less 72 on each side: 612 - 144 = 468 and 792 - 144 =
        // 648. The right edge of the text is therefore at 72 + 468 = 540.
        job.pageWidth = 468;
        job.pageHeight = 648;
    }

    // Entry 0 is the header and entry 1 the footer. A test passes null for the one it does not
    // draw.
    void setPair(std::shared_ptr<pSnippetClass> header, std::shared_ptr<pSnippetClass> footer)
    {
        gPrintHeadFoot = {std::move(header), std::move(footer)};
    }

    // One page of lines, ready for drawLine(g, 1, i).
    void setLines(const QList<std::shared_ptr<pSnippetClass>> &lines)
    {
        auto page = std::make_shared<pLineClass>();
        page->lines.append(lines);
        // Pages count from 1, so entry 0 is a null filler. Lines count from 1 too: a new
        // pLineClass already holds an entry 0, and the given lines are appended after it.
        job.pages = {nullptr, page};
    }

    // Recorded texts with their left edges, in drawing order. Baselines, sizes and styles are left
    // out; tests that need those read g.ofKind directly.
    QList<std::pair<QString, int>> textsAndX() const
    {
        QList<std::pair<QString, int>> out;
        for (const Draw &d : g.ofKind(Draw::Kind::Text))
            out.append({d.text, d.x});
        return out;
    }

    // Must stay declared before job: members are initialised in the order of their declaration,
    // and job is built from it.
    FixedAdvanceMeasurer measurer{0.5};
    PrintJob job{measurer};
    RecordingSurface g;
    // A fixed moment and locale in place of the clock and the machine's settings. It reaches only
    // expandTokens, which takes the date as an argument; drawHeader and drawFooter are not given
    // one.
    const Date now{2026, 3, 4, 9, 5, 7, QLocale(QLocale::English, QLocale::UnitedStates)};
};

// ---- Tokens -----------------------------------------------------------------

TEST_F(PrintDrawTest, TokensAreReplacedAsTheirOrderOfRankReadsThem)
{
    // The ranks are page, then total, then section. "####p" on page 3 of 12 first becomes "###3",
    // then the leftmost "##" gives way to the total: "12#3". In "##s" the total takes both signs
    // before "#s" is looked for, leaving "12s". The section goes in last, so tokens inside its
    // name are not expanded.
    struct Case
    {
        const char *text;
        int page;
        int total;
        const char *section;
        const char *expected;
    } cases[] = {
        {"Page #p of ##", 3, 12, "", "Page 3 of 12"},
        {"#P/##", 3, 12, "", "3/12"},
        // The page goes in before the total is looked for.
        {"##p", 3, 12, "", "#3"},
        {"###p", 3, 12, "", "123"},
        {"####p", 3, 12, "", "12#3"},
        {"##s", 3, 12, "Intro", "12s"},
        {"###", 3, 12, "", "12#"},
        {"#x, # and #", 3, 12, "", "#x, # and #"},
        {"Section: #s", 1, 1, "Middle", "Section: Middle"},
        // A name is inserted as it stands, tokens in it and all.
        {"#s", 1, 1, "Notes #S", "Notes #S"},
        {"#S|#s", 1, 1, "Part #p ##", "Part #p ##|Part #p ##"},
        {"##", 1, 0, "", "0"},
        {"", 1, 1, "x", ""},
    };
    for (const Case &c : cases) {
        job.totalPages = c.total;
        job.defaultSection = QString::fromUtf8(c.section);
        // The table holds no date or time token, so header and footer must give the same text.
        for (bool header : {true, false})
            EXPECT_EQ(job.expandTokens(QString::fromUtf8(c.text), c.page, header, now),
                      QString::fromUtf8(c.expected))
                << c.text << (header ? " in the header" : " in the footer");
    }
}

TEST_F(PrintDrawTest, HeaderDatesFollowTheSettingAndFooterDatesAreAlwaysShort)
{
    // dateCode and timeCode are the forms expected from the first and third fields of formats.
    // "2,2" has no third field, so the time falls back to 4; "x,2,3" has no number in the first,
    // so the date falls back to 1. Out-of-range codes become 2 for the date and 4 for the time.
    struct Case
    {
        const char *formats;
        int dateCode;
        int timeCode;
    } cases[] = {
        {"1,2,4,3", 1, 4},
        {"0,2,3,3", 0, 3},
        // A missing or wordy field takes its own default.
        {"2,2", 2, 4},
        {"x,2,3", 1, 3},
        {"", 1, 4},
        // A code naming no form shows the short form, not an error text.
        {"7,2,9,3", 2, 4},
        {"-1,2,5", 2, 4},
    };
    for (const Case &c : cases) {
        gDefaultDateFormats = QString::fromUtf8(c.formats);
        EXPECT_EQ(job.expandTokens(QStringLiteral("#d|#D at #t|#T"), 1, true, now),
                  returnDateOrTime(c.dateCode, now) + "|" + returnDateOrTime(c.dateCode, now) + " at " +
                      returnDateOrTime(c.timeCode, now) + "|" + returnDateOrTime(c.timeCode, now))
            << c.formats;
        // Run for every row of the table, so that no setting of the formats leaks into the footer.
        EXPECT_EQ(job.expandTokens(QStringLiteral("#d at #T"), 1, false, now),
                  now.ShortDate() + " at " + now.ShortTime())
            << c.formats;
    }
    // If the long and short dates read alike, the difference between header and footer could not
    // show in the checks above.
    EXPECT_NE(now.LongDate(), now.ShortDate());
}

TEST_F(PrintDrawTest, DrawnHeaderShowsTheClockOfItsDrawing)
{
    setPair(definition(QStringLiteral("#d #t"), 12), nullptr);
    job.drawHeader(g, 1);
    // Built after the drawing as the expected moment. Only the leading date is compared with it,
    // not the time that follows.
    const Date after;
    ASSERT_EQ(g.texts().size(), 1);
    EXPECT_TRUE(g.texts().at(0).startsWith(after.LongDate())) << g.texts().at(0).toStdString();
}

// ---- Header and footer placement -----------------------------------------------

TEST_F(PrintDrawTest, PartsStandLeftCentredAndRightAndAFourthIsNotDrawn)
{
    // Left parts start at 72 and right parts end at 540: "Right" is 5 x 6 = 30 wide, so it starts
    // at 510. Centres are placed by (468 - width) / 2 from the left margin, which puts "Middle" at
    // 72 + 216 = 288. An empty part, as between two tabs, records no text.
    struct Case
    {
        QString text;
        int size;
        QList<std::pair<QString, int>> expected;
    } cases[] = {
        {"Left", 12, {{"Left", 72}}},
        {"\t\tRight", 12, {{"Right", 72 + 468 - 30}}},
        // "Middle" is 36 wide: (468 - 36) / 2 = 216.
        {"A\tMiddle\tR\tFourth", 12, {{"A", 72}, {"Middle", 288}, {"R", 534}}},
        // An odd remainder is dropped: (468 - 15) / 2 = 226.
        {"\tabc", 10, {{"abc", 298}}},
        // Wider than the page: (468 - 500) / 2 = -16.
        {"\t" + QString(100, 'w'), 10, {{QString(100, 'w'), 56}}},
        // Division truncates toward zero: (468 - 473) / 2 = -2, not -3.
        {"\t" + QString(473, 'n'), 2, {{QString(473, 'n'), 70}}},
    };
    for (const Case &c : cases) {
        g.draws.clear();
        setPair(definition(c.text, c.size), nullptr);
        job.drawHeader(g, 1);
        EXPECT_EQ(textsAndX(), c.expected) << c.text.left(20).toStdString();
    }
}

// A part is a blank (6 points) from its neighbours at most as close, and a
// centre too wide for the room between them is shortened, then a left part
// too wide for the room before the right one.
TEST_F(PrintDrawTest, NoPartIsDrawnOverAnother)
{
    const QString ellipsis(QChar(0x2026));
    // Characters are 6 points wide here. In the third case the right part starts at 540 - 240 =
    // 300, so the left must end by 294: 222 points hold 36 letters and the ellipsis. In the fifth,
    // left and centre keep 12 points each, at 72 and 90, and the right gets 108 to 540, which is
    // 72 characters. In the last, 63 letters, one emoji and the ellipsis fill the 390 points as 65
    // characters, the emoji's two halves counting as one.
    struct Case
    {
        const char *name;
        QString text;
        QList<std::pair<QString, int>> expected;
    } cases[] = {
        // Centred at 72 + 54 it would reach 72 + 414, past the right part's 480.
        {"the centre moves aside",
         "L\t" + QString(60, 'c') + "\t" + QString(10, 'r'),
         {{"L", 72}, {QString(60, 'c'), 114}, {QString(10, 'r'), 480}}},
        // 390 points lie between "L" and the right part, a blank from each.
        {"the centre is shortened",
         "L\t" + QString(80, 'c') + "\t" + QString(10, 'r'),
         {{"L", 72}, {QString(64, 'c') + ellipsis, 84}, {QString(10, 'r'), 480}}},
        {"the left is shortened",
         QString(50, 'l') + "\t\t" + QString(40, 'r'),
         {{QString(36, 'l') + ellipsis, 72}, {QString(40, 'r'), 300}}},
        // The left gives up room for the centre's first letter and an
        // ellipsis, so the centre is shortened rather than gone.
        {"the centre is shortened between long neighbours",
         QString(38, 'l') + "\tmiddle\t" + QString(38, 'r'),
         {{QString(35, 'l') + ellipsis, 72}, {"m" + ellipsis, 294}, {QString(38, 'r'), 312}}},
        {"the right gives up room for both",
         QString(30, 'l') + "\tmiddle\t" + QString(80, 'r'),
         {{"l" + ellipsis, 72}, {"m" + ellipsis, 90}, {QString(71, 'r') + ellipsis, 108}}},
        {"a pair of halves is never split",
         "L\t" + QString(63, 'c') + QStringLiteral("\U0001F600\U0001F600x") + "\t" + QString(10, 'r'),
         {{"L", 72},
          {QString(63, 'c') + QStringLiteral("\U0001F600") + ellipsis, 84},
          {QString(10, 'r'), 480}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g.draws.clear();
        setPair(definition(c.text, 12), nullptr);
        job.drawHeader(g, 1);
        EXPECT_EQ(textsAndX(), c.expected);
    }
}

// On the desktop's fonts, whose widths are no whole points, parts still
// stand at least a blank apart on the page, and none goes while its first
// letter and an ellipsis would fit.
TEST(PrintDrawFontsTest, PartsStandABlankApartOnDesktopFonts)
{
    // There is no fixture here, so the test resets the globals itself, before and again after its
    // rounds.
    resetPrintGlobals();
    gUseHeader = true;
    FontMeasurer fonts;
    PrintJob job(fonts);
    job.leftMargin = 72;
    job.topMargin = 72;
    job.pageWidth = 468;
    job.pageHeight = 648;
    const QString letter = QStringLiteral("A letter to the editor of the county paper, The Letter");
    const QString date = QStringLiteral("Monday, 28 December 2026 at 16:45");
    const QStringList texts = {
        letter + "\t\t" + date,
        letter + "\tSection One\t" + date,
        letter + " " + letter + "\tSection One\t" + date + " " + date,
        "Chapter\t" + letter + "\tPage 3 of 12",
    };
    for (const bool bold : {false, true}) {
        for (const int size : {9, 10, 12, 14}) {
            for (const QString &text : texts) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(size).arg(bold).arg(text).toStdString());
                auto d = definition(text, size);
                d->fontBold[0] = bold;
                gPrintHeadFoot = {d, nullptr};
                RecordingSurface g;
                job.drawHeader(g, 1);
                const auto drawn = g.ofKind(Draw::Kind::Text);
                // One part more than there are tabs, less the empty centre between two adjoining
                // tabs. A part squeezed out altogether would fail here, before the gaps are
                // measured.
                ASSERT_EQ(drawn.size(), text.count('\t') + 1 - (text.contains("\t\t") ? 1 : 0));
                // Widths are those of the style last set, so the definition's own style has to be
                // in place before the blank and the parts are measured.
                fonts.setStyle(QStringLiteral("Geneva"), size, bold, false);
                // Bold text is taken as two percent wider than measured. This raises both the end
                // of each part and the blank required after it, making the bold check the stricter
                // one.
                const double widen = bold ? 1.02 : 1.0;
                const double blank = fonts.width(u" ") * widen;
                for (qsizetype k = 1; k < drawn.size(); ++k) {
                    const double end = drawn.at(k - 1).x + fonts.width(drawn.at(k - 1).text) * widen;
                    EXPECT_GE(drawn.at(k).x - end, blank) << drawn.at(k - 1).text.toStdString();
                }
                // The last part must end at the right margin, with one point of allowance because
                // positions are whole points and these widths are not.
                EXPECT_LE(drawn.last().x + fonts.width(drawn.last().text) * widen, 72 + 468 + 1);
            }
        }
    }
    resetPrintGlobals();
}

TEST_F(PrintDrawTest, FooterPageOfTotalEndsAtTheRightMargin)
{
    setPair(nullptr, definition(QStringLiteral("\t\tPage #p of ##"), 10));
    job.totalPages = 12;
    job.drawFooter(g, 3);
    const auto texts = g.ofKind(Draw::Kind::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).text, "Page 3 of 12");
    // No style is set before measuring: the measurer still has the footer's 10 points from the
    // drawing. Twelve characters of 5 points are 60 wide, so the text starts at 480.
    EXPECT_EQ(texts.at(0).x + int(measurer.width(texts.at(0).text)), 72 + 468);
    // The footer hangs in the bottom margin, which begins at 72 + 648 = 720: 720 + (72 - 10) / 2 +
    // 10 = 761.
    EXPECT_EQ(texts.at(0).y, 761);
    EXPECT_EQ(texts.at(0).size, 10);
}

TEST_F(PrintDrawTest, FooterNamesTheSectionTheCallerSet)
{
    setPair(nullptr, definition(QStringLiteral("#s"), 10));
    job.defaultSection = QStringLiteral("Middle");
    job.drawFooter(g, 4);
    EXPECT_EQ(g.texts(), QStringList{"Middle"});
}

TEST_F(PrintDrawTest, BaselinesAndRulesSitInTheirMargins)
{
    // The header's baseline is (topMargin - size) / 2 + size, and its rule is drawn at baseline +
    // 2 + weight: for 72, 12 and 2 that gives 42 and 46. The footer's rule goes above its text, at
    // baseline - size - weight - 2: 762 - 12 - 3 - 2 = 745. Size and weight enter these sums only
    // after being brought into range, so weight 500 counts as 4 and INT_MIN as size 1.
    struct Case
    {
        bool header;
        int topMargin;
        int size;
        int weight;
        int baseline;
        int ruleY;
        // The weight drawn: the header and footer dialog shows a stored
        // weight outside one to four points as the nearest of them.
        int drawn;
    } cases[] = {
        {true, 72, 12, 2, 42, 46, 2},
        // A margin smaller than the size: (5 - 12) / 2 = -3.
        {true, 5, 12, 1, 9, 12, 1},
        {false, 72, 10, 1, 761, 748, 1},
        {false, 72, 12, 3, 762, 745, 3},
        {true, 72, 12, 0, 42, 45, 1},
        {true, 72, 12, -5, 42, 45, 1},
        {true, 72, 12, 500, 42, 48, 4},
        {false, 72, 12, 500, 762, 744, 4},
        // A size below 1 point sits as the 1 point it is drawn in.
        {true, 73, 0, 1, 37, 40, 1},
        {true, 72, INT_MIN, 1, 36, 39, 1},
        {false, 72, -5, 1, 756, 752, 1},
    };
    for (const Case &c : cases) {
        g.draws.clear();
        job.topMargin = c.topMargin;
        // Impossible values, so that a position left from the previous case cannot pass for one
        // set by this drawing.
        job.x = job.y = -1;
        auto d = definition(QStringLiteral("Text"), c.size, true, c.weight, kRed);
        setPair(c.header ? d : nullptr, c.header ? nullptr : d);
        c.header ? job.drawHeader(g, 1) : job.drawFooter(g, 1);
        EXPECT_EQ(job.y, c.baseline);
        // Drawing a header or footer leaves x at the left margin, unlike drawLine, which leaves it
        // behind the last run.
        EXPECT_EQ(job.x, 72);
        const auto rules = g.ofKind(Draw::Kind::Rule);
        ASSERT_EQ(rules.size(), 1);
        EXPECT_EQ(rules.at(0).y, c.ruleY);
        EXPECT_EQ(rules.at(0).x, 72);
        EXPECT_EQ(rules.at(0).x2, 72 + 468);
        EXPECT_EQ(rules.at(0).weight, c.drawn);
        // Black whatever the text's colour.
        EXPECT_EQ(rules.at(0).color, Color());
        EXPECT_EQ(g.ofKind(Draw::Kind::Text).at(0).color, kRed);
    }
}

TEST_F(PrintDrawTest, NoRuleUnlessAskedAndAnEmptyTextDrawsOnlyItsRule)
{
    setPair(definition(QStringLiteral("Head"), 12, false), definition(QString(), 12, true));
    job.drawHeader(g, 1);
    EXPECT_TRUE(g.ofKind(Draw::Kind::Rule).isEmpty());
    job.drawFooter(g, 1);
    EXPECT_EQ(g.texts(), QStringList{"Head"});
    // The surface is not cleared between the two drawings, so this counts both; the header drew
    // none, which leaves the footer's.
    EXPECT_EQ(g.ofKind(Draw::Kind::Rule).size(), 1);
}

TEST_F(PrintDrawTest, TwoLoopsOnlyWhenAShownPartCountsThePages)
{
    // "##" counts only in a part that is switched on. "#p # #" has no two adjoining signs and so
    // does not ask for the total.
    struct Case
    {
        const char *header;
        const char *footer;
        bool useHeader;
        bool useFooter;
        bool expected;
    } cases[] = {
        {"", "\t\tPage #p of ##", true, true, true}, {"", "\t\tPage #p of ##", true, false, false},
        {"## pages", "", true, false, true},         {"## pages", "", false, true, false},
        {"#p # #", "#p", true, true, false},
    };
    for (const Case &c : cases) {
        setPair(definition(QString::fromUtf8(c.header), 9), definition(QString::fromUtf8(c.footer), 9));
        gUseHeader = c.useHeader;
        gUseFooter = c.useFooter;
        EXPECT_EQ(PrintJob::needTwoLoops(), c.expected) << c.header << "|" << c.footer;
    }
    // With no definitions at all the answer is false, rather than a read of a missing entry.
    gPrintHeadFoot.clear();
    EXPECT_FALSE(PrintJob::needTwoLoops());
}

// ---- Lines ------------------------------------------------------------------------

TEST_F(PrintDrawTest, CentredLineWorkedThrough)
{
    // "Chapter " is 8 x 9 = 72 wide and "One" 27: (468 - 99) / 2 = 184.
    setLines({lineOf({{"<C>Chapter ", 18}, {"One", 18}})});
    job.y = 72;
    job.drawLine(g, 1, 1);
    EXPECT_EQ(textsAndX(), (QList<std::pair<QString, int>>{{"Chapter ", 256}, {"One", 328}}));
    // The baseline lies one line's advance below the starting y: 18 x 1.2 = 21.6, cut to 21, and
    // 72 + 21 = 93.
    EXPECT_EQ(g.ofKind(Draw::Kind::Text).at(0).y, 93);
    // Behind the last run: 328 + 27.
    EXPECT_EQ(job.x, 355);
    EXPECT_EQ(job.y, 93);
    // The code is left out of the drawn text only. The stored run keeps it, so the page can be
    // drawn again and still be centred.
    EXPECT_EQ(job.pages[1]->lines[1]->s[1], "<C>Chapter ");
}

TEST_F(PrintDrawTest, CentringIsDecidedByTheFirstRunWithTheCode)
{
    // An empty firstRunAfter means the stored run is not checked. A lower-case code is stored back
    // in capitals, and a run that is nothing but the code draws no text.
    struct Case
    {
        const char *name;
        QList<PrintRun> runs;
        QList<std::pair<QString, int>> expected;
        QString firstRunAfter;
    } cases[] = {
        {"no code", {{"abc", 10}}, {{"abc", 72}}, "abc"},
        // 2 x 5 + 2 x 5 = 20: (468 - 20) / 2 = 224.
        {"code in a later run", {{"ab", 10}, {"<C>cd", 10}}, {{"ab", 296}, {"cd", 306}}, "ab"},
        {"only the code", {{"<C>", 10}, {"abcd", 10}}, {{"abcd", 296}}, "<C>"},
        {"lower case", {{"<c>abcd", 10}}, {{"abcd", 296}}, "<C>abcd"},
        // The second code is ordinary text: "<C>x" is 20 wide, (468 - 30) / 2 = 219.
        {"second code", {{"<C>ab", 10}, {"<C>x", 10}}, {{"ab", 291}, {"<C>x", 301}}, "<C>ab"},
        // (468 - 473) / 2 = -2.
        {"too wide", {{"<C>" + QString(473, 'n'), 2}}, {{QString(473, 'n'), 70}}, ""},
        // (468 - 367) / 2 = 50.
        {"odd remainder", {{"<C>" + QString(367, 'n'), 2}}, {{QString(367, 'n'), 122}}, ""},
    };
    for (const Case &c : cases) {
        g.draws.clear();
        setLines({lineOf(c.runs)});
        job.y = 72;
        job.drawLine(g, 1, 1);
        EXPECT_EQ(textsAndX(), c.expected) << c.name;
        if (!c.firstRunAfter.isEmpty()) {
            EXPECT_EQ(job.pages[1]->lines[1]->s[1], c.firstRunAfter) << c.name;
        }
    }
}

TEST_F(PrintDrawTest, LineAdvancesByItsLargestSize)
{
    // The advance is the largest size, at least 1, times the leading, with the fraction dropped:
    // 14 x 1.5 = 21, and 12 x 1.2 = 14.4 gives 14. A line without runs does not move y at all.
    struct Case
    {
        const char *name;
        QList<PrintRun> runs;
        double leading;
        int y;
    } cases[] = {
        {"sizes 10 and 14 at 1.5", {{"a", 10}, {"b", 14}, {"c", 12}}, 1.5, 72 + 21},
        {"fraction dropped", {{"a", 12}}, 1.2, 86},
        {"size 0 advances as 1", {{"a", 0}}, 1.2, 73},
        {"negative size advances as 1", {{"a", -4}, {"b", 0}}, 2.0, 74},
        {"no runs", {}, 1.2, 72},
    };
    for (const Case &c : cases) {
        setLines({lineOf(c.runs)});
        gTheLeading = c.leading;
        job.y = 72;
        job.drawLine(g, 1, 1);
        EXPECT_EQ(job.y, c.y) << c.name;
    }
}

TEST_F(PrintDrawTest, RunsFollowEachOtherInTheirOwnStyles)
{
    auto line = lineOf({{"ab", 10}, {"cde", 20}});
    // Index 2 is the second run, since slot 0 holds none.
    line->fontBold[2] = true;
    line->fontColor[2] = kRed;
    line->fontName[2] = QStringLiteral("Times");
    setLines({line});
    job.y = 100;
    job.drawLine(g, 1, 1);
    const auto texts = g.ofKind(Draw::Kind::Text);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.at(0).x, 72);
    EXPECT_EQ(texts.at(1).x, 72 + 10);
    // Both runs share the baseline that the larger size gives, 100 + 24 = 124, and the smaller one
    // is not raised to its own.
    EXPECT_EQ(texts.at(0).y, texts.at(1).y);
    EXPECT_EQ(texts.at(1).font, "Times");
    EXPECT_TRUE(texts.at(1).bold);
    EXPECT_EQ(texts.at(1).color, kRed);
    EXPECT_EQ(texts.at(1).size, 20);
    EXPECT_FALSE(texts.at(0).bold);
}

TEST_F(PrintDrawTest, RedrawingACentredPageGivesTheSamePicture)
{
    // The lower-case code matters: the first drawing rewrites it in the stored line, and the
    // second must still centre the title from what was left there.
    setLines({lineOf({{"<c>Title", 18}}), lineOf({{"Body text", 12}})});
    auto drawPage = [&] {
        g.draws.clear();
        // drawLine moves y down, so each drawing of the page has to start again from the top
        // margin.
        job.y = job.topMargin;
        for (int i = 1; i <= 2; ++i)
            job.drawLine(g, 1, i);
        return textsAndX();
    };
    const auto first = drawPage();
    EXPECT_EQ(drawPage(), first);
    EXPECT_EQ(first.at(0).first, "Title");
}

// ---- Surfaces -----------------------------------------------------------------------

TEST(PrintSurfaceText, ReturnsAreNotDrawnAndTabsAreFourBlanks)
{
    // A tab becomes four blanks wherever it stands, with no stepping to a column: "a\tb" gets all
    // four after one letter.
    const std::pair<QString, QString> cases[] = {
        {"plain", "plain"}, {"end\r", "end"}, {"a\tb", "a    b"}, {"\t\r\t", "        "}, {"", ""},
    };
    for (const auto &[text, drawn] : cases)
        EXPECT_EQ(printableText(text), drawn) << text.toStdString();
}

// The far edges x1 and y1 are excluded, so neighbouring areas can share a bound without
// overlapping.
bool allWhite(const Picture &p, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.Pixel(x, y) != Color::FromInteger(0xFFFFFF))
                return false;
    return true;
}

TEST(PictureSurfaceTest, RuleGrowsBelowAndToTheRightOfItsLine)
{
    // Weight 0 still draws one point thick. Weight 3 from x 10 to 30 at y 20 covers columns 10 to
    // 32 and rows 20 to 22.
    struct Case
    {
        int weight;
        int thickness;
    } cases[] = {{1, 1}, {3, 3}, {0, 1}};
    for (const Case &c : cases) {
        Picture picture(60, 40, 16);
        PictureSurface s(picture);
        s.drawRule(10, 30, 20, c.weight, Color());
        // Every point from (10, 20) to (30 + weight - 1, 20 + weight - 1), nothing else.
        for (int y = 20; y < 20 + c.thickness; ++y)
            for (int x = 10; x < 30 + c.thickness; ++x)
                ASSERT_EQ(picture.Pixel(x, y), Color()) << c.weight << " at " << x << "," << y;
        // These four areas together take in everything outside the rule, so a stray point anywhere
        // in the picture fails one of them.
        EXPECT_TRUE(allWhite(picture, 0, 0, 60, 20)) << c.weight;
        EXPECT_TRUE(allWhite(picture, 0, 20 + c.thickness, 60, 40)) << c.weight;
        EXPECT_TRUE(allWhite(picture, 0, 0, 10, 40)) << c.weight;
        EXPECT_TRUE(allWhite(picture, 30 + c.thickness, 0, 60, 40)) << c.weight;
    }
}

TEST(PictureSurfaceTest, DrawsTextAtItsBaselineAndClearsBackToWhite)
{
    Picture picture(200, 60, 16);
    PictureSurface s(picture);
    EXPECT_EQ(s.Width(), 200);
    EXPECT_EQ(s.Height(), 60);
    s.setStyle(QStringLiteral("Geneva"), 20, false, false, false, Color());
    s.drawString(QStringLiteral("HHHH"), 20, 40);
    EXPECT_FALSE(allWhite(picture, 20, 20, 80, 40));
    // Capitals sit on the baseline: nothing of them below it, nothing left of x.
    EXPECT_TRUE(allWhite(picture, 0, 41, 200, 60));
    EXPECT_TRUE(allWhite(picture, 0, 0, 19, 60));

    // A deep copy, since the picture itself is about to be cleared and drawn on again.
    const QImage drawn = picture.colorPlane().copy();
    // Only the pixels are cleared. The style set earlier must survive, or the second drawing, made
    // without setting it again, would not match the first.
    s.clear();
    EXPECT_TRUE(allWhite(picture, 0, 0, 200, 60));
    // A return is not drawn: the same text with one ends the same.
    s.drawString(QStringLiteral("HHHH\r"), 20, 40);
    EXPECT_EQ(picture.colorPlane(), drawn);
}

TEST(PictureSurfaceTest, SizesBelowOneDrawWithoutFailing)
{
    Picture picture(40, 40, 16);
    PictureSurface s(picture);
    for (int size : {0, -3}) {
        s.setStyle(QStringLiteral("Geneva"), size, true, true, true, kRed);
        s.drawString(QStringLiteral("x"), 5, 20);
    }
    // Qt does not accept pixel sizes of 0 or less, so the font is given 1 instead.
    EXPECT_EQ(printFont(QStringLiteral("Geneva"), -3, false, false, false).pixelSize(), 1);
}

TEST(PictureSurfaceTest, PointsStayPointsOnAHighDensityPicture)
{
    Picture picture(120, 80, 16);
    // Twice the pixels for the same 120 by 80 points. The plane is swapped before the surface is
    // made on it, and filled because a new QImage starts with undefined contents.
    picture.colorPlane() = QImage(240, 160, QImage::Format_RGB16);
    picture.colorPlane().fill(Qt::white);
    picture.colorPlane().setDevicePixelRatio(2);
    PictureSurface s(picture);
    EXPECT_EQ(s.Width(), 120);
    EXPECT_EQ(s.Height(), 80);
    s.drawRule(10, 20, 30, 1, Color());
    // Pixel counts device pixels, two to a point. The rule covers points 10 to 20 at y 30, so
    // pixels 20 to 41 across and 60 to 61 down; this and the next check are its opposite corners,
    // and (42, 62) lies just outside.
    EXPECT_EQ(picture.Pixel(20, 60), Color());
    EXPECT_EQ(picture.Pixel(41, 61), Color());
    EXPECT_NE(picture.Pixel(42, 62), Color());
}

TEST(RecordingSurfaceTest, CountsPagesAndKeepsEachPagesTexts)
{
    RecordingSurface g;
    g.drawString("one", 0, 0);
    // A surface starts on page 1, so one call makes two pages, and texts(2) asks for the second by
    // its number.
    g.NextPage();
    g.setStyle("Geneva", 9, false, false, false, Color());
    g.drawString("two", 0, 0);
    g.drawString("three", 0, 0);
    EXPECT_EQ(g.pageCount(), 2);
    EXPECT_EQ(g.texts(2), (QStringList{"two", "three"}));
    EXPECT_EQ(g.texts(), (QStringList{"one", "two", "three"}));
    // Index 1 runs over all pages, so it is "two", the first text drawn after the style was set.
    EXPECT_EQ(g.ofKind(Draw::Kind::Text).at(1).size, 9);
}

} // namespace
