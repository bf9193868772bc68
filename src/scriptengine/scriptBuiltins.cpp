/*
 * Implements the functions a script can call by name, from text handling to arithmetic, and the
 * table through which they are found. A built-in receives its evaluated arguments as the array a
 * with their count n and returns a Value; a wrong argument leaves by throwScriptError instead of a
 * result. Arguments are read through text, number, integer and arrayArg, which check the type
 * first. Built-ins that make long texts ask the memory budget before they allocate, and long
 * searches let the host poll through Progress or a position count. builtinTable lists name,
 * argument counts, code and help text, and findBuiltin searches an index built once from it.
 */
#include "scriptengine/scriptBuiltins.h"

#include "scriptengine/scriptTextSearch.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <QStringList>
#include <unordered_map>

namespace {

// Never returns, which is why integer and arrayArg can end with a call to it and need no value
// after it.
[[noreturn]] void mismatch(const char *what)
{
    throwScriptError(ScriptError::TypeMismatchAtRun, QString::fromLatin1(what));
}

// Converts nothing: a number passed where text belongs is an error, not its digits. The reference
// points into the argument's heap string, so it holds only while a[k] keeps that string.
const QString &text(const Value *a, int k)
{
    if (a[k].type() != VType::String)
        mismatch("text expected");
    return a[k].str();
}

// An Integer is widened to double, so beyond 2^53 neighbouring Integers may become the same
// number.
double number(const Value *a, int k)
{
    if (!a[k].isNumber())
        mismatch("number expected");
    return a[k].asDouble();
}

// A Double is accepted and loses its fraction through truncToInteger, so a script may pass a
// computed position or count.
int64_t integer(const Value *a, int k)
{
    if (a[k].type() == VType::Integer)
        return a[k].i();
    if (a[k].type() == VType::Double)
        return truncToInteger(a[k].d());
    mismatch("number expected");
}

// Clamps a 1-based position or a count to what a QString can index.
qsizetype clampSize(int64_t v)
{
    // The upper bound of 2^40 leaves room for callers to add to or subtract from the result
    // without overflow. They still have to cut it to the length of the text at hand.
    return v < 0 ? 0 : v > int64_t(1) << 40 ? qsizetype(int64_t(1) << 40) : qsizetype(v);
}

Value str(QString s)
{
    return Value::string(std::move(s));
}

// Refuses, before it is made, a text of so many characters that would break the budget.
void budgetFor(qsizetype chars)
{
    // Two bytes per UTF-16 unit plus the fixed cost, the same sum rechargeString uses: 1000
    // characters ask for 2000 bytes plus kStringOverhead.
    checkAllocation(int64_t(chars) * 2 + kStringOverhead);
}

// A long built-in lets the host poll after every so many characters it reads or writes.
constexpr qsizetype kPollChars = qsizetype(1) << 20;

// A countdown to the next poll. One instance serves a whole call, so many short steps add up to a
// poll just as one long step does.
struct Progress
{
    Interp &in;
    qsizetype left = kPollChars;
    void advance(qsizetype chars)
    {
        left -= chars;
        if (left <= 0) {
            // The count restarts in full and an overshoot is dropped, so one huge step causes one
            // poll. It also keeps left above zero between calls, which findNext uses as its window
            // size.
            left = kPollChars;
            in.poll();
        }
    }
};

// The next match at or after from, -1 when none; the host polls on the way.
qsizetype findNext(Progress &progress, const FoldedFinder &finder, QStringView s, qsizetype from)
{
    for (;;) {
        // The window ends where the next poll is due. At least one character is taken so that the
        // loop moves forward; to may lie past the end of s.
        const qsizetype to = from + std::max<qsizetype>(progress.left, 1);
        const qsizetype at = finder.indexIn(s, from, to);
        if (at >= 0) {
            // The match itself counts as read too, so a text full of adjacent matches still
            // reaches its polls.
            progress.advance(at - from + finder.size());
            return at;
        }
        progress.advance(to - from);
        if (to >= s.size())
            return -1;
        // The next window starts exactly at to, so this relies on indexIn reporting a match that
        // starts before to even when it runs on past it.
        from = to;
    }
}

// Appends with the growth of out counted against the budget before it happens.
void appendCounted(QString &out, QStringView piece, Progress &progress)
{
    const qsizetype needed = out.size() + piece.size();
    if (needed > out.capacity()) {
        // Doubling keeps the number of copies low over many small appends. With a capacity of 100,
        // a size of 90 and a piece of 20, needed is 110 and grown 200, and the budget is asked for
        // the 100 new characters, 200 bytes.
        const qsizetype grown = std::max(needed, out.capacity() * 2);
        checkAllocation((int64_t(grown) - out.capacity()) * 2);
        out.reserve(grown);
    }
    out.append(piece);
    progress.advance(piece.size());
}

// Counts UTF-16 units, so a character above U+FFFF counts as two. Mid, Left, Right and InStr
// measure in the same units.
Value fnLen(Interp &, Value *a, int)
{
    return Value::integer(text(a, 0).size());
}

Value fnMid(Interp &in, Value *a, int n)
{
    const QString &s = text(a, 0);
    int64_t start = integer(a, 1);
    // A start below 1 is moved to 1 without shortening the length: Mid("abc", -1, 2) is "ab".
    if (start < 1)
        start = 1;
    // Tested while start is still 64 bits wide, so a huge start is answered here and the narrowing
    // below cannot cut it.
    if (start > s.size())
        return str(QString());
    const qsizetype from = qsizetype(start - 1);
    // Cut to what is left after from: Mid("hello", 4, 10) has from 3 and count min(10, 2) = 2,
    // giving "lo". A negative length becomes 0 and yields empty text.
    const qsizetype count = std::min(n > 2 ? clampSize(integer(a, 2)) : s.size(), s.size() - from);
    if (count == 1) {
        const Value &c = in.singleChar(s[from]);
        // Nil means the run keeps no shared value for this character; a text of its own is then
        // made below.
        if (!c.isNil())
            return c;
    }
    budgetFor(count);
    return str(s.mid(from, count));
}

Value fnLeft(Interp &, Value *a, int)
{
    const QString &s = text(a, 0);
    // A negative n clamps to 0 and gives empty text, and one beyond the length gives all of s.
    const qsizetype count = std::min(s.size(), clampSize(integer(a, 1)));
    budgetFor(count);
    return str(s.left(count));
}
Value fnRight(Interp &, Value *a, int)
{
    const QString &s = text(a, 0);
    const qsizetype count = std::min(s.size(), clampSize(integer(a, 1)));
    budgetFor(count);
    return str(s.right(count));
}

// With three arguments the start comes first and moves the two texts up by one; k is the index of
// the text searched.
Value fnInStr(Interp &in, Value *a, int n)
{
    int64_t start = 1;
    int k = 0;
    if (n == 3) {
        start = integer(a, 0);
        k = 1;
    }
    const QString &s = text(a, k);
    const QString &find = text(a, k + 1);
    if (start < 1)
        start = 1;
    // One past the end is still allowed, so that empty text is found there: InStr(4, "abc", "") is
    // 4, while a start of 5 gives 0.
    if (start > s.size() + 1)
        return Value::integer(0);
    if (find.isEmpty())
        return Value::integer(start);
    Progress progress{in};
    // Adding 1 turns the 0-based index into a position and the -1 of a failed search into 0: "NA"
    // in "banana" is found at index 2, so the result is 3.
    return Value::integer(findNext(progress, FoldedFinder(find), s, qsizetype(start - 1)) + 1);
}

Value fnUppercase(Interp &, Value *a, int)
{
    budgetFor(text(a, 0).size());
    return str(text(a, 0).toUpper());
}
Value fnLowercase(Interp &, Value *a, int)
{
    budgetFor(text(a, 0).size());
    return str(text(a, 0).toLower());
}

// Lowers the whole text first, then raises the first letter of each word, so capitals inside a
// word do not survive.
Value fnTitlecase(Interp &, Value *a, int)
{
    budgetFor(text(a, 0).size());
    QString s = text(a, 0).toLower();
    bool wordStart = true;
    for (QChar &c : s) {
        if (c.isLetter()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            // Digits and apostrophes continue a word and anything else that is not a letter ends
            // it: "don't" becomes "Don't", "3rd" stays as it is and "well-known" becomes
            // "Well-Known".
            wordStart = !c.isLetterOrNumber() && c != QLatin1Char('\'');
        }
    }
    return str(std::move(s));
}

// LTrim and RTrim strip by this test, which takes the zero character as a blank besides what
// isSpace covers.
bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0);
}

