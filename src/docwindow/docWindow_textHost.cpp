#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "platform/Listbox.h"
#include "platform/StaticText.h"
#include "sections/ConfirmDialog.h"
#include "spelling/EFSpellingClass.h"
#include "text/myEditClass.h"

TextHost *currentTextHost()
{
    return gCurrentDoc;
}

DocumentModel *currentDocumentModel()
{
    return gCurrentDoc;
}

DocumentModel &docWindow::hostDocument()
{
    return *this;
}

Listbox &docWindow::sectionList()
{
    return *topicsList;
}

EditField *docWindow::selectedSectionText()
{
    return topicsList->ListIndex() >= 0 ? wpText.get() : nullptr;
}

EditField &docWindow::hostTextArea()
{
    return *wpText;
}

myEditClass *docWindow::scratchField()
{
    return hiddenEdit4.get();
}

void docWindow::storeShownText()
{
    storeShownSection();
}

void docWindow::applyStylesheetStyle(int i)
{
    applyStyle(i);
}

void docWindow::stylesheetChanged()
{
    textHasChanged(true);
    updateDisplay();
}

void docWindow::beforePaste()
{
    saveUndo();
    textHasChanged(true);
}

bool docWindow::confirmed(const QString &question, Window &within)
{
    // Only an OK to this very question counts, not one left from an earlier
    // confirmation.
    gTheResult.clear();
    ConfirmDialog *confirm = ConfirmDialog::instance();
    confirm->question().setText(question);
    confirm->ShowModalWithin(&within);
    return gTheResult == QLatin1String("OK");
}
