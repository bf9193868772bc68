// A novel of 300 sections and 1,200,000 characters (4,000 a section, in runs
// of 100): switching between two sections, merging all 300, joining all
// into the work field, and naming a section among 1,000 "Untitled N". Each
// is linear in the text it moves; the switch stays well under a frame.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "sections/RangeDialog.h"
#include "text/myEditClass.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds documents of generated sections and drives the real window through the operations being
// timed. Each benchmark creates its own document, keeps the building outside the measured part,
// and closes the window itself at the end. Sections are generated from their number and character
// positions alone, so every run works on the same text. Combining also depends on a global range
// of section names, which has to be set before the call.
constexpr int kCharsPerSection = 4000;
constexpr int kCharsPerRun = 100;

// Fills the section with 40 runs, then copies the plain text out of the styled text so that the
// two agree.
std::shared_ptr<TextClass> section(int number)
{
    auto made = std::make_shared<TextClass>();
    made->name = QStringLiteral("Chapter %1").arg(number);
    made->sText = std::make_shared<StyledText>();
    for (int at = 0; at < kCharsPerSection; at += kCharsPerRun) {
        QString text;
        text.reserve(kCharsPerRun);
        for (int i = 0; i < kCharsPerRun; ++i) {
            const int c = at + i;
            // c is the position in the whole section, so the pattern carries on across run
            // borders. A CR falls on every 800th character (799, 1599, up to 3999), giving five
            // paragraphs, the last one ended too. Elsewhere every sixth character is a blank and
            // the rest are letters.
            text += (c + 1) % 800 == 0 ? QChar(13) : c % 6 == 5 ? QChar(u' ') : QChar(u'a' + c % 26);
        }
        StyleRun run;
        run.setText(text);
        // Runs 0, 3, 6 and so on are Geneva and the others Monaco; runs 0, 7, 14 and so on are
        // italic. Neighbours such as 1 and 2 therefore share a style, while most borders change
        // it.
        run.setFont((at / kCharsPerRun) % 3 ? QStringLiteral("Monaco") : QStringLiteral("Geneva"));
        run.setSize(12);
        run.setItalic((at / kCharsPerRun) % 7 == 0);
        made->sText->AppendStyleRun(run);
    }
    made->text = made->sText->Text();
    return made;
}

// The caller has to close the returned window.
docWindow *novel(int sections)
{
    docWindow *w = Window::create<docWindow>();
    for (int i = 1; i <= sections; ++i)
        w->appendSection(section(i));
    return w;
}

// Starts at 1 because slot 0 of theText is not one of the appended sections. The names are joined
// with tabs, so no name may contain one.
QString allNames(const docWindow &w)
{
    QStringList names;
    for (qsizetype i = 1; i < w.theText.size(); ++i)
        names << w.theText.at(i)->name;
    return names.join(QChar(9));
}

void BM_SectionSwitch(benchmark::State &state)
{
    docWindow *w = novel(300);
    w->Show();
    // Row 0 is selected and its events are handled before the timing, so the first timed pass,
    // which goes to row 1, is already a real change.
    w->topicsList->setListIndex(0);
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        // Alternates 1, 0, 1, 0, so no pass selects the row that is already selected.
        row = 1 - row;
        w->topicsList->setListIndex(row);
    }
    state.counters["chars"] = double(w->wpText->Text().size());
    w->closeWithoutAsking();
}
BENCHMARK(BM_SectionSwitch)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_MergeAll(benchmark::State &state)
{
    const int sections = int(state.range(0));
    for (auto _ : state) {
        // Merging uses up the sections, so each pass needs a new document, built while the clock
        // is stopped.
        state.PauseTiming();
        docWindow *w = novel(sections);
        w->topicsList->setListIndex(0);
        // The answer has to be in place before the menu command that asks for the range.
        answerRangeWithEverySection();
        state.ResumeTiming();
        w->menuMergeSections();
        state.PauseTiming();
        // Slot 0 and the one merged section make 2. The check runs with the clock stopped.
        if (w->theText.size() != 2)
            state.SkipWithError("the merge left more than one section");
        w->closeWithoutAsking();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeAll)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

void BM_CombineAll(benchmark::State &state)
{
    docWindow *w = novel(int(state.range(0)));
    // Names every section of this document, so it must be set again for each size.
    gSectionRange = allNames(*w);
    w->exportKind = QStringLiteral("TEXT");
    for (auto _ : state)
        w->combineSections();
    state.counters["chars"] = double(w->hiddenEdit4->Text().size());
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
    QApplication::processEvents();
}
BENCHMARK(BM_CombineAll)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5)->Complexity();

void BM_ReturnValidName(benchmark::State &state)
{
    docWindow *w = Window::create<docWindow>();
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto made = std::make_shared<TextClass>();
        // With 1,000 sections the names are "Untitled" and "Untitled 1" to "Untitled 999", without
        // a gap. The name asked for below is therefore taken, and so is every number under 1,000.
        made->name = i == 0 ? QStringLiteral("Untitled") : QStringLiteral("Untitled %1").arg(i);
        w->appendSection(made);
    }
    // The returned name is not given to any section, so each pass searches the same set of names.
    for (auto _ : state)
        benchmark::DoNotOptimize(w->returnValidName(QStringLiteral("Untitled")));
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
    QApplication::processEvents();
}
BENCHMARK(BM_ReturnValidName)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
