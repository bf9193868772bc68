// File > Import > File... and Folder... of a document window: outside files
// become sections of this document. A folder imported with no document open
// fills its new document here as well.

#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "export/fileImport.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "storage/documentImport.h"
#include "storage/FileTypes.h"
#include "text/myEditClass.h"
#include "text/textLoop.h"

namespace {

// Each file left out names itself; several are told in one message, a line
// each.
void tellLeftOut(const QStringList &messages)
{
    if (messages.isEmpty())
        return;
    Beep();
    MsgBox(messages.join(QChar(13)));
}

// A file left out, kept for the caller to tell with others, else told at once.
docWindow::ImportEnd leaveOut(docWindow::ImportEnd end, const QString &message, QStringList *leftOut)
{
    if (leftOut)
        leftOut->append(message);
    else
        tellLeftOut({message});
    return end;
}

} // namespace

// One file as a new section: RTF through the RTF reader into hiddenEdit,
// added as a dropped section is; anything else (PalmDOC, text) into
// hiddenEdit4 and appended at the end under the file's name made unique.
// A damaged PalmDOC database and a refused file (no text, no RTF, too
// large) are told at once. Given leftOut, as for a folder, RTF goes to
// the end too, and what is left out, whatever the reason, is named in
// leftOut, a line each, for the caller to tell together.
docWindow::ImportEnd docWindow::importFile(const std::optional<FolderItem> &file, QStringList *leftOut)
{
    hiddenEdit4->setText(QString());
    hiddenEdit4->setTextFont(gDefaultFont);
    hiddenEdit4->setTextSize(gDefaultSize);
    if (!file)
        return ImportEnd::NoFile;
    const QString name = file->Name();
    // Said here only for a folder: Import File says it in its own words.
    const auto nothingCame = [&](ImportEnd end) {
        if (leftOut)
            leftOut->append(end == ImportEnd::NoText ? noTextMessage(name) : unreadableFileMessage(name));
        return end;
    };
    // A folder's files all go to the end, in the folder's order.
    const auto appendImported = [&](const StyledText &styled) {
        auto section = std::make_shared<TextClass>();
        section->name = checkNameMatch(*this, name);
        section->text = styled.Text();
        section->sText = std::make_shared<StyledText>(styled);
        appendSection(section);
        // An imported section is unsaved work like any other.
        textHasChanged(true);
        if (!leftOut)
            buildNamedBookmarks();
        return ImportEnd::Added;
    };

    if (isRTFName(name)) {
        const ImportedText read = readRtfFile(*this, *file);
        if (read.status == ImportStatus::Refused)
            return leaveOut(ImportEnd::Refused, read.message, leftOut);
        if (read.status == ImportStatus::Unreadable)
            return nothingCame(ImportEnd::Unreadable);
        if (read.status == ImportStatus::NoText)
            return nothingCame(ImportEnd::NoText);
        if (leftOut)
            return appendImported(read.styled);
        const qsizetype before = theText.size();
        addDroppedSection(name, read.styled.Text(), std::make_shared<StyledText>(read.styled));
        if (theText.size() == before)
            return ImportEnd::NotAdded;
        // The bookmarks first: the text area shows just what the new record
        // holds, and an unmarked document is not read back from it, which
        // for a novel would copy its text twice more.
        buildNamedBookmarks();
        textHasChanged(true);
        return ImportEnd::Added;
    }

    const ImportedText read = readNonRtfFile(*file, gDefaultFont, gDefaultSize);
    switch (read.status) {
    case ImportStatus::Read:
        break;
    case ImportStatus::NoText:
        return nothingCame(ImportEnd::NoText);
    case ImportStatus::Unreadable:
        return nothingCame(ImportEnd::Unreadable);
    case ImportStatus::DamagedPalmDoc:
        return leaveOut(ImportEnd::DamagedPalmDoc, damagedPalmDocMessage(name), leftOut);
    case ImportStatus::Refused:
        return leaveOut(ImportEnd::Refused, read.message, leftOut);
    }
    StyledText styled = read.styled;
    replaceTabs(styled, gTabWidth);
    hiddenEdit4->setStyledText(styled);
    return appendImported(hiddenEdit4->StyledText());
}

// Every visible file of gImportFolder, in name order, at the end of the
// document, under the shared progress window; the files that gave no
// section are named in one message at the end. Clears gImportFolder.
// The application's Import Folder fills its new document here too, so a
// folder comes in alike with or without a document open.
void docWindow::importDoc()
{
    if (gImportFolder) {
        const FolderItem folder = *gImportFolder;
        const int count = folder.Count();
        QStringList leftOut;
        if (count > 0) {
            TextLoop hold(&textHost());
            ProgressScope progress(QStringLiteral("Importing files..."), QString(), count);
            for (int j = 1; j <= count; ++j) {
                const std::optional<FolderItem> item = folder.Item(j);
                const QString itemName = item ? item->Name() : QString();
                progress.update(QStringLiteral("Importing file \"") + itemName + QStringLiteral("\"..."), 1);
                if (progress.stopRequested() || hold.yieldShouldStop())
                    break;
                // Folders are not entered and hidden files are not the user's.
                if (!item || item->Directory() || !item->Visible())
                    continue;
                if (isImportedKind(*item))
                    importFile(item, &leftOut);
                else
                    leftOut << notTextMessage(itemName);
            }
        }
        gImportFolder.reset();
        tellLeftOut(leftOut);
    }
    buildNamedBookmarks();
}

// What a file dropped on the section list brings: RTF with its styles
// (read through hiddenEdit), PalmDOC and plain text in the default font
// and size. Nothing when it cannot be read; *damaged then tells a
// damaged PalmDOC database.
std::optional<StyledText> docWindow::readDroppedFile(const FolderItem &file, bool *damaged)
{
    if (damaged)
        *damaged = false;
    const ImportedText read =
        isRTFName(file.Name()) ? readRtfFile(*this, file) : readNonRtfFile(file, gDefaultFont, gDefaultSize);
    if (damaged)
        *damaged = read.status == ImportStatus::DamagedPalmDoc;
    // An empty file still makes its section, as an empty drop of text would.
    if (read.status == ImportStatus::Read || read.status == ImportStatus::NoText)
        return read.styled;
    return std::nullopt;
}

StyledText docWindow::readDroppedRtf(const QByteArray &rtf)
{
    return readRtfInto(*this, rtf);
}

StyledText readRtfInto(docWindow &w, const QByteArray &rtf, bool *stopped)
{
    return readRtfInto(w.hiddenEdit.get(), &w.textHost(), rtf, stopped);
}

ImportedText readRtfFile(docWindow &w, const FolderItem &file)
{
    return readRtfFile(w.hiddenEdit.get(), &w.textHost(), file);
}
