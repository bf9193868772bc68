/*
 * Shows the find settings for editing and carries the user's answer back through the find globals.
 * The constructor builds the controls first and then loads them from the globals, so an instance
 * reflects the settings at the moment it was made. Find, Replace and Replace All share closeWith,
 * which stores the fields and options before closing; Cancel stores only which button was pressed.
 * onClose runs after either path and tells a button's answer from a plain close by
 * m_closedByButton.
 */
#include "text/FindDialog.h"

#include "core/GlobalsModule.h"
#include "platform/BevelButton.h"
#include "platform/CheckBox.h"
#include "platform/ContextualMenu.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "platform/textFunctions.h"

#include <QPointer>
#include <QWidget>

namespace {

// A QPointer turns null when the dialog is destroyed, so instance() can test it without touching a
// deleted object.
QPointer<FindDialog> gFindDialog;

constexpr int kWidth = 400;
constexpr int kHeight = 225;

std::unique_ptr<EditField> makeField(QWidget *parent, int left, int top)
{
    auto field = std::make_unique<EditField>(parent);
    field->setMultiLine(false);
    field->setTextFont(QStringLiteral("System"));
    field->widget()->setGeometry(left, top, 230, 22);
    return field;
}

// Tops are passed 3 below the field's: a label 16 high at 17 and a field 22 high at 14 both centre
// on 25.
std::unique_ptr<StaticText> makeLabel(QWidget *parent, const QString &text, int top)
{
    auto label = std::make_unique<StaticText>(parent);
    label->setText(text);
    label->setTextFont(QStringLiteral("System"));
    label->setTextAlign(StaticText::AlignRight);
    label->widget()->setGeometry(10, top, 60, 16);
    return label;
}

std::unique_ptr<PushButton> makeButton(QWidget *parent, const QString &caption, int left, int width)
{
    auto button = std::make_unique<PushButton>(parent);
    button->setCaption(caption);
    button->widget()->setGeometry(left, 190, width, 20);
    return button;
}

} // namespace

FindDialog *FindDialog::instance()
{
    // A closed dialog may still exist as an object, so the pointer alone does not decide. Reusing
    // one would keep m_closedByButton set and show the old contents, since the globals are read
    // only in the constructor.
    if (!gFindDialog || gFindDialog->isClosed())
        gFindDialog = Window::create<FindDialog>();
    return gFindDialog;
}

FindDialog::FindDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Find"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    GroupBox1 = std::make_unique<GroupBox>(content);
    GroupBox1->setCaption(QStringLiteral("Search Within:"));
    GroupBox1->widget()->setGeometry(13, 112, 367, 65);

    FindEdit = makeField(content, 79, 14);
    Label[0] = makeLabel(content, QStringLiteral("Find:"), 17);
    ReplaceEdit = makeField(content, 79, 45);
    Label[1] = makeLabel(content, QStringLiteral("Replace:"), 48);

    ButtonOK = makeButton(content, QStringLiteral("Find"), 308, 72);
    ButtonOK->setDefault(true);
    ButtonOK->onAction = [this] { ButtonOK_Action(); };
    ButtonCancel = makeButton(content, QStringLiteral("Cancel"), 13, 72);
    ButtonCancel->setCancel(true);
    ButtonCancel->onAction = [this] { ButtonCancel_Action(); };

    RadioLimit = std::make_unique<RadioButton>(content);
    RadioLimit->setCaption(QStringLiteral("Current section"));
    RadioLimit->widget()->setGeometry(29, 142, 130, 20);
    RadioLimit->setValue(true);
    RadioAll = std::make_unique<RadioButton>(content);
    RadioAll->setCaption(QStringLiteral("All sections"));
    RadioAll->widget()->setGeometry(182, 142, 100, 20);

    for (int index = 0; index < 2; ++index) {
        auto &button = InsertMenu[size_t(index)];
        button = std::make_unique<BevelButton>(content);
        button->setCaption(QStringLiteral("Insert"));
        button->setBounds(325, index == 0 ? 14 : 45, 55, 22);
        // index is captured by copy because the action runs long after the loop variable is gone.
        button->onAction = [this, index] { InsertMenu_Open(index); };
    }

    ButtonReplaceAll = makeButton(content, QStringLiteral("Replace All"), 108, 100);
    ButtonReplaceAll->onAction = [this] { ButtonReplaceAll_Action(); };
    ButtonReplace = makeButton(content, QStringLiteral("Replace"), 222, 72);
    ButtonReplace->onAction = [this] { ButtonReplace_Action(); };

    caseCheck = std::make_unique<CheckBox>(content);
    caseCheck->setCaption(QStringLiteral("Case sensitive search"));
    caseCheck->widget()->setGeometry(79, 79, 180, 20);

    // These calls dereference the controls, so they must follow the creation of every one of them.
    FindEdit_Open();
    ReplaceEdit_Open();
    RadioLimit_Open();
    caseCheck_Open();
    FindEdit->SetFocus();
}

