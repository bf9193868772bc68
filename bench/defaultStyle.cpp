// Set All Text to Default Stylesheet over manuscripts of 100 to 1,000
// sections of 1,000 words in 100 runs each: one text assignment and six
// range setters per section, so the time grows in step with the document.
#include "support/documentBench.h"

#include "core/styleClass.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SetAllToDefault(benchmark::State &state)
{
    const int sections = int(state.range(0));
    docWindow *w = benchManuscript(sections);
    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Body");
    style->textFont = QStringLiteral("Times");
    style->textSize = 13;
    style->italic = true;
    w->theStylesheet.append(style);
    w->defaultStyle = QStringLiteral("body");
    w->topicsList->setListIndex(0);
    QList<StyledText> original;
    for (int j = 1; j < w->theText.size(); ++j)
        original.append(*w->theText.at(j)->sText);

    // Option: no question.
    Keyboard::setTestModifiers(Qt::AltModifier);
    for (auto _ : state) {
        state.PauseTiming();
        for (int j = 1; j < w->theText.size(); ++j)
            *w->theText.at(j)->sText = original.at(j - 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->menuSetAllToDefault());
    }
    Keyboard::clearTestModifiers();
    state.SetComplexityN(sections);
    w->closeWithoutAsking();
}
BENCHMARK(BM_SetAllToDefault)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
