// The save-changes question records its answer and closes, by button or key.
#include "app/ConfirmSaveDialog.h"
#include "app/App.h"
#include "platform/ModalAnswers.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The answer is queued with ModalAnswers before ShowModal is called, because the test regains
// control only once the dialog has closed. What the dialog decided is then read from the
// application object, not from a return value.
TEST(ConfirmSaveDialogTest, EachAnswerLeavesItsResultAndCloses)
{
    QuovelleApp app;
    struct Case
    {
        const char *what;
        std::function<void(ConfirmSaveDialog &)> answer;
        QString expected;
    };
    // The inner lambda captures by copy because code, modifiers and text are gone once key
    // returns. The event goes straight to the dialog's widget, so the case does not depend on
    // keyboard focus.
    const auto key = [](int code, Qt::KeyboardModifiers modifiers, const QString &text) {
        return [=](ConfirmSaveDialog &dialog) {
            QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
            QCoreApplication::sendEvent(dialog.widget(), &event);
        };
    };
    const Case cases[] = {
        {"Save button", [](ConfirmSaveDialog &d) { d.saveButton().Push(); }, "Save"},
        {"Cancel button", [](ConfirmSaveDialog &d) { d.cancelButton().Push(); }, "Cancel"},
        {"Don't Save button", [](ConfirmSaveDialog &d) { d.nosaveButton().Push(); }, "Nosave"},
        {"Return", key(Qt::Key_Return, Qt::NoModifier, "\r"), "Save"},
        {"Enter", key(Qt::Key_Enter, Qt::KeypadModifier, "\r"), "Save"},
        {"Escape", key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))), "Cancel"},
        {"Ctrl+.", key(Qt::Key_Period, Qt::ControlModifier, "."), "Cancel"},
        {"d", key(Qt::Key_D, Qt::NoModifier, "d"), "Nosave"},
        {"D", key(Qt::Key_D, Qt::ShiftModifier, "D"), "Nosave"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // Several neighbouring cases expect the same word, such as Return and Enter with "Save",
        // so a leftover result would let a silent failure pass.
        app.theResult.clear();
        ConfirmSaveDialog *dialog = ConfirmSaveDialog::instance();
        // Each showing starts from the design text, whatever the last caller set.
        EXPECT_EQ(dialog->question().Text(), "File has been changed.\rSave before closing?");
        // Leaves a changed text behind, so that from the second pass on the check above fails if
        // it outlives the dialog's closing.
        dialog->question().setText("Do you want to save \"Novel\" before closing?");
        ModalAnswers::push([&](Window &shown) { test.answer(static_cast<ConfirmSaveDialog &>(shown)); });
        dialog->ShowModal();
        EXPECT_EQ(app.theResult, test.expected);
        EXPECT_TRUE(dialog->isClosed());
    }
}

// A period answers only together with Ctrl; here it arrives bare and must do nothing.
TEST(ConfirmSaveDialogTest, OtherKeysNeitherAnswerNorClose)
{
    QuovelleApp app;
    ConfirmSaveDialog *dialog = ConfirmSaveDialog::instance();
    app.theResult = "unchanged";
    for (const auto &[code, text] : {std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_Period, "."}}) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(dialog->widget(), &event);
    }
    EXPECT_EQ(app.theResult, "unchanged");
    EXPECT_FALSE(dialog->isClosed());
    // The dialog is still open at this point, so the test closes it itself before the application
    // object goes.
    dialog->closeWithoutAsking();
}

} // namespace
