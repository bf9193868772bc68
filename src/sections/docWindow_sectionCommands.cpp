/*
 * Carries out the commands of the section list: add, rename, duplicate, merge, rearrange and
 * delete. Records sit in theText from index 1 and rows in topicsList from 0, so section n is row n
 * - 1, and a command that moves or removes one must do the same to the other. A change of
 * selection stores the text area into its record, so commands that read or move records clear the
 * selection first and select a row again afterwards. The dialogs hand back their answers in
 * globals such as gSectionName, gMoveSectionList and gTheResult.
 */
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/GlobalsModule_recent.h"
#include "platform/Dictionary.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StaticText.h"
#include "sections/ConfirmDialog.h"
#include "sections/MoveSectionsDialog.h"
#include "sections/NameSectionDialog.h"
#include "text/myEditClass.h"

#include <optional>
#include <QSet>
#include <utility>

namespace {

const QString kTab = QString(QChar(9));

// Takes the given records out of the document and their rows out of the
// list in one pass. No row may be selected: nothing is shown meanwhile.
void removeSections(docWindow &w, const QSet<const TextClass *> &gone)
{
    // The marks are read from the list, not from the record, so they must be saved before
    // DeleteAllRows discards them.
    struct Kept
    {
        std::shared_ptr<TextClass> section;
        bool italic;
        std::optional<Color> back;
    };
    QList<Kept> kept;
    kept.reserve(w.theText.size());
    for (int i = 1; i < w.theText.size(); ++i) {
        const std::shared_ptr<TextClass> &section = w.theText.at(i);
        if (gone.contains(section.get()))
            continue;
        kept.append({section, w.topicsList->CellItalic(i - 1, 0), w.topicsList->RowBackColor(i - 1)});
    }
    // Entry 0 stays, so that appendSection numbers from 1 again. With four sections and the third
    // gone, the fourth comes back as section 3 in row 2.
    w.theText.resize(1);
    w.topicsList->DeleteAllRows();
    for (const Kept &row : kept) {
        const int n = w.appendSection(row.section);
        w.topicsList->setCellItalic(n - 1, 0, row.italic);
        w.topicsList->setRowBackColor(n - 1, row.back);
    }
}

// A row's marks (the italics of an open view window, the colour behind it)
// belong to its section, so they go where the section goes.
void swapRowMarks(Listbox &list, int a, int b)
{
    const bool italic = list.CellItalic(a, 0);
    list.setCellItalic(a, 0, list.CellItalic(b, 0));
    list.setCellItalic(b, 0, italic);
    const std::optional<Color> back = list.RowBackColor(a);
    list.setRowBackColor(a, list.RowBackColor(b));
    list.setRowBackColor(b, back);
}

} // namespace

// ---- Add ------------------------------------------------------------------

void docWindow::menuAddSection()
{
    // With automatic names, a pending drag source turns the command into a drop of that window's
    // selection. On the other paths an empty name adds nothing.
    if (gAutoName) {
        if (gDragClassItem && gDragClassItem->theDoc) {
            addDroppedText();
            return;
        }
        gSectionName = returnValidName(gDefaultSectionName);
    } else {
        gSectionName = askSectionName(gDefaultSectionName);
    }
    if (!gSectionName.isEmpty())
        addTopic(gSectionName);
}

// gSectionName carries the proposed name into the dialog and the answer out of it. Callers take an
// empty answer as a wish to add nothing.
QString docWindow::askSectionName(const QString &proposal)
{
    gSectionName = returnValidName(proposal + QStringLiteral(" copy"));
    NameSectionDialog *dialog = NameSectionDialog::instance();
    // The list is rebuilt at every call because the dialog instance is shared with renaming. The
    // empty first entry keeps each name at its section number.
    dialog->theSections = {QString()};
    for (int i = 1; i < theText.size(); ++i)
        dialog->theSections.append(theText.at(i) ? theText.at(i)->name : QString());
    dialog->init();
    dialog->ShowModal();
    return gSectionName;
}

// ---- Rename ---------------------------------------------------------------

void docWindow::doRenameSection()
{
    const int row = topicsList->ListIndex();
    if (row < 0)
        return;
    const int number = row + 1;
    NameSectionDialog *dialog = NameSectionDialog::instance();
    dialog->theSections = {QString()};
    for (int i = 1; i < theText.size(); ++i) {
        // The section's own name is left out, so it cannot clash with itself. Renaming section 2
        // of 3 gives the empty entry, then names 1 and 3.
        if (i != number)
            dialog->theSections.append(theText.at(i) ? theText.at(i)->name : QString());
    }
    const QString current = theText.at(number) ? theText.at(number)->name : QString();
    dialog->setTitle(QStringLiteral("Rename Section"));
    dialog->Label().setText(QStringLiteral("Rename Section:"));
    dialog->NameEdit().setText(current);
    dialog->NameEdit().setSelStart(0);
    dialog->NameEdit().setSelLength(int(current.size()));
    dialog->ShowModal();
    doRenameSection2(number, gSectionName);
}

