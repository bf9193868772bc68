#pragma once

#include "platform/MenuItem.h"

// The About item. Desktops that gather About, Preferences and Quit into an
// application menu move it there; elsewhere it stays last in Help.
class AppleMenuItem : public MenuItem
{
public:
    AppleMenuItem();
};
