#include "app/roomWiring.h"

#include "app/App.h"
#include "core/appServices.h"
#include "docwindow/docWindow.h"
#include "export/RtfEditField.h"
#include "scripting/scriptPalette.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"
#include "stats/statisticsHooks.h"
#include "stats/StatsDialog.h"
#include "text/styleDialog.h"

namespace {

// The application's side: its version, its windows and the commands the
// other rooms' windows hand to it. What needs the application object does
// nothing once it is gone.
AppServices applicationServices()
{
    AppServices services;
    services.shortVersion = &QuovelleApp::ShortVersion;
    services.majorVersion = &QuovelleApp::MajorVersion;
    services.minorVersion = &QuovelleApp::MinorVersion;
    services.bugVersion = &QuovelleApp::BugVersion;
    services.longVersion = &QuovelleApp::LongVersion;
    services.version = [] { return theApp() ? theApp()->Version : QString(); };
    services.webSite = &QuovelleApp::webSite;
    services.launchItem = [](const FolderItem &item) {
        QuovelleApp *app = theApp();
        return app && app->launchItem ? app->launchItem(item) : item.Launch(true);
    };
    services.frontDocument = &QuovelleApp::returnFrontDoc;
    services.documentWindows = &QuovelleApp::returnDocWindows;
    services.placePalette = &QuovelleApp::placePalette;
    services.adjustWindowSize = &QuovelleApp::adjustWindowSize;
    services.statsWindowIsOpen = [] { return theApp() && theApp()->statsWindowIsOpen(); };
    services.showStylePalette = [] {
        if (QuovelleApp *app = theApp())
            app->showStylePalette();
    };
    services.showHelp = [](bool scripting) {
        if (QuovelleApp *app = theApp())
            app->showHelp(scripting);
    };
    services.newDocument = [] {
        if (QuovelleApp *app = theApp())
            app->newDoc();
    };
    services.runScript = [](const QString &name, const QString &source) {
        if (QuovelleApp *app = theApp())
            app->runScript(name, source);
    };
    services.savePrefs = [] { return theApp() ? theApp()->savePrefs() : QString(); };
    return services;
}

} // namespace

void wireRooms()
{
    setAppServices(applicationServices());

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

    // Scripting: the scripts palette shows and hides with the others, offers
    // its commands while a document is open, and gives the preferences its
    // frame.
    scriptPalette::registerPalette();

    // Spelling: the palette follows the front document.
    spellingWindow::registerPalette();
}

void wireSpellingStart()
{
    spellingModule::registerSpellingStart();
}
