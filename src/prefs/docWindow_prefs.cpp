// The document window's Document Settings command: the window's print
// settings, header and footer and text background go through the globals
// that the document preferences window edits, and come back when it closes
// with "Save".
#include "docwindow/docWindow.h"

#include "core/appServices.h"
#include "core/docPrintingClass.h"
#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/MsgBox.h"
#include "prefs/documentPrefs.h"
#include "printing/HeadFootDialog.h"
#include "storage/documentDefaults.h"

// Document Settings: this document's print settings, header and footer
// and text background in the document preferences window; "Save" gives
// them to the document, marks it changed and writes the preferences.
bool docWindow::_fileDocumentPreferences_Action()
{
    // A window made without a document file takes the settings in force.
    if (!docPrint)
        docPrint = currentPrintSettings();
    if (!gPrintMargins)
        gPrintMargins = std::make_shared<MarginClass>();
    copyDocHeadToPrintHead();
    // The document's own pair is edited here, never the defaults.
    editingDefaultHeader = false;
    gPrintMargins->top = docPrint->topMargin;
    gPrintMargins->bottom = docPrint->bottomMargin;
    gPrintMargins->left = docPrint->leftMargin;
    gPrintMargins->right = docPrint->rightMargin;
    gAutoReduce = docPrint->autoResize;
    gTheLeading = docPrint->lineSpacing;
    gNewPageForSection = docPrint->sectionsNewPage;
    gUseFooter = docPrint->useFooter;
    gUseHeader = docPrint->useHeader;
    gReturnColor = wpText->BackColor();

    documentPrefs::instance()->ShowModal();

    if (gDialogReturn) {
        wpText->setBackColor(gReturnColor);
        wpText->Refresh();
        copyPrintHeadToDocHead();
        textHasChanged(true);
        // The margins as whole points, in the record the document holds.
        *docPrint = *currentPrintSettings();
        preferencesSaved();
    }
    if (Application *app = Application::instance())
        app->EnableMenuItems();
    return true;
}

// Edit Headers/Footers: this document's header and footer in the header
// and footer dialog, as Document Settings opens it; OK gives them to the
// document and marks it changed.
bool docWindow::_FileEditHeadersFooters_Action()
{
    copyDocHeadToPrintHead();
    editingDefaultHeader = false;
    HeadFootDialog *dialog = HeadFootDialog::instance();
    if (dialog->isClosed())
        return true;
    dialog->ShowModalWithin(this);
    if (gDialogReturn) {
        copyPrintHeadToDocHead();
        textHasChanged(true);
    }
    if (Application *app = Application::instance())
        app->EnableMenuItems();
    return true;
}

// After either preferences window saved: the preferences file written
// (a failure said), the timers started again, the clocks and the
// display drawn anew.
void docWindow::preferencesSaved()
{
    const QString problem = appServices().savePrefs();
    if (!problem.isEmpty())
        MsgBox(problem);
    resetAutobackTimer();
    resetSaveTimer();
    drawClocks();
    updateDisplay();
}
