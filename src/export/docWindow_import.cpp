// File > Import > File... and Folder... of a document window: outside files
// become sections of this document.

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

bool isCode(const QString &code, const char *wanted)
{
    return code.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// The kinds a folder import takes: text, PalmDOC databases, files without a
// kind of their own, and RTF. Here every ".rtf" file is typed "RTF " by its
// name, where the Mac often had it as text; without that kind a folder of
// RTF chapters would bring nothing in.
bool isImportedKind(const FolderItem &item)
{
    const QString type = importTypeCode(item);
    return isCode(type, "TEXT") || isCode(type, "PRC ") || isCode(type, "BINA") || isCode(type, "RTF ");
}

void tellDamaged(const QStringList &names)
{
    if (names.isEmpty())
        return;
    Beep();
    if (names.size() == 1) {
        MsgBox(damagedPalmDocMessage(names.first()));
        return;
    }
    MsgBox(QStringLiteral("These files are damaged PalmDOC databases; nothing of them was imported:") +
           QChar(13) + names.join(QChar(13)));
}

// Each refusal names its file; several are told in one message, a line each.
void tellRefused(const QStringList &messages)
{
    if (messages.isEmpty())
        return;
    Beep();
    MsgBox(messages.join(QChar(13)));
}

// A refusal kept for the caller to tell with others, else told at once.
docWindow::ImportEnd refuse(const QString &message, QStringList *refusals)
{
    if (refusals)
        refusals->append(message);
    else
        tellRefused({message});
    return docWindow::ImportEnd::Refused;
}

} // namespace

docWindow::ImportEnd docWindow::importFile(const std::optional<FolderItem> &file, QStringList *damagedNames,
                                           QStringList *refusals)
{
    hiddenEdit4->setText(QString());
    hiddenEdit4->setTextFont(gDefaultFont);
    hiddenEdit4->setTextSize(gDefaultSize);
    if (!file)
        return ImportEnd::NoFile;
    const QString name = file->Name();

    if (isRTFName(name)) {
        const ImportedText read = readRtfFile(*this, *file);
        if (read.status == ImportStatus::Refused)
            return refuse(read.message, refusals);
        if (read.status == ImportStatus::Unreadable)
            return ImportEnd::Unreadable;
        if (read.status == ImportStatus::NoText)
            return ImportEnd::NoText;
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
        return ImportEnd::NoText;
    case ImportStatus::Unreadable:
        return ImportEnd::Unreadable;
    case ImportStatus::DamagedPalmDoc:
        if (damagedNames)
            damagedNames->append(name);
        else
            tellDamaged({name});
        return ImportEnd::DamagedPalmDoc;
    case ImportStatus::Refused:
        return refuse(read.message, refusals);
    }
    StyledText styled = read.styled;
    replaceTabs(styled, gTabWidth);
    hiddenEdit4->setStyledText(styled);

    auto section = std::make_shared<TextClass>();
    section->name = checkNameMatch(*this, name);
    section->text = hiddenEdit4->Text();
    section->sText = std::make_shared<StyledText>(hiddenEdit4->StyledText());
    appendSection(section);
    // An imported section is unsaved work like any other.
    textHasChanged(true);
    if (!damagedNames)
        buildNamedBookmarks();
    return ImportEnd::Added;
}

void docWindow::importDoc()
{
    if (gImportFolder) {
        const FolderItem folder = *gImportFolder;
        const int count = folder.Count();
        QStringList damaged;
        QStringList refusals;
        if (count > 0) {
            TextLoop hold(this);
            ProgressScope progress(QStringLiteral("Importing files..."), QString(), count);
            for (int j = 1; j <= count; ++j) {
                const std::optional<FolderItem> item = folder.Item(j);
                const QString itemName = item ? item->Name() : QString();
                progress.update(QStringLiteral("Importing file \"") + itemName + QStringLiteral("\"..."), 1);
                if (progress.stopRequested() || hold.yieldShouldStop())
                    break;
                if (item && !item->Directory() && item->Visible() && isImportedKind(*item))
                    importFile(item, &damaged, &refusals);
            }
        }
        gImportFolder.reset();
        tellDamaged(damaged);
        tellRefused(refusals);
    }
    buildNamedBookmarks();
}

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
