#pragma once

#include <functional>
#include <memory>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class MenuBar;
class QAction;
class QMenu;

// A menu handler gets the item's index (-1 outside item arrays) and says
// whether it handled the command; an unhandled command goes on to the next
// handler in line.
using MenuHandler = std::function<bool(int index)>;

// One entry of the menu-bar model: a command, a separator (Text "-") or a
// menu holding more items. Items are found by Name, ignoring case. Items of
// the same Name with an Index form an item array, whose element 0 may stand
// in while the array is empty ("No Recent Items").
class MenuItem : public QObject
{
    Q_OBJECT
public:
    // A command key ("S", "Shift-S", "Option-1") is taken with Command held.
    explicit MenuItem(const QString &name = {}, const QString &text = {}, const QString &commandKey = {});
    ~MenuItem() override;

    QString Name() const { return m_name; }
    void setName(const QString &name);
    // "&" marks the access letter and "&&" is a literal "&".
    QString Text() const { return m_text; }
    void setText(const QString &text);
    // A name as a menu shows it: written as it stands, every "&" its own and
    // none an access letter. nameOfText gives the name back from such a text.
    static QString textOfName(const QString &name);
    static QString nameOfText(const QString &text);
    bool isSeparator() const { return m_text == QLatin1String("-"); }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Items that do not enable themselves are disabled each time the menus
    // are brought up to date, until an EnableMenuItems rule enables them.
    bool AutoEnable() const { return m_autoEnable; }
    void setAutoEnable(bool autoEnable) { m_autoEnable = autoEnable; }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    int Index() const { return m_index; }
    void setIndex(int index);

    QString CommandKey() const { return m_commandKey; }
    void setCommandKey(const QString &key);
    // The same key written out in full: "Cmd+Shift+Z", "Cmd+'", "F1".
    QString KeyboardShortcut() const { return m_shortcut; }
    void setKeyboardShortcut(const QString &shortcut);
    QKeySequence keySequence() const { return m_keys; }
    // A second key for the same command, written in full ("F1"). The menu
    // shows only the first.
    QString ExtraShortcut() const { return m_extraShortcut; }
    void setExtraShortcut(const QString &shortcut);
    QKeySequence extraKeySequence() const { return m_extraKeys; }
    static QKeySequence parseKey(const QString &text, bool commandHeld);

    int Count() const { return int(m_children.size()); }
    // Throws OutOfBoundsException.
    MenuItem *Item(int index) const;
    MenuItem *Append(std::unique_ptr<MenuItem> item);
    MenuItem *Append(const QString &name, const QString &text, const QString &commandKey = {});
    MenuItem *AppendSeparator();
    // Throws OutOfBoundsException for a position past the end.
    MenuItem *Insert(int position, std::unique_ptr<MenuItem> item);
    void Remove(int position);
    void Remove(MenuItem *item);
    void Remove(const QString &name);
    int indexOf(const MenuItem *item) const;
    // A direct child by name, or null.
    MenuItem *Child(const QString &name) const;
    // An item at any depth below this one, by name and, from 0 up, by index;
    // null when there is none.
    MenuItem *Lookup(const QString &name, int index = -1) const;
    // Adds one more element to the array called name, after its last
    // element, with the next index. The element is disabled by default,
    // has no key and shows the placeholder's text until given its own.
    // Throws NilObjectException when no element of the array exists.
    MenuItem *InstallClone(const QString &name, std::unique_ptr<MenuItem> item = {});
    // Takes the item out of its menu; it ends once the current event is done.
    void Close();

    MenuItem *parentItem() const { return m_parent; }
    ::MenuBar *menuBar() const;
    // Shown in a menu bar with every menu above it.
    bool isReachable() const;
    // Runs last, when neither the windows nor the application handled the
    // command: the platform's own behaviour (Quit quits).
    std::function<bool()> onAction;

    QAction *action() const { return m_action; }
    QMenu *menu() const { return m_menu.get(); }

    // Calls f on every item below this one, depth first.
    void forEachDescendant(const std::function<void(MenuItem *)> &f);

    // Gives the shown items of this menu access letters of their own, as
    // Mnemonics::assign does with their texts; Text stays as it was set.
    // Each menu does it as it opens, and a menu bar as its menus come.
    void assignAccessLetters();

    // Makes the item a menu even before it has items of its own.
    void ensureMenu();
    // A long menu takes its items' actions as it opens; this gives them to
    // it before, for whatever reads or triggers them through the menu.
    void showChildren();

    // While one lives, enabled flags change in the model only; when the
    // last one ends, each shown action takes its item's final flag. A pass
    // that disables every item and enables most of them again then touches
    // only the actions whose state really changed.
    class EnablingBatch
    {
    public:
        explicit EnablingBatch(MenuItem &root);
        ~EnablingBatch();
        EnablingBatch(const EnablingBatch &) = delete;
        EnablingBatch &operator=(const EnablingBatch &) = delete;

    private:
        MenuItem &m_root;
    };

protected:
    virtual void insertAction(int position, MenuItem *child);
    virtual void removeAction(MenuItem *child);

private:
    void syncAction();
    void childrenChanged();
    void triggered();

    QString m_name;
    QString m_text;
    // The text shown with its access letter, while m_text is m_accessFor.
    QString m_accessText;
    QString m_accessFor;
    QString m_commandKey;
    QString m_shortcut;
    QKeySequence m_keys;
    QString m_extraShortcut;
    QKeySequence m_extraKeys;
    QVariant m_tag;
    int m_index = -1;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    bool m_autoEnable = true;
    MenuItem *m_parent = nullptr;
    std::vector<MenuItem *> m_children;
    // Where each item array among the children ends, by folded name, as of
    // the children's revision it was found at.
    struct ArrayEnd
    {
        int last = -1;
        int highest = 0;
    };
    QHash<QString, ArrayEnd> m_arrayEnds;
    quint64 m_arrayEndsRevision = 0;
    quint64 m_childrenRevision = 1;
    QAction *m_action;
    std::unique_ptr<QMenu> m_menu;
    // A long menu not shown takes its children's actions when it next opens.
    bool m_menuBehind = false;
};
