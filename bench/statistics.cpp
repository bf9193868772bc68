// The statistics of a manuscript of 1,000 sections and 1,000,000 words: the
// full table with every section to count (and of a quarter and half of it,
// to show the growth is linear), beside `wc -w` on the same plain text (the
// ratio is printed as a counter), and the same table with every count kept; refreshing the info line of a
// 500,000-character section with all of it selected, which must stay well inside a frame (16 ms).
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/infoClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kSections = 1000;

// One manuscript per size, made once.
docWindow *theManuscript(int sections = kSections)
{
    static QHash<int, docWindow *> made;
    if (!made.contains(sections))
        made.insert(sections, benchManuscript(sections));
    return made.value(sections);
}

void forgetCounts(docWindow &w)
{
    for (int i = 1; i < w.theText.size(); ++i)
        w.theText[i]->info.reset();
}

// The manuscript's plain text in a file, line ends as the text has them.
QString plainTextFile(const docWindow &w, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("manuscript.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (int i = 1; i < w.theText.size(); ++i) {
            file.write(w.theText.at(i)->text.toUtf8());
            file.write("\r");
        }
    }
    return path;
}

double secondsOfWc(const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess wc;
    wc.start(QStringLiteral("wc"), {QStringLiteral("-w"), path});
    wc.waitForFinished(-1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FullTableEveryCountToMake(benchmark::State &state)
{
    docWindow &w = *theManuscript(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = plainTextFile(w, dir);
    double tableSeconds = 0;
    double wcSeconds = 0;
    for (auto _ : state) {
        forgetCounts(w);
        const auto start = std::chrono::steady_clock::now();
        w.gatherStats(true);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        tableSeconds += seconds;
        wcSeconds += secondsOfWc(path);
    }
    benchmark::DoNotOptimize(gStats.last()->words);
    state.counters["words"] = double(gStats.last()->words);
    state.counters["wc_ms"] = benchmark::Counter(wcSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["table_per_wc"] = wcSeconds > 0 ? tableSeconds / wcSeconds : 0;
}
// A quarter, half and the whole manuscript: the time grows with the words.
BENCHMARK(BM_FullTableEveryCountToMake)
    ->Arg(kSections / 4)
    ->Arg(kSections / 2)
    ->Arg(kSections)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FullTableCountsKept(benchmark::State &state)
{
    docWindow &w = *theManuscript();
    w.gatherStats(true);
    for (auto _ : state)
        w.gatherStats(true);
    state.counters["words"] = double(gStats.last()->words);
}
BENCHMARK(BM_FullTableCountsKept)->Unit(benchmark::kMillisecond);

void BM_InfoLineOfALongSectionAllSelected(benchmark::State &state)
{
    static const QStringList words{"the", "long", "chapter", "goes", "on", "and", "on."};
    docWindow *w = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Long");
    section->sText = std::make_shared<StyledText>(benchParagraphs(words, 500000));
    section->text = section->sText->Text();
    w->appendSection(section);
    w->topicsList->setListIndex(0);
    w->wpText->SelectAll();
    isActive = true;
    gInfoDisplay = true;
    // Each draw follows a change of the selection, as the arrow keys and
    // the mouse make it, so nothing is left from the draw before.
    const int length = w->wpText->TextLength();
    bool whole = true;
    for (auto _ : state) {
        w->wpText->setSelLength(whole ? length : length - 1);
        whole = !whole;
        w->OkayToDrawInfo = true;
        w->updateStats();
    }
    state.counters["chars"] = double(w->wpText->TextLength());
    w->closeWithoutAsking();
}
BENCHMARK(BM_InfoLineOfALongSectionAllSelected)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
