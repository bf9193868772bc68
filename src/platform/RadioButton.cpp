#include "platform/RadioButton.h"

#include "platform/Application.h"

#include <QRadioButton>

RadioButton::RadioButton(QWidget *parent) : m_button(new QRadioButton(parent))
{
    QObject::connect(m_button, &QRadioButton::clicked, m_button, [this] {
        if (onAction)
            runGuarded([this] { onAction(); });
    });
}

RadioButton::~RadioButton()
{
    delete m_button.data();
}

QWidget *RadioButton::widget() const
{
    return m_button;
}

QString RadioButton::Caption() const
{
    return m_button->text();
}

void RadioButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

bool RadioButton::Value() const
{
    return m_button->isChecked();
}

void RadioButton::setValue(bool on)
{
    m_button->setChecked(on);
}

bool RadioButton::Enabled() const
{
    return m_button->isEnabled();
}

void RadioButton::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void RadioButton::Push()
{
    m_button->click();
}
