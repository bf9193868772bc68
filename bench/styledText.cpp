// A novel-sized styled text: 1,000,000 words in 100,000 runs, a paragraph
// every 100 words. Building it, walking its runs and moving it through an edit
// field in either home must stay linear.
#include "support/appBench.h"

#include "platform/EditField.h"
#include "platform/StyledText.h"

#include <benchmark/benchmark.h>
#include <QWidget>

#include <random>

namespace {

// Generates one long text from a fixed formula and times the styled text and the edit field on it.
// The runs are made once and kept, the text is assembled from them once, and the benchmarks share
// both as constants. One group works on the text alone, one on a field without a parent and one on
// a field inside a window.
constexpr int kWords = 1000000;
constexpr int kRuns = 100000;
constexpr int kWordsPerRun = kWords / kRuns;
constexpr int kWordsPerParagraph = 100;

// Makes the ten words of one run from its index alone, so the text is the same every time. Run 9
// holds words 90 to 99, written word90 to word96 and then word0 to word2, and ends in a carriage
// return because word 99 closes a paragraph. Bold alternates with the index, so neighbouring runs
// always differ in style.
StyleRun runNumber(int index)
{
    StyleRun run;
    QString text;
    // A word takes at most seven characters: four letters, two digits and a separator.
    text.reserve(kWordsPerRun * 7);
    for (int w = 0; w < kWordsPerRun; ++w) {
        const int word = index * kWordsPerRun + w;
        text += QStringLiteral("word");
        text += QString::number(word % 97);
        text += (word + 1) % kWordsPerParagraph == 0 ? QChar(0x0D) : QChar(' ');
    }
    run.setText(text);
    run.setFont(index % 3 == 0 ? QStringLiteral("Geneva") : QStringLiteral("Monaco"));
    run.setSize(10 + index % 5);
    run.setBold(index % 2 == 1);
    run.setItalic(index % 7 == 0);
    return run;
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<StyleRun> &novelRuns()
{
    static const std::vector<StyleRun> runs = [] {
        std::vector<StyleRun> all;
        all.reserve(kRuns);
        for (int i = 0; i < kRuns; ++i)
            all.push_back(runNumber(i));
        return all;
    }();
    return runs;
}

const StyledText &novel()
{
    static const StyledText text = [] {
        StyledText styled;
        for (const StyleRun &run : novelRuns())
            styled.AppendStyleRun(run);
        return styled;
    }();
    return text;
}

void BM_AppendStyleRun(benchmark::State &state)
{
    const std::vector<StyleRun> &runs = novelRuns();
    for (auto _ : state) {
        StyledText styled;
        for (const StyleRun &run : runs)
            styled.AppendStyleRun(run);
        benchmark::DoNotOptimize(styled.Length());
    }
    state.counters["chars"] = double(novel().Length());
    state.counters["runs"] = double(kRuns);
}
BENCHMARK(BM_AppendStyleRun)->Unit(benchmark::kMillisecond);

// Lookups that each walked from the first run would take about 5 billion steps here, so a range
// that is not found directly shows at once.
void BM_StyleRunRangeAllRuns(benchmark::State &state)
{
    const StyledText &styled = novel();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < styled.StyleRunCount(); ++i)
            sum += styled.StyleRunRange(i).StartPos;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StyleRunRangeAllRuns)->Unit(benchmark::kMicrosecond);

void BM_StyleRunAllRuns(benchmark::State &state)
{
    const StyledText &styled = novel();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < styled.StyleRunCount(); ++i)
            sum += styled.StyleRun(i).Text().size();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StyleRunAllRuns)->Unit(benchmark::kMillisecond);

void BM_RunIndexAt(benchmark::State &state)
{
    const StyledText &styled = novel();
    std::mt19937 random(7);
    // Both bounds are included, hence the last valid position is the length less one.
    std::uniform_int_distribution<int> position(0, styled.Length() - 1);
    std::vector<int> positions(100000);
    // Positions are drawn before the loop so that only the lookups are timed.
    for (int &p : positions)
        p = position(random);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int p : positions)
            sum += styled.RunIndexAt(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(positions.size()));
}
BENCHMARK(BM_RunIndexAt)->Unit(benchmark::kMicrosecond);

void BM_WorkFieldSetStyledText(benchmark::State &state)
{
    EditField field;
    for (auto _ : state)
        field.setStyledText(novel());
}
BENCHMARK(BM_WorkFieldSetStyledText)->Unit(benchmark::kMillisecond);

void BM_WorkFieldGetStyledText(benchmark::State &state)
{
    EditField field;
    field.setStyledText(novel());
    for (auto _ : state)
        benchmark::DoNotOptimize(field.StyledText().StyleRunCount());
}
BENCHMARK(BM_WorkFieldGetStyledText)->Unit(benchmark::kMillisecond);

void BM_WorkFieldReplaceSelection(benchmark::State &state)
{
    EditField field;
    field.setStyledText(novel());
    std::mt19937 random(11);
    // Stopping ten short of the end leaves room for the five characters selected. Five are
    // replaced by five, so the length holds and the bound stays valid through all 200 edits.
    std::uniform_int_distribution<int> position(0, novel().Length() - 10);
    for (auto _ : state) {
        field.setSelStart(position(random));
        field.setSelLength(5);
        field.setSelText(QStringLiteral("typed"));
    }
}
BENCHMARK(BM_WorkFieldReplaceSelection)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ShownFieldSetStyledText(benchmark::State &state)
{
    QWidget window;
    window.resize(800, 600);
    // The parent is declared before the field and so outlives it.
    EditField field(&window);
    field.widget()->resize(800, 600);
    window.show();
    for (auto _ : state)
        field.setStyledText(novel());
}
BENCHMARK(BM_ShownFieldSetStyledText)->Unit(benchmark::kMillisecond)->Iterations(2);

// Only the parent sets this field apart from the work field; the window is neither sized nor
// shown. The text is set before the loop, so reading alone is timed.
void BM_ShownFieldGetStyledText(benchmark::State &state)
{
    QWidget window;
    EditField field(&window);
    field.setStyledText(novel());
    for (auto _ : state)
        benchmark::DoNotOptimize(field.StyledText().StyleRunCount());
}
BENCHMARK(BM_ShownFieldGetStyledText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShownFieldText(benchmark::State &state)
{
    QWidget window;
    EditField field(&window);
    field.setStyledText(novel());
    for (auto _ : state)
        benchmark::DoNotOptimize(field.Text().size());
}
BENCHMARK(BM_ShownFieldText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Fields and windows are widgets, so the default QApplication is used, and it exists before a
// benchmark body creates one.
int main(int argc, char **argv)
{
    return runAppBenchmarks(argc, argv);
}
