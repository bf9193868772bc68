#pragma once

#include <optional>
#include <qnamespace.h>
#include <QString>

class QEvent;
class QKeyEvent;

// The modifier keys under their desktop names: Command is Ctrl, Option is
// Alt, and the Mac Control key is Meta.
class Keyboard
{
public:
    // Inside a key or mouse event, the keys held with that event; outside
    // one, the keys held this moment.
    static bool CommandKey();
    static bool OptionKey();
    static bool ShiftKey();
    static bool ControlKey();
    // Option with a click, double-click, drag or arrow key: Alt, or Ctrl+Shift
    // where the desktop keeps Alt-click for moving windows.
    static bool OptionGesture();
    static bool AsyncOptionGesture();
    // The keys held this moment.
    static bool AsyncCommandKey();
    static bool AsyncOptionKey();
    static bool AsyncShiftKey();
    static bool AsyncControlKey();

    // True when Escape or Ctrl+. was pressed since the last call. Long loops
    // poll it while they let events run.
    static bool UserCancelled();
    // Starts watching for the cancel keys; the application does it at start.
    static void watchForCancel();

    // A key as the KeyDown events see it: one character, with Escape
    // chr(27), Return chr(13), Enter chr(3), Tab chr(9), Backspace chr(8),
    // Delete chr(127), arrows left/right/up/down chr(28)-chr(31), Home chr(1),
    // End chr(4), Page Up chr(11), Page Down chr(12), Help (F1) chr(5).
    // Empty for a key that types nothing (a lone modifier).
    static QString keyText(const QKeyEvent &event);

    // Marks the event being delivered for as long as it lives, so that the
    // queries above can tell an input event's keys from the keyboard's.
    // QvApplication::notify makes one around every event; the innermost
    // speaks, so what a timer or a nested event loop runs sees the keyboard.
    class EventScope
    {
    public:
        explicit EventScope(const QEvent *event);
        ~EventScope();
        EventScope(const EventScope &) = delete;
        EventScope &operator=(const EventScope &) = delete;

    private:
        std::optional<Qt::KeyboardModifiers> m_outer;
    };

    // Marks a menu being brought up to date as it opens. Opened from the
    // keyboard, its Alt is the menu's own, not Option: Option is then
    // Ctrl+Shift alone. Opened by the mouse, Alt is Option as ever.
    class MenuOpeningScope
    {
    public:
        MenuOpeningScope();
        ~MenuOpeningScope();
        MenuOpeningScope(const MenuOpeningScope &) = delete;
        MenuOpeningScope &operator=(const MenuOpeningScope &) = delete;
    };

    // Lets tests hold modifier keys without a keyboard; they win over the
    // event's keys and the keyboard's.
    static void setTestModifiers(Qt::KeyboardModifiers modifiers);
    // Lets tests say what the keyboard holds this moment, as the desktop
    // would report it. clearTestModifiers ends both.
    static void setTestKeyboardState(Qt::KeyboardModifiers modifiers);
    static void clearTestModifiers();
};
