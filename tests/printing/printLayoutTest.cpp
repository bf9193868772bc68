#include "printJobFixture.h"

#include "core/progressWindow.h"

#include <cmath>
#include <QCoreApplication>
#include <QTimer>

namespace {

using PrintLayoutTest = PrintJobTest;

// Measuring.

TEST_F(PrintLayoutTest, WidthsAreWholePointsWidenedOnceForBoldOrItalic)
{
    struct Case
    {
        double perPoint;
        int characters;
        bool bold;
        bool italic;
        int expected;
    };
    // 10-point characters: 100.6 and 49.9 points of text.
    const Case cases[] = {
        {0.503, 20, true, false, 102}, {0.499, 10, false, true, 49}, {0.503, 20, false, false, 100},
        {0.503, 20, true, true, 102},  {0.5, 0, true, false, 0},
    };
    for (const Case &c : cases) {
        FixedAdvanceMeasurer m(c.perPoint);
        PrintJob j(m);
        j.setMeasureStyle(QStringLiteral("Geneva"), 10, c.bold, c.italic, false, Color());
        EXPECT_EQ(j.myStringWidth(QString(c.characters, u'a')), c.expected)
            << c.perPoint << " " << c.characters;
    }
}

TEST_F(PrintLayoutTest, DesktopFontsMeasureReturnsTabsAndTinySizesAsPrintingDrawsThem)
{
    FontMeasurer m;
    m.setStyle(QStringLiteral("Geneva"), 12, false, false);
    const double blank = m.width(u" ");
    EXPECT_GT(blank, 0);
    EXPECT_DOUBLE_EQ(m.width(u"ab\r"), m.width(u"ab"));
    EXPECT_DOUBLE_EQ(m.width(u"\t"), 4 * blank);
    std::vector<double> prefix;
    m.prefixAdvances(u"Hello, world", prefix);
    ASSERT_EQ(prefix.size(), 12u);
    EXPECT_DOUBLE_EQ(prefix.back(), m.width(u"Hello, world"));
    for (size_t k = 1; k < prefix.size(); ++k)
        EXPECT_GE(prefix[k], prefix[k - 1]);
    // Twice the size, twice the width: the advances are not hinted to pixels.
    m.setStyle(QStringLiteral("Geneva"), 24, false, false);
    EXPECT_NEAR(m.width(u"Hello, world"), 2 * prefix.back(), 0.01 * prefix.back());
    m.setStyle(QStringLiteral("Geneva"), 0, false, false);
    const double zero = m.width(u"abc");
    m.setStyle(QStringLiteral("Geneva"), 1, false, false);
    EXPECT_DOUBLE_EQ(zero, m.width(u"abc"));
    m.setStyle(QStringLiteral("Geneva"), 1 << 30, false, false);
    EXPECT_TRUE(std::isfinite(m.width(u"abc")));
}

// The style bank.

TEST_F(PrintLayoutTest, StyleBankHoldsEachRunFromOneAndAddsThePrintSizeOffset)
{
    gAutoReduce = -2;
    setText({printRun(QStringLiteral("ab"), 12), printRun(QStringLiteral("cd"), 1, true)});
    ASSERT_TRUE(job.buildStyleBank2());
    ASSERT_EQ(job.STSize.size(), 3);
    EXPECT_EQ(job.STStartChar[1], 0);
    EXPECT_EQ(job.STStartChar[2], 2);
    EXPECT_EQ(job.STSize[1], 10);
    EXPECT_EQ(job.STSize[2], -1);
    EXPECT_TRUE(job.STBold[2]);
    EXPECT_FALSE(job.STBold[1]);

    gTheStyledText = std::make_shared<StyledText>();
    ASSERT_TRUE(job.buildStyleBank2());
    EXPECT_EQ(job.STBold.size(), 1);
    EXPECT_EQ(job.STStartChar.size(), 1);
}

TEST_F(PrintLayoutTest, NoStyledTextSaysSoAndLaysOutOneEmptyPage)
{
    gTheText = QStringLiteral("\r");
    ModalAnswers::pushAcknowledge();
    job.buildDoc();
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{QStringLiteral("Can't preview.")});
    EXPECT_EQ(job.totalPages, 1);
    EXPECT_EQ(lineCount(1), 1);
    EXPECT_EQ(lineText(1, 1), QString());
}

