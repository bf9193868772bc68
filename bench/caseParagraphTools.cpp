// The case and paragraph tools on a whole section selected, from 62,500 to
// 500,000 characters in paragraphs of about 60 characters: each computes its
// result on a copy and replaces the selection once, so its time grows in
// step with the selection.
#include "support/documentBench.h"

#include "platform/EditField.h"
#include "platform/Listbox.h"

#include <benchmark/benchmark.h>

namespace {

// Shared by all five benchmarks. The first callback in main fills it and the second nulls it;
// runTool dereferences it unchecked, so it must be set before a benchmark runs.
docWindow *gWindow = nullptr;

// Paragraphs of mixed-case words in runs that alternate bold and plain.
StyledText section(int characters)
{
    static const QStringList words{"The",   "writer", "KEPT", "a",   "Notebook", "of",
                                   "every", "scene.", "Then", "one", "day?",     "she"};
    return benchParagraphs(words, characters);
}

// Times one tool on a fully selected section. The tool is a plain function pointer, so the lambdas
// passed in can capture nothing and get the window as their argument.
void runTool(benchmark::State &state, void (*tool)(docWindow &))
{
    // Built once, ahead of the loop, so making the text is not timed.
    const StyledText text = section(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The last pass left its result in the field, so the original text and the full selection
        // are put back, with the clock stopped, before each pass.
        gWindow->wpText->setStyledText(text);
        gWindow->wpText->SelectAll();
        state.ResumeTiming();
        tool(*gWindow);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SentenceCase(benchmark::State &state)
{
    runTool(state, [](docWindow &w) { w.doCase(3); });
}
void BM_WordCase(benchmark::State &state)
{
    runTool(state, [](docWindow &w) { w.doCase(2); });
}
void BM_Uppercase(benchmark::State &state)
{
    runTool(state, [](docWindow &w) { w.doCase(0); });
}
void BM_NumberParagraphs(benchmark::State &state)
{
    // saveUndo runs inside the timed call, so its cost is part of this figure and of the sorting
    // one.
    runTool(state, [](docWindow &w) {
        w.saveUndo();
        w.doParagraph(1);
    });
}
void BM_SortParagraphs(benchmark::State &state)
{
    runTool(state, [](docWindow &w) {
        w.saveUndo();
        w.doParagraph(2);
    });
}

// Each size doubles the one before, so a linear tool should take about twice as long at each step.
// The macro ends without a semicolon, which each use supplies.
#define TOOL_BENCHMARK(name)                                                                                 \
    BENCHMARK(name)                                                                                          \
        ->Arg(62500)                                                                                         \
        ->Arg(125000)                                                                                        \
        ->Arg(250000)                                                                                        \
        ->Arg(500000)                                                                                        \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Complexity()

TOOL_BENCHMARK(BM_SentenceCase);
TOOL_BENCHMARK(BM_WordCase);
TOOL_BENCHMARK(BM_Uppercase);
TOOL_BENCHMARK(BM_NumberParagraphs);
TOOL_BENCHMARK(BM_SortParagraphs);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv,
        [] {
            gWindow = benchManuscript(1);
            gWindow->topicsList->setListIndex(0);
        },
        [] { gWindow = nullptr; });
}
