#pragma once

#include "platform/FolderItem.h"

#include <optional>
#include <QString>

// Names of the numbered automatic backups of a document and the choice of the
// one to write next, rotating through gMaxAutoBackup numbers.
//
// A backup's name is the document's name less every ".qvx" (any letter case),
// cut to 24 characters, a blank, the number with at least three digits and
// ".qvx": "My Novel 002.qvx". A name that had to be cut gets "-" and eight
// lower-case hexadecimal digits of a hash of its whole uncut form (FNV-1a,
// 32 bits, over its UTF-8) after the 24 characters, so two documents that
// share their first 24 characters keep apart:
// "The Long Winter Chronicle-1b2f03c4 001.qvx".
//
// The rotation only ever picks a file it wrote itself: every backup written
// is marked (markBackupFile), and an existing file without the mark, such as
// a user's own document that happens to carry a backup's name, is skipped
// and never replaced; neither is the document itself.

// The name of backup number for a document.
QString backupFileName(const QString &documentName, int number);
// The folder's item for that backup number; it need not exist.
FolderItem returnBackupFileFolderitem(const FolderItem &folder, const QString &documentName, int number);
// The first free number, else the oldest of our backups. Nil when folder is
// nil or no folder, or when every candidate is a file that is not ours.
std::optional<FolderItem> returnBackupFile(const std::optional<FolderItem> &folder,
                                           const QString &documentName);
// Our backup with the strictly oldest modification date before now (the lower
// number wins a tie); failing that the first number that is free or ours. Nil
// when folder is nil or no folder, or when no number is free or ours.
std::optional<FolderItem> returnOldestBackupFile(const std::optional<FolderItem> &folder,
                                                 const QString &documentName);

// The automatic backup marks each backup after writing it, in the extended
// attribute "user.quovelle.backup". Where the file system keeps no extended
// attributes, the backup is listed instead in a small hidden file in its
// folder, with the size and times it was written with; a file listed there
// is ours only while it is unchanged. False when neither could be written:
// such a file is then never rotated over. A symlink is never ours, whatever
// it names.
bool markBackupFile(const FolderItem &file);
bool isBackupFile(const FolderItem &file);
