// The header and footer preview redrawn as after each keystroke: a text of
// 100 characters holding every token, in a bold 18-point font, with the rule.
#include "support/documentBench.h"

#include "core/PrintGlobals.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/PopupMenu.h"
#include "printing/HeadFootDialog.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UpdatePreview(benchmark::State &state)
{
    // Both lists are filled before the dialog is fetched, so anything it reads from them finds two
    // fresh objects, not null pointers.
    gHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    gPrintHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    HeadFootDialog *dialog = HeadFootDialog::instance();
    QString text = QStringLiteral("Left #d #D #t #T<TAB>Centre #p #P ## #s #S<TAB>Right #s of ## at #t");
    // The literal is 67 characters, with <TAB> spelt out as five plain ones, so a limit of 100
    // adds 33 letters.
    while (text.size() < HeadFootDialog::kLimit)
        text += QLatin1Char('x');
    dialog->TextField[0]->setText(text);
    dialog->PopupSize[0]->setListIndex(7);
    dialog->CheckBold[0]->setValue(true);
    dialog->CheckDivider[0]->setValue(true);
    dialog->PopupLineSize[0]->setListIndex(3);
    // The settings above are made once, outside the timing, and stay the same, so each pass
    // redraws the same content.
    for (auto _ : state)
        dialog->updatePreview();
    benchmark::DoNotOptimize(dialog->drawnParts.size());
}
BENCHMARK(BM_UpdatePreview)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, {}, [] {
        // A run whose filter leaves the benchmark out never fetches the dialog, hence the check
        // before instance().
        if (HeadFootDialog::exists())
            HeadFootDialog::instance()->closeWithoutAsking();
    });
}
