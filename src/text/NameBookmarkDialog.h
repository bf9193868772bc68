#pragma once

#include "platform/Window.h"

#include <memory>

class EditField;
class PushButton;
class StaticText;

// Asks for the name of a new bookmark. The caller puts the names in use
// into gSectionName, each followed by a TAB; OK hands back the typed name
// trimmed, Cancel the empty text. OK is refused for an empty name, one in
// use (letter case aside), and one holding ">" or a line end, which would end
// the code early and leave the rest of the name in the text.
class NameBookmarkDialog : public Window
{
    Q_OBJECT
public:
    NameBookmarkDialog();
    ~NameBookmarkDialog() override;

    // The shared dialog, made afresh when none is open: OK and Cancel close
    // it, so every showing starts with an empty field.
    static NameBookmarkDialog *instance();

    StaticText &Label() const { return *m_label; }
    EditField &NameEdit() const { return *m_nameEdit; }
    PushButton &ButtonOK() const { return *m_buttonOK; }
    PushButton &ButtonCancel() const { return *m_buttonCancel; }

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
