#include "core/GlobalsModule.h"
#include "core/HTMLPrefsClass.h"
#include "docwindow/docWindow.h"
#include "export/HTMLExportWindow.h"
#include "platform/Keyboard.h"

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

bool docWindow::_ExportasHTML_Action()
{
    if (Keyboard::OptionKey())
        return true;
    storeShownSection(StoreShown::Selected);
    loadSelectionRange();
    if (gSectionRange.isEmpty())
        return true;
    // The window edits a copy: the document takes the options only when an
    // export runs, so a Cancel leaves them as they were.
    const HTMLPrefsClass prefs = HTMLPrefs ? *HTMLPrefs : HTMLPrefsClass();
    gHTMLExport = flag(prefs.oneFile) + QLatin1Char(',') + flag(prefs.generateTOC) + QLatin1Char(',') +
                  flag(prefs.keepFonts) + QLatin1Char(',') + flag(prefs.lcase) + QLatin1Char(',') +
                  prefs.templateName;
    gDialogReturn = false;
    HTMLExportWindow::instance()->ShowModalWithin(this);
    if (gDialogReturn)
        exportHTMLRoutine();
    return true;
}
