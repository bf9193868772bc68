/*
 * Wraps a group box widget, passing caption and visibility straight to it and keeping the stored
 * font name and size itself, since the widget holds just the font made from them.
 */
#include "platform/GroupBox.h"

#include "platform/EditField.h"

#include <QGroupBox>

GroupBox::GroupBox(QWidget *parent) : m_box(new QGroupBox(parent))
{
    // Behind the controls it frames, which the window makes afterwards.
    m_box->lower();
}

GroupBox::~GroupBox()
{
    // The parent may have deleted the box already; the guarded pointer is then null and this does
    // nothing.
    delete m_box.data();
}

QWidget *GroupBox::widget() const
{
    return m_box;
}

QString GroupBox::Caption() const
{
    return m_box->title();
}

void GroupBox::setCaption(const QString &caption)
{
    m_box->setTitle(caption);
}

void GroupBox::setTextFont(const QString &font)
{
    m_font = font;
    m_box->setFont(drawingFont(m_font, m_size));
}

void GroupBox::setTextSize(int size)
{
    m_size = size;
    m_box->setFont(drawingFont(m_font, m_size));
}

bool GroupBox::Visible() const
{
    // Asks for the box's own hidden flag, so it can be true while the window is not yet shown.
    return !m_box->isHidden();
}

void GroupBox::setVisible(bool visible)
{
    m_box->setVisible(visible);
}
