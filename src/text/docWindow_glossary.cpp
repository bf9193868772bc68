#include "docwindow/docWindow.h"

void docWindow::processGlossaryItem() {}
void docWindow::doGlossaryItem(int index)
{
    Q_UNUSED(index)
}
int docWindow::returnGlossaryItem(const QString &abbreviation)
{
    Q_UNUSED(abbreviation)
    return 0;
}
int docWindow::returnGlobalGlossaryItem(const QString &abbreviation)
{
    Q_UNUSED(abbreviation)
    return -1;
}
void docWindow::doGlobalGlossaryItem(int index)
{
    Q_UNUSED(index)
}
QString docWindow::doGlossaryReplace(const QString &entryText)
{
    return entryText;
}
void docWindow::buildGlossaryMenu() {}
