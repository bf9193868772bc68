#pragma once

#include "platform/Window.h"

#include <memory>
#include <QStringList>

class EditField;
class PushButton;
class StaticText;

// Asks for the name of a new section or the new name of one. It knows
// nothing of documents: it refuses the names it is given in theSections and
// hands the confirmed name back in gSectionName, trimmed, or "" after Cancel.
class NameSectionDialog : public Window
{
    Q_OBJECT
public:
    NameSectionDialog();
    ~NameSectionDialog() override;

    // The shared dialog, built from its layout when none is open; OK and
    // Cancel close it, so each request starts from "Add Section" again.
    static NameSectionDialog *instance();

    // The names the entered name must not equal. Element 0 is always the
    // empty name, so a blank field can never be confirmed; callers shrink
    // the list back to it before appending theirs.
    QStringList theSections{QString()};

    StaticText &Label() const { return *m_label; }
    EditField &NameEdit() const { return *m_nameEdit; }
    PushButton &ButtonOK() const { return *m_buttonOK; }
    PushButton &ButtonCancel() const { return *m_buttonCancel; }

    // Proposes gSectionName, all of it selected.
    void init();

    void NameEdit_TextChange();
    void ButtonOK_Action();
    void ButtonCancel_Action();
    bool _EditSelectAll_Action();

    void onEnableMenuItems() override;
    bool onKeyDown(const QString &key) override;

private:
    std::unique_ptr<StaticText> m_label;
    std::unique_ptr<EditField> m_nameEdit;
    std::unique_ptr<PushButton> m_buttonCancel;
    std::unique_ptr<PushButton> m_buttonOK;
};
