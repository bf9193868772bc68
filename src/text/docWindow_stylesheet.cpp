#include "docwindow/docWindow.h"

#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "text/styleDialog.h"

// Closes the stylesheet palette when it is open; otherwise opens it on
// this document's styles.
void docWindow::menuWindowStylesheet()
{
    if (gStylePaletteOpen) {
        gCurrentDoc = nullptr;
        if (styleDialog::exists())
            styleDialog::instance()->Close();
        else
            gStylePaletteOpen = false;
        return;
    }
    gCurrentDoc = this;
    styleDialog::instance()->loadStyles();
    appServices().showStylePalette();
}

bool docWindow::_WindowStylesheet_Action()
{
    menuWindowStylesheet();
    return true;
}
