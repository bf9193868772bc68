/*
 * Tags the item's QAction with the role by which Qt recognises a preferences command.
 */
#include "app/PrefsMenuItem.h"

#include <QAction>

PrefsMenuItem::PrefsMenuItem()
{
    action()->setMenuRole(QAction::PreferencesRole);
}
