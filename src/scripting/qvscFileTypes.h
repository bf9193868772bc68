#pragma once

#include "storage/FileType.h"

#include <QString>

// The file type of scripts, which the Open Script dialog offers.
class qvscFileTypes
{
public:
    // Makes the type; the program does it once at start-up.
    static void _Initialize();
    static const FileType &Text();
    // The dialog filter of the type: "Scripts (*.qvsc *.rbs ...)".
    static QString dialogFilter();
};
