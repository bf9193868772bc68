/*
 * Searches, splits, converts and formats text. The functions that take or return a position count
 * from 1 and answer 0 for not found, while the index helpers near the end count from 0; text
 * positions are UTF-16 units, so a character outside the basic plane takes two. Val and IsNumeric
 * share one number scanner and differ in what they make of the place where it stopped. Format
 * picks a section of its pattern by the value's sign and has formatSection lay the digits into it.
 */
#include "platform/textFunctions.h"

#include <QLocale>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

QString EndOfLine()
{
    return QStringLiteral("\r");
}

QString FileLineEnd()
{
    return QStringLiteral("\n");
}

namespace {

// Measures the result before building it, so a megabyte of text costs one
// allocation and runs between line ends are copied whole.
struct LineEndCount
{
    qsizetype breaks = 0;
    qsizetype consumed = 0;     // characters of text taken by those line ends
    bool alreadyUniform = true; // every line end is exactly lineEnd already
};

// Takes CR LF as one line end of two units. The text "a", CR LF, "b", LF gives 2 breaks and 3
// consumed units.
LineEndCount countLineEnds(const char16_t *p, qsizetype n, QStringView lineEnd)
{
    LineEndCount count;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype length = 1;
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            length = 2;
        // One line end that differs settles the matter, so later ones are not compared.
        if (count.alreadyUniform && QStringView(p + i, length) != lineEnd)
            count.alreadyUniform = false;
        ++count.breaks;
        count.consumed += length;
        i += length - 1;
    }
    return count;
}

} // namespace

