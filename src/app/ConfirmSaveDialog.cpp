/*
 * Asks whether to save a changed document and leaves the reply as a string in the application's
 * theResult. The buttons and the D key all end in answer(), which stores the reply first and then
 * closes the window. instance() hands out the current dialog and makes a new one once the last has
 * closed.
 */
#include "app/ConfirmSaveDialog.h"

#include "app/App.h"
#include "platform/Keyboard.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>

namespace {

// Becomes null by itself when the dialog is destroyed.
QPointer<ConfirmSaveDialog> gConfirmSaveDialog;

constexpr int kCautionIconSize = 32;
constexpr int kWidth = 360;
constexpr int kHeight = 130;

} // namespace

ConfirmSaveDialog *ConfirmSaveDialog::instance()
{
    // A closed dialog can still exist as an object, so a null test alone could hand back a window
    // that is already closed.
    if (!gConfirmSaveDialog || gConfirmSaveDialog->isClosed())
        gConfirmSaveDialog = Window::create<ConfirmSaveDialog>();
    return gConfirmSaveDialog;
}

ConfirmSaveDialog::ConfirmSaveDialog() : Window(Kind::Sheet)
{
    setTitle(QStringLiteral("Confirm"));
    // Not resizable: the question keeps the one size it is laid out for.
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    m_question = std::make_unique<StaticText>(content);
    m_question->setMultiLine(true);
    m_question->widget()->setGeometry(89, 19, 244, 50);
    m_question->setText(QStringLiteral("File has been changed.\rSave before closing?"));

    const auto button = [content](std::unique_ptr<PushButton> &made, const QString &caption, int left,
                                  int width) {
        made = std::make_unique<PushButton>(content);
        made->setCaption(caption);
        made->widget()->setGeometry(left, 94, width, 20);
    };
    button(m_saveButton, QStringLiteral("Save"), 271, 72);
    button(m_cancelButton, QStringLiteral("Cancel"), 181, 72);
    button(m_nosaveButton, QStringLiteral("Don't Save"), 20, 100);
    m_saveButton->setDefault(true);
    m_cancelButton->setCancel(true);
    m_saveButton->onAction = [this] { answer(QStringLiteral("Save")); };
    m_cancelButton->onAction = [this] { answer(QStringLiteral("Cancel")); };
    m_nosaveButton->onAction = [this] { answer(QStringLiteral("Nosave")); };

    auto *canvas = new QLabel(content);
    canvas->setGeometry(20, 19, 50, 50);
    canvas->setContentsMargins(5, 5, 0, 0);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setPixmap(QApplication::style()
                          ->standardIcon(QStyle::SP_MessageBoxWarning)
                          .pixmap(kCautionIconSize, kCautionIconSize));
}

ConfirmSaveDialog::~ConfirmSaveDialog() = default;

void ConfirmSaveDialog::answer(const QString &result)
{
    // The result is stored before Close(), so code that runs on closing already finds the new
    // answer. Without an application the dialog just closes.
    if (QuovelleApp *app = theApp())
        app->theResult = result;
    Close();
}

bool ConfirmSaveDialog::onKeyDown(const QString &key)
{
    // Save and Cancel are offered the key first; a key they take ends here, so D is tested only on
    // keys they left.
    if (pushForDialogKey(key, *m_saveButton, *m_cancelButton))
        return true;
    // D answers Don't Save and, like every other key, goes on unhandled.
    if (key.compare(QLatin1String("d"), Qt::CaseInsensitive) == 0)
        answer(QStringLiteral("Nosave"));
    return false;
}
