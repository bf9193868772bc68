#pragma once

#include <QString>

class QFile;

// Documents, pages, lists and scripts are read from regular files, and a save
// replaces only a regular file: a folder, a pipe, a device or a socket at the
// name is refused, so a read never waits on a pipe or reads a device without
// end, and a save never puts a file where one of them stood. A symlink
// stands for what it names.

// What stands at path when it is no regular file: "a folder", "a pipe", "a
// device", "a socket". Empty for a regular file, and when nothing is there.
QString notRegularFile(const QString &path);

// The refusal of a reader: "“notes” is a pipe, not a file." Empty for a
// regular file, and when nothing is there.
QString notRegularFileMessage(const QString &path);

// Opens file for reading when its name is a regular file, without waiting on
// whatever else may stand there; false, with nothing opened, otherwise.
bool openRegularFile(QFile &file);