QString ReplaceLineEndings(const QString &text, const QString &lineEnd)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    const LineEndCount count = countLineEnds(in, n, lineEnd);
    // Text without line ends counts as uniform too and comes back as it is.
    if (count.alreadyUniform)
        return text;
    const qsizetype endLength = lineEnd.size();
    // With 5 units of text, 3 of them consumed by 2 breaks, a one-unit line end gives 5 - 3 + 2 =
    // 4. The loop below must recognise line ends just as countLineEnds does, or it would write
    // past this size or leave units unset.
    QString out(n - count.consumed + count.breaks * endLength, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char16_t *end = reinterpret_cast<const char16_t *>(lineEnd.constData());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c != u'\r' && c != u'\n')
            continue;
        std::copy(in + runStart, in + i, dst);
        dst += i - runStart;
        std::copy(end, end + endLength, dst);
        dst += endLength;
        if (c == u'\r' && i + 1 < n && in[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    // The text after the last line end has nothing to close it in the loop.
    std::copy(in + runStart, in + n, dst);
    return out;
}

int Len(const QString &s)
{
    return static_cast<int>(s.size());
}

QString Left(const QString &s, int count)
{
    // QString's left answers the whole text for a negative count, so that case is caught here;
    // Right does the same.
    return count <= 0 ? QString() : s.left(count);
}

QString Right(const QString &s, int count)
{
    return count <= 0 ? QString() : s.right(count);
}

QString Mid(const QString &s, int start, int length)
{
    // A start below 1 means the first unit and does not shorten the length: Mid("abc", 0, 2) is
    // "ab".
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (from >= s.size() || length == 0)
        return {};
    // A negative length asks for everything up to the end.
    return length < 0 ? s.mid(from) : s.mid(from, length);
}

int InStr(const QString &source, const QString &find, Qt::CaseSensitivity cs)
{
    return InStr(1, source, find, cs);
}

int InStr(int start, const QString &source, const QString &find, Qt::CaseSensitivity cs)
{
    // An empty search text would match everywhere and make callers that step
    // by its length loop for ever.
    if (find.isEmpty())
        return 0;
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (from >= source.size())
        return 0;
    // Adding 1 turns the index into a position, and the -1 of a failed search into 0.
    return static_cast<int>(source.indexOf(find, from, cs) + 1);
}

int InStrB(const QByteArray &source, const QByteArray &find)
{
    return InStrB(1, source, find);
}

// Works as InStr does but counts bytes and compares them exactly, with no regard to case.
int InStrB(int start, const QByteArray &source, const QByteArray &find)
{
    if (find.isEmpty())
        return 0;
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (from >= source.size())
        return 0;
    return static_cast<int>(source.indexOf(find, from) + 1);
}

// Here start limits where a match may end, not where it may begin. In "abcabc", looking for "abc"
// from 5 allows a match to begin at index 2 at the latest, so the first one is found and the
// answer is 1; from -1 the answer is 4.
int InStrReverse(int start, const QString &text, const QString &part)
{
    const qsizetype n = text.size();
    const qsizetype m = part.size();
    if (m == 0)
        return 0;
    // Only -1 stands for the end of the text; 0 and the other negative values find nothing.
    qsizetype end = start == -1 ? n : qsizetype(start);
    if (end < 1)
        return 0;
    if (end > n)
        end = n;
    // The last match that ends at or before end starts at end - m at the latest.
    const qsizetype latest = end - m;
    // A part longer than the stretch cannot fit. A negative index must not reach lastIndexOf
    // either, which would count it from the end.
    if (latest < 0)
        return 0;
    return static_cast<int>(text.lastIndexOf(part, latest, Qt::CaseInsensitive) + 1);
}

int InStrReverse(const QString &text, const QString &part)
{
    return InStrReverse(-1, text, part);
}

// Counts one field more than there are separators, so "a,b," has three, the last one empty. Empty
// text has none.
int CountFields(const QString &s, const QString &separator)
{
    if (s.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    int count = 1;
    qsizetype from = 0;
    while ((from = s.indexOf(separator, from, Qt::CaseInsensitive)) >= 0) {
        ++count;
        // Stepping over the whole separator keeps matches from overlapping, in the same way as
        // NthField, so that the two agree on the fields.
        from += separator.size();
    }
    return count;
}

// Skips n - 1 separators and takes the text up to the next one. For field 2 of "a,b,c", from
// becomes 2 and the next comma is at 3, which leaves "b".
QString NthField(const QString &s, const QString &separator, int n)
{
    if (n < 1 || s.isEmpty())
        return {};
    if (separator.isEmpty())
        return n == 1 ? s : QString();
    qsizetype from = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = s.indexOf(separator, from, Qt::CaseInsensitive);
        // Too few fields give the same empty answer as a field that is empty; CountFields tells
        // them apart.
        if (at < 0)
            return {};
        from = at + separator.size();
    }
    const qsizetype end = s.indexOf(separator, from, Qt::CaseInsensitive);
    return end < 0 ? s.mid(from) : s.mid(from, end - from);
}

namespace {

// Copies the stretches between matches and puts the replacement in place of each match, or of the
// first alone when firstOnly is set.
QString replaceOccurrences(const QString &source, const QString &find, const QString &replacement,
                           bool firstOnly)
{
    if (find.isEmpty())
        return source;
    qsizetype at = source.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return source;
    const QStringView view(source);
    QString out;
    // Leaves room for one replacement; with more of them the text grows as it is appended to.
    out.reserve(source.size() + (replacement.size() > find.size() ? replacement.size() - find.size() : 0));
    qsizetype from = 0;
    while (at >= 0) {
        out.append(view.mid(from, at - from));
        out.append(replacement);
        // The search goes on in the source behind the match, so a replacement that contains the
        // search text is not replaced again. Replacing "aa" by "b" in "aaa" gives "ba".
        from = at + find.size();
        if (firstOnly)
            break;
        at = source.indexOf(find, from, Qt::CaseInsensitive);
    }
    out.append(view.mid(from));
    return out;
}

} // namespace

QString Replace(const QString &source, const QString &find, const QString &replacement)
{
    return replaceOccurrences(source, find, replacement, true);
}

QString ReplaceAll(const QString &source, const QString &find, const QString &replacement)
{
    return replaceOccurrences(source, find, replacement, false);
}

QString Lowercase(const QString &s)
{
    return s.toLower();
}

QString Uppercase(const QString &s)
{
    return s.toUpper();
}

namespace {

void appendCodePoint(QString &out, char32_t c)
{
    // Code points above 0xFFFF need a pair of units, the high one first.
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(static_cast<char16_t>(c)));
    }
}

