/*
 * Drives the print surfaces through to finished PDF files and compares what was printed with what
 * was asked for or measured. A surface comes from OpenPrinterDialog, steered by a queued dialog
 * answer or a preset PDF path, or is built directly on a QPrinter. Tests draw on it page by page,
 * and read a file's contents only after the surface has been finished or destroyed, which is why
 * many surfaces live in an inner block. Poppler's command-line tools then give back words,
 * positions, page counts and pixels; where they are not installed, those checks are left out. The
 * preset path and the queued answers are shared state, which the fixture clears around each test.
 */
#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/ModalAnswers.h"
#include "platform/PrinterSetup.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"
#include "printing/printSurfaces.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

// A tool of poppler-utils: its output, or no value when it is not installed.
std::optional<QString> poppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    // No value means the tool is absent, and callers skip their checks. A tool that runs and fails
    // gives an empty string instead, so the checks that follow fail rather than being skipped.
    if (program.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(program, arguments);
    // The -1 waits without a time limit.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Positions are in points from the left edge of the page. The text is taken as it stands between
// the tags, with no decoding of HTML entities.
struct Word
{
    QString text;
    double xMin;
    double xMax;
};

// The words of one page as pdftotext -bbox places them, in reading order.
std::optional<QList<Word>> wordsOf(const QString &file, int page)
{
    // Giving the same number to -f and -l limits the output to one page, and the closing "-" sends
    // it to standard output, where poppler() collects it.
    const QString n = QString::number(page);
    const auto boxes =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                              QStringLiteral("-l"), n, file, QStringLiteral("-")});
    if (!boxes)
        return std::nullopt;
    // The y values are matched but not captured, so group 1 is xMin, group 2 is xMax and group 3
    // is the text. That is why the groups are appended below in the order 3, 1, 2.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(*boxes); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

QString field(const QString &info, const QString &name)
{
    // The multiline option lets ^ and $ match at each line of the pdfinfo output, so "Pages:   3"
    // gives "3". A name that does not occur gives an empty string. The name goes into the pattern
    // unescaped, so it must hold no special characters.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(name),
                                QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

class PrinterSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
        // that was never made.
        ASSERT_TRUE(dir.isValid());
        ModalAnswers::clear();
        setPrintToPdfFile(QString());
    }
    void TearDown() override
    {
        setPrintToPdfFile(QString());
        // Checked before the clear, which would hide it: a test that queues an answer the code
        // never asks for fails here.
        EXPECT_EQ(ModalAnswers::pending(), 0);
        ModalAnswers::clear();
    }

    QString pdf(const QString &name) const { return dir.filePath(name); }

    // A printer dialog answer as a person would give it, printing to a file
    // so the job can open on a machine without printers.
    void answerDialog(QPrinter::PrintRange range, int from, int to, int copies)
    {
        const QString file = pdf(QStringLiteral("dialog.pdf"));
        // The lambda runs only when the dialog is asked for, after this function has returned, so
        // it must capture by value. Returning true stands for accepting the dialog; the cancel
        // test returns false.
        ModalAnswers::pushPrint([=](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPrintRange(range);
            printer.setFromTo(from, to);
            printer.setCopyCount(copies);
            return true;
        });
    }

    // Each test gets a fresh fixture and so a folder of its own, which is deleted with its files
    // when the fixture is destroyed.
    QTemporaryDir dir;
    PrinterSetup setup;
};

