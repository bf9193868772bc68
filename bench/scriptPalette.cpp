// Rebuilding the Scripts palette over 125 to 2,000 scripts, as every
// activation of the palette does: one listing of the folder, the header line
// of every top-level script, and the reopening of an open folder that holds a
// tenth of them.
#include "support/documentBench.h"

#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "scripting/scriptPalette.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeScript(const QString &path, bool header)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (header)
        file.write("// ZEZavure API=\"1.0\" Version=\"1.0\"\n");
    file.write("// Numbers the sections of the front document.\nDim i As Integer\nPrint \"done\"\n");
}

void BM_RebuildScriptList(benchmark::State &state)
{
    const int scripts = int(state.range(0));
    QTemporaryDir folder;
    const int inFolder = scripts / 10;
    QDir().mkpath(folder.filePath(QStringLiteral("Tools")));
    for (int i = 0; i < scripts - inFolder; ++i)
        writeScript(folder.filePath(QStringLiteral("Script %1.qvsc").arg(i, 5, 10, QLatin1Char('0'))),
                    i % 10 != 0);
    for (int i = 0; i < inFolder; ++i)
        writeScript(folder.filePath(QStringLiteral("Tools/Tool %1.qvsc").arg(i, 5, 10, QLatin1Char('0'))),
                    false);

    scriptPalette *palette = scriptPalette::instance();
    palette->init(FolderItem(folder.path()));
    palette->updateList();
    Listbox &list = palette->scriptLB();
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.RowIsFolder(row))
            list.setExpanded(row, true);
    for (auto _ : state) {
        palette->updateList();
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.SetComplexityN(scripts);
    palette->closeWithoutAsking();
}
BENCHMARK(BM_RebuildScriptList)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
