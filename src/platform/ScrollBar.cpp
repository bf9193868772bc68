/*
 * Wraps a QScrollBar: the accessors pass straight to it, and its valueChanged signal calls
 * onValueChanged.
 */
#include "platform/ScrollBar.h"

#include <QScrollBar>

ScrollBar::ScrollBar(QWidget *parent, bool horizontal)
    : m_bar(new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, parent))
{
    QObject::connect(m_bar, &QScrollBar::valueChanged, m_bar, [this](int) {
        // Looked up at each signal, so the handler may be set, replaced or emptied after
        // construction.
        if (onValueChanged)
            onValueChanged();
    });
}

ScrollBar::~ScrollBar()
{
    // The bar belongs to its parent and may outlive this object, while the connected lambda holds
    // this. The QPointer is null if the bar went first.
    if (m_bar)
        m_bar->disconnect();
}

QWidget *ScrollBar::widget() const
{
    return m_bar;
}
int ScrollBar::Minimum() const
{
    return m_bar->minimum();
}
void ScrollBar::setMinimum(int value)
{
    m_bar->setMinimum(value);
}
int ScrollBar::Maximum() const
{
    return m_bar->maximum();
}
void ScrollBar::setMaximum(int value)
{
    m_bar->setMaximum(value);
}
int ScrollBar::Value() const
{
    return m_bar->value();
}
void ScrollBar::setValue(int value)
{
    m_bar->setValue(value);
}
int ScrollBar::LineStep() const
{
    return m_bar->singleStep();
}
void ScrollBar::setLineStep(int step)
{
    m_bar->setSingleStep(step);
}
int ScrollBar::PageStep() const
{
    return m_bar->pageStep();
}
void ScrollBar::setPageStep(int step)
{
    m_bar->setPageStep(step);
}
bool ScrollBar::LiveScroll() const
{
    return m_bar->hasTracking();
}
void ScrollBar::setLiveScroll(bool live)
{
    m_bar->setTracking(live);
}
