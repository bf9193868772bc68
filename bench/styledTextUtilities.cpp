// The styled-text utilities over a manuscript of many runs: each is one pass,
// so time per run stays flat as the run count grows.
#include "core/styledTextModule.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <benchmark/benchmark.h>

namespace {

// Times four ways of joining styled texts at 1,000, 10,000 and 100,000 runs. This function makes
// the large texts, with numbered words and changing styles, and each benchmark hands its run count
// to the library, which fits a growth curve to the times and reports runs per second. Inputs are
// built outside the timed part, except the target that the one-by-one merge grows.
std::shared_ptr<StyledText> manuscript(int runCount)
{
    auto styled = std::make_shared<StyledText>();
    for (int i = 0; i < runCount; ++i) {
        StyleRun run;
        run.setText(QStringLiteral("Some words of run %1. ").arg(i));
        run.setFont(i % 2 ? QStringLiteral("Geneva") : QStringLiteral("Monaco"));
        run.setSize(10 + i % 5);
        run.setBold(i % 3 == 0);
        run.setItalic(i % 7 == 0);
        styled->AppendStyleRun(run);
    }
    return styled;
}

std::shared_ptr<StyledText> piece()
{
    auto styled = std::make_shared<StyledText>();
    StyleRun run;
    run.setText(QStringLiteral("inserted"));
    run.setBold(true);
    styled->AppendStyleRun(run);
    return styled;
}

// The same target and position serve every iteration, so the reported size holds only while the
// call leaves the target as it was. With 1,000 runs the text has 22,890 characters, and the
// middle, 11,445, falls nine characters into run 502, so the insertion has to split a run.
void BM_insertIntoStyledText(benchmark::State &state)
{
    const auto target = manuscript(int(state.range(0)));
    const auto inserted = piece();
    const int middle = target->Length() / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(insertIntoStyledText(inserted, target, middle));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_appendStyledText(benchmark::State &state)
{
    // One section of the merge appended after another, a divider between.
    const auto source = manuscript(int(state.range(0)));
    StyleRun divider;
    divider.setText(QStringLiteral("\r\rSection: Next\r\r"));
    for (auto _ : state) {
        state.PauseTiming();
        // Appending grows the target, so each iteration needs a new one; otherwise the text would
        // get longer with every pass.
        auto target = manuscript(1);
        state.ResumeTiming();
        appendStyledText(target, source, divider);
        benchmark::DoNotOptimize(target);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The run count is reached in steps of ten: 1,000 runs take 100 appends and 100,000 take 10,000.
// If each append copied the target first, the largest size would copy about 500 million runs, and
// the fitted curve would turn quadratic.
void BM_appendSectionsOneByOne(benchmark::State &state)
{
    // A merge of many small sections: the target grows by append after append.
    const auto section = manuscript(10);
    for (auto _ : state) {
        auto target = std::make_shared<StyledText>();
        for (int i = 0; i < state.range(0) / 10; ++i)
            appendStyledText(target, section, std::nullopt);
        benchmark::DoNotOptimize(target);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each text gets half the runs, so the combined result matches the count reported.
void BM_combineStyledText(benchmark::State &state)
{
    const auto first = manuscript(int(state.range(0)) / 2);
    const auto second = manuscript(int(state.range(0)) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(combineStyledText(first, second));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// With no curve named, the library picks the one that fits best.
BENCHMARK(BM_insertIntoStyledText)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_appendStyledText)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_appendSectionsOneByOne)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_combineStyledText)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// No application object is created; these functions work on text without widgets.
BENCHMARK_MAIN();
