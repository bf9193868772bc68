/*
 * Turns sections, styles and strings into the container's binary entries and back, with numbers
 * stored big-endian. Decoding runs through EntryReader, which tests lengths against the bytes left
 * and keeps the text of a fault; the decoders return that text, and readContainerSections throws
 * it with the entry's number. Encoders build a whole entry in memory before it is written. The
 * wide flag chooses between 32-bit and 16-bit positions and text lengths, so an entry must be read
 * with the value it was written with. Access to entries starts at containerRoot, which throws when
 * no volume is open.
 */
#include "storage/containerModule.h"

#include "core/DocumentModel.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "platform/BinaryStream.h"
#include "platform/RuntimeException.h"
#include "platform/StyleRun.h"
#include "platform/VirtualVolume.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"
#include "storage/loadedSections.h"

#include <QtEndian>

#include <cmath>

// One state for the whole program, so only one container can be worked on at a time.
containerModuleState containerModule;

namespace {

// Counted in bytes of UTF-8, not in characters. Reading is wider: the length byte is taken as
// unsigned, so up to 255 is accepted.
constexpr int kLongestName = 127;
constexpr int kLargest16 = 32767;

// Takes an entry apart field by field. Every read checks what is left; the
// first fault stops the reader and says what it was reading.
class EntryReader
{
public:
    // Keeps a reference and no copy, so the bytes must outlive the reader.
    explicit EntryReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }
    const QString &fault() const { return m_fault; }

    bool unsignedByte(int &value, const char *what)
    {
        if (!need(1, what))
            return false;
        // char may be signed, and without the cast a stored 200 could come out as -56.
        value = quint8(m_bytes.at(m_at++));
        return true;
    }
    bool signedByte(int &value, const char *what)
    {
        if (!need(1, what))
            return false;
        // Here the sign is wanted: a stored byte of 255 reads as -1.
        value = qint8(m_bytes.at(m_at++));
        return true;
    }
    bool int16(int &value, const char *what)
    {
        if (!need(2, what))
            return false;
        value = qFromBigEndian<qint16>(m_bytes.constData() + m_at);
        m_at += 2;
        return true;
    }
    bool int32(int &value, const char *what)
    {
        if (!need(4, what))
            return false;
        value = qFromBigEndian<qint32>(m_bytes.constData() + m_at);
        m_at += 4;
        return true;
    }
    // A byte count stored as a float32.
    bool floatCount(qint64 &count, const char *what)
    {
        if (!need(4, what))
            return false;
        const float value = qFromBigEndian<float>(m_bytes.constData() + m_at);
        m_at += 4;
        // Infinite, NaN, negative and fractional values are refused first. Together with the size
        // test below, this keeps the later cast to qint64 within range, where it is well defined.
        if (!std::isfinite(value) || value < 0 || value != std::floor(value))
            return failed(QStringLiteral("gives an impossible %1").arg(QLatin1String(what)));
        // Compared with what remains after the four bytes of the count itself: at the start of an
        // entry of 10 bytes, at most 6 can be announced.
        if (double(value) > double(m_bytes.size() - m_at))
            return failed(QStringLiteral("gives a %1 longer than the entry").arg(QLatin1String(what)));
        count = qint64(value);
        return true;
    }
    bool count(int value, qint64 &count, const char *what)
    {
        // The same limits as in floatCount, for a length already read as an integer.
        if (value < 0)
            return failed(QStringLiteral("gives a negative %1").arg(QLatin1String(what)));
        if (value > m_bytes.size() - m_at)
            return failed(QStringLiteral("gives a %1 longer than the entry").arg(QLatin1String(what)));
        count = value;
        return true;
    }
    // Makes no test of its own, so the count must have passed floatCount or count first. The
    // position advances by bytes, not characters. It returns true only so that it can stand in a
    // chain of conditions.
    bool text(qint64 count, QString &text)
    {
        text = QString::fromUtf8(m_bytes.constData() + m_at, count);
        m_at += count;
        return true;
    }

private:
    bool need(qint64 bytes, const char *what)
    {
        if (m_bytes.size() - m_at >= bytes)
            return true;
        return failed(QStringLiteral("ends inside the %1").arg(QLatin1String(what)));
    }
    // Returns false so that a caller can record the fault and give up in one statement.
    bool failed(const QString &fault)
    {
        m_fault = fault;
        return false;
    }

    const QByteArray &m_bytes;
    qint64 m_at = 0;
    QString m_fault;
};

void putInt16(QByteArray &out, int value)
{
    char b[2];
    // Held to the range instead of wrapping: 40000 is stored as 32767, where a bare cast would
    // give -25536.
    qToBigEndian<qint16>(qint16(qBound(-32768, value, kLargest16)), b);
    out.append(b, 2);
}

