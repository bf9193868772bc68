// A document window holding a section of 50 MB of prose, as an imported
// novel or a log brings it: lines of a dozen words, a paragraph at the end
// of each, now and then a line of accented letters and curly quotes.
// Choosing it in the section list must show it, drawn, within 2 s; the
// rest of it may follow while the writer reads, but a key typed at once is
// drawn within 0.5 s, and once it is all in, waiting for input costs nothing.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace {

constexpr qsizetype kSectionCharacters = 50 * 1000 * 1000;
constexpr int kShortRow = 0;
constexpr int kLargeRow = 1;

const char *const kWords[] = {"the",  "manuscript", "grows", "word",    "by",
                              "word", "until",      "a",     "chapter", "ends."};

QString prose(qsizetype length)
{
    QString text;
    text.reserve(length + 200);
    for (int n = 0; text.size() < length; ++n) {
        for (int i = 0; i < 12; ++i) {
            text += QLatin1String(kWords[(n + i) % 10]);
            text += i == 11 ? QChar(13) : QChar(u' ');
        }
        if (n % 40 == 0)
            text += QStringLiteral("caf\u00E9 \u201Cquoted\u201D\r");
    }
    return text;
}

docWindow *theWindow = nullptr;

docWindow *makeWindow()
{
    isActive = true;
    docWindow *w = Window::create<docWindow>();
    w->appendSection(benchSection(QStringLiteral("Short"), QStringLiteral("A short section.")));
    w->appendSection(benchSection(QStringLiteral("Novel"), prose(kSectionCharacters)));
    w->Show();
    w->topicsList->setListIndex(kShortRow);
    QApplication::processEvents();
    return w;
}

// From the short section to the large one, until it is drawn, and then
// what then does.
void showLargeSection(benchmark::State &state, void (*then)(docWindow &) = nullptr)
{
    docWindow &w = *theWindow;
    for (auto _ : state) {
        state.PauseTiming();
        w.topicsList->setListIndex(kShortRow);
        QApplication::processEvents();
        state.ResumeTiming();
        w.topicsList->setListIndex(kLargeRow);
        QApplication::processEvents();
        if (then) {
            then(w);
            QApplication::processEvents();
        }
    }
    state.counters["chars"] = double(w.wpText->TextLength());
}

void BM_ShowSectionOf50MB(benchmark::State &state)
{
    showLargeSection(state);
}
BENCHMARK(BM_ShowSectionOf50MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same, and a key typed at once: it goes in where it was typed while
// the rest of the section still goes into the text area behind it.
void BM_ShowSectionOf50MBAndType(benchmark::State &state)
{
    showLargeSection(state, typeKey);
}
BENCHMARK(BM_ShowSectionOf50MBAndType)->Unit(benchmark::kMillisecond)->Iterations(2);

// The section shown, all of it in, and no input for a second: the
// processor has nothing to do.
void BM_IdleWithSectionOf50MBShown(benchmark::State &state)
{
    docWindow &w = *theWindow;
    w.topicsList->setListIndex(kLargeRow);
    QApplication::processEvents();
    w.wpText->setSelStart(w.wpText->TextLength());
    QApplication::processEvents();
    timeIdleSecond(state);
}
BENCHMARK(BM_IdleWithSectionOf50MBShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv, [] { theWindow = makeWindow(); }, [] { theWindow->closeWithoutAsking(); });
}
