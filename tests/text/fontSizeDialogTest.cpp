// The font size dialog hands back only sizes from 1 to 1000 and lets only
// digits into its field, whichever way they come; Type > Size > "Other..."
// applies what it hands back to the selection.
#include "../docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "support/typeKeys.h"
#include "text/FontSizeDialog.h"

#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>

namespace {

using FontSizeDialogTest = DocWindowTest;

// Runs the dialog offering offered; answer acts on it while it is modal.
void runDialog(int offered, const std::function<void(FontSizeDialog &)> &answer)
{
    // gFontSize carries the offered size in and the answer out. The callback is queued before
    // ShowModal, which returns only when the dialog has closed, so each callback has to close it,
    // by a button or a key.
    gFontSize = offered;
    ModalAnswers::push([answer](Window &shown) { answer(static_cast<FontSizeDialog &>(shown)); });
    FontSizeDialog::instance()->ShowModal();
}

void pressKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent hands the key over at once, so its effect is there when the call returns.
    QApplication::sendEvent(target, &press);
}

TEST_F(FontSizeDialogTest, TheFieldShowsOnlyAnOfferedSizeOfOneOrMore)
{
    const struct
    {
        int offered;
        const char *shown;
    } cases[] = {{12, "12"}, {1, "1"}, {0, ""}, {-1, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offered);
        QString shown;
        runDialog(c.offered, [&](FontSizeDialog &d) {
            shown = d.EditField1().Text();
            d.PushButton2().Push();
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    }
}

TEST_F(FontSizeDialogTest, OkHandsBackASizeFromOneToAThousandOrAnswersAsCancel)
{
    struct Case
    {
        int offered;
        const char *typed; // nullptr: the field as it opened
        bool ok;           // false: Cancel
        bool expectedReturn;
        int expectedSize;
    };
    // A typed number is capped at 1000, so 1001 and the very long number both give 1000, and 007
    // is read as 7. An empty field or 000 names no size and falls back on the one offered. With 12
    // offered that still succeeds; 0 and -1 are no sizes either, so OK then answers as Cancel and
    // leaves gFontSize as it was.
    const Case cases[] = {
        {12, nullptr, true, true, 12},  {12, "", true, true, 12},
        {12, "16", true, true, 16},     {12, "007", true, true, 7},
        {12, "000", true, true, 12},    {12, "1000", true, true, 1000},
        {12, "1001", true, true, 1000}, {12, "99999999999999999999999", true, true, 1000},
        {0, nullptr, true, false, 0},   {-1, nullptr, true, false, -1},
        {-1, "0", true, false, -1},     {-1, "14", true, true, 14},
        {12, "16", false, false, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offered << " typed " << (c.typed ? c.typed : "(nothing)"));
        // Set to the opposite of what is expected, so that a dialog that never writes
        // gDialogReturn fails the check.
        gDialogReturn = !c.expectedReturn;
        runDialog(c.offered, [&](FontSizeDialog &d) {
            if (c.typed)
                d.EditField1().setText(QString::fromLatin1(c.typed));
            (c.ok ? d.PushButton1() : d.PushButton2()).Push();
        });
        EXPECT_EQ(gDialogReturn, c.expectedReturn);
        EXPECT_EQ(gFontSize, c.expectedSize);
    }
}

TEST_F(FontSizeDialogTest, TheKeyFilterPassesDigitsAndTheDialogKeysOnly)
{
    const struct
    {
        QString key;
        bool discarded;
    } cases[] = {
        {"0", false},
        {"7", false},
        {"9", false},
        {QString(QChar(13)), false},
        {QString(QChar(3)), false},
        {QString(QChar(8)), false},
        {QString(QChar(27)), false},
        {"a", true},
        {" ", true},
        {".", true},
        {"-", true},
        {QString(QChar(9)), true},
        {QString(QChar(28)), true},
        {QString(QChar(127)), true},
    };
    FontSizeDialog *dialog = FontSizeDialog::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.key.at(0).unicode()));
        const int beepsBefore = ModalAnswers::beeps();
        // The filter returns true for a key it swallows and beeps for just those. Codes 13, 3, 8
        // and 27 pass although they are no digits; 9, 28 and 127 do not.
        EXPECT_EQ(dialog->EditField1_KeyDown(c.key), c.discarded);
        EXPECT_EQ(ModalAnswers::beeps() - beepsBefore, c.discarded ? 1 : 0);
    }
    // This test never shows the dialog modally, so no button closes it and it is closed by hand.
    dialog->closeWithoutAsking();
}

TEST_F(FontSizeDialogTest, OnlyDigitsReachTheFieldByTypingPastingOrDropping)
{
    QString typed, pasted, dropped;
    int beeps = 0;
    // Offering -1 opens the field empty. It is emptied again between the three ways in, so each
    // result comes from one way alone: "1a 2." leaves 12, "3 x-4" leaves 34 and "5,6" leaves 56.
    runDialog(-1, [&](FontSizeDialog &d) {
        typeKeys(d.EditField1().widget(), "1a 2.");
        typed = d.EditField1().Text();

        d.EditField1().setText(QString());
        QApplication::clipboard()->setText("3 x-4");
        d.EditField1().Paste();
        pasted = d.EditField1().Text();

        d.EditField1().setText(QString());
        QMimeData mime;
        mime.setText("5,6");
        auto *edit = qobject_cast<QPlainTextEdit *>(d.EditField1().widget());
        ASSERT_NE(edit, nullptr);
        // Drag events go to the viewport of a Qt scroll area. The drop is sent as a real drag
        // sends it, after an enter and a move, and mime has to live through all three, since the
        // events only point to it.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &enter);
        QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &move);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &drop);
        dropped = d.EditField1().Text();
        beeps = ModalAnswers::beeps();
        d.PushButton1().Push();
    });
    EXPECT_EQ(typed, "12");
    EXPECT_EQ(pasted, "34");
    EXPECT_EQ(dropped, "56");
    // A lower bound: three characters are refused in typing, and the paste or the drop has to add
    // at least one beep.
    EXPECT_GE(beeps, 4);
    EXPECT_TRUE(gDialogReturn);
    EXPECT_EQ(gFontSize, 56);
}

