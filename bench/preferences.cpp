// Loading and saving the preferences file as it grows with the glossary and
// the lists: each is one pass, so time per line stays flat as lines grow.
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/prefsModule.h"
#include "platform/SpecialFolder.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kFileName = QStringLiteral("bench prefs.txt");

// A file of the 62 keys' kind of lines, then glossary entries up to lines.
QByteArray preferencesFile(int lines)
{
    QByteArray bytes = "#version 1.5\n!kept comment\n#defaultfont Monaco\n#tabs 5\n#clock true\n";
    for (int i = 5; i < lines; ++i) {
        if (i % 10 == 0)
            bytes += "#recentdoc /home/writer/novel " + QByteArray::number(i) + ".qvx\n";
        else
            bytes += "#glossaryitem abbr" + QByteArray::number(i) + "\tthe expansion of entry " +
                     QByteArray::number(i) + "\n";
    }
    return bytes;
}

void writePreferencesFile(int lines)
{
    QFile file(SpecialFolder::Preferences().Child(kFileName).AbsolutePath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(preferencesFile(lines));
}

void BM_pLoadThePreferencesFile(benchmark::State &state)
{
    writePreferencesFile(int(state.range(0)));
    for (auto _ : state) {
        resetPrefsModule();
        benchmark::DoNotOptimize(pLoadThePreferencesFile(kFileName));
    }
    state.SetComplexityN(state.range(0));
    resetPrefsModule();
}
BENCHMARK(BM_pLoadThePreferencesFile)->Arg(500)->Arg(2000)->Arg(8000)->Complexity(benchmark::oN);

void BM_pSaveThePreferencesFile(benchmark::State &state)
{
    writePreferencesFile(int(state.range(0)));
    resetPrefsModule();
    pLoadThePreferencesFile(kFileName);
    for (auto _ : state)
        benchmark::DoNotOptimize(pSaveThePreferencesFile(kFileName));
    state.SetComplexityN(state.range(0));
    resetPrefsModule();
}
BENCHMARK(BM_pSaveThePreferencesFile)->Arg(500)->Arg(2000)->Arg(8000)->Complexity(benchmark::oN);

// The application's whole round: every key read into its setting, every
// setting and list written back element by element, the file rewritten.
void BM_loadPrefsThenSavePrefs(benchmark::State &state)
{
    writePreferencesFile(int(state.range(0)));
    for (auto _ : state) {
        resetPrefsModule();
        resetGlobalsModule();
        assignPreferenceDefaults();
        loadPrefs({kFileName, QStringLiteral("bench old prefs"), QStringLiteral("1.0.0")});
        benchmark::DoNotOptimize(
            savePrefs({kFileName, QStringLiteral("bench old prefs"), QStringLiteral("1.0.0")}));
        state.PauseTiming();
        writePreferencesFile(int(state.range(0)));
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    resetPrefsModule();
    resetGlobalsModule();
}
BENCHMARK(BM_loadPrefsThenSavePrefs)->Arg(500)->Arg(2000)->Arg(8000)->Complexity(benchmark::oN);
// A glossary of a whole reference work: the start-up reading stays linear.
BENCHMARK(BM_loadPrefsThenSavePrefs)
    ->Arg(20000)
    ->Arg(60000)
    ->Arg(120000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quovelle"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
