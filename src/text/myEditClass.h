#pragma once

#include "platform/EditField.h"

class docWindow;

// The document window's scratch field, where chosen sections are joined and
// inline codes cleaned. It is a work field: it has no widget and never
// takes the focus.
class myEditClass : public EditField
{
public:
    myEditClass() = default;

    docWindow *w = nullptr;
    int oldSelSize = 0;
    bool changed = false;

    // Paste keeps the state before it for undo and marks the document changed.
    bool _EditPaste_Action();
    bool _EditCopy_Action();
};