TEST_F(PrintLayoutTest, StyleBankShowsProgressOnlyPast250Runs)
{
    struct Case
    {
        int runs;
        QStringList trace;
    };
    const Case cases[] = {
        {250, {}},
        {251,
         {QStringLiteral("start Loading styleruns... 251"), QStringLiteral("step Stylerun: 250"),
          QStringLiteral("stop")}},
        {500,
         {QStringLiteral("start Loading styleruns... 500"), QStringLiteral("step Stylerun: 250"),
          QStringLiteral("step Stylerun: 500"), QStringLiteral("stop")}},
    };
    for (const Case &c : cases) {
        auto styled = std::make_shared<StyledText>();
        for (int i = 0; i < c.runs; ++i)
            styled->AppendStyleRun(printRun(QStringLiteral("w "), 10 + i % 2));
        gTheStyledText = styled;
        QStringList trace;
        job.progressTrace = &trace;
        job.buildStyleBank2();
        EXPECT_EQ(trace, c.trace) << c.runs;
        EXPECT_EQ(progressWindow::current(), nullptr);
    }
}

TEST_F(PrintLayoutTest, FieldsComeOffTheFront)
{
    QString text = QStringLiteral("one\rtwo");
    EXPECT_EQ(PrintJob::nthFieldFast(text, QChar(13)), QStringLiteral("one"));
    EXPECT_EQ(text, QStringLiteral("two"));
    EXPECT_EQ(PrintJob::nthFieldFast(text, QChar(13)), QStringLiteral("two"));
    EXPECT_EQ(text, QStringLiteral("two"));
    QString empty;
    EXPECT_EQ(PrintJob::nthFieldFast(empty, QChar(13)), QString());
    EXPECT_EQ(empty, QString());
}

TEST_F(PrintLayoutTest, LineSpacingOutsideHalfToFiveCountsAsOnePointTwo)
{
    const std::pair<double, double> cases[] = {{0, 1.2},   {0.4, 1.2}, {5.5, 1.2}, {-1, 1.2}, {NAN, 1.2},
                                               {0.5, 0.5}, {5, 5},     {2, 2},     {1.2, 1.2}};
    for (auto [set, used] : cases) {
        gTheLeading = set;
        EXPECT_DOUBLE_EQ(PrintJob::lineLeading(), used) << set;
    }
    // A text set with no spacing still fills pages: 12 points advance 14.
    gTheLeading = 0;
    setLines(50);
    job.buildDoc();
    EXPECT_EQ(job.totalPages, 2);
}

// Line breaking: 6 points a character, the room 60 points unless told.

TEST_F(PrintLayoutTest, WrappingTakesThePartOfTheTextThatGoesOnTheLine)
{
    struct Case
    {
        int pageWidth;
        int indent;
        QString text;
        QString piece;
    };
    // One character written as two UTF-16 units.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const Case cases[] = {
        // Broken after the last blank of the ten characters that fill the room.
        {60, 0, QStringLiteral("hello world again"), QStringLiteral("hello \r")},
        // Blanks stay at the end of a line that is full, however many.
        {60, 0, QStringLiteral("abcd efghi   next"), QStringLiteral("abcd efghi   \r")},
        // A sign after a full line would reach past the room: it moves to the
        // next line with its word.
        {60, 0, QStringLiteral("abcd efghi, next"), QStringLiteral("abcd \r")},
        // A closing sign never begins a line after a letter: a cut takes
        // the letter along, a break moves back to where the line may end.
        {60, 0, QStringLiteral("abcdefghi).- x"), QStringLiteral("abcdefgh\r")},
        {60, 0, QStringLiteral("abcd efgh,) x"), QStringLiteral("abcd \r")},
        {60, 0, QStringLiteral("abcd efgh.; x"), QStringLiteral("abcd \r")},
        {60, 0, QStringLiteral("abcdefghi\u201D x"), QStringLiteral("abcdefghi\u201D \r")},
        // The last letter of a word past the room takes its word along,
        // though a blank follows it; so does a break sign past the room.
        {60, 0, QStringLiteral("abcd efghij next"), QStringLiteral("abcd \r")},
        {60, 0, QStringLiteral("ab cdefghij-x"), QStringLiteral("ab \r")},
        // A word of ten characters or more is cut before the overflowing one.
        {60, 0, QStringLiteral("abcdefghijklmnop"), QStringLiteral("abcdefghi\r")},
        // A text exactly as wide as the room is cut as well.
        {60, 0, QStringLiteral("abcdefghij"), QStringLiteral("abcdefghi\r")},
        // A short word that does not fit the rest of a line moves to the next.
        {60, 30, QStringLiteral("abcdefgh"), QStringLiteral("\r")},
        // At the left margin even a short word gives up a character.
        {30, 0, QStringLiteral("abcdefgh"), QStringLiteral("abcd\r")},
        {0, 0, QStringLiteral("abc"), QStringLiteral("a\r")},
        {-50, 0, QStringLiteral("abc"), QStringLiteral("a\r")},
        // Characters outside the basic plane are cut whole, never halved.
        {60, 0, clef.repeated(12), clef.repeated(9) + QChar(13)},
        {30, 0, clef.repeated(7), clef.repeated(4) + QChar(13)},
        {3, 0, clef.repeated(2), clef + QChar(13)},
        // A return ends the piece by itself.
        {60, 0, QStringLiteral("ab\rcdefghijkl"), QStringLiteral("ab\r")},
        // Every break character counts; the nearest to the end wins.
        {60, 0, QStringLiteral("a_b-c?d!efghijk"), QStringLiteral("a_b-c?d!\r")},
    };
    for (const Case &c : cases) {
        job.pageWidth = c.pageWidth;
        job.x = job.leftMargin + c.indent;
        job.setMeasureStyle(QStringLiteral("Geneva"), 12, false, false, false, Color());
        EXPECT_EQ(job.wrapText(c.text), c.piece) << c.text.toStdString() << " in " << c.pageWidth;
    }
}

