// The styled replace-all over one long section: a common word replaced by a
// longer and by a shorter text, case ignored and respected. One pass builds
// the text and one lays the runs back, so time per character stays flat as
// the section grows.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "text/FindReplaceModule.h"

namespace {

constexpr int kCharactersPerRun = 100;

// A section of about the given length in runs of 100 characters, some bold,
// some italic, in two fonts and five sizes, with "the" now and then in
// capitals, which a case-respecting search passes over.
StyledText section(int length)
{
    static const QStringList words{"the",  "manuscript", "grows", "The",     "word", "by",
                                   "word", "until",      "the",   "chapter", "ends."};
    StyledText text;
    QString pending;
    int runs = 0;
    int word = 0;
    while (text.Length() + pending.size() < length) {
        pending += words.at(word++ % words.size()) + QLatin1Char(' ');
        if (pending.size() < kCharactersPerRun)
            continue;
        StyleRun run;
        run.setText(pending);
        run.setFont(runs % 2 ? QStringLiteral("Geneva") : QStringLiteral("Monaco"));
        run.setSize(10 + runs % 5);
        run.setBold(runs % 3 == 0);
        run.setItalic(runs % 7 == 0);
        text.AppendStyleRun(run);
        pending.clear();
        ++runs;
    }
    return text;
}

void BM_fastFindReplace(benchmark::State &state)
{
    const StyledText original = section(int(state.range(0)));
    const QString replacement = state.range(1) ? QStringLiteral("a longer word") : QStringLiteral("a");
    gCaseSensitive = state.range(2) != 0;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StyledText text = original;
        state.ResumeTiming();
        replaced =
            FindReplaceModule::fastFindReplace(text, QStringLiteral("the"), replacement, text.Text(), false);
        benchmark::DoNotOptimize(text);
    }
    gCaseSensitive = false;
    state.counters["runs"] = original.StyleRunCount();
    state.counters["replaced"] = replaced;
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_fastFindReplace)
    ->ArgNames({"chars", "longer", "exact"})
    ->ArgsProduct({{250000, 500000, 1000000}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same without the progress window, as the export and import run it.
void BM_fastFindReplaceQuietly(benchmark::State &state)
{
    const StyledText original = section(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        StyledText text = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            FindReplaceModule::fastFindReplaceQuietly(text, QStringLiteral("the"), QString()));
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_fastFindReplaceQuietly)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