void putInt32(QByteArray &out, int value)
{
    char b[4];
    qToBigEndian<qint32>(qint32(value), b);
    out.append(b, 4);
}

void putFloat(QByteArray &out, qint64 value)
{
    char b[4];
    // The counterpart of floatCount: a count of 5 is stored as the bytes 40 A0 00 00.
    qToBigEndian<float>(float(value), b);
    out.append(b, 4);
}

bool readRun(EntryReader &in, bool wide, StyleRun &run)
{
    // The order is three flags, size, three colour bytes, font name with a float length, then the
    // text with a 16-bit or 32-bit length. The chains stop at the first failure, so no field is
    // read from a wrong position, and the run is changed only after all fields were read.
    int bold = 0, italic = 0, underline = 0, size = 0, red = 0, green = 0, blue = 0, length = 0;
    qint64 fontLength = 0, textLength = 0;
    QString font, text;
    // A flag byte other than 0 counts as set, whatever wrote it.
    if (!in.unsignedByte(bold, "bold flag") || !in.unsignedByte(italic, "italic flag") ||
        !in.unsignedByte(underline, "underline flag") || !in.int16(size, "text size") ||
        !in.unsignedByte(red, "colour") || !in.unsignedByte(green, "colour") ||
        !in.unsignedByte(blue, "colour") || !in.floatCount(fontLength, "font name length") ||
        !in.text(fontLength, font))
        return false;
    if (!(wide ? in.int32(length, "text length") : in.int16(length, "text length")) ||
        !in.count(length, textLength, "text length") || !in.text(textLength, text))
        return false;
    run.setBold(bold != 0);
    run.setItalic(italic != 0);
    run.setUnderline(underline != 0);
    run.setSize(size);
    run.setTextColor(RGB(red, green, blue));
    run.setFont(font);
    run.setText(text);
    return true;
}

// The run's text in pieces of at most limit bytes of UTF-8, cut between
// characters: a longer run is stored as several runs of the same style.
QList<QByteArray> textPieces(const QString &text, qsizetype limit)
{
    QList<QByteArray> pieces;
    QByteArray piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is encoded as one unit, because its halves could not be converted
        // separately. The step below then skips the second half.
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, width).toUtf8();
        i += width - 1;
        // The test comes before the append, so a character is never split: at 32766 bytes with a
        // limit of 32767, a character of two bytes starts the next piece.
        if (piece.size() + bytes.size() > limit) {
            pieces.append(piece);
            piece.clear();
        }
        piece.append(bytes);
    }
    // An empty text still gives one empty piece, so the list always has an entry.
    if (!piece.isEmpty() || pieces.isEmpty())
        pieces.append(piece);
    return pieces;
}

QByteArray entryBytes(const FolderItem &item)
{
    std::unique_ptr<BinaryStream> in = item.OpenAsBinaryFile(false);
    // Thrown without a section number, which readContainerSections adds when it catches this.
    if (!in)
        throw RuntimeException(QStringLiteral("cannot be opened"));
    return in->Read(in->Length());
}

} // namespace

bool returnMyEndian()
{
    return false;
}

FolderItem containerRoot()
{
    if (!containerModule.theVV)
        throw NilObjectException(QStringLiteral("No container document is open."));
    return containerModule.theVV->Root();
}

// A missing entry, a folder of that name, a failed open and a bad count all end the same way: the
// name is noted and an empty text returned. A stored count of 0 is valid and returns an empty text
// without a note.
QString readVVStringFile(const QString &name)
{
    const FolderItem entry = containerRoot().Child(name);
    QByteArray bytes;
    if (entry.Exists() && !entry.Directory()) {
        if (std::unique_ptr<BinaryStream> in = entry.OpenAsBinaryFile(false))
            bytes = in->Read(in->Length());
    }
    EntryReader reader(bytes);
    qint64 count = 0;
    QString text;
    if (!reader.floatCount(count, "byte count") || !reader.text(count, text)) {
        // Noted once, however often the entry is asked for, so the warning does not repeat it.
        if (!containerModule.missingEntries.contains(name))
            containerModule.missingEntries.append(name);
        return {};
    }
    return text;
}

void saveVVStringFile(const QString &name, const QString &text)
{
    const FolderItem entry = containerRoot().Child(name);
    std::unique_ptr<BinaryStream> out = entry.CreateBinaryFile(QStringLiteral("binary"));
    if (!out)
        throw RuntimeException(QStringLiteral("Nilfile error: ") + name);
    // The count is of encoded bytes, so the text is converted before it is measured.
    const QByteArray bytes = text.toUtf8();
    QByteArray entryBytes;
    putFloat(entryBytes, bytes.size());
    out->Write(entryBytes + bytes);
    // A failed close counts as a failed write and stops the save.
    if (!out->Close())
        throw RuntimeException(QStringLiteral("Nilfile error: ") + name);
}

