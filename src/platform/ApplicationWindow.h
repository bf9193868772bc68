#pragma once

#include "platform/Window.h"

// A small window that carries the menu bar while no document window is
// shown, so New, Open, Preferences and Quit stay within reach. Closing it
// quits. The program's window list does not see it.
class ApplicationWindow : public Window
{
    Q_OBJECT
public:
    ApplicationWindow();

    bool isListed() const override { return false; }
    void onOpen() override;
    bool onCancelClose(bool appQuitting) override;
};
