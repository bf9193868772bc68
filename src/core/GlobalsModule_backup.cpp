#include "core/GlobalsModule_backup.h"

#include "core/GlobalsModule.h"
#include "platform/Date.h"
#include "platform/regularFile.h"
#include "platform/saveFileAtomically.h"
#include "platform/textFunctions.h"

#include <QFile>

#include <sys/stat.h>

namespace {

constexpr int kKeptCharacters = 24;
constexpr char kMarkAttribute[] = "user.quovelle.backup";
constexpr char kMarkValue[] = "1";
// Where a file system keeps no extended attributes, the backups written
// into a folder are listed in this hidden file there, each by its name and
// by the size and times it had when written: a file that another program or
// the user put under that name, or changed since, does not match and is
// never taken for ours.
constexpr char kListName[] = ".quovelle-backups";
constexpr qint64 kLongestList = 1 << 20;

quint32 fnv1a(const QByteArray &bytes)
{
    quint32 hash = 2166136261u;
    for (char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QByteArray stamp(const struct timespec &time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec));
}

// A plain file's size, modification time and status-change time; none for a
// link, a folder or a file that is not there. No program can set the
// status-change time, so another file put under the name never matches.
std::optional<QByteArray> fingerprint(const FolderItem &file)
{
    struct stat st;
    if (::lstat(QFile::encodeName(file.NativePath()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return QByteArray::number(qint64(st.st_size)) + ' ' + stamp(st.st_mtim) + ' ' + stamp(st.st_ctim);
}

QList<QByteArray> readList(const FolderItem &list)
{
    QFile file(list.NativePath());
    if (list.Alias() || !openRegularFile(file) || file.size() > kLongestList)
        return {};
    return file.readAll().split('\n');
}

// A number we may write: a free one, or one of our own backups that is not
// the document.
bool isUsable(const FolderItem &candidate, const FolderItem &document)
{
    if (candidate == document)
        return false;
    return !candidate.Exists() || isBackupFile(candidate);
}

} // namespace

QString backupFileName(const QString &documentName, int number)
{
    const QString base = ReplaceAll(documentName, QStringLiteral(".qvx"), QString());
    QString stem = base.left(kKeptCharacters);
    if (base.size() > kKeptCharacters)
        stem += QStringLiteral("-%1").arg(fnv1a(base.toUtf8()), 8, 16, QLatin1Char('0'));
    return stem + QStringLiteral(" %1.qvx").arg(number, 3, 10, QLatin1Char('0'));
}

FolderItem returnBackupFileFolderitem(const FolderItem &folder, const QString &documentName, int number)
{
    return folder.Child(backupFileName(documentName, number));
}

std::optional<FolderItem> returnBackupFile(const std::optional<FolderItem> &folder,
                                           const QString &documentName)
{
    if (!folder || !folder->Directory())
        return std::nullopt;
    for (int number = 1; number <= gMaxAutoBackup; ++number) {
        const FolderItem item = returnBackupFileFolderitem(*folder, documentName, number);
        if (!item.Exists())
            return item;
    }
    return returnOldestBackupFile(folder, documentName);
}

std::optional<FolderItem> returnOldestBackupFile(const std::optional<FolderItem> &folder,
                                                 const QString &documentName)
{
    if (!folder || !folder->Directory())
        return std::nullopt;
    const FolderItem document = folder->Child(documentName);
    Date oldest;
    int choice = 0;
    for (int number = 1; number <= gMaxAutoBackup; ++number) {
        const FolderItem item = returnBackupFileFolderitem(*folder, documentName, number);
        if (!item.Exists() || !isUsable(item, document))
            continue;
        const Date modified = item.ModificationDate();
        if (modified < oldest) {
            oldest = modified;
            choice = number;
        }
    }
    if (choice > 0)
        return returnBackupFileFolderitem(*folder, documentName, choice);
    // Nothing older than now: the first number we may write, never a file
    // that is not ours.
    const int last = qMax(gMaxAutoBackup, 1);
    for (int number = 1; number <= last; ++number) {
        const FolderItem item = returnBackupFileFolderitem(*folder, documentName, number);
        if (isUsable(item, document))
            return item;
    }
    return std::nullopt;
}

bool markBackupFile(const FolderItem &file)
{
    if (file.Alias())
        return false;
    if (file.setExtendedAttribute(kMarkAttribute, QByteArray(kMarkValue)))
        return true;
    // No attributes here: the backup is listed in the folder's list instead.
    const std::optional<FolderItem> folder = file.Parent();
    const std::optional<QByteArray> print = fingerprint(file);
    if (!folder || !print)
        return false;
    const FolderItem list = folder->Child(QString::fromLatin1(kListName));
    QByteArray text;
    for (const QByteArray &line : readList(list)) {
        const qsizetype tab = line.lastIndexOf('\t');
        if (tab < 0)
            continue;
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(tab + 1)));
        // Entries of files that are gone or changed since are dropped.
        if (name == file.Name() || fingerprint(folder->Child(name)) != line.left(tab))
            continue;
        text += line + '\n';
    }
    text += *print + '\t' + file.Name().toUtf8().toPercentEncoding() + '\n';
    return saveFileAtomically(list.NativePath(), text).isEmpty();
}

bool isBackupFile(const FolderItem &file)
{
    if (file.Alias() || !file.Exists())
        return false;
    if (file.ExtendedAttribute(kMarkAttribute) == kMarkValue)
        return true;
    const std::optional<FolderItem> folder = file.Parent();
    const std::optional<QByteArray> print = fingerprint(file);
    if (!folder || !print)
        return false;
    const QByteArray wanted = *print + '\t' + file.Name().toUtf8().toPercentEncoding();
    const QList<QByteArray> lines = readList(folder->Child(QString::fromLatin1(kListName)));
    return lines.contains(wanted);
}
