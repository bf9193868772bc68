#pragma once

#include "platform/FolderItem.h"

#include <QString>

// The installer of the support-file package: the Base64 text of a container
// volume whose root holds the items of the support folder. An installation
// unpacks the package in memory and merges its tree into the support folder.
// The files it writes are each made beside their names, reach the disk
// together, and only then take their names: a crash leaves a support file
// whole or absent, never cut off. Nothing outside the support folder is ever
// written or deleted.
//
// The merge keeps what the user has. An item already in the support folder
// stays as it is, unless its name in the package begins with "#": such an
// item is installed without that first character and replaces whatever
// stands at its place whenever its folder is gone through. A folder missing
// from the support folder is created and filled; one that is there is gone
// through only in a full installation, and then gains what it lacks. The
// support folder itself is always gone through. Hidden items take no part,
// and a symlink in the support folder is removed as itself, never followed,
// when a "#" item replaces it.
//
// Failures of single copies pass without notice, as the next installation
// repairs them; a package that does not decode to a volume, or a missing
// data folder, ends the installation with NilObjectException
// before the support folder is touched.

// Whether the installation under way is full; stays at the last call's value.
extern bool isFullinstall;

// The whole installation. An empty package is the program's own
// (installationpackagebin), an empty appName the program's name, which also
// names the support folder in the user's data folder.
void runInstaller(const QString &package, const QString &appName, bool full);
// Writes the Base64-decoded package as the file target.
void convertFromB64(const QString &text, const FolderItem &target);
// Copies every visible item of the volume's root into destination.
void restoreVV(const FolderItem &volumeFile, const FolderItem &destination);
// Makes a folder of source's name in destination and copies source's
// visible items into it, folders recursively.
void vvRestoreFolder(const FolderItem &source, const FolderItem &destination);
// Writes a copy of the file source, under its name, into destination.
void vvRestoreFile(const FolderItem &source, const FolderItem &destination);
// Installs a folder of the restored tree at its place in the support folder.
void installFolder(const FolderItem &source, const FolderItem &destination);
// Installs a file of the restored tree at its place in the support folder.
void installFile(const FolderItem &source, const FolderItem &destination);
// The name an item of the package takes in the support folder: less a
// leading "#".
QString installedName(const QString &packagedName);
