#include "spelling/EFSpellingClass.h"

#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"

bool EFSpellingClass::beforeEdit()
{
    if (w) {
        w->saveUndo();
        w->textHasChanged(true);
    }
    return false;
}

bool EFSpellingClass::_EditCut_Action()
{
    return beforeEdit();
}

bool EFSpellingClass::_EditCopy_Action()
{
    // Copying nothing forgets the last copy, so deactivating does not put
    // an old text on the clipboard again.
    if (SelLength() == 0) {
        gLastCopyText.clear();
        gLastCopyStyle.reset();
    }
    return false;
}

bool EFSpellingClass::_EditPaste_Action()
{
    return beforeEdit();
}

bool EFSpellingClass::_EditClear_Action()
{
    return beforeEdit();
}