// The line breaking measured character by character, each candidate from
// its first character; a character written as a surrogate pair is one.
QString wrapOneByOne(PrintJob &job, const QString &text)
{
    const int room = job.pageWidth - job.x + job.leftMargin;
    // The candidate's units, its characters, and where its last one begins.
    qsizetype k = 0;
    qsizetype characters = 0;
    qsizetype last = 0;
    const auto take = [&] {
        last = k;
        const bool pair = k + 1 < text.size() && text[k].isHighSurrogate() && text[k + 1].isLowSurrogate();
        k += pair ? 2 : 1;
        ++characters;
    };
    do
        take();
    while (k < text.size() && job.myStringWidth(QStringView(text).first(k)) < room);
    k = qMin(k, text.size());
    // The last character taken reaches past the room and leaves ink: it
    // may not end the line.
    const bool past = job.myStringWidth(QStringView(text).first(k)) > room && text[k - 1] != u' ';
    const qsizetype candidate = k;
    while (!past && k < text.size() && text[k] == u' ')
        take();
    // A closing sign after anything but a blank may not begin a line.
    const auto closes = [&](qsizetype at) {
        return at > 0 && at < text.size() && text[at - 1] != u' ' && text[at - 1] != QChar(13) &&
               QStringLiteral(".,:;?!)]}'\"\u2019\u201D\u203A\u00BB\u2026").contains(text[at]);
    };
    for (qsizetype b = past ? candidate - 2 : k - 1; b >= 0; --b)
        if (QStringLiteral(".,!?_- \r").contains(text[b]) && !closes(b + 1))
            return text.left(b + 1) + (text[b] == QChar(13) ? QString() : QStringLiteral("\r"));
    // Every character here is one UTF-16 unit.
    while (last > 1 && closes(last))
        --last;
    if (characters >= 10)
        return text.left(last) + QChar(13);
    return job.x <= job.leftMargin && k > 0 ? text.left(last > 0 ? last : k) + QChar(13)
                                            : QStringLiteral("\r");
}

TEST_F(PrintLayoutTest, WrappingOnDesktopFontsCutsWhereMeasuringEachCandidateWould)
{
    FontMeasurer fonts;
    PrintJob j(fonts);
    j.leftMargin = 72;
    const QString text = QStringLiteral(
        "The letter arrived on a grey morning, and she read it twice (slowly) before folding it; "
        "\u201CNobody\u201D knew\u2014what it said. Extraordinarily-long-hyphenated_words... and more!");
    int compared = 0;
    for (const bool bold : {false, true})
        for (const int size : {9, 12, 17})
            for (int width = 20; width <= 400; width += 7)
                for (const int indent : {0, 13}) {
                    j.pageWidth = width;
                    j.x = j.leftMargin + indent;
                    j.setMeasureStyle(QStringLiteral("Geneva"), size, bold, !bold && size == 17, false,
                                      Color());
                    const QString expected = wrapOneByOne(j, text);
                    j.setMeasureStyle(QStringLiteral("Geneva"), size, bold, !bold && size == 17, false,
                                      Color());
                    ASSERT_EQ(j.wrapText(text), expected) << width << " " << size << " " << bold;
                    ++compared;
                }
    EXPECT_EQ(compared, 2 * 3 * 55 * 2);
}

