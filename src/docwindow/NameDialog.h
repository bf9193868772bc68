#pragma once

#include "platform/Window.h"

#include <memory>

class EditField;
class PushButton;
class StaticText;

// A small modal that asks for one name: a label, the name field, Cancel and
// OK. What makes a name acceptable is the asking dialog's own rule, which
// enables OK as the name is typed. OK hands the name back in gSectionName,
// trimmed; Cancel hands back the empty text. Either closes the dialog.
class NameDialog : public Window
{
    Q_OBJECT
public:
    NameDialog(const QString &title, const QString &label);
    ~NameDialog() override;

    StaticText &Label() const { return *m_label; }
    EditField &NameEdit() const { return *m_nameEdit; }
    PushButton &ButtonOK() const { return *m_buttonOK; }
    PushButton &ButtonCancel() const { return *m_buttonCancel; }

    // Enables OK for a name the dialog accepts.
    virtual void NameEdit_TextChange() = 0;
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
