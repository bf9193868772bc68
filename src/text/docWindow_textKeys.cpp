#include "docwindow/docWindow.h"

// TODO(subsystem 10): the text area's keys; until then every key reaches the field.
bool docWindow::wpText_KeyDown(const QString &)
{
    return false;
}
