#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Bytes 0x80 to 0xFF of Mac OS Roman (the table with the euro sign at 0xDB and
// the Apple logo at 0xF0 in the private use area).
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Bytes 0x80 to 0x9F of Windows-1252; 0xA0 to 0xFF are Latin-1. The five bytes
// Windows leaves undefined stand for the C1 control of the same number.
constexpr std::array<char16_t, 32> kWindows1252C1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

using ReverseEntry = std::pair<char16_t, uchar>;

template <size_t N>
std::array<ReverseEntry, N> reverseTable(const std::array<char16_t, N> &forward, uchar first)
{
    std::array<ReverseEntry, N> table{};
    for (size_t i = 0; i < N; ++i)
        table[i] = {forward[i], uchar(first + i)};
    std::sort(table.begin(), table.end());
    return table;
}

template <size_t N> int lookUp(const std::array<ReverseEntry, N> &table, char32_t c)
{
    if (c > 0xFFFF)
        return -1;
    const auto it = std::lower_bound(table.begin(), table.end(), ReverseEntry{char16_t(c), 0});
    return it != table.end() && it->first == c ? it->second : -1;
}

// The byte for a character in an 8-bit encoding, -1 when it has none.
int singleByteFor(char32_t c, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::ASCII:
        return c < 0x80 ? int(c) : -1;
    case TextEncoding::Latin1:
        return c < 0x100 ? int(c) : -1;
    case TextEncoding::MacRoman: {
        static const auto table = reverseTable(kMacRomanHigh, 0x80);
        return c < 0x80 ? int(c) : lookUp(table, c);
    }
    case TextEncoding::WindowsLatin1: {
        static const auto table = reverseTable(kWindows1252C1, 0x80);
        if (c < 0x80 || (c >= 0xA0 && c < 0x100))
            return int(c);
        return lookUp(table, c);
    }
    default:
        return -1;
    }
}

char32_t singleByteChar(uchar b, TextEncoding encoding)
{
    if (b < 0x80)
        return b;
    switch (encoding) {
    case TextEncoding::MacRoman:
        return kMacRomanHigh[b - 0x80];
    case TextEncoding::WindowsLatin1:
        return b < 0xA0 ? kWindows1252C1[b - 0x80] : b;
    case TextEncoding::Latin1:
        return b;
    default:
        return kReplacement;
    }
}