Value fnTrim(Interp &, Value *a, int)
{
    budgetFor(text(a, 0).size());
    return str(text(a, 0).trimmed());
}

Value fnLTrim(Interp &, Value *a, int)
{
    const QString &s = text(a, 0);
    qsizetype k = 0;
    // The bound is tested first, so a text of nothing but blanks stops at its end and gives empty
    // text.
    while (k < s.size() && isBlank(s[k]))
        ++k;
    budgetFor(s.size() - k);
    return str(s.mid(k));
}

Value fnRTrim(Interp &, Value *a, int)
{
    const QString &s = text(a, 0);
    qsizetype k = s.size();
    // k is the length to keep and s[k - 1] the last character kept, hence the test for 0 before
    // the access.
    while (k > 0 && isBlank(s[k - 1]))
        --k;
    budgetFor(k);
    return str(s.left(k));
}

// The result of Replace and ReplaceAll, written in place as it grows, its
// growth counted against the budget before it happens.
class ReplacedText
{
public:
    // The buffer out_ has its full length from the start and size_ tells how much of it is
    // written. Callers add pieces in order and call take once, at the end.
    explicit ReplacedText(qsizetype expected) { grow(expected); }
    void add(const QChar *from, qsizetype count)
    {
        // At least doubles, so that many small pieces do not each cause a copy: with 90 of 100
        // characters written, adding 20 grows the buffer to max(110, 200) = 200.
        if (size_ + count > out_.size())
            grow(std::max(size_ + count, out_.size() * 2));
        QChar *to = out_.data() + size_;
        // Most pieces between matches are a word or two: not worth a call.
        if (count <= 16) {
            for (qsizetype k = 0; k < count; ++k)
                to[k] = from[k];
        } else {
            std::copy(from, from + count, to);
        }
        size_ += count;
    }
    QString take()
    {
        // Cuts off the part of the buffer that was never written. The text is then moved out, so
        // nothing may be added afterwards.
        out_.truncate(size_);
        return std::move(out_);
    }

private:
    void grow(qsizetype chars)
    {
        // Only the growth is asked for, as resize keeps what is already written; size_ is not
        // touched.
        checkAllocation((int64_t(chars) - out_.size()) * 2 + kStringOverhead);
        out_.resize(chars);
    }
    QString out_;
    qsizetype size_ = 0;
};

