/*
 * Reads and writes whole text files, lists and deletes folders, tells whether a font is installed
 * and cuts marked pieces out of strings. readText brings line ends to EndOfLine(), and getLines
 * splits its result at that same mark. writeText converts them again for the file, encodes the
 * text and hands the bytes to saveFileAtomically. Its outcome stays in two globals that the next
 * write resets, so a caller has to look at them before writing again. The font table is global
 * too, filled at the first question about a font.
 */
#include "core/brixLibrary.h"

#include "platform/Dictionary.h"
#include "platform/RuntimeException.h"
#include "platform/saveFileAtomically.h"
#include "platform/textFunctions.h"
#include "platform/TextInputStream.h"
#include "platform/Window.h"

#include <QFontDatabase>

int lastError = 0;
QString lastErrorMessage;
std::shared_ptr<Dictionary> fontTable;

namespace {

std::unique_ptr<TextInputStream> openText(const std::optional<FolderItem> &file)
{
    if (!file || !file->Exists() || file->Directory())
        return nullptr;
    // Opening by path follows a symlink to what it names.
    return file->OpenAsTextFile();
}

} // namespace

QString readText(const std::optional<FolderItem> &file, std::optional<TextEncoding> encoding)
{
    auto stream = openText(file);
    if (!stream)
        return {};
    stream->setEncoding(encoding.value_or(TextEncoding::UTF8));
    const QString text = stream->ReadAll();
    stream->Close();
    return ReplaceLineEndings(text, EndOfLine());
}

void writeText(const std::optional<FolderItem> &file, const QString &text,
               std::optional<TextEncoding> encoding, bool unixLineEnds)
{
    // Cleared before the attempt, so an earlier failure cannot be taken for this one's; from here
    // on the failure paths alone set them.
    lastError = 0;
    lastErrorMessage.clear();
    try {
        if (!file)
            throw NilObjectException(QStringLiteral("writeText: file is nil"));
        const QString lineEnd = unixLineEnds ? QStringLiteral("\n") : FileLineEnd();
        const QByteArray bytes =
            encodeText(ReplaceLineEndings(text, lineEnd), encoding.value_or(TextEncoding::UTF8));
        const QString error = saveFileAtomically(file->NativePath(), bytes);
        if (!error.isEmpty()) {
            // A file that could not be made is a failure like any other: the
            // caller must not take its text for saved.
            lastError = -1;
            lastErrorMessage = error;
        }
    } catch (...) {
        lastError = -1;
        lastErrorMessage = QStringLiteral("Unknown Exception. File not saved.");
    }
}

std::optional<QStringList> getLines(const std::optional<FolderItem> &file)
{
    // A folder or an unreadable file that exists gets past this test; readText then gives empty
    // text and the split one empty line, not nil.
    if (!file || !file->Exists())
        return std::nullopt;
    return readText(file).split(EndOfLine());
}

QString getFirstLine(const std::optional<FolderItem> &file)
{
    auto stream = openText(file);
    if (!stream)
        return {};
    const QString line = stream->ReadLine();
    stream->Close();
    return line;
}

std::optional<std::vector<FolderItem>> contents(const std::optional<FolderItem> &folder,
                                                const QString &endings, bool visibleOnly)
{
    if (!folder || !folder->Exists() || !folder->Directory())
        return std::nullopt;
    // The word counts only as an entry of its own: ".txt #folder#" takes text files and subfolders
    // alike.
    const bool folders =
        endings.split(QLatin1Char(' ')).contains(QStringLiteral("#folder#"), Qt::CaseInsensitive);
    std::vector<FolderItem> list;
    for (int i = 1; i <= folder->Count(); ++i) {
        const std::optional<FolderItem> item = folder->TrueItem(i);
        if (!item)
            continue;
        const bool qualifies =
            endings.isEmpty() || matchesExtension(item->Name(), endings) || (folders && item->Directory());
        if (qualifies && (!visibleOnly || item->Visible()))
            list.push_back(*item);
    }
    return list;
}

bool matchesExtension(const QString &name, const QString &endings)
{
    const QStringList entries = endings.split(QLatin1Char(' '));
    for (const QString &entry : entries) {
        if (name.endsWith(entry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void deleteFolder(const std::optional<FolderItem> &item)
{
    if (!item || !item->Exists())
        return;
    // A link is removed as itself; the tree it names belongs to someone else.
    if (item->Alias() || !item->Directory()) {
        item->Delete();
        return;
    }
    // Children are sorted into lists before anything is deleted, since a deletion could shift the
    // positions TrueItem counts by.
    std::vector<FolderItem> folders;
    std::vector<FolderItem> others;
    const int count = item->Count();
    for (int i = 1; i <= count; ++i) {
        const std::optional<FolderItem> child = item->TrueItem(i);
        if (!child)
            continue;
        // A link to a folder goes with the plain files, so it is deleted without a descent into
        // its target.
        if (child->Directory() && !child->Alias())
            folders.push_back(*child);
        else
            others.push_back(*child);
    }
    for (const FolderItem &other : others)
        other.Delete();
    for (const FolderItem &sub : folders)
        deleteFolder(sub);
    // Last, because the folder should be empty by now; a child that could not be deleted keeps it
    // in place.
    item->Delete();
}

QString returnAppName()
{
    return QStringLiteral("Quovelle");
}

bool fontAvailable(const QString &name)
{
    // The families are read once, so a font installed later is found only after initFontTable runs
    // again.
    if (!fontTable)
        initFontTable();
    return fontTable->HasKey(Trim(name));
}

void initFontTable()
{
    auto table = std::make_shared<Dictionary>();
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families)
        table->setValue(family, true);
    fontTable = table;
}

bool contains(const QString &text, const QString &part)
{
    return InStr(text, part) > 0;
}

QString pad(const QString &text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

QString returnMiddle(int start, const QString &text, const QString &startMark, const QString &endMark,
                     bool keepMarks)
{
    const int markAt = InStr(start, text, startMark);
    if (markAt == 0)
        return {};
    // In "a<b>c" with the marks "<" and ">", markAt is 2, p is 3 and endAt is 4: the result is
    // "b", or with keepMarks the 3 characters from position 2, "<b>".
    const int p = markAt + Len(startMark);
    // The search begins behind the start mark, so equal marks, such as two quotes, are not taken
    // for each other.
    const int endAt = InStr(p, text, endMark);
    if (endAt == 0)
        return {};
    if (keepMarks)
        return Mid(text, markAt, endAt + Len(endMark) - markAt);
    return Mid(text, p, endAt - p);
}

QString returnDirective(const QString &text, const QString &name)
{
    if (InStr(text, name + QLatin1Char('=')) == 0)
        return {};
    return returnMiddle(0, text, name + QStringLiteral("=\""), QStringLiteral("\""), false);
}

void SetWindowModified(Window *window, bool modified)
{
    if (!window)
        throw NilObjectException(QStringLiteral("SetWindowModified: window is nil"));
    window->setModified(modified);
}
