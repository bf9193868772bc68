#pragma once

#include <memory>
#include <QByteArray>
#include <QString>

class MouseCursor;
class Picture;
class Sound;

// The application's resource file: sounds, pictures, colour icons, cursors
// and texts, each found by its kind and a whole-number id. The resources are
// files under one root, the program's compiled-in ":/qv" unless told
// otherwise, laid out by kind:
//   pictures/<id>.png     coloricons/<id>.png    cursors/<id>.png
//   sounds/<id>.wav       text/<id>.txt          (other types: <type>/<id>)
// A picture or colour icon with transparency carries it as its mask; one
// with a file "<id>-16.png" beside it carries that as its small form. A
// cursor's hot spot is the PNG text "hotspot" ("x,y"), else its centre.
//
// A lookup that finds nothing gives null (or the empty text); only
// hasResourceFile tells whether there is a resource file at all.

bool hasResourceFile();
// The folder the lookups read; a folder of the file system serves as well as
// a resource path. An empty root restores the compiled-in one.
void setResourceRoot(const QString &root);
QString resourceRoot();
// How many lookups have read a resource, found or not: callers that hold what
// they loaded can show that they read it once.
int resourceReadCount();

std::shared_ptr<Picture> resourcePicture(int id);
std::shared_ptr<Picture> resourceColorIcon(int id);
std::shared_ptr<Sound> resourceSound(int id);
std::shared_ptr<MouseCursor> resourceCursor(int id);
// The text as stored (UTF-8), line ends untouched.
QString resourceText(const QString &type, int id);
// The same resource's bytes as stored. A resource compiled in uncompressed
// is answered where it lies, without a copy.
QByteArray resourceTextBytes(const QString &type, int id);
