/*
 * Wraps a QPushButton whose click runs onAction through runGuarded, and finds or pushes a window's
 * default and cancel buttons. Push goes through the same click, so dialog keys and the mouse end
 * in the same handler.
 */
#include "platform/PushButton.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/Mnemonics.h"

#include <QPushButton>

namespace {

// The cancel mark is also kept as a property on the Qt widget, since cancelButtonIn walks plain
// QPushButtons and cannot reach m_cancel.
const char *const kCancelProperty = "qvCancel";

} // namespace

PushButton::PushButton(QWidget *parent) : m_button(new QPushButton(parent))
{
    // Inside a QDialog, Qt makes push buttons auto-default, so a focused one would take over
    // Return from the button marked default.
    m_button->setAutoDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, m_button, [this] {
        if (onAction)
            runGuarded([this] { onAction(); });
    });
}

PushButton::~PushButton()
{
    // The button must not outlive the handler its click reaches.
    delete m_button.data();
}

QWidget *PushButton::widget() const
{
    return m_button;
}

QString PushButton::Caption() const
{
    return Mnemonics::givenText(m_button);
}

void PushButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

bool PushButton::Default() const
{
    return m_button->isDefault();
}

void PushButton::setDefault(bool isDefault)
{
    m_button->setDefault(isDefault);
}

void PushButton::setCancel(bool isCancel)
{
    m_cancel = isCancel;
    m_button->setProperty(kCancelProperty, isCancel);
}

bool PushButton::Enabled() const
{
    return m_button->isEnabled();
}

void PushButton::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

bool PushButton::Visible() const
{
    return !m_button->isHidden();
}

void PushButton::setVisible(bool visible)
{
    m_button->setVisible(visible);
}

void PushButton::Push()
{
    m_button->click();
}

QPushButton *cancelButtonIn(const QWidget *window)
{
    if (!window)
        return nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // isVisibleTo ignores whether the window itself is shown, so a button counts even before
        // its window opens, unless it or a parent in between is hidden.
        if (button->property(kCancelProperty).toBool() && button->isVisibleTo(window))
            return button;
    }
    return nullptr;
}

QPushButton *defaultButtonIn(const QWidget *window)
{
    if (!window)
        return nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isDefault() && button->isVisibleTo(window))
            return button;
    }
    return nullptr;
}

bool pushForDialogKey(const QString &key, PushButton &ok, PushButton &cancel)
{
    // An empty or longer key becomes the null character, which matches none of the tests below.
    const QChar c = key.size() == 1 ? key.at(0) : QChar();
    if (c == QChar(13) || c == QChar(3)) {
        // The key counts as handled even when the button is disabled and the push does nothing.
        ok.Push();
        return true;
    }
    if (c == QChar(27) || (c == QLatin1Char('.') && Keyboard::CommandKey())) {
        cancel.Push();
        return true;
    }
    return false;
}
