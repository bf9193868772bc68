// The inline codes of a whole book on its way out: a text of 250,000 to
// 1,000,000 words in runs of ten words, with per 1,000,000 words 20,000
// "<tab>", 5,000 each of bookmark codes, links and marked-HTML markers and
// 1,000 insert codes naming short sections. Each pass alone, and the
// expansion with the four strippers as an export runs them, field filled
// each time.
#include "support/documentBench.h"

#include "text/myEditClass.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWordsPerRun = 10;
constexpr int kNotes = 100;

// A run of ten words, some with a code at their end.
QString runText(int r)
{
    static const QStringList words{"the",  "manuscript", "grows", "word",    "by",
                                   "word", "until",      "a",     "chapter", "ends."};
    QString text;
    for (int i = 0; i < kWordsPerRun; ++i)
        text += words.at((r + i) % words.size()) + QLatin1Char(' ');
    if (r % 5 == 0)
        text += QStringLiteral("<tab>");
    if (r % 20 == 1)
        text += QStringLiteral("<bookmark Mark %1>").arg(r);
    if (r % 20 == 2)
        text += QStringLiteral("<link Chapter %1>").arg(r % 50);
    if (r % 20 == 3)
        text += r % 40 == 3 ? QStringLiteral("<h>") : QStringLiteral("</h>");
    if (r % 100 == 4)
        text += QStringLiteral("<insert Note %1>").arg(r % kNotes + 1);
    if (r % 10 == 9)
        text += QLatin1Char('\r');
    return text;
}

StyledText book(int words)
{
    StyledText styled;
    for (int r = 0; r < words / kWordsPerRun; ++r) {
        StyleRun run;
        run.setText(runText(r));
        run.setFont(r % 2 ? QStringLiteral("Geneva") : QStringLiteral("Monaco"));
        run.setSize(10 + r % 5);
        run.setBold(r % 3 == 0);
        run.setItalic(r % 7 == 0);
        styled.AppendStyleRun(run);
    }
    return styled;
}

// A window whose sections are the notes the insert codes name.
docWindow *notesWindow()
{
    auto *w = Window::create<docWindow>();
    for (int n = 1; n <= kNotes; ++n) {
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Note %1").arg(n);
        section->sText = std::make_shared<StyledText>();
        section->sText->setText(
            QStringLiteral("a note of twenty words with a code <bookmark note> of its own "
                           "and some more words to end it here. "));
        section->text = section->sText->Text();
        w->appendSection(section);
    }
    return w;
}

void runPasses(benchmark::State &state, const std::vector<void (docWindow::*)()> &passes, bool timeFilling)
{
    docWindow *w = notesWindow();
    const StyledText text = book(int(state.range(0)));
    for (auto _ : state) {
        if (!timeFilling)
            state.PauseTiming();
        w->hiddenEdit4->setStyledText(text);
        w->nestedCount = 0;
        if (!timeFilling)
            state.ResumeTiming();
        for (const auto pass : passes)
            (w->*pass)();
        benchmark::DoNotOptimize(w->hiddenEdit4->TextLength());
    }
    state.counters["characters"] = double(w->hiddenEdit4->TextLength());
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}

void BM_HTMLHandleInsert(benchmark::State &state)
{
    runPasses(state, {&docWindow::HTMLHandleInsert}, false);
}

void BM_removeCodes(benchmark::State &state)
{
    runPasses(state, {&docWindow::removeCodes}, false);
}

void BM_removeBookmarkCodes(benchmark::State &state)
{
    runPasses(state, {&docWindow::removeBookmarkCodes}, false);
}

void BM_removeInsertCodes(benchmark::State &state)
{
    runPasses(state, {&docWindow::removeInsertCodes}, false);
}

void BM_removeHCodes(benchmark::State &state)
{
    runPasses(state, {&docWindow::removeHCodes}, false);
}

// The steps of a plain-text export, the field's filling included.
void BM_ExportPasses(benchmark::State &state)
{
    runPasses(state,
              {&docWindow::HTMLHandleInsert, &docWindow::removeCodes, &docWindow::removeBookmarkCodes,
               &docWindow::removeInsertCodes, &docWindow::removeHCodes},
              true);
}

void bookSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_HTMLHandleInsert)->Apply(bookSizes);
BENCHMARK(BM_removeCodes)->Apply(bookSizes);
BENCHMARK(BM_removeBookmarkCodes)->Apply(bookSizes);
BENCHMARK(BM_removeInsertCodes)->Apply(bookSizes);
BENCHMARK(BM_removeHCodes)->Apply(bookSizes);
BENCHMARK(BM_ExportPasses)->Apply(bookSizes);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
