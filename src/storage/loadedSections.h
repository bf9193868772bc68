#pragma once

#include <memory>
#include <QList>
#include <QSet>
#include <QString>

class docWindow;
class TextClass;

// How a reader hands its sections to the window, whatever the format.

// The sections read replace whatever the window held, each with its row.
// Names stay unique within a document: a later section that repeats a name
// gets the name, a blank and a number; fileModule.sectionFileNames keeps
// the names as the file gave them.
void replaceSections(docWindow &w, const QList<std::shared_ptr<TextClass>> &sections);
// name, or when taken (letter case ignored) name, a blank and the smallest
// number that is free; the result is taken from then on.
QString uniqueName(const QString &name, QSet<QString> &taken);
// The selection a file stored, in its characters, as positions of the
// section's text, kept inside it.
void setStoredSelection(TextClass &section, int start, int length);
// Gives a document that holds no section one empty section under the
// default section name, so the window always has a section to show.
void addSectionWhenNone(docWindow &w);
