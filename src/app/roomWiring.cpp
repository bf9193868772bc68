#include "app/roomWiring.h"

#include "docwindow/compatibilityModule.h"
#include "docwindow/docWindow.h"
#include "export/RtfEditField.h"
#include "scripting/scriptPalette.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"
#include "stats/statisticsHooks.h"
#include "stats/StatsDialog.h"
#include "text/styleDialog.h"

void wireRooms()
{
    // Export: every document window reads RTF into its hidden field.
    docWindow::setHiddenEditMaker([] { return std::make_unique<RtfEditField>(); });

    // Text: the style palette names and sorts styles for the document
    // readers, and refills its list for the palette refresh.
    styleDialog::registerForwarders();
    styleDialog::registerPalette();

    // Statistics: the count of the front document and the statistics
    // window for the palette refresh.
    registerStatisticsHooks();
    StatsDialog::registerPaletteHooks();

    // Scripting: the scripts palette shows and hides with the others and
    // gives the preferences its frame.
    scriptPalette::registerPalette();

    // Spelling: the palette follows the front document, and the refresh
    // asks whether the checker has started.
    spellingWindow::registerPalette();
}

void wireSpellingStart()
{
    spellingModule::registerSpellingStart();
}
