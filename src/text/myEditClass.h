#pragma once

#include "platform/EditField.h"

class TextHost;

// The document window's scratch field, where chosen sections are joined and
// inline codes cleaned. It is a work field: it has no widget and never
// takes the focus, so its menu handlers serve only a field given a window.
class myEditClass : public EditField
{
public:
    myEditClass() = default;

    // The window whose text area the handlers serve; none on the window's
    // own scratch field.
    TextHost *w = nullptr;
    bool changed = false;
    int oldSelSize = 0;

    // "EditPaste" and "EditCopy" of the field, while it has the focus.
    void bindMenuHandlers();
    // Paste keeps the text area's state before it for undo and marks the
    // document changed; without a window it does nothing of its own.
    bool _EditPaste_Action();
    // Copy records the part of the text area's styled text that is selected
    // as the last copy, for the clipboard's styled form; all of it selected,
    // or no window, records that there is none. Nothing with the setting
    // off or nothing selected here.
    bool _EditCopy_Action();
};
