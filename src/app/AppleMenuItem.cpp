/*
 * Gives the item the action role Qt uses for About.
 */
#include "app/AppleMenuItem.h"

#include <QAction>

AppleMenuItem::AppleMenuItem()
{
    action()->setMenuRole(QAction::AboutRole);
}
