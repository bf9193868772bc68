/*
 * Builds a small sheet with a question, a caution icon and two buttons, and turns a click or a key
 * into an answer. Both buttons and the D key end in answer, which writes gTheResult and closes the
 * sheet. A caller gets the sheet from instance, sets its question and reads gTheResult once it has
 * closed.
 */
#include "sections/ConfirmDialog.h"

#include "core/GlobalsModule.h"
#include "platform/Canvas.h"
#include "platform/drawingFunctions.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QPointer>
#include <QWidget>

namespace {

// Does not own the dialog; it turns null when the dialog is deleted.
QPointer<ConfirmDialog> gConfirmDialog;

constexpr int kWidth = 360;
constexpr int kHeight = 150;

} // namespace

ConfirmDialog *ConfirmDialog::instance()
{
    // A closed dialog may not be deleted yet, so the null test alone could hand back a dead sheet.
    if (!gConfirmDialog || gConfirmDialog->isClosed())
        gConfirmDialog = Window::create<ConfirmDialog>();
    return gConfirmDialog;
}

ConfirmDialog::ConfirmDialog() : Window(Kind::Sheet)
{
    setTitle(QStringLiteral("Confirm"));
    // However long the question, the sheet keeps its size.
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    m_question = std::make_unique<StaticText>(content);
    m_question->setMultiLine(true);
    m_question->widget()->setGeometry(82, 20, 253, 70);
    m_question->setText(QStringLiteral("Are you sure?"));

    m_okButton = std::make_unique<PushButton>(content);
    m_okButton->setCaption(QStringLiteral("OK"));
    // The right edge is 268 + 72 = 340 and the bottom 110 + 20 = 130, each 20 inside the sheet's
    // 360 by 150.
    m_okButton->widget()->setGeometry(268, 110, 72, 20);
    m_okButton->setDefault(true);
    m_okButton->onAction = [this] { okButton_Action(); };

    m_cancelButton = std::make_unique<PushButton>(content);
    m_cancelButton->setCaption(QStringLiteral("Cancel"));
    m_cancelButton->widget()->setGeometry(175, 110, 72, 20);
    m_cancelButton->setCancel(true);
    m_cancelButton->onAction = [this] { cancelButton_Action(); };

    m_canvas1 = std::make_unique<Canvas>(content);
    m_canvas1->setBounds(20, 20, 50, 50);
    m_canvas1->onPaint = [](Graphics &g) { DrawCautionIcon(g, 5, 5); };
}

// Defined here because the unique_ptr members need the complete control types to delete them.
ConfirmDialog::~ConfirmDialog() = default;

void ConfirmDialog::answer(const QString &result)
{
    // Stored before closing, so the result is in place for whatever runs once the sheet closes.
    gTheResult = result;
    Close();
}

void ConfirmDialog::okButton_Action()
{
    answer(QStringLiteral("OK"));
}

void ConfirmDialog::cancelButton_Action()
{
    answer(QStringLiteral("Cancel"));
}

bool ConfirmDialog::onKeyDown(const QString &key)
{
    if (pushForDialogKey(key, *m_okButton, *m_cancelButton))
        return true;
    // D refuses as well, and like every other key goes on unhandled.
    if (key.compare(QLatin1String("d"), Qt::CaseInsensitive) == 0)
        answer(QStringLiteral("Nosave"));
    return false;
}
