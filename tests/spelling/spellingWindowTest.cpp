/*
 * Drives the spelling palette against the text field of a real document window: buttons are
 * pushed, keys sent and the resulting selection, labels and messages read back. The usual path is
 * showText, then findNext, then an action on the word found, which itself goes on to the next one.
 * Dialogs are answered from the ModalAnswers queue, so an expected message needs an
 * acknowledgement queued before the push. Later tests close the palette and ask instance() for a
 * new one to check where it opens and which field it is linked to.
 */
#include "spelling/spellingWindow.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule_support.h"
#include "docwindow/docWindowFixture.h"
#include "platform/CheckBox.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include "support/manualPage.h"
#include "support/spellingLists.h"
#include <QGuiApplication>
#include <QScreen>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Compared with the whole message, letter for letter, so it has to change together with the text
// that the palette shows.
const QString kNoErrors = "There are no mispelled words.";

// Adds a shown section, a small word list and a palette linked to the section's text field to the
// document window fixture. The palette and the list are made anew for each test.
class SpellingWindowTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the window and the home used below are set up by the base fixture.
        DocWindowTest::SetUp();
        ModalAnswers::setTestMode(true);
        addSection("One");
        showSection(1);
        // Returns the path of the user's word file, which the test of Learn reads back. The list
        // holds "well" and "known" but not the hyphenated word, and "NASA" but not "NASAX".
        userList = startSpelling(home->path() + "/lists",
                                 {"good", "words", "here", "the", "quick", "brown", "well", "known", "NASA"});
        palette = spellingWindow::instance();
        palette->init(w->wpText.get());
    }
    void TearDown() override
    {
        // The lists and the start function are module-wide, so both are cleared before the base
        // fixture takes down the window and the home.
        spellingModule::resetSpelling();
        setSpellingStart({});
        DocWindowTest::TearDown();
    }

    EditField &field() { return *w->wpText; }
    void showText(const QString &text, int caret, int length = 0)
    {
        // The text goes in before the caret and the length, since both are positions in the new
        // text.
        field().setText(text);
        field().setSelStart(caret);
        field().setSelLength(length);
    }
    // Find Next, with the message of a walk that finds nothing answered.
    QString findNext()
    {
        // Drops the messages of earlier walks, so that the first text shown belongs to this one.
        // If a word is found, the acknowledgement stays queued for whatever walk comes next.
        ModalAnswers::clear();
        ModalAnswers::pushAcknowledge();
        palette->pbFindNext().Push();
        // value(0) gives an empty string when no message was shown, which callers take as "a word
        // was found".
        return ModalAnswers::shownTexts().value(0);
    }

    spellingWindow *palette = nullptr;
    QString userList;
};

