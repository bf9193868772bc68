/*
 * Runs a print job over texts of known length and checks which pages it counts, draws and labels.
 * printDoc called with false counts pages into job.totalPages; called with true it draws, taking
 * that total as it finds it, so counting has to come first wherever the total matters. Results are
 * read back as string traces of sheets, headers, footers and lines, or from a surface that counts
 * sheets or records texts. Most expected pages rest on 46 lines to a page. Section names, header
 * and footer texts and switches are globals that tests overwrite, so each test starts from the
 * set-up.
 */
#include "printJobFixture.h"

#include "core/progressWindow.h"
#include "printing/printSurfaces.h"

#include <QTimer>

namespace {

class PrintDocTest : public PrintJobTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines below dereference the gPrintHeadFoot
        // entries, and one test in this class leaves them null.
        PrintJobTest::SetUp();
        gPrintPreview = false;
        gPrintHeadFoot[0]->s[0] = QStringLiteral("Head");
        // When drawn, #p becomes the page number and ## the counted total, as in "Page 10003 of
        // 10003".
        gPrintHeadFoot[1]->s[0] = QStringLiteral("Page #p of ##");
    }

    // The trace without its lines.
    static QStringList pageEvents(const QStringList &trace)
    {
        QStringList out;
        for (const QString &entry : trace)
            if (!entry.startsWith(QLatin1String("line ")))
                out << entry;
        return out;
    }

    // Every drawn line that holds text, as "PAGE TEXT".
    static QStringList printedText(const QStringList &trace)
    {
        QStringList out;
        for (const QString &entry : trace) {
            if (!entry.startsWith(QLatin1String("line ")))
                continue;
            const QStringList parts = entry.split(QLatin1Char(' '));
            // Field 1 is the page and the text starts at field 3; the field between is skipped.
            // Using section() on the whole entry, not the split parts, keeps blanks inside and at
            // the end of the text, so a line can come out as "1 before ". Bars are dropped, so a
            // line holding nothing else counts as empty.
            const QString text = entry.section(QLatin1Char(' '), 3).remove(QLatin1Char('|'));
            if (!text.isEmpty())
                out << parts.at(1) + QLatin1Char(' ') + text;
        }
        return out;
    }
};

