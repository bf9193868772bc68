/*
 * Gives its class a static QPointer of its own, so its window is separate from other help windows.
 */
#include "help/helpWindowWebScriptHelp.h"

helpWindowWebScriptHelp *helpWindowWebScriptHelp::instance()
{
    static QPointer<helpWindowWebScriptHelp> window;
    return singleInstance(window);
}
