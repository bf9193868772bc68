// The section name dialog refuses taken names and hands back a trimmed name
// or "" after Cancel; the confirmation dialog leaves exactly one of its three
// answers, whatever an earlier question left.
#include "sectionDialogsFixture.h"

#include "app/menuItemAccess.h"
#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "sections/ConfirmDialog.h"
#include "sections/NameSectionDialog.h"

#include <functional>

namespace {

using NameSectionDialogTest = SectionDialogsTest;
using ConfirmDialogTest = SectionDialogsTest;

// The cases fix how names are compared: blanks at both ends and letter case are ignored, so "
// INTRO\t" collides with "Intro". The whole name must match, so "Chapter 10" passes although it
// begins with the taken "Chapter 1", and "Intro copy" passes too.
TEST_F(NameSectionDialogTest, OkIsEnabledOnlyForANameNoOtherSectionHas)
{
    struct Case
    {
        const char *typed;
        bool enabled;
    };
    const Case cases[] = {
        {"", false},          {"   ", false},       {"intro", false},  {"  INTRO\t", false},
        {"Chapter 1", false}, {"Chapter 10", true}, {" Notes ", true}, {"Intro copy", true},
    };
    NameSectionDialog *dialog = NameSectionDialog::instance();
    // Index 0 stays an empty entry, as in a fresh dialog, and the taken names follow from index 1.
    dialog->theSections.resize(1);
    dialog->theSections << "Intro"
                        << "Chapter 1";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // No key event is sent here, so a change of text alone has to bring the OK button up to
        // date.
        dialog->NameEdit().setText(c.typed);
        EXPECT_EQ(dialog->ButtonOK().Enabled(), c.enabled);
    }
}

