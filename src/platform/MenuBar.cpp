#include "platform/MenuBar.h"

#include "platform/Application.h"
#include "platform/ReentrancyGuard.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

MenuBar::MenuBar() : MenuItem(QStringLiteral("MenuBar"))
{
}

MenuBar::~MenuBar() = default;

void MenuBar::bindHandler(const QString &name, MenuHandler handler)
{
    m_handlers.insert(name.toCaseFolded(), std::move(handler));
}

void MenuBar::EnableMenuItems()
{
    ReentrancyGuard guard(m_enabling);
    if (!guard)
        return;
    forEachDescendant([](MenuItem *item) { item->setEnabled(item->AutoEnable()); });
    Window *front = Window::frontWindow();
    if (Window *focused = Window::fromWidget(QApplication::focusWidget()))
        focused->runControlEnableMenuItems();
    if (front)
        runGuarded([front] { front->onEnableMenuItems(); });
    if (Application *app = Application::instance())
        runGuarded([app] { app->onEnableMenuItems(); });
}

bool MenuBar::invoke(MenuItem *item)
{
    const QPointer<MenuItem> target(item);
    EnableMenuItems();
    if (!target || !target->Enabled() || !target->isReachable() || target->menuBar() != this)
        return false;
    dispatch(target->Name(), target->Index(), target);
    return true;
}

bool MenuBar::dispatch(const QString &name, int index, MenuItem *item)
{
    const QPointer<MenuItem> target(item);
    Window *front = Window::frontWindow();
    if (Window *focused = Window::fromWidget(QApplication::focusWidget())) {
        if (focused->runControlMenuHandler(name, index))
            return true;
    }
    if (front && front->runMenuHandler(name, index))
        return true;
    if (front && front->isModal())
        return false;
    const auto handler = m_handlers.constFind(name.toCaseFolded());
    if (handler != m_handlers.constEnd()) {
        const MenuHandler h = *handler;
        if (runGuarded([&] { return h(index); }))
            return true;
    }
    if (target && target->onAction) {
        const auto action = target->onAction;
        return runGuarded(action);
    }
    return false;
}

MenuItem *MenuBar::itemForKey(const QKeyEvent &event) const
{
    const Qt::KeyboardModifiers kModifierMask =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & kModifierMask;
    const int key = event.key();
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    MenuItem *found = nullptr;
    const_cast<MenuBar *>(this)->forEachDescendant([&](MenuItem *item) {
        if (found || item->keySequence().isEmpty() || item->isSeparator() || !item->isReachable())
            return;
        const QKeyCombination wanted = item->keySequence()[0];
        if (wanted.key() != key)
            return;
        // "Cmd+?" arrives as Ctrl+Shift+? on most keyboards.
        if (wanted.keyboardModifiers() == modifiers ||
            (!letter && (modifiers & Qt::ShiftModifier) &&
             wanted.keyboardModifiers() == (modifiers & ~Qt::ShiftModifier)))
            found = item;
    });
    return found;
}

bool MenuBar::handleKeyPress(const QKeyEvent &event)
{
    const bool commandChord = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool functionKey = event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35;
    if (!commandChord && !functionKey)
        return false;
    MenuItem *item = itemForKey(event);
    // A disabled command leaves the key to the focused control.
    return item && invoke(item);
}

void MenuBar::attach(QMenuBar *bar)
{
    if (!bar || m_bars.contains(bar))
        return;
    m_bars.append(bar);
    for (int i = 0; i < Count(); ++i)
        bar->addAction(Item(i)->action());
}

void MenuBar::detach(QMenuBar *bar)
{
    if (!m_bars.removeAll(bar) || !bar)
        return;
    for (int i = 0; i < Count(); ++i)
        bar->removeAction(Item(i)->action());
}

void MenuBar::insertAction(int position, MenuItem *child)
{
    child->ensureMenu();
    QAction *before = position + 1 < Count() ? Item(position + 1)->action() : nullptr;
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : m_bars)
        bar->insertAction(before, child->action());
}

void MenuBar::removeAction(MenuItem *child)
{
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : m_bars)
        bar->removeAction(child->action());
}
