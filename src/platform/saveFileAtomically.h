#pragma once

#include <QByteArray>
#include <QString>

// Writes every file a user would miss. The bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary then takes the
// target's name in one rename, so a crash or a full disk leaves either the old
// file or the new one, whole. A temporary that a crash left behind is removed
// by the next save of the same file. A file that exists keeps
// its permissions (and its owner and extended attributes where we may keep
// them); a symlink keeps pointing at the file it names, which is replaced.
// Returns an error text, empty on success.
QString saveFileAtomically(const QString &path, const QByteArray &bytes);

// A locked file or folder is one its permission bits keep us from writing. The
// bits decide even for a user the system would let through, so a locked file
// stays whole whoever runs the program.
bool isLockedPath(const QString &path);
