// Drawing laid-out pages: 200 Letter pages of 46 lines in three runs each,
// with a header holding the date and a footer "Page #p of ##", to a PDF file;
// and one such page on the preview's page picture, as each page turn draws it.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/Picture.h"
#include "platform/PrinterSetup.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"
#include "printing/printSurfaces.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

// Builds one page of text and draws it through a PrintJob onto two kinds of PrintSurface: a
// printer writing PDF and a picture in memory. BenchJob sets the header and footer globals and the
// page geometry, and its drawPage then puts header, lines and footer on the surface it is given.
// The body is the same page every time; the page number goes only to the header and footer.
constexpr int kPages = 200;
constexpr int kLinesPerPage = 46;

std::shared_ptr<pSnippetClass> headFoot(const QString &text, int size, bool bold, bool line)
{
    auto d = std::make_shared<pSnippetClass>();
    d->s[0] = text;
    d->fontName[0] = QStringLiteral("Geneva");
    d->fontSize[0] = size;
    d->fontBold[0] = bold;
    d->line = line;
    d->lineWeight = 1;
    return d;
}

std::shared_ptr<pLineClass> benchPage()
{
    static const QString words[] = {QStringLiteral("The manuscript grows word by word "),
                                    QStringLiteral("until a chapter ends, "),
                                    QStringLiteral("and the writer\tbegins the next.\r")};
    auto page = std::make_shared<pLineClass>();
    for (int l = 1; l <= kLinesPerPage; ++l) {
        auto line = std::make_shared<pSnippetClass>();
        for (int r = 0; r < 3; ++r) {
            line->fontName << (r == 1 ? QStringLiteral("Times") : QStringLiteral("Geneva"));
            line->fontSize << 10 + r;
            line->fontColor << Color();
            line->fontItalic << (r == 1);
            line->fontBold << (r == 2);
            line->fontUnderline << false;
            line->s << (l % 10 == 1 && r == 0 ? QStringLiteral("<C>") : QString()) + words[r];
        }
        page->lines << line;
    }
    return page;
}

struct BenchJob
{
    BenchJob()
    {
        // These are globals, so each new BenchJob replaces the header and footer of the one
        // before.
        gPrintHeadFoot = {headFoot(QStringLiteral("A Document\tSection: #s\t#d at #t"), 9, false, true),
                          headFoot(QStringLiteral("\t\tPage #p of ##"), 12, true, false)};
        job.leftMargin = job.topMargin = job.rightMargin = job.bottomMargin = 72;
        job.pageWidth = 468;
        job.pageHeight = 648;
        job.totalPages = kPages;
        job.defaultSection = QStringLiteral("Chapter 1");
        // Slot 0 is a filler: the one page sits at index 1, the page number drawPage gives
        // drawLine, although totalPages says 200.
        job.pages = {nullptr, benchPage()};
    }

    void drawPage(PrintSurface &g, int number)
    {
        job.drawHeader(g, number);
        // The job is reused for every page, so y must go back to the top margin before the lines
        // are drawn.
        job.y = job.topMargin;
        for (int l = 1; l <= kLinesPerPage; ++l)
            job.drawLine(g, 1, l);
        job.drawFooter(g, number);
    }

    // Must stay declared before job, which is constructed from it; members are initialized in this
    // order.
    FontMeasurer measurer;
    PrintJob job{measurer};
};

void BM_DrawPagesToPdf(benchmark::State &state)
{
    BenchJob bench;
    QTemporaryDir dir;
    PrinterSetup setup;
    setPrintToPdfFile(dir.filePath(QStringLiteral("bench.pdf")));
    for (auto _ : state) {
        // Opened anew in each iteration, so the time covers starting and ending the document as
        // well as its pages.
        auto g = OpenPrinterDialog(setup);
        for (int p = 1; p <= kPages; ++p) {
            if (p > 1)
                g->NextPage();
            bench.drawPage(*g, p);
        }
    }
    // The pages of one more drawing, for the record.
    if (!qEnvironmentVariableIsEmpty("QV_BENCH_KEEP_PDF")) {
        // Runs after the timed loop, so it adds neither time nor items to the result.
        setPrintToPdfFile(qEnvironmentVariable("QV_BENCH_KEEP_PDF"));
        auto g = OpenPrinterDialog(setup);
        for (int p = 1; p <= kPages; ++p) {
            if (p > 1)
                g->NextPage();
            bench.drawPage(*g, p);
        }
    }
    setPrintToPdfFile(QString());
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_DrawPagesToPdf)->Unit(benchmark::kMillisecond);

void BM_DrawPreviewPage(benchmark::State &state)
{
    BenchJob bench;
    // The margins plus the text area: 72 + 468 + 72 = 612 wide and 72 + 648 + 72 = 792 high.
    Picture picture(612, 792, 16);
    PictureSurface g(picture);
    for (auto _ : state) {
        // Every iteration draws on the same picture, so without this each page would land on top
        // of the last.
        g.clear();
        bench.drawPage(g, 1);
    }
    benchmark::DoNotOptimize(picture.Pixel(72, 100));
}
BENCHMARK(BM_DrawPreviewPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
