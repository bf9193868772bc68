/*
 * Builds a fixed-size dialog around a single-line field and carries the typed name out through the
 * global gSectionName. Each text change goes to the derived class, while OK and Cancel both write
 * gSectionName before they close. Select All is bound to this window, and its menu item is enabled
 * from the field's present selection.
 */
#include "docwindow/NameDialog.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/textFunctions.h"

#include <QWidget>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 100;

} // namespace

NameDialog::NameDialog(const QString &title, const QString &label) : Window(Kind::MovableModal)
{
    setTitle(title);
    // Not resizable: the name field and the buttons keep their places.
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    m_label = std::make_unique<StaticText>(content);
    m_label->widget()->setGeometry(18, 10, 266, 21);
    m_label->setText(label);

    m_nameEdit = std::make_unique<EditField>(content);
    m_nameEdit->setMultiLine(false);
    m_nameEdit->setTextFont(QStringLiteral("System"));
    m_nameEdit->widget()->setGeometry(16, 33, 266, 22);
    // NameEdit_TextChange is pure virtual in this class, so no text change may fire before the
    // derived class is constructed. A starting text belongs in the derived constructor, not here.
    m_nameEdit->onTextChange = [this] { NameEdit_TextChange(); };

    m_buttonCancel = std::make_unique<PushButton>(content);
    m_buttonCancel->setCaption(QStringLiteral("Cancel"));
    m_buttonCancel->widget()->setGeometry(117, 67, 72, 20);
    m_buttonCancel->setCancel(true);
    m_buttonCancel->onAction = [this] { ButtonCancel_Action(); };

    m_buttonOK = std::make_unique<PushButton>(content);
    m_buttonOK->setCaption(QStringLiteral("OK"));
    m_buttonOK->widget()->setGeometry(211, 67, 72, 20);
    m_buttonOK->setDefault(true);
    m_buttonOK->onAction = [this] { ButtonOK_Action(); };

    bindMenuHandler(QStringLiteral("EditSelectAll"), [this](int) { return _EditSelectAll_Action(); });
    m_nameEdit->SetFocus();
}

NameDialog::~NameDialog() = default;

void NameDialog::ButtonOK_Action()
{
    // A name of blanks alone is trimmed to the empty text, which reads the same as Cancel.
    gSectionName = Trim(m_nameEdit->Text());
    Close();
}

void NameDialog::ButtonCancel_Action()
{
    gSectionName.clear();
    Close();
}

bool NameDialog::_EditSelectAll_Action()
{
    m_nameEdit->setSelStart(0);
    m_nameEdit->setSelLength(Len(m_nameEdit->Text()));
    return true;
}

void NameDialog::onEnableMenuItems()
{
    if (MenuItem *item = EditSelectAll()) {
        // With five characters the item is on for a selection of 0 to 4 and off at 5, where
        // selecting all would change nothing.
        const int length = Len(m_nameEdit->Text());
        item->setEnabled(length > 0 && m_nameEdit->SelLength() != length);
    }
}

bool NameDialog::onKeyDown(const QString &key)
{
    // A disabled OK ignores Return, so a refused name is never confirmed.
    return pushForDialogKey(key, *m_buttonOK, *m_buttonCancel);
}
