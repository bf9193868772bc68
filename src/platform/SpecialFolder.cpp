/*
 * Maps folder roles to Qt's standard locations. Preferences and ApplicationData are created when
 * absent; Desktop and Documents are only named.
 */
#include "platform/SpecialFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

FolderItem made(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    QDir().mkpath(path);
    return FolderItem(path);
}

} // namespace

FolderItem SpecialFolder::Preferences()
{
    return made(QStandardPaths::AppConfigLocation);
}

FolderItem SpecialFolder::ApplicationData()
{
    return made(QStandardPaths::GenericDataLocation);
}

FolderItem SpecialFolder::Desktop()
{
    return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

FolderItem SpecialFolder::Documents()
{
    return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

FolderItem SpecialFolder::Temporary()
{
    // Static, so each call gives the same folder, made on the first call and removed with its
    // contents at program exit.
    static QTemporaryDir folder;
    return FolderItem(folder.path());
}
