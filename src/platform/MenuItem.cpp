#include "platform/MenuItem.h"

#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/Mnemonics.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <QAction>
#include <QMenu>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Qt looks along a menu's every action for each one it takes in, so a long
// list handed over one action at a time costs the square of its length.
// Up to this many go in at once; past it, a menu not shown takes its
// actions when it opens.
constexpr qsizetype kActionsAtOnce = 256;

} // namespace

MenuItem::MenuItem(const QString &name, const QString &text, const QString &commandKey)
    : m_name(name), m_text(text), m_action(new QAction(this))
{
    connect(m_action, &QAction::triggered, this, &MenuItem::triggered);
    if (!commandKey.isEmpty())
        setCommandKey(commandKey);
    syncAction();
}

MenuItem::~MenuItem()
{
    for (MenuItem *child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    if (m_parent) {
        MenuItem *parent = m_parent;
        m_parent = nullptr;
        parent->m_children.erase(std::find(parent->m_children.begin(), parent->m_children.end(), this));
        parent->childrenChanged();
        parent->removeAction(this);
    }
}

namespace {

int gEnablingBatches = 0;

} // namespace

MenuItem::EnablingBatch::EnablingBatch(MenuItem &root) : m_root(root)
{
    ++gEnablingBatches;
}

MenuItem::EnablingBatch::~EnablingBatch()
{
    if (--gEnablingBatches > 0)
        return;
    m_root.forEachDescendant([](MenuItem *item) {
        if (item->m_action->isEnabled() != item->m_enabled)
            item->m_action->setEnabled(item->m_enabled);
    });
}

void MenuItem::setName(const QString &name)
{
    m_name = name;
    if (m_parent)
        m_parent->childrenChanged();
}

void MenuItem::setIndex(int index)
{
    m_index = index;
    if (m_parent)
        m_parent->childrenChanged();
}

void MenuItem::setText(const QString &text)
{
    // The menus are brought up to date before every menu and command key:
    // an unchanged text costs the action nothing.
    if (text == m_text)
        return;
    m_text = text;
    syncAction();
}

QString MenuItem::textOfName(const QString &name)
{
    return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString MenuItem::nameOfText(const QString &text)
{
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&"));
}

void MenuItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (gEnablingBatches == 0)
        m_action->setEnabled(enabled);
}

void MenuItem::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    syncAction();
}

void MenuItem::setVisible(bool visible)
{
    m_visible = visible;
    m_action->setVisible(visible);
}

void MenuItem::setCommandKey(const QString &key)
{
    m_commandKey = key;
    m_shortcut.clear();
    m_keys = parseKey(key, true);
    syncAction();
}

void MenuItem::setKeyboardShortcut(const QString &shortcut)
{
    m_shortcut = shortcut;
    m_commandKey.clear();
    m_keys = parseKey(shortcut, false);
    syncAction();
}

void MenuItem::setExtraShortcut(const QString &shortcut)
{
    m_extraShortcut = shortcut;
    m_extraKeys = parseKey(shortcut, false);
}

QKeySequence MenuItem::parseKey(const QString &text, bool commandHeld)
{
    static const struct
    {
        const char *word;
        Qt::KeyboardModifier modifier;
    } kModifiers[] = {
        {"command", Qt::ControlModifier}, {"cmd", Qt::ControlModifier},  {"ctrl", Qt::ControlModifier},
        {"shift", Qt::ShiftModifier},     {"option", Qt::AltModifier},   {"opt", Qt::AltModifier},
        {"alt", Qt::AltModifier},         {"control", Qt::MetaModifier}, {"meta", Qt::MetaModifier}};
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return {};
    Qt::KeyboardModifiers modifiers = commandHeld ? Qt::ControlModifier : Qt::NoModifier;
    for (bool peeled = true; peeled;) {
        peeled = false;
        for (const auto &m : kModifiers) {
            const int length = int(qstrlen(m.word));
            if (rest.size() > length + 1 && rest.startsWith(QLatin1String(m.word), Qt::CaseInsensitive) &&
                (rest.at(length) == QLatin1Char('+') || rest.at(length) == QLatin1Char('-'))) {
                modifiers |= m.modifier;
                rest = rest.mid(length + 1);
                peeled = true;
                break;
            }
        }
    }
    int key = 0;
    if (rest.size() == 1) {
        key = rest.at(0).toUpper().unicode();
    } else {
        const QKeySequence named = QKeySequence::fromString(rest, QKeySequence::PortableText);
        if (named.count() != 1)
            return {};
        key = named[0].key();
    }
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

MenuItem *MenuItem::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(
            QStringLiteral("Menu item %1 of \"%2\" does not exist").arg(index).arg(m_name));
    return m_children[size_t(index)];
}

