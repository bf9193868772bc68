#include "text/myEditClass.h"

#include "docwindow/docWindow.h"

bool myEditClass::_EditPaste_Action()
{
    if (w) {
        w->saveUndo();
        w->textHasChanged(true);
    }
    return false;
}

bool myEditClass::_EditCopy_Action()
{
    return false;
}
