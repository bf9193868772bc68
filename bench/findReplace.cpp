// Find and replace over a manuscript of 1,000 sections, 1,000,000 words in
// 100,000 style runs: the fast and the slow Replace All through all
// sections, letter case ignored or matched, with a longer and a shorter
// replacement of a common word; an unlimited Find that finds nothing; and the
// fast Replace All of "the" by "THE" beside sed doing the same to the plain
// text. Replacing is linear in the sections replaced (the /250, /500 and
// /1000 arguments); the Find switches to no section but the one it ends in.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr int kSections = 1000;

void replaceSettings(const QString &find, const QString &replacement, bool fast, bool matchCase)
{
    gFind = find;
    gReplace = replacement;
    gFindPressed = QStringLiteral("Replace All");
    gFindLimit = false;
    gFindFast = fast;
    gCaseSensitive = matchCase;
}

// Lets what the window left queued (its painting, the deletion of the one
// before it) run outside the timed work.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

docWindow *shownManuscript(int sections)
{
    docWindow *w = benchManuscript(sections);
    w->topicsList->setListIndex(0);
    settle();
    return w;
}

void closeManuscript(docWindow *w)
{
    w->closeWithoutAsking();
    settle();
}

// Arguments: sections, fast (1) or slow (0), case matched (1) or not (0),
// longer (1) or shorter (0) replacement.
void BM_ReplaceAllSections(benchmark::State &state)
{
    const int sections = int(state.range(0));
    const bool fast = state.range(1) != 0;
    const bool matchCase = state.range(2) != 0;
    const QString replacement = state.range(3) != 0 ? QStringLiteral("these") : QStringLiteral("t");
    for (auto _ : state) {
        state.PauseTiming();
        docWindow *w = shownManuscript(sections);
        replaceSettings(QStringLiteral("the"), replacement, fast, matchCase);
        state.ResumeTiming();
        w->FindAndReplaceIt(false);
        state.PauseTiming();
        closeManuscript(w);
        state.ResumeTiming();
    }
    state.SetComplexityN(sections);
}

void replaceArguments(benchmark::internal::Benchmark *b)
{
    for (const int fast : {1, 0})
        for (const int matchCase : {0, 1})
            for (const int longer : {1, 0})
                for (const int sections : {250, 500, kSections})
                    b->Args({sections, fast, matchCase, longer});
}
BENCHMARK(BM_ReplaceAllSections)
    ->ArgNames({"sections", "fast", "case", "longer"})
    ->Apply(replaceArguments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The slow Replace All in one section of some 100,000 to 400,000
// characters, a common word by a longer and a shorter one that do not hold
// it: single replaces one after another, which stay linear in the section.
void BM_SlowReplaceAllInOneSection(benchmark::State &state)
{
    static const QStringList words{"the", "section", "grows", "word", "by", "word", "until", "it", "ends."};
    const StyledText text = benchParagraphs(words, int(state.range(0)));
    const QString replacement = state.range(1) != 0 ? QStringLiteral("teh") : QStringLiteral("t");
    for (auto _ : state) {
        state.PauseTiming();
        docWindow *w = shownManuscript(1);
        w->wpText->setStyledText(text);
        replaceSettings(QStringLiteral("the"), replacement, false, false);
        gFindLimit = true;
        state.ResumeTiming();
        w->FindAndReplaceIt(false);
        state.PauseTiming();
        closeManuscript(w);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SlowReplaceAllInOneSection)
    ->ArgNames({"characters", "longer"})
    ->ArgsProduct({{100000, 200000, 400000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_UnlimitedFindMiss(benchmark::State &state)
{
    docWindow *w = shownManuscript(kSections);
    gFind = QStringLiteral("zebra");
    gFindLimit = false;
    gCaseSensitive = false;
    for (auto _ : state) {
        w->topicsList->setListIndex(0);
        ModalAnswers::pushAcknowledge();
        w->FindIt();
    }
    closeManuscript(w);
}
BENCHMARK(BM_UnlimitedFindMiss)->Unit(benchmark::kMillisecond)->Iterations(5);

// The fast Replace All beside sed on the same words as plain text; the
// counter "ratio" is the program's time over sed's.
void BM_ReplaceAllBesideSed(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("manuscript.txt"));
    {
        docWindow *w = shownManuscript(kSections);
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the plain text");
        for (int i = 1; i < w->theText.size(); ++i) {
            QString text = w->theText.at(i)->text;
            text.replace(QChar(13), QChar(10));
            file.write(text.toUtf8());
            file.write("\n");
        }
        closeManuscript(w);
    }
    const QByteArray command = "sed 's/the/THE/gI' '" + plain.toLocal8Bit() + "' > /dev/null";
    double ours = 0;
    double sed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        docWindow *w = shownManuscript(kSections);
        replaceSettings(QStringLiteral("the"), QStringLiteral("THE"), true, false);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        w->FindAndReplaceIt(false);
        ours += double(timer.nsecsElapsed());
        state.PauseTiming();
        closeManuscript(w);
        timer.restart();
        if (std::system(command.constData()) != 0)
            state.SkipWithError("sed failed");
        sed += double(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["ours_ms"] = ours / 1e6 / double(state.iterations());
    state.counters["sed_ms"] = sed / 1e6 / double(state.iterations());
    state.counters["ratio"] = sed > 0 ? ours / sed : 0;
}
BENCHMARK(BM_ReplaceAllBesideSed)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
