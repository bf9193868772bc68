#pragma once

#include "platform/MenuItem.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QKeyEvent;
class QMenuBar;
class QWidget;

// The one model of the menus, shown in the menu bar of every document
// window. A command goes to the focused control's handlers, then to the
// front window's, then to the application's (bound here), then to the
// item's own onAction; the first that handles it ends the line. While a
// modal window runs, only that window's own handlers are asked.
class MenuBar : public MenuItem
{
    Q_OBJECT
public:
    MenuBar();
    ~MenuBar() override;

    // The application's handler for the items called name (any case).
    void bindHandler(const QString &name, MenuHandler handler);
    // The application has bound a handler for the items called name (any case).
    bool hasHandler(const QString &name) const;

    // Brings the menus up to date: every item that does not AutoEnable is
    // disabled, then the focused control's rule, the front window's
    // onEnableMenuItems and the application's run. This happens before each
    // menu opens and before each command key is acted on.
    void EnableMenuItems();

    // What a command key does: enabling first, then the handlers if the item
    // is still enabled. False when the item was disabled (the command did not
    // happen). A click in an open menu goes straight to dispatch, the menu
    // having been enabled as it opened.
    // taken, when given, tells whether a handler took the command.
    bool invoke(MenuItem *item, bool *taken = nullptr);
    // Hands a command to the handlers without the enabling step.
    bool dispatch(const QString &name, int index = -1, MenuItem *item = nullptr);

    // The visible, reachable item whose command key (or extra key) this key
    // event is. Shifted punctuation counts as the key under it on the US
    // layout, however it arrives: Ctrl+Shift+"<" is Ctrl+Shift+",". The
    // chord as pressed wins; only when no item has it does a chord with
    // Shift stand for the same chord without it, since some layouts need
    // Shift to type what an item names. Never on letters: there Shift makes
    // another command.
    MenuItem *itemForKey(const QKeyEvent &event) const;
    // A key pressed in one of our windows: true when it was a command key
    // of an enabled item and so was used up. F10, when no item takes it,
    // opens the first menu of the window's menu bar, as on the Linux desktops.
    bool handleKeyPress(const QKeyEvent &event);
    // Opens the first menu of the focused window's menu bar; false when the
    // window shows none.
    bool openMenuBar();

    // Shows the model's menus in a window's own menu bar, kept in step as
    // menus come and go.
    void attach(QMenuBar *bar);
    void detach(QMenuBar *bar);

protected:
    void insertAction(int position, MenuItem *child) override;
    void removeAction(MenuItem *child) override;

private:
    QHash<QString, MenuHandler> m_handlers;
    QList<QPointer<QMenuBar>> m_bars;
    bool m_enabling = false;
};
