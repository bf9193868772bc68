#pragma once

#include "platform/Window.h"

#include <QShowEvent>

// One of the desktop's own dialogs (a message box, page setup, printing)
// opening where the program's dialogs open: over its parent window, below
// that window's title bar, rather than where the desktop would centre it.
template <typename Dialog> class PlacedDialog : public Dialog
{
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent *event) override
    {
        // After the dialog has taken its final size.
        Dialog::showEvent(event);
        Window::placeDialog(this, this->parentWidget());
    }
};