MenuItem *MenuItem::Append(std::unique_ptr<MenuItem> item)
{
    return Insert(Count(), std::move(item));
}

MenuItem *MenuItem::Append(const QString &name, const QString &text, const QString &commandKey)
{
    return Append(std::make_unique<MenuItem>(name, text, commandKey));
}

MenuItem *MenuItem::AppendSeparator()
{
    return Append(std::make_unique<MenuItem>(QString(), QStringLiteral("-")));
}

MenuItem *MenuItem::Insert(int position, std::unique_ptr<MenuItem> item)
{
    if (!item)
        throw NilObjectException(QStringLiteral("No menu item to insert"));
    if (position < 0 || position > Count())
        throw OutOfBoundsException(QStringLiteral("Menu position %1 does not exist").arg(position));
    MenuItem *child = item.release();
    child->setParent(this);
    child->m_parent = this;
    m_children.insert(m_children.begin() + position, child);
    childrenChanged();
    insertAction(position, child);
    return child;
}

void MenuItem::Remove(int position)
{
    MenuItem *child = Item(position);
    m_children.erase(m_children.begin() + position);
    childrenChanged();
    child->m_parent = nullptr;
    removeAction(child);
    // A handler may be running on the item, so it ends with the event; it
    // stays a QObject child meanwhile so that it can never be lost.
    child->deleteLater();
}

void MenuItem::Remove(MenuItem *item)
{
    const int position = indexOf(item);
    if (position >= 0)
        Remove(position);
}

void MenuItem::Remove(const QString &name)
{
    Remove(Child(name));
}

int MenuItem::indexOf(const MenuItem *item) const
{
    const auto found = std::find(m_children.begin(), m_children.end(), item);
    return found == m_children.end() ? -1 : int(found - m_children.begin());
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (MenuItem *child : m_children) {
        if (sameName(child->m_name, name))
            return child;
    }
    return nullptr;
}

MenuItem *MenuItem::Lookup(const QString &name, int index) const
{
    for (MenuItem *child : m_children) {
        if (sameName(child->m_name, name) && (index < 0 || child->m_index == index))
            return child;
        if (MenuItem *found = child->Lookup(name, index))
            return found;
    }
    return nullptr;
}

MenuItem *MenuItem::InstallClone(const QString &name, std::unique_ptr<MenuItem> item)
{
    MenuItem *first = Lookup(name);
    if (!first)
        throw NilObjectException(QStringLiteral("No menu item array \"%1\"").arg(name));
    MenuItem *menu = first->m_parent;
    // A glossary or a font list adds thousands of elements in a row: the
    // end found for one serves the next while nothing else changed.
    if (menu->m_arrayEndsRevision != menu->m_childrenRevision) {
        menu->m_arrayEnds.clear();
        menu->m_arrayEndsRevision = menu->m_childrenRevision;
    }
    const QString key = name.toCaseFolded();
    auto end = menu->m_arrayEnds.find(key);
    if (end == menu->m_arrayEnds.end()) {
        ArrayEnd found;
        for (int i = 0; i < menu->Count(); ++i) {
            const MenuItem *element = menu->m_children[size_t(i)];
            if (sameName(element->m_name, name)) {
                found.last = i;
                found.highest = qMax(found.highest, element->m_index);
            }
        }
        end = menu->m_arrayEnds.insert(key, found);
    }
    const int last = end->last;
    const int highest = end->highest;
    if (!item)
        item = std::make_unique<MenuItem>();
    item->m_name = first->m_name;
    item->m_index = highest + 1;
    item->m_autoEnable = false;
    item->m_commandKey.clear();
    item->m_shortcut.clear();
    item->m_keys = QKeySequence();
    item->m_extraShortcut.clear();
    item->m_extraKeys = QKeySequence();
    if (item->m_text.isEmpty())
        item->m_text = first->m_text;
    item->syncAction();
    MenuItem *element = menu->Insert(last + 1, std::move(item));
    // Only this array moved on; every other end behind it shifts by one.
    for (ArrayEnd &other : menu->m_arrayEnds) {
        if (other.last > last)
            ++other.last;
    }
    menu->m_arrayEnds[key] = ArrayEnd{last + 1, highest + 1};
    menu->m_arrayEndsRevision = menu->m_childrenRevision;
    return element;
}

void MenuItem::Close()
{
    if (m_parent)
        m_parent->Remove(this);
}

