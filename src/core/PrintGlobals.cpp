#include "core/PrintGlobals.h"

QList<std::shared_ptr<pSnippetClass>> gHeadFoot{nullptr, nullptr};
QList<std::shared_ptr<pSnippetClass>> gPrintHeadFoot{nullptr, nullptr};
double gTheLeading = 0;

void resetPrintGlobals()
{
    gHeadFoot = {nullptr, nullptr};
    gPrintHeadFoot = {nullptr, nullptr};
    gTheLeading = 0;
}
