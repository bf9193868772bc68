// Scripts against a manuscript of 250, 500 and 1,000 sections (1,000 words
// each, so 1,000,000 words at the top): one that lists the sections and
// reads, tests and writes each by name; joinSections of them all; and
// findAndReplace through all sections. Each row runs the whole script as
// the Scripts palette runs it, progress window and all; the "loop only" row
// is the same walk over the names without the API calls, the interpreter's
// own share. Each must stay linear in the sections (the BigO rows).
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "platform/Listbox.h"
#include "scripting/rbsClass.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

const char *const kEachByName = "Dim names() As String\n"
                                "names = getSectionList\n"
                                "For Each name As String In names\n"
                                "  Dim text As String = getSectionText(name)\n"
                                "  If exists(name) Then setSectionText(name, text + \"!\")\n"
                                "Next\n";
const char *const kLoopOnly = "Dim names() As String\n"
                              "names = getSectionList\n"
                              "Dim n As Integer\n"
                              "For Each name As String In names\n"
                              "  n = n + Len(name)\n"
                              "Next\n";
const char *const kJoinAll = "Dim joined As String = joinSections(getSectionList, \"#sectionname#\")\n";
const char *const kReplaceAll = "findAndReplace \"#ALL#\", \"the\", \"THE\", False\n";
// Argument: the number of sections.
void BM_Script(benchmark::State &state, const char *script)
{
    const int sections = int(state.range(0));
    const QString source = QString::fromLatin1(script);
    rbsClass::printHandler = [&state](const QString &text) { state.SkipWithError(qPrintable(text)); };
    rbsClass::reportHandler = rbsClass::printHandler;
    for (auto _ : state) {
        state.PauseTiming();
        docWindow *w = benchManuscript(sections);
        w->topicsList->setListIndex(0);
        settle();
        state.ResumeTiming();
        theApp()->runScript(QStringLiteral("Bench"), source);
        state.PauseTiming();
        w->closeWithoutAsking();
        settle();
        state.ResumeTiming();
    }
    rbsClass::printHandler = nullptr;
    rbsClass::reportHandler = nullptr;
    state.SetComplexityN(sections);
}

#define QV_SCRIPT_BENCHMARK(name, script)                                                                    \
    BENCHMARK_CAPTURE(BM_Script, name, script)                                                               \
        ->ArgName("sections")                                                                                \
        ->Arg(250)                                                                                           \
        ->Arg(500)                                                                                           \
        ->Arg(1000)                                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(2)                                                                                      \
        ->Complexity(benchmark::oN)

QV_SCRIPT_BENCHMARK(each_by_name, kEachByName);
QV_SCRIPT_BENCHMARK(loop_only, kLoopOnly);
QV_SCRIPT_BENCHMARK(join_all, kJoinAll);
QV_SCRIPT_BENCHMARK(replace_all, kReplaceAll);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
