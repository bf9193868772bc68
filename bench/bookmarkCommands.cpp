// Twiddle in a shown section of 62,500 to 500,000 characters, which edits
// two characters in place whatever the length; straight quotes curled in a
// selected stretch of 1,000 to 100,000 characters of a 500,000-character
// section, which reads the text once; and Clear All Bookmarks over
// manuscripts of 250 to 1,000 sections of 1,000 words with ten bookmark
// codes in each, which makes one pass over each section.
#include "support/documentBench.h"

#include "platform/EditField.h"
#include "platform/Listbox.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kCodesPerSection = 10;

// Paragraphs of words in runs that alternate bold and plain.
StyledText section(int characters)
{
    static const QStringList words{"The", "writer", "kept", "a", "notebook", "of", "every", "scene."};
    return benchParagraphs(words, characters);
}

void BM_Twiddle(benchmark::State &state)
{
    docWindow *w = benchManuscript(1);
    w->topicsList->setListIndex(0);
    w->wpText->setStyledText(section(int(state.range(0))));
    const int middle = w->wpText->TextLength() / 2;
    for (auto _ : state) {
        w->wpText->setSelStart(middle);
        w->menuTwiddle();
    }
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_Twiddle)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_QuotesInSelection(benchmark::State &state)
{
    static const QStringList words{"\"Quoted,\"", "the", "writer's", "notebook", "said", "'so'."};
    docWindow *w = benchManuscript(1);
    w->topicsList->setListIndex(0);
    const StyledText straight = benchParagraphs(words, 500000);
    const int length = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w->wpText->setStyledText(straight);
        w->wpText->setSelStart(200000);
        w->wpText->setSelLength(length);
        state.ResumeTiming();
        w->_ConvertSmartQuotes_Action();
    }
    state.SetComplexityN(length);
    w->closeWithoutAsking();
}
BENCHMARK(BM_QuotesInSelection)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ClearAllBookmarks(benchmark::State &state)
{
    docWindow *w = benchManuscript(int(state.range(0)));
    // Ten codes spread through each section's styled text.
    std::vector<std::shared_ptr<StyledText>> marked;
    for (int i = 1; i < w->theText.size(); ++i) {
        auto styled = std::make_shared<StyledText>(*w->theText[i]->sText);
        const int step = styled->Length() / kCodesPerSection;
        for (int c = kCodesPerSection - 1; c >= 0; --c)
            styled->replaceText(c * step, 0, QStringLiteral("<bookmark Mark %1>").arg(c),
                                styled->styleAt(c * step));
        marked.push_back(styled);
    }
    w->topicsList->setListIndex(0);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 1; i < w->theText.size(); ++i) {
            w->theText[i]->sText = marked[size_t(i - 1)];
            w->theText[i]->text = marked[size_t(i - 1)]->Text();
        }
        w->oldCategory = 0;
        w->topicsList->setListIndex(0);
        state.ResumeTiming();
        w->menuClearAllBookmarks();
    }
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}
BENCHMARK(BM_ClearAllBookmarks)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
