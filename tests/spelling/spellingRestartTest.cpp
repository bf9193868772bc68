#include "app/App.h"
#include "app/Menu.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "docwindow/docWindow.h"
#include "platform/MenuBar.h"
#include "platform/ModalAnswers.h"
#include "spelling/EFSpellingClass.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"
#include "support/appSession.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Learned words and the open palette come back at the next start, in the
// same home; ignored words do not.
TEST(SpellingRestartTest, LearnedWordsAndTheOpenPaletteSurviveARestart)
{
    TempHome home;
    ModalAnswers::clear();
    runSession([](QuovelleApp &app) {
        ASSERT_TRUE(spellingModule::initialized) << "the start-up loads the shipped lists";
        ASSERT_TRUE(spellingModule::mainListsLoaded());
        EXPECT_TRUE(spellingModule::checkWord("writers", false, false));
        auto *doc = Window::create<docWindow>();
        doc->Show();
        ASSERT_TRUE(app.MenuBar()->invoke(CheckSpelling()));
        ASSERT_TRUE(spellingWindow::exists());
        EXPECT_TRUE(gSpellingPaletteOpen);
        spellingModule::addWord("Quovellish", true);
        spellingModule::addWord("zorbly", false);
        EXPECT_TRUE(spellingModule::checkWord("zorbly", false, false));
    });
    runSession([](QuovelleApp &) {
        EXPECT_TRUE(spellingModule::checkWord("Quovellish", false, false));
        EXPECT_FALSE(spellingModule::checkWord("zorbly", false, false));
        EXPECT_TRUE(gSpellingPaletteOpen);
        ASSERT_TRUE(spellingWindow::exists()) << "the palette open at quit is back";
        EXPECT_TRUE(spellingWindow::instance()->Visible());
        spellingWindow::instance()->Close();
        EXPECT_FALSE(gSpellingPaletteOpen);
    });
    runSession([](QuovelleApp &) {
        EXPECT_FALSE(spellingWindow::exists()) << "closed by the user, it stays closed";
    });
    ModalAnswers::clear();
}

} // namespace
