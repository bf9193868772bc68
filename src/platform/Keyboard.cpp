#include "platform/Keyboard.h"

#include <optional>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

std::optional<Qt::KeyboardModifiers> gTestModifiers;
std::optional<Qt::KeyboardModifiers> gTestKeyboardState;
// The keys held with the input event being delivered; empty outside one.
std::optional<Qt::KeyboardModifiers> gEventModifiers;
bool gCancelled = false;
// Whether the last input event delivered came from the keyboard.
bool gLastInputFromKeys = false;
// How many menus are being brought up to date as they open.
int gMenuOpening = 0;
// What stands in for Option where Alt with the mouse moves windows.
constexpr Qt::KeyboardModifiers kOptionStandIn = Qt::ControlModifier | Qt::ShiftModifier;

class CancelWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape ||
                (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier)))
                gCancelled = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<CancelWatcher> gWatcher;

Qt::KeyboardModifiers now()
{
    if (gTestModifiers)
        return *gTestModifiers;
    return gTestKeyboardState ? *gTestKeyboardState : QGuiApplication::queryKeyboardModifiers();
}

// Qt's own idea of the held keys is the last input event's, which outlives
// the event: asked later, it would report a key released long ago.
Qt::KeyboardModifiers atEvent()
{
    if (gTestModifiers)
        return *gTestModifiers;
    return gEventModifiers ? *gEventModifiers : now();
}

bool isOption(Qt::KeyboardModifiers keys);

bool isOptionGesture(Qt::KeyboardModifiers keys)
{
    if (gMenuOpening > 0)
        return isOption(keys);
    return keys.testFlag(Qt::AltModifier) || (keys & kOptionStandIn) == kOptionStandIn;
}

// Option as the keys held say it. A menu opened from the keyboard was opened
// with Alt (its mnemonic, or moving along the menu bar), so there only the
// stand-in counts; a menu opened by the mouse takes Alt as well.
bool isOption(Qt::KeyboardModifiers keys)
{
    if (gMenuOpening > 0)
        return (keys & kOptionStandIn) == kOptionStandIn ||
               (!gLastInputFromKeys && keys.testFlag(Qt::AltModifier));
    return keys.testFlag(Qt::AltModifier);
}

bool isKeyEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

std::optional<Qt::KeyboardModifiers> modifiersOf(const QEvent *event)
{
    if (!event || !event->isInputEvent())
        return std::nullopt;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // QKeyEvent corrects the keys for a modifier key's own press and release.
        return static_cast<const QKeyEvent *>(event)->modifiers();
    default:
        return static_cast<const QInputEvent *>(event)->modifiers();
    }
}

} // namespace

bool Keyboard::CommandKey()
{
    return atEvent().testFlag(Qt::ControlModifier);
}

bool Keyboard::OptionKey()
{
    return isOption(atEvent());
}

bool Keyboard::OptionGesture()
{
    return isOptionGesture(atEvent());
}

bool Keyboard::AsyncOptionGesture()
{
    return isOptionGesture(now());
}

bool Keyboard::ShiftKey()
{
    return atEvent().testFlag(Qt::ShiftModifier);
}

bool Keyboard::ControlKey()
{
    return atEvent().testFlag(Qt::MetaModifier);
}

bool Keyboard::AsyncCommandKey()
{
    return now().testFlag(Qt::ControlModifier);
}

bool Keyboard::AsyncOptionKey()
{
    return isOption(now());
}

bool Keyboard::AsyncShiftKey()
{
    return now().testFlag(Qt::ShiftModifier);
}

bool Keyboard::AsyncControlKey()
{
    return now().testFlag(Qt::MetaModifier);
}

bool Keyboard::UserCancelled()
{
    watchForCancel();
    const bool cancelled = gCancelled;
    gCancelled = false;
    return cancelled;
}

void Keyboard::watchForCancel()
{
    if (gWatcher || !QCoreApplication::instance())
        return;
    gWatcher = new CancelWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gWatcher);
}

QString Keyboard::keyText(const QKeyEvent &event)
{
    static const struct
    {
        int key;
        char16_t code;
    } kSpecial[] = {{Qt::Key_Escape, 27}, {Qt::Key_Return, 13},   {Qt::Key_Enter, 3},     {Qt::Key_Tab, 9},
                    {Qt::Key_Backtab, 9}, {Qt::Key_Backspace, 8}, {Qt::Key_Delete, 127},  {Qt::Key_Left, 28},
                    {Qt::Key_Right, 29},  {Qt::Key_Up, 30},       {Qt::Key_Down, 31},     {Qt::Key_Home, 1},
                    {Qt::Key_End, 4},     {Qt::Key_PageUp, 11},   {Qt::Key_PageDown, 12}, {Qt::Key_F1, 5},
                    {Qt::Key_Help, 5}};
    for (const auto &special : kSpecial) {
        if (event.key() == special.key)
            return QString(QChar(special.code));
    }
    const QString text = event.text();
    // With Ctrl held the desktop reports a control character; the handlers
    // want the letter itself.
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z && (text.isEmpty() || text.at(0) < QChar(32))) {
        const QChar letter(event.key());
        return QString((event.modifiers() & Qt::ShiftModifier) ? letter : letter.toLower());
    }
    return text.left(1);
}

Keyboard::EventScope::EventScope(const QEvent *event) : m_outer(gEventModifiers)
{
    gEventModifiers = modifiersOf(event);
    if (gEventModifiers)
        gLastInputFromKeys = isKeyEvent(event);
}

Keyboard::EventScope::~EventScope()
{
    gEventModifiers = m_outer;
}

Keyboard::MenuOpeningScope::MenuOpeningScope()
{
    ++gMenuOpening;
}

Keyboard::MenuOpeningScope::~MenuOpeningScope()
{
    --gMenuOpening;
}

void Keyboard::setTestModifiers(Qt::KeyboardModifiers modifiers)
{
    gTestModifiers = modifiers;
}

void Keyboard::setTestKeyboardState(Qt::KeyboardModifiers modifiers)
{
    gTestKeyboardState = modifiers;
}

void Keyboard::clearTestModifiers()
{
    gTestModifiers.reset();
    gTestKeyboardState.reset();
}
