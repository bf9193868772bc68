#include "docwindow/docWindow.h"

// TODO(subsystem 10): the text area's clicks; until then every click reaches the field.
bool docWindow::wpText_MouseDown(int, int)
{
    return false;
}