void appendCodePoint(QString &out, char32_t c)
{
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

// Where the run of ASCII bytes from i ends, looked at eight bytes at a time:
// most text is ASCII, and a word list or a novel is a few megabytes of it.
qsizetype asciiRunEnd(const uchar *s, qsizetype i, qsizetype n)
{
    constexpr quint64 kHighBits = 0x8080808080808080ull;
    while (i + 8 <= n) {
        quint64 eight;
        std::memcpy(&eight, s + i, sizeof eight);
        if (eight & kHighBits)
            break;
        i += 8;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    return i;
}

// Walks UTF-8 the way the Unicode standard recommends for replacement: every
// maximal ill-formed subpart becomes one U+FFFD. Returns whether all was valid.
// The text is written straight into room made once: UTF-8 never takes fewer
// bytes than UTF-16 takes units, a replacement included.
bool walkUtf8(const QByteArray &bytes, qsizetype start, QString *out)
{
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    char16_t *begin = nullptr;
    char16_t *dst = nullptr;
    if (out) {
        const qsizetype had = out->size();
        out->resize(had + std::max<qsizetype>(n - start, 0));
        begin = reinterpret_cast<char16_t *>(out->data());
        dst = begin + had;
    }
    bool valid = true;
    qsizetype i = start;
    while (i < n) {
        const uchar b = s[i];
        if (b < 0x80) {
            const qsizetype end = asciiRunEnd(s, i, n);
            if (dst)
                dst = std::copy(s + i, s + end, dst);
            i = end;
            continue;
        }
        int need = 0;
        uchar low = 0x80, high = 0xBF;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            c = b & 0x0F;
            if (b == 0xE0)
                low = 0xA0; // overlong below U+0800
            else if (b == 0xED)
                high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            c = b & 0x07;
            if (b == 0xF0)
                low = 0x90; // overlong below U+10000
            else if (b == 0xF4)
                high = 0x8F; // above U+10FFFF
        }
        qsizetype j = i + 1;
        bool complete = need > 0;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n || s[j] < low || s[j] > high) {
                complete = false;
                break;
            }
            c = (c << 6) | (s[j] & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        if (!complete)
            valid = false;
        if (dst) {
            const char32_t shown = complete ? c : kReplacement;
            if (shown > 0xFFFF) {
                *dst++ = QChar::highSurrogate(shown);
                *dst++ = QChar::lowSurrogate(shown);
            } else {
                *dst++ = char16_t(shown);
            }
        }
        i = j;
    }
    if (out)
        out->truncate(dst - begin);
    return valid;
}

bool startsWith(const QByteArray &bytes, std::initializer_list<uchar> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (uchar b : prefix)
        if (uchar(bytes[i++]) != b)
            return false;
    return true;
}

quint32 unitAt(const uchar *s, int size, bool bigEndian)
{
    quint32 v = 0;
    for (int k = 0; k < size; ++k)
        v |= quint32(s[k]) << (8 * (bigEndian ? size - 1 - k : k));
    return v;
}

QString decodeUtf16(const QByteArray &bytes, qsizetype start, bool bigEndian)
{
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve((n - start) / 2 + 1);
    qsizetype i = start;
    while (i + 1 < n) {
        const char16_t u = char16_t(unitAt(s + i, 2, bigEndian));
        i += 2;
        if (QChar::isHighSurrogate(u) && i + 1 < n) {
            const char16_t next = char16_t(unitAt(s + i, 2, bigEndian));
            if (QChar::isLowSurrogate(next)) {
                out += QChar(u);
                out += QChar(next);
                i += 2;
                continue;
            }
        }
        out += QChar::isSurrogate(u) ? QChar(char16_t(kReplacement)) : QChar(u);
    }
    if (i < n)
        out += QChar(char16_t(kReplacement));
    return out;
}

QString decodeUtf32(const QByteArray &bytes, qsizetype start, bool bigEndian)
{
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve((n - start) / 4 + 1);
    qsizetype i = start;
    for (; i + 3 < n; i += 4) {
        const char32_t c = unitAt(s + i, 4, bigEndian);
        const bool bad = c > kLastCodePoint || (c >= 0xD800 && c <= 0xDFFF);
        appendCodePoint(out, bad ? kReplacement : c);
    }
    if (i < n)
        out += QChar(char16_t(kReplacement));
    return out;
}

// Where the text starts after a byte-order mark of the given unit size and order.
qsizetype afterMark(const QByteArray &bytes, int unitSize, bool bigEndian, bool drop)
{
    if (!drop || bytes.size() < unitSize)
        return 0;
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    return unitAt(s, unitSize, bigEndian) == kByteOrderMark ? unitSize : 0;
}

// A control character that no text holds: all below the blank but TAB, the
// line ends and the page break.
bool isBinaryControl(char16_t unit)
{
    return unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r' && unit != u'\f' && unit != u'\v';
}

// UTF-16 without a mark: the head's zero bytes lie mostly on one side of the
// byte pairs, the high bytes of its ASCII and Latin-1 characters (letters, and
// in any script its blanks, digits and line ends); read in that order it is
// well-formed UTF-16, every surrogate paired and no unit 0, which no text
// holds. A character whose low byte is 0 (U+0100, the emoji U+1F600) puts a
// zero on the other side now and then. A pair that the end of the head cuts
// off may still be whole in the file. Text has its blanks and line ends at
// least every few dozen characters and no control characters but the
// layout ones, so a stray zero in a byte text, or a binary header, is not
// taken for it.
std::optional<TextEncoding> unmarkedUtf16(const QByteArray &bytes)
{
    const qsizetype head = std::min(bytes.size(), kTextHeadLength);
    qsizetype zerosAt[2] = {0, 0};
    for (qsizetype i = 0; i < head; ++i)
        if (bytes[i] == '\0')
            ++zerosAt[i % 2];
    if (zerosAt[0] == zerosAt[1])
        return std::nullopt;
    const bool bigEndian = zerosAt[0] > zerosAt[1];
    constexpr qsizetype kMostUnitsPerZero = 64;
    if (std::max(zerosAt[0], zerosAt[1]) * kMostUnitsPerZero < head / 2)
        return std::nullopt;
    const bool whole = head == bytes.size();
    if (whole && head % 2 != 0)
        return std::nullopt;
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i + 1 < head; i += 2) {
        const char16_t unit = char16_t(unitAt(s + i, 2, bigEndian));
        if (unit == 0 || QChar::isLowSurrogate(unit) || isBinaryControl(unit))
            return std::nullopt;
        if (!QChar::isHighSurrogate(unit))
            continue;
        if (i + 3 >= head) {
            if (whole)
                return std::nullopt;
            break;
        }
        if (!QChar::isLowSurrogate(char16_t(unitAt(s + i + 2, 2, bigEndian))))
            return std::nullopt;
        i += 2;
    }
    return bigEndian ? TextEncoding::UTF16BE : TextEncoding::UTF16LE;
}

