#pragma once

#include "platform/Color.h"

#include <QString>

// One named character style of a stylesheet. fkey is the digit 0 to 9 of the
// style's command key, -1 for none.
struct styleClass
{
    QString textFont;
    int textSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color textColor;
    QString name;
    int fkey = 0;
};
