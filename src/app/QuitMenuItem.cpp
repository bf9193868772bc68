/*
 * Gives the action Qt's quit role and a handler that returns true even without an application
 * object.
 */
#include "app/QuitMenuItem.h"

#include "platform/Application.h"

#include <QAction>

QuitMenuItem::QuitMenuItem()
{
    action()->setMenuRole(QAction::QuitRole);
    onAction = [] {
        if (Application *app = Application::instance())
            app->Quit();
        return true;
    };
}
