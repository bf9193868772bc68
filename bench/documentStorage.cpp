// Saving and loading a whole manuscript (benchManuscript): up to 1,000
// sections of 1,000 words (1,000,000 words, 100,000 style runs). Both
// directions are one pass over the document, so time per section stays flat
// as the section count grows. Before the benchmarks run, one save of the
// largest document reports how far the process's peak memory grew above the
// document already in memory, against the size of the file written.
#include "support/documentBench.h"

#include "docwindow/docWindow.h"
#include "storage/fileModule.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

QTemporaryDir *gFolder = nullptr;

QString pathOf(const QString &name)
{
    return QDir(gFolder->path()).filePath(name);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void reportSavePeak()
{
    docWindow *w = benchManuscript(1000);
    const long before = peakKilobytes();
    const QString answer = saveTheDocumentXML(w, &w->storageHost(), FolderItem(pathOf("peak.qvx")), QString());
    const long after = peakKilobytes();
    const double fileMB = double(QFileInfo(pathOf("peak.qvx")).size()) / (1024.0 * 1024.0);
    const double growthMB = double(after - before) / 1024.0;
    std::fprintf(stderr,
                 "save of 1000 sections: %s file %.1f MB, peak memory grew %.1f MB (%.2fx the file)\n",
                 answer.isEmpty() ? "ok," : answer.toUtf8().constData(), fileMB, growthMB, growthMB / fileMB);
    w->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_saveTheDocumentXML(benchmark::State &state)
{
    docWindow *w = benchManuscript(int(state.range(0)));
    const FolderItem file(pathOf("save.qvx"));
    for (auto _ : state) {
        const QString answer = saveTheDocumentXML(w, &w->storageHost(), file, QString());
        if (!answer.isEmpty())
            state.SkipWithError(answer.toUtf8().constData());
    }
    state.counters["fileMB"] = double(file.Length()) / (1024.0 * 1024.0);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * kWordsPerSection);
    w->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_loadTheDocumentXML(benchmark::State &state)
{
    docWindow *source = benchManuscript(int(state.range(0)));
    const FolderItem file(pathOf("load.qvx"));
    saveTheDocumentXML(source, &source->storageHost(), file, QString());
    source->closeWithoutAsking();
    timeOpening(state, file);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * kWordsPerSection);
}

BENCHMARK(BM_saveTheDocumentXML)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_loadTheDocumentXML)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    gFolder = &folder;
    return runDocumentBenchmarks(argc, argv, [] { reportSavePeak(); });
}
