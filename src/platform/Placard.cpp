#include "platform/Placard.h"

#include <QFrame>
#include <QPalette>

Placard::Placard(QWidget *parent) : m_frame(new QFrame(parent))
{
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_frame->setFocusPolicy(Qt::NoFocus);
}

Placard::~Placard()
{
    delete m_frame.data();
}

QWidget *Placard::widget() const
{
    return m_frame;
}

void Placard::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // The widget itself stays enabled so that Enter and Leave still reach
    // it; only the look follows.
    m_frame->setForegroundRole(enabled ? QPalette::Dark : QPalette::Mid);
}

bool Placard::Visible() const
{
    return !m_frame->isHidden();
}

void Placard::setVisible(bool visible)
{
    m_frame->setVisible(visible);
}
