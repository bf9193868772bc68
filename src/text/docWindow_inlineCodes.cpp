#include "docwindow/docWindow.h"

void docWindow::HTMLHandleInsert() {}
void docWindow::removeCodes() {}
void docWindow::removeBookmarkCodes() {}
void docWindow::removeInsertCodes() {}
void docWindow::removeHCodes() {}
