#pragma once

#include <QString>

class DocumentModel;
class documentHost;
class FolderItem;
class ResourceFork;

// Documents read into a model that no window shows, for the tests and the
// test-only tools.

// The classic conversion in its order: sections first, then what refers to
// them.
void readClassicFork(DocumentModel &doc, documentHost &host, const ResourceFork &fork);

// Reads file by the kind File > Open takes it for: an XML or Light
// document, a container, a classic document, or plain text as a document of
// one section. The reader's refusal, empty when the document was read; what
// a container reader warns of goes to warning.
QString readDocumentFile(DocumentModel &doc, documentHost &host, const FolderItem &file, QString *warning);
