#include "text/NameBookmarkDialog.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/textFunctions.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<NameBookmarkDialog> gNameBookmarkDialog;

constexpr int kWidth = 300;
constexpr int kHeight = 100;

} // namespace

NameBookmarkDialog *NameBookmarkDialog::instance()
{
    if (!gNameBookmarkDialog || gNameBookmarkDialog->isClosed())
        gNameBookmarkDialog = Window::create<NameBookmarkDialog>();
    return gNameBookmarkDialog;
}

NameBookmarkDialog::NameBookmarkDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Name Bookmark"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    m_label = std::make_unique<StaticText>(content);
    m_label->widget()->setGeometry(18, 10, 266, 21);
    m_label->setText(QStringLiteral("Bookmark name:"));

    m_nameEdit = std::make_unique<EditField>(content);
    m_nameEdit->setMultiLine(false);
    m_nameEdit->setTextFont(QStringLiteral("System"));
    m_nameEdit->widget()->setGeometry(16, 33, 266, 22);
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

NameBookmarkDialog::~NameBookmarkDialog() = default;

void NameBookmarkDialog::NameEdit_TextChange()
{
    const QString typed = m_nameEdit->Text();
    bool fit = !typed.isEmpty() && !typed.contains(QLatin1Char('>')) && !typed.contains(QChar(13)) &&
               !typed.contains(QChar(10));
    // The field after the last TAB is empty too: with bookmarks in the
    // document, a name of blanks alone is refused as well.
    const QString name = Trim(typed);
    const QStringList inUse = gSectionName.split(QChar(9));
    for (qsizetype i = 0; fit && i < inUse.size(); ++i)
        fit = name.compare(inUse.at(i), Qt::CaseInsensitive) != 0;
    m_buttonOK->setEnabled(fit);
}

void NameBookmarkDialog::ButtonOK_Action()
{
    gSectionName = Trim(m_nameEdit->Text());
    Close();
}

void NameBookmarkDialog::ButtonCancel_Action()
{
    gSectionName.clear();
    Close();
}

bool NameBookmarkDialog::_EditSelectAll_Action()
{
    m_nameEdit->setSelStart(0);
    m_nameEdit->setSelLength(Len(m_nameEdit->Text()));
    return true;
}

void NameBookmarkDialog::onEnableMenuItems()
{
    if (MenuItem *item = EditSelectAll()) {
        const int length = Len(m_nameEdit->Text());
        item->setEnabled(length > 0 && m_nameEdit->SelLength() != length);
    }
}

bool NameBookmarkDialog::onKeyDown(const QString &key)
{
    // A disabled OK ignores Return, so a refused name is never confirmed.
    return pushForDialogKey(key, *m_buttonOK, *m_buttonCancel);
}