// Desktop widths, with a count of the characters measured.
class CountingMeasurer : public FontMeasurer
{
public:
    double width(QStringView text) override
    {
        measured += text.size();
        return FontMeasurer::width(text);
    }
    void prefixAdvances(QStringView text, std::vector<double> &out) override
    {
        measured += text.size();
        FontMeasurer::prefixAdvances(text, out);
    }
    qsizetype measured = 0;
};

// A run of letters with no place to break is cut between characters, never
// inside one written as a surrogate pair, where measuring each candidate
// would cut it; and taking a line off it measures about a line of it,
// however long the run, so wrapping the whole run costs in line with it.
TEST_F(PrintLayoutTest, AnUnbrokenRunIsCutBetweenCharactersMeasuringALineAtATime)
{
    CountingMeasurer fonts;
    PrintJob j(fonts);
    j.leftMargin = 72;
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString runs[] = {
        QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(8),
        (QStringLiteral("ab") + clef + QStringLiteral("cd\u00e9") + clef + clef).repeated(30),
        clef.repeated(150),
    };
    for (const QString &run : runs) {
        for (const int width : {30, 97, 250, 468}) {
            for (const int indent : {0, 11}) {
                SCOPED_TRACE(testing::Message()
                             << run.left(12).toStdString() << " in " << width << "+" << indent);
                j.pageWidth = width;
                j.x = j.leftMargin + indent;
                j.setMeasureStyle(QStringLiteral("Geneva"), 12, false, false, false, Color());
                const QString expected = wrapOneByOne(j, run);
                const QString piece = j.wrapText(run);
                ASSERT_EQ(piece, expected);
                const qsizetype kept = piece.size() - 1;
                if (kept > 0 && kept < run.size()) {
                    EXPECT_FALSE(run[kept].isLowSurrogate());
                }
            }
        }
    }

    // A line off a run of a million letters measures a few lines' worth.
    const QString million = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(40000);
    j.pageWidth = 468;
    j.x = j.leftMargin;
    j.setMeasureStyle(QStringLiteral("Geneva"), 12, false, false, false, Color());
    fonts.measured = 0;
    const QString line = j.wrapText(million);
    EXPECT_GT(line.size(), 40);
    EXPECT_LT(line.size(), 200);
    EXPECT_LT(fonts.measured, 20 * line.size());
}

