#pragma once

#include <memory>
#include <QList>
#include <QSet>
#include <QString>

class DocumentModel;
class documentHost;
class TextClass;

// How a reader hands its sections to the document and its host, whatever
// the format.

// The sections read replace whatever the document held, each with its row.
// Names stay unique within a document: a later section that repeats a name
// gets the name, a blank and a number; fileModule.sectionFileNames keeps
// the names as the file gave them.
void replaceSections(DocumentModel &doc, documentHost &host,
                     const QList<std::shared_ptr<TextClass>> &sections);
// name, or when taken (letter case ignored) name, a blank and the smallest
// number that is free; the result is taken from then on.
QString uniqueName(const QString &name, QSet<QString> &taken);
// The selection a file stored, in its characters, as positions of the
// section's text, kept inside it.
void setStoredSelection(TextClass &section, int start, int length);
// The window information a document file stores, TAB-separated: left, top,
// width and height (the place kept for a document opened as new, the size
// at least the host's minimum), the list's column and the row to select.
void readStoredWindowInfo(documentHost &host, const QString &windowInfo);
// Gives a document that holds no section one empty section under the
// default section name, so a window always has a section to show.
void addSectionWhenNone(DocumentModel &doc, documentHost &host);