TEST_F(PrinterSurfaceTest, DialogChoicesBecomeTheRangeAndTheCopies)
{
    // "All pages" reaches the end of any document, however long.
    constexpr int kAll = std::numeric_limits<int>::max();
    struct Case
    {
        const char *name;
        int maxPage;
        QPrinter::PrintRange range;
        // A page range of 0 to 0 counts as no range at all: the surface must then report 1 to
        // kAll, just as for all pages.
        int from;
        int to;
        int copies;
        int first;
        int last;
        // The copies asked for go to one side only, or they would multiply. Printing directly, 3
        // copies give Copies() 1 and a driver count of 3; from a 12-page preview, 2 copies give
        // Copies() 2 and a driver count of 1.
        int ownCopies;
        int driverCopies;
        // The range the dialog was opened with. A maxPage of 0 means the length is not known, so
        // the offer runs up to the largest int.
        const char *offered;
    } cases[] = {
        {"all, direct", 0, QPrinter::AllPages, 0, 0, 3, 1, kAll, 1, 3, "pages 1 to 2147483647"},
        {"range, direct", 0, QPrinter::PageRange, 2, 5, 1, 2, 5, 1, 1, "pages 1 to 2147483647"},
        {"range 0 to 0", 0, QPrinter::PageRange, 0, 0, 1, 1, kAll, 1, 1, "pages 1 to 2147483647"},
        // From the preview the window prints its copies itself.
        {"range, preview", 12, QPrinter::PageRange, 3, 4, 2, 3, 4, 2, 1, "pages 1 to 12"},
        {"all, preview", 7, QPrinter::AllPages, 0, 0, 1, 1, kAll, 1, 1, "pages 1 to 7"},
    };
    for (const Case &c : cases) {
        // Drops the record of the round before, since each round expects exactly one dialog to
        // have been shown.
        ModalAnswers::clear();
        answerDialog(c.range, c.from, c.to, c.copies);
        auto surface = OpenPrinterDialog(setup, c.maxPage);
        ASSERT_TRUE(surface) << c.name;
        EXPECT_EQ(surface->FirstPage(), c.first) << c.name;
        EXPECT_EQ(surface->LastPage(), c.last) << c.name;
        EXPECT_EQ(surface->Copies(), c.ownCopies) << c.name;
        // The driver's copy count can be reached only through the concrete class. The pointer form
        // of the cast gives null for any other surface, which the next line catches.
        auto *printer = dynamic_cast<PrinterSurface *>(surface.get());
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->printer().copyCount(), c.driverCopies) << c.name;
        ASSERT_EQ(ModalAnswers::shown().size(), 1);
        EXPECT_EQ(ModalAnswers::shown().at(0).kind, ModalAnswers::Kind::Print);
        EXPECT_EQ(ModalAnswers::shown().at(0).detail, QString::fromUtf8(c.offered)) << c.name;
    }
}

TEST_F(PrinterSurfaceTest, CancelledDialogGivesNoSurface)
{
    ModalAnswers::pushPrint([](QPrinter &) { return false; });
    EXPECT_FALSE(OpenPrinterDialog(setup, 3));
    // Only the dialog itself is on record: cancelling is a choice, so no message may follow it.
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"Print"});
}

TEST_F(PrinterSurfaceTest, PdfRouteShowsNoDialogAndPrintsTheSheetsInPoints)
{
    // The layout is changed in a local copy, so it has no effect until it is set back on the
    // setup. A4 on its side is 842 by 595 points, the whole numbers expected from Width and
    // Height.
    QPageLayout layout = setup.pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A4));
    layout.setOrientation(QPageLayout::Landscape);
    setup.setPageLayout(layout);
    const QString file = pdf(QStringLiteral("route.pdf"));
    setPrintToPdfFile(file);
    {
        // The block ends the surface's life before pdfinfo runs, because its destruction is what
        // completes the file.
        auto g = OpenPrinterDialog(setup, 5);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->Width(), 842);
        EXPECT_EQ(g->Height(), 595);
        EXPECT_EQ(g->FirstPage(), 1);
        EXPECT_EQ(g->LastPage(), std::numeric_limits<int>::max());
        EXPECT_EQ(g->Copies(), 1);
        for (int page = 1; page <= 3; ++page) {
            // A surface opens on its first page, so NextPage belongs between pages only. Calling
            // it before page 1 as well would add a sheet to the three expected.
            if (page > 1)
                g->NextPage();
            g->setStyle(QStringLiteral("Geneva"), 12, false, false, false, Color());
            // The tab and the carriage return must not reach the page as characters: page 2 has to
            // read back as just "Page" and "2".
            g->drawString(QStringLiteral("Page\t%1\r").arg(page), 72, 100);
            g->drawRule(72, 540, 110, 2, Color());
        }
    }
    EXPECT_TRUE(ModalAnswers::shown().isEmpty());

    const auto info = poppler(QStringLiteral("pdfinfo"), {file});
    if (!info)
        GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(field(*info, QStringLiteral("Pages")), "3");
    // Only the start is compared, as pdfinfo can add the name of the paper after the size.
    EXPECT_TRUE(field(*info, QStringLiteral("Page size")).startsWith("842 x 595 pts"))
        << field(*info, QStringLiteral("Page size")).toStdString();

    // The word lands where it was placed in points: left edge at 72, the
    // baseline at 100 between its top and bottom.
    const auto boxes = poppler(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"),
                                QStringLiteral("-l"), QStringLiteral("2"), file, QStringLiteral("-")});
    ASSERT_TRUE(boxes);
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QStringList words;
    // Only the first word's box is kept. The -1 lies off the page, so a page without words cannot
    // pass the position checks.
    double xMin = -1;
    double yMin = -1;
    double yMax = -1;
    for (auto it = word.globalMatch(*boxes); it.hasNext();) {
        const auto m = it.next();
        if (words.isEmpty()) {
            xMin = m.captured(1).toDouble();
            yMin = m.captured(2).toDouble();
            yMax = m.captured(3).toDouble();
        }
        words << m.captured(4);
    }
    EXPECT_EQ(words, (QStringList{"Page", "2"}));
    EXPECT_NEAR(xMin, 72, 1.5);
    // In these boxes y grows downward from the top of the sheet. The top of the word must lie
    // above the baseline at 100, so be smaller, and its bottom must fall between 98 and 106,
    // leaving room for the font's descent.
    EXPECT_LT(yMin, 100);
    EXPECT_GT(yMax, 98);
    EXPECT_LT(yMax, 106);
}

