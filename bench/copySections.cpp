// Copy Sections of every section of manuscripts of 250 to 1,000 sections of
// 1,000 words, each with ten bookmark codes, from the command to the
// clipboard: one pass to combine and one to clean the codes.
#include "support/documentBench.h"

#include "platform/Listbox.h"
#include "sections/RangeDialog.h"

#include <benchmark/benchmark.h>

namespace {

void answerAllSections()
{
    answerRangeWithEverySection();
    ModalAnswers::pushAcknowledge();
}

void BM_CopyAllSections(benchmark::State &state)
{
    docWindow *w = benchBookmarkedManuscript(int(state.range(0)));
    w->topicsList->setListIndex(0);
    for (auto _ : state) {
        answerAllSections();
        w->_EditCopySections_Action();
    }
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_CopyAllSections)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