TEST_F(SpellingWindowTest, TheWalkStartsAfterTheCaretsWordAndWrapsOnce)
{
    struct Case
    {
        const char *what;
        QString text;
        int caret;
        QString found; // empty: the walk finds nothing
    };
    // In "bda\rgood here bdb" the caret at 7 is inside "good"; the next space is at 8, so the walk
    // starts at 9 and meets "bdb" at 14 before it could wrap to "bda". The two skip cases rely on
    // both check boxes being on in a new palette.
    const Case cases[] = {
        {"the first word, from the top", "bda good words", 0, "bda"},
        {"a later word", "good bda words", 0, "bda"},
        {"a word before the start, after the wrap", "bda good words", 6, "bda"},
        {"the last paragraph starts after the next space", "bda\rgood here bdb", 7, "bdb"},
        {"no space or line end after the caret: from the top", "good bdax", 7, "bdax"},
        {"a tab joins two words", "good\tbda here", 0, "good\tbda"},
        {"a hyphen joins two words", "the well-known words", 0, "well-known"},
        {"quotes at a word's ends are no part of it",
         QString::fromUtf8("\xE2\x80\x98good\xE2\x80\x99 'words' here"), 0, ""},
        {"inner apostrophes stay", "good 'wo'rds' here", 0, "wo'rds"},
        {"skip all caps", "good XYZ here", 0, ""},
        {"skip capitalized", "good Xyzzy here", 0, ""},
        {"only stop characters", " .,\r\r;\"", 3, ""},
        // A word without letters counts as all capitals, and so is skipped.
        {"emoji and combining marks", QString::fromUtf8("good \xF0\x9F\x98\x80 e\xCC\x81"), 0,
         QString::fromUtf8("e\xCC\x81")},
        {"CR LF", "good\r\nbdc\r\n", 0, "bdc"},
        {"an empty text", "", 0, ""},
    };
    // The cases share one palette, so each one also shows that nothing of the word found before it
    // gets in the way.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        showText(c.text, c.caret);
        const QString message = findNext();
        if (c.found.isEmpty()) {
            EXPECT_EQ(message, kNoErrors);
            EXPECT_EQ(field().SelLength(), 0);
        } else {
            EXPECT_TRUE(message.isEmpty());
            EXPECT_EQ(field().SelText(), c.found);
            EXPECT_EQ(palette->stBadWord().Text(), c.found);
            EXPECT_TRUE(palette->pbIgnore().Enabled());
            EXPECT_TRUE(palette->pbLearn().Enabled());
        }
    }
}

TEST_F(SpellingWindowTest, ProgressShowsAbove3000Characters)
{
    // Exactly 3000 characters, the longest text that gets no progress bar. One more character, the
    // line end added below, is enough to set a maximum of 6.
    const QString block = QString("good ").repeated(600);
    ASSERT_EQ(block.size(), 3000);
    showText(block, 0);
    EXPECT_EQ(findNext(), kNoErrors);
    EXPECT_EQ(palette->lastProgressMaximum(), 0);

    showText(block + "\r", 0);
    EXPECT_EQ(findNext(), kNoErrors);
    // Read from the palette's own record, because the bar is hidden again once the walk is over.
    EXPECT_EQ(palette->lastProgressMaximum(), 6);
    EXPECT_GT(palette->pBar().Value(), palette->pBar().Maximum())
        << "the bar runs on past its maximum once wrapped";
    EXPECT_FALSE(palette->pBar().Visible());
    EXPECT_FALSE(palette->stProgressLabel().Visible());
}

TEST_F(SpellingWindowTest, EscapeStopsTheWalkWhereItHadReached)
{
    // 20000 characters of known words: nothing but the key can end this walk early. Words start at
    // multiples of 5, so the character before a stopping place is a space.
    const QString text = QString("good ").repeated(4000);
    showText(text, 0);
    ModalAnswers::clear();
    // Posted before the walk begins, so the key is already waiting when the walk first looks. The
    // event queue takes ownership of a posted event, which is why it is made with new and not
    // deleted here.
    QCoreApplication::postEvent(palette->widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                                 Qt::NoModifier, QString(QChar(27))));
    ModalAnswers::pushAcknowledge();
    palette->pbFindNext().Push();
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty()) << "a cancelled walk says nothing";
    ASSERT_GT(field().SelStart(), 0);
    EXPECT_LT(field().SelStart(), 1000) << "stopped at the first look at the keys";
    EXPECT_EQ(field().Text().at(field().SelStart() - 1), ' ') << "at the start of a word";
    EXPECT_FALSE(palette->pBar().Visible());
}

