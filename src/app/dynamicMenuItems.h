#pragma once

#include "platform/MenuItem.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// The menu entries that come and go while the program runs: open windows,
// recent documents, fonts, colours, styles, glossary entries and bookmarks.
// Each list is an item array of the menu bar whose element 0 the bar
// defines; install() adds the next element after the array's last one, with
// the array's name, the next Index, its AutoEnable and the placeholder's
// text until the caller gives it its own. Element k stands for entry k of
// its list as long as the lists are rebuilt whole (rebuildMenuItemArray).
//
// Each class bears its array's name, as does the array's accessor
// (menuItemAccess.h): RecentMenuItem(2) is the second element,
// RecentMenuItem::install() makes a new one.
class windowMenuItem : public MenuItem
{
public:
    static MenuItem *install();
};

class RecentMenuItem : public MenuItem
{
public:
    static MenuItem *install();
};

class TypeFontFont : public MenuItem
{
public:
    static MenuItem *install();
};

class ColorItem : public MenuItem
{
public:
    static MenuItem *install();
};

class stylesheetItem : public MenuItem
{
public:
    static MenuItem *install();
};

class glossaryMenuItem : public MenuItem
{
public:
    static MenuItem *install();
};

class bookmarkMenuItem : public MenuItem
{
public:
    static MenuItem *install();
};

// A new element of the dynamic array of that name (one of the seven above).
// Throws NilObjectException without a menu bar or for another name.
MenuItem *installMenuItem(const QString &arrayName);

// Makes the array show exactly these texts, enabled, as elements 1 to n,
// and its placeholder only while there are none. Every earlier element is
// closed first. Returns the array by position: 0 the placeholder, then the
// new elements, for the global list that finds them again.
QList<QPointer<MenuItem>> rebuildMenuItemArray(const QString &arrayName, const QStringList &texts);

// The installed font families, sorted without regard to case, as the Font
// submenu lists them.
QStringList installedFontNames();
// Family names as the desktop's font list gives them, each family once by
// its name alone: the list names a family once per foundry that makes it
// ("Nimbus Sans [urw]", "Nimbus Sans [UKWN]"), while a font is asked for by
// the family name. Sorted without regard to case.
QStringList fontMenuNames(const QStringList &families);
// Fills the Font submenu once at start-up: element 0 takes the first name
// and every further name gets an element of its own. Returns the count.
int buildFontMenu(const QStringList &names = installedFontNames());
