// A shown document window whose section holds 500,000 characters. Each key a
// writer types there, as the desktop delivers it, with the text-change and
// selection handling and the repaint it brings, must stay within a frame
// (16 ms): the key handling looks at the characters near the caret only.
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

namespace {

constexpr int kSectionLength = 500000;

// Paragraphs of 40 to 140 words in two styles, as a chapter has them.
StyledText longSection()
{
    static const QStringList words{"the",   "writer", "types", "on,", "word",
                                   "after", "word",   "into",  "the", "night."};
    StyledText styled;
    int paragraph = 0;
    while (styled.Length() < kSectionLength) {
        ++paragraph;
        QString text;
        const int count = 40 + paragraph % 100;
        for (int i = 0; i < count; ++i)
            text += words.at((paragraph + i) % words.size()) + QLatin1Char(' ');
        text += QChar(13);
        StyleRun run;
        run.setText(text);
        run.setFont(QStringLiteral("Geneva"));
        run.setSize(12);
        run.setItalic(paragraph % 7 == 0);
        styled.AppendStyleRun(run);
    }
    return styled;
}

docWindow *theWindow = nullptr;

docWindow *makeWindow()
{
    isActive = true;
    gInfoDisplay = true;
    gSmartQuotes = true;
    docWindow *w = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Chapter");
    section->sText = std::make_shared<StyledText>(longSection());
    section->text = section->sText->Text();
    w->appendSection(section);
    w->Show();
    w->topicsList->setListIndex(0);
    QApplication::processEvents();
    return w;
}

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
};

void BM_TextAreaKey(benchmark::State &state, Key key)
{
    docWindow &w = *theWindow;
    EditField &field = *w.wpText;
    // In the middle of the section, just after a word.
    int caret = field.TextLength() / 2;
    while (field.CharacterAt(caret) != QLatin1Char(' '))
        ++caret;
    field.setSelStart(caret);
    field.widget()->setFocus();
    QApplication::processEvents();
    QWidget *area = field.widget();
    const QString text = QString::fromUtf8(key.text);
    for (auto _ : state) {
        // Typing on: the last snapshot is recent.
        w.typingTime = Application::Ticks();
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, text);
        QApplication::sendEvent(area, &press);
        QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, text);
        QApplication::sendEvent(area, &release);
        QApplication::processEvents();
    }
    state.counters["chars"] = double(field.TextLength());
}
BENCHMARK_CAPTURE(BM_TextAreaKey, letter, Key{Qt::Key_E, Qt::NoModifier, "e"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_TextAreaKey, smartQuote, Key{Qt::Key_QuoteDbl, Qt::ShiftModifier, "\""})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_TextAreaKey, space, Key{Qt::Key_Space, Qt::NoModifier, " "})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_TextAreaKey, returnKey, Key{Qt::Key_Return, Qt::NoModifier, "\r"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_TextAreaKey, rightArrow, Key{Qt::Key_Right, Qt::NoModifier, ""})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_TextAreaKey, altBackspace, Key{Qt::Key_Backspace, Qt::AltModifier, ""})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_TextAreaKey, paragraphStart, Key{Qt::Key_Up, Qt::ControlModifier, ""})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv, [] { theWindow = makeWindow(); }, [] { theWindow->closeWithoutAsking(); });
}
