// The print commands of the document window. Print Multiple Sections of
// every section of a manuscript of 1,000 sections of 1,000 words up to the
// layout: the range chosen, the sections combined and their codes cleaned,
// the page setup dialog then cancelled so that nothing is laid out. And a
// direct print of some 150,000 words of plain prose (about 200 pages) to a
// PDF file with the total page count in the footer, so two passes.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/Listbox.h"
#include "printing/PrintSurface.h"
#include "sections/RangeDialog.h"
#include "storage/pageSetupString.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kProseWords = 150000;
constexpr int kWordsPerParagraph = 120;

void BM_PrintAllSectionsUpToTheLayout(benchmark::State &state)
{
    docWindow *w = benchBookmarkedManuscript(int(state.range(0)));
    w->topicsList->setListIndex(0);
    gPrintPreview = false;
    for (auto _ : state) {
        gPrinterSettings.clear();
        answerRangeWithEverySection();
        ModalAnswers::pushPageSetup([](QPageLayout &) { return false; });
        w->menuPrintAllSections();
        benchmark::DoNotOptimize(gTheText.size());
    }
    state.counters["characters"] = double(gTheText.size());
    w->closeWithoutAsking();
}
BENCHMARK(BM_PrintAllSectionsUpToTheLayout)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DirectPrintOfPlainProseToPdf(benchmark::State &state)
{
    static const QStringList words{"a",     "writer",  "keeps", "the",     "draft",   "moving", "from",
                                   "scene", "to",      "scene", "without", "looking", "back",   "until",
                                   "the",   "chapter", "finds", "its",     "end",     "at",     "last."};
    auto *w = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Prose");
    QString text;
    for (int i = 0; i < kProseWords; ++i) {
        text += words.at(i % words.size());
        text += (i % kWordsPerParagraph == kWordsPerParagraph - 1) ? QChar(13) : QChar(' ');
    }
    section->sText = std::make_shared<StyledText>();
    StyleRun run;
    run.setText(text);
    run.setFont(QStringLiteral("Times"));
    run.setSize(12);
    section->sText->AppendStyleRun(run);
    section->text = text;
    w->appendSection(section);
    w->topicsList->setListIndex(0);
    w->docHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    w->docHeadFoot[1]->s[0] = QStringLiteral("\t\tPage #p of ##");
    w->docHeadFoot[1]->fontName[0] = QStringLiteral("Geneva");
    w->docHeadFoot[1]->fontSize[0] = 12;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("prose.pdf"));
    setPrintToPdfFile(pdf);
    gPrinterSettings = pageSetupString(PageSetupValues{});
    gPrintPreview = false;
    for (auto _ : state) {
        w->menuPrintSection();
        state.PauseTiming();
        QFile::remove(pdf);
        state.ResumeTiming();
    }
    // The pages of one more print, for the record.
    if (!qEnvironmentVariableIsEmpty("QV_BENCH_KEEP_PDF")) {
        setPrintToPdfFile(qEnvironmentVariable("QV_BENCH_KEEP_PDF"));
        w->menuPrintSection();
    }
    setPrintToPdfFile(QString());
    w->closeWithoutAsking();
}
BENCHMARK(BM_DirectPrintOfPlainProseToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
