/*
 * Wraps a Qt button and keeps no copy of its state: caption, value and enabled state live in the
 * widget. A user's click and Push both reach onAction through the clicked signal.
 */
#include "platform/TwoStateButton.h"

#include "platform/Application.h"
#include "platform/Mnemonics.h"

#include <QAbstractButton>

TwoStateButton::TwoStateButton(QAbstractButton *button) : m_button(button)
{
    QObject::connect(m_button, &QAbstractButton::clicked, m_button, [this] {
        if (onAction)
            runGuarded([this] { onAction(); });
    });
}

TwoStateButton::~TwoStateButton()
{
    // Null, and so harmless, when the widget's parent has deleted it already.
    delete m_button.data();
}

QWidget *TwoStateButton::widget() const
{
    return m_button;
}

QString TwoStateButton::Caption() const
{
    return Mnemonics::givenText(m_button);
}

void TwoStateButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

bool TwoStateButton::Value() const
{
    return m_button->isChecked();
}

void TwoStateButton::setValue(bool on)
{
    // Emits toggled but not clicked, so onAction does not run.
    m_button->setChecked(on);
}

bool TwoStateButton::Enabled() const
{
    return m_button->isEnabled();
}

void TwoStateButton::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void TwoStateButton::Push()
{
    m_button->click();
}
