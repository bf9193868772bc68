#pragma once

#include "platform/Window.h"

#include <memory>

class GroupBox;
class PushButton;
class QComboBox;
class RadioButton;
class StaticText;

// Asks for a section to name in a link or insert code. The caller fills the
// list and presets the choice; OK leaves "T" (insert) or "F" (link), a TAB
// and the chosen name in gDialogString, Cancel the empty text. Either
// button closes the dialog, so the next use starts from an empty list.
class InsertLinkDialog : public Window
{
    Q_OBJECT
public:
    InsertLinkDialog();
    ~InsertLinkDialog() override;

    // The shared dialog, made afresh when none is open.
    static InsertLinkDialog *instance();

    GroupBox &GroupBox1() const { return *m_groupBox; }
    QComboBox &listPopup() const { return *m_listPopup; }
    StaticText &StaticText1() const { return *m_insertLabel; }
    RadioButton &insertRadio() const { return *m_insertRadio; }
    RadioButton &linkRadio() const { return *m_linkRadio; }
    // OK and Cancel.
    PushButton &PushButton1() const { return *m_buttonOK; }
    PushButton &PushButton2() const { return *m_buttonCancel; }

    void PushButton1_Action();
    void PushButton2_Action();
    bool onKeyDown(const QString &key) override;

private:
    std::unique_ptr<GroupBox> m_groupBox;
    std::unique_ptr<QComboBox> m_listPopup;
    std::unique_ptr<StaticText> m_insertLabel;
    std::unique_ptr<RadioButton> m_insertRadio;
    std::unique_ptr<RadioButton> m_linkRadio;
    std::unique_ptr<PushButton> m_buttonCancel;
    std::unique_ptr<PushButton> m_buttonOK;
};
