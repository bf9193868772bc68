#pragma once

#include <QString>

class MenuBar;

// The application's one menu bar: File, Edit, Type, Section Tools, Utilities,
// Window and Help, every item under the fixed name the rest of the program
// addresses it by. The bar itself is the application object's; the first
// call builds the seven menus into it and every later call returns it as it
// is; should building fail, what was built is taken out again, so a later
// call starts from nothing. Throws NilObjectException before the
// application object exists.
MenuBar *Menu();

// Who answers an item's command.
enum class MenuCommandSide {
    None,           // menu titles and separators: no command
    Application,    // the application object
    DocumentWindow, // the front document window
    Both,           // the front document window first, else the application
    FocusedControl, // the text control with the keyboard focus performs it
    Nobody          // defined, but nothing in the program answers it
};
// The side the definition gives an item (and every element of an item
// array); None for names the bar does not define.
MenuCommandSide menuCommandSide(const QString &name);

// The front window (the running modal one, if any) has bound a handler for
// the name, in any case. A window's commands are offered only while it has
// (Window::bindMenuHandler), so a command whose code does not exist yet
// shows disabled instead of doing nothing.
bool frontWindowHandles(const QString &name);

// The last step of every menu update. Each item that the front window
// should answer (and each item that nobody answers) is disabled unless that
// window has bound its name, whatever AutoEnable or a rule said; menus and
// submenus stay openable; Cut, Copy, Paste and Clear are offered when the
// focused text control can do them. The application's items are left to
// its own rule, which enables only what it has bound. Runs by itself when a
// menu opens; the application's EnableMenuItems should end with it, so that
// command keys see the same state.
void disableUnboundMenuItems(MenuBar &bar);