// The code point at i and the number of units it takes.
char32_t codePointAt(const QString &s, qsizetype i, qsizetype &units)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    // A surrogate without its partner is handed back as its own value, so a caller stepping by
    // units still moves on.
    units = 1;
    return c.unicode();
}

} // namespace

QString Titlecase(const QString &s)
{
    // Lowering everything first means capitals inside a word do not survive: "McDONALD" becomes
    // "Mcdonald".
    const QString lowered = s.toLower();
    QString out;
    out.reserve(lowered.size());
    bool inWord = false;
    // Set while the unit just passed was an apostrophe right after a word, so that "don't" becomes
    // "Don't" and not "Don'T".
    bool afterInnerApostrophe = false;
    for (qsizetype i = 0; i < lowered.size();) {
        qsizetype units = 1;
        const char32_t c = codePointAt(lowered, i, units);
        if (QChar::isLetter(c)) {
            if (!inWord && !afterInnerApostrophe)
                appendCodePoint(out, QChar::toTitleCase(c));
            else
                out.append(QStringView(lowered).mid(i, units));
            inWord = true;
            afterInnerApostrophe = false;
        } else {
            out.append(QStringView(lowered).mid(i, units));
            const bool apostrophe = c == U'\'' || c == U'\u2019';
            // An apostrophe that opens a word is not preceded by one, so the letter after it is
            // still capitalised.
            afterInnerApostrophe = apostrophe && inWord;
            // Digits and combining marks carry a word on, so "3rd" stays as it is; anything else
            // ends the word.
            inWord = QChar::isLetterOrNumber(c) || QChar::isMark(c);
        }
        i += units;
    }
    return out;
}