TEST_F(PrinterSurfaceTest, PdfThatCannotBeWrittenIsToldAndGivesNoSurface)
{
    setPrintToPdfFile(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    // The message waits for an answer, so the acknowledgement has to be queued before the call
    // that shows it.
    ModalAnswers::pushAcknowledge();
    EXPECT_FALSE(OpenPrinterDialog(setup));
    // The full list is compared, so this also proves that no printer dialog came up before or
    // after the message. The message gives the file name without its path.
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{"The file \"out.pdf\" could not be saved: its folder does not exist."});
}

TEST_F(PrinterSurfaceTest, AbortedJobLeavesNothingPrinted)
{
    const QString file = pdf(QStringLiteral("aborted.pdf"));
    setPrintToPdfFile(file);
    {
        auto g = OpenPrinterDialog(setup);
        ASSERT_TRUE(g);
        g->drawString(QStringLiteral("lost"), 72, 72);
        dynamic_cast<PrinterSurface &>(*g).abort();
        // A caller may be in the middle of a page when the job is aborted, so further drawing and
        // paging must neither crash nor bring the file back.
        g->drawString(QStringLiteral("after"), 72, 90);
        g->NextPage();
    }
    EXPECT_FALSE(QFile::exists(file));
}

// The names in the test's folder, hidden ones included.
QStringList filesIn(const QTemporaryDir &dir)
{
    // Hidden entries are left out by default, so without these filters a working file with a
    // leading dot would go unnoticed.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened reads as empty, which never equals the older contents, so a
    // lost file fails the comparison too.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PDF is a file a user would miss: a print that could not write it whole,
// or a Stop, leaves a file of that name as it was and nothing of its own; a
// print that ends whole replaces it.
TEST_F(PrinterSurfaceTest, APdfTakesItsNameOnlyWhenWholeAndAFailureSaysSo)
{
    const QString file = pdf(QStringLiteral("book.pdf"));
    const QByteArray older("an older book");
    // Forty pages of twenty lines in two weights give enough output to run past the 8192-byte
    // limit set below. The lines of a page stand at y 100 to 366, 14 points apart.
    const auto printPages = [&](PrintSurface &g) {
        for (int page = 1; page <= 40; ++page) {
            if (page > 1)
                g.NextPage();
            g.setStyle(QStringLiteral("Times"), 12, page % 2 == 0, false, false, Color());
            for (int line = 0; line < 20; ++line)
                g.drawString(QStringLiteral("Page %1, line %2 of the book").arg(page).arg(line), 72,
                             100 + 14 * line);
        }
    };
    setPrintToPdfFile(file);
    enum class End { Full, Stopped, Whole };
    for (const End end : {End::Full, End::Stopped, End::Whole}) {
        SCOPED_TRACE(int(end));
        {
            // Every round starts from the same older file, so each ending is judged on its own,
            // whatever the round before left behind.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(older);
        }
        auto g = OpenPrinterDialog(setup);
        ASSERT_TRUE(g);
        // A full disk: past 8 KB more every write of this process fails.
        struct rlimit before;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Passing the size limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with EFBIG instead, and that is the error the message
        // must report.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (end == End::Full) {
            // Only the soft limit is lowered. The hard limit keeps its value, because a process
            // without privileges could not raise it again afterwards.
            const struct rlimit full
            {
                8192, before.rlim_max
            };
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        }
        printPages(*g);
        if (end == End::Stopped)
            g->abort();
        // Must run while the limit is still in force, so that whatever is written only at the end
        // of the job meets the full disk as well.
        const QString error = g->finish();
        // Restored before the first check, since the limit covers every file the process writes,
        // including redirected test output and the next round's files. Nothing between setting the
        // limit and this line may return early.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousSignal);

        // The surface is still alive here, so finish() alone, not the destructor, must have left
        // the folder with just this one name.
        EXPECT_EQ(filesIn(dir), QStringList{"book.pdf"});
        if (end == End::Whole) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_TRUE(contentsOf(file).startsWith("%PDF-"));
            if (const auto info = poppler(QStringLiteral("pdfinfo"), {file})) {
                EXPECT_EQ(field(*info, QStringLiteral("Pages")), "40");
            }
        } else {
            EXPECT_EQ(contentsOf(file), older);
            // In this branch the error must be empty for a Stop, which the user chose, and filled
            // for a full disk.
            EXPECT_EQ(error.isEmpty(), end == End::Stopped) << error.toStdString();
            if (end == End::Full) {
                // The reason is taken from strerror rather than written out, because its wording
                // belongs to the system.
                EXPECT_EQ(error, QStringLiteral("The file \"book.pdf\" could not be saved: %1.")
                                     .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
            }
        }
    }
}

