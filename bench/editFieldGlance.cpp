// The keystroke path looks at characters around the caret of a shown field
// holding a whole section; a glance must cost the same whatever the
// section's length. The style data of a section is read and laid back once
// per whole-text edit, so it must stay linear.
#include "support/appBench.h"

#include "platform/EditField.h"
#include "platform/StyledText.h"

#include <benchmark/benchmark.h>
#include <QWidget>

#include <random>

namespace {

// A section of about `length` characters, a run every 50 and a paragraph
// every 500.
StyledText section(int length)
{
    StyledText styled;
    const QString words = QStringLiteral("the quick brown fox jumps over a lazy dog again. ");
    for (int at = 0, i = 0; at < length; at += int(words.size()), ++i) {
        StyleRun run;
        QString text = words;
        if (i % 10 == 9)
            text[text.size() - 1] = QChar(0x0D);
        run.setText(text);
        run.setFont(i % 2 ? QStringLiteral("Monaco") : QStringLiteral("Geneva"));
        run.setSize(12);
        run.setBold(i % 3 == 0);
        styled.AppendStyleRun(run);
    }
    return styled;
}

void BM_ShownFieldCharacterAt(benchmark::State &state)
{
    QWidget window;
    window.resize(800, 600);
    EditField field(&window);
    field.widget()->resize(800, 600);
    window.show();
    field.setStyledText(section(int(state.range(0))));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> position(0, field.TextLength() - 1);
    std::vector<int> positions(1000);
    for (int &p : positions)
        p = position(random);
    for (auto _ : state) {
        int sum = 0;
        for (int p : positions)
            sum += field.CharacterAt(p).unicode();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(positions.size()));
}
BENCHMARK(BM_ShownFieldCharacterAt)->Arg(50000)->Arg(500000)->Unit(benchmark::kMicrosecond);

void BM_ShownFieldStyleDataRoundTrip(benchmark::State &state)
{
    QWidget window;
    EditField field(&window);
    field.setStyledText(section(int(state.range(0))));
    const QString text = field.Text();
    for (auto _ : state)
        field.SetTextAndStyle(text, field.TextStyleData());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShownFieldStyleDataRoundTrip)
    ->Arg(50000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return runAppBenchmarks(argc, argv);
}
