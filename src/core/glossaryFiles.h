#pragma once

#include <memory>
#include <QList>
#include <QString>

struct directiveClass;

// The glossary files of the support folder's "Glossaries" folder, read once at
// start-up. A line "#name value" is a directive (the name lower-cased, the
// value everything after the first blank); "!" lines are remarks; any other
// line, an empty one included, ends the file, and what came before it stays.
// "glossaryitem" directives hold an abbreviation, a TAB and the expansion.
//
// directives is the application's list: element 0 holds nothing.

// Rebuilds directives and gGlobalGlossaryDictionary (abbreviation to
// expansion, letter case ignored) from every text file of the folder, in the
// folder's name order; a later entry for an abbreviation wins.
void loadGlossaries(QList<std::shared_ptr<directiveClass>> &directives);
// Appends the directives of the file at path. False when there is no file
// there, it is no text file or it cannot be opened.
bool extractDirectives(const QString &path, QList<std::shared_ptr<directiveClass>> &directives);
