#pragma once

#include "platform/EditField.h"

#include <functional>
#include <optional>
#include <QString>
#include <vector>

class QWidget;

// A field for dialog windows that undoes typing in steps: before each key
// reaches it, the field keeps its whole text, and Undo brings back the last
// kept text, the menu item counting the steps left. Texts put in by code,
// pastes and cuts keep nothing of their own; the list lives as long as the
// field, and only clear() empties it. Meant for short texts (glossary
// expansions): each step is a whole copy of the text.
//
// The field takes the base's onKeyDown, onEnableMenuItems and onLostFocus
// for itself; its window listens to KeyDown instead. The Undo item's text is
// the field's only while it has the focus: losing it gives the item back
// the text it had. The window that makes the field binds
// its Undo and Select All with bindMenuHandlers().
class undoEditFieldClass : public EditField
{
public:
    explicit undoEditFieldClass(QWidget *parent);
    ~undoEditFieldClass();

    // The kept texts, oldest first; element 0 holds nothing and is never
    // brought back, so the number of kept texts is size() - 1.
    std::vector<QString> undoString;

    // The window's own say on each key, after the text before it was kept:
    // true stops the key.
    std::function<bool(const QString &key)> KeyDown;

    // "EditUndo" and "EditSelectAll" of the field, while it has the focus.
    void bindMenuHandlers();
    // Both return false, so that the command goes on to the window.
    bool _EditUndo_Action();
    bool _EditSelectAll_Action();
    // Empties the text and forgets every kept text.
    void clear();

    int undoCount() const { return int(undoString.size()) - 1; }

private:
    bool keyDown(const QString &key);
    void enableMenuItems();
    void giveBackUndoText();

    std::optional<QString> m_undoTextBefore;
};
