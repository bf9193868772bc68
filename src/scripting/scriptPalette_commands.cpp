/*
 * Carries out the palette's commands. Buttons, menu items and double-clicks all become a command
 * text handed to doCommand, which acts on the row selected at that moment. Each action checks its
 * item on disk again, because the list may be older than the folder. Duplicating rebuilds the
 * list, while hiding removes just the one row. Copies and clashing hidden items get their names
 * from the same search for a free number.
 */
#include "scripting/scriptPalette.h"

#include "core/appServices.h"
#include "core/brixLibrary.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "scripting/scriptEncoding.h"
#include "scripting/scriptPalette_editor.h"

#include <QFile>

namespace {

const QString kScriptEnding = QStringLiteral(".qvsc");

// Tests only that the item is a file still on disk, not its ending or header. The presence test
// comes first, so callers may dereference the item once this holds.
bool isScript(const std::optional<FolderItem> &item)
{
    return item && item->Exists() && !item->Directory();
}

// The first of stem + n + ending, n from 1, that folder does not hold.
FolderItem numberedItem(const FolderItem &folder, const QString &stem, const QString &ending)
{
    // The lowest free number wins, so gaps are filled: with Foo1 and Foo3 present the result is
    // Foo2.
    for (int n = 1;; ++n) {
        FolderItem item = folder.Child(stem + QString::number(n) + ending);
        if (!item.Exists())
            return item;
    }
}

// Tells the user that a file action failed, and why where the system says.
void reportFailure(const QString &what, const FolderItem &item)
{
    // The item must be the one the failed call was made on, since the reason is read from its last
    // error. A message is preferred to a bare code.
    Beep();
    QString message = what;
    if (!item.LastErrorMessage().isEmpty())
        message += QLatin1Char(' ') + item.LastErrorMessage();
    else if (item.LastErrorCode() != FolderItem::kNoError)
        message += QStringLiteral(" (error %1)").arg(item.LastErrorCode());
    MsgBox(message);
}

} // namespace

