#include "platform/ProgressBar.h"

#include <algorithm>
#include <QProgressBar>

ProgressBar::ProgressBar(QWidget *parent) : m_bar(new QProgressBar(parent))
{
    m_bar->setTextVisible(false);
    sync();
}

ProgressBar::~ProgressBar()
{
    delete m_bar.data();
}

QWidget *ProgressBar::widget() const
{
    return m_bar;
}

void ProgressBar::setMaximum(int maximum)
{
    m_maximum = maximum;
    sync();
}

void ProgressBar::setValue(int value)
{
    m_value = value;
    sync();
}

int ProgressBar::shownValue() const
{
    // A negative maximum is as unknown as 0: there is no range to draw in.
    if (m_maximum <= 0)
        return 0;
    return std::clamp(m_value, 0, m_maximum);
}

bool ProgressBar::Visible() const
{
    return !m_bar->isHidden();
}

void ProgressBar::setVisible(bool visible)
{
    m_bar->setVisible(visible);
}

void ProgressBar::Refresh()
{
    m_bar->repaint();
}

void ProgressBar::sync()
{
    // Qt shows its busy form for an empty range.
    m_bar->setRange(0, std::max(0, m_maximum));
    m_bar->setValue(shownValue());
}
