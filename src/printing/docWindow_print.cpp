// The print commands of the document window: the text to print gathered and
// cleaned in hiddenEdit4, the header and footer pair chosen, the page setup
// settled, then the print window, which previews or prints the text.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "core/progressWindow.h"
#include "core/styledTextModule.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/StyledText.h"
#include "printing/printCommand.h"
#include "text/myEditClass.h"

#include <optional>

namespace {

// Above this many characters in the whole document the cleaning shows that
// it is working.
constexpr int kQuietCleaningLimit = 100000;
// Memory check factors of a preview and of a direct print.
constexpr int kPreviewFactor = 32;
constexpr int kPrintFactor = 192;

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

} // namespace

// While a print command runs (a preview stays open inside it) no other
// one starts, from this window or another.
bool docWindow::printJobRunning()
{
    return printCommand::running();
}

// The document's header and footer into the working pair, and back.
// A document with no header or footer text of its own prints the
// defaults, so the working pair is then the defaults.
void docWindow::copyDocHeadToPrintHead()
{
    printCommand::choosePair(*this);
}

void docWindow::copyPrintHeadToDocHead()
{
    printCommand::keepPair(*this);
}

// Print Current Section: the section selected in the list, previewed
// when gPrintPreview is set, else printed. A beep when none is selected
// or a print job is running.
void docWindow::menuPrintSection()
{
    const int row = topicsList->ListIndex();
    if (printJobRunning() || row < 0 || row + 1 >= theText.size() || !theText.at(row + 1)) {
        Beep();
        return;
    }
    printCommand::Running running;
    // Stores what the text area holds into its section first.
    topicsList->setListIndex(row);
    copyDocHeadToPrintHead();
    const QString range = gSectionRange;
    printOneSection(row + 1);
    gSectionRange = range;
    if (!gPrintPreview)
        printCommand::closePrintWindows();
}

void docWindow::printOneSection(int n)
{
    if (n < 1 || n >= theText.size() || !theText.at(n))
        return;
    const TextClass &section = *theText.at(n);
    assignStyledText(hiddenEdit4.get(), section.sText ? section.sText : std::make_shared<StyledText>());
    cleanPrintText(*this);
    printCommand::handOver(*hiddenEdit4);
    gSectionRange = section.name;
    if (!enoughRAM(int(section.text.size()), gPrintPreview ? kPreviewFactor : kPrintFactor))
        return;
    if (printCommand::settlePageSetup())
        printCommand::openPrintWindow();
}

// Print Multiple Sections and Print Preview: the sections chosen in the
// range dialog as one text, each opened by its section marker.
void docWindow::menuPrintAllSections()
{
    if (printJobRunning()) {
        Beep();
        return;
    }
    printCommand::Running running;
    if (topicsList->ListIndex() >= 0)
        topicsList->setListIndex(topicsList->ListIndex());
    copyDocHeadToPrintHead();
    loadSelectionRange();
    // The print names each section marker by its place in the range, so a
    // section that is gone leaves the range as it leaves the text.
    dropMissingSectionNames();
    if (chosenSections().isEmpty())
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
        printCommand::handOver(*hiddenEdit4);
    }
    if (printCommand::settlePageSetup())
        printCommand::openPrintWindow();
    if (!gPrintPreview)
        printCommand::closePrintWindows();
}
