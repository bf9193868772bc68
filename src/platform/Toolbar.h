#pragma once

#include "platform/ToolbarItem.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <vector>

class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

// The toolbar across the top of a document window. It shows its items in
// one of three view modes, each with a height of its own, and offers the
// modes and hiding in its own context menu. It reports every view change
// and every hide or show, so the window can lay out what lies under it.
class Toolbar : public QObject
{
    Q_OBJECT
public:
    enum View { IconAndText = 0, IconOnly = 1, TextOnly = 2 };

    explicit Toolbar(QWidget *parent);
    ~Toolbar() override;

    QToolBar *widget() const;

    // The item joins the toolbar at its ItemIndex once the toolbar is built.
    ToolbarItem *AddItem(ToolbarItem::Kind kind);
    int ItemCount() const { return int(m_items.size()); }
    // In the order added; null past the end.
    ToolbarItem *Item(int position) const;

    // Builds the toolbar from its items in ItemIndex order and shows them
    // in the given mode, raising onViewChanged.
    void InitWithView(int view);
    // Switches every item to the mode and raises onViewChanged with the new
    // height. A hidden toolbar keeps its mode; an unknown mode changes nothing.
    void ChangeView(int view);
    int view() const { return m_view; }
    // The height of the current mode, shown or hidden.
    int Height() const;
    static int heightOfView(int view);

    // Hides (true) or shows the toolbar and raises onToolbarHidden, even
    // when it already was so.
    void Hide(bool hidden);
    bool isHidden() const { return m_hidden; }

    // The context menu with the three modes, the current one checked, and
    // "Hide Toolbar"; its entries act when triggered.
    std::unique_ptr<QMenu> makeContextMenu();

    std::function<void(int height)> onViewChanged;
    std::function<void(bool hidden, int height)> onToolbarHidden;

    // Items re-laid out after their number changed.
    void itemsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void applyView();
    ToolbarItem *itemForWidget(QObject *widget) const;

    QPointer<QToolBar> m_bar;
    std::vector<std::unique_ptr<ToolbarItem>> m_items;
    int m_view = IconAndText;
    bool m_hidden = false;
    bool m_built = false;
};
