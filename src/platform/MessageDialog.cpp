/*
 * Shows a message dialog through QMessageBox, or settles it from a queued answer without showing a
 * window. Both public calls end in run, which first records the message and asks ModalAnswers for
 * a button; only when none is queued does it build the box, add the visible buttons, give them
 * access letters and block in exec. The result points at one of the dialog's own Button members,
 * so it is valid as long as the dialog is.
 */
#include "platform/MessageDialog.h"

#include "platform/Mnemonics.h"
#include "platform/ModalAnswers.h"
#include "platform/placedDialog.h"
#include "platform/Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The pair goes first: with the order turned round, "a\r\nb" would become "a\n\nb" and show an
// empty line.
QString forDisplay(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QMessageBox::Icon qtIcon(MessageDialog::MessageIcon icon)
{
    switch (icon) {
    case MessageDialog::Note:
        return QMessageBox::Information;
    case MessageDialog::Caution:
        return QMessageBox::Warning;
    case MessageDialog::Stop:
        return QMessageBox::Critical;
    case MessageDialog::Question:
        return QMessageBox::Question;
    case MessageDialog::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageDialog::MessageDialog() = default;

MessageDialog::Button *MessageDialog::ShowModal()
{
    return run(nullptr);
}

MessageDialog::Button *MessageDialog::ShowModalWithin(Window *parent)
{
    return run(parent);
}

MessageDialog::Button *MessageDialog::run(Window *parent)
{
    ModalAnswers::record(ModalAnswers::Kind::Dialog, m_message, m_explanation);
    if (auto answer = ModalAnswers::takeButton(m_message)) {
        Button *pressed = *answer == ModalAnswers::ActionButton   ? &m_action
                          : *answer == ModalAnswers::CancelButton ? &m_cancel
                                                                  : &m_alternate;
        // A user could not press a hidden button, so a queued answer may not either. Cancel and
        // the alternate button start hidden and need setVisible(true) first.
        if (!pressed->Visible())
            throw UnansweredModal(
                QStringLiteral("The answer to \"%1\" presses a hidden button").arg(m_message).toStdString());
        return pressed;
    }

    QWidget *owner = parent ? parent->widget() : Window::dialogOwner();
    PlacedDialog<QMessageBox> box(qtIcon(m_icon), m_title.isEmpty() ? QCoreApplication::applicationName() : m_title,
                    forDisplay(m_message), QMessageBox::NoButton, owner);
    box.setInformativeText(forDisplay(m_explanation));
    box.setWindowModality(Qt::ApplicationModal);

    struct Choice
    {
        Button *button;
        QMessageBox::ButtonRole role;
        QPushButton *shown = nullptr;
    };
    Choice choices[] = {{&m_action, QMessageBox::AcceptRole},
                        {&m_alternate, QMessageBox::DestructiveRole},
                        {&m_cancel, QMessageBox::RejectRole}};
    for (Choice &choice : choices) {
        if (!choice.button->Visible())
            continue;
        choice.shown = box.addButton(choice.button->Caption(), choice.role);
        if (choice.button->Default())
            box.setDefaultButton(choice.shown);
        if (choice.button->Cancel())
            box.setEscapeButton(choice.shown);
    }
    // Needs the buttons in place, since it shares the letters out among those it finds in the box.
    Mnemonics::assignToButtons(&box);
    box.exec();
    for (const Choice &choice : choices) {
        // A hidden choice has a null shown, and clickedButton can be null too; without the first
        // test the two would match and a hidden button would be returned.
        if (choice.shown && box.clickedButton() == choice.shown)
            return choice.button;
    }
    return m_cancel.Visible() ? &m_cancel : nullptr;
}
