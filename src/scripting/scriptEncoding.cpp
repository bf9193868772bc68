/*
 * Guesses the encoding of a script's bytes, then decodes them to text with LF line ends. The guess
 * runs from strongest sign to weakest: a byte-order mark, then the absence of high bytes, then
 * zeros in alternate places, then the UTF-8 walk, with Mac Roman for whatever is left. For the
 * wide encodings it reports byte order relative to this machine, and the decoder turns that back
 * into an absolute order. Nothing is kept between calls.
 */
#include "scripting/scriptEncoding.h"

#include <QSysInfo>

namespace {

constexpr bool kBigEndian = QSysInfo::ByteOrder == QSysInfo::BigEndian;

// The cast matters: char may be signed, and 0xFE would then read as a negative number and fail the
// comparisons with byte values.
unsigned char at(const QByteArray &data, qsizetype i)
{
    return static_cast<unsigned char>(data.at(i));
}

// The bounds test comes before the read, so a sequence cut short by the end of the data counts as
// malformed and at() is not called past the end.
bool continuation(const QByteArray &data, qsizetype i, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return i < data.size() && at(data, i) >= low && at(data, i) <= high;
}

// The walk over UTF-8's forms, lead byte by lead byte; true when it passes
// the last byte without meeting a byte that no form allows.
bool walksAsUtf8(const QByteArray &data)
{
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = at(data, i);
        if (c <= 0x7F) {
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(data, i + 1))
                return false;
            i += 2;
        } else if (c == 0xE0) {
            // The narrower second byte refuses values that a shorter form can hold: E0 80 80
            // fails, E0 A0 80 passes as U+0800. F0 does the same with 0x90, while F4 stops at 0x8F
            // because F4 8F BF BF is U+10FFFF, the last code point.
            if (!continuation(data, i + 1, 0xA0) || !continuation(data, i + 2))
                return false;
            i += 3;
        } else if (c >= 0xE1 && c <= 0xEF) {
            if (!continuation(data, i + 1) || !continuation(data, i + 2))
                return false;
            i += 3;
        } else if (c == 0xF0) {
            if (!continuation(data, i + 1, 0x90) || !continuation(data, i + 2) || !continuation(data, i + 3))
                return false;
            i += 4;
        } else if (c >= 0xF1 && c <= 0xF3) {
            if (!continuation(data, i + 1) || !continuation(data, i + 2) || !continuation(data, i + 3))
                return false;
            i += 4;
        } else if (c == 0xF4) {
            if (!continuation(data, i + 1, 0x80, 0x8F) || !continuation(data, i + 2) ||
                !continuation(data, i + 3))
                return false;
            i += 4;
        } else {
            // Stray continuation bytes, C0 and C1, and F5 upward cannot lead a form.
            return false;
        }
    }
    return true;
}

bool startsWith(const QByteArray &data, std::initializer_list<unsigned char> mark)
{
    if (data.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char b : mark)
        if (at(data, i++) != b)
            return false;
    return true;
}

} // namespace

TextEncoding GuessEncoding(const QByteArray &data, bool &wrongOrder)
{
    if (startsWith(data, {0x00, 0x00, 0xFE, 0xFF})) {
        wrongOrder = !kBigEndian;
        return TextEncoding::UTF32;
    }
    // Must be tested before the UTF-16 mark FF FE, which is the first half of this one.
    if (startsWith(data, {0xFF, 0xFE, 0x00, 0x00})) {
        wrongOrder = kBigEndian;
        return TextEncoding::UTF32;
    }
    if (startsWith(data, {0xFE, 0xFF})) {
        wrongOrder = !kBigEndian;
        return TextEncoding::UTF16;
    }
    if (startsWith(data, {0xFF, 0xFE})) {
        wrongOrder = kBigEndian;
        return TextEncoding::UTF16;
    }
    if (startsWith(data, {0xEF, 0xBB, 0xBF}))
        return TextEncoding::UTF8;

    const qsizetype n = data.size();
    bool high = false;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = at(data, i);
        if (c > 127)
            high = true;
        else if (c == 0)
            ++((i % 2 == 0) ? zeroEven : zeroOdd);
    }
    if (!high)
        return TextEncoding::ASCII;
    // With even n, one side must be zero in all its places. The bytes 00 41 00 E9 give n = 4, half
    // = 1, zeroEven = 2 and zeroOdd = 0, so the high bytes come first and the order is big-endian.
    const qsizetype half = (n - 1) / 2;
    if (zeroOdd * 2 < zeroEven && half < zeroEven) {
        wrongOrder = !kBigEndian;
        return TextEncoding::UTF16;
    }
    if (zeroEven * 2 < zeroOdd && half < zeroOdd) {
        wrongOrder = kBigEndian;
        return TextEncoding::UTF16;
    }
    return walksAsUtf8(data) ? TextEncoding::UTF8 : TextEncoding::MacRoman;
}

QString decodeScriptFile(const QByteArray &data)
{
    bool wrongOrder = false;
    const TextEncoding guessed = GuessEncoding(data, wrongOrder);
    // On a little-endian machine wrongOrder true gives big-endian and false gives little-endian;
    // on a big-endian one the reverse. UTF-8 and Mac Roman don't use it.
    const bool bigEndian = kBigEndian != wrongOrder;
    TextEncoding decodeAs = TextEncoding::MacRoman;
    switch (guessed) {
    case TextEncoding::UTF32:
        decodeAs = bigEndian ? TextEncoding::UTF32BE : TextEncoding::UTF32LE;
        break;
    case TextEncoding::UTF16:
        decodeAs = bigEndian ? TextEncoding::UTF16BE : TextEncoding::UTF16LE;
        break;
    case TextEncoding::UTF8:
    case TextEncoding::ASCII:
        decodeAs = TextEncoding::UTF8;
        break;
    default:
        break;
    }
    // One leading U+FEFF is the byte-order mark; a second one is text.
    QString text = decodeText(data, decodeAs, false);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // One pass: CR LF and CR alone become LF.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out.append(QLatin1Char('\n'));
            // The LF of a CR LF pair is skipped here, so "a CR LF CR b" becomes a, LF, LF, b.
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}