void appendUnit(QByteArray &out, quint32 v, int size, bool bigEndian)
{
    for (int k = 0; k < size; ++k)
        out += char((v >> (8 * (bigEndian ? size - 1 - k : k))) & 0xFF);
}

} // namespace

QString decodeText(const QByteArray &bytes, TextEncoding encoding, bool dropByteOrderMark)
{
    switch (encoding) {
    case TextEncoding::UTF8: {
        QString out;
        out.reserve(bytes.size());
        const qsizetype start = dropByteOrderMark && startsWith(bytes, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
        walkUtf8(bytes, start, &out);
        return out;
    }
    case TextEncoding::UTF16:
        // The mark decides the order here, so it is always consumed.
        if (startsWith(bytes, {0xFF, 0xFE}))
            return decodeUtf16(bytes, 2, false);
        return decodeUtf16(bytes, startsWith(bytes, {0xFE, 0xFF}) ? 2 : 0, true);
    case TextEncoding::UTF16LE:
        return decodeUtf16(bytes, afterMark(bytes, 2, false, dropByteOrderMark), false);
    case TextEncoding::UTF16BE:
        return decodeUtf16(bytes, afterMark(bytes, 2, true, dropByteOrderMark), true);
    case TextEncoding::UTF32:
        if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
            return decodeUtf32(bytes, 4, false);
        return decodeUtf32(bytes, startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}) ? 4 : 0, true);
    case TextEncoding::UTF32LE:
        return decodeUtf32(bytes, afterMark(bytes, 4, false, dropByteOrderMark), false);
    case TextEncoding::UTF32BE:
        return decodeUtf32(bytes, afterMark(bytes, 4, true, dropByteOrderMark), true);
    case TextEncoding::MacRoman:
    case TextEncoding::WindowsLatin1:
    case TextEncoding::Latin1:
    case TextEncoding::ASCII:
        break;
    }
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(char16_t(singleByteChar(uchar(bytes[i]), encoding)));
    return out;
}

QByteArray encodeText(const QString &text, TextEncoding encoding, bool *ok, qsizetype *lost)
{
    int unitSize = 1;
    bool bigEndian = true;
    bool mark = false;
    switch (encoding) {
    case TextEncoding::UTF16:
        mark = true;
        [[fallthrough]];
    case TextEncoding::UTF16BE:
        unitSize = 2;
        break;
    case TextEncoding::UTF16LE:
        unitSize = 2;
        bigEndian = false;
        break;
    case TextEncoding::UTF32:
        mark = true;
        [[fallthrough]];
    case TextEncoding::UTF32BE:
        unitSize = 4;
        break;
    case TextEncoding::UTF32LE:
        unitSize = 4;
        bigEndian = false;
        break;
    default:
        break;
    }

    QByteArray out;
    out.reserve(text.size() * unitSize + (mark ? unitSize : 0));
    if (mark)
        appendUnit(out, kByteOrderMark, unitSize, bigEndian);
    const qsizetype n = text.size();
    // In these encodings ASCII stands for itself: stretches of it go in
    // whole, the rest character by character.
    const bool asciiAsIs = encoding == TextEncoding::UTF8 || encoding == TextEncoding::ASCII ||
                           encoding == TextEncoding::Latin1 || encoding == TextEncoding::MacRoman ||
                           encoding == TextEncoding::WindowsLatin1;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (asciiAsIs && units[i] < 0x80) {
            qsizetype end = i + 1;
            while (end < n && units[end] < 0x80)
                ++end;
            appendUnitsAsBytes(out, units, i, end);
            i = end - 1;
            continue;
        }
        char32_t c = text[i].unicode();
        bool whole = true;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            whole = false;

        if (whole && encoding == TextEncoding::UTF8) {
            if (c < 0x80) {
                out += char(c);
            } else if (c < 0x800) {
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += char(0xE0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xF0 | (c >> 18));
                out += char(0x80 | ((c >> 12) & 0x3F));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            }
            continue;
        }
        if (whole && unitSize == 2) {
            if (c > 0xFFFF) {
                appendUnit(out, QChar::highSurrogate(c), 2, bigEndian);
                appendUnit(out, QChar::lowSurrogate(c), 2, bigEndian);
            } else {
                appendUnit(out, c, 2, bigEndian);
            }
            continue;
        }
        if (whole && unitSize == 4) {
            appendUnit(out, c, 4, bigEndian);
            continue;
        }
        const int b = whole ? singleByteFor(c, encoding) : -1;
        if (b < 0) {
            appendUnit(out, '?', unitSize, bigEndian);
            if (ok)
                *ok = false;
            if (lost)
                ++*lost;
        } else {
            out += char(b);
        }
    }
    return out;
}

