// A help folder of 500 pages of 20 KB in 50 folders: building the topics when
// the window is first shown, and a search for a word that is on no page,
// which reads every page's text once.
#include "support/documentBench.h"

#include "help/helpWindowWeb.h"
#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// 50 folders of 10 pages of 20,480 bytes make 10,240,000 bytes a pass, the figure the byte
// counters report.
constexpr int kFolders = 50;
constexpr int kPagesPerFolder = 10;
constexpr int kPageBytes = 20 * 1024;

QString makeHelpFolder(const QTemporaryDir &dir)
{
    const QString root = dir.filePath(QStringLiteral("help"));
    for (int f = 0; f < kFolders; ++f) {
        // Three padded digits, as in chapter007, keep name order equal to number order; the page
        // titles carry the plain number.
        const QString folder = root + QStringLiteral("/chapter%1").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int p = 0; p < kPagesPerFolder; ++p) {
            QByteArray page = "<html><head><title>Chapter " + QByteArray::number(f) + " page " +
                              QByteArray::number(p) +
                              "</title><link rel='stylesheet' href='../a.css'></head><body>";
            // Whole paragraphs are added until the size is reached and the closing tags follow, so
            // a page ends a little above kPageBytes.
            while (page.size() < kPageBytes)
                page += "<p>Writers keep <b>sections</b> in <a href='x.html'>one document</a> and move "
                        "them.</p>\n";
            page += "</body></html>";
            QFile file(folder + QStringLiteral("/page%1.html").arg(p));
            file.open(QIODevice::WriteOnly);
            file.write(page);
        }
    }
    return root;
}

const QString &helpFolder()
{
    // The folder is written on the first call and shared by the benchmarks after that. dir must
    // stay declared before root, which is made inside it, and its destructor removes the pages
    // when the program ends.
    static QTemporaryDir dir;
    static const QString root = makeHelpFolder(dir);
    return root;
}

void BM_BuildTopics(benchmark::State &state)
{
    const FolderItem folder(helpFolder());
    for (auto _ : state) {
        // A new window each pass makes the topics be built afresh; closing it is left out of the
        // time.
        helpWindowWeb *window = Window::create<helpWindowWeb>();
        window->helpShow(folder);
        benchmark::DoNotOptimize(window->helpPages().Count());
        state.PauseTiming();
        window->closeWithoutAsking();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kPagesPerFolder);
    state.SetBytesProcessed(state.iterations() * kFolders * kPagesPerFolder * kPageBytes);
}
BENCHMARK(BM_BuildTopics)->Unit(benchmark::kMillisecond);

void BM_SearchForAWordOnNoPage(benchmark::State &state)
{
    helpWindowWeb *window = Window::create<helpWindowWeb>();
    window->helpShow(FolderItem(helpFolder()));
    // The word stands in neither the titles nor the repeated paragraph, so no page can end the
    // search early.
    window->findEdit->setText(QStringLiteral("manuscript"));
    for (auto _ : state) {
        // An answer is queued before each search for the notice it may raise; clear() drops
        // whatever is left, so answers don't pile up from pass to pass.
        ModalAnswers::pushAcknowledge();
        window->findButton_Action();
        state.PauseTiming();
        ModalAnswers::clear();
        state.ResumeTiming();
    }
    window->closeWithoutAsking();
    state.SetBytesProcessed(state.iterations() * kFolders * kPagesPerFolder * kPageBytes);
}
BENCHMARK(BM_SearchForAWordOnNoPage)->Unit(benchmark::kMillisecond);

// A click on a page of the last folder: the list follows the page, opening
// and closing every folder above it on the way.
void BM_SelectTopicInTheLastFolder(benchmark::State &state)
{
    helpWindowWeb *window = Window::create<helpWindowWeb>();
    window->helpShow(FolderItem(helpFolder()));
    // Folders count from 0, so the last one gives "Chapter 49 page 5", which must match the title
    // written by makeHelpFolder.
    const QString title = QStringLiteral("Chapter %1 page 5").arg(kFolders - 1);
    for (auto _ : state) {
        state.PauseTiming();
        // Going from the bottom up keeps r valid: closing a folder can only take away rows below
        // it.
        for (int r = window->topicsList->ListCount() - 1; r >= 0; --r)
            window->topicsList->setExpanded(r, false);
        // Selecting the first row puts each pass back at the same start, away from the page
        // sought.
        window->topicsList->setListIndex(0);
        state.ResumeTiming();
        window->helpSelectTopic(title);
    }
    window->closeWithoutAsking();
}
BENCHMARK(BM_SelectTopicInTheLastFolder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
