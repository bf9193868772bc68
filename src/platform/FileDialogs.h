#pragma once

#include <QString>

// The file dialogs, as paths: empty when the user cancels. Filters are Qt name
// filters ("Documents (*.qvx);;All files (*)"), empty for every file.

// It opens in folder when that is a folder, else where the others open.
QString GetOpenFolderItemPath(const QString &filter = {}, const QString &folder = {});
// The name the user types is used exactly, with no extension added; the
// dialog itself asks before replacing a file. It opens in the folder that
// holds besideFile when there is one, else where the others open.
QString GetSaveFolderItemPath(const QString &filter, const QString &defaultName,
                              const QString &besideFile = {});
QString SelectFolderPath(const QString &prompt = {});
