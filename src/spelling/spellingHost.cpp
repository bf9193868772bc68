/*
 * Finds the front document through an installed function; front() returns null until one is set.
 */
#include "spelling/spellingHost.h"

namespace {

spellingHost *(*gFrontFinder)() = nullptr;

} // namespace

spellingHost *spellingHost::front()
{
    return gFrontFinder ? gFrontFinder() : nullptr;
}

void spellingHost::setFrontFinder(spellingHost *(*finder)())
{
    gFrontFinder = finder;
}