TEST_F(PrintLayoutTest, SegmentsWrapIntoLinesAndPiecesOfTheirRuns)
{
    struct Case
    {
        const char *name;
        int pageWidth;
        QList<StyleRun> runs;
        QStringList lines;
    };
    const Case cases[] = {
        {"a text that is only the appended return", 468, {printRun(QString())}, {""}},
        {"an exact fit is placed whole", 60, {printRun("abcdefghij")}, {"abcdefghij"}},
        {"a remainder exactly as wide as the room wraps again",
         60,
         {printRun("abc abcdefghij")},
         {"abc ~", "abcdefghi~", "j"}},
        {"a paragraph goes on across a change of style",
         468,
         {printRun("one "), printRun("two", 12, true), printRun(" three\rfour")},
         {"one |two| three", "four"}},
        {"a run that ends with its return leaves an empty piece of its size",
         468,
         {printRun("Title\r", 24), printRun("body")},
         {"Title", "|body"}},
        {"a short word moves on to the next line",
         60,
         {printRun("abcd "), printRun("efghijkl", 12, true)},
         {"abcd |~", "efghijkl"}},
        // A change of style is no place to break: the word before it goes
        // on to the next line with what follows it.
        {"a sign in the next style stays with its word",
         60,
         {printRun("abcd "), printRun("efghi", 12, false, true), printRun(", ijk")},
         {"abcd ~", "efghi|, ijk"}},
        {"a closing bracket stays with its sign",
         60,
         {printRun("abc "), printRun("defgh,", 12, false, true), printRun(") x")},
         {"abc ~", "defgh,|) x"}},
        {"a word in two styles moves whole",
         60,
         {printRun("abcd "), printRun("ef", 12, true), printRun("ghijk")},
         {"abcd ~", "ef|ghijk"}},
        {"a word across three styles moves whole",
         60,
         {printRun("abc de"), printRun("fgh", 12, true), printRun("ij", 12, false, true), printRun("k;")},
         {"abc ~", "de|fgh|ij|k;"}},
        {"a line of one word gives up its last letter",
         60,
         {printRun("abcdefghij"), printRun(",x", 12, false, true)},
         {"abcdefghi~", "j|,x"}},
        {"a blank before the change is a place to break",
         60,
         {printRun("abcd efgh "), printRun("jklmn", 12, true)},
         {"abcd efgh |~", "jklmn"}},
        {"a long word is cut", 60, {printRun("abcdefghijklmnop")}, {"abcdefghi~", "jklmnop"}},
        {"a word wider than any line ends", 24, {printRun("abcdefgh")}, {"abc~", "def~", "gh"}},
        {"a page-break code in a segment is text", 468, {printRun("a<N>b")}, {"a<N>b"}},
        {"a page-break code beginning the last remainder is text",
         60,
         {printRun("abcdefghi <N>x")},
         {"abcdefghi ~", "<N>x"}},
        {"an empty paragraph is an empty piece", 468, {printRun("a\r\rb")}, {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        job.pageWidth = c.pageWidth;
        setText(c.runs);
        job.buildDoc();
        ASSERT_EQ(job.totalPages, 1);
        QStringList lines;
        for (int l = 1; l <= lineCount(1); ++l)
            lines << lineText(1, l);
        // The last line holds the empty piece after the appended return.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeLast(), QString());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(PrintLayoutTest, TheLineAfterAHeadingIsAsHighAsTheHeading)
{
    setText({printRun(QStringLiteral("Title\r"), 24), printRun(QStringLiteral("body\rmore"))});
    job.buildDoc();
    // An empty piece of the heading's size opens the body's first line.
    EXPECT_EQ(job.getMaxPointSize(1, 2), 24);
    EXPECT_EQ(job.getMaxPointSize(1, 3), 12);
}

// Lines and pages.

TEST_F(PrintLayoutTest, TwelvePointLinesFillAPageWithFortySixLines)
{
    setLines(50);
    job.buildDoc();
    ASSERT_EQ(job.totalPages, 2);
    EXPECT_EQ(lineText(1, 46), QStringLiteral("Line 46"));
    // The page ends with the empty line begun after the last advance.
    EXPECT_EQ(lineCount(1), 47);
    EXPECT_EQ(lineText(1, 47), QString());
    EXPECT_EQ(lineText(2, 1), QStringLiteral("Line 47"));
    EXPECT_EQ(job.currentPage, 1);

    RangeSurface surface;
    const QStringList trace = printed(surface);
    ASSERT_GE(trace.size(), 47);
    EXPECT_EQ(trace.at(0), QStringLiteral("line 1 86 Line 1"));
    EXPECT_EQ(trace.at(1), QStringLiteral("line 1 100 Line 2"));
    EXPECT_EQ(trace.at(44), QStringLiteral("line 1 702 Line 45"));
    EXPECT_EQ(trace.at(45), QStringLiteral("line 1 716 Line 46"));
    EXPECT_EQ(trace.at(46), QStringLiteral("sheet 2"));
    EXPECT_EQ(trace.at(47), QStringLiteral("line 2 86 Line 47"));
    EXPECT_EQ(surface.sheets(), 1);
}

// A line whose font would reach below the bottom margin (720 here, a
// quarter of its size under its baseline) begins the next page, in the
// preview and in print alike.
TEST_F(PrintLayoutTest, ALineThatWouldEndPastTheBottomMarginBeginsTheNextPage)
{
    const auto lines = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QStringLiteral("Line %1").arg(i);
        return out.join(QChar(13)) + QChar(13);
    };
    struct Case
    {
        const char *name;
        QList<StyleRun> runs;
        QStringList expected; // the trace from the last line of the first page on
    };
    const Case cases[] = {
        // 45 lines leave the pen at 702: 18 points would end at 723 + 4.
        {"18 points",
         {printRun(lines(45)), printRun(QStringLiteral("Eighteen\rafter"), 18)},
         {"line 1 702 Line 45", "sheet 2", "line 2 93 |Eighteen", "line 2 114 after"}},
        {"72 points",
         {printRun(lines(44)), printRun(QStringLiteral("Big\rafter"), 72)},
         {"line 1 688 Line 44", "sheet 2", "line 2 158 |Big", "line 2 244 after"}},
        // 612 + 37 fits; 792 is past the paper.
        {"150 points",
         {printRun(QStringLiteral("A\rB\rC\rD"), 150)},
         {"line 1 612 C", "sheet 2", "line 2 252 D"}},
        {"400 points", {printRun(QStringLiteral("A\rB"), 400)}, {"line 1 552 A", "sheet 2", "line 2 552 B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.runs);
        job.buildDoc();
        const int previewPages = job.totalPages;
        const QStringList previewed = previewedText();
        RangeSurface surface;
        QStringList trace = printed(surface);
        trace.removeIf(
            [](const QString &event) { return !event.startsWith(u"line") && !event.startsWith(u"sheet"); });
        EXPECT_EQ(previewPages, 2);
        EXPECT_EQ(job.totalPages, 2);
        ASSERT_GE(trace.size(), c.expected.size());
        const qsizetype first = trace.indexOf(c.expected.first());
        ASSERT_GE(first, 0) << trace.join('\n').toStdString();
        EXPECT_EQ(trace.mid(first), c.expected);
        EXPECT_EQ(previewed.last().front(), u'2');
    }
}

// A page-break code in a later run of a paragraph ends the paragraph's line
// first; a line that does not fit its page goes to the next in the preview
// as in the print, so both count the same pages.
TEST_F(PrintLayoutTest, ALineEndedByAPageBreakCodeGoesWhereItFitsInPreviewAndPrint)
{
    job.pageHeight = 100;
    struct Case
    {
        const char *name;
        QList<StyleRun> runs;
        QStringList pages; // each line of text, as "PAGE TEXT"
    };
    const Case cases[] = {
        // Six 12-point lines fill the page: the seventh would end past it.
        {"the seventh line goes on",
         {printRun(QStringLiteral("1\r2\r3\r4\r5\r6\r7")), printRun(QStringLiteral("<N>b"), 12, true)},
         {"1 1", "1 2", "1 3", "1 4", "1 5", "1 6", "2 7", "3 b"}},
        {"the sixth line stays",
         {printRun(QStringLiteral("1\r2\r3\r4\r5\r6")), printRun(QStringLiteral("<N>b"), 12, true)},
         {"1 1", "1 2", "1 3", "1 4", "1 5", "1 6", "2 b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.runs);
        job.buildDoc();
        const int previewPages = job.totalPages;
        EXPECT_EQ(previewedText(), c.pages);
        RangeSurface surface;
        QStringList printedLines;
        for (const QString &event : printed(surface)) {
            const QStringList fields = event.split(u' ');
            if (fields.size() == 4 && fields.at(0) == u"line" && !fields.at(3).isEmpty())
                printedLines << fields.at(1) + u' ' + fields.at(3);
        }
        EXPECT_EQ(printedLines, c.pages);
        EXPECT_EQ(job.totalPages, previewPages);
    }
}

TEST_F(PrintLayoutTest, SectionMarkersNameThePagesTheyBegin)
{
    gSectionRange = QStringLiteral("Intro\tMiddle\tEnd");
    setText({printRun(QStringLiteral("#Intro text\r#<N>Middle text\r#<N>End text").replace(u'#', QChar(0)))});
    job.buildDoc();
    ASSERT_EQ(job.totalPages, 3);
    EXPECT_EQ(job.sectionList.mid(1), (QStringList{"Intro", "Middle", "End"}));
    EXPECT_EQ(lineText(2, 1), QStringLiteral("Middle text"));

    // More markers than names leave the name empty.
    gSectionRange = QStringLiteral("Intro");
    job.buildDoc();
    EXPECT_EQ(job.sectionList.mid(1), (QStringList{"Intro", "", ""}));
}

TEST_F(PrintLayoutTest, PageBreakCodesBeginPagesButNoBlankOnesOfTheLayoutsMaking)
{
    QStringList full;
    for (int i = 1; i <= 46; ++i)
        full << QStringLiteral("Line %1").arg(i);
    const QString page = full.join(QChar(13));
    struct Case
    {
        const char *name;
        QString text;
        int pages;
    };
    const Case cases[] = {
        {"lower case breaks as well", QStringLiteral("a\r<n>b"), 2},
        {"a code after a page filled up takes the new page over", page + QStringLiteral("\r<N>next"), 2},
        {"a code on a page another code began still gives its blank page", QStringLiteral("a\r<N>\r<N>b"), 3},
        {"a code at the very start gives a blank first page", QStringLiteral("<N>a"), 2},
        {"a last line at the limit begins no page", page, 1},
        {"empty lines after it do not either", page + QStringLiteral("\r\r"), 1},
        {"nor does a page of empty lines", page + QString(60, QChar(13)), 1},
        {"a page of empty lines before text stays", page + QString(50, QChar(13)) + QStringLiteral("b"), 3},
        {"a last code that only the return follows begins no page", QStringLiteral("a\r<N>"), 1},
        {"nor does one after a full page", page + QStringLiteral("\r<N>"), 1},
        {"nor do codes and empty lines at the end", QStringLiteral("a\r<N>\r\r<n>\r"), 1},
        {"a code alone still leaves the one page", QStringLiteral("<N>"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText({printRun(c.text)});
        job.buildDoc();
        EXPECT_EQ(job.totalPages, c.pages);
        EXPECT_EQ(job.pages.size(), c.pages + 1);
        RangeSurface surface;
        printed(surface);
        EXPECT_EQ(surface.sheets(), c.pages - 1);
        EXPECT_EQ(job.totalPages, c.pages) << "counted";
    }
}

TEST_F(PrintLayoutTest, ACodeTakingOverAPageNamesItsSection)
{
    QStringList full;
    for (int i = 1; i <= 46; ++i)
        full << QStringLiteral("Line %1").arg(i);
    gSectionRange = QStringLiteral("One\tTwo");
    setText({printRun(QChar(0) + full.join(QChar(13))),
             printRun(QStringLiteral("\r#<N>Second").replace(u'#', QChar(0)))});
    job.buildDoc();
    ASSERT_EQ(job.totalPages, 2);
    EXPECT_EQ(job.sectionList.mid(1), (QStringList{"One", "Two"}));
}

// Progress and Stop.

TEST_F(PrintLayoutTest, LongTextsShowProgressPerPage)
{
    // Three pages of 12-point text: 100 paragraphs of a line each.
    const QString paragraph = QString(70, u'x');
    QString text;
    for (int i = 0; i < 100; ++i)
        text += paragraph + QChar(13);
    text.chop(1);
    const std::pair<int, QStringList> cases[] = {
        {24000, {}},
        {24001,
         {QStringLiteral("start Building Preview... 26"), QStringLiteral("step Page 2"),
          QStringLiteral("step Page 3"), QStringLiteral("stop")}},
    };
    for (const auto &[length, expected] : cases) {
        // Blanks make up the length on the last line.
        setText({printRun(text + QString(length - 1 - text.size(), u' '))});
        ASSERT_EQ(gTheText.size(), length);
        QStringList trace;
        job.progressTrace = &trace;
        job.buildDoc();
        job.progressTrace = nullptr;
        EXPECT_EQ(trace, expected) << length;
        EXPECT_EQ(progressWindow::current(), nullptr);
    }
}

TEST_F(PrintLayoutTest, StopEndsTheLayoutAndClosesTheProgressWindow)
{
    setText({printRun(QString(60000, u'a').replace(50, 1, QChar(13)))});
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [] {
        if (class progressWindow *window = progressWindow::current(); window && window->inited)
            window->PushButton1.Push();
    });
    stopper.start(0);
    job.buildDoc();
    EXPECT_TRUE(job.stopped);
    EXPECT_EQ(progressWindow::current(), nullptr);

    RangeSurface surface;
    job.printDoc(surface, true);
    EXPECT_TRUE(job.stopped);
    EXPECT_EQ(progressWindow::current(), nullptr);
    stopper.stop();

    // A job not stopped says so.
    setLines(3);
    job.buildDoc();
    EXPECT_FALSE(job.stopped);
}

TEST_F(PrintLayoutTest, LayingOutLetsNoOtherEventRun)
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    setLines(200);
    job.buildDoc();
    RangeSurface surface;
    printed(surface);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

} // namespace
