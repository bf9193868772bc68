#pragma once

#include <QString>

// A document's HTML export settings.
struct HTMLPrefsClass
{
    bool oneFile = false;
    bool generateTOC = false;
    bool keepFonts = false;
    bool lcase = false;
    QString templateName;
};