// An empty name returns before the number is checked, so it never throws. Any other name needs a
// number from 1 to theText.size() - 1 with a record behind it.
void docWindow::doRenameSection2(int sectionNumber, const QString &newName)
{
    if (newName.isEmpty())
        return;
    if (sectionNumber < 1 || sectionNumber >= theText.size() || !theText.at(sectionNumber))
        throw OutOfBoundsException(QStringLiteral("There is no section %1 to rename.").arg(sectionNumber));
    TextClass &section = *theText[sectionNumber];
    // This comparison heeds case, so changing "intro" to "Intro" still counts as a rename.
    if (section.name == newName)
        return;
    // View windows are found by the old name, so they go first.
    renameWindow(sectionNumber, newName);
    section.name = newName;
    topicsList->setList(sectionNumber - 1, newName);
    textHasChanged(true);
}

// ---- Duplicate ------------------------------------------------------------

void docWindow::menuDuplicateSection()
{
    const int row = topicsList->ListIndex();
    if (row < 0 || row + 1 >= theText.size() || !theText.at(row + 1))
        return;
    // The source is held by pointer and its number looked up again at the end, so nothing here
    // relies on its row staying the same.
    const std::shared_ptr<TextClass> source = theText.at(row + 1);
    QString name = returnValidName(source->name + QStringLiteral(" copy"));
    if (!gAutoName) {
        name = askSectionName(name);
        if (name.isEmpty())
            return;
    }
    // Selecting the new section stores the source's latest text first.
    const int copyNumber = addTopic(name);
    if (copyNumber < 1)
        return;
    // Duplicating before addTopic would miss edits that were still in the text area.
    std::shared_ptr<TextClass> copy = source->duplicate();
    copy->name = name;
    // The copy replaces the empty record addTopic made, and the row already in the list now stands
    // for it.
    theText[copyNumber] = copy;
    // The text area holds the empty new section: it must not overwrite the copy.
    oldCategory = 0;
    topicsList->setListIndex(sectionNumberOf(source) - 1);
}

// ---- Merge ----------------------------------------------------------------

void docWindow::menuMergeSections()
{
    loadSelectionRange();
    // Entries are parted by tabs, so a range without one names fewer than two sections.
    if (gSectionRange.isEmpty() || !gSectionRange.contains(kTab))
        return;
    // The shown section is stored before the records are read.
    const int shownRow = topicsList->ListIndex();
    topicsList->setListIndex(shownRow);
    topicsList->setListIndex(-1);
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    if (chosen.size() < 2)
        return;
    exportKind = QStringLiteral("COMBINE");
    // The combined text and styles are left in hiddenEdit4. On failure no record has been replaced
    // here yet, so putting the selection back is enough.
    if (!combineSections()) {
        topicsList->setListIndex(shownRow);
        return;
    }

    // The first chosen section survives with its name and identity; only its text and styles are
    // replaced.
    const std::shared_ptr<TextClass> merged = chosen.first();
    merged->text = hiddenEdit4->Text();
    merged->sText = std::make_shared<StyledText>(hiddenEdit4->StyledText());

    QSet<const TextClass *> gone;
    bool hadBookmark = false;
    for (qsizetype i = 1; i < chosen.size(); ++i) {
        // A repeat of the first section must not enter the set, or the merged result would be
        // removed too. Other repeats collapse in the set.
        if (chosen.at(i) == merged)
            continue;
        gone.insert(chosen.at(i).get());
        hadBookmark =
            hadBookmark || chosen.at(i)->text.contains(QStringLiteral("<bookmark "), Qt::CaseInsensitive);
    }
    removeSections(*this, gone);
    textHasChanged(true);
    // The number is looked up after the removal because rows above may have gone. If section 4
    // absorbs section 2, it becomes section 3 in row 2.
    topicsList->setListIndex(sectionNumberOf(merged) - 1);
    // Undo takes back the shown text, never the sections merged into it.
    dropUndo();
    if (hadBookmark)
        buildNamedBookmarks();
}

// ---- Rearrange ------------------------------------------------------------

