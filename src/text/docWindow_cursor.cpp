#include "docwindow/docWindow.h"
#include "spelling/EFSpellingClass.h"
#include "text/docWinModule.h"

// TODO(subsystem 10): the scans proper; these bodies only let the callers
// build meanwhile.
int docWindow::moveCursor(const QString &, int)
{
    return wpText->SelStart();
}

void docWindow::selectCurrentParagraph() {}

int docWindow::changeWord(int, int length, const QString &text)
{
    return int(text.size()) - length;
}

bool docWinModule::selectCurrentWord(EditField *)
{
    return false;
}
