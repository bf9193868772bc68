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

// How one reading of a file's head fares as text. A real text has its blanks
// and line ends where they read as such, its letters in one script or a few
// (the East Asian ones counting as one), and no control character but the
// layout ones; a wrong reading of the same bytes puts blanks and line ends
// inside other characters, mixes scripts from one letter to the next and
// meets characters no text holds.
struct TextReading
{
    bool plausible = true;  // reads as text, with nothing that no text holds
    qsizetype evidence = 0; // what a wrong reading seldom gives
    qsizetype oddities = 0; // what a right reading seldom gives
    qsizetype letters = 0;
    qsizetype merit() const { return evidence - oddities; }
};

// A few letters with nothing against them say too little to tell one reading
// from another; this many do.
constexpr qsizetype kFewestLetters = 4;
// Zero bytes that stand this many units apart or more are strays in a byte
// text, unless blanks, line ends or Latin letters read as such explain them.
constexpr qsizetype kMostUnitsPerZero = 64;

bool isLayoutControl(char32_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isNoncharacter(char32_t c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The script a letter counts in: Chinese, Japanese and Korean text mixes its
// ideographs, kana and Hangul freely.
QChar::Script letterScript(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    switch (script) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
        return QChar::Script_Han;
    default:
        return script;
    }
}

// Counts a letter, and a change of script from the letter before it.
void noteLetter(TextReading &reading, char32_t c, QChar::Script &lastScript)
{
    ++reading.letters;
    const QChar::Script script = letterScript(c);
    if (script == QChar::Script_Common || script == QChar::Script_Inherited)
        return;
    if (lastScript != QChar::Script_Unknown && script != lastScript)
        ++reading.oddities;
    lastScript = script;
}

// The head read as UTF-16 in one order. Blanks, line ends and ASCII that read
// as such, and surrogates that pair, are the evidence; a unit 0, a control
// character, a lone surrogate, a noncharacter or an unassigned character
// rule the reading out. Unless the head is the whole file, a pair that its
// end cuts off may still be whole in the file.
TextReading readAsUtf16(const QByteArray &bytes, qsizetype head, bool bigEndian, bool whole)
{
    TextReading reading;
    if (whole && head % 2 != 0) {
        reading.plausible = false;
        return reading;
    }
    qsizetype zeros = 0;
    for (qsizetype i = 0; i < head; ++i)
        zeros += bytes[i] == '\0' ? 1 : 0;
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    QChar::Script lastScript = QChar::Script_Unknown;
    const qsizetype units = head / 2;
    for (qsizetype i = 0; i + 1 < head; i += 2) {
        const char16_t unit = char16_t(unitAt(s + i, 2, bigEndian));
        if (QChar::isHighSurrogate(unit)) {
            if (i + 3 >= head) {
                reading.plausible = !whole;
                break;
            }
            const char16_t low = char16_t(unitAt(s + i + 2, 2, bigEndian));
            if (!QChar::isLowSurrogate(low) || isNoncharacter(QChar::surrogateToUcs4(unit, low))) {
                reading.plausible = false;
                break;
            }
            ++reading.evidence;
            const char32_t c = QChar::surrogateToUcs4(unit, low);
            if (QChar::category(c) == QChar::Other_PrivateUse)
                ++reading.oddities;
            else if (QChar::isLetter(c))
                noteLetter(reading, c, lastScript);
            i += 2;
            continue;
        }
        const QChar::Category category = QChar::category(char32_t(unit));
        if (unit == 0 || QChar::isLowSurrogate(unit) || isNoncharacter(unit) ||
            category == QChar::Other_NotAssigned ||
            (category == QChar::Other_Control && !isLayoutControl(unit))) {
            reading.plausible = false;
            break;
        }
        if (isLayoutControl(unit) || (unit >= 0x20 && unit < 0x7F))
            ++reading.evidence;
        if (category == QChar::Other_PrivateUse)
            ++reading.oddities;
        else if (QChar::isLetter(unit))
            noteLetter(reading, unit, lastScript);
    }
    const bool denseZeros = zeros * kMostUnitsPerZero >= units;
    reading.plausible =
        reading.plausible && reading.merit() >= 0 &&
        (reading.merit() > 0 || (reading.letters >= kFewestLetters && (zeros == 0 || denseZeros)));
    return reading;
}

// The head read a byte a character in an encoding that decodes every byte.
// Blanks and line ends are the evidence; control characters, symbols and a
// capital straight after a small letter are what UTF-16 read a byte at a
// time gives, and prose seldom holds.
TextReading readAsBytes(const QByteArray &bytes, qsizetype head, TextEncoding encoding)
{
    TextReading reading;
    const QString text = decodeText(QByteArray::fromRawData(bytes.constData(), head), encoding, false);
    bool afterSmallLetter = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || isLayoutControl(u)) {
            ++reading.evidence;
        } else if (c.category() == QChar::Other_Control) {
            ++reading.oddities;
        } else if (u >= 0x80) {
            switch (c.category()) {
            case QChar::Symbol_Math:
            case QChar::Symbol_Modifier:
            case QChar::Symbol_Other:
            case QChar::Number_Other:
            case QChar::Other_Format:
            case QChar::Other_PrivateUse:
                ++reading.oddities;
                break;
            default:
                break;
            }
        }
        if (afterSmallLetter && c.isUpper())
            ++reading.oddities;
        afterSmallLetter = c.isLower();
        if (c.isLetter())
            ++reading.letters;
    }
    return reading;
}