// Replace and ReplaceAll: a linear pass over s, copying what lies between the
// matches. A text that grows is counted through first, so its result is made
// once at its size instead of grown and copied.
Value replaceText(Interp &in, Value *a, bool all)
{
    const QString &s = text(a, 0);
    const QString &find = text(a, 1);
    const QString &with = text(a, 2);
    // Empty text would match at every position, so the argument is returned as it is.
    if (find.isEmpty())
        return a[0];
    const FoldedFinder finder(find);
    constexpr int kBatch = 256;
    qsizetype found[kBatch];
    qsizetype nextPoll = kPollChars;
    // Polls by position in s rather than by count, so it has to be given positions that only rise
    // within one pass.
    auto pollAt = [&](qsizetype at) {
        if (at >= nextPoll) {
            in.poll();
            nextPoll = at + kPollChars;
        }
    };
    // Batches of matches in [from, s.size()), polling on the way; how many, 0 at the end.
    auto batch = [&](qsizetype &from, int max) {
        while (from < s.size()) {
            const qsizetype to = std::min(s.size(), from + kPollChars);
            const int count = finder.matchesIn(s, from, to, found, max);
            // A full batch may have left matches in the window, so the search resumes right behind
            // the last one; otherwise it moves to the window's end.
            from = count == max ? found[count - 1] + find.size() : to;
            pollAt(from);
            // A window without a match does not end the search; the loop goes on to the next, and
            // 0 is returned only once s is used up.
            if (count)
                return count;
        }
        return 0;
    };
    qsizetype expected = s.size();
    // Only ReplaceAll with a longer replacement can outgrow s by an unknown amount, so only then
    // is the counting pass worth its time.
    if (all && with.size() > find.size()) {
        qsizetype matches = 0;
        for (qsizetype from = 0; int count = batch(from, kBatch);)
            matches += count;
        if (!matches)
            return a[0];
        // With 10 characters, 3 matches and a replacement 2 longer than what it replaces, the
        // result is 10 + 3 * 2 = 16 characters.
        expected += matches * (with.size() - find.size());
        // The second pass starts again at 0; with the old mark it would not poll until it had
        // passed the place the first one reached.
        nextPoll = kPollChars;
    }
    // Made at the first match, so a text without one is returned as the argument itself with no
    // buffer allocated.
    std::optional<ReplacedText> out;
    // Where the uncopied part of s begins: everything before it is already in out, as text or as
    // its replacement.
    qsizetype done = 0;
    for (qsizetype from = 0; int count = batch(from, all ? kBatch : 1);) {
        // The second term serves Replace, which has no counting pass: for 10 characters with 1
        // replaced by 3 it is 12. A shorter replacement starts with the length of s, and take cuts
        // the rest.
        if (!out)
            out.emplace(std::max(expected, s.size() - find.size() + with.size()));
        for (int k = 0; k < count; ++k) {
            out->add(s.constData() + done, found[k] - done);
            out->add(with.constData(), with.size());
            done = found[k] + find.size();
        }
        if (!all)
            break;
    }
    if (!out)
        return a[0];
    // The text behind the last match. For "a-b-c" with "-" replaced by "+", the loop has written
    // "a+b+" and this adds "c".
    out->add(s.constData() + done, s.size() - done);
    return str(out->take());
}

Value fnReplace(Interp &in, Value *a, int)
{
    return replaceText(in, a, false);
}
Value fnReplaceAll(Interp &in, Value *a, int)
{
    return replaceText(in, a, true);
}

