#pragma once

#include "help/helpWindowWeb.h"

// The help window of the user manual.
class helpWindowWebQVHelp : public helpWindowWeb
{
    Q_OBJECT
public:
    // The one window, made on first use; closing it only hides it.
    static helpWindowWebQVHelp *instance();
};