TEST_F(SpellingWindowTest, ChangeReplacesTheShownWordAndGoesOn)
{
    showText("teh quick bda brown", 0);
    findNext();
    ASSERT_EQ(field().SelText(), "teh");
    EXPECT_FALSE(palette->pbChange().Enabled()) << "nothing chosen yet";
    // Choosing a row is what enables Change; finding a word with suggestions is not enough.
    palette->lbSuggestions().setListIndex(0);
    ASSERT_EQ(palette->lbSuggestions().List(0), "the");
    ASSERT_TRUE(palette->pbChange().Enabled());
    // The replacement covers positions 0 to 2 and the walk goes on behind it, past "quick", to
    // "bda" at 10.
    palette->pbChange().Push();
    EXPECT_EQ(field().Text(), "the quick bda brown");
    EXPECT_EQ(field().SelText(), "bda") << "the walk resumes after the suggestion";

    // A selection the user moved is not changed: the walk goes on instead.
    field().setSelStart(4);
    // Selects "quick" at 4 to 8 while the palette still shows "bda". The suggestion list is then
    // filled by hand, so that Change has a chosen row and only the moved selection holds it back.
    field().setSelLength(5);
    palette->lbSuggestions().DeleteAllRows();
    palette->lbSuggestions().AddRow("bad");
    palette->lbSuggestions().setListIndex(0);
    palette->pbChange().Push();
    EXPECT_EQ(field().Text(), "the quick bda brown");
    EXPECT_EQ(field().SelText(), "bda");
}

// The manual's page on spelling promises the palette's keys; the palette
// keeps the promise wherever its focus lies.
TEST_F(SpellingWindowTest, ReturnPressesChangeAsTheManualSays)
{
    // Ties the test to the manual's wording: if the sentence there changes, this fails and the
    // keys have to be checked against the new promise.
    const QString said = manualPageText(QStringLiteral("13-spelling.html"));
    ASSERT_TRUE(
        said.contains("Change (or Return, or a double-click on a suggestion) replaces the word with the "
                      "selected suggestion and goes on."));

    palette->Show();
    struct Case
    {
        Qt::Key key;
        // A function and not a widget, so that the table needs no palette when it is built; the
        // lambdas capture nothing and so convert to plain pointers.
        QWidget *(*focus)(spellingWindow &);
    };
    const Case cases[] = {
        {Qt::Key_Return, [](spellingWindow &p) { return p.lbSuggestions().widget(); }},
        {Qt::Key_Enter, [](spellingWindow &p) { return p.lbSuggestions().widget(); }},
        {Qt::Key_Return, [](spellingWindow &p) { return p.pbFindNext().widget(); }},
        {Qt::Key_Return, [](spellingWindow &p) { return p.ckSkipCaps().widget(); }},
    };
    for (const Case &c : cases) {
        // Puts the text back for every key, as the round before has changed its first word. The
        // second "gud" gives the walk something to stop at, so no message needs an answer.
        showText("gud words gud", 0);
        ModalAnswers::clear();
        palette->pbFindNext().Push();
        ASSERT_EQ(palette->stBadWord().Text(), "gud");
        palette->lbSuggestions().setListIndex(0);
        ASSERT_TRUE(palette->pbChange().Enabled());
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent down(QEvent::KeyPress, c.key, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(c.focus(*palette), &down);
        EXPECT_EQ(field().Text(), "good words gud") << "changed";
        EXPECT_EQ(field().SelText(), "gud") << "and gone on to the next";
    }
    // Without a suggestion chosen, Return changes nothing.
    showText("gud", 0);
    palette->pbFindNext().Push();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(palette->lbSuggestions().widget(), &down);
    EXPECT_EQ(field().Text(), "gud");
}

TEST_F(SpellingWindowTest, IgnoreAllAndLearnFileTheWordAndGoOn)
{
    showText("bda good bdb bda bdb", 0);
    findNext();
    ASSERT_EQ(field().SelText(), "bda");
    // Files "bda" as ignored, so the walk stops at "bdb" at 9 and the second "bda" at 13 will be
    // passed over later.
    palette->pbIgnore().Push();
    EXPECT_EQ(field().SelText(), "bdb");
    EXPECT_EQ(field().SelStart(), 9);
    // With "bdb" learned and "bda" ignored nothing is left to reject. The message this brings is
    // answered by the acknowledgement left over from findNext above.
    palette->pbLearn().Push();
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{kNoErrors});
    QFile file(userList);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the learned word reaches the user's file; the ignored one must not appear in it.
    EXPECT_EQ(file.readAll(), "bdb\n");
}

