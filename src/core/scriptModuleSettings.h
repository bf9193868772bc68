#pragma once

#include <QString>

// The script editor's display settings, which the preferences carry. The
// scripting subsystem reads them and changes them from its menus.
struct scriptModuleSettings
{
    bool alternateLineHighlight = false;
    bool currentLineHighlight = false;
    bool showInvisibles = false;
    QString fontName;
    int fontSize = 0;
};

extern scriptModuleSettings scriptModule;