void readVersionVV()
{
    const QString version = readVVStringFile(QStringLiteral("version.bin"));
    // The entry is two words with a blank between them: "X 1.1" gives the platform "X" and the
    // version "1.1".
    fileModule.platform = fieldOf(version, QLatin1Char(' '), 1);
    fileModule.version = fieldOf(version, QLatin1Char(' '), 2);
}

QString decodeSectionEntry(const QByteArray &bytes, bool wide, containerSection &section)
{
    EntryReader in(bytes);
    int length = 0;
    qint64 count = 0;
    if (!in.unsignedByte(length, "name length") || !in.count(length, count, "name length") ||
        !in.text(count, section.name) || !in.signedByte(section.kind, "section kind"))
        return in.fault();
    // Any other kind ends here without a fault, giving a section with a name but no text.
    if (section.kind != 0)
        return {};
    // The narrow form stores no scroll position, so that field keeps its initial value.
    const bool positions =
        wide ? in.int32(section.selStart, "selection") && in.int32(section.selLength, "selection") &&
                   in.int32(section.scrollPosition, "scroll position")
             : in.int16(section.selStart, "selection") && in.int16(section.selLength, "selection");
    if (!positions)
        return in.fault();
    // No count of runs is stored: they follow one another until the bytes are used up. The number
    // serves only the fault text.
    for (int run = 1; !in.atEnd(); ++run) {
        StyleRun style;
        if (!readRun(in, wide, style))
            return QStringLiteral("style run %1 %2").arg(run).arg(in.fault());
        section.runs.AppendStyleRun(style);
    }
    return {};
}

QByteArray encodeSectionEntry(const TextClass &section, bool wide, QString *fault)
{
    const QByteArray name = section.name.toUtf8();
    if (name.size() > kLongestName) {
        // The empty result alone does not mark a failure. Callers look at the fault text.
        if (fault)
            *fault = QStringLiteral("The section name \"%1\" is too long for this format.").arg(section.name);
        return {};
    }
    StyledText runs;
    // A section without styled text is written as one run holding its plain text.
    if (section.sText) {
        runs = *section.sText;
    } else {
        StyleRun plain;
        plain.setText(section.text);
        runs.AppendStyleRun(plain);
    }
    const QString text = runs.Text();
    // Start and end are converted separately and the length is their difference; sectionRecord
    // does the same in the other direction.
    const int start = filePosition(text, section.selStart);
    const int end = filePosition(text, section.selStart + qMax(0, section.selLength));

    QByteArray out;
    out.append(char(name.size()));
    out.append(name);
    // Kind 0, the one for which decodeSectionEntry goes on to read positions and runs.
    out.append(char(0));
    if (wide) {
        putInt32(out, start);
        putInt32(out, end - start);
        putInt32(out, section.scrollPosition);
    } else {
        // A selection beyond the 16-bit fields is the only thing lost.
        putInt16(out, qMin(start, kLargest16));
        // The end is held to 32767 as well: a start of 32000 with 2000 selected stores a length of
        // 767.
        putInt16(out, qMin(end - start, kLargest16 - qMin(start, kLargest16)));
    }
    for (int i = 0; i < runs.StyleRunCount(); ++i) {
        const StyleRun run = runs.StyleRun(i);
        // Empty runs are left out, so a section without text consists of its name, kind and
        // positions.
        if (run.Text().isEmpty())
            continue;
        const QByteArray font = run.Font().toUtf8();
        // A narrow text length has 16 bits, so 40000 ASCII characters become runs of 32767 and
        // 7233 bytes. The wide form needs no cutting.
        const QList<QByteArray> pieces =
            wide ? QList<QByteArray>{run.Text().toUtf8()} : textPieces(run.Text(), kLargest16);
        for (const QByteArray &piece : pieces) {
            out.append(char(run.Bold() ? 1 : 0));
            out.append(char(run.Italic() ? 1 : 0));
            out.append(char(run.Underline() ? 1 : 0));
            putInt16(out, run.Size());
            out.append(char(run.TextColor().Red()));
            out.append(char(run.TextColor().Green()));
            out.append(char(run.TextColor().Blue()));
            // The font's length is a float while the text's is an integer, just as readRun expects
            // them.
            putFloat(out, font.size());
            out.append(font);
            if (wide)
                putInt32(out, int(piece.size()));
            else
                putInt16(out, int(piece.size()));
            out.append(piece);
        }
    }
    return out;
}

