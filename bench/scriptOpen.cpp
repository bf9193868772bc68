// Opening a script in its editor window: reading the bytes, the encoding
// guess, decoding with the line ends made LF, filling the field and sizing
// the window to the widest line. The cost is to grow with the file alone.
#include "support/documentBench.h"

#include "core/scriptModuleSettings.h"
#include "scripting/ScriptWindow.h"

#include <QFile>

namespace {

QTemporaryDir *gFolder = nullptr;

// A script of about that many bytes: lines of code ending in CR, the form
// old scripts come in, with a comment of accented text now and then.
QString writeScript(qsizetype bytes, bool oneLine)
{
    const QString path = gFolder->filePath(QStringLiteral("bench-%1-%2.qvsc").arg(bytes).arg(oneLine));
    if (QFile::exists(path))
        return path;
    QByteArray text;
    text.reserve(bytes + 100);
    int n = 0;
    while (text.size() < bytes) {
        text += "s = getSectionText(\"Chapter " + QByteArray::number(n) + "\") + returnChar";
        text += (n % 10 == 0) ? " ' caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve" : "";
        text += oneLine ? " " : "\r";
        ++n;
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

void openScript(benchmark::State &state, bool oneLine)
{
    const QString path = writeScript(state.range(0), oneLine);
    for (auto _ : state) {
        scriptModule.openTheFile(FolderItem(path));
        ScriptWindow *window = scriptModule.frontmostWindow();
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        window->closeWithoutAsking();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenScript(benchmark::State &state)
{
    openScript(state, false);
}
BENCHMARK(BM_OpenScript)
    ->RangeMultiplier(2)
    ->Range(256 << 10, 2 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_OpenScriptOneLine(benchmark::State &state)
{
    openScript(state, true);
}
BENCHMARK(BM_OpenScriptOneLine)
    ->RangeMultiplier(2)
    ->Range(256 << 10, 2 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    gFolder = &folder;
    return runDocumentBenchmarks(argc, argv);
}
