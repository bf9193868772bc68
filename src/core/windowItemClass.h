#pragma once

#include "platform/MenuItem.h"
#include "platform/Window.h"

#include <QPointer>

// One window listed in the Window menu. The menu owns the item and the
// window owns itself, so both are watched rather than held: a window that
// closed under the list reads as null instead of dangling.
struct windowItemClass
{
    QPointer<MenuItem> theWindowMenuItem;
    QPointer<Window> theWindowRef;
};
