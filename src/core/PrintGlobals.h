#pragma once

#include "core/pSnippetClass.h"

#include <memory>
#include <QList>

// Element 0 the page header, element 1 the footer. gHeadFoot holds the
// defaults the preferences carry; gPrintHeadFoot the working pair that
// printing uses and the header and footer dialog edits.
extern QList<std::shared_ptr<pSnippetClass>> gHeadFoot;
extern QList<std::shared_ptr<pSnippetClass>> gPrintHeadFoot;
// The line spacing factor of printing.
extern double gTheLeading;

void resetPrintGlobals();
