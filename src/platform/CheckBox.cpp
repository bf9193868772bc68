#include "platform/CheckBox.h"

#include "platform/Application.h"

#include <QCheckBox>

CheckBox::CheckBox(QWidget *parent) : m_box(new QCheckBox(parent))
{
    QObject::connect(m_box, &QCheckBox::clicked, m_box, [this] {
        if (onAction)
            runGuarded([this] { onAction(); });
    });
}

CheckBox::~CheckBox()
{
    delete m_box.data();
}

QWidget *CheckBox::widget() const
{
    return m_box;
}

QString CheckBox::Caption() const
{
    return m_box->text();
}

void CheckBox::setCaption(const QString &caption)
{
    m_box->setText(caption);
}

bool CheckBox::Value() const
{
    return m_box->isChecked();
}

void CheckBox::setValue(bool on)
{
    m_box->setChecked(on);
}

bool CheckBox::Enabled() const
{
    return m_box->isEnabled();
}

void CheckBox::setEnabled(bool enabled)
{
    m_box->setEnabled(enabled);
}

void CheckBox::Push()
{
    m_box->click();
}
