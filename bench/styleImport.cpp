// Import Styles... of 1,000 styles from a container document into a
// stylesheet of 1,000 whose names they all take in another letter case:
// every imported name is made unique, then the 2,000 styles are sorted.
// The second benchmark measures those two steps alone.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/styleClass.h"
#include "platform/FolderItem.h"
#include "storage/containerModule.h"
#include "text/styleDialog.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

// Builds two stylesheets whose names differ only in the case of the first letter and times
// bringing one into the other, first through a saved file and the import command, then with the
// naming and sorting functions called directly. Slot 0 of a stylesheet holds a null pointer, so
// loops over one start at 1. Each iteration starts from fresh copies made while the timer is
// paused.
constexpr int kStyles = 1000;

Stylesheet stylesNamed(const QString &stem)
{
    Stylesheet sheet{nullptr};
    // 7 and 1,000 share no factor, so each number from 0 to 999 comes up once: 0, 7, 14 up to 994,
    // then 1.
    for (int i = 0; i < kStyles; ++i) {
        auto style = std::make_shared<styleClass>();
        // Every seventh number first, so the sort has work to do.
        style->name = stem + QString::number((i * 7) % kStyles);
        style->textFont = QStringLiteral("Times");
        style->textSize = 12;
        style->fkey = i % 11 - 1;
        sheet.append(style);
    }
    return sheet;
}

// Copies the styles as well as the pointers; if they were shared, a rename in one iteration would
// reach the originals the next one starts from.
Stylesheet copied(const Stylesheet &sheet)
{
    Stylesheet copy{nullptr};
    for (qsizetype i = 1; i < sheet.size(); ++i)
        copy.append(std::make_shared<styleClass>(*sheet.at(i)));
    return copy;
}

void BM_ImportStylesFromContainer(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("styles.qv"));
    {
        auto *source = Window::create<docWindow>();
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Source");
        section->sText = std::make_shared<StyledText>();
        source->appendSection(section);
        source->theStylesheet = stylesNamed(QStringLiteral("style "));
        if (!saveContainerDocument(source, &source->storageHost(), FolderItem(path)).isEmpty())
            state.SkipWithError("the container could not be written");
        source->closeWithoutAsking();
    }
    auto *w = Window::create<docWindow>();
    const Stylesheet before = stylesNamed(QStringLiteral("Style "));
    gCurrentDoc = w;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this reset each import would add to the styles left by the last.
        w->theStylesheet = copied(before);
        state.ResumeTiming();
        ModalAnswers::pushPath(path);
        styleDialog::instance()->importStyles();
    }
    // The null in slot 0, 1,000 old styles and 1,000 imported ones make 2,001.
    if (w->theStylesheet.size() != 2 * kStyles + 1)
        state.SkipWithError("the styles were not imported");
    gCurrentDoc = nullptr;
    w->closeWithoutAsking();
}
BENCHMARK(BM_ImportStylesFromContainer)->Unit(benchmark::kMillisecond);

void BM_UniqueNamesThenSort(benchmark::State &state)
{
    const Stylesheet before = stylesNamed(QStringLiteral("Style "));
    const Stylesheet imported = stylesNamed(QStringLiteral("style "));
    for (auto _ : state) {
        state.PauseTiming();
        Stylesheet sheet = copied(before);
        const Stylesheet added = copied(imported);
        state.ResumeTiming();
        for (qsizetype i = 1; i < added.size(); ++i) {
            // The name is settled before the style joins the sheet, where it would otherwise meet
            // itself.
            added.at(i)->name = validStyleName(sheet, added.at(i)->name);
            sheet.append(added.at(i));
        }
        sortStylesheet(sheet);
        benchmark::DoNotOptimize(sheet.data());
    }
}
BENCHMARK(BM_UniqueNamesThenSort)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
