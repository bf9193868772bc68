#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <concepts>

class QLocale;

// The framework's text functions over QString.
//
// Positions and lengths count QString units (UTF-16), as every in-memory
// position of the system does: a character outside the BMP counts two, and a
// file that stores positions converts at its own boundary. Only Chr, Asc and
// the stepping functions treat a surrogate pair as one character.
//
// Positions are 1-based and 0 means "absent". Searching, replacing, field
// separators and equality ignore letter case unless the name says otherwise
// (InStrB, StrComp mode 0).

// The text model's paragraph end: one return (code 13). Text built for
// sections, lists and comparisons with typed keys uses it.
QString EndOfLine();
// The line end written to files on this platform (LF).
QString FileLineEnd();
// Every CR LF, CR and LF of text becomes lineEnd.
QString ReplaceLineEndings(const QString &text, const QString &lineEnd);

int Len(const QString &s);
QString Left(const QString &s, int count);
QString Right(const QString &s, int count);
// From the 1-based start (below 1 counts as 1); a negative length takes the rest.
QString Mid(const QString &s, int start, int length = -1);

// 1-based position of find in source, 0 when absent or when find is empty.
// A start below 1 searches from the beginning.
int InStr(const QString &source, const QString &find, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
int InStr(int start, const QString &source, const QString &find,
          Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// Byte-wise, exact search over raw bytes, with 1-based byte positions.
int InStrB(const QByteArray &source, const QByteArray &find);
int InStrB(int start, const QByteArray &source, const QByteArray &find);
// 1-based position of the last occurrence of part that ends at or before the
// 1-based start; -1 searches the whole text. 0 when there is none.
int InStrReverse(int start, const QString &text, const QString &part);
int InStrReverse(const QString &text, const QString &part);

// Fields are the texts between separators: n separators give n + 1 fields,
// empty ones included, and an empty text has no fields at all.
int CountFields(const QString &s, const QString &separator);
// Field n (1-based); "" when there is no such field.
QString NthField(const QString &s, const QString &separator, int n);

// First occurrence / every occurrence, left to right without overlap, found
// exactly as InStr finds them.
QString Replace(const QString &source, const QString &find, const QString &replacement);
QString ReplaceAll(const QString &source, const QString &find, const QString &replacement);

QString Lowercase(const QString &s);
QString Uppercase(const QString &s);
// The first letter of every word upper case, the others lower case. A word
// starts at a letter that follows anything but a letter, digit or an
// apostrophe inside a word, so "don't" stays one word.
QString Titlecase(const QString &s);
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

// The number at the start of s after blanks: decimal with optional sign,
// fraction and exponent ("12abc" 12, " 3.5" 3.5, "1e3" 1000), or "&h", "&o",
// "&b" followed by hexadecimal, octal or binary digits. Anything else gives 0.
// The decimal point is "." whatever the locale.
double Val(const QString &s);
// Val made whole by dropping the fraction, clamped to the Integer range.
int valInteger(const QString &s);
// True when the whole text, blanks around it aside, is one number as Val reads it.
bool IsNumeric(const QString &s);

// Plain decimal with "." whatever the locale, in the shortest form that reads
// back to the same value: 72 gives "72", 1.2 gives "1.2", 0.75 gives "0.75".
// Very large or very small magnitudes use an exponent ("1e+20").
QString Str(double value);
QString strInteger(qint64 value);
template <std::integral T> QString Str(T value)
{
    return strInteger(static_cast<qint64>(value));
}

// Number to text by pattern: "#" a digit when there is one, "0" a digit or a
// zero, "." the decimal separator, "," anywhere before it groups thousands,
// "%" multiplies by 100, "\" takes the next character literally, and ";"
// separates the forms for positive, negative and zero values (a negative
// value shown by its own form gets no sign). Separators are the locale's.
QString Format(double value, const QString &pattern);
QString Format(double value, const QString &pattern, const QLocale &locale);

// Upper-case hexadecimal without leading zeros; a negative Integer is shown
// as its 32-bit two's complement.
QString Hex(qint64 value);

// The character with that Unicode code point (a surrogate pair outside the
// BMP); "" for a value that is no code point.
QString Chr(int code);
// The code point of the first character, a surrogate pair taken whole; 0 for "".
int Asc(const QString &s);

// Stepping by the character over 0-based QString indexes: a surrogate pair
// is one character, so no step ends between its halves (a lone surrogate is
// a character of its own). The index one character after i, at most the
// end; one character before i, at least 0; and i itself where a character
// starts there, else the start of the pair that i falls inside.
qsizetype nextCharacterIndex(QStringView s, qsizetype i);
qsizetype previousCharacterIndex(QStringView s, qsizetype i);
qsizetype characterStartIndex(QStringView s, qsizetype i);
// Stepping by what a reader sees as one character (a grapheme: a letter
// with its combining accents, an emoji with its skin tone or joiners, a
// flag's two letters): the boundary after i, at most the end, and the one
// before i, at least 0. Each reads no further than kGraphemeReach units
// from i: a reader's character is a few units, and a key in a long unbroken
// text stays cheap.
inline constexpr qsizetype kGraphemeReach = 128;
qsizetype nextGraphemeIndex(QStringView s, qsizetype i);
qsizetype previousGraphemeIndex(QStringView s, qsizetype i);
// Whether the text holds half a pair without its other half, which no
// encoding can write.
bool hasLoneSurrogate(QStringView s);

// -1, 0 or 1. Mode 0 compares exactly, any other mode ignores letter case.
int StrComp(const QString &a, const QString &b, int mode);
// Equality as the system compares texts: letter case ignored.
bool textEquals(const QString &a, const QString &b);
