/*
 * Grows, replaces and searches arrays of menu items that share one name. A single template hands
 * the menu bar a new object of the array's own class, and installMenuItem() chooses that class
 * from a name given at run time. rebuildMenuItemArray() closes the old elements and installs new
 * ones through it, keeping element 0 as a placeholder. The font array works differently:
 * buildFontMenu() gives element 0 the first font, and fontMenuItemNamed() later finds an item by
 * its text. Rebuilding and filling throw when element 0 can't be found, while the font search
 * returns null.
 */
#include "app/dynamicMenuItems.h"

#include "core/menuItems.h"
#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeException.h"

#include <memory>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>

namespace {

template <typename Element> MenuItem *install(const char *arrayName, bool autoEnable)
{
    Application *app = Application::instance();
    if (!app || !app->MenuBar())
        throw NilObjectException(
            QStringLiteral("No menu bar to add a \"%1\" to").arg(QLatin1String(arrayName)));
    MenuItem *item = app->MenuBar()->InstallClone(QLatin1String(arrayName), std::make_unique<Element>());
    item->setAutoEnable(autoEnable);
    return item;
}

} // namespace

MenuItem *windowMenuItem::install()
{
    // The leading :: reaches the file's template; a plain install here would find this member
    // function instead.
    return ::install<windowMenuItem>("windowMenuItem", false);
}

MenuItem *RecentMenuItem::install()
{
    return ::install<RecentMenuItem>("RecentMenuItem", false);
}

MenuItem *TypeFontFont::install()
{
    // Every font can be chosen whenever the menu shows.
    return ::install<TypeFontFont>("TypeFontFont", true);
}

MenuItem *ColorItem::install()
{
    return ::install<ColorItem>("ColorItem", false);
}

MenuItem *stylesheetItem::install()
{
    return ::install<stylesheetItem>("stylesheetItem", false);
}

MenuItem *glossaryMenuItem::install()
{
    return ::install<glossaryMenuItem>("glossaryMenuItem", false);
}

MenuItem *bookmarkMenuItem::install()
{
    return ::install<bookmarkMenuItem>("bookmarkMenuItem", false);
}

MenuItem *installMenuItem(const QString &arrayName)
{
    static const struct
    {
        const char *name;
        MenuItem *(*install)();
    } kArrays[] = {
        {"windowMenuItem", &windowMenuItem::install},     {"RecentMenuItem", &RecentMenuItem::install},
        {"TypeFontFont", &TypeFontFont::install},         {"ColorItem", &ColorItem::install},
        {"stylesheetItem", &stylesheetItem::install},     {"glossaryMenuItem", &glossaryMenuItem::install},
        {"bookmarkMenuItem", &bookmarkMenuItem::install},
    };
    for (const auto &array : kArrays) {
        if (arrayName.compare(QLatin1String(array.name), Qt::CaseInsensitive) == 0)
            return array.install();
    }
    throw NilObjectException(QStringLiteral("No dynamic menu item array \"%1\"").arg(arrayName));
}

QList<QPointer<MenuItem>> rebuildMenuItemArray(const QString &arrayName, const QStringList &texts)
{
    Application *app = Application::instance();
    MenuBar *bar = app ? app->MenuBar() : nullptr;
    MenuItem *placeholder = bar ? bar->Lookup(arrayName, 0) : nullptr;
    if (!placeholder)
        throw NilObjectException(QStringLiteral("No menu item array \"%1\"").arg(arrayName));
    // An empty list leaves the placeholder as the array's only visible item; one text or more
    // hides it.
    placeholder->setVisible(texts.isEmpty());
    // Every element goes, not only those a list still knows of, so that the
    // new ones count from 1 again.
    MenuItem *menu = placeholder->parentItem();
    // Counting down keeps the positions still to be visited valid when Close() takes an element
    // out of the menu.
    for (int i = menu->Count() - 1; i >= 0; --i) {
        MenuItem *element = menu->Item(i);
        // The menu may hold other items too, so only those with this array's name and an index
        // above 0 are closed.
        if (element != placeholder && element->Index() > 0 &&
            element->Name().compare(arrayName, Qt::CaseInsensitive) == 0)
            element->Close();
    }
    QList<QPointer<MenuItem>> elements{placeholder};
    for (const QString &text : texts) {
        MenuItem *element = installMenuItem(arrayName);
        element->setText(text);
        element->setEnabled(true);
        elements.append(element);
    }
    return elements;
}

