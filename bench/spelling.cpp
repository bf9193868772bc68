// The spelling checker. Loading the shipped word list and its index with a
// user list of 10,000 words; the Check Spelling walk, Find Next pressed in the
// shown palette over a shown document, through one section of 1,000,000
// words that are all known (it covers the text twice before its message,
// within 1 s) and over the same section with one rejected word at its end; the
// text area's contextual menu with the caret at the end of a section of
// 1,000,000 characters, which must stay far inside a frame (16 ms); and the
// unknown words of a document of 1,000,000 words, as doc-dump --spell lists
// them, within 0.25 s.
#include "support/documentBench.h"

#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/ContextualMenu.h"
#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/PushButton.h"
#include "platform/StyledText.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kUserWords = 10000;
constexpr int kSectionWords = 1000000;
constexpr int kMenuSectionLength = 1000000;

const QString kLists = QStringLiteral(QV_PACKAGED_LISTS);
QTemporaryDir *userFolder = nullptr;

QString userList()
{
    return userFolder->filePath(QStringLiteral("userdictionary.txt"));
}

void start()
{
    spellingModule::resetSpelling();
    spellingModule::initSpellingSystem(FolderItem(kLists + QStringLiteral("/EnglishUS.txt")),
                                       FolderItem(kLists + QStringLiteral("/EnglishUSdx.txt")),
                                       FolderItem(userList()));
}

void BM_LoadShippedLists(benchmark::State &state)
{
    for (auto _ : state)
        start();
    if (!spellingModule::mainListsLoaded() ||
        !spellingModule::checkWord(QStringLiteral("Quovellian9999"), false, false))
        state.SkipWithError("the lists did not load");
}
BENCHMARK(BM_LoadShippedLists)->Unit(benchmark::kMillisecond)->Iterations(10);

// A section of known words, some capitalised, with punctuation and
// paragraph breaks, about six characters a word.
QString knownSection(int words)
{
    static const QStringList kWords{"The",   "writer", "types",  "on,",   "word",  "after", "word",
                                    "into",  "the",    "night.", "Pages", "turn;", "she",   "doesn't",
                                    "stop.", "Her",    "novel",  "grows", "every", "day"};
    QString text;
    text.reserve(words * 7);
    for (int i = 0; i < words; ++i) {
        text += kWords.at(i % kWords.size());
        text += (i % 12 == 11) ? QChar(13) : QChar(' ');
    }
    return text;
}

// The walk as the user starts it: Find Next pressed in the shown palette,
// over the front document's shown text area, progress bar and all.
void BM_WalkSection(benchmark::State &state, bool rejectedAtEnd)
{
    start();
    QString text = knownSection(kSectionWords);
    if (rejectedAtEnd)
        text += QStringLiteral("wrongg");
    docWindow *w = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Chapter");
    section->text = text;
    w->appendSection(section);
    w->Show();
    w->topicsList->setListIndex(0);
    w->onActivate();
    spellingWindow *palette = spellingWindow::instance();
    palette->init(w->wpText.get());
    palette->Show();
    QApplication::processEvents();
    EditField &field = *w->wpText;
    for (auto _ : state) {
        field.setSelStart(0);
        if (!rejectedAtEnd)
            ModalAnswers::pushAcknowledge();
        palette->pbFindNext().Push();
    }
    if (rejectedAtEnd && field.SelText() != QLatin1String("wrongg"))
        state.SkipWithError("the walk did not stop at the rejected word");
    if (!rejectedAtEnd &&
        ModalAnswers::shownTexts().value(0) != QLatin1String("There are no mispelled words."))
        state.SkipWithError("the walk did not end with its message");
    ModalAnswers::clear();
    state.counters["chars"] = double(text.size());
    palette->Close();
    w->closeWithoutAsking();
    QApplication::processEvents();
}
BENCHMARK_CAPTURE(BM_WalkSection, allKnown, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WalkSection, rejectedAtEnd, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// What doc-dump --spell does after loading: every unknown word of a
// document of 1,000,000 words, each once.
void BM_UnknownWordsOfADocument(benchmark::State &state)
{
    start();
    const QString text = knownSection(kSectionWords) + QStringLiteral(" wrongg teh");
    qsizetype found = 0;
    for (auto _ : state)
        found = spellingModule::unknownWords(text).size();
    if (found != 2)
        state.SkipWithError("the unknown words were not found");
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_UnknownWordsOfADocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ContextMenuAtTheEnd(benchmark::State &state)
{
    start();
    docWindow *w = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Chapter");
    section->sText = std::make_shared<StyledText>(
        benchParagraphs({"the", "writer", "types", "on,", "word", "after", "word", "into", "teh", "night."},
                        kMenuSectionLength));
    section->text = section->sText->Text();
    w->appendSection(section);
    w->Show();
    w->topicsList->setListIndex(0);
    QApplication::processEvents();
    EditField &field = *w->wpText;
    for (auto _ : state) {
        field.setSelStart(field.TextLength() - 1);
        ContextualMenu::push([](MenuItem &) -> MenuItem * { return nullptr; });
        field.contextualClick(1, 1);
    }
    state.counters["chars"] = double(field.TextLength());
    w->closeWithoutAsking();
}
BENCHMARK(BM_ContextMenuAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    userFolder = &folder;
    {
        QFile file(userList());
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < kUserWords; ++i)
            file.write(QStringLiteral("Quovellian%1\n").arg(i).toUtf8());
    }
    const int status = runDocumentBenchmarks(argc, argv);
    spellingModule::resetSpelling();
    return status;
}
