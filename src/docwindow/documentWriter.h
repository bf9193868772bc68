#pragma once

#include "storage/fileModule.h"

#include <functional>
#include <QString>

class FolderItem;
class docWindow;

// What the window's save hands the document to: the storage layer's writer,
// unless a test put another in its place. Same contract as
// saveTheDocumentXML: an error text, empty when the file was written.
using DocumentWriter = std::function<QString(docWindow *w, const FolderItem &f, const QString &tag)>;

// saveTheDocumentXML of the window's document, the window its host.
QString saveWindowDocument(docWindow *w, const FolderItem &f, const QString &tag);

inline DocumentWriter &documentWriter()
{
    static DocumentWriter writer = saveWindowDocument;
    return writer;
}

// An empty writer puts the storage layer's back.
inline void setDocumentWriter(DocumentWriter writer)
{
    documentWriter() = writer ? std::move(writer) : DocumentWriter(saveWindowDocument);
}
