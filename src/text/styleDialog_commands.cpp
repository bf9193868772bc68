/*
 * Carries out the palette's commands on the front document's stylesheet. Creating and editing
 * share one path: a separate style goes into gStyle, the names and keys already taken go to the
 * modal editor, and the result is copied into the sheet only after Save. Because a document can
 * close while a dialog is up, the host is compared with the current one again before anything is
 * written. The host is then told of the change, and sortStyles reorders the sheet and rebuilds the
 * list, which is why the selection is set last. Deleting keeps the order and so needs no sort.
 */
#include "text/styleDialog.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "platform/ContextualMenu.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "text/editStyleDialog.h"
#include "text/TextHost.h"

#include <QCursor>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

// These texts are both the menu's captions and the keys by which ContextualMenu1_Action recognises
// a command, so both uses must keep sharing the constants.
const QString kNewStyle = QStringLiteral("New Style...");
const QString kEditStyle = QStringLiteral("Edit Style...");
const QString kImportStyles = QStringLiteral("Import Styles...");
const QString kDeleteStyle = QStringLiteral("Delete Style...");

QString joinedByTabs(const QStringList &parts)
{
    return parts.join(QChar(9));
}

// Gives the same notation as loadStyles, so a cell written directly reads like one from a full
// refill.
QString keyText(int fkey)
{
    return fkey == -1 ? QStringLiteral("-") : QString::number(fkey);
}

// Copies into an existing object instead of replacing it, so whoever shares that style sees the
// new values. A field added to styleClass has to be added here too, or new and edited styles lose
// it.
void copyStyle(const styleClass &from, styleClass &to)
{
    to.name = from.name;
    to.textFont = from.textFont;
    to.textSize = from.textSize;
    to.textColor = from.textColor;
    to.bold = from.bold;
    to.italic = from.italic;
    to.underline = from.underline;
    to.fkey = from.fkey;
}

} // namespace

void styleDialog::createMenu()
{
    if (!currentTextHost())
        return;
    // Edit and Delete act on the selected row, so they are offered only when there is one.
    const bool selected = m_styleListBox->ListIndex() >= 0;
    MenuItem menu;
    menu.Append(QString(), kNewStyle);
    if (selected)
        menu.Append(QString(), kEditStyle);
    menu.AppendSeparator();
    menu.Append(QString(), kImportStyles);
    if (selected) {
        menu.AppendSeparator();
        menu.Append(QString(), kDeleteStyle);
    }
    // Null means that nothing was chosen. The commands look up the document and the row again
    // themselves instead of relying on what held before the menu opened.
    MenuItem *chosen = ContextualMenu::Popup(menu, m_styleListBox->widget(), QCursor::pos());
    if (chosen)
        ContextualMenu1_Action(chosen->Text());
}

void styleDialog::ContextualMenu1_Action(const QString &itemText)
{
    if (itemText.compare(kNewStyle, Qt::CaseInsensitive) == 0) {
        newStyle();
    } else if (itemText.compare(kEditStyle, Qt::CaseInsensitive) == 0) {
        editItem();
    } else if (itemText.compare(kImportStyles, Qt::CaseInsensitive) == 0) {
        // The rollback puts back the flag's earlier value, not simply false, on whichever path the
        // import returns.
        const QScopedValueRollback<bool> busy(gDontHideStyle, true);
        importStyles();
    } else if (itemText.compare(kDeleteStyle, Qt::CaseInsensitive) == 0) {
        deleteItem();
    }
}

bool styleDialog::runStyleEditor(const QString &keyList)
{
    // The editor reads gStyle and gDialogString as it is made, here.
    editStyleDialog *editor = editStyleDialog::instance();
    // The list of taken keys has to be in place before buildFkey runs, and both before the editor
    // is shown.
    editor->fKeyList = keyList;
    editor->buildFkey();
    {
        const QScopedValueRollback<bool> busy(gDontHideStyle, true);
        editor->ShowModal();
    }
    // Read as soon as the modal run ends, since the result is a global that another dialog could
    // overwrite.
    return gDialogReturn;
}

