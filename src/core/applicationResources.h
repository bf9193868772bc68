#pragma once

#include <memory>
#include <QByteArray>
#include <QString>

class MouseCursor;
class Picture;
class Sound;

// The application's resources, one accessor each. An accessor reads its
// resource the first time it is called and holds it for the rest of the run:
// every later call returns the same object without touching the resource
// file. A picture, sound or cursor that the file lacks is not held, so the
// next call looks again; a text is held even when empty. An accessor that
// holds nothing yet raises NilObjectException while there is no resource file.

std::shared_ptr<Sound> Click();

std::shared_ptr<Picture> saveIcon();
std::shared_ptr<Picture> saveIconMask();
std::shared_ptr<Picture> openIcon();
std::shared_ptr<Picture> openIconMask();
std::shared_ptr<Picture> printIcon();
std::shared_ptr<Picture> printIconMask();
std::shared_ptr<Picture> capitalsIcon();
std::shared_ptr<Picture> capitalsIconMask();
std::shared_ptr<Picture> bulletsIcon();
std::shared_ptr<Picture> bulletsIconMask();
std::shared_ptr<Picture> statsIcon();
std::shared_ptr<Picture> statsIconMask();
std::shared_ptr<Picture> findIcon();
std::shared_ptr<Picture> findIconMask();
std::shared_ptr<Picture> bookmarkIcon();
std::shared_ptr<Picture> bookmarkIconMask();
std::shared_ptr<Picture> glossaryIcon();
std::shared_ptr<Picture> glossaryIconMask();
std::shared_ptr<Picture> textColorIcon();
std::shared_ptr<Picture> textColorIconMask();
std::shared_ptr<Picture> z1icon();
std::shared_ptr<Picture> z1iconmask();
std::shared_ptr<Picture> z2icon();
std::shared_ptr<Picture> z2iconmask();
std::shared_ptr<Picture> z3icon();
std::shared_ptr<Picture> z3iconmask();
std::shared_ptr<Picture> z4icon();
std::shared_ptr<Picture> z4iconmask();
std::shared_ptr<Picture> arrow();
std::shared_ptr<Picture> arrowmask();
std::shared_ptr<Picture> subarrow();
std::shared_ptr<Picture> subarrowmask();
// The section buttons in the order new, rename, duplicate, merge, rearrange, delete.
std::shared_ptr<Picture> section1icon();
std::shared_ptr<Picture> section2icon();
std::shared_ptr<Picture> section3icon();
std::shared_ptr<Picture> section4icon();
std::shared_ptr<Picture> section5icon();
std::shared_ptr<Picture> section6icon();
std::shared_ptr<Picture> sectionIconMask();
std::shared_ptr<Picture> sectionBlueIconMask();
std::shared_ptr<Picture> AboutBoxNew();
std::shared_ptr<Picture> errordata();
std::shared_ptr<Picture> blockStartMarker();
std::shared_ptr<Picture> blockEndMarker();
std::shared_ptr<Picture> blockFoldedMarker();
std::shared_ptr<Picture> blockFoldedTrailMarker();
std::shared_ptr<Picture> bookmarksimg();
std::shared_ptr<Picture> plasticBack();

std::shared_ptr<MouseCursor> fingerCursor();
std::shared_ptr<MouseCursor> moveColumnCursor();

QString laugh();
QString scripterrornumbers();
QString QVScommands();
QString ZEZavuredefinition();
QString installationpackagebin();
// The same package as the resource holds its bytes, never kept here: an
// install decodes it from there, with no text made of it.
QByteArray installationPackageBytes();
// Lets go of the package's text, which only an install reads: it is as large
// as the support folder.
void releaseInstallationPackage();
QString defaultdoc();
QString defaulttoc();

// The held text of the resource "TEXT" id, read at most once per run; the
// text accessors are made of it.
QString heldResourceText(int id);

// The finaliser of every accessor: each lets go of what it holds and loads
// again at its next call.
void releaseApplicationResources();