Value fnChr(Interp &in, Value *a, int)
{
    const int64_t code = integer(a, 0);
    // Surrogate codes are refused because they are halves of a pair and not characters; 0x10FFFF
    // is the last Unicode code point.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        throwScriptError(ScriptError::InvalidArgument, QStringLiteral("Chr(%1)").arg(code));
    if (code < 256)
        return in.singleChar(QChar(char16_t(code)));
    // Built unit by unit: a decoder would take U+FEFF for a byte-order mark
    // and drop it.
    const char32_t c = char32_t(code);
    if (!QChar::requiresSurrogates(c))
        return str(QString(QChar(char16_t(c))));
    // A code above U+FFFF takes two units, so Len of the result is 2: Chr(0x1F600) holds D83D and
    // DE00.
    const QChar pair[2] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return str(QString(pair, 2));
}

// Joins a leading surrogate pair into one code, so that Asc gives back what Chr was given. Half a
// pair on its own yields its own unit value.
Value fnAsc(Interp &, Value *a, int)
{
    const QString &s = text(a, 0);
    if (s.isEmpty())
        return Value::integer(0);
    if (s[0].isHighSurrogate() && s.size() > 1 && s[1].isLowSurrogate())
        return Value::integer(QChar::surrogateToUcs4(s[0], s[1]));
    return Value::integer(s[0].unicode());
}

Value fnStr(Interp &, Value *a, int)
{
    return a[0].type() == VType::String ? a[0] : str(displayString(a[0]));
}

// The number at the start of s, as Val reads it: blanks skipped, &h/&o/&b prefixes
// understood, anything after the number ignored.
double leadingNumber(const QString &s, bool *whole = nullptr)
{
    // Scans by hand to find where the number ends and lets Qt convert just that part. When whole
    // is given, it is set to whether the text holds nothing but the number.
    qsizetype k = 0;
    const qsizetype n = s.size();
    while (k < n && s[k].isSpace())
        ++k;
    if (k + 1 < n && s[k] == QLatin1Char('&')) {
        const QChar kind = s[k + 1].toLower();
        const int base = kind == QLatin1Char('h')   ? 16
                         : kind == QLatin1Char('o') ? 8
                         : kind == QLatin1Char('b') ? 2
                                                    : 0;
        if (base) {
            auto digitValue = [](QChar c) {
                const char16_t u = c.toLower().unicode();
                // 99 is above every base in use, so a character that is no digit ends the scan; a
                // digit too large for the base, such as 2 after &b, ends it too.
                return u >= '0' && u <= '9' ? int(u - '0') : u >= 'a' && u <= 'f' ? int(u - 'a' + 10) : 99;
            };
            qsizetype j = k + 2;
            while (j < n && digitValue(s[j]) < base)
                ++j;
            bool ok = false;
            // Fails without digits or when the value needs more than 64 bits, and the result is
            // then 0.
            const qulonglong v = s.mid(k + 2, j - k - 2).toULongLong(&ok, base);
            if (whole)
                *whole = ok && j == n;
            // The 64 bits are read as a signed Integer, so &hFFFFFFFFFFFFFFFF is -1, which matches
            // what Hex writes for -1.
            return ok ? double(int64_t(v)) : 0;
        }
    }
    const qsizetype start = k;
    if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
        ++k;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." or a lone
    // sign is not.
    qsizetype digits = 0;
    while (k < n && s[k].isDigit())
        ++k, ++digits;
    if (k < n && s[k] == QLatin1Char('.')) {
        ++k;
        while (k < n && s[k].isDigit())
            ++k, ++digits;
    }
    if (digits && k < n && (s[k] == QLatin1Char('e') || s[k] == QLatin1Char('E'))) {
        qsizetype j = k + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        // The exponent is taken only when a digit follows; k otherwise stays before the e, so
        // "12e" and "12e+" both read as 12.
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit())
                ++j;
            k = j;
        }
    }
    if (whole) {
        qsizetype j = k;
        while (j < n && s[j].isSpace())
            ++j;
        *whole = digits > 0 && j == n;
    }
    if (!digits)
        return 0;
    return s.mid(start, k - start).toDouble();
}

// Serves both Val and CDbl. The result is a Double even for an Integer argument.
Value fnVal(Interp &, Value *a, int)
{
    if (a[0].isNumber())
        return Value::real(a[0].asDouble());
    return Value::real(leadingNumber(text(a, 0)));
}

// Raises no type error: anything other than a number or text is simply not numeric. "12 " is
// numeric, "12a" and empty text are not.
Value fnIsNumeric(Interp &, Value *a, int)
{
    if (a[0].isNumber())
        return Value::boolean(true);
    if (a[0].type() != VType::String)
        return Value::boolean(false);
    bool whole = false;
    leadingNumber(a[0].str(), &whole);
    return Value::boolean(whole);
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype k = 0; k < n; ++k) {
        // A comma goes where the digits still to come are a multiple of three: for "1234567" at k
        // = 1 (6 left) and k = 4 (3 left), giving "1,234,567". Testing k keeps "123" from starting
        // with one.
        if (k && (n - k) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[k];
    }
    return out;
}

