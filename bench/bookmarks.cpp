// The bookmark scan over manuscripts of 250 to 1,000 sections of 1,000 words
// with ten bookmark codes in each (10,000 codes in the largest): a first scan
// that fills the bookmark button's menu, and a rescan that finds the same
// names. Then the jumps that search every section before they wrap round.
#include "support/documentBench.h"

#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/ToolbarItem.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <vector>

namespace {

constexpr int kCodesPerSection = 10;

// A manuscript whose every section holds ten bookmark codes spread through
// its text; the plain texts are returned to swap the codes out again.
docWindow *markedManuscript(int sections, std::vector<QString> *plain = nullptr)
{
    docWindow *w = benchManuscript(sections);
    for (int i = 1; i < w->theText.size(); ++i) {
        TextClass &section = *w->theText[i];
        if (plain)
            plain->push_back(section.text);
        const int step = section.sText->Length() / kCodesPerSection;
        for (int c = kCodesPerSection - 1; c >= 0; --c)
            section.sText->replaceText(c * step, 0, QStringLiteral("<bookmark Mark %1.%2>").arg(i).arg(c),
                                       section.sText->styleAt(c * step));
        section.text = section.sText->Text();
    }
    w->topicsList->setListIndex(0);
    return w;
}

void BM_BuildNamedBookmarks_FirstScan(benchmark::State &state)
{
    std::vector<QString> plain;
    docWindow *w = markedManuscript(int(state.range(0)), &plain);
    std::vector<QString> marked;
    for (int i = 1; i < w->theText.size(); ++i)
        marked.push_back(w->theText[i]->text);
    for (auto _ : state) {
        state.PauseTiming();
        // An empty menu to start from.
        for (int i = 1; i < w->theText.size(); ++i)
            w->theText[i]->text = plain[size_t(i - 1)];
        w->buildNamedBookmarks();
        // The event loop would have deleted the entries taken off by now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 1; i < w->theText.size(); ++i)
            w->theText[i]->text = marked[size_t(i - 1)];
        state.ResumeTiming();
        w->buildNamedBookmarks();
    }
    state.counters["names"] = double(w->namedBookmarks.size() - 1);
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_BuildNamedBookmarks_FirstScan)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_BuildNamedBookmarks_Rescan(benchmark::State &state)
{
    docWindow *w = markedManuscript(int(state.range(0)));
    w->buildNamedBookmarks();
    for (auto _ : state)
        w->buildNamedBookmarks();
    state.counters["names"] = double(w->namedBookmarks.size() - 1);
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_BuildNamedBookmarks_Rescan)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The code sought stands in the section before the shown one, so every
// other section is searched first.
void BM_FindNamedBookmark_WrapRound(benchmark::State &state)
{
    const int sections = int(state.range(0));
    docWindow *w = markedManuscript(sections);
    const QString last = QStringLiteral("<bookmark Mark %1.9>").arg(sections);
    for (auto _ : state) {
        state.PauseTiming();
        w->topicsList->setListIndex(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->findNamedBookmark(last));
    }
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_FindNamedBookmark_WrapRound)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
