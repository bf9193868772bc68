#include "docwindow/InsertLinkDialog.h"

#include "core/GlobalsModule.h"
#include "platform/Keyboard.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<InsertLinkDialog> gInsertLinkDialog;

constexpr int kWidth = 320;
constexpr int kHeight = 140;

} // namespace

InsertLinkDialog *InsertLinkDialog::instance()
{
    if (!gInsertLinkDialog || gInsertLinkDialog->isClosed())
        gInsertLinkDialog = Window::create<InsertLinkDialog>();
    return gInsertLinkDialog;
}

InsertLinkDialog::InsertLinkDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Section/Link Tag"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    m_label = std::make_unique<StaticText>(content);
    m_label->widget()->setGeometry(18, 10, 284, 21);
    m_label->setText(QStringLiteral("Section:"));

    m_listPopup = std::make_unique<QComboBox>(content);
    m_listPopup->setGeometry(16, 33, 288, 24);

    m_insertRadio = std::make_unique<RadioButton>(content);
    m_insertRadio->setCaption(QStringLiteral("Insert section text"));
    m_insertRadio->widget()->setGeometry(16, 66, 150, 20);

    m_linkRadio = std::make_unique<RadioButton>(content);
    m_linkRadio->setCaption(QStringLiteral("Link to section"));
    m_linkRadio->widget()->setGeometry(170, 66, 134, 20);
    m_linkRadio->setValue(true);

    m_buttonCancel = std::make_unique<PushButton>(content);
    m_buttonCancel->setCaption(QStringLiteral("Cancel"));
    m_buttonCancel->widget()->setGeometry(137, 104, 72, 20);
    m_buttonCancel->setCancel(true);
    m_buttonCancel->onAction = [this] { ButtonCancel_Action(); };

    m_buttonOK = std::make_unique<PushButton>(content);
    m_buttonOK->setCaption(QStringLiteral("OK"));
    m_buttonOK->widget()->setGeometry(231, 104, 72, 20);
    m_buttonOK->setDefault(true);
    m_buttonOK->onAction = [this] { ButtonOK_Action(); };
}

InsertLinkDialog::~InsertLinkDialog() = default;

void InsertLinkDialog::ButtonOK_Action()
{
    // An empty list names nothing: OK then closes as Cancel does.
    if (m_listPopup->currentIndex() >= 0) {
        gDialogString =
            QLatin1String(m_insertRadio->Value() ? "T" : "F") + QChar(9) + m_listPopup->currentText();
    }
    Close();
}

void InsertLinkDialog::ButtonCancel_Action()
{
    Close();
}

bool InsertLinkDialog::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *m_buttonOK, *m_buttonCancel);
}
