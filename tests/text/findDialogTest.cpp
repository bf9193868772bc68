/*
 * Checks the Find dialog by filling its fields, pressing its buttons and reading the globals it
 * leaves for the code that does the search. Data goes both ways: a button stores the fields in
 * globals such as gFind and gReplace, and the next FindDialog::instance() fills the fields from
 * them again. Closing without an answer changes gFindPressed but keeps the texts. The last test
 * runs the whole command on a document, with the answers to its modal windows queued before it
 * starts.
 */
#include "docwindow/docWindowFixture.h"

#include "platform/BevelButton.h"
#include "platform/CheckBox.h"
#include "platform/ContextualMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "text/FindDialog.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

class FindDialogTest : public DocWindowTest
{
protected:
    void TearDown() override
    {
        // Menu choices are pushed through a static function, so one that a failed test never used
        // could otherwise answer a menu in a later test.
        ContextualMenu::clear();
        DocWindowTest::TearDown();
    }

    // Fills the dialog as a person would, then closes it with a button.
    void answer(const QString &find, const QString &replace, bool allSections, bool matchCase,
                std::unique_ptr<PushButton> FindDialog::*button)
    {
        // The fields must be filled before the button is pushed, since the push stores them and
        // closes the dialog. A pointer to member lets a table name a button while there is no
        // dialog to take it from.
        FindDialog *dialog = FindDialog::instance();
        dialog->FindEdit->setText(find);
        dialog->ReplaceEdit->setText(replace);
        (allSections ? dialog->RadioAll : dialog->RadioLimit)->setValue(true);
        dialog->caseCheck->setValue(matchCase);
        (dialog->*button)->Push();
    }
};

TEST_F(FindDialogTest, FirstUseShowsTheDefaults)
{
    // These defaults show only while no earlier answer is in the globals, because instance() fills
    // the dialog from them.
    FindDialog *dialog = FindDialog::instance();
    EXPECT_EQ(dialog->Title(), "Find");
    EXPECT_EQ(dialog->FindEdit->Text(), "");
    EXPECT_EQ(dialog->ReplaceEdit->Text(), "");
    EXPECT_TRUE(dialog->RadioLimit->Value());
    EXPECT_FALSE(dialog->RadioAll->Value());
    EXPECT_FALSE(dialog->caseCheck->Value());
    EXPECT_TRUE(dialog->ButtonOK->Default());
}

