/*
 * Checks the scripted answers that stand in for a user at modal dialogs, message boxes and file
 * dialogs. A test pushes its answers first; each modal call takes the next one and is recorded
 * with its text. A missing or unsuitable answer throws instead of waiting for somebody to click.
 */
#include "FrameworkFixture.h"

#include "platform/FileDialogs.h"
#include "platform/MessageDialog.h"
#include "platform/MsgBox.h"

namespace {

using ModalAnswersTest = FrameworkTest;

// Makes a question with all three buttons visible, so that each of them can be the answer. The
// cancel button is hidden unless it is shown on purpose.
MessageDialog saveQuestion()
{
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::Caution);
    dialog.setMessage("Save changes to \"Novel\" before closing?");
    dialog.setExplanation("Your changes will be lost if you don't save them.");
    dialog.ActionButton().setCaption("Save");
    dialog.CancelButton().setVisible(true);
    dialog.AlternateActionButton().setVisible(true);
    return dialog;
}

TEST_F(ModalAnswersTest, MessageDialogReturnsTheAnsweredButton)
{
    struct Case
    {
        ModalAnswers::Button answer;
        // ShowModal returns a pointer to the dialog's own button, so the expected address has to
        // be taken from the very dialog that was shown.
        MessageDialog::Button *(*expected)(MessageDialog &);
    };
    const Case cases[] = {
        {ModalAnswers::ActionButton, [](MessageDialog &d) { return &d.ActionButton(); }},
        {ModalAnswers::CancelButton, [](MessageDialog &d) { return &d.CancelButton(); }},
        {ModalAnswers::AlternateActionButton, [](MessageDialog &d) { return &d.AlternateActionButton(); }},
    };
    for (const Case &c : cases) {
        MessageDialog dialog = saveQuestion();
        ModalAnswers::push(c.answer);
        EXPECT_EQ(dialog.ShowModal(), c.expected(dialog));
    }
    ASSERT_EQ(ModalAnswers::shown().size(), 3);
    EXPECT_EQ(ModalAnswers::shown()[0].kind, ModalAnswers::Kind::Dialog);
    EXPECT_EQ(ModalAnswers::shown()[0].text, "Save changes to \"Novel\" before closing?");
    EXPECT_EQ(ModalAnswers::shown()[0].detail, "Your changes will be lost if you don't save them.");
}

TEST_F(ModalAnswersTest, WrongOrMissingAnswersFailLoudly)
{
    MessageDialog plain;
    plain.setMessage("Replace all?");
    // Pushing the answer succeeds; it is refused only when the dialog is shown.
    ModalAnswers::push(ModalAnswers::CancelButton);
    EXPECT_THROW(plain.ShowModal(), UnansweredModal) << "the cancel button is hidden";

    ModalAnswers::push(ModalAnswers::ActionButton);
    EXPECT_THROW(MsgBox("Can't preview."), UnansweredModal) << "the answer was for a dialog";
    // Drops the record as well as the answers: the list checked at the end starts after this
    // point. It holds both unanswered calls, so a modal is recorded before it throws.
    ModalAnswers::clear();

    EXPECT_THROW(MsgBox("Can't preview."), UnansweredModal);
    EXPECT_THROW(GetOpenFolderItemPath("*.qvx"), UnansweredModal);
    EXPECT_EQ(ModalAnswers::shownTexts(), (QStringList{"Can't preview.", "Open: *.qvx"}));
}

TEST_F(ModalAnswersTest, MessagesAndFileDialogsTakeTheirAnswersInOrder)
{
    ModalAnswers::pushAcknowledge();
    ModalAnswers::pushPath("/tmp/novel.qvx");
    // An empty path stands for a cancelled dialog, and the caller gets an empty string.
    ModalAnswers::pushPath({});
    ModalAnswers::pushPath("/tmp/backups");
    MsgBox("The file could not be saved.");
    // A beep uses up no answer: the path pushed after the acknowledgement still reaches the open
    // dialog. It is counted apart from the shown texts.
    Beep();
    EXPECT_EQ(GetOpenFolderItemPath("*.qvx"), "/tmp/novel.qvx");
    EXPECT_EQ(GetSaveFolderItemPath("*.qvx", "Untitled"), QString()) << "cancelled";
    EXPECT_EQ(SelectFolderPath(), "/tmp/backups");
    EXPECT_EQ(ModalAnswers::shownTexts(),
              (QStringList{"The file could not be saved.", "Open: *.qvx", "Save: Untitled", "Folder: "}));
    EXPECT_EQ(ModalAnswers::beeps(), 1);
}

} // namespace
