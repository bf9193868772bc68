/*
 * Defines the values that printing shares; both pairs start with and reset to two nil records, so
 * elements 0 and 1 can be indexed before they are filled.
 */
#include "core/PrintGlobals.h"

#include "platform/StyledText.h"

QList<std::shared_ptr<pSnippetClass>> gHeadFoot{nullptr, nullptr};
QList<std::shared_ptr<pSnippetClass>> gPrintHeadFoot{nullptr, nullptr};
double gTheLeading = 0;
QString gTheText;
std::shared_ptr<StyledText> gTheStyledText;

void resetPrintGlobals()
{
    gHeadFoot = {nullptr, nullptr};
    gPrintHeadFoot = {nullptr, nullptr};
    gTheLeading = 0;
    gTheText.clear();
    gTheStyledText.reset();
}
