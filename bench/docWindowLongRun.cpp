// A document window holding sections of one unbroken run of 200,000 and
// 2,000,000 letters and digits, as a pasted Base64 block or a long URL
// makes them: no blank and no paragraph break anywhere. Showing one must take
// under a second, a keystroke in its middle, with the display update it
// brings, must stay within the frame (16 ms) that typing elsewhere keeps in
// the shorter run and within 50 ms in the longer, and waiting for input with
// either shown takes no processor time beyond the caret's blink.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace {

// The rows of the section list.
constexpr int kShortRow = 0;
constexpr int kRunRows[] = {1, 2};
constexpr int kRunLengths[] = {200000, 2000000};

// Letters and digits in turn: not one place where a line may break.
QString unbrokenRun(int length)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += alphabet.left(length - text.size());
    return text;
}

docWindow *theWindow = nullptr;

docWindow *makeWindow()
{
    isActive = true;
    gInfoDisplay = true;
    docWindow *w = Window::create<docWindow>();
    w->appendSection(benchSection(QStringLiteral("Short"), QStringLiteral("A short section.")));
    for (int length : kRunLengths)
        w->appendSection(benchSection(QStringLiteral("Run of %1").arg(length), unbrokenRun(length)));
    w->Show();
    QApplication::processEvents();
    return w;
}

int rowOf(int length)
{
    return length == kRunLengths[0] ? kRunRows[0] : kRunRows[1];
}

// The section shown, drawn, and the caret in the middle of its run.
void showRun(docWindow &w, int length)
{
    if (w.topicsList->ListIndex() != rowOf(length)) {
        w.topicsList->setListIndex(rowOf(length));
        w.wpText->setSelStart(w.wpText->TextLength() / 2);
    }
    w.wpText->widget()->setFocus();
    QApplication::processEvents();
}

// From the short section to the run, until it is drawn.
void BM_ShowUnbrokenRun(benchmark::State &state)
{
    docWindow &w = *theWindow;
    const int length = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.topicsList->setListIndex(kShortRow);
        QApplication::processEvents();
        state.ResumeTiming();
        w.topicsList->setListIndex(rowOf(length));
        QApplication::processEvents();
    }
    state.counters["chars"] = double(w.wpText->TextLength());
}
BENCHMARK(BM_ShowUnbrokenRun)
    ->Arg(kRunLengths[0])
    ->Arg(kRunLengths[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A key typed in the middle of the run while the user types on, as the
// event loop delivers the edit, the info line and the repaint.
void BM_KeystrokeInUnbrokenRun(benchmark::State &state)
{
    docWindow &w = *theWindow;
    showRun(w, int(state.range(0)));
    for (auto _ : state) {
        w.typingTime = Application::Ticks();
        w.OkayToDrawInfo = true;
        typeKey(w);
        QApplication::processEvents();
    }
    state.counters["chars"] = double(w.wpText->TextLength());
}
BENCHMARK(BM_KeystrokeInUnbrokenRun)
    ->Arg(kRunLengths[0])
    ->Arg(kRunLengths[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The run shown, drawn and the caret in it, and no input for a second: the
// layout is done once, and nothing of the text area's runs while it waits.
void BM_IdleWithUnbrokenRunShown(benchmark::State &state)
{
    docWindow &w = *theWindow;
    showRun(w, int(state.range(0)));
    timeIdleSecond(state);
}
BENCHMARK(BM_IdleWithUnbrokenRunShown)
    ->Arg(kRunLengths[0])
    ->Arg(kRunLengths[1])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv, [] { theWindow = makeWindow(); }, [] { theWindow->closeWithoutAsking(); });
}