FindDialog::~FindDialog() = default;

// ---- Loading from the globals ----------------------------------------------

void FindDialog::FindEdit_Open()
{
    // The whole text is selected, so typing replaces the previous search text.
    FindEdit->setText(gFind);
    FindEdit->setSelStart(0);
    FindEdit->setSelLength(Len(gFind));
}

void FindDialog::ReplaceEdit_Open()
{
    ReplaceEdit->setText(gReplace);
    ReplaceEdit->setSelStart(0);
    ReplaceEdit->setSelLength(Len(gReplace));
}

void FindDialog::RadioLimit_Open()
{
    // This overrides the constructor's initial choice. When gFindLimit is false, RadioAll is
    // switched on explicitly instead of being left to follow from clearing RadioLimit.
    RadioLimit->setValue(gFindLimit);
    if (!gFindLimit)
        RadioAll->setValue(true);
}

void FindDialog::caseCheck_Open()
{
    caseCheck->setValue(gCaseSensitive);
}

// ---- The Insert menus --------------------------------------------------------

QStringList FindDialog::insertMenuRows()
{
    // The order matters: InsertMenu_Action chooses the code by row number, so a row moved or added
    // here needs the matching change there.
    return {QStringLiteral("Tab"), QStringLiteral("Paragraph")};
}

void FindDialog::InsertMenu_Open(int index)
{
    // The menu is built afresh each time it drops down from its button.
    MenuItem base;
    for (const QString &row : insertMenuRows())
        base.Append(QString(), row);
    QWidget *button = InsertMenu[size_t(index)]->widget();
    // The menu opens at the button's lower left corner, converted to screen coordinates. A null
    // result means no row was chosen, and the fields stay as they are.
    MenuItem *chosen = ContextualMenu::Popup(base, button, button->mapToGlobal(QPoint(0, button->height())));
    if (chosen)
        InsertMenu_Action(index, base.indexOf(chosen));
}

void FindDialog::InsertMenu_Action(int index, int row)
{
    // The field receives the two typed characters of the code, not the control character itself;
    // convertFindCodes makes that exchange on gFind and gReplace. Any row other than 0 or 1
    // inserts nothing.
    QString code;
    if (row == 0)
        code = QStringLiteral("^t");
    else if (row == 1)
        code = QStringLiteral("^p");
    else
        return;
    EditField &field = index == 0 ? *FindEdit : *ReplaceEdit;
    field.setSelText(code);
}

// ---- The closing buttons -----------------------------------------------------

void FindDialog::closeWith(const QString &button, bool replaceAll)
{
    gFind = FindEdit->Text();
    gReplace = ReplaceEdit->Text();
    gFindLimit = RadioLimit->Value();
    gReplaceAll = replaceAll;
    gFindPressed = button;
    gCaseSensitive = caseCheck->Value();
    // Must be set before Close(), or onClose would overwrite the button name just stored with
    // "Cancel".
    m_closedByButton = true;
    Close();
}

void FindDialog::ButtonOK_Action()
{
    closeWith(QStringLiteral("Find"), false);
}

void FindDialog::ButtonReplace_Action()
{
    closeWith(QStringLiteral("Replace"), false);
}

// closeWith does not write gFindFast, so it is set here before the dialog closes. Find and Replace
// leave it at its earlier value.
void FindDialog::ButtonReplaceAll_Action()
{
    // Option asks for the replacement occurrence by occurrence.
    if (Keyboard::OptionKey()) {
        Beep();
        gFindFast = false;
    } else {
        gFindFast = true;
    }
    closeWith(QStringLiteral("Replace All"), true);
}

// Bypasses closeWith, so edited texts and options are dropped and the next dialog loads the
// earlier settings again.
void FindDialog::ButtonCancel_Action()
{
    gFindPressed = QStringLiteral("Cancel");
    m_closedByButton = true;
    Close();
}

bool FindDialog::onKeyDown(const QString &key)
{
    // Only Find and Cancel are offered to the dialog keys; Replace and Replace All are not passed
    // along.
    return pushForDialogKey(key, *ButtonOK, *ButtonCancel);
}

void FindDialog::onClose()
{
    // The close box is a way out as well: the caller must not repeat what an
    // earlier showing asked for.
    if (!m_closedByButton)
        gFindPressed = QStringLiteral("Cancel");
}
