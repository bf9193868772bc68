/*
 * Shows a message box or sounds the beep, telling ModalAnswers first in both cases. A queued
 * acknowledgement ends MsgBox before any dialog is built.
 */
#include "platform/MsgBox.h"

#include "platform/Mnemonics.h"
#include "platform/ModalAnswers.h"
#include "platform/placedDialog.h"

#include <QApplication>
#include <QMessageBox>

void MsgBox(const QString &text)
{
    ModalAnswers::record(ModalAnswers::Kind::Message, text);
    if (ModalAnswers::takeAcknowledge(text))
        return;
    QString shown = text;
    // CRLF goes first: replacing lone CRs first would turn each CRLF into two line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    PlacedDialog<QMessageBox> box(QMessageBox::NoIcon, QCoreApplication::applicationName(), shown,
                                  QMessageBox::Ok, Window::dialogOwner());
    box.setWindowModality(Qt::ApplicationModal);
    Mnemonics::assignToButtons(&box);
    box.exec();
}

void Beep()
{
    ModalAnswers::recordBeep();
    QApplication::beep();
}
