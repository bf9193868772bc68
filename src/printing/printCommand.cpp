/*
 * Carries out the steps the print commands share: choosing the header and footer pair, handing
 * over the text, settling the page setup, and opening or closing the print window. The steps pass
 * their results through globals, so their order counts: openPrintWindow checks the margins against
 * the printer that settlePageSetup makes. A Running object held for the length of a command makes
 * running() true, which is how callers keep a second command from starting.
 */
#include "printing/printCommand.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_icons.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "platform/EditField.h"
#include "platform/MsgBox.h"
#include "platform/PrinterSetup.h"
#include "platform/StyledText.h"
#include "printing/PrintDialog.h"
#include "storage/pageSetupString.h"

#include <optional>
#include <QPointer>

namespace {

constexpr double kLeastLeading = 0.5;
constexpr double kMostLeading = 5.0;
constexpr double kDefaultLeading = 1.2;

bool gPrintCommandRunning = false;

// A pair with its two definitions, whatever an earlier reader left.
void ensurePair(QList<std::shared_ptr<pSnippetClass>> &pair)
{
    while (pair.size() < 2)
        pair.append(nullptr);
    for (int k = 0; k < 2; ++k) {
        if (!pair.at(k))
            pair[k] = std::make_shared<pSnippetClass>();
    }
}

bool hasText(const std::shared_ptr<pSnippetClass> &definition)
{
    return definition && !definition->s.isEmpty() && !definition->s.at(0).isEmpty();
}

// Margins and line spacing come from documents and the preferences file:
// what no page can be laid out with refuses the job before anything is made.
std::optional<QString> refusedGeometry()
{
    if (!gPrintMargins)
        gPrintMargins = std::make_shared<MarginClass>(MarginClass{72, 72, 72, 72});
    const QString problem = PrintDialog::geometryProblem(printer->Width(), printer->Height(), *gPrintMargins,
                                                         PrintJob::largestPrintSize());
    if (!problem.isEmpty())
        return problem;
    // Written as a negation so that NaN, which fails both comparisons, also falls back to the
    // default. 0.4 and 6 become 1.2, while 0.5 and 5 stay as they are.
    if (!(gTheLeading >= kLeastLeading && gTheLeading <= kMostLeading))
        gTheLeading = kDefaultLeading;
    return std::nullopt;
}

} // namespace

namespace printCommand {

void choosePair(const DocumentModel &document)
{
    ensurePair(gPrintHeadFoot);
    // One text is enough to make the pair the document's own: with a header text but no footer
    // text, the working footer is left without text and does not take the default.
    if (!hasText(document.docHeadFoot[0]) && !hasText(document.docHeadFoot[1])) {
        ensurePair(gHeadFoot);
        copyDefaultHeadToPrintHead();
        return;
    }
    for (int k = 0; k < 2; ++k) {
        // A document without a definition prints none there.
        const std::shared_ptr<pSnippetClass> &own = document.docHeadFoot[size_t(k)];
        copyHeadFootFields(*gPrintHeadFoot[k], own ? *own : pSnippetClass());
    }
}

void keepPair(DocumentModel &document)
{
    ensurePair(gPrintHeadFoot);
    for (int k = 0; k < 2; ++k) {
        std::shared_ptr<pSnippetClass> &own = document.docHeadFoot[size_t(k)];
        if (!own)
            own = std::make_shared<pSnippetClass>();
        copyHeadFootFields(*own, *gPrintHeadFoot[k]);
    }
}

Running::Running()
{
    // A flag, not a count: only one Running may be alive at a time, since the end of either would
    // clear it for both.
    gPrintCommandRunning = true;
}

Running::~Running()
{
    gPrintCommandRunning = false;
}

bool running()
{
    return gPrintCommandRunning || PrintDialog::jobRunning();
}

void handOver(const EditField &field)
{
    gTheText = field.Text();
    gTheStyledText = std::make_shared<StyledText>(field.StyledText());
}

bool settlePageSetup()
{
    printer = std::make_shared<PrinterSetup>();
    // Stored settings that parse are used without asking. Otherwise the page setup dialog decides,
    // and its result is stored for later jobs; a cancel returns false and leaves the stored
    // settings as they were.
    if (const std::optional<PageSetupValues> values = parsePageSetupString(gPrinterSettings)) {
        printer->setPageLayout(pageLayout(*values));
        return true;
    }
    if (!printer->PageSetupDialog())
        return false;
    gPrinterSettings = pageSetupString(pageSetupValues(printer->pageLayout(), PageSetupValues{}));
    return true;
}

void openPrintWindow()
{
    if (const std::optional<QString> refusal = refusedGeometry()) {
        Beep();
        MsgBox(*refusal);
        return;
    }
    // A QPointer turns null when its window is deleted, so the check below also covers a window
    // that is already gone.
    const QPointer<PrintDialog> window(PrintDialog::instance());
    if (!window)
        return;
    // The window placed itself on the screen to fit the page; over the
    // document it would be centred again and cut off.
    if (gPrintPreview)
        window->ShowModalWithin(nullptr);
    else if (!window->isClosed())
        window->Hide();
}

void closePrintWindows()
{
    for (Window *window : Window::allWindows()) {
        if (auto *print = qobject_cast<PrintDialog *>(window))
            print->Close();
    }
}

} // namespace printCommand