QString Trim(const QString &s)
{
    return s.trimmed();
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

namespace {

bool isAsciiDigit(QChar c)
{
    // QChar's own digit test also accepts the digits of other scripts, which the narrowing to char
    // in scanNumber would garble.
    return c >= u'0' && c <= u'9';
}

int digitValue(QChar c, int base)
{
    int d = -1;
    if (isAsciiDigit(c))
        d = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c.unicode() - u'A' + 10;
    // A digit too large for the base is no digit at all, which is how "&b102" stops before its 2.
    return d < base ? d : -1;
}

// Reads the number that starts at position i; end is where it stops. Nothing
// when no digit stands there.
std::optional<double> scanNumber(QStringView s, qsizetype i, qsizetype &end)
{
    const qsizetype n = s.size();
    // The prefixes &h, &o and &b, in either case, announce base 16, 8 and 2: "&hFF" is 255. After
    // any other letter the decimal reading below meets the ampersand and finds no number.
    if (i + 1 < n && s.at(i) == u'&') {
        const QChar kind = s.at(i + 1).toLower();
        const int base = kind == u'h' ? 16 : kind == u'o' ? 8 : kind == u'b' ? 2 : 0;
        if (base != 0) {
            qsizetype j = i + 2;
            quint64 value = 0;
            int d;
            while (j < n && (d = digitValue(s.at(j), base)) >= 0) {
                value = value * quint64(base) + quint64(d);
                ++j;
            }
            // A prefix with no digit behind it is no number, rather than a zero.
            if (j == i + 2)
                return std::nullopt;
            end = j;
            return double(value);
        }
    }

    // Collects the number in the plain form that from_chars reads. The sign is kept apart, since
    // from_chars takes no leading plus.
    std::string text;
    qsizetype j = i;
    bool negative = false;
    if (j < n && (s.at(j) == u'-' || s.at(j) == u'+')) {
        negative = s.at(j) == u'-';
        ++j;
    }
    const qsizetype intStart = j;
    while (j < n && isAsciiDigit(s.at(j)))
        text.push_back(char(s.at(j++).unicode()));
    const bool hasInt = j > intStart;
    bool hasFraction = false;
    // A point counts if digits stand on at least one side of it: ".5" is collected as "0.5", and
    // "5." reads as 5 with the point used up. A lone point is left alone.
    if (j < n && s.at(j) == u'.') {
        const qsizetype fracStart = j + 1;
        qsizetype k = fracStart;
        while (k < n && isAsciiDigit(s.at(k)))
            ++k;
        hasFraction = k > fracStart;
        if (hasInt || hasFraction) {
            if (!hasInt)
                text.push_back('0');
            if (hasFraction) {
                text.push_back('.');
                for (qsizetype f = fracStart; f < k; ++f)
                    text.push_back(char(s.at(f).unicode()));
            }
            j = k;
        }
    }
    if (!hasInt && !hasFraction)
        return std::nullopt;
    // An exponent is taken only once a digit is found in it. In "12em" the scan therefore ends
    // before the e and the value is 12. A plus sign is passed over and not collected.
    if (j < n && (s.at(j) == u'e' || s.at(j) == u'E')) {
        qsizetype k = j + 1;
        std::string exponent = "e";
        if (k < n && (s.at(k) == u'-' || s.at(k) == u'+')) {
            if (s.at(k) == u'-')
                exponent.push_back('-');
            ++k;
        }
        const qsizetype expStart = k;
        while (k < n && isAsciiDigit(s.at(k)))
            exponent.push_back(char(s.at(k++).unicode()));
        if (k > expStart) {
            text += exponent;
            j = k;
        }
    }
    end = j;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: overflow reads as infinity,
        // underflow as zero.
        const auto e = text.find('e');
        const bool tiny = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

} // namespace

// Reads the number at the front and ignores what follows, so " 12abc" gives 12; text that starts
// with no number gives 0, as "0" does.
double Val(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    qsizetype end = 0;
    return scanNumber(s, i, end).value_or(0.0);
}

// Cuts towards zero, so "2.9" gives 2 and "-2.9" gives -2. Values outside the range of int stop at
// its ends, because casting such a double would be undefined.
int valInteger(const QString &s)
{
    const double v = std::trunc(Val(s));
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

bool IsNumeric(const QString &s)
{
    const QString t = s.trimmed();
    qsizetype end = 0;
    // The number must reach the end of the trimmed text, so " 12 " is numeric and "12x" is not.
    // The scan has to run before end is compared, which the order of the conditions ensures.
    return !t.isEmpty() && scanNumber(t, 0, end).has_value() && end == t.size();
}

QString Str(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero equals zero as well and so is written without a sign.
    if (value == 0)
        return QStringLiteral("0");
    // Plain decimals read best; only magnitudes a fixed form would bury in
    // zeros take an exponent.
    const double magnitude = std::fabs(value);
    const auto format =
        magnitude >= 1e-5 && magnitude < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
    char buffer[64];
    // Without a precision to_chars writes the fewest digits that read back as the same double,
    // such as "0.1". Given the limits on the fixed form, sign, digits, zeros and exponent fit the
    // buffer with room to spare.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString strInteger(qint64 value)
{
    return QString::number(value);
}

namespace {

// One element of a format section: a digit placeholder, a mark that steers the number, or a
// character to print.
struct FormatToken
{
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    // Also holds the percent sign, which formatSection prints from here.
    QChar literal;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

std::vector<FormatToken> tokenizeFormat(QStringView section)
{
    std::vector<FormatToken> tokens;
    // Only the first point divides the number; later ones become literals.
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // A backslash makes the next character a literal and is not printed itself. At the very
        // end of a section it has nothing to act on and prints as it stands.
        if (c == u'\\' && i + 1 < section.size())
            tokens.push_back({FormatToken::Literal, section.at(++i)});
        else if (c == u'0')
            tokens.push_back({FormatToken::Zero, c});
        else if (c == u'#')
            tokens.push_back({FormatToken::Hash, c});
        else if (c == u'.' && !seenPoint) {
            tokens.push_back({FormatToken::Point, c});
            seenPoint = true;
        } else if (c == u',')
            tokens.push_back({FormatToken::Comma, c});
        else if (c == u'%')
            tokens.push_back({FormatToken::Percent, c});
        else
            tokens.push_back({FormatToken::Literal, c});
    }
    return tokens;
}

// Cuts the pattern at its semicolons. There is at least one section, even for an empty pattern, so
// Format can rely on the first. The views point into the pattern, which must outlive them.
std::vector<QStringView> splitFormatSections(QStringView pattern)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // An escaped semicolon does not divide. The backslash stays in the section for
        // tokenizeFormat to deal with.
        if (pattern.at(i) == u'\\')
            ++i;
        else if (pattern.at(i) == u';') {
            sections.push_back(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.mid(start));
    return sections;
}

// Rounds the number to text first and then lays its digits into the section: the integer part from
// right to left, the fraction from left to right. Magnitude must not be negative; withMinus says
// whether a sign is wanted. In a locale with English marks, 1234.5 in "#,##0.00" becomes
// "1234.50", then "1,234.50".
QString formatSection(double magnitude, QStringView section, bool withMinus, const QLocale &locale)
{
    const std::vector<FormatToken> tokens = tokenizeFormat(section);
    // Without a point this stays past the last token, so the whole section belongs to the integer
    // part.
    qsizetype point = qsizetype(tokens.size());
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        if (tokens[size_t(i)].kind == FormatToken::Point)
            point = i;
    }

    bool grouping = false;
    bool percent = false;
    int intPlaceholders = 0, minInt = 0, fracPlaceholders = 0, minFrac = 0;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        const FormatToken &t = tokens[size_t(i)];
        if (t.kind == FormatToken::Percent)
            percent = true;
        if (i < point) {
            // One comma anywhere before the point turns grouping on for the whole integer part;
            // its own place does not matter. Unescaped commas are never printed, on either side of
            // the point.
            if (t.kind == FormatToken::Comma)
                grouping = true;
            if (t.isDigit()) {
                ++intPlaceholders;
                // From the first zero on, each placeholder demands a digit, a # included, so both
                // "00" and "0#" write 5 as "05".
                if (t.kind == FormatToken::Zero && minInt == 0)
                    minInt = 1;
                else if (minInt > 0)
                    ++minInt;
            }
        } else if (t.isDigit()) {
            ++fracPlaceholders;
            // The last zero decides how many decimals must stay: "0.0##" keeps one and "0.0#0"
            // keeps three.
            if (t.kind == FormatToken::Zero)
                minFrac = fracPlaceholders;
        }
    }

    // Scaling comes before rounding, so 0.256 in "0%" becomes 25.6 and then "26%".
    if (percent)
        magnitude *= 100;
    // Rounding the number as a whole lets a carry reach the integer part: 9.96 in "0.0" is "10.0".
    const QString fixed = QString::number(magnitude, 'f', fracPlaceholders);
    const qsizetype dot = fixed.indexOf(u'.');
    QString intDigits = dot < 0 ? fixed : fixed.left(dot);
    QString fracDigits = dot < 0 ? QString() : fixed.mid(dot + 1);
    // A bare zero before the point shows only if a zero placeholder asks for it, so 0.5 is ".5" in
    // "#.##" and "0.5" in "0.##".
    if (intDigits == u"0")
        intDigits.clear();
    if (intDigits.size() < minInt)
        intDigits.prepend(QString(minInt - intDigits.size(), u'0'));
    // Trailing zeros that only # placeholders would show are dropped, as far as minFrac allows.
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    const QString group = locale.groupSeparator();
    // The integer part fills its placeholders from the right; the leftmost one
    // takes every digit left over, so a pattern never cuts a number short.
    QStringList reversed;
    qsizetype next = intDigits.size() - 1; // next digit to place, from the right
    int placed = 0;
    auto placeDigit = [&]() {
        // Counted from the right, a separator comes before the fourth digit, the seventh and so
        // on. Since the list is reversed later, appending it first puts it on the right of that
        // digit.
        if (grouping && placed > 0 && placed % 3 == 0)
            reversed.append(group);
        reversed.append(QString(intDigits.at(next--)));
        ++placed;
    };
    int placeholdersLeft = intPlaceholders;
    // A section such as ".00" has no place for integer digits, so they all go directly before the
    // point: 12.5 gives "12.50".
    if (intPlaceholders == 0) {
        while (next >= 0)
            placeDigit();
    }
    // Going through the tokens from the right keeps literals among the digits in place: 5551234 in
    // "000-0000" is "555-1234".
    for (qsizetype i = point - 1; i >= 0; --i) {
        const FormatToken &t = tokens[size_t(i)];
        if (t.isDigit()) {
            // The count reaches zero at the leftmost placeholder.
            if (--placeholdersLeft == 0) {
                while (next >= 0)
                    placeDigit();
            } else if (next >= 0) {
                placeDigit();
            }
        } else if (t.kind == FormatToken::Literal || t.kind == FormatToken::Percent) {
            reversed.append(QString(t.literal));
        }
    }

    QString out;
    bool nonZero = false;
    // A number that rounds to nothing gets no sign, so -0.001 in "0.00" is "0.00".
    for (QChar c : intDigits + fracDigits)
        nonZero = nonZero || (c != u'0');
    // The sign goes ahead of the literals too: -5 in "$0" is "-$5".
    if (withMinus && nonZero)
        out.append(locale.negativeSign());
    // The pieces are reversed whole, so a group separator of several units keeps its order.
    for (auto it = reversed.crbegin(); it != reversed.crend(); ++it)
        out.append(*it);

    qsizetype fraction = 0;
    for (qsizetype i = point; i < qsizetype(tokens.size()); ++i) {
        const FormatToken &t = tokens[size_t(i)];
        if (t.kind == FormatToken::Point) {
            // No point is written when no decimals are left: 3 in "0.##" is "3".
            if (!fracDigits.isEmpty())
                out.append(locale.decimalPoint());
        } else if (t.isDigit()) {
            // Placeholders beyond the remaining decimals print nothing.
            if (fraction < fracDigits.size())
                out.append(fracDigits.at(fraction));
            ++fraction;
        } else if (t.kind == FormatToken::Literal || t.kind == FormatToken::Percent) {
            out.append(t.literal);
        }
    }
    return out;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    return Format(value, pattern, QLocale::system());
}

QString Format(double value, const QString &pattern, const QLocale &locale)
{
    // Infinities and NaN have no digits to lay out, so the pattern is ignored for them.
    if (!std::isfinite(value))
        return Str(value);
    const std::vector<QStringView> sections = splitFormatSections(pattern);
    // Only an exact zero takes the third section; a small value that merely rounds to zero keeps
    // the section of its sign. With fewer than three sections, zero uses the first.
    if (value == 0 && sections.size() >= 3)
        return formatSection(0, sections[2], false, locale);
    // The second section shows negativity in its own way, so no minus is added: -5 in "0;(0)" is
    // "(5)".
    if (value < 0 && sections.size() >= 2)
        return formatSection(-value, sections[1], false, locale);
    return formatSection(std::fabs(value), sections[0], value < 0, locale);
}

QString Hex(qint64 value)
{
    // Negative values that fit an int are written in 32 bits, so -1 is "FFFFFFFF" and not sixteen
    // digits. Those below INT_MIN need all 64 bits.
    const quint64 bits = value < 0 && value >= INT_MIN ? quint64(quint32(qint32(value))) : quint64(value);
    return QString::number(bits, 16).toUpper();
}

QString Chr(int code)
{
    // Surrogate values are no characters by themselves and give empty text, as do codes outside
    // Unicode. Code 0 is valid and gives a text of one null character.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    QString out;
    appendCodePoint(out, char32_t(code));
    return out;
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        return 0;
    qsizetype units = 1;
    // The whole code point is returned, so a surrogate pair gives one value above 0xFFFF. Empty
    // text and a leading null character both give 0.
    return static_cast<int>(codePointAt(s, 0, units));
}

qsizetype nextCharacterIndex(QStringView s, qsizetype i)
{
    if (i >= s.size())
        return s.size();
    if (i < 0)
        return 0;
    // Passes over a surrogate pair in one step. A lone surrogate counts as a character of one
    // unit, so a loop over the text still moves forward.
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? i + 2 : i + 1;
}

qsizetype previousCharacterIndex(QStringView s, qsizetype i)
{
    if (i <= 0)
        return 0;
    if (i > s.size())
        return s.size();
    // Looks at the two units before i. At 1 there is only one, and the length test keeps the
    // second look inside the text.
    return i >= 2 && s.at(i - 1).isLowSurrogate() && s.at(i - 2).isHighSurrogate() ? i - 2 : i - 1;
}

qsizetype characterStartIndex(QStringView s, qsizetype i)
{
    // Only an index between the halves of a pair moves, back to the high half; any other comes
    // back unchanged, even outside the text.
    return i > 0 && i < s.size() && s.at(i).isLowSurrogate() && s.at(i - 1).isHighSurrogate() ? i - 1 : i;
}

namespace {

// A grapheme surely begins before a return or a printable ASCII character
// and at either end of the text; the boundaries near i are found from the
// last such place before it to the first after it, looking no further than
// kGraphemeReach units either way.
bool startsGraphemeSurely(QStringView s, qsizetype i)
{
    if (i <= 0 || i >= s.size())
        return true;
    const char16_t u = s.at(i).unicode();
    // A line feed is left out because it forms one grapheme with a return before it.
    return u == u'\r' || (u >= 0x20 && u < 0x7F);
}

// The stretch of s that a boundary finder needs: from the last sure start at
// or before first to the first one at or after last, kGraphemeReach units
// further out at most.
struct GraphemeContext
{
    qsizetype from;
    QStringView near;
};

// Keeps the cost of a step independent of the length of the text. Callers pass first at 0 or above
// and last no further than the end; the sure starts at both ends of the text then keep the walks,
// and the slice, inside it.
GraphemeContext graphemeContext(QStringView s, qsizetype first, qsizetype last)
{
    qsizetype from = first;
    while (first - from < kGraphemeReach && !startsGraphemeSurely(s, from))
        --from;
    qsizetype to = last;
    while (to - last < kGraphemeReach && !startsGraphemeSurely(s, to))
        ++to;
    return {from, s.sliced(from, to - from)};
}

} // namespace

qsizetype nextGraphemeIndex(QStringView s, qsizetype i)
{
    if (i >= s.size())
        return s.size();
    if (i < 0)
        return 0;
    // The search for the far end begins at i + 1, since a sure start at i itself would leave
    // nothing behind it to look at.
    const GraphemeContext context = graphemeContext(s, i, i + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, context.near.data(), context.near.size());
    // The finder counts from the start of the stretch, so context.from is taken off here and added
    // back to its answer.
    finder.setPosition(i - context.from);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? context.from + context.near.size() : context.from + next;
}

qsizetype previousGraphemeIndex(QStringView s, qsizetype i)
{
    if (i <= 0)
        return 0;
    if (i > s.size())
        return s.size();
    // Past i too, as far as the character i may fall inside.
    const GraphemeContext context = graphemeContext(s, i - 1, i);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, context.near.data(), context.near.size());
    finder.setPosition(i - context.from);
    const qsizetype previous = finder.toPreviousBoundary();
    // When the finder reports no boundary, the start of the stretch stands in for it.
    return previous < 0 ? context.from : context.from + previous;
}

bool hasLoneSurrogate(QStringView s)
{
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype next = nextCharacterIndex(s, i);
        // A step of one unit on a surrogate means that its partner is not there, because a whole
        // pair takes two.
        if (next == i + 1 && s.at(i).isSurrogate())
            return true;
        i = next;
    }
    return false;
}

int StrComp(const QString &a, const QString &b, int mode)
{
    // Mode 0 heeds case and any other mode ignores it. The order is that of the character codes,
    // not of a language.
    const int c = QString::compare(a, b, mode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool textEquals(const QString &a, const QString &b)
{
    // Texts of different length are told apart without reading them.
    return a.size() == b.size() && QString::compare(a, b, Qt::CaseInsensitive) == 0;
}
