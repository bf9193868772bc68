// The statistics window with a table of 1,000 sections: listing the table
// again (as every gathering ends), and a heading click that sorts it and
// lists it in its new order.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/StatsClass.h"
#include "stats/StatsDialog.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;

// Selection, 1,000 sections of counts in no order, the whole document.
void fillTable()
{
    QList<std::shared_ptr<StatsClass>> table;
    const auto add = [&table](StatsClass::Role role, const QString &name, int n) {
        auto row = std::make_shared<StatsClass>();
        row->role = role;
        row->name = name;
        row->chars = n * 6;
        row->words = n;
        row->lines = n / 40;
        row->sentences = n / 12;
        row->pages = n / 250 + 1;
        table.append(row);
    };
    add(StatsClass::Role::Selection, QStringLiteral("Selection"), 0);
    for (int i = 0; i < kRows; ++i)
        add(StatsClass::Role::Section, QStringLiteral("Chapter %1").arg(i + 1), (i * 7919) % 100003);
    add(StatsClass::Role::AllSections, QStringLiteral("All Sections"), 50000000);
    gStats = table;
}

void BM_RefillTable(benchmark::State &state)
{
    gCurrentDoc = nullptr;
    fillTable();
    StatsDialog *window = StatsDialog::instance();
    for (auto _ : state)
        window->update();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RefillTable)->Unit(benchmark::kMillisecond);

// Each click starts from the unsorted table: the bubble sort's worst work.
void BM_SortTableByWords(benchmark::State &state)
{
    gCurrentDoc = nullptr;
    StatsDialog *window = StatsDialog::instance();
    for (auto _ : state) {
        state.PauseTiming();
        fillTable();
        state.ResumeTiming();
        window->sortColumns(2);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortTableByWords)->Unit(benchmark::kMillisecond);

void BM_SortTableByTitle(benchmark::State &state)
{
    gCurrentDoc = nullptr;
    StatsDialog *window = StatsDialog::instance();
    for (auto _ : state) {
        state.PauseTiming();
        fillTable();
        state.ResumeTiming();
        window->sortColumns(0);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortTableByTitle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, {}, [] {
        if (StatsDialog::exists())
            StatsDialog::instance()->closeWithoutAsking();
    });
}
