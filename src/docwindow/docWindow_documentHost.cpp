#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "docwindow/documentWriter.h"
#include "platform/Listbox.h"
#include "spelling/EFSpellingClass.h"
#include "storage/compatibilityModule.h"

// What the document readers and writers ask of the window, each in the
// order the window's own commands do it.

QString saveWindowDocument(docWindow *w, const FolderItem &f, const QString &tag)
{
    return saveTheDocumentXML(w, w, f, tag);
}

// ---- Sections ------------------------------------------------------------

void docWindow::removeSectionRows()
{
    topicsList->DeleteAllRows();
}

int docWindow::selectedSectionRow() const
{
    return topicsList->ListIndex();
}

int docWindow::sectionRowCount() const
{
    return topicsList->ListCount();
}

void docWindow::selectSectionRow(int row)
{
    topicsList->setListIndex(row);
}

void docWindow::storeShownSectionBeforeSave()
{
    if (oldCategory != 0)
        storeShownSection();
}

void docWindow::countSections()
{
    loadInfo();
}

void docWindow::countSection(int number)
{
    loadInfo(number);
}

// ---- Window --------------------------------------------------------------

QRect docWindow::windowFrame() const
{
    return {Left(), Top(), Width(), Height()};
}

QSize docWindow::minimumWindowSize() const
{
    return {MinWidth(), MinHeight()};
}

void docWindow::setWindowFrame(const std::optional<QPoint> &topLeft, const QSize &size)
{
    if (topLeft) {
        setLeft(topLeft->x());
        setTop(topLeft->y());
    }
    setWidth(size.width());
    setHeight(size.height());
}

int docWindow::listColumnWidth() const
{
    return oldColumn;
}

void docWindow::setListColumnWidth(int width)
{
    oldColumn = width;
}

bool docWindow::toolbarShown() const
{
    return gToolbar;
}

void docWindow::setToolbarShown(bool shown)
{
    gToolbar = shown;
}

int docWindow::toolbarView() const
{
    return toolbarCanvasView();
}

void docWindow::changeToolbarView(int view)
{
    toolbarCanvasChangeView(view);
}

void docWindow::hideToolbar(bool hidden)
{
    toolbarCanvasHide(hidden);
}

void docWindow::refreshToolbar()
{
    updateToolbar();
}

Color docWindow::textBackground() const
{
    return wpText->BackColor();
}

void docWindow::setTextBackground(const Color &color)
{
    wpText->setBackColor(color);
}

EditField *docWindow::typingField()
{
    return wpText.get();
}

void docWindow::closeWindow()
{
    Close();
}

// ---- Saving --------------------------------------------------------------

void docWindow::saveStarts()
{
    if (saveString.isEmpty())
        saveString = QStringLiteral("Saving ");
}

void docWindow::saveEnded(bool editedMeanwhile)
{
    if (!editedMeanwhile)
        textHasChanged(false);
    resetSaveTimer();
    updateDisplay();
    saveString.clear();
}

void docWindow::storageBusyChanged()
{
    updateSaveButton();
}

// ---- Styles --------------------------------------------------------------

void docWindow::styleDialogSortStyles()
{
    if (!gStylePaletteOpen)
        return;
    gCurrentDoc = this;
    compatibilityModule::styleDialogSortStyles(theStylesheet);
}

QString docWindow::styleDialogReturnValidName(const QString &name)
{
    // The palette names styles for the front document.
    if (gCurrentDoc == this)
        return compatibilityModule::styleDialogReturnValidName(theStylesheet, name);
    return validStyleName(theStylesheet, name);
}
