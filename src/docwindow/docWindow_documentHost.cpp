/*
 * Gives the code that reads and writes documents a narrow way into a docWindow, so that it works
 * through the documentHost interface and not on the window's members. Most calls pass straight to
 * the window, its section list or its text field, and the host keeps no copy of their state. A
 * save is bracketed by saveStarts and saveEnded, which share the window's saveString. The style
 * calls also depend on the global gCurrentDoc.
 */
#include "docwindow/docWindowHosts.h"

#include "core/GlobalsModule.h"
#include "docwindow/documentWriter.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "spelling/EFSpellingClass.h"
#include "storage/compatibilityModule.h"

// What the document readers and writers ask of the window, each in the
// order the window's own commands do it.

QString saveWindowDocument(docWindow *w, const FolderItem &f, const QString &tag)
{
    return saveTheDocumentXML(w, &w->storageHost(), f, tag);
}

// The host holds a reference, so the window must outlive it. The finder captures nothing and
// therefore serves any window, whichever host installed it; qobject_cast gives null for a window
// of another kind, and the finder then answers null.
windowDocumentHost::windowDocumentHost(docWindow &window) : m_window(window)
{
    setWindowFinder([](Window *w) -> documentHost * {
        auto *document = qobject_cast<docWindow *>(w);
        return document ? &document->storageHost() : nullptr;
    });
}

// ---- Sections ------------------------------------------------------------

int windowDocumentHost::appendSection(const std::shared_ptr<TextClass> &section)
{
    return m_window.appendSection(section);
}

void windowDocumentHost::removeSectionRows()
{
    m_window.topicsList->DeleteAllRows();
}

int windowDocumentHost::selectedSectionRow() const
{
    return m_window.topicsList->ListIndex();
}

int windowDocumentHost::sectionRowCount() const
{
    return m_window.topicsList->ListCount();
}

void windowDocumentHost::selectSectionRow(int row)
{
    m_window.topicsList->setListIndex(row);
}

void windowDocumentHost::storeShownSectionBeforeSave()
{
    // While oldCategory is 0 the text field is not written back to a section.
    if (m_window.oldCategory != 0)
        m_window.storeShownSection();
}

void windowDocumentHost::countSections()
{
    m_window.loadInfo();
}

void windowDocumentHost::countSection(int number)
{
    m_window.loadInfo(number);
}

// ---- Window --------------------------------------------------------------

QRect windowDocumentHost::windowFrame() const
{
    // The values are left, top, width and height, not two corners.
    return {m_window.Left(), m_window.Top(), m_window.Width(), m_window.Height()};
}

QSize windowDocumentHost::minimumWindowSize() const
{
    return {m_window.MinWidth(), m_window.MinHeight()};
}

// Without topLeft the window keeps its position and only its size changes.
void windowDocumentHost::setWindowFrame(const std::optional<QPoint> &topLeft, const QSize &size)
{
    if (topLeft) {
        m_window.setLeft(topLeft->x());
        m_window.setTop(topLeft->y());
    }
    m_window.setWidth(size.width());
    m_window.setHeight(size.height());
}

int windowDocumentHost::listColumnWidth() const
{
    return m_window.oldColumn;
}

void windowDocumentHost::setListColumnWidth(int width)
{
    // Only stores the number; nothing moves until adjustColumns is given it, which also limits it.
    // In a window 600 wide, 90 becomes 122 and 500 becomes 460.
    m_window.oldColumn = width;
}

bool windowDocumentHost::toolbarShown() const
{
    return m_window.gToolbar;
}

void windowDocumentHost::setToolbarShown(bool shown)
{
    // Sets the flag alone; hideToolbar is the call that acts on the toolbar, and its argument has
    // the opposite sense.
    m_window.gToolbar = shown;
}

int windowDocumentHost::toolbarView() const
{
    return m_window.toolbarCanvasView();
}

void windowDocumentHost::changeToolbarView(int view)
{
    m_window.toolbarCanvasChangeView(view);
}

void windowDocumentHost::hideToolbar(bool hidden)
{
    m_window.toolbarCanvasHide(hidden);
}

void windowDocumentHost::refreshToolbar()
{
    m_window.updateToolbar();
}

Color windowDocumentHost::textBackground() const
{
    return m_window.wpText->BackColor();
}

void windowDocumentHost::setTextBackground(const Color &color)
{
    m_window.wpText->setBackColor(color);
}

EditField *windowDocumentHost::typingField()
{
    return m_window.wpText.get();
}

void windowDocumentHost::closeWindow()
{
    m_window.Close();
}

// ---- Saving --------------------------------------------------------------

void windowDocumentHost::saveStarts()
{
    // A text set before the save is kept. saveEnded empties it, so the next save starts from the
    // default again.
    if (m_window.saveString.isEmpty())
        m_window.saveString = QStringLiteral("Saving ");
}

void windowDocumentHost::saveEnded(bool editedMeanwhile)
{
    // Edits made during the save are not in the saved file, so the document then stays marked as
    // changed.
    if (!editedMeanwhile)
        m_window.textHasChanged(false);
    m_window.resetSaveTimer();
    m_window.updateDisplay();
    m_window.saveString.clear();
}

void windowDocumentHost::storageBusyChanged()
{
    m_window.updateSaveButton();
}

// ---- Styles --------------------------------------------------------------

void windowDocumentHost::styleDialogSortStyles()
{
    if (!gStylePaletteOpen)
        return;
    // Set before the sort because the palette works for the front document. It is not put back
    // afterwards.
    gCurrentDoc = &m_window;
    compatibilityModule::styleDialogSortStyles(m_window.theStylesheet);
}

QString windowDocumentHost::styleDialogReturnValidName(const QString &name)
{
    // The palette names styles for the front document.
    if (gCurrentDoc == &m_window)
        return compatibilityModule::styleDialogReturnValidName(m_window.theStylesheet, name);
    // For any other document the name is checked against this window's own stylesheet, without
    // going through the palette or changing gCurrentDoc.
    return validStyleName(m_window.theStylesheet, name);
}