// The texts are the link between the callers and the actions: a name changed here must also change
// in commandNames, the button table and the contextual menu, or that command silently does
// nothing.
void scriptPalette::doCommand(const QString &command)
{
    const auto is = [&command](const char *text) {
        return command.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    if (is("Run Script")) {
        runSelected();
    } else if (is("New Script")) {
        newScriptInEditor();
    } else if (is("Edit Script")) {
        if (const std::optional<FolderItem> item = selectedItem(); isScript(item))
            openScriptInEditor(*item);
    } else if (is("Duplicate Script")) {
        duplicateSelected();
    } else if (is("Hide Script")) {
        hideSelected();
    } else if (is("Show on Disk")) {
        const std::optional<FolderItem> scripts = paletteScriptsLocation();
        if (scripts && scripts->Exists())
            scripts->Launch(true);
    }
}

void scriptPalette::runSelected()
{
    const std::optional<FolderItem> item = selectedItem();
    // isScript stands first so that isLibrary is not given an absent item.
    if (!isScript(item) || isLibrary(*item)) {
        Beep();
        return;
    }
    // The script runs as the editor would show it: decoded as guessed, so a
    // file runs the same from here as from its window.
    if (const QString refusal = notRegularFileMessage(item->NativePath()); !refusal.isEmpty()) {
        Beep();
        MsgBox(refusal);
        return;
    }
    QFile file(item->NativePath());
    if (!openRegularFile(file)) {
        Beep();
        return;
    }
    appServices().runScript(item->Name(), decodeScriptFile(file.readAll()));
}

void scriptPalette::duplicateSelected()
{
    const std::optional<FolderItem> item = selectedItem();
    if (!isScript(item))
        return;
    const FolderItem copy = returnUniqueFile(*item);
    if (!item->CopyFileTo(copy)) {
        reportFailure(QStringLiteral("The script \"%1\" could not be copied.").arg(item->Name()), *item);
        return;
    }
    // The rebuild brings in the copy and drops the selection.
    updateList();
}

void scriptPalette::hideSelected()
{
    const std::optional<FolderItem> scripts = paletteScriptsLocation();
    if (!scripts)
        return;
    const FolderItem unused = scripts->Child(QStringLiteral("Unused Scripts"));
    if (!unused.Exists())
        unused.CreateAsFolder();
    std::optional<FolderItem> item = selectedItem();
    if (!item || !item->Exists())
        return;
    // A script hidden before under the same name stays: the newcomer takes
    // the next free number, as a duplicate does.
    FolderItem target = unused.Child(item->Name());
    if (target.Exists()) {
        // The script search is given target, not the item, so that free numbers are sought in
        // "Unused Scripts": a second "a.qvsc" becomes "a1.qvsc" there. Folders have no ending, so
        // "Tools" becomes "Tools1".
        target = item->Directory() ? numberedItem(unused, item->Name(), QString()) : returnUniqueFile(target);
    }
    const int row = m_scriptLB->ListIndex();
    if (!item->MoveFileTo(target)) {
        reportFailure(
            QStringLiteral("The script \"%1\" could not be moved to \"Unused Scripts\".").arg(item->Name()),
            *item);
        return;
    }
    // Reached only after a successful move, so a failed one keeps its row. Removing one row leaves
    // the rest of the tree as it stands.
    m_scriptLB->RemoveRow(row);
}

// "Count.qvsc" gives "Count1.qvsc" first. A copy of that copy starts from the stem "Count1" and
// gives "Count11.qvsc".
FolderItem scriptPalette::returnUniqueFile(const FolderItem &file)
{
    const std::optional<FolderItem> parent = file.Parent();
    QString stem = file.Name();
    stem.remove(kScriptEnding, Qt::CaseInsensitive);
    return numberedItem(parent ? *parent : file, stem, kScriptEnding);
}

const QStringList &scriptPalette::commandNames()
{
    static const QStringList names{QStringLiteral("Run Script"),       QStringLiteral("New Script"),
                                   QStringLiteral("Edit Script"),      QStringLiteral("Duplicate Script"),
                                   QStringLiteral("Hide Script"),      QStringLiteral("Show on Disk")};
    return names;
}

void scriptPalette::tinyButton_Action(int index)
{
    // The order is that of the buttons' indexes in layOutControls, with Run last. An index outside
    // the table does nothing.
    static const char *const commands[] = {"New Script", "Edit Script", "Duplicate Script", "Hide Script",
                                           "Run Script"};
    if (index >= 0 && index < int(std::size(commands)))
        doCommand(QString::fromLatin1(commands[index]));
}

// Offers only what suits the selection: New with no row, Edit alone for a library, all five script
// commands for another script. A folder, or a file that has gone, gets just "Show on Disk". With
// no front document nothing is added.
bool scriptPalette::scriptLB_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (!appServices().frontDocument())
        return true;
    const auto add = [&base](const char *text) { base.Append(QString(), QString::fromLatin1(text)); };
    const std::optional<FolderItem> item = selectedItem();
    if (m_scriptLB->ListIndex() < 0) {
        add("New Script");
    } else if (isScript(item) && isLibrary(*item)) {
        add("Edit Script");
    } else if (isScript(item)) {
        add("Run Script");
        base.AppendSeparator();
        for (const char *text : {"New Script", "Edit Script", "Duplicate Script", "Hide Script"})
            add(text);
    }
    base.AppendSeparator();
    add("Show on Disk");
    return true;
}

bool scriptPalette::scriptLB_ContextualMenuAction(MenuItem &item)
{
    // The item's visible text is itself the command, so a reworded or translated menu item would
    // no longer match in doCommand.
    doCommand(item.Text());
    return true;
}

void scriptPalette::scriptLB_DoubleClick()
{
    // On a folder this does nothing, as doCommand edits files only.
    doCommand(QStringLiteral("Edit Script"));
}