// Format(number, spec): "#" an optional digit, "0" a required one, "." the decimal
// point, "," thousands grouping, "%" a percentage, "\c" a literal character; up
// to three sections for positive;negative;zero.
Value fnFormat(Interp &, Value *a, int)
{
    double v = number(a, 0);
    const QStringList sections = text(a, 1).split(QLatin1Char(';'));
    QString spec = sections.value(0);
    bool negativeSection = false;
    if (v < 0 && sections.size() > 1) {
        spec = sections[1];
        // A negative section writes its own sign, so the number goes on without it: Format(-5,
        // "0;(0)") is "(5)".
        v = -v;
        negativeSection = true;
    } else if (v == 0 && sections.size() > 2) {
        spec = sections[2];
    }
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool group = false, percent = false, seenPattern = false, seenPoint = false, donePattern = false;
    for (qsizetype k = 0; k < spec.size(); ++k) {
        const QChar c = spec[k];
        // Only the first point belongs to the pattern; a second one ends it and is written as
        // text.
        const bool patternChar = c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
                                 (c == QLatin1Char('.') && !seenPoint);
        if (patternChar && !donePattern) {
            seenPattern = true;
            if (c == QLatin1Char('.'))
                seenPoint = true;
            else if (c == QLatin1Char(','))
                group = true;
            else if (seenPoint) {
                ++maxDec;
                // A 0 also makes the places before it required: "0.0#0" has minDec and maxDec of
                // 3.
                if (c == QLatin1Char('0'))
                    minDec = maxDec;
            } else if (c == QLatin1Char('0'))
                ++minInt;
            continue;
        }
        // The first other character closes the pattern for good, so a later # or 0 is plain text
        // of the suffix.
        if (seenPattern)
            donePattern = true;
        QString &side = seenPattern ? suffix : prefix;
        if (c == QLatin1Char('\\') && k + 1 < spec.size())
            side += spec[++k];
        else if (c == QLatin1Char('%'))
            percent = true, side += c;
        else
            side += c;
    }
    // A section without a pattern stands for the number altogether, as in a zero section that
    // reads "none".
    if (!seenPattern)
        return str(prefix);
    if (percent)
        v *= 100;
    // Without a section of its own a negative number gets a minus sign before the prefix.
    const bool negative = v < 0 && !negativeSection;
    // Rounds to the most places the pattern allows; the optional ones that come out as zeros are
    // removed below. 1.5 under "0.0#" goes from "1.50" to "1.5".
    QString digits = QString::number(std::fabs(v), 'f', maxDec);
    QString intPart = digits, decPart;
    if (const qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        intPart = digits.left(dot);
        decPart = digits.mid(dot + 1);
    }
    while (decPart.size() > minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // Without a required digit a lone 0 before the point is dropped: 0.5 under "#.0" gives ".5".
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend(QLatin1Char('0'));
    // Done after the padding, so added zeros are grouped as well: 5 under "0,000" gives "0,005".
    if (group)
        intPart = groupThousands(intPart);
    QString out = intPart;
    if (!decPart.isEmpty())
        out += QLatin1Char('.') + decPart;
    // Zero under "#" has lost all its digits by now and would otherwise show as nothing.
    if (out.isEmpty())
        out = QStringLiteral("0");
    bool nonZero = false;
    for (QChar c : out)
        nonZero = nonZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    // A number that rounds to zero loses its sign: -0.001 under "0.00" gives "0.00" and not
    // "-0.00".
    if (negative && !nonZero)
        return str(prefix + out + suffix);
    return str((negative ? QStringLiteral("-") : QString()) + prefix + out + suffix);
}

Value fnNthField(Interp &in, Value *a, int)
{
    const QString &s = text(a, 0);
    const QString &sep = text(a, 1);
    const int64_t k = integer(a, 2);
    if (sep.isEmpty() || k < 1)
        return str(QString());
    const FoldedFinder finder(sep);
    Progress progress{in};
    qsizetype from = 0;
    // Steps over k - 1 separators, leaving from at the start of the wanted field; running out of
    // them means there is no such field.
    for (int64_t field = 1; field < k; ++field) {
        const qsizetype at = findNext(progress, finder, s, from);
        if (at < 0)
            return str(QString());
        from = at + sep.size();
    }
    const qsizetype at = findNext(progress, finder, s, from);
    // The last field has no separator behind it and runs to the end of s. For field 2 of "a,b,c",
    // from is 2 and at is 3, so one character is taken.
    const qsizetype count = (at < 0 ? s.size() : at) - from;
    budgetFor(count);
    return str(s.mid(from, count));
}

Value fnCountFields(Interp &, Value *a, int)
{
    const QString &s = text(a, 0);
    const QString &sep = text(a, 1);
    // Empty text cannot separate anything, so s counts as one field.
    if (sep.isEmpty())
        return Value::integer(1);
    return Value::integer(s.count(sep, Qt::CaseInsensitive) + 1);
}

Value fnSplit(Interp &in, Value *a, int n)
{
    const QString &s = text(a, 0);
    const QString sep = n > 1 ? text(a, 1) : QStringLiteral(" ");
    Value result = makeArray(Kind::String, 0);
    ArrObj *arr = result.arr();
    Progress progress{in};
    // A view of the argument: fields are cut from it without copying, and only those that are
    // stored become texts of their own.
    const QStringView whole(s);
    auto add = [&](QStringView field) {
        // Capacity goes 16, 32, 64 and so on. The budget is asked before the growth and charged
        // right after it, so push_back below finds room and does not reallocate unseen.
        if (arr->v.size() == arr->v.capacity()) {
            const size_t grown = std::max<size_t>(16, arr->v.capacity() * 2);
            checkAllocation(int64_t(grown - arr->v.capacity()) * int64_t(sizeof(Value)));
            arr->v.reserve(grown);
            rechargeArray(arr);
        }
        // One-character fields share the run's single characters.
        if (field.size() == 1) {
            if (const Value &c = in.singleChar(field.front()); !c.isNil()) {
                arr->v.push_back(c);
                return;
            }
        }
        arr->v.push_back(str(field.toString()));
    };
    if (sep.isEmpty()) {
        for (qsizetype k = 0; k < whole.size(); ++k) {
            add(whole.mid(k, 1));
            progress.advance(1);
        }
    } else {
        const FoldedFinder finder(sep);
        qsizetype from = 0;
        for (qsizetype at; (at = findNext(progress, finder, s, from)) >= 0; from = at + sep.size())
            add(whole.mid(from, at - from));
        // What follows the last separator is a field even when it is empty: "a,b," gives three
        // fields, and empty text gives one.
        add(whole.mid(from));
    }
    rechargeArray(arr);
    return result;
}

// Nil gets its own error, since a variable without an array is a different mistake from a value of
// another type. The pointer is borrowed from the argument, which keeps the array alive.
ArrObj *arrayArg(const Value *a, int k)
{
    if (a[k].type() == VType::Array)
        return a[k].arr();
    if (a[k].isNil())
        throwScriptError(ScriptError::NilObject);
    mismatch("array expected");
}

Value fnJoin(Interp &in, Value *a, int n)
{
    const ArrObj *arr = arrayArg(a, 0);
    const QString sep = n > 1 ? text(a, 1) : QStringLiteral(" ");
    int64_t total = 0;
    // An estimate, with 24 characters for an element that is not text. If that is too little,
    // appendCounted grows the result within the budget; a separator counted too many does no harm.
    for (const Value &e : arr->v)
        total += (e.type() == VType::String ? e.str().size() : 24) + sep.size();
    checkAllocation(total * 2);
    QString out;
    out.reserve(qsizetype(total));
    Progress progress{in};
    for (size_t k = 0; k < arr->v.size(); ++k) {
        if (k)
            appendCounted(out, sep, progress);
        appendCounted(out, displayString(arr->v[k]), progress);
    }
    return str(std::move(out));
}

// Elements are copied as values, so an array or object among them is shared with the caller and
// not duplicated.
Value fnArray(Interp &, Value *a, int n)
{
    Value arr = makeArray(Kind::Variant, 0);
    for (int k = 0; k < n; ++k)
        arr.arr()->v.push_back(a[k]);
    // Charged once, after all elements are in and the capacity is final.
    rechargeArray(arr.arr());
    return arr;
}

Value fnUBound(Interp &, Value *a, int)
{
    // Made signed before the subtraction, so that an empty array gives -1.
    return Value::integer(int64_t(arrayArg(a, 0)->v.size()) - 1);
}

Value fnAbs(Interp &, Value *a, int)
{
    if (a[0].type() == VType::Integer)
        return Value::integer(a[0].i() < 0 ? int64_t(0ull - uint64_t(a[0].i())) : a[0].i());
    return Value::real(std::fabs(number(a, 0)));
}

// Like Floor and Ceil it returns a Double, even for an Integer argument. Halves go away from zero:
// -2.5 becomes -3.
Value fnRound(Interp &, Value *a, int)
{
    return Value::real(std::round(number(a, 0)));
}
Value fnFloor(Interp &, Value *a, int)
{
    return Value::real(std::floor(number(a, 0)));
}
Value fnCeil(Interp &, Value *a, int)
{
    return Value::real(std::ceil(number(a, 0)));
}
// A negative number gives NaN and raises no script error.
Value fnSqrt(Interp &, Value *a, int)
{
    return Value::real(std::sqrt(number(a, 0)));
}
Value fnPow(Interp &, Value *a, int)
{
    return Value::real(std::pow(number(a, 0), number(a, 1)));
}
Value fnSin(Interp &, Value *a, int)
{
    return Value::real(std::sin(number(a, 0)));
}
Value fnCos(Interp &, Value *a, int)
{
    return Value::real(std::cos(number(a, 0)));
}
Value fnTan(Interp &, Value *a, int)
{
    return Value::real(std::tan(number(a, 0)));
}
Value fnAtan(Interp &, Value *a, int)
{
    return Value::real(std::atan(number(a, 0)));
}
// Follows the C++ library: zero gives minus infinity and a negative number NaN, with no script
// error.
Value fnLog(Interp &, Value *a, int)
{
    return Value::real(std::log(number(a, 0)));
}
Value fnExp(Interp &, Value *a, int)
{
    return Value::real(std::exp(number(a, 0)));
}

// An Integer even for a Double argument; NaN is neither above nor below zero and gives 0.
Value fnSign(Interp &, Value *a, int)
{
    const double v = number(a, 0);
    return Value::integer(v > 0 ? 1 : v < 0 ? -1 : 0);
}

Value minMax(Value *a, int n, bool wantMax)
{
    Value best = a[0];
    // Called only for its check, here and in the loop: a value that is not a number is refused
    // before it is compared.
    number(a, 0);
    for (int k = 1; k < n; ++k) {
        number(a, k);
        const int c = compareValues(a[k], best);
        // Strict comparison, so among equal numbers the first one stays.
        if (wantMax ? c > 0 : c < 0)
            best = a[k];
    }
    bool allInt = true;
    for (int k = 0; k < n; ++k)
        allInt = allInt && a[k].type() == VType::Integer;
    // A single Double among the arguments makes the result a Double, whichever wins: Max(3, 2.5)
    // is 3 as a Double.
    return allInt ? best : Value::real(best.asDouble());
}

Value fnMin(Interp &, Value *a, int n)
{
    return minMax(a, n, false);
}
Value fnMax(Interp &, Value *a, int n)
{
    return minMax(a, n, true);
}

// A xorshift generator whose state lives in the interpreter, so each run draws its own sequence.
// The state must not be 0: the shifts would leave it there and every draw would be 0.
Value fnRnd(Interp &in, Value *, int)
{
    uint64_t x = in.rndState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    in.rndState = x;
    // The product only shapes the output and is not stored back. Its top 53 bits, as many as a
    // double holds exactly, divided by 2^53 give a value that stays below 1.
    return Value::real(double((x * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53));
}

Value fnNow(Interp &, Value *, int)
{
    return makeDate(QDateTime::currentDateTime());
}

Value fnMicroseconds(Interp &, Value *, int)
{
    using namespace std::chrono;
    // The clock's starting point is arbitrary, so only the difference of two calls has a meaning;
    // setting the system time does not disturb it.
    return Value::real(double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()));
}

Value inBase(Value *a, int base)
{
    // The Integer's 64 bits are read as unsigned, so a negative number shows in two's complement:
    // Hex(-1) is sixteen Fs. No prefix is added, and a fraction is cut off first.
    return str(QString::number(qulonglong(uint64_t(integer(a, 0))), base).toUpper());
}

Value fnHex(Interp &, Value *a, int)
{
    return inBase(a, 16);
}
Value fnOct(Interp &, Value *a, int)
{
    return inBase(a, 8);
}
Value fnBin(Interp &, Value *a, int)
{
    return inBase(a, 2);
}

Value fnStrComp(Interp &, Value *a, int n)
{
    // Only a mode of 0 respects case; leaving it out or giving another number ignores case.
    const bool exact = n > 2 && integer(a, 2) == 0;
    const int c = text(a, 0).compare(text(a, 1), exact ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // compare promises only the sign of its result, so it is brought to -1, 0 or 1 for scripts.
    return Value::integer(c < 0 ? -1 : c > 0 ? 1 : 0);
}

} // namespace

// An entry holds the name, the least and greatest number of arguments (-1 for no upper limit), the
// code and the help text. The functions read their required arguments without looking at n, so a
// caller must keep to these counts; a new function that reads an optional argument has to test n
// first, as fnMid does.
const std::vector<Builtin> &builtinTable()
{
    static const std::vector<Builtin> table = {
        {"Abs", 1, 1, fnAbs, "Abs(n): the absolute value of n, an Integer for an Integer"},
        {"Array", 0, -1, fnArray, "Array(a, b, ...): a new array holding the values given"},
        {"Asc", 1, 1, fnAsc, "Asc(s): the character code of the first character of s; 0 for empty text"},
        {"Atan", 1, 1, fnAtan, "Atan(x): the arc tangent of x in radians"},
        {"Bin", 1, 1, fnBin, "Bin(n): n in binary digits"},
        {"CDbl", 1, 1, fnVal, "CDbl(s): the number at the start of s as a Double (as Val)"},
        {"Ceil", 1, 1, fnCeil, "Ceil(x): the smallest whole number not below x"},
        {"Chr", 1, 1, fnChr, "Chr(code): the one-character text of a character code"},
        {"Cos", 1, 1, fnCos, "Cos(x): the cosine of x radians"},
        {"CountFields", 2, 2, fnCountFields,
         "CountFields(s, sep): the number of fields of s separated by sep (letter case ignored); 1 for empty "
         "text"},
        {"CStr", 1, 1, fnStr, "CStr(v): v as text (as Str)"},
        {"Exp", 1, 1, fnExp, "Exp(x): e to the power x"},
        {"Floor", 1, 1, fnFloor, "Floor(x): the largest whole number not above x"},
        {"Format", 2, 2, fnFormat,
         "Format(n, spec): n formatted by spec: # optional digit, 0 required digit, . decimal point, , "
         "thousands, "
         "% percent, \\c literal c; sections positive;negative;zero"},
        {"Hex", 1, 1, fnHex, "Hex(n): n in upper-case hexadecimal digits"},
        {"InStr", 2, 3, fnInStr,
         "InStr([start,] s, find): the 1-based position of find in s from start on, letter case ignored; 0 "
         "when "
         "absent"},
        {"IsNumeric", 1, 1, fnIsNumeric,
         "IsNumeric(v): True when v is a number or text that is wholly a number"},
        {"Join", 1, 2, fnJoin,
         "Join(array [, sep]): the elements as text joined by sep (a blank by default)"},
        {"Left", 2, 2, fnLeft, "Left(s, n): the first n characters of s"},
        {"Len", 1, 1, fnLen, "Len(s): the number of characters of s"},
        {"Log", 1, 1, fnLog, "Log(x): the natural logarithm of x"},
        {"Lowercase", 1, 1, fnLowercase, "Lowercase(s): s in lower case"},
        {"LTrim", 1, 1, fnLTrim, "LTrim(s): s without its leading blanks"},
        {"Max", 2, -1, fnMax, "Max(a, b, ...): the largest of the numbers"},
        {"Microseconds", 0, 0, fnMicroseconds, "Microseconds: a steady clock in microseconds, for timing"},
        {"Mid", 2, 3, fnMid, "Mid(s, start [, length]): the characters of s from the 1-based start on"},
        {"Min", 2, -1, fnMin, "Min(a, b, ...): the smallest of the numbers"},
        {"Now", 0, 0, fnNow, "Now: a Date holding the current date and time"},
        {"NthField", 3, 3, fnNthField,
         "NthField(s, sep, n): the n-th (1-based) field of s separated by sep (letter case ignored); empty "
         "past the "
         "last"},
        {"Oct", 1, 1, fnOct, "Oct(n): n in octal digits"},
        {"Pow", 2, 2, fnPow, "Pow(x, y): x to the power y"},
        {"Replace", 3, 3, fnReplace,
         "Replace(s, find, with): s with the first find replaced, letter case ignored"},
        {"ReplaceAll", 3, 3, fnReplaceAll,
         "ReplaceAll(s, find, with): s with every find replaced, letter case ignored"},
        {"Right", 2, 2, fnRight, "Right(s, n): the last n characters of s"},
        {"Rnd", 0, 0, fnRnd, "Rnd: a random Double from 0 up to but not including 1"},
        {"Round", 1, 1, fnRound, "Round(x): x rounded to the nearest whole number, halves away from zero"},
        {"RTrim", 1, 1, fnRTrim, "RTrim(s): s without its trailing blanks"},
        {"Sign", 1, 1, fnSign, "Sign(x): -1, 0 or 1 as x is below, at or above zero"},
        {"Sin", 1, 1, fnSin, "Sin(x): the sine of x radians"},
        {"Split", 1, 2, fnSplit,
         "Split(s [, sep]): a String array of the fields of s separated by sep (a blank by default; empty: "
         "each "
         "character)"},
        {"Sqrt", 1, 1, fnSqrt, "Sqrt(x): the square root of x"},
        {"Str", 1, 1, fnStr,
         "Str(v): v as text: numbers in up to 7 significant digits, True/False, text itself"},
        {"StrComp", 2, 3, fnStrComp,
         "StrComp(a, b [, mode]): -1, 0 or 1 as a sorts before, with or after b; mode 0 respects letter "
         "case"},
        {"Tan", 1, 1, fnTan, "Tan(x): the tangent of x radians"},
        {"Titlecase", 1, 1, fnTitlecase, "Titlecase(s): s with every word capitalised"},
        {"Trim", 1, 1, fnTrim, "Trim(s): s without leading and trailing blanks"},
        {"UBound", 1, 1, fnUBound, "UBound(array): the last index of the array, -1 when it is empty"},
        {"Uppercase", 1, 1, fnUppercase, "Uppercase(s): s in upper case"},
        {"Val", 1, 1, fnVal,
         "Val(s): the number at the start of s as a Double, 0 when there is none; &h, &o, &b read"},
    };
    return table;
}

// Expects the name already in lower case and compares it exactly, so "Len" is not found but "len"
// is. Gives nullptr for an unknown name.
const Builtin *findBuiltin(const QString &lowerName)
{
    static const std::unordered_map<QString, const Builtin *, std::hash<QString>> index = [] {
        std::unordered_map<QString, const Builtin *, std::hash<QString>> m;
        for (const Builtin &b : builtinTable())
            m[QString::fromLatin1(b.name).toLower()] = &b;
        return m;
    }();
    const auto it = index.find(lowerName);
    return it == index.end() ? nullptr : it->second;
}
