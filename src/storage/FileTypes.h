#pragma once

#include "platform/FolderItem.h"
#include "storage/FileType.h"

#include <QString>
#include <QStringList>

// The program's table of file types, built once at start-up before the
// application object exists, read-only afterwards. Opening a file does not
// consult it (the opener tests codes and endings itself); dialogs, drops and
// the codes of files that carry none do.
class FileTypes
{
public:
    // Builds the eleven rows and teaches FolderItem the codes of their
    // extensions, so a file copied from elsewhere still has a type code.
    static void _Initialize();
    // Releases the rows; the getters give nil again.
    static void _Finalize();

    // The shared row objects; nil before _Initialize.
    static const FileType *Quovelle();
    static const FileType *ExportRTF();
    static const FileType *Simpletext();
    static const FileType *Binary();
    static const FileType *Prc();
    static const FileType *Quovelle15();
    static const FileType *qvx();

    // Every row by its name (letter case ignored); nil for none.
    static const FileType *byName(const QString &name);
    // Every row, in table order; empty before _Initialize.
    static QList<const FileType *> rows();

    // The Open dialog's filter: the eleven names, each followed by ";".
    static QString All();

    // A Qt name filter for a filter text of type names (or extensions, such
    // as "qvx;quovelle1.5"): one entry of every type that has extensions
    // first, then one entry per type, then every file.
    static QString dialogFilter(const QString &filterText);

    // The codes a file of that name carries by its extension; empty when no
    // row claims the extension. The first row of an extension wins.
    static FileType codesForName(const QString &fileName);

    // Whether a file is of the type of that name: its type code or its
    // extension is the row's. A name no row bears is taken as a type code
    // or an extension itself.
    static bool fileIsOfType(const FolderItem &file, const QString &typeName);
};
