#pragma once

#include "core/pSnippetClass.h"

#include <memory>
#include <QList>
#include <QString>

class StyledText;

// Element 0 the page header, element 1 the footer. gHeadFoot holds the
// defaults the preferences carry; gPrintHeadFoot the working pair that
// printing uses and the header and footer dialog edits.
extern QList<std::shared_ptr<pSnippetClass>> gHeadFoot;
extern QList<std::shared_ptr<pSnippetClass>> gPrintHeadFoot;
// The line spacing factor of printing.
extern double gTheLeading;
// What the last print command handed to the print window: the plain text,
// sections opened by the character 0, and the same text with its style runs
// (none before the first command).
extern QString gTheText;
extern std::shared_ptr<StyledText> gTheStyledText;

void resetPrintGlobals();