void docWindow::menuRearrangeSections2(const QString &selectName)
{
    // The shown section is stored before any record moves.
    const std::shared_ptr<TextClass> shown = topicsList->ListIndex() >= 0
                                                 ? theText.value(topicsList->ListIndex() + 1)
                                                 : std::exchange(m_shownBeforeRearrange, nullptr);
    // Coming from menuRearrangeSections the selection is already clear, and the shown section was
    // taken from m_shownBeforeRearrange, which is emptied by that.
    if (topicsList->ListIndex() != -1)
        topicsList->setListIndex(-1);

    // Each pass settles one row by a swap. With rows A, B, C and the order C, A, B, the first pass
    // gives C, B, A, the second C, A, B, and the third finds B in place. A name found in no later
    // row leaves its row as it is.
    QString order = gMoveSectionList;
    bool moved = false;
    const int rows = topicsList->ListCount();
    for (int i = 0; i < rows; ++i) {
        const QString target = nthFieldFast(order, kTab);
        if (topicsList->List(i).compare(target, Qt::CaseInsensitive) == 0)
            continue;
        // The rows above are in place already; only a later row can move up.
        for (int j = i + 1; j < rows; ++j) {
            if (topicsList->List(j).compare(target, Qt::CaseInsensitive) != 0)
                continue;
            // swap takes section numbers, while the list calls below take rows. The names are read
            // back from the records afterwards, so rows and records agree.
            swap(i + 1, j + 1);
            swapRowMarks(*topicsList, i, j);
            topicsList->setList(i, theText.at(i + 1)->name);
            topicsList->setList(j, theText.at(j + 1)->name);
            moved = true;
            break;
        }
    }
    if (moved)
        textHasChanged(true);

    // The section that was shown is the one selected again when it bears the
    // name, even where another section has the same name.
    int row = -1;
    if (shown && shown->name.compare(selectName, Qt::CaseInsensitive) == 0)
        row = sectionNumberOf(shown) - 1;
    // The search by name runs only if the shown section did not match; the first match wins, and
    // without one nothing is selected.
    for (int i = 0; row < 0 && i < rows; ++i) {
        if (topicsList->List(i).compare(selectName, Qt::CaseInsensitive) == 0)
            row = i;
    }
    topicsList->setListIndex(row);
}

// ---- Delete ---------------------------------------------------------------

void docWindow::menuDeleteSection(bool withoutAsking)
{
    // An empty text area means nothing to lose, so no question is asked. The menu and the delete
    // button pass the Option gesture as withoutAsking.
    if (!withoutAsking && !wpText->Text().isEmpty()) {
        hidePalettes();
        const QString cr(QChar(13));
        ConfirmDialog *dialog = ConfirmDialog::instance();
        dialog->question().setText(QStringLiteral("This will remove all text associated with ") + cr +
                                   QLatin1Char('"') + topicsList->Text() + QLatin1Char('"') + cr + cr +
                                   QStringLiteral("Are you sure you want to delete it?"));
        dialog->ShowModalWithin(this);
        const bool yes = gTheResult == QStringLiteral("OK");
        showPalettes();
        if (yes)
            delTopic();
        return;
    }
    delTopic();
}

void docWindow::menuRearrangeSections()
{
    // Name and row must be read before the selection is cleared; the record is kept so that
    // menuRearrangeSections2 can tell it from a namesake.
    const QString selectName = topicsList->Text();
    const int row = topicsList->ListIndex();
    topicsList->setListIndex(-1);
    m_shownBeforeRearrange = row >= 0 ? theText.value(row + 1) : nullptr;
    MoveSectionsDialog *dialog = MoveSectionsDialog::instance();
    Listbox &rows = dialog->ListBox1();
    rows.DeleteAllRows();
    QStringList order;
    for (int r = 0; r < topicsList->ListCount(); ++r) {
        rows.AddRow(topicsList->List(r));
        order << topicsList->List(r);
    }
    // The list starts as the present order, so if the dialog leaves it alone, every row is found
    // in place and the document is not marked as changed.
    gMoveSectionList = order.join(kTab);
    dialog->bgColorList = std::make_shared<Dictionary>();
    for (int i = 1; i < theText.size(); ++i) {
        if (theText.at(i))
            dialog->bgColorList->setValue(theText.at(i)->name, QVariant::fromValue(theText.at(i)->bgColor));
    }
    rows.setGridLinesHorizontal(gDisplayLines);
    rows.setTextFont(gSectionListFont);
    rows.setTextSize(gSectionListFontSize);
    dialog->ShowModal();
    menuRearrangeSections2(selectName);
}
