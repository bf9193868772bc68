#pragma once

#include "platform/EditField.h"

class spellingHost;

// The spelling layer of the document window's text area, which owns it.
// Cut, Paste and Clear reach it first while the text area has the focus:
// each keeps the state before the edit for undo and marks the document
// changed, then lets the field itself do the edit. Cut and Copy record the
// selection, styles and all, as the last copy.
class EFSpellingClass : public EditFieldHook
{
public:
    explicit EFSpellingClass(EditField &field) : m_field(field) {}

    // The window whose text area this is; set when the window opens.
    spellingHost *w = nullptr;

    bool _EditCut_Action();
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();

    // The contextual menu starts from the word at the insertion point: the
    // selection collapses, the word there (if any) is selected and its
    // spelling items come first (its corrections, Learn and Ignore, or
    // Lookup in Dictionary for a known word); the window's items follow.
    void AddContextualItems(MenuItem &base, int x, int y) override;
    bool ContextualItemChosen(MenuItem &hitItem) override;

private:
    bool beforeEdit();
    // What a cut or copy leaves for the clipboard's styled form.
    void recordLastCopy();

    EditField &m_field;
};