// Classic Mac files end their lines in CR alone.
TextEncoding byteEncoding(const QByteArray &bytes)
{
    return bytes.contains('\r') && !bytes.contains('\n') ? TextEncoding::MacRoman
                                                         : TextEncoding::WindowsLatin1;
}

// UTF-16 without a mark, in the order whose reading of the head is the more
// plausible text (the one with more zero bytes where the high bytes of Latin
// letters stand when the two are alike). A head with zero bytes that neither
// order reads as text is no text at all; one without them is UTF-16 only
// when that reads as better text than its bytes one at a time do.
std::optional<TextEncoding> unmarkedUtf16(const QByteArray &bytes, bool whole)
{
    const qsizetype head = std::min(bytes.size(), kTextHeadLength);
    const TextReading little = readAsUtf16(bytes, head, false, whole);
    const TextReading big = readAsUtf16(bytes, head, true, whole);
    if (!little.plausible && !big.plausible)
        return std::nullopt;
    bool bigEndian = big.plausible;
    if (little.plausible && big.plausible && little.merit() == big.merit()) {
        qsizetype zerosAt[2] = {0, 0};
        for (qsizetype i = 0; i < head; ++i)
            zerosAt[i % 2] += bytes[i] == '\0' ? 1 : 0;
        bigEndian = zerosAt[0] > zerosAt[1];
    } else if (little.plausible && big.plausible) {
        bigEndian = big.merit() > little.merit();
    }
    const TextReading &chosen = bigEndian ? big : little;
    const bool zerosInHead = QByteArrayView(bytes.constData(), head).contains('\0');
    if (!zerosInHead && chosen.merit() <= readAsBytes(bytes, head, byteEncoding(bytes)).merit())
        return std::nullopt;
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
    // UTF-8 takes the zero bytes of ASCII in UTF-16 as valid, so a head
    // with zero bytes is tried as UTF-16 first; valid UTF-8 without them is
    // UTF-8.
    const bool zerosInHead =
        QByteArrayView(bytes.constData(), std::min(bytes.size(), kTextHeadLength)).contains('\0');
    if (!zerosInHead && isValidUtf8(bytes))
        return TextEncoding::UTF8;
    if (const std::optional<TextEncoding> utf16 = unmarkedUtf16(bytes, bytes.size() <= kTextHeadLength))
        return *utf16;
    if (zerosInHead && isValidUtf8(bytes))
        return TextEncoding::UTF8;
    return byteEncoding(bytes);
}

bool looksBinary(const QByteArray &bytes)
{
    if (!QByteArrayView(bytes.constData(), std::min(bytes.size(), kTextHeadLength)).contains('\0'))
        return false;
    if (startsWith(bytes, {0xFE, 0xFF}) || startsWith(bytes, {0xFF, 0xFE}) ||
        startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return false;
    // Bytes as long as a head may be only the head of the file.
    return !unmarkedUtf16(bytes, bytes.size() < kTextHeadLength);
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
