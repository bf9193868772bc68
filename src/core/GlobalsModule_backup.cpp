#include "core/GlobalsModule_backup.h"

#include "core/GlobalsModule.h"
#include "platform/Date.h"
#include "platform/textFunctions.h"

#include <QFile>

#include <sys/xattr.h>

namespace {

constexpr int kKeptCharacters = 24;
constexpr char kMarkAttribute[] = "user.quovelle.backup";
constexpr char kMarkValue[] = "1";

quint32 fnv1a(const QByteArray &bytes)
{
    quint32 hash = 2166136261u;
    for (char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QByteArray encodedPath(const FolderItem &file)
{
    return QFile::encodeName(file.NativePath());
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
    return ::lsetxattr(encodedPath(file).constData(), kMarkAttribute, kMarkValue, sizeof kMarkValue - 1, 0) ==
           0;
}

bool isBackupFile(const FolderItem &file)
{
    char value[sizeof kMarkValue] = {};
    const ssize_t got = ::lgetxattr(encodedPath(file).constData(), kMarkAttribute, value, sizeof value);
    return got == ssize_t(sizeof kMarkValue - 1) && value[0] == kMarkValue[0];
}
