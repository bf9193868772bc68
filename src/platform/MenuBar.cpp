/*
 * Routes menu commands to their handlers and mirrors one tree of items into several QMenuBars. A
 * key press is matched to an item, the whole tree is enabled afresh, and the command is dispatched
 * only if the item survived that; a click enters at dispatch. Handlers and enabling rules can
 * change the tree while it is in use, so items are held by QPointer and callbacks are copied
 * before they run. The bars share the items' QActions, so a change to one title shows in each of
 * them.
 */
#include "platform/MenuBar.h"

#include "platform/Application.h"
#include "platform/ReentrancyGuard.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// Shifted punctuation of the US layout and the key each one is typed on.
constexpr struct
{
    Qt::Key shifted;
    Qt::Key base;
} kShiftedPunctuation[] = {
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    {Qt::Key_Exclam, Qt::Key_1},
    {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},
    {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},
    {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Underscore, Qt::Key_Minus},
    {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_Bar, Qt::Key_Backslash},
    {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
    {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash},
};

// A chord as the keys under the fingers: an item's "Cmd+?" and a press that
// arrives as Ctrl+Shift+"?" or as Ctrl+Shift+"/" all become Ctrl+Shift+"/".
QKeyCombination physicalChord(Qt::KeyboardModifiers modifiers, int key)
{
    // Other modifiers are dropped, above all the keypad flag, which would otherwise keep a keypad
    // key from equalling an item's chord.
    modifiers &= Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    for (const auto &punctuation : kShiftedPunctuation) {
        if (key == punctuation.shifted)
            return QKeyCombination(modifiers | Qt::ShiftModifier, punctuation.base);
    }
    return QKeyCombination(modifiers, Qt::Key(key));
}

} // namespace

MenuBar::MenuBar() : MenuItem(QStringLiteral("MenuBar"))
{
}

MenuBar::~MenuBar() = default;

void MenuBar::bindHandler(const QString &name, MenuHandler handler)
{
    // Names are folded here and at each lookup, so binding a name again in another case replaces
    // the earlier handler.
    m_handlers.insert(name.toCaseFolded(), std::move(handler));
}

bool MenuBar::hasHandler(const QString &name) const
{
    return m_handlers.contains(name.toCaseFolded());
}

void MenuBar::EnableMenuItems()
{
    // An enabling rule may lead back here; the nested call returns at once and leaves the work to
    // the one already running.
    ReentrancyGuard guard(m_enabling);
    if (!guard)
        return;
    // While the batch lives, setEnabled changes only the model. Its destructor then updates just
    // the QActions whose final state differs, so an item switched off below and on again by a rule
    // never touches its action.
    const EnablingBatch batch(*this);
    forEachDescendant([](MenuItem *item) { item->setEnabled(item->AutoEnable()); });
    Window *front = Window::frontWindow();
    if (Window *focused = Window::fromWidget(QApplication::focusWidget()))
        focused->runControlEnableMenuItems();
    if (front)
        runGuarded([front] { front->onEnableMenuItems(); });
    if (Application *app = Application::instance())
        runGuarded([app] { app->onEnableMenuItems(); });
}

bool MenuBar::invoke(MenuItem *item, bool *taken)
{
    const QPointer<MenuItem> target(item);
    EnableMenuItems();
    // Enabling may have deleted the item, or removed it with deletion still pending. In the second
    // case the QPointer is still set, but the item has lost its parent and is no longer reachable.
    if (!target || !target->Enabled() || !target->isReachable() || target->menuBar() != this)
        return false;
    // The result goes to taken alone: the return value is true once the command was dispatched,
    // even if no handler took it. On the early return taken is left untouched, so the caller must
    // initialise it.
    const bool took = dispatch(target->Name(), target->Index(), target);
    if (taken)
        *taken = took;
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
        // A copy, because the handler may bind others while it runs and so change the hash under
        // the iterator.
        const MenuHandler h = *handler;
        if (runGuarded([&] { return h(index); }))
            return true;
    }
    // Reached also when the application's handler declined. The item may have been deleted by a
    // handler asked earlier, which the QPointer shows; the action is copied because it may close
    // its own item.
    if (target && target->onAction) {
        const auto action = target->onAction;
        return runGuarded(action);
    }
    return false;
}

