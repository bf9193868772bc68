#pragma once

#include "platform/Color.h"

#include <QString>

// The character attributes Copy Attributes takes and Paste Attributes puts
// back. An empty textfont means nothing has been copied yet.
struct AttributesClass
{
    Color textColor;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString textfont;
    int textsize = 0;
};