QString decodeStyleEntry(const QByteArray &bytes, styleClass &style)
{
    EntryReader in(bytes);
    int length = 0;
    qint64 count = 0;
    QString name, properties;
    if (!in.unsignedByte(length, "name length") || !in.count(length, count, "name length") ||
        !in.text(count, name) || !in.unsignedByte(length, "properties length") ||
        !in.count(length, count, "properties length") || !in.text(count, properties))
        return in.fault();
    // Reached only when the whole entry could be read, so a fault leaves the style untouched. The
    // name is set last, so the entry's own name stands whatever the properties line did.
    readStyleLine(style, properties);
    style.name = name;
    return {};
}

QByteArray encodeStyleEntry(const styleClass &style, QString *fault)
{
    const QByteArray name = style.name.toUtf8();
    const QByteArray properties = styleLine(style).toUtf8();
    // Both parts have a single length byte, and each is measured after conversion to UTF-8.
    if (name.size() > kLongestName || properties.size() > kLongestName) {
        if (fault)
            *fault = QStringLiteral("The style \"%1\" is too long for this format.").arg(style.name);
        return {};
    }
    QByteArray out;
    out.append(char(name.size()));
    out.append(name);
    out.append(char(properties.size()));
    out.append(properties);
    return out;
}

std::shared_ptr<TextClass> sectionRecord(const containerSection &entry)
{
    auto section = std::make_shared<TextClass>();
    section->name = entry.name;
    section->sText = std::make_shared<StyledText>(entry.runs);
    section->text = entry.runs.Text();
    // Negative positions from the file count as 0. The sum below is made in 64 bits, since two
    // large 32-bit values would overflow an int.
    const qint64 start = qMax(0, entry.selStart);
    const qint64 end = start + qMax(0, entry.selLength);
    section->selStart = memoryPosition(section->text, int(start));
    // Uses the start already converted, so selStart must be set first.
    section->selLength = memoryPosition(section->text, int(qMin<qint64>(end, INT_MAX))) - section->selStart;
    section->scrollPosition = qMax(0, entry.scrollPosition);
    return section;
}

void readContainerSections(DocumentModel &doc, documentHost &host, bool wide)
{
    const FolderItem folder = containerRoot().Child(QStringLiteral("section_texts"));
    // The sections are gathered aside, and the document's own are replaced only after the last
    // entry was read. A damaged entry thus leaves them in place.
    QList<std::shared_ptr<TextClass>> sections;
    const int count = folder.Directory() ? folder.Count() : 0;
    for (int i = 1; i <= count; ++i) {
        const std::optional<FolderItem> item = folder.Item(i);
        QString fault;
        containerSection entry;
        // A failed open is turned into a fault text here, so it is reported with the entry's
        // number and name like any other damage.
        try {
            fault = item ? decodeSectionEntry(entryBytes(*item), wide, entry) : QStringLiteral("is missing");
        } catch (const RuntimeException &e) {
            fault = e.Message();
        }
        if (!fault.isEmpty())
            throw RuntimeException(
                QStringLiteral("Sorry, this document is damaged: its section entry %1 (\"%2\") %3.")
                    .arg(i)
                    .arg(item ? item->Name() : QString(), fault));
        sections.append(sectionRecord(entry));
    }
    replaceSections(doc, host, sections);
}

void writeContainerEntry(const FolderItem &folder, qsizetype number, const QByteArray &bytes)
{
    const QString name = QString::number(number) + QStringLiteral(".bin");
    std::unique_ptr<BinaryStream> out = folder.Child(name).CreateBinaryFile(QStringLiteral("binary"));
    if (!out)
        throw RuntimeException(QStringLiteral("Nilfile error: ") + name);
    out->Write(bytes);
    if (!out->Close())
        throw RuntimeException(QStringLiteral("Nilfile error: ") + name);
}

void writeContainerSections(const DocumentModel &w, bool wide)
{
    const FolderItem folder = containerRoot().Child(QStringLiteral("section_texts"));
    if (!folder.CreateAsFolder())
        throw RuntimeException(QStringLiteral("Nilfile error: section_texts"));
    // Stands in for a null place in the list, so an entry is still written there and later
    // sections keep their numbers.
    static const TextClass kEmptySection;
    // Place 0 holds no section to store. Starting at 1 also makes the first entry "1.bin".
    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        QString fault;
        const QByteArray bytes =
            encodeSectionEntry(w.theText.at(i) ? *w.theText.at(i) : kEmptySection, wide, &fault);
        // Thrown before this section's entry is created; saveContainerDocument catches it and
        // returns the text.
        if (!fault.isEmpty())
            throw RuntimeException(fault);
        writeContainerEntry(folder, i, bytes);
        checkProgress();
    }
}
