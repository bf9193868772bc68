/*
 * Keeps the position and the message apart and joins them in one label, so either can change
 * without losing the other.
 */
#include "scripting/SimpleEditFieldControls.h"

#include <QHBoxLayout>
#include <QLabel>

SimpleEditFieldControls::SimpleEditFieldControls(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void SimpleEditFieldControls::setTextSelectionInfo(const QString &text)
{
    m_position = text;
    m_label->setText(m_text.isEmpty() ? m_position : m_position + QStringLiteral("   ") + m_text);
}

void SimpleEditFieldControls::setText(const QString &text)
{
    m_text = text;
    // Setting the same position again rebuilds the label with the new message.
    setTextSelectionInfo(m_position);
}
