/*
 * Routes each window lookup through one registered finder; until one is set, no window has a host.
 */
#include "text/TextHost.h"

namespace {

TextHost *(*gWindowFinder)(Window *window) = nullptr;

} // namespace

TextHost *TextHost::ofWindow(Window *window)
{
    return gWindowFinder ? gWindowFinder(window) : nullptr;
}

void TextHost::setWindowFinder(TextHost *(*finder)(Window *window))
{
    gWindowFinder = finder;
}
