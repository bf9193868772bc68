#include "text/FontSizeDialog.h"

#include "core/GlobalsModule.h"
#include "core/menuItems.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"
#include "platform/PushButton.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<FontSizeDialog> gFontSizeDialog;

constexpr int kWidth = 200;
constexpr int kHeight = 120;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

FontSizeDialog *FontSizeDialog::instance()
{
    if (!gFontSizeDialog || gFontSizeDialog->isClosed())
        gFontSizeDialog = Window::create<FontSizeDialog>();
    return gFontSizeDialog;
}

FontSizeDialog::FontSizeDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Font Size"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    m_groupBox1 = std::make_unique<GroupBox>(content);
    m_groupBox1->setCaption(QStringLiteral("Size:"));
    m_groupBox1->widget()->setGeometry(14, 8, 172, 62);

    m_editField1 = std::make_unique<EditField>(content);
    m_editField1->setMultiLine(false);
    m_editField1->setTextFont(QStringLiteral("System"));
    m_editField1->widget()->setGeometry(28, 32, 144, 24);
    m_editField1->onKeyDown = [this](const QString &key) { return EditField1_KeyDown(key); };
    m_editField1->onTextChange = [this] { EditField1_TextChange(); };

    m_pushButton2 = std::make_unique<PushButton>(content);
    m_pushButton2->setCaption(QStringLiteral("Cancel"));
    m_pushButton2->widget()->setGeometry(24, 84, 72, 22);
    m_pushButton2->setCancel(true);
    m_pushButton2->onAction = [this] { PushButton2_Action(); };

    m_pushButton1 = std::make_unique<PushButton>(content);
    m_pushButton1->setCaption(QStringLiteral("OK"));
    m_pushButton1->widget()->setGeometry(108, 84, 72, 22);
    m_pushButton1->setDefault(true);
    m_pushButton1->onAction = [this] { PushButton1_Action(); };
}

FontSizeDialog::~FontSizeDialog() = default;

int FontSizeDialog::sizeOfDigits(const QString &digits)
{
    int size = 0;
    for (const QChar c : digits) {
        if (!isDigit(c))
            break;
        size = size * 10 + (c.unicode() - '0');
        // Past the bound no further digit brings it back, and the sum
        // never overflows.
        if (size > kMaxSize)
            return kMaxSize;
    }
    return size;
}

void FontSizeDialog::onOpen()
{
    // A mixed selection offers no size (0 or -1): the field starts empty
    // rather than proposing a size no text can take.
    m_editField1->setText(gFontSize >= 1 ? QString::number(gFontSize) : QString());
    m_editField1->SetFocus();
    m_editField1->SelectAll();
}

bool FontSizeDialog::EditField1_KeyDown(const QString &key)
{
    const QChar c = key.size() == 1 ? key.at(0) : QChar();
    // Return and Enter go on to OK, Escape to Cancel.
    if (c == QChar(13) || c == QChar(3) || c == QChar(8) || c == QChar(27) || isDigit(c))
        return false;
    Beep();
    return true;
}

void FontSizeDialog::EditField1_TextChange()
{
    // Pasting from the field's own menu, the middle button or a drop passes
    // no key filter: whatever is not a digit is taken out again.
    const QString text = m_editField1->Text();
    QString digits;
    int caret = m_editField1->SelStart() + m_editField1->SelLength();
    for (int i = 0; i < text.size(); ++i) {
        if (isDigit(text.at(i)))
            digits += text.at(i);
        else if (i < caret)
            --caret;
    }
    if (digits.size() == text.size())
        return;
    Beep();
    m_editField1->setText(digits);
    m_editField1->setSelStart(caret);
}

void FontSizeDialog::PushButton1_Action()
{
    const int typed = sizeOfDigits(m_editField1->Text());
    if (typed >= 1) {
        gFontSize = typed;
        gDialogReturn = true;
    } else {
        // Nothing typed keeps the offered size, when there is one to keep.
        gDialogReturn = gFontSize >= 1;
    }
    m_answered = true;
    Close();
}

void FontSizeDialog::PushButton2_Action()
{
    gDialogReturn = false;
    m_answered = true;
    Close();
}

void FontSizeDialog::onClose()
{
    // Closed by anything but its buttons, the dialog answered nothing.
    if (!m_answered)
        gDialogReturn = false;
}

void FontSizeDialog::onEnableMenuItems()
{
    if (MenuItem *paste = EditPaste())
        paste->setEnabled(false);
}

bool FontSizeDialog::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *m_pushButton1, *m_pushButton2);
}
