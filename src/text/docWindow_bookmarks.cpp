#include "docwindow/docWindow.h"

void docWindow::buildNamedBookmarks() {}
bool docWindow::findNamedBookmark(const QString &code)
{
    Q_UNUSED(code)
    return false;
}
bool docWindow::findNextBookmark()
{
    return false;
}
bool docWindow::isHotLink(const QString &text)
{
    Q_UNUSED(text)
    return false;
}
