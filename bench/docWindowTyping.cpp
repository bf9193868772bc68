// A document window holding long sections of about 1,000,000 and 4,000,000
// characters, in paragraphs of 60 to 220 characters of two style runs each. Switching to one, taking and
// restoring its undo snapshot, a keystroke with the display update it brings, and the idle pass after typing
// must each stay quick enough for typing: the keystroke within a frame (16 ms), the idle pass within 50 ms.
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
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

constexpr int kVerseMinimum = 60;
constexpr int kVerseSpread = 160;
constexpr int kMillion = 1000000;
// Sections by millions of characters; the rows of the section list.
constexpr int kShortRow = 0;

// Verses, as a scripture or a numbered manuscript has them: each paragraph
// opens with its number in a small, bold, coloured run, and its words follow
// in the body style.
StyledText longSection(int millions)
{
    StyledText styled;
    const int total = millions * kMillion;
    int verse = 0;
    while (styled.Length() < total) {
        ++verse;
        StyleRun number;
        number.setText(QString::number(verse) + QLatin1Char(' '));
        number.setFont(QStringLiteral("Geneva"));
        number.setSize(9);
        number.setBold(true);
        number.setTextColor(RGB(160, 0, 0));
        styled.AppendStyleRun(number);
        QString words;
        const int length = kVerseMinimum + verse % kVerseSpread;
        words.reserve(length + 1);
        while (words.size() < length)
            words += verse % 5 == 0 ? QStringLiteral("Behold, ") : QStringLiteral("and the word ");
        words.truncate(length);
        words += QChar(13);
        StyleRun body;
        body.setText(words);
        body.setFont(QStringLiteral("Geneva"));
        body.setSize(12);
        body.setItalic(verse % 11 == 0);
        styled.AppendStyleRun(body);
    }
    return styled;
}

std::shared_ptr<TextClass> section(const QString &name, const StyledText &styled)
{
    auto made = std::make_shared<TextClass>();
    made->name = name;
    made->text = styled.Text();
    made->sText = std::make_shared<StyledText>(styled);
    return made;
}

// Counts what the text area paints, so a figure shows the display update
// was in it.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// One window for the whole run, made in main.
docWindow *theWindow = nullptr;
PaintCounter *thePaints = nullptr;

docWindow &window()
{
    return *theWindow;
}

// As a writer has it: a shown document window with a short section and the
// two long ones.
docWindow *makeWindow()
{
    isActive = true;
    gInfoDisplay = true;
    docWindow *w = Window::create<docWindow>();
    StyledText shortText;
    shortText.setText(QStringLiteral("A short section."));
    w->appendSection(section(QStringLiteral("Short"), shortText));
    w->appendSection(section(QStringLiteral("Long"), longSection(1)));
    w->appendSection(section(QStringLiteral("Longer"), longSection(4)));
    w->Show();
    QApplication::processEvents();
    thePaints = new PaintCounter;
    auto *area = static_cast<QAbstractScrollArea *>(w->wpText->widget());
    area->viewport()->installEventFilter(thePaints);
    return w;
}

// The section of that many millions of characters, shown with the caret in
// its middle and everything it brought drawn.
void showLong(docWindow &w, int millions)
{
    const int row = millions == 1 ? 1 : 2;
    if (w.topicsList->ListIndex() != row) {
        w.topicsList->setListIndex(row);
        w.wpText->setSelStart(int(w.wpText->Text().size() / 2));
    }
    w.wpText->widget()->setFocus();
    QApplication::processEvents();
}

void BM_SwitchToLongSection(benchmark::State &state)
{
    docWindow &w = window();
    for (auto _ : state) {
        state.PauseTiming();
        w.topicsList->setListIndex(kShortRow);
        QApplication::processEvents();
        state.ResumeTiming();
        w.topicsList->setListIndex(1);
    }
    state.counters["chars"] = double(w.wpText->Text().size());
}
BENCHMARK(BM_SwitchToLongSection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SwitchAwayFromLongSection(benchmark::State &state)
{
    docWindow &w = window();
    for (auto _ : state) {
        state.PauseTiming();
        showLong(w, 1);
        state.ResumeTiming();
        w.topicsList->setListIndex(kShortRow);
    }
}
BENCHMARK(BM_SwitchAwayFromLongSection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveUndo(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w, int(state.range(0)));
    for (auto _ : state)
        w.saveUndo();
}
BENCHMARK(BM_SaveUndo)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

// A key typed after the snapshot, then Undo and Undo again: the command
// copies what it replaces, the keystroke never does.
void BM_TypeAndUndo(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w, int(state.range(0)));
    for (auto _ : state) {
        w.saveUndo();
        typeKey(w);
        w.doUndo();
        w.doUndo();
    }
}
BENCHMARK(BM_TypeAndUndo)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

// A key typed in the middle of a long section while the user types on:
// the edit, the text-change and selection handling, the info line and the
// repaint of the text area, as the event loop delivers them.
void BM_Keystroke(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w, int(state.range(0)));
    const int paintsBefore = thePaints->paints;
    for (auto _ : state) {
        // Typing on: the last snapshot is recent. The info line is redrawn
        // too, as after an arrow key or a click.
        w.typingTime = Application::Ticks();
        w.OkayToDrawInfo = true;
        typeKey(w);
        QApplication::processEvents();
    }
    state.counters["chars"] = double(w.wpText->Text().size());
    state.counters["paints"] = double(thePaints->paints - paintsBefore) / double(state.iterations());
}
BENCHMARK(BM_Keystroke)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(50);

// The first key after a pause of more than a second, which takes the undo
// snapshot, with its display update.
void BM_KeystrokeAfterPause(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w, int(state.range(0)));
    for (auto _ : state) {
        w.typingTime = Application::Ticks() - 90;
        typeKey(w);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeAfterPause)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);

// The idle pass once typing pauses: the statistics tick recounts and draws
// the info line.
void BM_IdleAfterTyping(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.typingTime = Application::Ticks();
        typeKey(w);
        QApplication::processEvents();
        w.typingTime = Application::Ticks() - 130;
        state.ResumeTiming();
        w.statsTimer_Action();
        QApplication::processEvents();
    }
    state.counters["info"] = double(w.infoText().size());
}
BENCHMARK(BM_IdleAfterTyping)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv, [] { theWindow = makeWindow(); },
        [] {
            theWindow->closeWithoutAsking();
            delete thePaints;
        });
}