// Each case queues its way of closing before the dialog is shown, so the text is typed and the
// dialog closed from inside ShowModal. The result is then read from gSectionName.
TEST_F(NameSectionDialogTest, ClosingHandsBackTheTrimmedNameOrNothing)
{
    struct Case
    {
        const char *what;
        QString typed;
        std::function<void(NameSectionDialog &)> close;
        QString expected;
    };
    const Case cases[] = {
        {"OK trims", "  Epilogue \t", [](NameSectionDialog &d) { d.ButtonOK().Push(); }, "Epilogue"},
        {"Return presses OK", "Epilogue", [](NameSectionDialog &d) { press(d, Qt::Key_Return, "\r"); },
         "Epilogue"},
        {"Cancel after a valid name", "Epilogue", [](NameSectionDialog &d) { d.ButtonCancel().Push(); }, ""},
        {"Escape cancels", "Epilogue",
         [](NameSectionDialog &d) { press(d, Qt::Key_Escape, QString(QChar(27))); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A leftover name stands in the global beforehand, so the "" expected after Cancel and
        // Escape proves that closing cleared it.
        gSectionName = "Untitled copy";
        NameSectionDialog *dialog = NameSectionDialog::instance();
        dialog->theSections.resize(1);
        dialog->theSections << "Untitled";
        dialog->init();
        // The answer must be queued before ShowModal, which uses it while it runs. Capturing by
        // reference works because ShowModal returns within the same pass of the loop, while c is
        // still alive.
        ModalAnswers::push([&](Window &shown) {
            auto &d = static_cast<NameSectionDialog &>(shown);
            d.NameEdit().setText(c.typed);
            c.close(d);
        });
        dialog->ShowModal();
        EXPECT_EQ(gSectionName, c.expected);
        EXPECT_TRUE(dialog->isClosed());
    }
}

TEST_F(NameSectionDialogTest, ReturnOnATakenNameLeavesTheDialogOpen)
{
    NameSectionDialog *dialog = NameSectionDialog::instance();
    dialog->theSections << "Intro";
    // Trimmed and compared without case, "intro " equals the taken "Intro". OK is therefore
    // disabled, and Return must not get round that by closing the dialog or setting gSectionName.
    dialog->NameEdit().setText("intro ");
    press(*dialog, Qt::Key_Return, "\r");
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(gSectionName.isEmpty());
}

TEST_F(NameSectionDialogTest, InitProposesTheNameWhollySelected)
{
    // init() takes its proposal from gSectionName, so the global has to be set first.
    gSectionName = "Untitled copy";
    NameSectionDialog *dialog = NameSectionDialog::instance();
    dialog->init();
    EXPECT_EQ(dialog->NameEdit().Text(), "Untitled copy");
    EXPECT_EQ(dialog->NameEdit().SelStart(), 0);
    // "Untitled copy" has 13 characters, so start 0 with length 13 covers the whole proposal and
    // the first key typed replaces it.
    EXPECT_EQ(dialog->NameEdit().SelLength(), 13);
    EXPECT_TRUE(dialog->ButtonOK().Enabled());
}

// The rename changes the title, the label and the list of taken names, then closes by Cancel. The
// next instance() must be another object carrying none of those changes.
TEST_F(NameSectionDialogTest, ANewRequestAfterARenameStartsFromTheLayout)
{
    NameSectionDialog *rename = NameSectionDialog::instance();
    rename->setTitle("Rename Section");
    rename->Label().setText("Rename Section:");
    rename->theSections << "Intro";
    rename->ButtonCancel().Push();

    NameSectionDialog *add = NameSectionDialog::instance();
    EXPECT_NE(add, rename);
    EXPECT_EQ(add->Title(), "Add Section");
    EXPECT_EQ(add->Label().Text(), "New section name:");
    // The appended "Intro" is gone, and the single empty entry at index 0 is what a new dialog
    // starts with.
    EXPECT_EQ(add->theSections, QStringList{QString()});
    EXPECT_TRUE(add->NameEdit().Text().isEmpty());
}

// A full selection, 0 to 5 in "Notes", leaves nothing more to select, and neither does empty text.
// A bare caret at 5 selects nothing, so the command is offered.
TEST_F(NameSectionDialogTest, SelectAllIsOfferedOnlyWhenSomeTextIsLeftUnselected)
{
    struct Case
    {
        const char *text;
        int selStart, selLength;
        bool enabled;
    };
    const Case cases[] = {
        {"", 0, 0, false}, {"Notes", 0, 5, false}, {"Notes", 1, 2, true}, {"Notes", 5, 0, true}};
    NameSectionDialog *dialog = NameSectionDialog::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        dialog->NameEdit().setText(c.text);
        // The text goes in first, because a start such as 5 is a valid position only once "Notes"
        // is there.
        dialog->NameEdit().setSelStart(c.selStart);
        dialog->NameEdit().setSelLength(c.selLength);
        dialog->onEnableMenuItems();
        EXPECT_EQ(EditSelectAll()->Enabled(), c.enabled);
    }
    // The last case left the caret at 5 with nothing selected, so the handler has to move the
    // start back to 0 and stretch the length from 0 to 5.
    EXPECT_TRUE(dialog->runMenuHandler("EditSelectAll", -1));
    EXPECT_EQ(dialog->NameEdit().SelStart(), 0);
    EXPECT_EQ(dialog->NameEdit().SelLength(), 5);
}

TEST_F(ConfirmDialogTest, EveryWayOfClosingOverwritesTheLastAnswer)
{
    struct Case
    {
        const char *what;
        std::function<void(ConfirmDialog &)> close;
        QString expected;
    };
    const Case cases[] = {
        {"OK", [](ConfirmDialog &d) { d.okButton().Push(); }, "OK"},
        {"Cancel", [](ConfirmDialog &d) { d.cancelButton().Push(); }, "Cancel"},
        {"Return", [](ConfirmDialog &d) { press(d, Qt::Key_Return, "\r"); }, "OK"},
        {"Enter", [](ConfirmDialog &d) { press(d, Qt::Key_Enter, "\r", Qt::KeypadModifier); }, "OK"},
        {"Escape", [](ConfirmDialog &d) { press(d, Qt::Key_Escape, QString(QChar(27))); }, "Cancel"},
        {"d", [](ConfirmDialog &d) { press(d, Qt::Key_D, "d"); }, "Nosave"},
        {"D", [](ConfirmDialog &d) { press(d, Qt::Key_D, "D", Qt::ShiftModifier); }, "Nosave"},
    };
    // Two leftovers are needed: an expected "OK" proves nothing after a stale "OK", but it does
    // after a stale "Cancel", and the other way round.
    for (const QString &stale : {QStringLiteral("OK"), QStringLiteral("Cancel")}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 after %2").arg(c.what, stale).toStdString());
            gTheResult = stale;
            ConfirmDialog *dialog = ConfirmDialog::instance();
            dialog->question().setText("Delete the section\r\"Intro\"?");
            ModalAnswers::push([&](Window &shown) { c.close(static_cast<ConfirmDialog &>(shown)); });
            dialog->ShowModalWithin(nullptr);
            EXPECT_EQ(gTheResult, c.expected);
            EXPECT_TRUE(dialog->isClosed());
        }
    }
}

TEST_F(ConfirmDialogTest, OtherKeysLeaveItOpenAndALongQuestionKeepsTheLayout)
{
    gTheResult = "OK";
    ConfirmDialog *dialog = ConfirmDialog::instance();
    // The layout is recorded before the long text goes in, so the comparisons at the end show
    // whether the text resized anything.
    const QRect box = dialog->question().widget()->geometry();
    const int width = dialog->Width(), height = dialog->Height();
    // The phrase has 21 characters with its trailing space, so the question is 840 characters
    // long.
    dialog->question().setText(QString("Are you really sure? ").repeated(40));
    for (const auto &[key, text] : {std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_S, "s"}})
        press(*dialog, key, text);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(gTheResult, "OK");
    EXPECT_EQ(dialog->question().widget()->geometry(), box);
    EXPECT_EQ(dialog->Width(), width);
    EXPECT_EQ(dialog->Height(), height);
}

} // namespace