TEST_F(PrintDocTest, ARangeDrawsOnlyItsPagesYetCountsThemAll)
{
    setLines(250); // six pages of 46 lines, the last with 20
    struct Case
    {
        int first;
        int last;
        QStringList events;
        int sheets;
    };
    // Page 1 goes on the sheet the surface starts with, so it has no "sheet" event: pages 1 to 2
    // begin one sheet, pages 3 to 4 begin two. A last page past the end, 9999, stops at page 6,
    // and a range wholly past the end, 7 to 9, draws nothing.
    const Case cases[] = {
        {3,
         4,
         {"sheet 3", "header 3 Intro", "footer 3 Intro", "sheet 4", "header 4 Intro", "footer 4 Intro"},
         2},
        {1, 2, {"header 1 Intro", "footer 1 Intro", "sheet 2", "header 2 Intro", "footer 2 Intro"}, 1},
        {6, 9999, {"sheet 6", "header 6 Intro", "footer 6 Intro"}, 1},
        {7, 9, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        // Cleared so that the 6 expected below has to come from this case's own count and not from
        // the case before.
        job.totalPages = 0;
        RangeSurface surface(c.first, c.last);
        const QStringList trace = printed(surface);
        EXPECT_EQ(job.totalPages, 6);
        EXPECT_EQ(pageEvents(trace), c.events);
        EXPECT_EQ(surface.sheets(), c.sheets);
        for (const QString &line : printedText(trace)) {
            const int page = line.section(QLatin1Char(' '), 0, 0).toInt();
            EXPECT_TRUE(page >= c.first && page <= c.last) << line.toStdString();
        }
    }
}

TEST_F(PrintDocTest, TheCountingPassDrawsNothingAndOnlyItSetsTheTotal)
{
    // 100 lines fill pages of 46, 46 and 8, hence a total of 3 and, when drawn, 2 sheets after the
    // first page.
    setLines(100);
    RangeSurface surface;
    QStringList trace;
    job.printTrace = &trace;
    job.printDoc(surface, false);
    EXPECT_TRUE(trace.isEmpty());
    EXPECT_EQ(surface.sheets(), 0);
    EXPECT_EQ(job.totalPages, 3);

    // A total that no count of this text could give shows whether the drawing pass overwrites it.
    job.totalPages = 42;
    job.printDoc(surface, true);
    EXPECT_EQ(job.totalPages, 42);
    EXPECT_EQ(surface.sheets(), 2);
}

TEST_F(PrintDocTest, HeadersAndFootersNameTheSectionTheirPageBeganIn)
{
    gSectionRange = QStringLiteral("Intro\tMiddle\tEnd");
    QStringList middle;
    for (int i = 1; i <= 50; ++i)
        middle << QStringLiteral("Middle %1").arg(i);
    // Each # becomes a null character, which opens a section, and <N> breaks the page. Intro takes
    // page 1, the 50 Middle lines take pages 2 and 3 as 46 and 4, and End takes page 4. No other #
    // may occur in these literals, or it would open a section too.
    setText({printRun(QStringLiteral("#Intro text\r#<N>").replace(u'#', QChar(0)) + middle.join(QChar(13)) +
                      QStringLiteral("\r#<N>End text").replace(u'#', QChar(0)))});
    RangeSurface surface;
    const QStringList trace = printed(surface);
    EXPECT_EQ(pageEvents(trace),
              (QStringList{"header 1 Intro", "footer 1 Intro", "sheet 2", "header 2 Middle",
                           "footer 2 Middle", "sheet 3", "header 3 Middle", "footer 3 Middle", "sheet 4",
                           "header 4 End", "footer 4 End"}));
    job.buildDoc();
    // sectionList is indexed by page number, so entry 0 belongs to no page and is skipped. The
    // preview has to name the same sections as the printed headers.
    EXPECT_EQ(job.sectionList.mid(1), (QStringList{"Intro", "Middle", "Middle", "End"}));
}

TEST_F(PrintDocTest, HeadersAndFootersFollowTheirSwitchesAndTexts)
{
    setLines(3);
    struct Case
    {
        bool useHeader;
        bool useFooter;
        QString header;
        QStringList events;
    };
    const Case cases[] = {
        {true, true, "Head", {"header 1 Intro", "footer 1 Intro"}},
        {false, true, "Head", {"footer 1 Intro"}},
        {true, false, "Head", {"header 1 Intro"}},
        {true, true, "", {"footer 1 Intro"}},
    };
    for (const Case &c : cases) {
        gUseHeader = c.useHeader;
        gUseFooter = c.useFooter;
        gPrintHeadFoot[0]->s[0] = c.header;
        RangeSurface surface;
        EXPECT_EQ(pageEvents(printed(surface)), c.events);
    }
    // A pair that was never set draws neither.
    gPrintHeadFoot = {nullptr, nullptr};
    // The last case left both switches on, so only the null pair can account for the empty result.
    RangeSurface surface;
    EXPECT_EQ(pageEvents(printed(surface)), QStringList());
}

TEST_F(PrintDocTest, TextBeforeAPageBreakInTheSameParagraphIsPrinted)
{
    // One paragraph spans two runs, with the break code at the start of the second. The text
    // already gathered for the line has to be drawn on page 1 before the break takes effect, and
    // the code itself is not printed.
    setText({printRun(QStringLiteral("before ")), printRun(QStringLiteral("<N>after"), 12, true)});
    RangeSurface surface;
    const QStringList trace = printed(surface);
    EXPECT_EQ(printedText(trace), (QStringList{"1 before ", "2 after"}));
    EXPECT_EQ(surface.sheets(), 1);
}

TEST_F(PrintDocTest, PrintedPagesBreakWhereThePreviewsDo)
{
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QStringLiteral("Paragraph %1 with words enough to wrap on a narrow page, and more.").arg(i);
    QStringList full;
    for (int i = 1; i <= 46; ++i)
        full << QStringLiteral("Line %1").arg(i);
    // Each text strains the page breaks differently: wrapped paragraphs; mixed sizes with codes in
    // mid-run; exactly 46 lines followed by breaks and empty paragraphs; 3000 letters with no
    // blank to wrap at, then tabs and trailing blanks; and a full page followed by empty
    // paragraphs in a larger size.
    const QList<QList<StyleRun>> texts = {
        {printRun(many.join(QChar(13)))},
        {printRun(QStringLiteral("Title\r"), 36), printRun(many.mid(0, 40).join(QChar(13)), 10),
         printRun(QStringLiteral(" bold <N>run "), 14, true),
         printRun(QStringLiteral("<n>") + many.mid(40).join(QChar(13)), 9, false, true)},
        {printRun(full.join(QChar(13)) + QStringLiteral("\r<N>x\r\r<N>\r<N>y"))},
        {printRun(QString(3000, u'w')), printRun(QStringLiteral("\t\tTabs and blanks     "), 20)},
        {printRun(full.join(QChar(13)) + QStringLiteral("\r")), printRun(QStringLiteral("\r\r\r"), 30)},
    };
    for (const int width : {468, 120}) {
        job.pageWidth = width;
        for (qsizetype t = 0; t < texts.size(); ++t) {
            SCOPED_TRACE(testing::Message() << "text " << t << " width " << width);
            setText(texts[t]);
            job.buildDoc();
            // Saved before printing, because the print's counting pass writes its own result to
            // the same field.
            const int previewPages = job.totalPages;
            const QStringList previewed = previewedText();
            RangeSurface surface;
            const QStringList trace = printed(surface);
            EXPECT_EQ(job.totalPages, previewPages);
            EXPECT_EQ(surface.sheets(), previewPages - 1);
            EXPECT_EQ(printedText(trace), previewed);
        }
    }
}

// The preview and the printout end on the last page that holds text: no
// page is begun for what follows it, and the sheets, the sections and the
// count agree page for page.
TEST_F(PrintDocTest, NoPageIsBegunAfterTheLastText)
{
    gSectionRange = QStringLiteral("One\tTwo\tThree");
    QStringList lines;
    for (int i = 1; i <= 46; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    // A first section that ends exactly at the foot of its page.
    const QString full = QChar(0) + lines.join(QChar(13)) + QChar(13);
    // Opens a section and breaks the page at once, so each use moves on to the next name in
    // gSectionRange.
    const QString next = QStringLiteral("#<N>").replace(u'#', QChar(0));
    struct Case
    {
        const char *name;
        QList<StyleRun> runs;
        QStringList sections;
    };
    // Each section listed stands for one page, so the list also gives the page count. A trailing
    // section without text gets no page, which leaves Three out of the second case. In the third
    // case the empty Two keeps its page because text follows it.
    const Case cases[] = {
        {"a full page", {printRun(lines.join(QChar(13)))}, {"One"}},
        {"a last section without text",
         {printRun(full + next + QStringLiteral("Second\r") + next)},
         {"One", "Two"}},
        {"an empty section before one with text",
         {printRun(full + next + QChar(13) + next + QStringLiteral("Third"))},
         {"One", "Two", "Three"}},
        {"a code in the last paragraph's last run",
         {printRun(QStringLiteral("before ")), printRun(QStringLiteral("<N>"), 12, true)},
         {"One"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.runs);
        job.buildDoc();
        EXPECT_EQ(job.totalPages, c.sections.size());
        EXPECT_EQ(job.sectionList.mid(1), c.sections);
        const QStringList previewed = previewedText();
        RangeSurface surface;
        const QStringList trace = printed(surface);
        EXPECT_EQ(job.totalPages, c.sections.size()) << "counted";
        QStringList events;
        // Rebuilds the expected events from the section list; page 1 gets no "sheet" entry because
        // it uses the surface's first sheet.
        for (int page = 1; page <= c.sections.size(); ++page) {
            if (page > 1)
                events << QStringLiteral("sheet %1").arg(page);
            events << QStringLiteral("header %1 %2").arg(page).arg(c.sections[page - 1])
                   << QStringLiteral("footer %1 %2").arg(page).arg(c.sections[page - 1]);
        }
        EXPECT_EQ(pageEvents(trace), events);
        EXPECT_EQ(printedText(trace), previewed);
    }
}

TEST_F(PrintDocTest, LongTextsShowProgressOncePerPage)
{
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QString(70, u'x') + QChar(13);
    text.chop(1);
    // The 100 lines come to 7099 characters after the chop, and 16901 blanks bring them to 24000.
    // The blanks make the text long without adding a page, so the three steps match pages of 46,
    // 46 and 8 lines.
    setText({printRun(text + QString(24001 - 1 - int(text.size()), u' '))});
    QStringList trace;
    job.progressTrace = &trace;
    RangeSurface surface;
    job.printDoc(surface, true);
    EXPECT_EQ(trace, (QStringList{"start Building pages... 26", "step ", "step ", "step ", "stop"}));
    // The window must be gone once printDoc returns, not merely stopped.
    EXPECT_EQ(progressWindow::current(), nullptr);
}

TEST_F(PrintDocTest, PrintedPagesCarryTheirOwnSectionsAndTheCountedTotal)
{
    gSectionRange = QStringLiteral("Intro\tMiddle\tEnd");
    // With no header, a page's recorded texts are its body lines followed by the footer parts.
    gPrintHeadFoot[0]->s[0] = QString();
    // The tab splits the footer into two separately drawn texts, the section name for #s and then
    // the page and total.
    gPrintHeadFoot[1]->s[0] = QStringLiteral("#s\t#p of ##");
    QStringList intro;
    for (int i = 1; i <= 50; ++i)
        intro << QStringLiteral("Intro %1").arg(i);
    // Intro's 50 lines put 46 on page 1 and 4 on page 2; Middle is page 3 and End page 4.
    setText({printRun(QChar(0) + intro.join(QChar(13)) +
                      QStringLiteral("\r#<N>Middle\r#<N>End").replace(u'#', QChar(0)))});
    RecordingSurface surface;
    surface.firstPage = 2;
    surface.lastPage = 3;
    // The counting pass covers the whole document despite the range, which is why the footers can
    // say "of 4" when only pages 2 and 3 are drawn.
    job.printDoc(surface, false);
    job.printDoc(surface, true);
    EXPECT_EQ(job.totalPages, 4);
    // Page 2 ends Intro; the range leaves pages 1 and 4 out.
    ASSERT_EQ(surface.pageCount(), 3);
    EXPECT_TRUE(surface.texts(1).isEmpty());
    const QStringList second = surface.texts(2);
    EXPECT_EQ(second.first(), QStringLiteral("Intro 47"));
    EXPECT_EQ(second.mid(second.size() - 2), (QStringList{"Intro", "2 of 4"}));
    EXPECT_EQ(surface.texts(3), (QStringList{"Middle", "Middle", "3 of 4"}));
}

} // namespace

namespace {

// "All pages" has no last page of its own: a document of more than ten
// thousand pages prints to its end.
TEST_F(PrintDocTest, AllPagesPrintsEveryPageOfAVeryLongDocument)
{
    // Five lines to a page, its fifth ending three points under its
    // baseline at 144; a page break after every fifth.
    constexpr int kPages = 10003;
    job.pageHeight = 75;
    gPrintHeadFoot[0]->s[0] = QString();
    const QString page = QStringLiteral("a\rb\rc\rd\re\r");
    // The final return is cut off so that the text ends with the fifth line of the last page, with
    // no empty paragraph after it.
    setText({printRun(page.repeated(kPages).chopped(1))});
    RecordingSurface surface;
    job.printDoc(surface, false);
    job.printDoc(surface, true);
    EXPECT_EQ(job.totalPages, kPages);
    EXPECT_EQ(surface.pageCount(), kPages);
    EXPECT_EQ(surface.texts(kPages), (QStringList{"a", "b", "c", "d", "e", "Page 10003 of 10003"}));
}

} // namespace

namespace {

// A print of few characters can still take long: past a second it shows
// the progress window, its bar at the pages printed, and Stop ends it.
TEST_F(PrintDocTest, APrintThatRunsPastASecondShowsProgressWithStop)
{
    setLines(500); // eleven pages, far fewer characters than a long text
    // Keeps length from being what brings up the window, so that only elapsed time can.
    ASSERT_LT(gTheText.size(), 24000);
    qint64 now = 0;
    qint64 step = 0;
    // Every reading moves the clock on by step, so elapsed time depends on the number of readings
    // and not on the speed of the machine. With step 0 the clock stands still and the window must
    // not appear.
    PrintJob::setTestClock([&] { return now += step; });
    // A shared_ptr runs its deleter even for a null pointer, so the test clock is removed on every
    // way out, including a failed ASSERT. Being declared after now and step, it is destroyed
    // before them, and the clock never outlives the variables it refers to.
    const std::shared_ptr<void> steadyAgain(nullptr, [](void *) { PrintJob::setTestClock(nullptr); });
    struct Case
    {
        qint64 step;
        bool stop;
        bool shown;
    };
    for (const Case &c : {Case{0, false, false}, Case{10, false, true}, Case{10, true, true}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.stop ? " with Stop" : ""));
        now = 0;
        step = c.step;
        QStringList trace;
        job.progressTrace = &trace;
        bool sawWindow = false;
        QTimer watcher;
        // A zero-interval timer fires whenever events are processed, so this runs inside printDoc
        // while the window is up. inited is checked before the title and the button are touched.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (class progressWindow *window = progressWindow::current(); window && window->inited) {
                sawWindow = window->Title() == QStringLiteral("Building pages...");
                if (c.stop)
                    window->PushButton1.Push();
            }
        });
        watcher.start(0);
        RangeSurface surface;
        job.printDoc(surface, true);
        watcher.stop();
        // The trace is local to this pass of the loop while job lives on, so the pointer is
        // cleared before the list goes away.
        job.progressTrace = nullptr;
        EXPECT_EQ(sawWindow, c.shown);
        EXPECT_EQ(job.stopped, c.stop);
        // 500 lines make ten full pages and one of 40, so a complete print begins 10 sheets after
        // the first; fewer means that Stop cut it short.
        EXPECT_EQ(surface.sheets() < 10, c.stop) << surface.sheets();
        if (c.shown) {
            ASSERT_FALSE(trace.isEmpty());
            EXPECT_TRUE(trace.first().startsWith(QStringLiteral("start Building pages... ")))
                << trace.first().toStdString();
            // This "stop" entry marks the end of the progress display, not the button: it is
            // expected in the case that runs to completion as well.
            EXPECT_EQ(trace.last(), QStringLiteral("stop"));
        } else {
            EXPECT_TRUE(trace.isEmpty()) << trace.join(", ").toStdString();
        }
        EXPECT_EQ(progressWindow::current(), nullptr);
    }
}

} // namespace
