/*
 * Lays out the dialog at fixed coordinates and turns the user's choice into one string in
 * gDialogString. Mouse clicks reach the two action methods through onAction, while onKeyDown hands
 * each key to pushForDialogKey together with both buttons. Both actions write the string before
 * Close(), so it is complete by the time the dialog goes.
 */
#include "docwindow/InsertLinkDialog.h"

#include "core/GlobalsModule.h"
#include "core/prefsModule.h"
#include "platform/GroupBox.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the dialog without owning it, and reads as null once the dialog is destroyed.
QPointer<InsertLinkDialog> gInsertLinkDialog;

constexpr int kWidth = 215;
constexpr int kHeight = 186;

} // namespace

InsertLinkDialog *InsertLinkDialog::instance()
{
    // A closed dialog may still exist as an object, so a non-null pointer alone does not prove it
    // can be used again.
    if (!gInsertLinkDialog || gInsertLinkDialog->isClosed())
        gInsertLinkDialog = Window::create<InsertLinkDialog>();
    return gInsertLinkDialog;
}

InsertLinkDialog::InsertLinkDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Insert Section or Link Tag"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    // The frame first, so that the controls it holds lie on top of it.
    m_groupBox = std::make_unique<GroupBox>(content);
    m_groupBox->setCaption(QStringLiteral("Select a Section:"));
    // The frame ends at y 138 (8 + 130), below the last radio button at 128 and above the buttons
    // at 152.
    m_groupBox->widget()->setGeometry(10, 8, 195, 130);

    m_listPopup = std::make_unique<QComboBox>(content);
    m_listPopup->setGeometry(20, 32, 175, 24);

    m_insertLabel = std::make_unique<StaticText>(content);
    m_insertLabel->setText(QStringLiteral("Insert:"));
    m_insertLabel->widget()->setGeometry(20, 64, 100, 18);

    m_insertRadio = std::make_unique<RadioButton>(content);
    m_insertRadio->setCaption(QStringLiteral("Insert tag"));
    m_insertRadio->widget()->setGeometry(30, 84, 165, 20);

    m_linkRadio = std::make_unique<RadioButton>(content);
    m_linkRadio->setCaption(QStringLiteral("Link tag"));
    m_linkRadio->widget()->setGeometry(30, 108, 165, 20);
    // Link tag stays chosen until the caller or the user changes it; the result is read from
    // m_insertRadio alone.
    m_linkRadio->setValue(true);

    m_buttonCancel = std::make_unique<PushButton>(content);
    m_buttonCancel->setCaption(QStringLiteral("Cancel"));
    m_buttonCancel->widget()->setGeometry(43, 152, 72, 20);
    m_buttonCancel->setCancel(true);
    m_buttonCancel->onAction = [this] { PushButton2_Action(); };

    m_buttonOK = std::make_unique<PushButton>(content);
    m_buttonOK->setCaption(QStringLiteral("OK"));
    m_buttonOK->widget()->setGeometry(131, 152, 72, 20);
    m_buttonOK->setDefault(true);
    m_buttonOK->onAction = [this] { PushButton1_Action(); };
}

// Defined here because deleting through unique_ptr needs the control types whole, and the header
// only declares them.
InsertLinkDialog::~InsertLinkDialog() = default;

void InsertLinkDialog::PushButton1_Action()
{
    // An empty list names nothing: OK then closes as Cancel does.
    if (m_listPopup->currentIndex() >= 0)
        gDialogString = bstr(m_insertRadio->Value()) + QChar(9) + m_listPopup->currentText();
    else
        gDialogString.clear();
    Close();
}

void InsertLinkDialog::PushButton2_Action()
{
    gDialogString.clear();
    Close();
}

bool InsertLinkDialog::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *m_buttonOK, *m_buttonCancel);
}