MenuBar *MenuItem::menuBar() const
{
    const MenuItem *item = this;
    while (item->m_parent)
        item = item->m_parent;
    return qobject_cast<MenuBar *>(const_cast<MenuItem *>(item));
}

bool MenuItem::isReachable() const
{
    const MenuItem *item = this;
    for (; item->m_parent; item = item->m_parent) {
        if (!item->m_visible)
            return false;
    }
    return qobject_cast<const MenuBar *>(item) != nullptr;
}

void MenuItem::forEachDescendant(const std::function<void(MenuItem *)> &f)
{
    // A copy: a rule may add or close items while the walk runs.
    const std::vector<MenuItem *> children = m_children;
    for (MenuItem *child : children) {
        f(child);
        child->forEachDescendant(f);
    }
}

void MenuItem::ensureMenu()
{
    if (m_menu)
        return;
    m_menu = std::make_unique<QMenu>();
    // Enabling runs each time a menu opens, so what it shows is current.
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        showChildren();
        {
            const Keyboard::MenuOpeningScope opening;
            if (::MenuBar *bar = menuBar())
                bar->EnableMenuItems();
        }
        // After enabling, which may have renamed, shown, hidden or added items.
        showChildren();
        assignAccessLetters();
    });
    m_action->setMenu(m_menu.get());
}

void MenuItem::assignAccessLetters()
{
    std::vector<MenuItem *> shown;
    QStringList texts;
    for (MenuItem *child : m_children) {
        if (child->m_visible && !child->isSeparator()) {
            shown.push_back(child);
            texts.append(child->m_text);
        }
    }
    const QStringList lettered = Mnemonics::assign(texts);
    for (size_t i = 0; i < shown.size(); ++i) {
        MenuItem *child = shown[i];
        const QString &text = lettered.at(qsizetype(i));
        if (child->m_accessFor == child->m_text && child->m_accessText == text)
            continue;
        child->m_accessFor = child->m_text;
        child->m_accessText = text;
        child->syncAction();
    }
}

void MenuItem::insertAction(int position, MenuItem *child)
{
    ensureMenu();
    if (!m_menuBehind && !m_menu->isVisible() && m_menu->actions().size() >= kActionsAtOnce)
        m_menuBehind = true;
    if (m_menuBehind)
        return;
    QAction *before = position + 1 < Count() ? m_children[size_t(position + 1)]->m_action : nullptr;
    m_menu->insertAction(before, child->m_action);
}

void MenuItem::removeAction(MenuItem *child)
{
    // A menu behind drops the action, if it holds it at all, when it opens.
    if (m_menu && !m_menuBehind)
        m_menu->removeAction(child->m_action);
}

void MenuItem::showChildren()
{
    if (!m_menuBehind || !m_menu)
        return;
    m_menuBehind = false;
    const QList<QAction *> shown = m_menu->actions();
    qsizetype same = 0;
    while (same < shown.size() && size_t(same) < m_children.size() &&
           shown.at(same) == m_children[size_t(same)]->m_action)
        ++same;
    for (qsizetype i = shown.size() - 1; i >= same; --i)
        m_menu->removeAction(shown.at(i));
    // Each goes in front of the one after it, which Qt finds first thing.
    QAction *before = nullptr;
    for (size_t i = m_children.size(); i > size_t(same); --i) {
        QAction *action = m_children[i - 1]->m_action;
        m_menu->insertAction(before, action);
        before = action;
    }
}

void MenuItem::childrenChanged()
{
    ++m_childrenRevision;
}

void MenuItem::syncAction()
{
    m_action->setSeparator(isSeparator());
    // QMenu shows what follows a tab as the key. The key stays off the
    // QAction itself: its shortcut would fire without asking the model, and
    // a disabled one would swallow the key.
    // A separator's "-" only marks it in the model; styles draw a
    // separator's text as a section heading.
    QString text = isSeparator() ? QString() : m_accessFor == m_text ? m_accessText : m_text;
    if (!m_keys.isEmpty() && !isSeparator())
        text += QLatin1Char('\t') + m_keys.toString(QKeySequence::NativeText);
    m_action->setText(text);
    m_action->setEnabled(m_enabled);
    m_action->setCheckable(m_checked);
    m_action->setChecked(m_checked);
    m_action->setVisible(m_visible);
}

void MenuItem::triggered()
{
    // A click chooses from the menu as it opened, brought up to date then;
    // enabling it again here would rebuild the lists of the menus (windows,
    // recent documents) and take away the very item clicked.
    if (::MenuBar *bar = menuBar(); bar && Enabled() && isReachable())
        bar->dispatch(Name(), Index(), this);
    // Qt toggles a checkable action by itself; the model decides.
    syncAction();
}
