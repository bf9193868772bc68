// A shown document window whose section holds 500,000 characters, with an
// application glossary of 200 entries and 2,000 support-folder entries. A
// blank typed after an abbreviation expands it within a frame (16 ms): the
// expansion reads the 51 characters before the caret, never the section.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/Application.h"
#include "platform/Dictionary.h"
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
constexpr int kEntries = 200;
constexpr int kSupportEntries = 2000;

docWindow *theWindow = nullptr;

docWindow *makeWindow()
{
    isActive = true;
    gInfoDisplay = true;
    gAutoExpandGlossary = true;
    gGlobalGlossaryExpand = true;
    // The abbreviation being typed is the last entry, so every look-up
    // walks the whole glossary; its expansion ends in the abbreviation
    // again, so each blank expands anew.
    for (int i = 1; i < kEntries; ++i)
        gGlossaryItems.append(std::make_shared<glossaryClass>(
            glossaryClass{QStringLiteral("abbr%1").arg(i), QStringLiteral("expansion %1").arg(i)}));
    gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{"sig", "Yours,\x07sig"}));
    gGlobalGlossaryDictionary = std::make_shared<Dictionary>();
    for (int i = 0; i < kSupportEntries; ++i)
        gGlobalGlossaryDictionary->setValue(QStringLiteral("Support%1").arg(i),
                                            QStringLiteral("support text"));

    docWindow *w = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Chapter");
    static const QStringList words{"the",   "writer", "types", "on,", "word",
                                   "after", "word",   "into",  "the", "night."};
    section->sText = std::make_shared<StyledText>(benchParagraphs(words, kSectionLength));
    section->text = section->sText->Text();
    w->appendSection(section);
    w->Show();
    w->topicsList->setListIndex(0);
    QApplication::processEvents();
    return w;
}

void sendKey(QWidget *area, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(area, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(area, &release);
}

// A blank typed in the middle of the section, after word, which stands
// alone after a blank.
void BM_BlankAfterWord(benchmark::State &state, const char *word)
{
    docWindow &w = *theWindow;
    EditField &field = *w.wpText;
    int caret = field.TextLength() / 2;
    while (field.CharacterAt(caret) != QLatin1Char(' '))
        ++caret;
    field.setSelStart(caret + 1);
    field.setSelText(QString::fromLatin1(word));
    field.widget()->setFocus();
    QApplication::processEvents();
    QWidget *area = field.widget();
    const int before = field.TextLength();
    for (auto _ : state) {
        // Typing on: the last snapshot is recent.
        w.typingTime = Application::Ticks();
        sendKey(area, Qt::Key_Space, QStringLiteral(" "));
        QApplication::processEvents();
    }
    state.counters["chars"] = double(field.TextLength());
    state.counters["grown"] = double(field.TextLength() - before);
}
BENCHMARK_CAPTURE(BM_BlankAfterWord, expands, "sig")->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_BlankAfterWord, matchesNothing, "word")->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(
        argc, argv, [] { theWindow = makeWindow(); }, [] { theWindow->closeWithoutAsking(); });
}
