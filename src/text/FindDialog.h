#pragma once

#include "platform/Window.h"

#include <array>
#include <memory>

class BevelButton;
class CheckBox;
class EditField;
class GroupBox;
class PushButton;
class RadioButton;
class StaticText;

// What to find, what to put in its place, where and how to look, and which
// of Find, Replace, Replace All or Cancel to do. It searches nothing itself:
// its buttons leave their answer in the find globals (gFind, gReplace,
// gFindLimit, gCaseSensitive, gReplaceAll, gFindFast, gFindPressed) and close
// it, and the command that showed it acts on them.
class FindDialog : public Window
{
    Q_OBJECT
public:
    FindDialog();
    ~FindDialog() override;

    // The one instance, made afresh (its controls enabled and loaded from the
    // globals) when none is open. Callers keep no pointer between uses.
    static FindDialog *instance();

    // Callers may disable or set these before showing the dialog.
    std::unique_ptr<GroupBox> GroupBox1;
    std::unique_ptr<EditField> FindEdit;
    std::unique_ptr<EditField> ReplaceEdit;
    // 0 beside the find field, 1 beside the replace field.
    std::array<std::unique_ptr<StaticText>, 2> Label;
    std::unique_ptr<PushButton> ButtonOK;
    std::unique_ptr<PushButton> ButtonCancel;
    std::unique_ptr<RadioButton> RadioLimit;
    std::unique_ptr<RadioButton> RadioAll;
    std::array<std::unique_ptr<BevelButton>, 2> InsertMenu;
    std::unique_ptr<PushButton> ButtonReplaceAll;
    std::unique_ptr<PushButton> ButtonReplace;
    std::unique_ptr<CheckBox> caseCheck;

    // The Insert menus' rows: 0 "Tab" puts "^t", 1 "Paragraph" puts "^p"
    // into the field of the button's index (0 find, 1 replace).
    static QStringList insertMenuRows();
    void InsertMenu_Action(int index, int row);

    void ButtonOK_Action();
    void ButtonReplace_Action();
    void ButtonReplaceAll_Action();
    void ButtonCancel_Action();

    bool onKeyDown(const QString &key) override;
    void onClose() override;

private:
    void FindEdit_Open();
    void ReplaceEdit_Open();
    void RadioLimit_Open();
    void caseCheck_Open();
    void InsertMenu_Open(int index);
    // Takes the fields and options into the globals and closes the dialog.
    void closeWith(const QString &button, bool replaceAll);

    bool m_closedByButton = false;
};
