#pragma once

// Outside files read as the text of a new section: RTF through the RTF
// reader, PalmDOC databases through their reader, everything else as plain
// text. The import commands, the opening of such files as new documents and
// drops on the section list all read them here, so a file comes in alike
// whichever way the user brings it.

#include "platform/FolderItem.h"
#include "platform/StyledText.h"

#include <QByteArray>
#include <QString>

class docWindow;
class TextHost;
class EditField;

enum class ImportStatus {
    Read,           // text came, styled
    NoText,         // the file is empty, or the database holds no text
    Unreadable,     // the file cannot be opened
    DamagedPalmDoc, // says "TEXt"/"REAd" but is broken: nothing of it is read
    Refused,        // no text, no RTF or too large: message says so
};

struct ImportedText
{
    ImportStatus status = ImportStatus::Unreadable;
    StyledText styled;
    // For a refused file: what the user is told, naming the file.
    QString message;
};

// A file that is not RTF: a PalmDOC database's text, else the file as plain
// text (a byte-order mark, else UTF-8, else Mac Roman or Windows-1252, line
// ends made CR), in one run of the font and size. A file whose header names a
// PalmDOC database never falls back to text; a file too large to read, or
// whose first bytes are no text (a picture, a program), is refused.
ImportedText readNonRtfFile(const FolderItem &file, const QString &font, int size);

// Whether the file's header names a PalmDOC database (type "TEXt", creator
// "REAd"), sound or not.
bool claimsPalmDoc(const FolderItem &file);

// The RTF file a ".rtfd" folder keeps its text in; the item itself for
// anything else.
FolderItem rtfFileInside(const FolderItem &item);

// Reads RTF through the work field (a field of its own when it is none or
// no RTF target) under the "Importing RTF" window, the document of held
// (every document for none) held still meanwhile, and gives what it read:
// everything, or what came before the user stopped it (stopped, when given,
// tells which).
StyledText readRtfInto(EditField *field, TextHost *held, const QByteArray &rtf, bool *stopped = nullptr);
// The same from a file (a ".rtfd" folder's text file for the folder). A
// file that does not begin with "{\rtf" (after blanks or a byte-order mark)
// is refused whatever its name; a document that gives no text, unless the
// user stopped it, is NoText.
ImportedText readRtfFile(EditField *field, TextHost *held, const FolderItem &file);
// Both through the window's work field hiddenEdit, its document held still.
StyledText readRtfInto(docWindow &w, const QByteArray &rtf, bool *stopped = nullptr);
ImportedText readRtfFile(docWindow &w, const FolderItem &file);

// The file's type code for the import of a folder: the one it carries or its
// extension gives (the platform's rule), else "PRC " for a ".pdb" or ".prc"
// database, "TEXT" for a Markdown file and "BINA" for a name without an
// extension, as the Mac would have had them.
QString importTypeCode(const FolderItem &item);
// The kinds a folder import takes: text, PalmDOC databases, files without a
// kind of their own, and RTF. Here every ".rtf" file is typed "RTF " by its
// name, where the Mac often had it as text; without that kind a folder of
// RTF chapters would bring nothing in.
bool isImportedKind(const FolderItem &item);

// What the user is told about a file that gives nothing.
QString damagedPalmDocMessage(const QString &fileName);
QString notPalmDocMessage(const QString &fileName);
QString unreadableFileMessage(const QString &fileName);
QString noTextMessage(const QString &fileName);
QString notTextMessage(const QString &fileName);
QString notRtfMessage(const QString &fileName);
QString tooLargeMessage(const QString &fileName);