int singleByteCode(char32_t c, TextEncoding encoding)
{
    return singleByteFor(c, encoding);
}

QString ConvertEncoding(const QString &text, TextEncoding encoding)
{
    return decodeText(encodeText(text, encoding), encoding, false);
}

bool isValidUtf8(const QByteArray &bytes)
{
    return walkUtf8(bytes, 0, nullptr);
}

TextEncoding detectTextEncoding(const QByteArray &bytes)
{
    // UTF-32 first: its little-endian mark begins like UTF-16's.
    if (startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return TextEncoding::UTF32BE;
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return TextEncoding::UTF32LE;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return TextEncoding::UTF8;
    if (startsWith(bytes, {0xFE, 0xFF}))
        return TextEncoding::UTF16BE;
    if (startsWith(bytes, {0xFF, 0xFE}))
        return TextEncoding::UTF16LE;
    // Before UTF-8, which takes the zero bytes of ASCII in UTF-16 as valid.
    if (const std::optional<TextEncoding> utf16 = unmarkedUtf16(bytes))
        return *utf16;
    if (isValidUtf8(bytes))
        return TextEncoding::UTF8;
    // Classic Mac files end their lines in CR alone.
    if (bytes.contains('\r') && !bytes.contains('\n'))
        return TextEncoding::MacRoman;
    return TextEncoding::WindowsLatin1;
}

bool looksBinary(const QByteArray &bytes)
{
    const QByteArray head =
        QByteArray::fromRawData(bytes.constData(), std::min(bytes.size(), kTextHeadLength));
    if (!head.contains('\0'))
        return false;
    switch (detectTextEncoding(head)) {
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
    case TextEncoding::UTF32LE:
    case TextEncoding::UTF32BE:
        return false;
    default:
        return true;
    }
}

QString textEncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF8:
        return QStringLiteral("UTF-8");
    case TextEncoding::UTF16:
        return QStringLiteral("UTF-16");
    case TextEncoding::UTF16LE:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::UTF16BE:
        return QStringLiteral("UTF-16BE");
    case TextEncoding::UTF32:
        return QStringLiteral("UTF-32");
    case TextEncoding::UTF32LE:
        return QStringLiteral("UTF-32LE");
    case TextEncoding::UTF32BE:
        return QStringLiteral("UTF-32BE");
    case TextEncoding::MacRoman:
        return QStringLiteral("macintosh");
    case TextEncoding::WindowsLatin1:
        return QStringLiteral("windows-1252");
    case TextEncoding::Latin1:
        return QStringLiteral("ISO-8859-1");
    case TextEncoding::ASCII:
        return QStringLiteral("US-ASCII");
    }
    return {};
}

int textEncodingUnitSize(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF16:
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
        return 2;
    case TextEncoding::UTF32:
    case TextEncoding::UTF32LE:
    case TextEncoding::UTF32BE:
        return 4;
    default:
        return 1;
    }
}

void appendUnitsAsBytes(QByteArray &out, const char16_t *units, qsizetype from, qsizetype end)
{
    const qsizetype at = out.size();
    out.resize(at + (end - from));
    char *to = out.data() + at;
    for (qsizetype k = from; k < end; ++k)
        *to++ = char(units[k]);
}
