#pragma once

#include "platform/Window.h"

#include <memory>
#include <QString>

class EditField;
class GroupBox;
class PushButton;

// Asks for one font size in whole points. The size to offer comes in
// gFontSize; OK leaves the chosen size there with gDialogReturn true, Cancel
// leaves gFontSize alone with gDialogReturn false. A size below 1 is never
// handed back: OK with neither a typed nor an offered size of 1 or more
// answers as Cancel does.
class FontSizeDialog : public Window
{
    Q_OBJECT
public:
    FontSizeDialog();
    ~FontSizeDialog() override;

    // The shared dialog, made afresh when none is open.
    static FontSizeDialog *instance();

    // The largest size the dialog hands back.
    static constexpr int kMaxSize = 1000;
    // The size a field's digits stand for: 0 for none, at most kMaxSize,
    // however many digits there are.
    static int sizeOfDigits(const QString &digits);

    GroupBox &GroupBox1() const { return *m_groupBox1; }
    EditField &EditField1() const { return *m_editField1; }
    PushButton &PushButton1() const { return *m_pushButton1; }
    PushButton &PushButton2() const { return *m_pushButton2; }

    // True when the key is to be discarded.
    bool EditField1_KeyDown(const QString &key);
    void EditField1_TextChange();
    void PushButton1_Action();
    void PushButton2_Action();

    void onOpen() override;
    void onClose() override;
    void onEnableMenuItems() override;
    bool onKeyDown(const QString &key) override;

private:
    std::unique_ptr<GroupBox> m_groupBox1;
    std::unique_ptr<EditField> m_editField1;
    std::unique_ptr<PushButton> m_pushButton1;
    std::unique_ptr<PushButton> m_pushButton2;
    bool m_answered = false;
};
