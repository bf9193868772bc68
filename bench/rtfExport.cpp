// Export as RTF of every section of manuscripts of 250 to 1,000 sections of
// 1,000 words and 100 runs each, from the command to the file on the disk:
// combining, code stripping, writing the RTF and replacing the file. The
// writer alone is measured on the whole combined text beside it.
#include "support/documentBench.h"

#include "export/RTFexporter.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "sections/RangeDialog.h"
#include "text/myEditClass.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

void answerAllSections(const QString &path)
{
    answerRangeWithEverySection();
    ModalAnswers::pushPath(path);
}

void BM_ExportAllSectionsAsRtf(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("manuscript.rtf"));
    docWindow *w = benchManuscript(int(state.range(0)));
    w->topicsList->setListIndex(0);
    for (auto _ : state) {
        answerAllSections(path);
        w->_ExportasRTFMenu_Action();
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = double(QFileInfo(path).size());
    w->closeWithoutAsking();
}
BENCHMARK(BM_ExportAllSectionsAsRtf)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_WriteRtfOfTheWholeManuscript(benchmark::State &state)
{
    docWindow *w = benchManuscript(int(state.range(0)));
    StyledText all;
    for (int i = 1; i < w->theText.size(); ++i)
        all.AppendStyledText(*w->theText[i]->sText);
    const QString text = all.Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(RTFexporter::convertToRTFBytes(text, all));
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_WriteRtfOfTheWholeManuscript)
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