// What the desktop's fonts measure is what the printer draws: parts end at
// the right margin and centred lines sit in the middle of the sheet.
TEST_F(PrinterSurfaceTest, PrintedPartsAndCentredLinesLandWhereTheyWereMeasured)
{
    // Writes into element 0, which a new record already has; colour, italic and underline keep
    // their starting values.
    auto headFoot = [](const QString &text, int size, bool bold) {
        auto d = std::make_shared<pSnippetClass>();
        d->s[0] = text;
        d->fontName[0] = QStringLiteral("Geneva");
        d->fontSize[0] = size;
        d->fontBold[0] = bold;
        return d;
    };
    // Tabs part the text into left, centre and right, so the footer's two leading tabs leave only
    // a right part. On the second sheet, #p and ## both become 2, giving "Page 2 of 2".
    gPrintHeadFoot = {headFoot(QStringLiteral("Left\tCentre\tRight"), 9, false),
                      headFoot(QStringLiteral("\t\tPage #p of ##"), 12, true)};
    FontMeasurer measurer;
    PrintJob job(measurer);
    // These numbers fix the positions checked below: the right margin is at 72 + 468 = 540 and the
    // middle at 72 + 468 / 2 = 306. With both margins the sheet is 612 by 792 points.
    job.leftMargin = job.topMargin = job.bottomMargin = job.rightMargin = 72;
    job.pageWidth = 468;
    job.pageHeight = 648;
    job.totalPages = 2;
    auto line = std::make_shared<pSnippetClass>();
    // Appending leaves the blank element 0 in place, so the two snippets are 1 and 2. Every array
    // needs an entry for each snippet, as they are read by the same index.
    line->fontName << QStringLiteral("Geneva") << QStringLiteral("Times");
    line->fontSize << 18 << 18;
    line->fontColor << Color() << Color();
    line->fontItalic << false << true;
    line->fontBold << true << false;
    line->fontUnderline << false << false;
    // The <C> asks for centring and is not printed: the first word must read back as "Chapter".
    line->s << QStringLiteral("<C>Chapter ") << QStringLiteral("Twelve");
    auto page = std::make_shared<pLineClass>();
    page->lines << line;
    // The null fills index 0, so pages count from 1. Both sheets draw the same page and line.
    job.pages = {nullptr, page};

    const QString file = pdf(QStringLiteral("measured.pdf"));
    setPrintToPdfFile(file);
    {
        auto g = OpenPrinterDialog(setup);
        ASSERT_TRUE(g);
        for (int p = 1; p <= 2; ++p) {
            if (p > 1)
                g->NextPage();
            job.drawHeader(*g, p);
            // Each sheet places the line afresh at the top margin, whatever the drawing on the
            // sheet before did to y.
            job.y = job.topMargin;
            job.drawLine(*g, 1, 1);
            job.drawFooter(*g, p);
        }
    }
    const auto words = wordsOf(file, 2);
    if (!words)
        GTEST_SKIP() << "poppler-utils is not installed";
    QStringList texts;
    for (const Word &w : *words)
        texts << w.text;
    // The checks below rely on this order: words 0 to 2 are the header, 3 and 4 the centred line,
    // 5 to 8 the footer.
    ASSERT_EQ(texts, (QStringList{"Left", "Centre", "Right", "Chapter", "Twelve", "Page", "2", "of", "2"}));
    const QList<Word> &w = *words;
    EXPECT_NEAR(w[0].xMin, 72, 1);
    EXPECT_NEAR((w[1].xMin + w[1].xMax) / 2, 306, 1.5);
    EXPECT_NEAR(w[2].xMax, 540, 1.5);
    // Bold is measured 2% wide, so the line may start up to a point early.
    EXPECT_NEAR((w[3].xMin + w[4].xMax) / 2, 306, 2.5);
    // The footer is bold as well, so its measured width needs the wider tolerance, where the plain
    // header's right part gets 1.5.
    EXPECT_NEAR(w[8].xMax, 540, 2.5);
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

// A queue's job is handed over only when it ends, so a Stop leaves nothing.
TEST_F(PrinterSurfaceTest, DeferredJobPrintsAtItsEndOrNotAtAll)
{
    const QString kept = pdf(QStringLiteral("kept.pdf"));
    const QString dropped = pdf(QStringLiteral("dropped.pdf"));
    for (const QString &file : {kept, dropped}) {
        // The final true asks for a job held back until its end. The surface takes over the
        // printer, and its destruction at the end of each round ends the job.
        PrinterSurface g(pdfPrinter(file), 1, 9999, 1, true);
        EXPECT_TRUE(g.isActive());
        for (int page = 1; page <= 2; ++page) {
            if (page > 1)
                g.NextPage();
            g.setStyle(QStringLiteral("Geneva"), 12, page == 2, false, false, Color());
            g.drawString(QStringLiteral("Sheet %1").arg(page), 72, 100);
            g.drawRule(72, 540, 110, 1, Color());
        }
        // Checked while the surface is alive: two finished pages must not have produced a file
        // yet.
        EXPECT_FALSE(QFile::exists(file));
        if (file == dropped) {
            g.abort();
            EXPECT_FALSE(g.isActive());
        }
    }
    EXPECT_FALSE(QFile::exists(dropped));
    ASSERT_TRUE(QFile::exists(kept));
    const auto words = wordsOf(kept, 2);
    if (!words)
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_EQ(words->size(), 2);
    EXPECT_EQ(words->at(0).text, "Sheet");
    EXPECT_EQ(words->at(1).text, "2");
    EXPECT_NEAR(words->at(0).xMin, 72, 1);
    EXPECT_EQ(field(*poppler(QStringLiteral("pdfinfo"), {kept}), QStringLiteral("Pages")), "2");
}

// Text goes to the printer as glyphs at their measured advances; what the
// fonts of a style lack, or what needs shaping, still prints, from a
// fallback font. Every word reads back from the file where the measure put
// it, and an underline is drawn under its text.
TEST_F(PrinterSurfaceTest, PrintedTextReadsBackAtItsMeasuredAdvances)
{
    struct Line
    {
        QString font;
        int size;
        bool bold;
        bool italic;
        bool underline;
        QString text;
    };
    const QList<Line> lines{
        {QStringLiteral("Times"), 12, false, false, false,
         QStringLiteral("A writer keeps the draft moving.")},
        {QStringLiteral("Geneva"), 14, true, false, false,
         QStringLiteral("Caf\u00e9 \u201cna\u00efve\u201d done")},
        {QStringLiteral("Times"), 11, false, true, false, QStringLiteral("Tab\tstop and end")},
        {QStringLiteral("Geneva"), 12, false, false, false,
         QStringLiteral("Kanji \u6f22\u5b57 and \u03a9mega end")},
        {QStringLiteral("Times"), 18, false, false, true, QStringLiteral("Underlined words")},
        // Emoji the desktop shows from a colour font print from one in
        // outlines.
        {QStringLiteral("Geneva"), 12, false, false, false,
         QStringLiteral("Smile \U0001F600 and a \U0001F431\U0001F431 cat")},
    };
    constexpr int kLeft = 72;
    // Baselines run from 100 to 300 in steps of 40, so even the 18-point line keeps clear of its
    // neighbours in the pixel checks.
    const auto baseline = [](qsizetype i) { return 100 + 40 * int(i); };
    const QString file = pdf(QStringLiteral("glyphs.pdf"));
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        PrinterSurface g(std::move(printer), 1, 9999, 1);
        ASSERT_TRUE(g.isActive());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            g.setStyle(l.font, l.size, l.bold, l.italic, l.underline, Color());
            g.drawString(l.text, kLeft, baseline(i));
        }
    }
    const auto words = wordsOf(file, 1);
    if (!words)
        GTEST_SKIP() << "poppler-utils is not installed";

    FontMeasurer measurer;
    // Counts through the words of the whole page, not of one line, so the file has to give them
    // back from top to bottom in the order they were drawn.
    qsizetype next = 0;
    // Where each emoji was measured to stand: the PDF holds no text for
    // them, only their ink.
    QList<QRect> emoji;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        SCOPED_TRACE(l.text.toStdString());
        measurer.setStyle(l.font, l.size, l.bold, l.italic);
        const QString drawn = printableText(l.text);
        // Each search starts behind the word before. In the last line a search for "a" from the
        // beginning would stop at the first letter of "and" and give the wrong position.
        qsizetype from = 0;
        for (const QString &expected : drawn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A high surrogate starts a character beyond 16 bits, which among these lines means
            // the emoji. The kanji fit in one unit each and are checked as ordinary words.
            if (expected.front().isHighSurrogate()) {
                const qsizetype at = drawn.indexOf(expected, from);
                from = at + expected.size();
                const int start = kLeft + int(measurer.width(QStringView(drawn).left(at)));
                const int end = kLeft + int(measurer.width(QStringView(drawn).left(from)));
                // The box reaches one font size up from the baseline: for the last line, at
                // baseline 300 and size 12, it covers rows 288 to 299.
                emoji << QRect(start, baseline(i) - l.size, end - start, l.size);
                continue;
            }
            ASSERT_LT(next, words->size());
            const Word &w = words->at(next++);
            EXPECT_EQ(w.text, expected);
            const qsizetype at = drawn.indexOf(expected, from);
            from = at + expected.size();
            // The measure gives the pen position; a glyph's ink starts a
            // little way off it, so the tolerance is a fraction of the size.
            const double start = kLeft + measurer.width(QStringView(drawn).left(at));
            const double end = kLeft + measurer.width(QStringView(drawn).left(from));
            // The tolerance is 1.8 points for 12-point text and 2.7 for 18-point text.
            EXPECT_NEAR(w.xMin, start, 0.15 * l.size);
            EXPECT_NEAR(w.xMax, end, 0.15 * l.size);
        }
    }
    // No word may be left over, which would mean that the file holds text nobody drew, or a word
    // broken in two.
    EXPECT_EQ(next, words->size());

    // The page at 72 dpi: under the underlined line the rule runs unbroken,
    // under a plain one the gaps between letters stay white.
    const QString image = dir.filePath(QStringLiteral("page"));
    // At 72 dpi one pixel is one point, so measured positions serve directly as pixel coordinates.
    // This line proves only that the tool is installed; if it ran and failed, the null check on
    // the image catches it.
    ASSERT_TRUE(poppler(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                         QStringLiteral("-singlefile"), QStringLiteral("-png"), file, image}));
    const QImage page(image + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Gives the darkest of the four rows below the baseline as a share from 0 to 1, so the
    // underline may lie in any of them. One pixel is left off at each end: with right at 172, x
    // runs from 73 to 170, which is 98 pixels, the same as the divisor.
    const auto darkBelow = [&](qsizetype i) {
        measurer.setStyle(lines[i].font, lines[i].size, lines[i].bold, lines[i].italic);
        const int right = kLeft + int(measurer.width(lines[i].text));
        int most = 0;
        for (int y = baseline(i) + 1; y <= baseline(i) + 4; ++y) {
            int dark = 0;
            for (int x = kLeft + 1; x < right - 1; ++x)
                dark += qGray(page.pixel(x, y)) < 128;
            most = std::max(most, dark);
        }
        return double(most) / (right - kLeft - 2);
    };
    EXPECT_GT(darkBelow(4), 0.95);
    EXPECT_LT(darkBelow(0), 0.5);
    // The two cats stand without a space between them, so they form one word and one box beside
    // the smile's.
    ASSERT_EQ(emoji.size(), 2);
    for (const QRect &box : emoji) {
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        // At least about a tenth of the box must be dark, which tells a drawn outline from an
        // empty space. A box of 16 by 12 has 192 pixels, and the integer division asks for more
        // than 19 dark ones.
        EXPECT_GT(dark, box.width() * box.height() / 10) << box.x();
    }
}

} // namespace
