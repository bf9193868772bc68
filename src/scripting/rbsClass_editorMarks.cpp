#include "scripting/rbsClass.h"

void markEditorWindows(int lineIndex, int errorNumber)
{
    Q_UNUSED(lineIndex)
    Q_UNUSED(errorNumber)
    // JOIN(ScriptWindow): mark each editor window's errorList, SelectLine and LineIcon
}
