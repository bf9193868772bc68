#pragma once

#include "platform/FolderItem.h"
#include "platform/XmlDocument.h"
#include "storage/documentHost.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class DocumentModel;

// The load and save driver of documents, and the state that the format
// classes share while one load, save or import runs. Each entry point takes a
// document, its host (the window that shows it, or a modelOnlyHost) and a
// file, and returns an error text, empty on success.
//
// Only one operation runs at a time: progress reports let events run, and an
// event that would start a second load or save (a timer, a menu command) is
// turned away while the first one holds the state below. A save never clears
// the modified mark over an edit made while it ran.
struct fileModuleState
{
    // The document being loaded or saved and its host; every reader and
    // writer works on them. Both read nil once the host's window has closed.
    hostedDocument theDoc;
    // The tree of the operation under way; a new one for each, let go when
    // the operation ends.
    XmlDocument xmlDoc;
    QString theErrorMsg;
    bool doTheProgress = false;
    // Set by the window's save before an autosave; cleared when a save ends.
    bool autoSave = false;
    // Ticks at the start of the operation.
    qint64 timeStatus = 0;
    // Title of a progress window that an autosave opens late.
    QString saveString;
    // Bar maximum of a late progress window.
    int theMax = 0;
    // Amounts reported by this operation so far.
    int progAmount = 0;
    // The document opens as a new untitled copy (a template): the window
    // keeps the position its opener gave it.
    bool newFile = false;
    // Run texts are Base64 (version 1.3 and the Light format).
    bool isBase64 = false;
    // The Version element of the document read.
    QString version;
    QString platform;
    QString product;
    // The section row to select after a load: 0 when the document names
    // none, always a row of the document when it has sections.
    int defaultListIndex = 0;
    // The section names as the file gave them, before a load made them
    // unique: the section information still finds its sections by them.
    QStringList sectionFileNames;
    // A save keeps the sections out of the tree: each is written and
    // prepared on its own and its text gathered here, in file order, so the
    // whole manuscript never stands in memory as nodes.
    std::optional<QByteArray> sectionsBeside;
};

extern fileModuleState fileModule;

// Writes the document to the file: the XML document format 1.3 for
// any tag but "QVL1.0". The file is replaced whole or not at all; a backup
// copy stands beside it while the save runs when the preferences ask for one.
QString saveTheDocumentXML(DocumentModel *doc, documentHost *host, const FolderItem &f, const QString &tag);
// What a save says when the backup copy of the file could not be made: the
// file, and why by the FolderItem error code (no space left, a read-only
// folder).
QString backupCopyFailure(const QString &fileName, int errorCode);
// Reads an XML document of version 1.0, 1.2 or 1.3, or a Light document,
// into a document and host just made for it. The host's window is closed
// when the file is no document of ours; after any other failure the caller
// closes it. On success the document has print settings, a header and a
// footer and HTML settings, and the caller selects row
// fileModule.defaultListIndex.
QString loadTheDocumentXML(DocumentModel *doc, documentHost *host, const FolderItem &f, bool asNew);
// Replaces the document's stylesheet by the one of the XML document in the
// file; a file that holds no styles leaves the document as it was.
QString importStylesheetsXML(DocumentModel *doc, documentHost *host, const FolderItem &f);
// Reads a container document of format 1.0 or 1.1 into a document and host
// just made for it; warning, when given, names the optional entries the
// file lacked. importStylesheets replaces the document's stylesheet by a
// container document's.
QString loadTheDocumentVV(DocumentModel *doc, documentHost *host, const FolderItem &f, bool asNew,
                          QString *warning = nullptr);
QString importStylesheets(DocumentModel *doc, documentHost *host, const FolderItem &f);

// Whether a load, save or import is under way: for host, or for any host
// when host is nil. Commands that would start one wait while it is true.
bool storageBusy(const documentHost *host = nullptr);
// Edits to a document are counted, so that a save can tell whether the
// document changed while it ran. The window calls noteDocumentEdit whenever
// it marks the document changed.
void noteDocumentEdit(documentHost *host);
quint64 documentEditCount(const documentHost *host);

// A free name beside the file for its backup copy: the first 24 characters
// of its name, a blank and a number from 1000 to 10999; none when every one
// of those names is taken. Creates nothing.
std::optional<FolderItem> returnTempFile(const std::optional<FolderItem> &f);
// The children of the root of fileModule.xmlDoc with that name (letter case
// ignored), in document order; with firstOnly, at most the first.
QList<XmlNode> findNode(const QString &name, bool firstOnly);
// Takes version, platform and product from the Version element, when the
// list starts with one; empties them first.
void readVersionXML(const QList<XmlNode> &nodes);
// Progress steps: the bar advances by amount when progress is shown.
void prog(const QString &label);
void prog(const QString &label, int amount);
// Shows the progress of an autosave that runs longer than two seconds.
void checkProgress();

// The document's section range by section number, TAB-joined.
QString returnSectionRange();
// Sets the document's section range to the names of the numbered sections.
void setSectionRange(const QString &numbers);

// The text of a document file: control characters that XML cannot hold
// removed, "&#013;" turned into a line end before parsing, line ends before
// the main tags after serialising.
QByteArray stripBadXMLChars(const QByteArray &text);
QString stripBadXMLChars(const QString &text);
QByteArray convertXML2Entity(const QByteArray &text);
QByteArray prettyXML(const QByteArray &text);
