#pragma once

#include "platform/MenuItem.h"

// The Preferences item; an application menu takes it where the desktop has
// one, otherwise it stays in File.
class PrefsMenuItem : public MenuItem
{
public:
    PrefsMenuItem();
};