TEST_F(SpellingWindowTest, TheCheckBoxesRunAWalkAtOnce)
{
    showText("good NASAX here", 0);
    EXPECT_EQ(findNext(), kNoErrors);
    // No Find Next follows: the push itself has to start the walk that selects the word.
    palette->ckSkipCaps().Push();
    EXPECT_FALSE(palette->ckSkipCaps().Value());
    EXPECT_EQ(field().SelText(), "NASAX");

    showText("good Xyzzy here", 0);
    ModalAnswers::clear();
    palette->ckSkipCapitalized().Push();
    EXPECT_EQ(field().SelText(), "Xyzzy");
}

TEST_F(SpellingWindowTest, AWordWithoutSuggestionsCannotBeChanged)
{
    showText("good zzxq", 0);
    findNext();
    ASSERT_EQ(palette->lbSuggestions().ListCount(), 1);
    EXPECT_EQ(palette->lbSuggestions().List(0), "No suggestions found.");
    // The notice is an ordinary row and can be chosen, so the palette has to tell it from a
    // suggestion. Otherwise a double-click would write "No suggestions found." into the text.
    palette->lbSuggestions().setListIndex(0);
    EXPECT_FALSE(palette->pbChange().Enabled());
    palette->lbSuggestions_DoubleClick();
    EXPECT_EQ(field().Text(), "good zzxq");
}

TEST_F(SpellingWindowTest, ASelectionMovedInTheTextClearsTheShownWord)
{
    showText("good bda", 0);
    findNext();
    ASSERT_EQ(palette->stBadWord().Text(), "bda");
    field().setSelStart(0);
    field().setSelLength(4);
    // Called directly in place of a real mouse movement; this is the point at which the palette
    // notices that the selection, now "good", is no longer the word it shows.
    palette->mouseMove();
    EXPECT_EQ(palette->stBadWord().Text(), "");
    EXPECT_EQ(palette->lbSuggestions().ListCount(), 0);
    EXPECT_FALSE(palette->pbIgnore().Enabled());
    EXPECT_FALSE(palette->pbLearn().Enabled());
}

TEST_F(SpellingWindowTest, ThePaletteKeepsItsOpenStateAndFrame)
{
    palette->Show();
    EXPECT_TRUE(gSpellingPaletteOpen);
    palette->setWidth(480);
    // Lets the pending resize events arrive before onResized stores the frame. The stored order is
    // top, left, width, height.
    QCoreApplication::processEvents();
    palette->onResized();
    EXPECT_EQ(gSpellingWindowPosition,
              QString("%1 %2 480 %3").arg(palette->Top()).arg(palette->Left()).arg(palette->Height()));
    // After this instance() makes a new palette, so the test goes on with the pointer it returns
    // and no longer uses the fixture's.
    palette->Close();
    EXPECT_FALSE(gSpellingPaletteOpen);
    EXPECT_FALSE(spellingWindow::exists());

    // A frame that lies on no screen is not taken; the palette opens centred.
    gSpellingWindowPosition = "-90000 -90000 450 300";
    spellingWindow *again = spellingWindow::instance();
    EXPECT_GT(again->Left(), -1000);
    EXPECT_EQ(again->linkedEF(), w->wpText.get()) << "a new palette checks the front document";
}

TEST_F(SpellingWindowTest, WithNoPlaceOfItsOwnThePaletteOpensOverItsDocument)
{
    if (!Window::canPlaceWindows())
        GTEST_SKIP() << "this desktop places windows itself";
    // Placed relative to the usable area, so that the document lies on the screen whatever the
    // desktop reserves at its edges.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w->Show();
    w->widget()->setGeometry(area.left() + 20, area.top() + 40, 600, 420);
    palette->Close();
    for (const char *stored : {"", "-90000 -90000 450 300"}) {
        SCOPED_TRACE(stored);
        // Set after the previous palette was closed, so that anything its closing stored is
        // overwritten. An empty place and one off every screen must lead to the same result.
        gSpellingWindowPosition = stored;
        spellingWindow *again = spellingWindow::instance();
        const QRect document = w->widget()->geometry();
        EXPECT_EQ(again->widget()->geometry().center().x(), document.center().x());
        EXPECT_GT(again->Top(), document.top());
        EXPECT_LT(again->Top(), document.center().y());
        again->Close();
    }
}