TEST_F(FindDialogTest, EachButtonLeavesItsAnswerInTheGlobals)
{
    struct Case
    {
        const char *name;
        std::unique_ptr<PushButton> FindDialog::*button;
        bool option;
        QString pressed;
        bool replaceAll, fast;
        int beeps;
    };
    const Case cases[] = {
        {"Find", &FindDialog::ButtonOK, false, "Find", false, false, 0},
        {"Replace", &FindDialog::ButtonReplace, false, "Replace", false, false, 0},
        {"Replace All", &FindDialog::ButtonReplaceAll, false, "Replace All", true, true, 0},
        {"Replace All with Option", &FindDialog::ButtonReplaceAll, true, "Replace All", true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        // Find and Replace leave this flag as it was, so it needs a known value before each row.
        gFindFast = false;
        // The key has to be down while the button is pushed: with Option, Replace All beeps and
        // leaves gFindFast false. It is released straight after, so that the next row starts
        // without it.
        Keyboard::setTestModifiers(c.option ? Qt::AltModifier : Qt::NoModifier);
        answer("cat^p", "dog", true, true, c.button);
        Keyboard::clearTestModifiers();
        EXPECT_EQ(gFindPressed, c.pressed);
        // The code "^p" is stored as typed; the dialog does not turn it into a paragraph mark.
        EXPECT_EQ(gFind, "cat^p");
        EXPECT_EQ(gReplace, "dog");
        EXPECT_FALSE(gFindLimit);
        EXPECT_TRUE(gCaseSensitive);
        EXPECT_EQ(gReplaceAll, c.replaceAll);
        EXPECT_EQ(gFindFast, c.fast);
        EXPECT_EQ(ModalAnswers::beeps(), c.beeps);
    }
    // Find after Replace All keeps the way Replace All chose.
    answer("x", "", false, false, &FindDialog::ButtonReplaceAll);
    answer("x", "", false, false, &FindDialog::ButtonOK);
    // Find resets gReplaceAll but not gFindFast, so a true gFindFast alone does not mean that
    // everything is to be replaced.
    EXPECT_FALSE(gReplaceAll);
    EXPECT_TRUE(gFindFast);
}

TEST_F(FindDialogTest, ReopeningShowsTheLastAnswerSelected)
{
    answer("cat", "dog", true, true, &FindDialog::ButtonOK);
    FindDialog *dialog = FindDialog::instance();
    EXPECT_EQ(dialog->FindEdit->Text(), "cat");
    // The whole of "cat" is selected, 0 to 3, so typing replaces the old search text instead of
    // adding to it.
    EXPECT_EQ(dialog->FindEdit->SelStart(), 0);
    EXPECT_EQ(dialog->FindEdit->SelLength(), 3);
    EXPECT_EQ(dialog->ReplaceEdit->SelLength(), 3);
    EXPECT_TRUE(dialog->RadioAll->Value());
    EXPECT_FALSE(dialog->RadioLimit->Value());
    EXPECT_TRUE(dialog->caseCheck->Value());
}

TEST_F(FindDialogTest, CancelAndTheCloseBoxKeepTheGlobals)
{
    struct Case
    {
        const char *name;
        std::function<void(FindDialog &)> close;
    };
    const Case cases[] = {
        {"Cancel", [](FindDialog &d) { d.ButtonCancel->Push(); }},
        {"Escape", [](FindDialog &d) { d.onKeyDown(QString(QChar(27))); }},
        {"the close box", [](FindDialog &d) { d.Close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Answered anew for each row, since the row before left "Cancel" in gFindPressed and the
        // check below would pass without this row's way of closing having done anything.
        answer("cat", "dog", false, false, &FindDialog::ButtonReplaceAll);
        FindDialog *dialog = FindDialog::instance();
        dialog->FindEdit->setText("typed");
        dialog->ReplaceEdit->setText("lost");
        dialog->RadioAll->setValue(true);
        c.close(*dialog);
        EXPECT_TRUE(dialog->isClosed());
        // This is the one global checked here that a cancelled dialog changes, so a caller must
        // look at it before using gFind and gReplace, which still hold the last answer.
        EXPECT_EQ(gFindPressed, "Cancel");
        EXPECT_EQ(gFind, "cat");
        EXPECT_EQ(gReplace, "dog");
        EXPECT_TRUE(gFindLimit);
        // What was typed and dropped must not come back either: the reopened dialog shows "cat",
        // not "typed".
        EXPECT_EQ(FindDialog::instance()->FindEdit->Text(), "cat");
    }
}

TEST_F(FindDialogTest, ReturnFinds)
{
    FindDialog *dialog = FindDialog::instance();
    dialog->FindEdit->setText("cat");
    // Character 13 acts like a push of the default button, ButtonOK.
    dialog->onKeyDown(QString(QChar(13)));
    EXPECT_EQ(gFindPressed, "Find");
    EXPECT_EQ(gFind, "cat");
}

// Tab goes from the find field to the replace field, as in every dialog;
// a TAB to look for is written "^t".
TEST_F(FindDialogTest, TabMovesFromFindToReplace)
{
    FindDialog *dialog = FindDialog::instance();
    dialog->Show();
    QWidget *top = dialog->widget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    dialog->FindEdit->widget()->setFocus();
    QApplication::processEvents();
    // The keys below are sent to whichever widget has the focus, so without one the test would
    // have no target.
    if (QApplication::focusWidget() != dialog->FindEdit->widget())
        GTEST_SKIP() << "no keyboard focus under this platform";
    QTest::keyClicks(QApplication::focusWidget(), "the");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The focus is asked for again after Tab. "THE" reaches gReplace only if Tab has moved it to
    // the replace field.
    QTest::keyClicks(QApplication::focusWidget(), "THE");
    dialog->ButtonOK->Push();
    EXPECT_EQ(gFind, "the");
    EXPECT_EQ(gReplace, "THE");
}

TEST_F(FindDialogTest, InsertPutsItsCodeIntoItsOwnField)
{
    FindDialog *dialog = FindDialog::instance();
    dialog->FindEdit->setText("find me");
    dialog->ReplaceEdit->setText("one word two");
    // Selects "word", characters 4 to 7, which the inserted code is to replace.
    dialog->ReplaceEdit->setSelStart(4);
    dialog->ReplaceEdit->setSelLength(4);
    // The choice is queued first because the menu opens, and needs its answer, during the push.
    ContextualMenu::pushChoice("Paragraph");
    dialog->InsertMenu[1]->Push();
    EXPECT_EQ(dialog->ReplaceEdit->Text(), "one ^p two");
    EXPECT_EQ(dialog->FindEdit->Text(), "find me");

    // Nothing is selected here, so the code goes in at 4, right after "find", and no character is
    // lost.
    dialog->FindEdit->setSelStart(4);
    ContextualMenu::pushChoice("Tab");
    dialog->InsertMenu[0]->Push();
    EXPECT_EQ(dialog->FindEdit->Text(), "find^t me");
}

TEST_F(FindDialogTest, ControlsACallerDisabledAreEnabledNextTime)
{
    // A caller may switch off controls that do not suit it. The next caller must not inherit that,
    // so instance() has to enable them again.
    FindDialog *dialog = FindDialog::instance();
    dialog->ReplaceEdit->setEnabled(false);
    dialog->InsertMenu[1]->setEnabled(false);
    dialog->RadioAll->setEnabled(false);
    dialog->ButtonReplaceAll->setEnabled(false);
    dialog->Label[1]->widget()->setEnabled(false);
    dialog->ButtonOK->Push();

    FindDialog *next = FindDialog::instance();
    EXPECT_TRUE(next->ReplaceEdit->Enabled());
    EXPECT_TRUE(next->InsertMenu[1]->Enabled());
    EXPECT_TRUE(next->RadioAll->Enabled());
    EXPECT_TRUE(next->ButtonReplaceAll->Enabled());
    EXPECT_TRUE(next->Label[1]->widget()->isEnabled());
}

TEST_F(FindDialogTest, TheFindCommandRunsWhatTheDialogAsked)
{
    addSection("S1", "a cat and a cat");
    showSection(1);
    // Runs when the command opens its first modal window. That is the Find dialog, which the cast
    // depends on.
    ModalAnswers::push([](Window &window) {
        auto &dialog = static_cast<FindDialog &>(window);
        dialog.FindEdit->setText("cat");
        dialog.ReplaceEdit->setText("dog");
        dialog.ButtonReplaceAll->Push();
    });
    // Option makes Replace All choose the way that leaves gFindFast false.
    Keyboard::setTestModifiers(Qt::AltModifier);
    // Queued second, since the message with the count comes after the dialog.
    ModalAnswers::pushAcknowledge();
    w->runFindDialog();
    EXPECT_EQ(w->wpText->Text(), "a dog and a dog");
    EXPECT_EQ(ModalAnswers::shownTexts().last(), "2 items were replaced.");

    // Closed by its close box, the dialog repeats nothing.
    ModalAnswers::push([](Window &window) { window.Close(); });
    // Closing writes "Cancel" over the "Replace All" that the first run left in gFindPressed.
    w->runFindDialog();
    EXPECT_EQ(w->wpText->Text(), "a dog and a dog");
    EXPECT_EQ(gFindPressed, "Cancel");
}

} // namespace
