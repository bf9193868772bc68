// The document window's Preferences command: the application preferences
// window over this document, then the saved settings put into effect. The
// look of the section lists goes to every document window; the timers, the
// clocks, the info line and the modified mark change only here.
#include "docwindow/docWindow.h"

#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "platform/Application.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/Timer.h"
#include "prefs/applicationPrefs.h"

#include <QCoreApplication>

// The application preferences over this document; what was saved takes
// effect at once.
bool docWindow::_filePreferences_Action()
{
    const int wordsPerPage = gWordsPerPage;
    applicationPrefs::instance()->ShowModal();
    if (gDialogReturn) {
        textHasChanged(true);
        if (gWordsPerPage != wordsPerPage) {
            loadInfo();
            if (appServices().statsWindowIsOpen()) {
                gatherStats(gStats.size() - 1 > 2);
                refreshStatsWindow();
            }
        }
        statsTimer->setMode(gInfoDisplay ? Timer::ModeMultiple : Timer::ModeOff);
        for (int i = 0; i < Application::WindowCount(); ++i) {
            auto *w = qobject_cast<docWindow *>(Application::Window(i));
            if (!w)
                continue;
            w->topicsList->setGridLinesHorizontal(gDisplayLines);
            w->topicsList->setTextFont(gSectionListFont);
            w->topicsList->setTextSize(gSectionListFontSize);
            w->topicsList->Refresh();
            QCoreApplication::processEvents();
        }
        preferencesSaved();
    }
    if (Application *app = Application::instance())
        app->EnableMenuItems();
    return true;
}
