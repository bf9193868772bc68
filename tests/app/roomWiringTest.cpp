// The rooms' hooks on each other, all set by the one wiring: a hook left
// unset fails silently in the program (a palette that never hides, a
// document whose RTF is read into a plain field), so each is checked here.
#include "app/roomWiring.h"
#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/GlobalsModule_support.h"
#include "docwindow/docWindow.h"
#include "export/RtfEditField.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "scripting/scriptPalette.h"
#include "spelling/spellingModule.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomWiringTest, TheWiringSetsEveryHookTheRoomsAskOfEachOther)
{
    TempHome home;
    ModalAnswers::clear();
    {
        QuovelleApp app;
        Menu();
        app.addMenuHandlers();
        assignPreferenceDefaults();
        // Start from nothing, so that only the wiring can have set what follows.
        resetPaletteHooks();
        docWindow::setHiddenEditMaker({});
        setScriptPaletteFrame({});
        setSpellingStart({});
        setAppServices({});
        EXPECT_EQ(appServices().webSite(), QString());
        wireRooms();
        EXPECT_EQ(appServices().webSite(), QuovelleApp::webSite());

        const PaletteHooks &hooks = paletteHooks();
        const struct
        {
            const char *name;
            bool set;
        } palettesHooks[] = {
            {"statsWindowIsOpen", bool(hooks.statsWindowIsOpen)},
            {"setStatsTitle", bool(hooks.setStatsTitle)},
            {"updateStats", bool(hooks.updateStats)},
            {"documentTitle", bool(hooks.documentTitle)},
            {"gatherStats", bool(hooks.gatherStats)},
            {"loadStyles", bool(hooks.loadStyles)},
            {"followFrontDocument", bool(hooks.followFrontDocument)},
        };
        for (const auto &hook : palettesHooks)
            EXPECT_TRUE(hook.set) << hook.name;
        for (const char *key : kPaletteKeys)
            EXPECT_TRUE(hasPaletteWindow(QString::fromLatin1(key))) << key;

        // The document window reads RTF into the export room's field.
        QPointer<docWindow> w = Window::create<docWindow>();
        EXPECT_NE(dynamic_cast<RtfEditField *>(w->hiddenEdit.get()), nullptr);
        EXPECT_EQ(appServices().frontDocument(), w.data());

        // The preferences keep the open scripts palette's frame.
        scriptPalette::instance();
        gScriptPalette = true;
        gScriptPaletteLocation.clear();
        EXPECT_EQ(savePrefs(), QString());
        EXPECT_FALSE(gScriptPaletteLocation.isEmpty());

        // The spelling checker starts only once it is handed over, and then
        // reports the lists this empty home lacks.
        ModalAnswers::pushAcknowledge();
        initSpelling();
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList());
        wireSpellingStart();
        EXPECT_TRUE(paletteHooks().spellingInitialized);
        initSpelling();
        EXPECT_EQ(
            ModalAnswers::shownTexts(),
            QStringList{"Error: Couldn't load the dictionary files. I can't check spelling without them!"});

        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
    }
    setSpellingStart({});
    spellingModule::resetSpelling();
    resetPaletteHooks();
    resetGlobalsModule();
    ModalAnswers::clear();
}

} // namespace
