// Refilling the stylesheet palette for a document of 100 to 1,000 styles, as
// every activation of a document window does: one row per style with its
// picture, name, key and underline.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/styleClass.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "text/styleDialog.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadStyles(benchmark::State &state)
{
    const int styles = int(state.range(0));
    auto *w = Window::create<docWindow>();
    for (int i = 0; i < styles; ++i) {
        auto style = std::make_shared<styleClass>();
        style->name = QStringLiteral("Style %1").arg(i + 1, 4, 10, QLatin1Char('0'));
        style->textFont = i % 2 ? QStringLiteral("Geneva") : QStringLiteral("Times");
        style->textSize = 9 + i % 12;
        style->fkey = i < 10 ? i : -1;
        w->theStylesheet.append(style);
    }
    w->defaultStyle = QStringLiteral("style 0500");
    gCurrentDoc = w;
    iStylePict = NewPicture(16, 16, 32);
    styleDialog *palette = styleDialog::instance();
    palette->Show();
    for (auto _ : state) {
        palette->loadStyles();
        benchmark::DoNotOptimize(palette->styleListBox().ListCount());
    }
    state.SetComplexityN(styles);
    palette->closeWithoutAsking();
    gCurrentDoc = nullptr;
    w->closeWithoutAsking();
}
BENCHMARK(BM_LoadStyles)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
