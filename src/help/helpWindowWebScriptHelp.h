#pragma once

#include "help/helpWindowWeb.h"

// The help window of the scripting reference.
class helpWindowWebScriptHelp : public helpWindowWeb
{
    Q_OBJECT
public:
    // The one window, made on first use; closing it only hides it.
    static helpWindowWebScriptHelp *instance();
};
