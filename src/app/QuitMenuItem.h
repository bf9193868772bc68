#pragma once

#include "platform/MenuItem.h"

// The Quit item. Once the handlers bound to its name have had their say
// without taking the command, it quits: every window is asked, then closed,
// the application's own window with them.
class QuitMenuItem : public MenuItem
{
public:
    QuitMenuItem();
};
