/*
 * Turns outside text files into styled text and decides which files qualify. readPlainTextFile
 * does the main work: it refuses by size and by the file's head before reading everything, detects
 * the encoding from the whole content, then rewinds, decodes and makes the result one run. The
 * tests on names, type codes and leading bytes sort files by kind, and two further helpers keep
 * section names distinct and replace tabs.
 */
#include "storage/documentImport.h"

#include "core/DocumentModel.h"
#include "core/TextClass.h"
#include "platform/regularFile.h"
#include "platform/StyleRun.h"
#include "platform/TextEncoding.h"

#include <QFile>

namespace {

constexpr QChar kTab(9);
constexpr QChar kCR(13);
constexpr QChar kLF(10);
// Where a PalmDOC database keeps its type and creator.
constexpr qsizetype kPalmTypeOffset = 60;

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// Where a piece of UTF-8 may end: before a sequence that the piece does
// not hold whole.
qsizetype wholeUtf8(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    qsizetype lead = n;
    // Steps back over trailing continuation bytes, four at most, which is enough to reach a
    // sequence's lead byte and bounds the walk on malformed input.
    while (lead > 0 && n - lead < 4 && (uchar(bytes[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return n;
    const uchar first = uchar(bytes[lead - 1]);
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    // For a piece of 5 bytes ending in E2 82, the lead byte sits at index 3 and announces 3 bytes,
    // but only 2 are there, so the cut falls at 3.
    return n - (lead - 1) < length ? lead - 1 : n;
}

// The device's text in the encoding, decoded a piece at a time, so the
// file's bytes and its text are never held whole together. UTF-16 and
// UTF-32, rare in files of that size, are decoded whole.
QString decodedText(QFile &device, TextEncoding encoding)
{
    const bool utf8 = encoding == TextEncoding::UTF8;
    const bool singleByte = encoding == TextEncoding::MacRoman || encoding == TextEncoding::WindowsLatin1 ||
                            encoding == TextEncoding::Latin1 || encoding == TextEncoding::ASCII;
    if (!utf8 && !singleByte)
        return decodeText(device.readAll(), encoding);
    constexpr qint64 kPiece = 1 << 22;
    QString text;
    // A byte gives one UTF-16 unit at most.
    text.reserve(qsizetype(device.size()));
    QByteArray piece;
    bool first = true;
    while (!device.atEnd()) {
        piece += device.read(kPiece);
        // The last piece is taken whole. Before that, up to three bytes of an unfinished sequence
        // stay in piece and lead the next read.
        const qsizetype end = utf8 && !device.atEnd() ? wholeUtf8(piece) : piece.size();
        text += decodeText(piece.left(end), encoding, first);
        piece.remove(0, end);
        first = false;
    }
    if (!piece.isEmpty())
        text += decodeText(piece, encoding, first);
    return text;
}

QString modelLineEnds(QString text)
{
    // Pairs go first; replacing single LFs first would turn each CR LF into two CRs.
    text.replace(QStringLiteral("\r\n"), QString(kCR));
    text.replace(kLF, kCR);
    return text;
}

} // namespace

QString checkNameMatch(const DocumentModel &w, const QString &wantedName)
{
    QString candidate = wantedName;
    int clashes = 0;
    for (qsizetype j = 1; j < w.theText.size();) {
        const auto &section = w.theText.at(j);
        if (section && section->name.compare(candidate, Qt::CaseInsensitive) == 0) {
            ++clashes;
            candidate = wantedName + u' ' + QString::number(clashes);
            // A section already passed may bear the new candidate, so the search starts over. With
            // "Notes" and "Notes 1" present, a wanted "Notes" clashes twice and ends as "Notes 2".
            j = 1;
        } else {
            ++j;
        }
    }
    return candidate;
}

void replaceTabs(StyledText &styled, const QString &tabWidth)
{
    if (tabWidth == QLatin1String("<tab>") || !styled.Text().contains(kTab))
        return;
    StyledText replaced;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        StyleRun run = styled.StyleRun(i);
        run.setText(run.Text().replace(kTab, tabWidth));
        replaced.AppendStyleRun(run);
    }
    styled = replaced;
}

std::optional<StyledText> readPlainTextFile(const FolderItem &file, const QString &font, int size,
                                            PlainTextRefusal *why)
{
    const auto refuse = [why](PlainTextRefusal refusal) {
        if (why)
            *why = refusal;
        return std::nullopt;
    };
    // Clears *why up front, so that it reads None on success.
    refuse(PlainTextRefusal::None);
    QFile device(file.NativePath());
    if (!openRegularFile(device))
        return refuse(PlainTextRefusal::Unreadable);
    if (device.size() > kLargestTextFile)
        return refuse(PlainTextRefusal::TooLarge);
    // Peeking leaves the read position at the start, so the full read below still sees these
    // bytes.
    if (looksBinary(device.peek(kTextHeadLength)))
        return refuse(PlainTextRefusal::NotText);
    // The encoding is told from the whole file, the text read once it is.
    const TextEncoding encoding = detectTextEncoding(device.readAll());
    // The detection read ran to the end of the file, so decoding needs the position set back.
    if (!device.seek(0))
        return refuse(PlainTextRefusal::Unreadable);
    StyleRun run;
    run.setFont(font);
    run.setSize(size);
    run.setText(modelLineEnds(decodedText(device, encoding)));
    StyledText styled;
    styled.AppendStyleRun(run);
    return styled;
}

bool isRTFName(const QString &name)
{
    return endsWith(name, ".rtf") || endsWith(name, ".rtfd");
}

bool isPalmDOCFile(const FolderItem &file)
{
    const QString name = file.Name();
    if (endsWith(name, ".pdb") || endsWith(name, ".doc") || endsWith(name, ".prc"))
        return true;
    const QString type = file.MacType();
    if (type.compare(QLatin1String("PRC "), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("BINA"), Qt::CaseInsensitive) == 0)
        return true;
    // The file is opened only when neither its name nor its type code has settled the matter.
    QFile device(file.NativePath());
    if (!openRegularFile(device))
        return false;
    const QByteArray head = device.read(kPalmTypeOffset + 8);
    return head.size() == kPalmTypeOffset + 8 && head.mid(kPalmTypeOffset, 8) == "TEXtREAd";
}

bool isImportableText(const FolderItem &item)
{
    if (item.Directory() || !item.Visible() || !item.Exists())
        return false;
    const QString name = item.Name();
    if (endsWith(name, ".txt") || endsWith(name, ".text") || endsWith(name, ".ascii") ||
        endsWith(name, ".md"))
        return true;
    // A "TEXT" code alone is not enough, since a PalmDOC database may carry it too; the extensions
    // above are accepted without that check.
    return item.MacType().compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 && !isPalmDOCFile(item);
}
