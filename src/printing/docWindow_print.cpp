// The print commands of the document window: the text to print gathered and
// cleaned in hiddenEdit4, the header and footer pair chosen, the page setup
// settled, then the print window, which previews or prints the text.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_icons.h"
#include "core/GlobalsModule_support.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "core/styledTextModule.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/PrinterSetup.h"
#include "platform/StyledText.h"
#include "printing/PrintDialog.h"
#include "storage/pageSetupString.h"
#include "text/myEditClass.h"

#include <optional>
#include <QPointer>

namespace {

// Above this many characters in the whole document the cleaning shows that
// it is working.
constexpr int kQuietCleaningLimit = 100000;
// Memory check factors of a preview and of a direct print.
constexpr int kPreviewFactor = 32;
constexpr int kPrintFactor = 192;
constexpr double kLeastLeading = 0.5;
constexpr double kMostLeading = 5.0;
constexpr double kDefaultLeading = 1.2;

bool gPrintCommandRunning = false;

// Marks a print command as running for as long as it lasts, preview included.
class RunningCommand
{
public:
    RunningCommand() { gPrintCommandRunning = true; }
    ~RunningCommand() { gPrintCommandRunning = false; }
    RunningCommand(const RunningCommand &) = delete;
    RunningCommand &operator=(const RunningCommand &) = delete;
};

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

// Insert codes expanded, then bookmarks (a "<tab>" becoming a TAB), links
// and the marked-HTML markers gone; page breaks and centring stay for the
// layout.
void cleanPrintText(docWindow &w)
{
    w.nestedCount = 0;
    w.HTMLHandleInsert();
    w.removeBookmarkCodes();
    w.removeInsertCodes();
    w.removeHCodes();
}

void takePrintText(docWindow &w)
{
    gTheText = w.hiddenEdit4->Text();
    gTheStyledText = std::make_shared<StyledText>(w.hiddenEdit4->StyledText());
}

// A new page setup for this job from the one in force; the dialog when none
// is in force or the one in force is not ours to read. False on Cancel.
bool settlePageSetup()
{
    printer = std::make_shared<PrinterSetup>();
    if (const std::optional<PageSetupValues> values = parsePageSetupString(gPrinterSettings)) {
        printer->setPageLayout(pageLayout(*values));
        return true;
    }
    if (!printer->PageSetupDialog())
        return false;
    gPrinterSettings = pageSetupString(pageSetupValues(printer->pageLayout(), PageSetupValues{}));
    return true;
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
    if (!(gTheLeading >= kLeastLeading && gTheLeading <= kMostLeading))
        gTheLeading = kDefaultLeading;
    return std::nullopt;
}

// The print window does the whole job while it is made: the preview then
// waits for the user, a direct print is over.
void openPrintWindow()
{
    if (const std::optional<QString> refusal = refusedGeometry()) {
        Beep();
        MsgBox(*refusal);
        return;
    }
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

} // namespace

bool docWindow::printJobRunning()
{
    return gPrintCommandRunning || PrintDialog::jobRunning();
}

void docWindow::copyDocHeadToPrintHead()
{
    ensurePair(gPrintHeadFoot);
    if (!hasText(docHeadFoot[0]) && !hasText(docHeadFoot[1])) {
        ensurePair(gHeadFoot);
        copyDefaultHeadToPrintHead();
        return;
    }
    for (int k = 0; k < 2; ++k) {
        // A document without a definition prints none there.
        const std::shared_ptr<pSnippetClass> &own = docHeadFoot[size_t(k)];
        copyHeadFootFields(*gPrintHeadFoot[k], own ? *own : pSnippetClass());
    }
}

void docWindow::copyPrintHeadToDocHead()
{
    ensurePair(gPrintHeadFoot);
    for (int k = 0; k < 2; ++k) {
        std::shared_ptr<pSnippetClass> &own = docHeadFoot[size_t(k)];
        if (!own)
            own = std::make_shared<pSnippetClass>();
        copyHeadFootFields(*own, *gPrintHeadFoot[k]);
    }
}

void docWindow::menuPrintSection()
{
    const int row = topicsList->ListIndex();
    if (printJobRunning() || row < 0 || row + 1 >= theText.size() || !theText.at(row + 1)) {
        Beep();
        return;
    }
    RunningCommand running;
    // Stores what the text area holds into its section first.
    topicsList->setListIndex(row);
    copyDocHeadToPrintHead();
    const QString range = gSectionRange;
    printOneSection(row + 1);
    gSectionRange = range;
    if (!gPrintPreview)
        closePrintWindows();
}

void docWindow::printOneSection(int n)
{
    if (n < 1 || n >= theText.size() || !theText.at(n))
        return;
    const TextClass &section = *theText.at(n);
    assignStyledText(hiddenEdit4.get(), section.sText ? section.sText : std::make_shared<StyledText>());
    cleanPrintText(*this);
    takePrintText(*this);
    gSectionRange = section.name;
    if (!enoughRAM(int(section.text.size()), gPrintPreview ? kPreviewFactor : kPrintFactor))
        return;
    if (settlePageSetup())
        openPrintWindow();
}

void docWindow::menuPrintAllSections()
{
    if (printJobRunning()) {
        Beep();
        return;
    }
    RunningCommand running;
    if (topicsList->ListIndex() >= 0)
        topicsList->setListIndex(topicsList->ListIndex());
    copyDocHeadToPrintHead();
    loadSelectionRange();
    // The print names each section marker by its place in the range, so a
    // section that is gone leaves the range as it leaves the text.
    dropMissingSectionNames();
    if (gSectionRange.isEmpty())
        return;
    exportKind = QStringLiteral("PRINT");
    // Stopped, nothing is printed.
    if (!combineSections())
        return;
    {
        std::optional<ProgressScope> progress;
        if (returnTotalBytes() > kQuietCleaningLimit)
            progress.emplace(QStringLiteral("Processing..."), QString(), 0);
        cleanPrintText(*this);
        takePrintText(*this);
    }
    if (settlePageSetup())
        openPrintWindow();
    if (!gPrintPreview)
        closePrintWindows();
}