// The proposal comes from the first source available: the selected style, then the formatting at
// the text selection, then the default font and size.
void styleDialog::newStyle()
{
    TextHost *host = currentTextHost();
    if (!host)
        return;
    DocumentModel &doc = host->hostDocument();
    // A reference to the live list, not a copy; after the editor closes, the document is used
    // again only once the host is known to be the same.
    const QList<std::shared_ptr<styleClass>> &sheet = doc.theStylesheet;
    auto proposed = std::make_shared<styleClass>();
    const int row = m_styleListBox->ListIndex();
    if (row >= 0 && row + 1 < sheet.size() && sheet.at(row + 1)) {
        // The fields are taken one by one instead of with copyStyle, which would also bring the
        // original's key digit. "Quote" is proposed as "Quote Copy".
        const styleClass &from = *sheet.at(row + 1);
        proposed->name = from.name + QStringLiteral(" Copy");
        proposed->textFont = from.textFont;
        proposed->textSize = from.textSize;
        proposed->textColor = from.textColor;
        proposed->bold = from.bold;
        proposed->italic = from.italic;
        proposed->underline = from.underline;
    } else if (const EditField *area = host->selectedSectionText()) {
        proposed->name = QStringLiteral("Untitled Style");
        // A selection of several fonts or sizes names none; the default
        // stands in for it, so the editor never opens on a font or size
        // that no text has.
        const QString font = area->SelTextFont();
        const int size = area->SelTextSize();
        proposed->textFont = font.isEmpty() ? gDefaultFont : font;
        proposed->textSize = size < 1 ? gDefaultSize : size;
        proposed->textColor = area->SelTextColor();
        proposed->bold = area->SelBold();
        proposed->italic = area->SelItalic();
        proposed->underline = area->SelUnderline();
    } else {
        proposed->name = QStringLiteral("Untitled Style");
        proposed->textFont = gDefaultFont;
        proposed->textSize = gDefaultSize;
    }
    // The key digit stays at 0, so the editor offers 0 when it is free.
    gStyle = proposed;

    // A new style has no entry of its own in the sheet to leave out, so the whole sheet is
    // gathered here instead of through returnNamesList.
    QStringList names;
    QStringList keys;
    for (int i = 1; i < sheet.size(); ++i) {
        if (!sheet.at(i))
            continue;
        names << sheet.at(i)->name;
        keys << QString::number(sheet.at(i)->fkey);
    }
    gDialogString = joinedByTabs(names);
    if (!runStyleEditor(joinedByTabs(keys)))
        return;
    // The document may have closed while the editor was up.
    if (host != currentTextHost() || !gStyle)
        return;

    // The document gets its own object, so later changes to the global gStyle cannot reach into
    // the stylesheet.
    auto added = std::make_shared<styleClass>();
    copyStyle(*gStyle, *added);
    doc.theStylesheet.append(added);
    m_styleListBox->AddRow(QString());
    const int newRow = m_styleListBox->LastIndex();
    m_styleListBox->setRowPicture(newRow, iStylePict);
    m_styleListBox->setCell(newRow, 1, added->name);
    m_styleListBox->setCell(newRow, 2, keyText(added->fkey));
    host->stylesheetChanged();
    sortStyles();
    m_styleListBox->setListIndex(m_styleListBox->ListCount() - 1);
}

