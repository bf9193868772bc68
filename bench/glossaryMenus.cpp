// The first document window of a start-up with a glossary of 20,000 to
// 120,000 entries: its toolbar's Glossary button and the menu bar's list of
// glossary items are made from the glossary as the window opens and the
// menus are first brought up to date. Both menus grow with the glossary;
// their cost should grow no faster than it.
#include "support/documentBench.h"

#include "app/dynamicMenuItems.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/glossaryClass.h"
#include "platform/Application.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"
#include "platform/ToolbarItem.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEvent>

namespace {

void fillGlossary(int entries)
{
    gGlossaryItems.resize(1);
    for (int i = 1; i <= entries; ++i)
        gGlossaryItems.append(std::make_shared<glossaryClass>(
            glossaryClass{QStringLiteral("entry %1").arg(i), QStringLiteral("expansion %1").arg(i)}));
}

void BM_FirstWindowGlossaryMenus(benchmark::State &state)
{
    const int entries = int(state.range(0));
    MenuBar &bar = *Application::instance()->MenuBar();
    for (auto _ : state) {
        state.PauseTiming();
        fillGlossary(entries);
        state.ResumeTiming();
        auto *w = Window::create<docWindow>();
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Chapter");
        section->sText = std::make_shared<StyledText>();
        w->appendSection(section);
        w->Show();
        w->topicsList->setListIndex(0);
        QCoreApplication::processEvents();
        bar.EnableMenuItems();
        state.PauseTiming();
        if (glossaryMenuItem(entries) == nullptr || w->glossaryButton->Menu()->Count() != entries)
            qFatal("the glossary menus do not list all %d entries", entries);
        w->closeWithoutAsking();
        // The next start begins with empty menus again.
        gGlossaryItems.resize(1);
        rebuildMenuItemArray(QStringLiteral("glossaryMenuItem"), {});
        gGlossaryMenuItems.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

BENCHMARK(BM_FirstWindowGlossaryMenus)
    ->Arg(20000)
    ->Arg(60000)
    ->Arg(120000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
