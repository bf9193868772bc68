#pragma once

#include "platform/FolderItem.h"
#include "platform/StyledText.h"

#include <memory>
#include <QByteArray>
#include <QString>
#include <QStringList>

class DocumentModel;
class documentHost;
class TextClass;
class VirtualVolume;
struct styleClass;

// The container documents of formats 1.0 and 1.1: a volume of named entries
// whose top folder holds one string entry per setting ("version.bin",
// "windowinfo.bin", ...) and the folders "section_texts" and "stylefolder"
// of binary entries, all numbers big-endian. A string entry is a float32
// byte count and that many bytes of UTF-8.
//
// Everything read from such a file is checked against the bytes there are:
// a count that is not a whole number, negative or larger than what is left
// makes the entry unreadable, with a message that names the entry.

// The container of the load, import or save under way; the state of one
// operation at a time, like the document driver's.
struct containerModuleState
{
    std::shared_ptr<VirtualVolume> theVV;
    // Settings entries that could not be read, in reading order.
    QStringList missingEntries;
};
extern containerModuleState containerModule;

// Big-endian, as every container entry.
bool returnMyEndian();

// The top folder of the volume; NilObjectException without one.
FolderItem containerRoot();
// The text of a string entry of the top folder. An entry that is missing or
// damaged reads as the empty text and is noted in missingEntries.
QString readVVStringFile(const QString &name);
// Writes a string entry into the top folder; RuntimeException when it cannot
// be written.
void saveVVStringFile(const QString &name, const QString &text);
// fileModule.platform and fileModule.version from "version.bin": the two
// blank-separated fields.
void readVersionVV();

// One section entry, taken apart. wide: format 1.1, with 32-bit selection
// and run-text lengths and a scroll position.
struct containerSection
{
    QString name;
    int kind = 0;
    int selStart = 0;
    int selLength = 0;
    int scrollPosition = 0;
    StyledText runs;
};
// An empty text, or why the entry cannot be read.
QString decodeSectionEntry(const QByteArray &bytes, bool wide, containerSection &section);
// The entry of a section; an empty array with *fault when a name, position
// or run does not fit the format's fields.
QByteArray encodeSectionEntry(const TextClass &section, bool wide, QString *fault);

// One style entry: the name and the nine properties fields.
QString decodeStyleEntry(const QByteArray &bytes, styleClass &style);
QByteArray encodeStyleEntry(const styleClass &style, QString *fault);

// The records of a section read from an entry: its text the joined runs,
// the selection kept inside the text, and a styled text in every case.
std::shared_ptr<TextClass> sectionRecord(const containerSection &entry);
// Reads every entry of the top folder's "section_texts" into the document's
// sections, replacing them; RuntimeException naming the first entry that
// cannot be read.
void readContainerSections(DocumentModel &doc, documentHost &host, bool wide);
// Writes the entry "<number>.bin" of a folder of the volume; RuntimeException
// when it cannot be written.
void writeContainerEntry(const FolderItem &folder, qsizetype number, const QByteArray &bytes);
// Writes the document's sections as "section_texts"; RuntimeException when a
// section does not fit the format.
void writeContainerSections(const DocumentModel &w, bool wide);

// Loads a container document of format 1.0 or 1.1 into a document and host
// made for it. The result is empty on success, else why the document cannot
// be opened; the host's window is closed when the file is no container
// document of a known version, and after any other failure the caller closes
// it. A document that lacks some settings opens with their defaults, and
// *warning then names the missing entries. On success the document has print
// settings, a header and a footer, HTML settings and at least one section,
// and the caller selects row fileModule.defaultListIndex.
QString loadContainerDocument(DocumentModel *doc, documentHost *host, const FolderItem &f, bool asNew,
                              QString *warning = nullptr);
// Appends the styles of the container document in the file to the
// document's stylesheet, renaming each whose name the document already has;
// the result is empty on success, else a message, and the document is
// unchanged.
QString importContainerStylesheets(DocumentModel *doc, documentHost *host, const FolderItem &f);
// Writes the document as a container document of format 1.0 (or the
// sections of format 1.1 when wide). An error text, empty on success.
QString saveContainerDocument(DocumentModel *doc, documentHost *host, const FolderItem &f, bool wide = false);
