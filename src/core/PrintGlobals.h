#pragma once

#include "core/pSnippetClass.h"
#include "platform/StyledText.h"

#include <memory>
#include <QList>
#include <QString>

// Element 0 the page header, element 1 the footer. gHeadFoot holds the
// defaults the preferences carry; gPrintHeadFoot the working pair that
// printing uses and the header and footer dialog edits.
extern QList<std::shared_ptr<pSnippetClass>> gHeadFoot;
extern QList<std::shared_ptr<pSnippetClass>> gPrintHeadFoot;
// The line spacing factor of printing.
extern double gTheLeading;
// The text of the print job, plain and styled; the styled text is null when
// there is nothing to print.
extern QString gTheText;
extern std::shared_ptr<StyledText> gTheStyledText;

void resetPrintGlobals();
