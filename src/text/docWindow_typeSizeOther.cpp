// Type > Size > "Other...": a size of the user's own over the selection.
#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "text/FontSizeDialog.h"

void docWindow::menuTypeSizeOther()
{
    // Attributes set with no section shown would belong to none.
    if (topicsList->ListIndex() < 0)
        return;
    // A selection of mixed sizes offers none (-1); the dialog then hands
    // back only a size typed.
    gFontSize = wpText->SelTextSize();
    FontSizeDialog::instance()->ShowModal();
    if (!gDialogReturn || gFontSize < 1)
        return;
    saveUndo();
    textHasChanged(true);
    wpText->setSelTextSize(gFontSize);
    updateDisplay();
}
