#pragma once

#include <QByteArray>
#include <QString>

// The byte encodings text meets at the file boundaries; inside the program text
// is always Unicode.
//
// UTF16 and UTF32 without a byte order look for a byte-order mark when they
// decode and take big-endian when there is none; they write big-endian with a
// mark, so the order travels with the bytes. The explicit orders write no mark.
enum class TextEncoding {
    UTF8,
    UTF16,
    UTF16LE,
    UTF16BE,
    UTF32,
    UTF32LE,
    UTF32BE,
    MacRoman,
    WindowsLatin1, // Windows code page 1252
    Latin1,        // ISO 8859-1
    ASCII,
};

// Decodes bytes; it never fails. Malformed UTF-8 and UTF-16/32 sequences and
// bytes above 127 in ASCII become U+FFFD. Every byte of Mac Roman, Latin-1 and
// Windows-1252 decodes, the five bytes 1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) to the C1 control of the same number, so they survive a round trip.
// A leading byte-order mark is dropped unless dropByteOrderMark is false (a
// stream decoding the middle of a file keeps a U+FEFF that is really text).
QString decodeText(const QByteArray &bytes, TextEncoding encoding, bool dropByteOrderMark = true);

// Encodes text; a character the encoding cannot hold becomes "?" and *ok, when
// given, turns false (it is left alone otherwise); *lost, when given, grows
// by one for each such character (a pair of surrogates is one).
QByteArray encodeText(const QString &text, TextEncoding encoding, bool *ok = nullptr,
                      qsizetype *lost = nullptr);

// The byte that stands for the character in a single-byte encoding (Mac Roman,
// Windows-1252, Latin-1, ASCII), -1 when the encoding has none for it or is
// not a single-byte one.
int singleByteCode(char32_t c, TextEncoding encoding);

// What is left of the text after a trip through the encoding: the characters it
// cannot hold become "?".
QString ConvertEncoding(const QString &text, TextEncoding encoding);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut off at the end.
bool isValidUtf8(const QByteArray &bytes);

// The import rule for outside text files: a byte-order mark decides (UTF-32 and
// UTF-16 with their order, UTF-8); else valid UTF-8 (plain ASCII included)
// when the head holds no zero byte; else UTF-16 in the order that reads as
// the more plausible text (blanks and line ends that read as such, surrogates
// paired, no control or unassigned character, letters that keep to their
// script), when one does; else Mac Roman when the lines end in CR alone; else
// Windows-1252. A head without zero bytes is UTF-16 only when that reads as
// better text than its bytes one at a time do.
TextEncoding detectTextEncoding(const QByteArray &bytes);

// How much of a file's beginning tells text from anything else.
inline constexpr qsizetype kTextHeadLength = 4096;
// Whether the head holds NUL bytes that no reading as text explains: a
// picture, a program or an archive, but not UTF-16 or UTF-32 that a
// byte-order mark announces or that reads as text in one order.
bool looksBinary(const QByteArray &bytes);

// The encoding's usual name ("UTF-8", "macintosh", "windows-1252", ...).
QString textEncodingName(TextEncoding encoding);

// Bytes per code unit: 1, 2 or 4.
int textEncodingUnitSize(TextEncoding encoding);

// Appends UTF-16 units below 256 as one byte each, from one to before end.
void appendUnitsAsBytes(QByteArray &out, const char16_t *units, qsizetype from, qsizetype end);
