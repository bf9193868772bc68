// The inline-code passes over the window's work field, which holds the text
// of one export, copy or print.
#include "docwindow/docWindow.h"

#include "text/inlineCodes.h"
#include "text/myEditClass.h"

void docWindow::HTMLHandleInsert()
{
    inlineCodes::expandInserts(*hiddenEdit4, *this, nestedCount);
}

void docWindow::removeCodes()
{
    inlineCodes::removeCodes(*hiddenEdit4);
}

void docWindow::removeBookmarkCodes()
{
    inlineCodes::removeBookmarkCodes(*hiddenEdit4);
}

void docWindow::removeInsertCodes()
{
    inlineCodes::removeInsertCodes(*hiddenEdit4);
}

void docWindow::removeHCodes()
{
    inlineCodes::removeHCodes(*hiddenEdit4);
}
