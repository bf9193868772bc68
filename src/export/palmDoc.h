#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class FolderItem;

// PalmDOC e-book databases (type "TEXt", creator "REAd"): written stored, read
// stored or compressed. The text and the database name travel as Windows-1252;
// inside the program text is Unicode with CR line ends, in the file LF.

// The size of every text record we write, and the largest expansion we accept
// when a database names no record size of its own.
inline constexpr int kPalmDocRecordSize = 4096;

// The whole database for the text. The name is cut to 31 bytes so that a zero
// byte always ends it; seconds is the creation and modification date (seconds
// since 1904 of local time). Empty when the text needs more records than a
// database can list. *unkept, when given, is set to the number of the
// text's characters that Windows-1252 cannot hold, each written as "?".
QByteArray palmDocDatabase(const QString &text, const QString &name, uint32_t seconds,
                           qsizetype *unkept = nullptr);

// Writes the text as a PalmDOC database named after the file, replacing the
// file whole or not at all. Returns an error text naming the file, empty on
// success; *unkept as for palmDocDatabase.
QString savePalmDOCFile(const FolderItem &file, const QString &text, qsizetype *unkept = nullptr);

// What the user is told after a database was written with characters lost.
QString unkeptCharactersMessage(const QString &fileName, qsizetype unkept);

enum class PalmDocStatus {
    Read,       // a database; text holds what it says (possibly nothing)
    NotPalmDoc, // not a database: the caller may read the file as text
    Damaged,    // says "TEXt"/"REAd" but its layout or records are broken
};

struct PalmDocContents
{
    PalmDocStatus status = PalmDocStatus::NotPalmDoc;
    QString text;
};

// Reads a database from its bytes. Offsets must ascend, lie after the record
// list and inside the file; record 0 must hold at least 16 bytes; every
// back-reference must stay inside its record's output, and an expansion stops
// at the record size record 0 names. The text is records 1 to "Recs" when the
// list holds that many (other writers put bookmarks after them), else every
// record after record 0.
PalmDocContents parsePalmDoc(const QByteArray &bytes);

// The text of the database in the file; empty when the file cannot be read or
// is no database (a damaged one included).
QString readDocFile(const FolderItem &file);
PalmDocContents readPalmDocFile(const FolderItem &file);

// Whether the bytes name a PalmDOC database in their header.
bool hasPalmDocHeader(const QByteArray &bytes);

// Expands one compressed record, up to limit bytes of output. *ok turns false
// when a back-reference reaches before the start of the output.
QByteArray decompress(const QByteArray &record, qsizetype limit = kPalmDocRecordSize, bool *ok = nullptr);

// d binary digits of the value, most significant first.
QString makeBinary(uint32_t value, int digits);
// The value of binary digits; anything but "1" counts as a zero.
uint32_t makeDecimal(const QString &digits);
