/*
 * Checks the Palm DOC writer and reader against bytes worked out by hand. palmDocDatabase turns a
 * text, a name and a 32-bit number into one database, and parsePalmDoc turns such bytes back into
 * text with a status; round trips join the two. The Database struct supplies what the writer does
 * not make, such as compressed text or records behind the text, and its output is patched to give
 * damaged variants. The last test goes through real files in a temporary folder.
 */
#include "export/palmDoc.h"

#include "platform/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Numbers in the database are big-endian. The uchar cast is needed where char is signed: without
// it a byte such as 0x80 would spread its sign over the upper bits. Both at and at + 1 must lie
// inside b.
uint32_t u16(const QByteArray &b, qsizetype at)
{
    return uint32_t(uchar(b[at])) << 8 | uchar(b[at + 1]);
}

uint32_t u32(const QByteArray &b, qsizetype at)
{
    return u16(b, at) << 16 | u16(b, at + 2);
}

void put16(QByteArray &out, uint32_t v)
{
    out.append(char(v >> 8)).append(char(v & 0xFF));
}

void put32(QByteArray &out, uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A database laid out as other writers make them: record 0 with the given
// compression, "Recs" and record size, then the records as given.
struct Database
{
    // Must stay eight bytes long, because bytes() computes its offsets from a fixed header of 78
    // bytes.
    QByteArray type = "TEXtREAd";
    uint32_t compression = 2;
    // Set apart from records.size(), so a test can announce fewer text records than there are, or
    // more.
    uint32_t textRecords = 0;
    uint32_t recordSize = 4096;
    std::vector<QByteArray> records;

    QByteArray bytes() const
    {
        QByteArray out("book", 4);
        // The name is padded to 60 bytes, the type fills 60 to 67, eight zeros follow and the
        // count lands at 76.
        out.append(60 - 4, '\0');
        out.append(type);
        out.append(8, '\0');
        const uint32_t count = uint32_t(records.size()) + 1;
        put16(out, count);
        QByteArray zero;
        put16(zero, compression);
        put16(zero, 0);
        // The text length in record 0 is left at zero; the reading tests expect their full text
        // all the same.
        put32(zero, 0);
        put16(zero, textRecords);
        put16(zero, recordSize);
        put32(zero, 0);
        // Record 0 starts right behind the list, which has eight bytes per record. With one text
        // record the count is 2, so record 0 is at 78 + 16 = 94 and record 1 at 94 + 16 = 110.
        uint32_t at = 78 + 8 * count;
        put32(out, at);
        put32(out, 0);
        at += uint32_t(zero.size());
        for (const QByteArray &record : records) {
            put32(out, at);
            put32(out, 0);
            at += uint32_t(record.size());
        }
        out.append(zero);
        for (const QByteArray &record : records)
            out.append(record);
        return out;
    }
};

QByteArray raw(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(PalmDocWriting, SmallDatabaseIsByteExact)
{
    const QByteArray db =
        palmDocDatabase(QStringLiteral("Hi\rthere"), QStringLiteral("Notes.DOC"), 0x01020304);
    QByteArray expected("Notes.DOC");
    expected.append(23, '\0');
    // Four zeros, then the number passed in, written twice. With the 32-byte name before and 16
    // zeros after, the type starts at 60.
    expected.append(raw({0, 0, 0, 0, 1, 2, 3, 4, 1, 2, 3, 4}));
    expected.append(16, '\0');
    expected.append("TEXtREAd");
    expected.append(8, '\0');
    expected.append(raw({0, 2}));                         // two records
    expected.append(raw({0, 0, 0, 94, 0, 0, 0, 0}));      // record 0 at 78 + 16
    expected.append(raw({0, 0, 0, 112, 0, 0, 0, 0}));     // record 1 after 16 + 2
    expected.append(raw({0, 1, 0, 0, 0, 0, 0, 8, 0, 1})); // stored, L 8, one record
    expected.append(raw({0x10, 0, 0, 0, 0, 0, 0, 8}));    // 4096, pos 0, sizes {8}
    expected.append("Hi\nthere");                         // line ends as LF
    EXPECT_EQ(db, expected);
}

TEST(PalmDocWriting, RecordLayoutFollowsTheTextLength)
{
    struct Case
    {
        int length;
        std::vector<uint32_t> offsets; // record 0 first
        std::vector<uint32_t> sizes;   // the size table
    };
    // The list ends at 78 + 8 per record, and record 0 takes 16 bytes plus 2 per text record. For
    // 4097 characters that is 78 + 24 = 102, then 102 + 20 = 122, then 122 + 4096 = 4218 for the
    // record that holds the one character left over. An empty text has no text record.
    const std::vector<Case> cases = {
        {0, {86}, {}},
        {4096, {94, 112}, {4096}},
        {4097, {102, 122, 4218}, {4096, 1}},
        {10000, {110, 132, 4228, 8324}, {4096, 4096, 1808}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray db = palmDocDatabase(QString(c.length, QChar('x')), QStringLiteral("n"), 0);
        const size_t n = c.sizes.size();
        EXPECT_EQ(db.size(), 78 + 8 * qsizetype(n + 1) + 16 + 2 * qsizetype(n) + c.length);
        ASSERT_EQ(u16(db, 76), n + 1);
        for (size_t r = 0; r <= n; ++r) {
            EXPECT_EQ(u32(db, 78 + 8 * r), c.offsets[r]);
            EXPECT_EQ(u32(db, 78 + 8 * r + 4), 0u);
        }
        const qsizetype zero = c.offsets[0];
        EXPECT_EQ(u16(db, zero), 1u);
        EXPECT_EQ(u32(db, zero + 4), uint32_t(c.length));
        EXPECT_EQ(u16(db, zero + 8), n);
        EXPECT_EQ(u16(db, zero + 10), 4096u);
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(u16(db, zero + 16 + 2 * k), c.sizes[k]);
        const PalmDocContents back = parsePalmDoc(db);
        EXPECT_EQ(back.status, PalmDocStatus::Read);
        EXPECT_EQ(back.text, QString(c.length, QChar('x')));
    }
}

TEST(PalmDocWriting, NameFieldAlwaysEndsInAZero)
{
    // The field is 32 bytes and must end in a zero, so 31 characters fit and the name of 40 is
    // cut. The accented e and the euro sign take one byte each, as in Windows-1252.
    const struct
    {
        QString name;
        QByteArray field;
    } cases[] = {
        {QStringLiteral("Notes.DOC"), QByteArray("Notes.DOC") + QByteArray(23, '\0')},
        {QString(31, QChar('a')), QByteArray(31, 'a') + QByteArray(1, '\0')},
        {QString(40, QChar('b')), QByteArray(31, 'b') + QByteArray(1, '\0')},
        {QStringLiteral("Caf\u00e9 \u20ac"), QByteArray("Caf\xe9 \x80") + QByteArray(26, '\0')},
    };
    for (const auto &c : cases) {
        const QByteArray db = palmDocDatabase(QString(), c.name, 0);
        EXPECT_EQ(db.left(32), c.field) << c.name.toStdString();
        EXPECT_EQ(db.mid(60, 8), "TEXtREAd");
    }
}

TEST(PalmDocReading, LineEndsAndCharactersComeBack)
{
    // An LF becomes a CR and a CR stays, one by one, so a CR LF pair comes back as two line ends.
    const struct
    {
        QByteArray stored;
        QString text;
    } cases[] = {
        {"line1\nline2", QStringLiteral("line1\rline2")},
        {"a\r\nb", QStringLiteral("a\r\rb")},
        {"a\rb", QStringLiteral("a\rb")},
        {"Caf\xe9 \x80", QStringLiteral("Caf\u00e9 \u20ac")},
    };
    for (const auto &c : cases) {
        Database db;
        db.compression = 1;
        db.textRecords = 1;
        db.records = {c.stored};
        const PalmDocContents read = parsePalmDoc(db.bytes());
        EXPECT_EQ(read.status, PalmDocStatus::Read);
        EXPECT_EQ(read.text, c.text) << c.stored.toStdString();
    }
    const QString written = QStringLiteral("One\rTwo \u20ac\r\rThree");
    EXPECT_EQ(parsePalmDoc(palmDocDatabase(written, QStringLiteral("x"), 0)).text, written);
}

TEST(PalmDocReading, Decompress)
{
    // In a two-byte code the low 3 bits plus 3 give the length, and the 11 bits above them the
    // distance. 0x80 0x12 has 0x12 = 18: 18 / 8 gives distance 2, the remainder 2 gives length 5,
    // so ab grows to abababa. The copy may read bytes it has just written.
    const struct
    {
        QByteArray record;
        qsizetype limit;
        QByteArray expansion;
        bool ok;
    } cases[] = {
        {raw({1, 200}), 4096, "\xc8", true},                  // a literal run of one byte
        {raw({0xE5}), 4096, " e", true},                      // space + letter
        {raw({'a', 0x80, 0x0A}), 4096, "aaaaaa", true},       // distance 1, length 5
        {raw({'a', 'b', 0x80, 0x12}), 4096, "abababa", true}, // distance 2, length 5
        {raw({'a', 0x80}), 4096, "a", true},                  // cut second byte reads as 0
        {raw({'a', 0x80, 0x07, 'b'}), 4096, "ab", true},      // distance 0 copies nothing
        {raw({0, 9, 'z', 127}), 4096, QByteArray("\0\tz\x7f", 4), true},
        {raw({3, 'a', 'b'}), 4096, "ab", true},     // a run cut by the record's end
        {raw({'a', 0x80, 0x0F}), 4, "aaaa", true},  // cut at the record size
        {raw({'a', 0x80, 0x10}), 4096, "a", false}, // reaches before the output
    };
    for (const auto &c : cases) {
        bool ok = true;
        EXPECT_EQ(decompress(c.record, c.limit, &ok), c.expansion) << c.record.toHex().toStdString();
        EXPECT_EQ(ok, c.ok) << c.record.toHex().toStdString();
    }
    EXPECT_EQ(makeBinary(5, 4), QStringLiteral("0101"));
    // The x counts as a zero digit, so the text is read as 1001, which is 9.
    EXPECT_EQ(makeDecimal(QStringLiteral("1x01")), 9u);
}

TEST(PalmDocReading, RecordsAfterTheTextAreNotText)
{
    Database db;
    db.textRecords = 2;
    db.records = {raw({'O', 'n', 0xE5}), "\nto", "BOOKMARK"};
    EXPECT_EQ(parsePalmDoc(db.bytes()).text, QStringLiteral("On e\rto"));

    db.textRecords = 9; // more than the list holds: every record is text
    EXPECT_EQ(parsePalmDoc(db.bytes()).text, QStringLiteral("On e\rtoBOOKMARK"));

    db.type = "BOOKMOBI"; // the type is not what decides
    db.textRecords = 1;
    const PalmDocContents other = parsePalmDoc(db.bytes());
    EXPECT_EQ(other.status, PalmDocStatus::Read);
    EXPECT_EQ(other.text, QStringLiteral("On e"));
}

TEST(PalmDocReading, BrokenDatabasesAreRefused)
{
    Database good;
    good.textRecords = 1;
    good.records = {"text"};
    // Fixed places for the patches below: the count at 76, record 0's offset at 78 with value 94,
    // record 1's at 86 with value 110, and 114 bytes in all.
    const QByteArray valid = good.bytes();
    ASSERT_EQ(parsePalmDoc(valid).text, QStringLiteral("text"));

    auto patched = [&](qsizetype at, uint32_t value) {
        QByteArray b = valid;
        b[at] = char(value >> 24);
        b[at + 1] = char(value >> 16);
        b[at + 2] = char(value >> 8);
        b[at + 3] = char(value);
        return b;
    };
    Database backwards = good;
    // Distance 3 with a single byte of output so far.
    backwards.records = {raw({'a', 0x80, 0x18})};
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"cut header", valid.left(70)},
        {"offsets descend", patched(78, 111)},
        {"offset inside the list", patched(78, 80)},
        {"offset past the end", patched(86, uint32_t(valid.size() + 1))},
        {"record 0 under 16 bytes", patched(86, 94 + 15)},
        {"no records",
         [&] {
             QByteArray b = valid;
             b[76] = 0;
             b[77] = 0;
             return b;
         }()},
        {"list longer than the file",
         [&] {
             QByteArray b = valid;
             b[76] = char(0xFF);
             return b;
         }()},
        {"long name", QByteArray(40, 'n') + valid.mid(40)},
        {"back-reference before the output", backwards.bytes()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parsePalmDoc(c.bytes).status, PalmDocStatus::Damaged) << c.what;
        EXPECT_TRUE(parsePalmDoc(c.bytes).text.isEmpty()) << c.what;
        // The same damage under another type is reported as no Palm DOC at all, so the type
        // decides between the two failures. It ends at byte 68, and the cut header of 70 bytes
        // still holds it.
        QByteArray other = c.bytes;
        if (other.size() >= 68)
            other.replace(60, 8, "TEXTtext");
        EXPECT_EQ(parsePalmDoc(other).status, PalmDocStatus::NotPalmDoc) << c.what;
    }
    EXPECT_EQ(parsePalmDoc("plain text that is no database at all\n").status, PalmDocStatus::NotPalmDoc);
}

TEST(PalmDocFile, SavesWholeAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Notes.DOC"));
    const QString text = QStringLiteral("Chapter\rOne");
    // An empty string means the file was saved; a failure returns a message.
    EXPECT_EQ(savePalmDOCFile(FolderItem(path), text), QString());
    EXPECT_EQ(readDocFile(FolderItem(path)), text);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(10), QByteArray("Notes.DOC\0", 10));

    EXPECT_FALSE(savePalmDOCFile(FolderItem(dir.filePath(QStringLiteral("none/x.doc"))), text).isEmpty());
    EXPECT_EQ(readPalmDocFile(FolderItem(dir.filePath(QStringLiteral("missing.pdb")))).status,
              PalmDocStatus::NotPalmDoc);
}
