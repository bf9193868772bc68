/*
 * Converts text to the bytes of a PalmDOC database and back. Writing computes the record count and
 * all offsets first, so palmDocDatabase can append header, record list, record 0 and text in a
 * single pass before savePalmDOCFile stores the result. Reading runs from readPalmDocFile, which
 * peeks at the header, to parsePalmDoc, which checks the layout before touching a record, and from
 * there to decompress for each compressed record. An empty result from the writer means failure,
 * while the reader reports through PalmDocStatus. The functions share no state.
 */
#include "export/palmDoc.h"

#include "platform/Date.h"
#include "platform/FolderItem.h"
#include "platform/regularFile.h"
#include "platform/saveFileAtomically.h"
#include "platform/TextEncoding.h"

#include <QFile>

namespace {

constexpr int kHeaderSize = 78;
constexpr int kEntrySize = 8;
constexpr int kRecordZeroSize = 16;
constexpr int kNameField = 32;
constexpr int kMaxRecords = 0xFFFF;

// Big-endian, whatever the machine's own byte order; bits above the low 16 are dropped, which
// putU32 relies on for its second half.
void putU16(QByteArray &out, uint32_t value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void putU32(QByteArray &out, uint32_t value)
{
    putU16(out, value >> 16);
    putU16(out, value & 0xFFFF);
}

// Checks no bounds: the caller must know that at and at + 1 lie inside bytes. The cast to unsigned
// char keeps bytes from 0x80 up from turning negative.
uint32_t getU16(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + at;
    return uint32_t(p[0]) << 8 | p[1];
}

uint32_t getU32(const QByteArray &bytes, qsizetype at)
{
    return getU16(bytes, at) << 16 | getU16(bytes, at + 2);
}

} // namespace

QByteArray palmDocDatabase(const QString &text, const QString &name, uint32_t seconds, qsizetype *unkept)
{
    QString lines = text;
    lines.replace(QChar('\r'), QChar('\n'));
    qsizetype lost = 0;
    // The count of lost characters is handed out before the size check, so *unkept is set even
    // when the database is refused.
    const QByteArray body = encodeText(lines, TextEncoding::WindowsLatin1, nullptr, &lost);
    if (unkept)
        *unkept = lost;
    const qsizetype length = body.size();
    // Rounds up: 4096 bytes need one record, 4097 need two. Empty text needs none and gives a
    // database with record 0 alone.
    const qsizetype n = (length + kPalmDocRecordSize - 1) / kPalmDocRecordSize;
    // Record 0 is listed too, so n + 1 is what must fit the 16-bit record count.
    if (n + 1 > kMaxRecords || length > qsizetype(UINT32_MAX))
        return {};

    // For 5000 bytes n is 2: the list ends at 78 + 8 * 3 = 102, and record 0 takes 16 bytes plus
    // two for each text record, so the text starts at 122. These sums must match what is appended
    // below, or the listed offsets point to the wrong bytes.
    const qsizetype listEnd = kHeaderSize + kEntrySize * (n + 1);
    const qsizetype firstText = listEnd + kRecordZeroSize + 2 * n;
    QByteArray out;
    out.reserve(firstText + length);

    QByteArray nameBytes = encodeText(name, TextEncoding::WindowsLatin1);
    // A zero byte inside the name would end it early for every reader.
    nameBytes.replace('\0', '?');
    // Cutting to 31 leaves at least one byte of the field for the zero padding that ends the name.
    nameBytes.truncate(kNameField - 1);
    out.append(nameBytes);
    out.append(kNameField - nameBytes.size(), '\0');
    putU16(out, 0); // attributes
    putU16(out, 0); // version
    putU32(out, seconds);
    putU32(out, seconds);
    putU32(out, 0); // backup date
    putU32(out, 0); // modification number
    putU32(out, 0); // application info
    putU32(out, 0); // sort info
    out.append("TEXtREAd", 8);
    putU32(out, 0); // unique ID seed
    putU32(out, 0); // next record list
    putU16(out, uint32_t(n + 1));

    putU32(out, uint32_t(listEnd));
    putU32(out, 0);
    for (qsizetype k = 0; k < n; ++k) {
        // Text records lie back to back, so in the example of 5000 bytes they start at 122 and
        // 4218.
        putU32(out, uint32_t(firstText + k * kPalmDocRecordSize));
        putU32(out, 0);
    }

    putU16(out, 1); // stored
    putU16(out, 0);
    putU32(out, uint32_t(length));
    putU16(out, uint32_t(n));
    putU16(out, kPalmDocRecordSize);
    putU32(out, 0); // reading position
    // One size for each text record: full ones first, then the remainder, as 4096 and 904 for 5000
    // bytes. An exact multiple ends in a full record, not an empty one.
    for (qsizetype k = 0; k < n; ++k)
        putU16(out, k + 1 < n ? kPalmDocRecordSize : uint32_t(length - k * kPalmDocRecordSize));

    out.append(body);
    return out;
}

QString savePalmDOCFile(const FolderItem &file, const QString &text, qsizetype *unkept)
{
    const QByteArray bytes =
        palmDocDatabase(text, file.Name(), uint32_t(int64_t(Date().TotalSeconds())), unkept);
    // Even empty text yields a header and record 0, so empty bytes can only mean that the text was
    // refused.
    if (bytes.isEmpty())
        return QStringLiteral(
                   "The file \"%1\" could not be saved: the text is too long for a Palm DOC database.")
            .arg(file.Name());
    return saveFileAtomically(file.NativePath(), bytes);
}

QString unkeptCharactersMessage(const QString &fileName, qsizetype unkept)
{
    // The strings go in with a single arg call, so a file name that itself contains %2 is not
    // filled in by a later argument.
    return QStringLiteral("The file \"%1\" was saved, but %2 %3 no place in a Palm DOC file, which holds "
                          "only the Windows-1252 characters, and %4 written as \"?\".")
        .arg(fileName, QString::number(unkept),
             unkept == 1 ? QStringLiteral("character has") : QStringLiteral("characters have"),
             unkept == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

// The first byte of each step decides: 1 to 8 copies that many literal bytes, 0 and 9 to 127 stand
// for themselves, 128 to 191 starts a two-byte back-reference, and 192 up is a space and a
// character. *ok is only ever set to false, so the caller must start it as true.
QByteArray decompress(const QByteArray &record, qsizetype limit, bool *ok)
{
    const auto *in = reinterpret_cast<const unsigned char *>(record.constData());
    const qsizetype size = record.size();
    QByteArray out;
    out.reserve(std::min(limit, size * 8));
    qsizetype i = 0;
    while (i < size && out.size() < limit) {
        const unsigned b = in[i++];
        if (b >= 1 && b <= 8) {
            // The run is clipped to the input left and to the room under limit. Adding the full b
            // afterwards may carry i past size, which simply ends the loop.
            const qsizetype run = std::min<qsizetype>({qsizetype(b), size - i, limit - out.size()});
            out.append(reinterpret_cast<const char *>(in + i), run);
            i += b;
        } else if (b < 128) {
            out.append(char(b));
        } else if (b < 192) {
            // A back-reference cut off at the end of the record reads its
            // second byte as 0.
            const unsigned c = i < size ? in[i] : 0;
            ++i;
            // The low 14 bits hold an 11-bit distance and a 3-bit count. Bytes 0x80 0x1B give 27:
            // distance 3, count 3 + 3 = 6, so after abc the output gains abcabc.
            const unsigned value = ((b << 8) | c) & 0x3FFF;
            const qsizetype distance = value >> 3;
            const qsizetype count = (value & 7) + 3;
            if (distance == 0)
                continue;
            if (distance > out.size()) {
                if (ok)
                    *ok = false;
                return out;
            }
            // Copies byte by byte because the source may overlap what is being written: distance 1
            // repeats the last byte count times.
            for (qsizetype k = 0; k < count && out.size() < limit; ++k)
                out.append(out.at(out.size() - distance));
        } else {
            // 0xE1, for example, becomes a space and 0x61, the letter a. The space alone may reach
            // limit, hence the second check.
            out.append(' ');
            if (out.size() < limit)
                out.append(char(b ^ 0x80));
        }
    }
    return out;
}

bool hasPalmDocHeader(const QByteArray &bytes)
{
    // The type and creator follow the 32-byte name, two 16-bit and six 32-bit fields: 32 + 4 + 24
    // = 60.
    return bytes.size() >= 68 && bytes.mid(60, 8) == "TEXtREAd";
}

PalmDocContents parsePalmDoc(const QByteArray &bytes)
{
    const bool claimed = hasPalmDocHeader(bytes);
    // Each failed check below returns this one answer, so bytes without the signature can still be
    // read as text by the caller.
    const PalmDocContents refused{claimed ? PalmDocStatus::Damaged : PalmDocStatus::NotPalmDoc, {}};

    // A database name is at most 31 bytes and its zero; text files rarely
    // open with 34 bytes free of a zero.
    const qsizetype firstZero = bytes.indexOf('\0');
    if (firstZero < 0 ? bytes.size() > 33 : firstZero > 33)
        return refused;
    if (bytes.size() < kHeaderSize)
        return refused;
    const qsizetype count = getU16(bytes, 76);
    const qsizetype listEnd = kHeaderSize + kEntrySize * count;
    // The whole list must lie inside the file before any entry of it is read.
    if (count == 0 || listEnd > bytes.size())
        return refused;

    // The extra slot holds the file size, so record r spans offsets[r] to offsets[r + 1] for the
    // last record too.
    std::vector<qsizetype> offsets(size_t(count) + 1);
    for (qsizetype r = 0; r < count; ++r) {
        const qsizetype offset = getU32(bytes, kHeaderSize + kEntrySize * r);
        // Equal neighbouring offsets pass and make an empty record; a falling one would give a
        // negative length.
        if (offset < listEnd || offset > bytes.size() || (r > 0 && offset < offsets[size_t(r - 1)]))
            return refused;
        offsets[size_t(r)] = offset;
    }
    offsets[size_t(count)] = bytes.size();
    const qsizetype zero = offsets[0];
    // Sixteen bytes here keep the reads at zero + 8 and zero + 10 inside record 0.
    if (offsets[1] - zero < kRecordZeroSize)
        return refused;

    const bool compressed = getU16(bytes, zero) == 2;
    const qsizetype textRecords = getU16(bytes, zero + 8);
    const qsizetype recordSize = getU16(bytes, zero + 10);
    const qsizetype limit = recordSize > 0 ? recordSize : kPalmDocRecordSize;
    // With five records listed, a text count of 3 reads records 1 to 3, and a count of 9 is cut to
    // 4.
    const qsizetype last = textRecords <= count - 1 ? textRecords : count - 1;

    QByteArray body;
    for (qsizetype r = 1; r <= last; ++r) {
        const qsizetype start = offsets[size_t(r)];
        // A view into bytes, not a copy; it is used only within this pass of the loop.
        const QByteArray record =
            QByteArray::fromRawData(bytes.constData() + start, offsets[size_t(r + 1)] - start);
        if (!compressed) {
            body.append(record);
            continue;
        }
        bool ok = true;
        body.append(decompress(record, limit, &ok));
        if (!ok)
            return refused;
    }
    body.replace('\n', '\r');
    return {PalmDocStatus::Read, decodeText(body, TextEncoding::WindowsLatin1, false)};
}

PalmDocContents readPalmDocFile(const FolderItem &file)
{
    QFile in(file.NativePath());
    if (!openRegularFile(in))
        return {};
    // Most files handed here are text, told from a database by its first
    // bytes (a database's name ends in a zero within them), so a novel is
    // not read whole only to be read again as text.
    const QByteArray head = in.peek(kHeaderSize);
    // Peeking leaves the read position at the start, so readAll below still returns the header.
    const qsizetype zero = head.indexOf('\0');
    // The limit of 33 matches the one in parsePalmDoc. Bytes with the signature go on regardless,
    // so that a broken database is reported as Damaged.
    if (!hasPalmDocHeader(head) && (zero < 0 || zero > kNameField + 1))
        return {};
    return parsePalmDoc(in.readAll());
}

QString readDocFile(const FolderItem &file)
{
    return readPalmDocFile(file).text;
}

// makeBinary(5, 4) gives 0101, and bits beyond the asked digits are cut, so makeBinary(9, 3) gives
// 001. digits must not exceed 32, the width of the shifted value.
QString makeBinary(uint32_t value, int digits)
{
    QString out(digits, QChar('0'));
    for (int k = 0; k < digits; ++k)
        if (value >> (digits - 1 - k) & 1)
            out[k] = QChar('1');
    return out;
}

uint32_t makeDecimal(const QString &digits)
{
    // Each digit shifts the value left, so 0101 gives 5, an empty string gives 0, and only the
    // last 32 digits count.
    uint32_t value = 0;
    for (QChar digit : digits)
        value = value << 1 | (digit == QChar('1') ? 1 : 0);
    return value;
}
