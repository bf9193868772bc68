#pragma once

#include <functional>
#include <memory>
#include <QPointer>
#include <QString>

class MenuItem;
class Picture;
class QAction;
class Toolbar;

// One item of a toolbar: a button, a button with a menu, a divider between
// groups, or a space that pushes the items after it to the far end. The
// toolbar lays its items out by ItemIndex; items of the same number keep
// the order they were added in. Items the toolbar has no room for move to
// its overflow menu, where choosing one acts as it would in place.
class ToolbarItem
{
public:
    enum class Kind { Button, MenuButton, Separator, FlexibleSpace };

    ~ToolbarItem();
    ToolbarItem(const ToolbarItem &) = delete;
    ToolbarItem &operator=(const ToolbarItem &) = delete;

    Kind kind() const { return m_kind; }
    ::Toolbar *toolbar() const { return m_toolbar; }

    // The element number of an item array; -1 for a lone item.
    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int itemIndex);

    QString Caption() const;
    void setCaption(const QString &caption);
    QString HelpTag() const { return m_helpTag; }
    void setHelpTag(const QString &tag);
    bool Enabled() const;
    void setEnabled(bool enabled);

    // The mask is a picture of its own: black shows the icon, white hides
    // it. Without a mask the icon's own mask, if any, is used.
    std::shared_ptr<Picture> Icon() const { return m_icon; }
    void setIcon(std::shared_ptr<Picture> icon);
    std::shared_ptr<Picture> IconMask() const { return m_iconMask; }
    void setIconMask(std::shared_ptr<Picture> mask);
    // Kept for whoever asks; every icon is drawn in full colour.
    int IconDepth() const { return m_iconDepth; }
    void setIconDepth(int depth) { m_iconDepth = depth; }

    // The entries of a menu button are this item's children; null for the
    // other kinds.
    MenuItem *Menu() const { return m_menu.get(); }

    // Acts as a click would: a disabled item does nothing. A menu button
    // chooses the entry at that position instead.
    void Push();
    void Choose(int position);

    // Buttons.
    std::function<void()> onAction;
    // Menu buttons: the chosen entry's text and position.
    std::function<void(const QString &text, int position)> onChange;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

    QAction *action() const { return m_action.get(); }

private:
    friend class Toolbar;
    ToolbarItem(::Toolbar *toolbar, Kind kind);
    void updateIcon();
    void menuTriggered(QAction *chosen);

    ::Toolbar *m_toolbar;
    Kind m_kind;
    int m_index = -1;
    int m_itemIndex = 0;
    int m_iconDepth = 32;
    QString m_helpTag;
    std::shared_ptr<Picture> m_icon;
    std::shared_ptr<Picture> m_iconMask;
    std::unique_ptr<MenuItem> m_menu;
    std::unique_ptr<QAction> m_action;
};