MenuItem *MenuBar::itemForKey(const QKeyEvent &event) const
{
    const QKeyCombination pressed = physicalChord(event.modifiers(), event.key());
    const bool letter = pressed.key() >= Qt::Key_A && pressed.key() <= Qt::Key_Z;
    // With an item on Ctrl+"/", a press of Ctrl+Shift+"/" matches through withoutShift if no item
    // has the shifted chord. Ctrl+Shift+S never falls back to Ctrl+S.
    const bool shiftTolerated = !letter && pressed.keyboardModifiers().testFlag(Qt::ShiftModifier);
    const QKeyCombination withoutShift(pressed.keyboardModifiers() & ~Qt::ShiftModifier, pressed.key());
    MenuItem *exact = nullptr;
    MenuItem *tolerant = nullptr;
    const_cast<MenuBar *>(this)->forEachDescendant([&](MenuItem *item) {
        // The walk cannot be stopped early, so later items are skipped once an exact match is
        // found. Disabled items are not skipped: their state may be out of date until invoke has
        // run the enabling.
        if (exact || item->isSeparator() || !item->isReachable())
            return;
        for (const QKeySequence &keys : {item->keySequence(), item->extraKeySequence()}) {
            if (keys.isEmpty())
                continue;
            const QKeyCombination wanted = physicalChord(keys[0].keyboardModifiers(), keys[0].key());
            if (wanted == pressed) {
                exact = item;
                return;
            }
            // The first tolerant match in menu order is kept, while the search goes on for an
            // exact one.
            if (!tolerant && shiftTolerated && wanted == withoutShift)
                tolerant = item;
        }
    });
    return exact ? exact : tolerant;
}

bool MenuBar::handleKeyPress(const QKeyEvent &event)
{
    // Plain typing, with or without Shift, is turned away before the menus are searched. An item
    // whose key has no modifier is therefore found only if that key is a function key.
    const bool commandChord = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool functionKey = event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35;
    if (!commandChord && !functionKey)
        return false;
    MenuItem *item = itemForKey(event);
    // An item that owns F10 keeps this from happening even when it is disabled, and so does a held
    // Shift, Ctrl, Alt or Meta.
    if (!item && event.key() == Qt::Key_F10 && !(event.modifiers() & ~Qt::KeypadModifier))
        return openMenuBar();
    // A disabled command leaves the key to the focused control, and so does
    // one that a modal window does not take: copy and paste in a dialog's
    // fields are the fields' own.
    bool taken = false;
    if (!item || !invoke(item, &taken))
        return false;
    const Window *front = Window::frontWindow();
    // Without a modal window, an enabled item uses up its key even if no handler took the command.
    return taken || !front || !front->isModal();
}

bool MenuBar::openMenuBar()
{
    const QWidget *focus = QApplication::focusWidget();
    const QWidget *window = focus ? focus->window() : QApplication::activeWindow();
    if (!window)
        return false;
    // Bars deleted with their windows leave null entries, which the loop below would dereference.
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : m_bars) {
        if (bar->window() != window || !bar->isVisible())
            continue;
        for (QAction *title : bar->actions()) {
            if (title->isVisible() && title->isEnabled() && !title->isSeparator()) {
                bar->setActiveAction(title);
                return true;
            }
        }
    }
    return false;
}

void MenuBar::attach(QMenuBar *bar)
{
    // The bars of closed windows go here too, so that opening and closing
    // windows for as long as the program runs keeps the list short.
    m_bars.removeAll(nullptr);
    if (!bar || m_bars.contains(bar))
        return;
    m_bars.append(bar);
    for (int i = 0; i < Count(); ++i)
        bar->addAction(Item(i)->action());
}

void MenuBar::detach(QMenuBar *bar)
{
    // removeAll runs before the null test, so a null bar still clears out dead entries. A bar that
    // was not attached gets no further.
    if (!m_bars.removeAll(bar) || !bar)
        return;
    for (int i = 0; i < Count(); ++i)
        bar->removeAction(Item(i)->action());
}

void MenuBar::insertAction(int position, MenuItem *child)
{
    child->ensureMenu();
    // The child is already in the list at position, so the title it must precede is one further
    // on. Inserted at 1, it goes before Item(2); at the end there is none, and a null before
    // appends.
    QAction *before = position + 1 < Count() ? Item(position + 1)->action() : nullptr;
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : m_bars)
        bar->insertAction(before, child->action());
    // A new title can change which letters the others get, so all are assigned again.
    assignAccessLetters();
}

void MenuBar::removeAction(MenuItem *child)
{
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : m_bars)
        bar->removeAction(child->action());
}
