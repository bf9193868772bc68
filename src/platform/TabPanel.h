#pragma once

#include <functional>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTabWidget;
class QWidget;

// A row of tabs over a frame. Controls placed on a page are shown only while
// that page is selected; they stay children of whatever widget holds them, so
// their places count from that widget, not from the page.
class TabPanel
{
public:
    explicit TabPanel(QWidget *parent);
    ~TabPanel();
    TabPanel(const TabPanel &) = delete;
    TabPanel &operator=(const TabPanel &) = delete;

    QWidget *widget() const;
    // One page per caption, replacing the pages before.
    void setTabDefinition(const QStringList &captions);
    int PanelCount() const;
    QString Caption(int page) const;
    // The selected page, 0-based. Setting another page raises onChange.
    int Value() const;
    void setValue(int page);
    bool SmallTabs() const { return m_small; }
    void setSmallTabs(bool small);
    // Shows control only while page is selected.
    void attach(int page, QWidget *control);

    std::function<void()> onChange;

private:
    void showPage(int page);

    QPointer<QTabWidget> m_tabs;
    QList<QPair<int, QPointer<QWidget>>> m_attached;
    bool m_small = false;
};
