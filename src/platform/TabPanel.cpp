/*
 * Uses a tab widget with blank pages and shows or hides the attached controls itself. A page
 * change runs showPage first and then onChange, so the handler finds the new page's controls
 * already visible.
 */
#include "platform/TabPanel.h"

#include <QTabBar>
#include <QTabWidget>

TabPanel::TabPanel(QWidget *parent) : m_tabs(new QTabWidget(parent))
{
    QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs, [this](int page) {
        showPage(page);
        if (onChange)
            onChange();
    });
}

TabPanel::~TabPanel()
{
    // The connected lambda holds this, and the tab widget may live on under its parent.
    if (m_tabs)
        m_tabs->disconnect();
}

QWidget *TabPanel::widget() const
{
    return m_tabs;
}

void TabPanel::setTabDefinition(const QStringList &captions)
{
    // Signals are blocked while pages are rebuilt, so onChange stays silent and showPage is called
    // by hand below. Attachments are kept by page number and apply to the new pages.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->clear();
    for (const QString &caption : captions)
        m_tabs->addTab(new QWidget, caption);
    m_tabs->setCurrentIndex(captions.isEmpty() ? -1 : 0);
    showPage(m_tabs->currentIndex());
}

int TabPanel::PanelCount() const
{
    return m_tabs->count();
}

QString TabPanel::Caption(int page) const
{
    return m_tabs->tabText(page);
}

int TabPanel::Value() const
{
    return m_tabs->currentIndex();
}

void TabPanel::setValue(int page)
{
    if (page >= 0 && page < m_tabs->count())
        m_tabs->setCurrentIndex(page);
}

void TabPanel::setSmallTabs(bool small)
{
    m_small = small;
    QFont f = m_tabs->tabBar()->font();
    // A font sized in pixels reports -1 points and keeps its size.
    if (small && f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    m_tabs->tabBar()->setFont(small ? f : QFont());
}

void TabPanel::attach(int page, QWidget *control)
{
    m_attached.append({page, control});
    control->setVisible(page == Value());
}

void TabPanel::showPage(int page)
{
    for (const auto &[onPage, control] : m_attached) {
        // Null once the control has been deleted elsewhere.
        if (control)
            control->setVisible(onPage == page);
    }
}
