#include "docwindow/docWindow.h"

#include "text/editGlossaryWindow.h"

bool docWindow::_EditGlossary_Action()
{
    editGlossaryWindow::instance()->ShowModal();
    // Save or Cancel, the glossary button shows what the glossary holds now;
    // the submenus and contextual menus read it each time they open.
    buildGlossaryMenu();
    return true;
}