void styleDialog::editItem()
{
    TextHost *host = currentTextHost();
    const int row = m_styleListBox->ListIndex();
    if (!host || row < 0)
        return;
    DocumentModel &doc = host->hostDocument();
    const int i = row + 1;
    if (i >= doc.theStylesheet.size() || !doc.theStylesheet.at(i))
        return;
    // The editor works on a copy, so cancelling leaves the document's style as it was.
    auto edited = std::make_shared<styleClass>();
    copyStyle(*doc.theStylesheet.at(i), *edited);
    gStyle = edited;
    // Style i is left out of both lists, so that it may keep its own name and key without clashing
    // with itself.
    gDialogString = returnNamesList(i);
    if (!runStyleEditor(returnfKeyList(i)))
        return;
    // The sheet may have shrunk or the document closed during the modal run, so the earlier checks
    // are repeated before the index is used.
    if (host != currentTextHost() || !gStyle || i >= doc.theStylesheet.size() || !doc.theStylesheet.at(i))
        return;
    const std::shared_ptr<styleClass> &style = doc.theStylesheet.at(i);
    copyStyle(*gStyle, *style);
    if (row < m_styleListBox->ListCount()) {
        m_styleListBox->setCell(row, 1, style->name);
        m_styleListBox->setCell(row, 2, keyText(style->fkey));
    }
    host->stylesheetChanged();
    sortStyles();
    // The row number stays chosen, whichever style the sort put there.
    m_styleListBox->setListIndex(row);
}

void styleDialog::deleteItem()
{
    deleteItem(Keyboard::OptionGesture());
}

void styleDialog::deleteItem(bool withoutAsking)
{
    TextHost *host = currentTextHost();
    const int row = m_styleListBox->ListIndex();
    if (!host || row < 0)
        return;
    DocumentModel &doc = host->hostDocument();
    const int i = row + 1;
    // Only the range is checked: a null entry can be deleted too, and the question then shows an
    // empty name.
    if (i >= doc.theStylesheet.size())
        return;
    if (withoutAsking) {
        gTheResult = QStringLiteral("OK");
    } else {
        const QString name = doc.theStylesheet.at(i) ? doc.theStylesheet.at(i)->name : QString();
        const QScopedValueRollback<bool> busy(gDontHideStyle, true);
        if (!host->confirmed(QStringLiteral("This will delete the style ") + QChar(13) + QChar(34) + name +
                                 QChar(34) + QChar(13) + QChar(13) +
                                 QStringLiteral("Are you sure you want to delete it?"),
                             *this))
            return;
    }
    // Guards removeAt against a sheet that changed while the question was shown.
    if (host != currentTextHost() || i >= doc.theStylesheet.size())
        return;
    // Row and element go together, so the numbering stays in step: removing row 1 takes out
    // element 2, and the old element 3 becomes element 2, shown in row 1.
    if (row < m_styleListBox->ListCount())
        m_styleListBox->RemoveRow(row);
    doc.theStylesheet.removeAt(i);
    // A deletion is a change to the document like any other: closing asks
    // to save it and autosave keeps it.
    host->stylesheetChanged();
}

void styleDialog::applyStyle(int index)
{
    if (TextHost *host = currentTextHost())
        host->applyStylesheetStyle(index);
}

// With styles A, B and C, index 2 gives A and C; index 0 matches no style and gives all three.
QString styleDialog::returnNamesList(int index) const
{
    QStringList names;
    const DocumentModel *doc = currentDocumentModel();
    if (!doc)
        return QString();
    const QList<std::shared_ptr<styleClass>> &sheet = doc->theStylesheet;
    for (int j = 1; j < sheet.size(); ++j) {
        if (j != index && sheet.at(j))
            names << sheet.at(j)->name;
    }
    return joinedByTabs(names);
}

QString styleDialog::returnfKeyList(int index) const
{
    QStringList keys;
    const DocumentModel *doc = currentDocumentModel();
    if (!doc)
        return QString();
    const QList<std::shared_ptr<styleClass>> &sheet = doc->theStylesheet;
    for (int j = 1; j < sheet.size(); ++j) {
        // Key 0 counts as taken, while -1 is skipped: keys 4, -1 and 0 with index 1 give just "0".
        if (j != index && sheet.at(j) && sheet.at(j)->fkey >= 0)
            keys << QString::number(sheet.at(j)->fkey);
    }
    return joinedByTabs(keys);
}
