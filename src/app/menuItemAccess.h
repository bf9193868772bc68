#pragma once

// The two special classes come whole, so that their items serve wherever a
// MenuItem does.
#include "app/AppleMenuItem.h"
#include "app/PrefsMenuItem.h"
#include "core/menuItems.h"

// The items of the two special classes, by their names as the others
// (core/menuItems.h). Each throws IllegalCastException when the bar's item
// of that name is of another class.
PrefsMenuItem *filePreferences();
AppleMenuItem *AppleAbout();
