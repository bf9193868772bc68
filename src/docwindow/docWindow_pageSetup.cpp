// Page Setup: the system's dialog on the page setup every window shares.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "platform/PageSetupDialog.h"
#include "storage/pageSetupString.h"

bool docWindow::_FilePageSetup_Action()
{
    // A text that is not ours (another system's, or damaged) cannot be shown:
    // the dialog opens on the defaults, and only OK replaces the text.
    const PageSetupValues current = parsePageSetupString(gPrinterSettings).value_or(PageSetupValues{});
    QPageLayout layout = pageLayout(current);
    if (!PageSetupDialog::run(layout))
        return true;
    // A setting of the session, carried by the next save; it changes nothing
    // in this document, which stays as modified as it was.
    gPrinterSettings = pageSetupString(pageSetupValues(layout, current));
    return true;
}
