#pragma once

#include <qnamespace.h>
#include <QString>

class QKeyEvent;

// The modifier keys under their desktop names: Command is Ctrl, Option is
// Alt, and the Mac Control key is Meta.
class Keyboard
{
public:
    // The state with the event being handled.
    static bool CommandKey();
    static bool OptionKey();
    static bool ShiftKey();
    static bool ControlKey();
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

    // Lets tests hold modifier keys without a keyboard.
    static void setTestModifiers(Qt::KeyboardModifiers modifiers);
    static void clearTestModifiers();
};
