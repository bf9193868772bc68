/*
 * Keeps a stack of earlier texts behind an edit field's key, menu and focus hooks. Each key pushes
 * the text as it stood, Undo puts the top one back and pops it, and the Undo menu item shows how
 * many are left. That item is borrowed: its first wording is saved when the menu is enabled and
 * returned when focus is lost or the field is destroyed.
 */
#include "text/undoEditFieldClass.h"

#include "core/menuItems.h"
#include "platform/MenuItem.h"
#include "platform/textFunctions.h"

undoEditFieldClass::undoEditFieldClass(QWidget *parent) : EditField(parent), undoString(1)
{
    onKeyDown = [this](const QString &key) { return keyDown(key); };
    onEnableMenuItems = [this] { enableMenuItems(); };
    onLostFocus = [this] { giveBackUndoText(); };
}

undoEditFieldClass::~undoEditFieldClass()
{
    try {
        giveBackUndoText();
    } catch (...) {
        // The menu bar went first: there is no item to give back to.
    }
}

void undoEditFieldClass::giveBackUndoText()
{
    if (!m_undoTextBefore)
        return;
    if (MenuItem *item = EditUndo())
        item->setText(*m_undoTextBefore);
    m_undoTextBefore.reset();
}

void undoEditFieldClass::bindMenuHandlers()
{
    AddMenuHandler(QStringLiteral("EditUndo"), [this](int) { return _EditUndo_Action(); });
    AddMenuHandler(QStringLiteral("EditSelectAll"), [this](int) { return _EditSelectAll_Action(); });
}

bool undoEditFieldClass::keyDown(const QString &key)
{
    QString before = Text();
    // Keys that change nothing (arrows) keep a step too; it shares the text
    // of the step before, so they cost no copy.
    if (undoString.size() > 1 && undoString.back() == before)
        before = undoString.back();
    undoString.push_back(before);
    return KeyDown ? KeyDown(key) : false;
}

void undoEditFieldClass::enableMenuItems()
{
    if (MenuItem *item = EditUndo()) {
        // Saved once per borrowing: a later call finds "Undo Typing 2" or "No Undo" here, and
        // saving that would give the field's own wording back.
        if (!m_undoTextBefore)
            m_undoTextBefore = item->Text();
        if (undoCount() >= 1) {
            item->setText(QStringLiteral("Undo Typing ") + Str(undoCount()));
            item->setEnabled(true);
        } else {
            item->setText(QStringLiteral("No Undo"));
        }
    }
    if (MenuItem *item = EditSelectAll()) {
        if (SelLength() != TextLength())
            item->setEnabled(true);
    }
}

bool undoEditFieldClass::_EditUndo_Action()
{
    if (undoCount() < 1)
        return false;
    // After typing "ab" the list is (unused), "", "a": Undo shows "a" and leaves a count of 1.
    setText(undoString.back());
    undoString.pop_back();
    setSelStart(TextLength());
    return false;
}

bool undoEditFieldClass::_EditSelectAll_Action()
{
    setSelStart(0);
    setSelLength(TextLength());
    return false;
}

void undoEditFieldClass::clear()
{
    setText(QString());
    // Size 1 keeps the unused element 0, so undoCount() is 0 and not -1.
    undoString.resize(1);
}
