#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/ModalAnswers.h"
#include "platform/PrinterSetup.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"
#include "printing/printSurfaces.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A tool of poppler-utils: its output, or no value when it is not installed.
std::optional<QString> poppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word
{
    QString text;
    double xMin;
    double xMax;
};

// The words of one page as pdftotext -bbox places them, in reading order.
std::optional<QList<Word>> wordsOf(const QString &file, int page)
{
    const QString n = QString::number(page);
    const auto boxes =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                              QStringLiteral("-l"), n, file, QStringLiteral("-")});
    if (!boxes)
        return std::nullopt;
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
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(name),
                                QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

class PrinterSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ModalAnswers::clear();
        setPrintToPdfFile(QString());
    }
    void TearDown() override
    {
        setPrintToPdfFile(QString());
        EXPECT_EQ(ModalAnswers::pending(), 0);
        ModalAnswers::clear();
    }

    QString pdf(const QString &name) const { return dir.filePath(name); }

    // A printer dialog answer as a person would give it, printing to a file
    // so the job can open on a machine without printers.
    void answerDialog(QPrinter::PrintRange range, int from, int to, int copies)
    {
        const QString file = pdf(QStringLiteral("dialog.pdf"));
        ModalAnswers::pushPrint([=](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPrintRange(range);
            printer.setFromTo(from, to);
            printer.setCopyCount(copies);
            return true;
        });
    }

    QTemporaryDir dir;
    PrinterSetup setup;
};

TEST_F(PrinterSurfaceTest, DialogChoicesBecomeTheRangeAndTheCopies)
{
    struct Case
    {
        const char *name;
        int maxPage;
        QPrinter::PrintRange range;
        int from;
        int to;
        int copies;
        int first;
        int last;
        int ownCopies;
        int driverCopies;
        const char *offered;
    } cases[] = {
        {"all, direct", 0, QPrinter::AllPages, 0, 0, 3, 1, 9999, 1, 3, "pages 1 to 9999"},
        {"range, direct", 0, QPrinter::PageRange, 2, 5, 1, 2, 5, 1, 1, "pages 1 to 9999"},
        {"range 0 to 0", 0, QPrinter::PageRange, 0, 0, 1, 1, 9999, 1, 1, "pages 1 to 9999"},
        // From the preview the window prints its copies itself.
        {"range, preview", 12, QPrinter::PageRange, 3, 4, 2, 3, 4, 2, 1, "pages 1 to 12"},
        {"all, preview", 7, QPrinter::AllPages, 0, 0, 1, 1, 9999, 1, 1, "pages 1 to 7"},
    };
    for (const Case &c : cases) {
        ModalAnswers::clear();
        answerDialog(c.range, c.from, c.to, c.copies);
        auto surface = OpenPrinterDialog(setup, c.maxPage);
        ASSERT_TRUE(surface) << c.name;
        EXPECT_EQ(surface->FirstPage(), c.first) << c.name;
        EXPECT_EQ(surface->LastPage(), c.last) << c.name;
        EXPECT_EQ(surface->Copies(), c.ownCopies) << c.name;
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
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"Print"});
}

TEST_F(PrinterSurfaceTest, PdfRouteShowsNoDialogAndPrintsTheSheetsInPoints)
{
    QPageLayout layout = setup.pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A4));
    layout.setOrientation(QPageLayout::Landscape);
    setup.setPageLayout(layout);
    const QString file = pdf(QStringLiteral("route.pdf"));
    setPrintToPdfFile(file);
    {
        auto g = OpenPrinterDialog(setup, 5);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->Width(), 842);
        EXPECT_EQ(g->Height(), 595);
        EXPECT_EQ(g->FirstPage(), 1);
        EXPECT_EQ(g->LastPage(), 9999);
        EXPECT_EQ(g->Copies(), 1);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                g->NextPage();
            g->setStyle(QStringLiteral("Geneva"), 12, false, false, false, Color());
            g->drawString(QStringLiteral("Page\t%1\r").arg(page), 72, 100);
            g->drawRule(72, 540, 110, 2, Color());
        }
    }
    EXPECT_TRUE(ModalAnswers::shown().isEmpty());

    const auto info = poppler(QStringLiteral("pdfinfo"), {file});
    if (!info)
        GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(field(*info, QStringLiteral("Pages")), "3");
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
    EXPECT_LT(yMin, 100);
    EXPECT_GT(yMax, 98);
    EXPECT_LT(yMax, 106);
}

TEST_F(PrinterSurfaceTest, PdfThatCannotBeWrittenIsToldAndGivesNoSurface)
{
    setPrintToPdfFile(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    ModalAnswers::pushAcknowledge();
    EXPECT_FALSE(OpenPrinterDialog(setup));
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_TRUE(ModalAnswers::shownTexts().at(0).contains("could not be opened"));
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
        g->drawString(QStringLiteral("after"), 72, 90);
        g->NextPage();
    }
    EXPECT_FALSE(QFile::exists(file));
}

// What the desktop's fonts measure is what the printer draws: parts end at
// the right margin and centred lines sit in the middle of the sheet.
TEST_F(PrinterSurfaceTest, PrintedPartsAndCentredLinesLandWhereTheyWereMeasured)
{
    auto headFoot = [](const QString &text, int size, bool bold) {
        auto d = std::make_shared<pSnippetClass>();
        d->s[0] = text;
        d->fontName[0] = QStringLiteral("Geneva");
        d->fontSize[0] = size;
        d->fontBold[0] = bold;
        return d;
    };
    gPrintHeadFoot = {headFoot(QStringLiteral("Left\tCentre\tRight"), 9, false),
                      headFoot(QStringLiteral("\t\tPage #p of ##"), 12, true)};
    FontMeasurer measurer;
    PrintJob job(measurer);
    job.leftMargin = job.topMargin = job.bottomMargin = job.rightMargin = 72;
    job.pageWidth = 468;
    job.pageHeight = 648;
    job.totalPages = 2;
    auto line = std::make_shared<pSnippetClass>();
    line->fontName << QStringLiteral("Geneva") << QStringLiteral("Times");
    line->fontSize << 18 << 18;
    line->fontColor << Color() << Color();
    line->fontItalic << false << true;
    line->fontBold << true << false;
    line->fontUnderline << false << false;
    line->s << QStringLiteral("<C>Chapter ") << QStringLiteral("Twelve");
    auto page = std::make_shared<pLineClass>();
    page->lines << line;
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
    ASSERT_EQ(texts, (QStringList{"Left", "Centre", "Right", "Chapter", "Twelve", "Page", "2", "of", "2"}));
    const QList<Word> &w = *words;
    EXPECT_NEAR(w[0].xMin, 72, 1);
    EXPECT_NEAR((w[1].xMin + w[1].xMax) / 2, 306, 1.5);
    EXPECT_NEAR(w[2].xMax, 540, 1.5);
    // Bold is measured 2% wide, so the line may start up to a point early.
    EXPECT_NEAR((w[3].xMin + w[4].xMax) / 2, 306, 2.5);
    EXPECT_NEAR(w[8].xMax, 540, 2.5);
}

} // namespace
