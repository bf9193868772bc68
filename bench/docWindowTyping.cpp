// A document window holding one long section: 1,000,000 characters in
// 10,000 style runs, a paragraph every 1,000 characters. Switching to it,
// taking and restoring its undo snapshot, and one keystroke with the live
// statistics on must each stay quick enough for typing; the keystroke within
// a frame (16 ms).
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "spelling/EFSpellingClass.h"

#include <benchmark/benchmark.h>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

constexpr int kRuns = 10000;
constexpr int kCharsPerRun = 100;
constexpr int kCharsPerParagraph = 1000;

StyledText longSection()
{
    StyledText styled;
    for (int index = 0; index < kRuns; ++index) {
        QString text;
        text.reserve(kCharsPerRun);
        while (text.size() < kCharsPerRun) {
            const int at = index * kCharsPerRun + int(text.size());
            if ((at + 1) % kCharsPerParagraph == 0)
                text += QChar(13);
            else if (at % 6 == 5)
                text += QLatin1Char(' ');
            else
                text += QChar(u'a' + at % 26);
        }
        StyleRun run;
        run.setText(text);
        run.setFont(index % 3 == 0 ? QStringLiteral("Geneva") : QStringLiteral("Monaco"));
        run.setSize(10 + index % 5);
        run.setBold(index % 2 == 1);
        run.setItalic(index % 7 == 0);
        styled.AppendStyleRun(run);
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

// One window for the whole run, made in main.
docWindow *theWindow = nullptr;

docWindow &window()
{
    return *theWindow;
}

// As a writer has it: a shown document window with the long section and a
// short one.
docWindow *makeWindow()
{
    isActive = true;
    gInfoDisplay = true;
    docWindow *w = Window::create<docWindow>();
    w->appendSection(section(QStringLiteral("Long"), longSection()));
    StyledText shortText;
    shortText.setText(QStringLiteral("A short section."));
    w->appendSection(section(QStringLiteral("Short"), shortText));
    w->Show();
    QApplication::processEvents();
    return w;
}

void showLong(docWindow &w)
{
    if (w.topicsList->ListIndex() != 0)
        w.topicsList->setListIndex(0);
}

void BM_SwitchToLongSection(benchmark::State &state)
{
    docWindow &w = window();
    for (auto _ : state) {
        state.PauseTiming();
        w.topicsList->setListIndex(1);
        QApplication::processEvents();
        state.ResumeTiming();
        w.topicsList->setListIndex(0);
    }
    state.counters["chars"] = double(w.wpText->Text().size());
}
BENCHMARK(BM_SwitchToLongSection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SwitchAwayFromLongSection(benchmark::State &state)
{
    docWindow &w = window();
    for (auto _ : state) {
        state.PauseTiming();
        showLong(w);
        QApplication::processEvents();
        state.ResumeTiming();
        w.topicsList->setListIndex(1);
    }
}
BENCHMARK(BM_SwitchAwayFromLongSection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveUndo(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w);
    for (auto _ : state)
        w.saveUndo();
}
BENCHMARK(BM_SaveUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveUndoAndUndo(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w);
    for (auto _ : state) {
        w.saveUndo();
        w.doUndo();
    }
}
BENCHMARK(BM_SaveUndoAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

// A key typed in the middle of the section, with the text-change handling
// and, for argument 1, the statistics the info line shows.
void BM_Keystroke(benchmark::State &state)
{
    docWindow &w = window();
    showLong(w);
    w.wpText->setSelStart(int(w.wpText->Text().size() / 2));
    QWidget *area = w.wpText->widget();
    area->setFocus();
    for (auto _ : state) {
        // Keys, clicks and the pointer give the statistics their go; without
        // it the figure is the edit and its bookkeeping alone.
        w.OkayToDrawInfo = state.range(0) != 0;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(area, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(area, &release);
    }
    state.counters["info"] = double(w.infoText().size());
}
BENCHMARK(BM_Keystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv, [] { theWindow = makeWindow(); }, [] { theWindow->closeWithoutAsking(); });
}