TEST_F(FontSizeDialogTest, PasteIsDisabledWhileTheDialogIsInFront)
{
    // Starts as true, so the test also fails if the callback never runs.
    bool pasteEnabled = true;
    runDialog(12, [&](FontSizeDialog &d) {
        app->MenuBar()->EnableMenuItems();
        pasteEnabled = EditPaste()->Enabled();
        d.PushButton2().Push();
    });
    EXPECT_FALSE(pasteEnabled);
}

TEST_F(FontSizeDialogTest, ReturnAcceptsAndEscapeCancelsFromTheField)
{
    runDialog(12, [](FontSizeDialog &d) {
        d.EditField1().setText("20");
        pressKey(d.EditField1().widget(), Qt::Key_Return, "\r");
    });
    EXPECT_TRUE(gDialogReturn);
    EXPECT_EQ(gFontSize, 20);

    // The 30 in the field is dropped, so gFontSize still holds the 12 that was offered.
    runDialog(12, [](FontSizeDialog &d) {
        d.EditField1().setText("30");
        pressKey(d.EditField1().widget(), Qt::Key_Escape, QString(QChar(27)));
    });
    EXPECT_FALSE(gDialogReturn);
    EXPECT_EQ(gFontSize, 12);
}

// Type > Size > "Other..." over the text area's selection.
class TypeSizeOtherTest : public DocWindowTest
{
protected:
    // "small" covers 0 to 4 at size 10 and "large" 6 to 10 at size 20. The changed flag is lowered
    // last, so that it later tells only of the command under test.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();
        addSection("One", "small large");
        showSection(1);
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(5);
        w->wpText->setSelTextSize(10);
        w->wpText->setSelStart(6);
        w->wpText->setSelLength(5);
        w->wpText->setSelTextSize(20);
        w->textHasChanged(false);
    }

    // Reads the size by selecting the character, so the old selection is lost and has to be set
    // again before another command.
    int sizeAt(int pos)
    {
        w->wpText->setSelStart(pos);
        w->wpText->setSelLength(1);
        return w->wpText->SelTextSize();
    }

    // The command as the menu gives it, the dialog answered by answer.
    bool chooseOther(const std::function<void(FontSizeDialog &)> &answer)
    {
        ModalAnswers::push([answer](Window &shown) { answer(static_cast<FontSizeDialog &>(shown)); });
        return app->MenuBar()->invoke(TypeSizeOther());
    }
};

TEST_F(TypeSizeOtherTest, OffersTheSelectionsSizeAndAppliesTheAnswerAsOneUndoStep)
{
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5);
    QString offered;
    ASSERT_TRUE(chooseOther([&](FontSizeDialog &d) {
        offered = d.EditField1().Text();
        d.EditField1().setText("16");
        d.PushButton1().Push();
    }));
    EXPECT_EQ(offered, "10");
    EXPECT_EQ(sizeAt(0), 16);
    EXPECT_EQ(sizeAt(6), 20);
    EXPECT_TRUE(w->textHasChanged());
    // One undo has to bring back size 10, so applying the answer counts as a single step.
    w->_EditUndo_Action();
    EXPECT_EQ(sizeAt(0), 10);
}

TEST_F(TypeSizeOtherTest, AMixedSelectionKeepsItsSizesUnlessASizeIsTyped)
{
    w->wpText->setSelStart(0);
    // The 11 characters hold two sizes, so there is no common one to offer and the field opens
    // empty. OK on the empty field changes nothing, whereas a typed 18 goes to the whole
    // selection.
    w->wpText->setSelLength(11);
    QString offered;
    ASSERT_TRUE(chooseOther([&](FontSizeDialog &d) {
        offered = d.EditField1().Text();
        d.PushButton1().Push();
    }));
    EXPECT_EQ(offered, "");
    EXPECT_EQ(sizeAt(0), 10);
    EXPECT_EQ(sizeAt(6), 20);
    EXPECT_FALSE(w->textHasChanged());

    w->wpText->setSelStart(0);
    w->wpText->setSelLength(11);
    ASSERT_TRUE(chooseOther([](FontSizeDialog &d) {
        d.EditField1().setText("18");
        d.PushButton1().Push();
    }));
    EXPECT_EQ(sizeAt(0), 18);
    EXPECT_EQ(sizeAt(6), 18);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(TypeSizeOtherTest, CancelChangesNothing)
{
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5);
    ASSERT_TRUE(chooseOther([](FontSizeDialog &d) {
        // 40 is in the field when Cancel is pressed, so an unchanged size shows that typing alone
        // applies nothing.
        d.EditField1().setText("40");
        d.PushButton2().Push();
    }));
    EXPECT_EQ(sizeAt(0), 10);
    EXPECT_FALSE(w->textHasChanged());
}

} // namespace
