/*
 * Holds the formatting state of an RTF group and turns the document's 8-bit characters into
 * Unicode. SetEncoding translates code-page words and font character sets into an internal
 * encoding number, which Decode then uses to find a decoder. Unicode escapes bypass that number,
 * and rtfDecodeBytes takes one as an argument, so it can decode whole byte strings without a
 * state.
 */
#include "export/RtfState.h"

#include "platform/CodePages.h"
#include "platform/textFunctions.h"

namespace {

constexpr int kMacRoman = 0;

const CodePageDecoder *decoderFor(int encoding)
{
    // The result can be null, so callers test it before use.
    return CodePageDecoder::forEncoding(encoding <= 0 ? kMacRoman : encoding);
}

// "\ansicpg1251" gives 1282. An unlisted page gives -1 rather than 0, since 0 already means Mac
// Roman.
int windowsCodePageEncoding(int codePage)
{
    static const struct
    {
        int codePage;
        int encoding;
    } kCodePages[] = {{860, 1045},  {862, 1047},  {863, 1048},  {864, 1049},  {865, 1050},  {866, 1051},
                      {874, 1053},  {932, 1056},  {936, 1057},  {949, 1058},  {950, 1059},  {1250, 1281},
                      {1251, 1282}, {1252, 1280}, {1253, 1283}, {1254, 1284}, {1255, 1285}, {1256, 1286},
                      {1257, 1287}, {1258, 1288}, {1361, 1296}};
    for (const auto &entry : kCodePages) {
        if (entry.codePage == codePage)
            return entry.encoding;
    }
    return -1;
}

int characterSetEncoding(int characterSet)
{
    switch (characterSet) {
    case 0:
        return 1280;
    case 77:
        return kMacRoman;
    case 136:
        return 2563;
    default:
        return -1;
    }
}

} // namespace

RtfState::RtfState() : font(QStringLiteral("System"))
{
    SetPlain();
}

RtfState &RtfState::operator=(const RtfState &other)
{
    if (this == &other)
        return *this;
    // Members are copied by hand, while the copy constructor and the moves are defaulted. A new
    // member must be added here too, or assignment alone would lose it.
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    if (!font.isSharedWith(other.font))
        font = other.font;
    textsize = other.textsize;
    outline = other.outline;
    shadow = other.shadow;
    foregroundcolor = other.foregroundcolor;
    backgroundcolor = other.backgroundcolor;
    expanded = other.expanded;
    encoding = other.encoding;
    capitals = other.capitals;
    smallcapitals = other.smallcapitals;
    alignment = other.alignment;
    nativeencoding = other.nativeencoding;
    unicodeSkip = other.unicodeSkip;
    return *this;
}

void RtfState::SetPlain()
{
    bold = false;
    italic = false;
    underline = false;
    outline = false;
    shadow = false;
    capitals = false;
    smallcapitals = false;
    expanded = 0.0;
}

QString RtfState::Decode(int code) const
{
    const CodePageDecoder *decoder = decoderFor(encoding);
    if (!decoder)
        return {};
    return decoder->decode(QByteArray(1, char(code & 0xFF)));
}

void RtfState::SetEncoding(const QString &kind, int value)
{
    int chosen = -1;
    if (kind.compare(u"mac", Qt::CaseInsensitive) == 0)
        chosen = kMacRoman;
    else if (kind.compare(u"ansi", Qt::CaseInsensitive) == 0 ||
             kind.compare(u"pc", Qt::CaseInsensitive) == 0 || kind.compare(u"pca", Qt::CaseInsensitive) == 0)
        chosen = 1280;
    else if (kind.compare(u"ansicpg", Qt::CaseInsensitive) == 0)
        chosen = windowsCodePageEncoding(value);
    else if (kind.compare(u"fcharset", Qt::CaseInsensitive) == 0)
        chosen = characterSetEncoding(value);
    // The test admits 0, because Mac Roman is a real choice; only -1 means that nothing was
    // recognised, as for "deflang", which matches no branch above.
    if (chosen >= 0)
        encoding = chosen;
}

QString RtfState::DecodeUnicode(int code) const
{
    qint64 point = code;
    if (point < 0)
        point += 65536;
    // Zero yields no text, so no null character gets into the output.
    if (point == 0)
        return {};
    if (point < 0 || point > 0x10FFFF)
        return QString(QChar::ReplacementCharacter);
    // Half of a surrogate pair stays a UTF-16 unit: the reader joins the
    // pair RTF writes as two escapes.
    if (point >= 0xD800 && point <= 0xDFFF)
        return QString(QChar(char16_t(point)));
    // Not through a decoder, which would drop U+FEFF as a byte-order mark.
    return Chr(int(point));
}

QString rtfDecodeBytes(int encoding, const QByteArray &bytes)
{
    QString text;
    int start = 0;
    const CodePageDecoder *decoder = nullptr;
    for (int i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes.at(i));
        // ASCII bytes are only passed over here; start marks where the run not yet copied begins.
        if (byte < 128)
            continue;
        text += QLatin1StringView(bytes.constData() + start, i - start);
        // Looked up at the first byte above 127, so plain ASCII needs no decoder.
        if (!decoder)
            decoder = decoderFor(encoding);
        if (!decoder) {
            // Without a decoder this byte is dropped, while the ASCII around it is kept.
            start = i + 1;
            continue;
        }
        int length = 1;
        // A lead byte at the very end has no partner and is decoded alone.
        if (decoder->isDoubleByte() && decoder->isLeadByte(byte) && i + 1 < bytes.size())
            length = 2;
        text += decoder->decode(bytes.mid(i, length));
        // Steps over the trail byte, which may itself be below 128: in code page 932 the 0x5C of
        // 0x83 0x5C must not come out as a backslash.
        i += length - 1;
        start = i + 1;
    }
    // Copies the ASCII run behind the last high byte, or the whole input if there was none.
    text += QLatin1StringView(bytes.constData() + start, bytes.size() - start);
    return text;
}
