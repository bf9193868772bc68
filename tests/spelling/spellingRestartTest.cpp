/*
 * Starts and quits the application several times inside one test process and checks what the
 * spelling palette and the word lists carry over. A test makes its TempHome first and then calls
 * runSession more than once, so that a later session reads what an earlier one stored there. The
 * expectations sit in the lambda given to runSession, where the module's state and the palette can
 * be asked directly. Queued dialog answers are static state, so they are cleared at both ends of a
 * test.
 */
#include "app/App.h"
#include "app/Menu.h"
#include "app/menuItemAccess.h"
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/prefsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/CheckBox.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"
#include "platform/ModalAnswers.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "spelling/EFSpellingClass.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"
#include "support/appSession.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QWidget>

namespace {

// Learned words and the open palette come back at the next start, in the
// same home; ignored words do not.
TEST(SpellingRestartTest, LearnedWordsAndTheOpenPaletteSurviveARestart)
{
    TempHome home;
    ModalAnswers::clear();
    runSession([](QuovelleApp &app) {
        // A failed ASSERT returns from this lambda only. The sessions after it still run, so one
        // early failure can bring further ones behind it.
        ASSERT_TRUE(spellingModule::initialized) << "the start-up loads the shipped lists";
        ASSERT_TRUE(spellingModule::mainListsLoaded());
        EXPECT_TRUE(spellingModule::checkWord("writers", false, false));
        auto *doc = Window::create<docWindow>();
        doc->Show();
        ASSERT_TRUE(app.MenuBar()->invoke(CheckSpelling()));
        ASSERT_TRUE(spellingWindow::exists());
        EXPECT_TRUE(gSpellingPaletteOpen);
        // The second argument decides whether the word is kept: with true it is known again in the
        // next session, with false it lasts for this one only.
        spellingModule::addWord("Quovellish", true);
        spellingModule::addWord("zorbly", false);
        // Shows that the ignored word is accepted now, so that its rejection in the next session
        // can only come from the restart.
        EXPECT_TRUE(spellingModule::checkWord("zorbly", false, false));
    });
    runSession([](QuovelleApp &) {
        EXPECT_TRUE(spellingModule::checkWord("Quovellish", false, false));
        EXPECT_FALSE(spellingModule::checkWord("zorbly", false, false));
        EXPECT_TRUE(gSpellingPaletteOpen);
        ASSERT_TRUE(spellingWindow::exists()) << "the palette open at quit is back";
        EXPECT_TRUE(spellingWindow::instance()->Visible());
        // Closing by hand clears the flag that the third session starts from. Without this step
        // the palette would come back there as well.
        spellingWindow::instance()->Close();
        EXPECT_FALSE(gSpellingPaletteOpen);
    });
    runSession([](QuovelleApp &) {
        EXPECT_FALSE(spellingWindow::exists()) << "closed by the user, it stays closed";
    });
    ModalAnswers::clear();
}

// The palette that comes back at a start opens before any document does; it
// checks whichever document is in front, and offers nothing while none is.
TEST(SpellingRestartTest, TheReopenedPaletteChecksTheFrontDocument)
{
    TempHome home;
    ModalAnswers::clear();
    runSession([](QuovelleApp &app) {
        auto *doc = Window::create<docWindow>();
        doc->Show();
        ASSERT_TRUE(app.MenuBar()->invoke(CheckSpelling()));
        // The document goes but the palette stays open, so the next session has to bring the
        // palette back while no document exists.
        doc->closeWithoutAsking();
    });
    runSession([](QuovelleApp &) {
        ASSERT_TRUE(spellingWindow::exists());
        spellingWindow &palette = *spellingWindow::instance();
        EXPECT_FALSE(palette.pbFindNext().Enabled()) << "no document, nothing to check";
        EXPECT_FALSE(palette.ckSkipCaps().Enabled());

        // Builds a document with one section and shows it. The row is chosen and onActivate called
        // by hand, so that the text is in wpText and the document counts as the front one before
        // the palette is used.
        auto open = [](const QString &text) {
            auto *doc = Window::create<docWindow>();
            auto section = std::make_shared<TextClass>();
            section->name = QStringLiteral("Chapter");
            section->text = text;
            doc->appendSection(section);
            doc->Show();
            doc->topicsList->setListIndex(0);
            doc->onActivate();
            return doc;
        };
        docWindow *first = open(QStringLiteral("the writers wroet"));
        ASSERT_TRUE(palette.pbFindNext().Enabled());
        palette.pbFindNext().Push();
        // The words "the" and "writers" are known, so the first word rejected is the one at
        // position 12.
        EXPECT_EQ(palette.stBadWord().Text(), "wroet");
        EXPECT_EQ(first->wpText->SelText(), "wroet");

        // Nothing links the palette to this document explicitly; opening and activating it has to
        // be enough to move the check away from the first.
        docWindow *second = open(QStringLiteral("a nother page"));
        palette.pbFindNext().Push();
        EXPECT_EQ(palette.stBadWord().Text(), "nother") << "the front document is checked";
        EXPECT_EQ(second->wpText->SelText(), "nother");

        second->closeWithoutAsking();
        first->closeWithoutAsking();
        // Objects given to deleteLater go when their DeferredDelete events are delivered. They are
        // sent by hand here, so that the documents are gone before the palette is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(palette.pbFindNext().Enabled());
        EXPECT_TRUE(palette.stBadWord().Text().isEmpty());
    });
    ModalAnswers::clear();
}

// A first start keeps no window's place of its own making, so the spelling
// palette opens over the document it checks.
TEST(SpellingRestartTest, AFirstStartStoresNoPlaceTheUserDidNotGive)
{
    TempHome home;
    ModalAnswers::clear();
    // An empty session: it starts and quits without opening anything, so what it stores comes from
    // the program and not from a user's action.
    runSession([](QuovelleApp &) {});
    // Reads the stored preferences back outside a session. The globals are reset after the checks,
    // so that the next session does not start from values loaded here.
    ASSERT_TRUE(loadPrefs());
    struct Place
    {
        const char *key;
        const char *stored;
    };
    for (const Place &place : {Place{"spellingwindowposition", ""}, Place{"scriptpalettelocation", ""},
                               Place{"statswindowpos", ""}, Place{"stylepalette", "F,"}})
        EXPECT_EQ(pGetDirective(QString::fromLatin1(place.key)), QString::fromLatin1(place.stored))
            << place.key;
    resetGlobalsModule();

    // The override is static and outlives the test, so it has to be taken back with nullopt at the
    // end; otherwise later tests in the process would inherit it.
    Window::setTestCanPlaceWindows(true);
    runSession([](QuovelleApp &app) {
        auto *doc = Window::create<docWindow>();
        doc->Show();
        doc->widget()->setGeometry(40, 60, 600, 420);
        ASSERT_TRUE(app.MenuBar()->invoke(CheckSpelling()));
        ASSERT_TRUE(spellingWindow::exists());
        // A QRect's right edge is inclusive: a document at x 40 and 600 wide ends at 639, so its
        // centre is 339, and the palette's centre must match that to the pixel.
        const QRect palette = spellingWindow::instance()->widget()->geometry();
        EXPECT_EQ(palette.center().x(), doc->widget()->geometry().center().x());
        EXPECT_GT(palette.top(), doc->widget()->geometry().top());
    });
    Window::setTestCanPlaceWindows(std::nullopt);
    ModalAnswers::clear();
}

} // namespace
