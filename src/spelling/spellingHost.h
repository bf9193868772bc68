#pragma once

class EditField;
class QString;

// What the spelling room needs of the document window whose text area it
// serves. The window implements it, so the spelling menu and the palette
// reach their document without knowing the window.
class spellingHost
{
public:
    virtual ~spellingHost() = default;

    // The text area: the palette walks its text.
    virtual EditField *spellingTextArea() = 0;
    // Cut, Paste and Clear keep the text before the edit for Undo and mark
    // the document changed, before the field itself edits.
    virtual void spellingBeforeEdit() = 0;
    // Lookup in Dictionary: the text tools' online dictionary.
    virtual void spellingLookup(const QString &word) = 0;

    // The host of the front document, none while no document is in front:
    // the palette always checks that one.
    static spellingHost *front();
    // Only the document windows know which of them is in front; the first
    // one made says how to find it.
    static void setFrontFinder(spellingHost *(*finder)());
};
