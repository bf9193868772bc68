// The Palm DOC export of the chosen sections.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "export/palmDoc.h"
#include "platform/FileDialogs.h"
#include "platform/FolderItem.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "text/myEditClass.h"

bool docWindow::gatherPalmDocText()
{
    if (gSectionRange.isEmpty())
        return false;
    if (!loadChosenSections(QStringLiteral("TEXT")))
        return false;
    removeCodes();
    removeBookmarkCodes();
    removeInsertCodes();
    removeHCodes();
    return true;
}

bool docWindow::writePalmDocFile(const QString &path)
{
    const FolderItem file(path);
    qsizetype unkept = 0;
    const QString error = savePalmDOCFile(file, hiddenEdit4->Text(), &unkept);
    if (error.isEmpty()) {
        // Written, but not all of it: the user hears what was lost.
        if (unkept > 0) {
            Beep();
            MsgBox(unkeptCharactersMessage(file.Name(), unkept));
        }
        return true;
    }
    // The error names the file already, as the other exports say it.
    Beep();
    MsgBox(error);
    return false;
}

bool docWindow::_ExportasPalmDOC_Action()
{
    loadSelectionRange();
    // The database name holds 31 bytes; the proposal fits it.
    const QString proposed = (Title() + QStringLiteral(".DOC")).left(31);
    const QString path = GetSaveFolderItemPath(QStringLiteral("Palm DOC e-books (*.doc);;All files (*)"),
                                               proposed, documentPath());
    if (path.isEmpty() || gSectionRange.isEmpty())
        return false;
    storeShownSection(StoreShown::Selected);
    WatchCursor watch;
    if (gatherPalmDocText())
        writePalmDocFile(path);
    return false;
}
