/*
 * Hands out one shared window through a static QPointer, which turns null if the window is
 * deleted.
 */
#include "help/helpWindowWebQVHelp.h"

helpWindowWebQVHelp *helpWindowWebQVHelp::instance()
{
    static QPointer<helpWindowWebQVHelp> window;
    return singleInstance(window);
}