TEST_F(SpellingWindowTest, AMovedPaletteReopensWhereItWasLeft)
{
    if (!Window::canPlaceWindows())
        GTEST_SKIP() << "this desktop places windows itself";
    palette->Show();
    palette->setLeft(60);
    palette->setTop(70);
    // The move has to reach the palette before it closes, or there would be no new place to come
    // back to.
    QCoreApplication::processEvents();
    palette->Close();
    spellingWindow *again = spellingWindow::instance();
    EXPECT_EQ(again->Left(), 60);
    EXPECT_EQ(again->Top(), 70);
    EXPECT_EQ(again->Width(), spellingWindow::kWidth);
}

TEST_F(SpellingWindowTest, AClosedDocumentLeavesThePaletteWithNoText)
{
    showText("good bda", 0);
    w->closeWithoutAsking();
    // The field goes with its window only when the deferred deletion is delivered; the palette
    // must then hold no pointer to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(palette->linkedEF(), nullptr);
    ModalAnswers::clear();
    // No acknowledgement is queued: without a text the three buttons have to do nothing, not even
    // show a message.
    palette->pbFindNext().Push();
    palette->pbLearn().Push();
    palette->pbChange().Push();
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
}

TEST_F(SpellingWindowTest, TheStartUpPositionPlacesThePaletteWhereItLiesOnAScreen)
{
    if (!Window::canPlaceWindows())
        GTEST_SKIP() << "this desktop places windows itself";
    palette->Close();
    // Two numbers with a comma are left and top, and the width stays the default.
    gSpellingWindowPosition = "20,30";
    spellingWindow *placed = spellingWindow::instance();
    EXPECT_EQ(placed->Left(), 20);
    EXPECT_EQ(placed->Top(), 30);
    EXPECT_EQ(placed->Width(), spellingWindow::kWidth);
    placed->Close();
    // Four numbers with spaces are top, left, width and height, so the first one is the top here,
    // unlike in the form with a comma.
    gSpellingWindowPosition = "40 50 300 200";
    placed = spellingWindow::instance();
    EXPECT_EQ(placed->Top(), 40);
    EXPECT_EQ(placed->Left(), 50);
    EXPECT_EQ(placed->Width(), 300);
    EXPECT_EQ(placed->Height(), 200);
}

TEST_F(SpellingWindowTest, CheckSpellingOpensThePaletteOnTheTextArea)
{
    w->Show();
    MenuBar &bar = *app->MenuBar();
    bar.EnableMenuItems();
    EXPECT_TRUE(CheckSpelling()->Enabled());
    // Closed first, so that the palette found after the command is one the command has opened.
    palette->Close();
    ASSERT_TRUE(bar.invoke(CheckSpelling()));
    ASSERT_TRUE(spellingWindow::exists());
    EXPECT_EQ(spellingWindow::instance()->linkedEF(), w->wpText.get());
    EXPECT_TRUE(spellingWindow::instance()->Visible());

    // Without word lists the start says why, and no palette opens.
    spellingWindow::instance()->Close();
    spellingModule::resetSpelling();
    spellingModule::registerSpellingStart();
    bar.EnableMenuItems();
    EXPECT_FALSE(CheckSpelling()->Enabled());
    ModalAnswers::clear();
    ModalAnswers::pushAcknowledge();
    // The menu item is disabled by now, so the action is called directly to reach the message it
    // gives by itself.
    w->_CheckSpelling_Action();
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{"Error: Couldn't load the dictionary files. I can't check spelling without them!"});
    EXPECT_FALSE(spellingWindow::exists());
}

} // namespace