QStringList installedFontNames()
{
    return fontMenuNames(QFontDatabase::families());
}

QStringList fontMenuNames(const QStringList &families)
{
    // Matches one bracketed part at the very end, with the spaces before it: "Nimbus Sans [urw]"
    // becomes "Nimbus Sans", while brackets earlier in a name stay.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList names;
    QSet<QString> seen;
    for (QString family : families) {
        family.remove(foundry);
        family = family.trimmed();
        // Names differing only in case count as one family and the first spelling met is kept:
        // "Arial" followed by "ARIAL [x]" yields just "Arial".
        if (!family.isEmpty() && !seen.contains(family.toCaseFolded())) {
            seen.insert(family.toCaseFolded());
            names.append(family);
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

int buildFontMenu(const QStringList &names)
{
    MenuItem *first = nullptr;
    if (Application *app = Application::instance(); app && app->MenuBar())
        first = app->MenuBar()->Lookup(QStringLiteral("TypeFontFont"), 0);
    if (!first)
        throw NilObjectException(QStringLiteral("No Font menu to fill"));
    // Element 0 exists even without fonts and keeps its text, so the count is 1, not 0.
    if (names.isEmpty())
        return 1;
    first->setText(names.first());
    // Starts at 1 because element 0 already shows the first name. Nothing here closes earlier
    // elements, so a second call would append these names again.
    for (qsizetype i = 1; i < names.size(); ++i)
        TypeFontFont::install()->setText(names.at(i));
    return int(names.size());
}

MenuItem *fontMenuItemNamed(const QString &name)
{
    Application *app = Application::instance();
    MenuBar *bar = app ? app->MenuBar() : nullptr;
    MenuItem *first = bar ? bar->Lookup(QStringLiteral("TypeFontFont"), 0) : nullptr;
    MenuItem *menu = first ? first->parentItem() : nullptr;
    if (!menu)
        return nullptr;
    // The submenu holds one item per installed font, a thousand and more on
    // some desktops: looking each name up along the menu on every check
    // would walk it once per font. The map is checked against the items and
    // their texts, which costs a comparison each, and made again on a change.
    static QPointer<MenuItem> mappedMenu;
    static QList<QPair<QPointer<MenuItem>, QString>> mappedItems;
    static QHash<QString, QPointer<MenuItem>> byName;
    // Comparing the counts first keeps every position in the loop below within the menu.
    bool stale = mappedMenu != menu || mappedItems.size() != menu->Count();
    for (qsizetype i = 0; !stale && i < mappedItems.size(); ++i) {
        const MenuItem *item = menu->Item(int(i));
        // A QPointer turns null when its item is destroyed, so a replaced item is noticed even if
        // the new one has the same text.
        stale = mappedItems.at(i).first != item || mappedItems.at(i).second != item->Text();
    }
    if (stale) {
        mappedMenu = menu;
        mappedItems.clear();
        byName.clear();
        for (int i = 0; i < menu->Count(); ++i) {
            MenuItem *item = menu->Item(i);
            // Every item is recorded, fonts or not, so that list positions match menu positions in
            // the check above.
            mappedItems.append({item, item->Text()});
            const QString key = item->Text().toCaseFolded();
            // Only font items can be found by name, and the first of several with the same text
            // wins.
            if (item->Name().compare(QLatin1String("TypeFontFont"), Qt::CaseInsensitive) == 0 &&
                !byName.contains(key))
                byName.insert(key, item);
        }
    }
    // An unknown name yields an empty QPointer, which the caller receives as null.
    return byName.value(name.toCaseFolded());
}
