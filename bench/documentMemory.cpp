// Opening the 1,000-section manuscript of benchManuscript through the
// program's own path (File > Open), into a window showing its first section.
// Before the benchmark runs, the program reports what it holds resident with
// that document open, and how long that first open took: unlike the runs of
// the benchmark, it finds no memory of an earlier open to reuse. The file is written by a run of this program
// of its own, so the figure counts the open document and nothing left over from making it.
#include "support/documentBench.h"

#include "app/App.h"
#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/FolderItem.h"
#include "storage/fileModule.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace {

constexpr int kSections = 1000;

QString gFile;

// The process's resident memory, in MiB, as the kernel counts it.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

docWindow *openInWindow()
{
    theApp()->openFile(FolderItem(gFile));
    settle();
    return gCurrentDoc;
}

void closeAll(docWindow *w)
{
    if (w)
        w->closeWithoutAsking();
    settle();
    malloc_trim(0);
}

void reportResident()
{
    const double before = residentMiB();
    QElapsedTimer clock;
    clock.start();
    docWindow *w = openInWindow();
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    const double open = residentMiB();
    std::fprintf(
        stderr,
        "%d sections open in a window (%s) after %.0f ms, the first open of the process: resident %.1f "
        "MiB, %.1f MiB above the program alone\n",
        kSections, w && w->topicsList ? "one section shown" : "NOT OPENED", milliseconds, open,
        open - before);
    closeAll(w);
}

void BM_openDocumentWindow(benchmark::State &state)
{
    for (auto _ : state) {
        docWindow *w = openInWindow();
        if (!w)
            state.SkipWithError("the document did not open");
        state.PauseTiming();
        closeAll(w);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_openDocumentWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        char filter[] = "--benchmark_filter=^$";
        char *args[] = {argv[0], filter, nullptr};
        const QString path = QString::fromLocal8Bit(argv[2]);
        return runDocumentBenchmarks(2, args, [&] {
            docWindow *w = benchManuscript(kSections);
            saveTheDocumentXML(w, &w->storageHost(), FolderItem(path), QString());
            w->closeWithoutAsking();
        });
    }
    QTemporaryDir folder;
    gFile = QDir(folder.path()).filePath(QStringLiteral("manuscript.qvx"));
    if (QProcess::execute(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--write"), gFile}) != 0 ||
        !QFile::exists(gFile)) {
        std::fprintf(stderr, "the manuscript could not be written\n");
        return 1;
    }
    return runDocumentBenchmarks(argc, argv, [] { reportResident(); });
}
