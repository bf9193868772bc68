/*
 * Runs the string and number functions of textFunctions over tables of inputs and expected
 * results, most of them edge cases such as empty text, positions out of range and surrogate pairs.
 * Each test stands alone: it loops over its own table and usually prints the input of a failing
 * row. Grapheme stepping and line end replacement are instead compared with a simpler reference
 * computed in the test. The only state changed outside a test is the default locale, which the
 * test that sets it puts back.
 */
#include "platform/textFunctions.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString kTab = QStringLiteral("\t");

TEST(TextFunctions, InStrIsOneBasedIgnoresCaseAndGivesZeroWhenAbsent)
{
    struct Case
    {
        int start;
        QString source, find;
        int expected;
    };
    // A start below 1 counts as 1, and the result is counted from the front of the source, not
    // from start. "bc" stands at 2 and 5 in "abcabc": from 3 or 5 the answer is 5, from 6 it is 0.
    // In the last row the match at 1 lies before start 2, so the one after the space, at 5, is
    // found.
    const Case cases[] = {
        {1, "Hello World", "world", 7},
        {0, "abcabc", "BC", 2},
        {-5, "abcabc", "bc", 2},
        {3, "abcabc", "bc", 5},
        {5, "abcabc", "bc", 5},
        {6, "abcabc", "bc", 0},
        {7, "abcabc", "c", 0},
        {1, "abc", "", 0},
        {1, "", "a", 0},
        {1, "abc", "abcd", 0},
        {2, "ÉTÉ été", "été", 1 + 4},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(InStr(c.start, c.source, c.find), c.expected) << c.source.toStdString() << " / " << c.start;
        // The form without a start searches from 1, so only those rows apply to it.
        if (c.start == 1) {
            EXPECT_EQ(InStr(c.source, c.find), c.expected) << c.source.toStdString();
        }
    }
    EXPECT_EQ(InStr("Hello", "h", Qt::CaseSensitive), 0);
    EXPECT_EQ(InStr(2, "hello Hello", "H", Qt::CaseSensitive), 7);
}

TEST(TextFunctions, InStrBSearchesBytesExactly)
{
    // The length is given because the bytes hold a NUL; without it the array would end after the
    // first "a".
    const QByteArray bytes("a\0bAab", 6);
    EXPECT_EQ(InStrB(bytes, QByteArray("\0b", 2)), 2);
    // The "A" at 4 does not match "a", so "ab" is first found at 5.
    EXPECT_EQ(InStrB(bytes, "ab"), 5);
    EXPECT_EQ(InStrB(4, bytes, "A"), 4);
    EXPECT_EQ(InStrB(5, bytes, "A"), 0);
    EXPECT_EQ(InStrB(bytes, ""), 0);
}

TEST(TextFunctions, InStrReverseFindsTheLastOccurrenceEndingByStart)
{
    struct Case
    {
        int start;
        QString text, part;
        int expected;
    };
    // The whole match must end at or before start. In "abcabc" the second "bc" covers 5 and 6, so
    // start 5 falls back to 2 and start 6 gives 5. A start of -1 means the end of the text, while
    // 0 leaves no room for a match. In "aaa" the last "aa" begins at 2, even though it overlaps
    // the one at 1.
    const Case cases[] = {
        {-1, "abcabc", "bc", 5}, {4, "abcabc", "bc", 2},   {6, "abcabc", "BC", 5}, {5, "abcabc", "bc", 2},
        {2, "abcabc", "bc", 0},  {100, "abcabc", "bc", 5}, {0, "abcabc", "bc", 0}, {-1, "abc", "x", 0},
        {-1, "abc", "", 0},      {-1, "", "a", 0},         {3, "aaa", "aa", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InStrReverse(c.start, c.text, c.part), c.expected)
            << c.text.toStdString() << " / " << c.start;
    EXPECT_EQ(InStrReverse("abcABC", "abc"), 4);
}

TEST(TextFunctions, MidLeftRightCountFromOne)
{
    struct Case
    {
        QString actual, expected;
    };
    const QString s = "Hello";
    // A start below 1 is raised to 1 without shortening the length, so Mid(s, 0, 2) is "He". A
    // negative length in Mid means the rest of the text, but in Left it gives nothing.
    const Case cases[] = {
        {Mid(s, 2, 3), "ell"}, {Mid(s, 2), "ello"},  {Mid(s, 0, 2), "He"},  {Mid(s, -3), "Hello"},
        {Mid(s, 6), ""},       {Mid(s, 5, 10), "o"}, {Mid(s, 2, 0), ""},    {Mid(s, 2, -1), "ello"},
        {Left(s, 2), "He"},    {Left(s, -1), ""},    {Left(s, 9), "Hello"}, {Right(s, 3), "llo"},
        {Right(s, 0), ""},     {Right(s, 9), s},     {Mid("", 1, 1), ""},
    };
    // The rows hold results rather than inputs, so the index is what identifies a failure.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    // Positions count QString units: an emoji outside the BMP takes two.
    EXPECT_EQ(Len(QStringLiteral("a\U0001F600b")), 4);
    // "a" is at 1 and the emoji takes 2 and 3, which puts "b" at 4.
    EXPECT_EQ(Mid(QStringLiteral("a\U0001F600b"), 4), "b");
}

TEST(TextFunctions, FieldsAreOneBasedWithEmptyFieldsKept)
{
    struct Case
    {
        QString s, separator;
        int count;
        QStringList fields; // 1 ... count
    };
    // The count is one more than the separators found, except that empty text has no fields at
    // all. Separators are matched from the left, so "a---b" splits by "--" into "a" and "-b". They
    // ignore case, and an empty separator leaves the text as one field.
    const Case cases[] = {
        {"", kTab, 0, {}},
        {"a", kTab, 1, {"a"}},
        {"a\tb\t", kTab, 3, {"a", "b", ""}},
        {"\ta", kTab, 2, {"", "a"}},
        {"aXbxc", "x", 3, {"a", "b", "c"}},
        {"a--b", "--", 2, {"a", "b"}},
        {"a---b", "--", 2, {"a", "-b"}},
        {"12,40,,200", ",", 4, {"12", "40", "", "200"}},
        {"abc", "", 1, {"abc"}},
    };
    for (const Case &c : cases) {
        const std::string name = c.s.toStdString() + " by " + c.separator.toStdString();
        EXPECT_EQ(CountFields(c.s, c.separator), c.count) << name;
        for (int n = 1; n <= c.count; ++n)
            EXPECT_EQ(NthField(c.s, c.separator, n), c.fields.at(n - 1)) << name << " field " << n;
        // A field number out of range gives the same "" as an empty field, so only CountFields can
        // tell them apart.
        EXPECT_EQ(NthField(c.s, c.separator, 0), "") << name;
        EXPECT_EQ(NthField(c.s, c.separator, c.count + 1), "") << name;
    }
}

TEST(TextFunctions, ReplaceIgnoresCaseAndReplaceAllNeverOverlaps)
{
    struct Case
    {
        QString source, find, replacement, first, all;
    };
    // The search goes on after the text just put in, never inside it: "abab" with "ab" made "abab"
    // ends as "abababab" instead of growing forever. In "aaa" the first "aa" is used up, leaving
    // one "a" that no longer matches. An empty search text changes nothing.
    const Case cases[] = {
        {"Notes.qvl.QVL", ".qvl", "", "Notes.QVL", "Notes"},
        {"aaa", "aa", "b", "ba", "ba"},
        {"a%20b%20c", "%20", " ", "a b%20c", "a b c"},
        {"<NAME> and <name>", "<name>", "Ch 1", "Ch 1 and <name>", "Ch 1 and Ch 1"},
        {"abab", "ab", "abab", "ababab", "abababab"},
        {"abc", "", "x", "abc", "abc"},
        {"abc", "x", "y", "abc", "abc"},
        {"", "a", "b", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Replace(c.source, c.find, c.replacement), c.first) << c.source.toStdString();
        EXPECT_EQ(ReplaceAll(c.source, c.find, c.replacement), c.all) << c.source.toStdString();
    }
}

TEST(TextFunctions, ValReadsTheNumberAtTheStart)
{
    struct Case
    {
        QString text;
        double value;
    };
    // Val takes the longest number that the text begins with and ignores the rest; with no number
    // there it gives 0. An exponent without digits is dropped, so "1e+" is 1. Blanks may come
    // before the number but not after its sign, so "- 1" is 0. A comma ends the number, so "1,000"
    // is 1.
    const Case cases[] = {
        {"12abc", 12},  {"abc", 0},    {"", 0},          {" 3.5", 3.5}, {"\t7", 7},   {"-2", -2},
        {"+4", 4},      {"1e3", 1000}, {"1.5E-1", 0.15}, {"1e", 1},     {"1e+", 1},   {".5", 0.5},
        {"5.", 5},      {"-.5", -0.5}, {".", 0},         {"-", 0},      {"--1", 0},   {"1,000", 1},
        {"1.2.3", 1.2}, {"&hFF", 255}, {"&HfF", 255},    {"&o17", 15},  {"&b101", 5}, {"&h", 0},
        {"&hG", 0},     {"12 pt", 12}, {"- 1", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text.toStdString();
    // Too large a number becomes infinity and too small a one becomes 0; neither falls back to the
    // digits before the exponent.
    EXPECT_TRUE(std::isinf(Val("1e999")));
    EXPECT_EQ(Val("1e-999"), 0);

    struct IntCase
    {
        QString text;
        int value;
    };
    // The fraction is cut off toward zero, so -3.9 gives -3, and values outside the range of int
    // stop at its limits instead of wrapping.
    const IntCase whole[] = {{"3.9", 3}, {"-3.9", -3}, {"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"x", 0}};
    for (const IntCase &c : whole)
        EXPECT_EQ(valInteger(c.text), c.value) << c.text.toStdString();

    struct NumericCase
    {
        QString text;
        bool numeric;
    };
    // Here the whole text must be a number, apart from blanks at its ends: Val reads 12 from
    // "12a", but "12a" is not numeric.
    const NumericCase numeric[] = {{" 12 ", true}, {"-1.5e3", true}, {"&hFF", true}, {"12a", false},
                                   {"", false},    {".", false},     {"1 2", false}};
    for (const NumericCase &c : numeric)
        EXPECT_EQ(IsNumeric(c.text), c.numeric) << c.text.toStdString();
}

TEST(TextFunctions, StrGivesTheShortestPlainDecimal)
{
    struct Case
    {
        double value;
        QString text;
    };
    // Str writes the fewest digits that read back as the same double, which for 0.1 + 0.2 takes
    // seventeen. Negative zero loses its sign. Very large and very small values turn to an
    // exponent: 0.00001 is still plain, 1e-7 is not.
    const Case cases[] = {
        {72, "72"},
        {1.2, "1.2"},
        {0.75, "0.75"},
        {1.5, "1.5"},
        {-2, "-2"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0, "0"},
        {-0.0, "0"},
        {123456789012.0, "123456789012"},
        {0.00001, "0.00001"},
        {1e20, "1e+20"},
        {1e-7, "1e-07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(c.value), c.text) << c.value;
    EXPECT_EQ(Str(72), "72");
    // The lowest qint64 is written as a subtraction because 9223372036854775808 does not fit a
    // signed literal.
    EXPECT_EQ(Str(qint64(-9223372036854775807LL - 1)), "-9223372036854775808");
    // The round trip must be exact, hence EXPECT_EQ and not a tolerance. Negative zero comes back
    // as 0, which compares equal.
    for (const Case &c : cases)
        EXPECT_EQ(Val(Str(c.value)), c.value) << c.value;
}

TEST(TextFunctions, NumbersIgnoreTheDefaultLocale)
{
    // A default-constructed QLocale copies the current default. The default holds for the whole
    // process, so it must be put back for later tests; the checks are EXPECT, not ASSERT, so that
    // a failure still reaches that line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Str(1.5), "1.5");
    EXPECT_EQ(Val("1.5"), 1.5);
    EXPECT_EQ(Val("1,5"), 1);
    QLocale::setDefault(saved);
}

TEST(TextFunctions, FormatFollowsThePattern)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        double value;
        QString pattern, text;
    };
    // Up to three sections split by semicolons serve positive, negative and zero values. A
    // negative section supplies its own sign, so -1234 shows as "1,234" there; with a single
    // section the minus is added. "#" shows no needless zero, so 0 can give an empty text. A
    // percent sign multiplies by 100, a backslash makes the next character literal, and -0.001
    // rounded to "0.00" drops its sign.
    const Case cases[] = {
        {1234567, "#,###,###", "1,234,567"},
        {999, "#,###,###", "999"},
        {0, "#,###,###", ""},
        {1, "00#", "001"},
        {999, "00#", "999"},
        {1000, "00#", "1000"},
        {1234, ",###;,###;\\-", "1,234"},
        {-1234, ",###;,###;\\-", "1,234"},
        {0, ",###;,###;\\-", "-"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {3.14159, "0.##", "3.14"},
        {3, "0.##", "3"},
        {0.256, "0.0%", "25.6%"},
        {12, "\\#0", "#12"},
        {-0.001, "0.00", "0.00"},
        {2.7, "#", "3"},
        {42, "(#)", "(42)"},
        {0.5, ".00", ".50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(c.value, c.pattern, us), c.text) << c.pattern.toStdString() << " " << c.value;
    // Comma and point in the pattern only mark the places; the characters written come from the
    // locale.
    EXPECT_EQ(Format(1234567.5, "#,##0.0", QLocale(QLocale::German, QLocale::Germany)), "1.234.567,5");
}

TEST(TextFunctions, TitlecaseCapitalisesEveryWord)
{
    struct Case
    {
        QString text, expected;
    };
    // A word's first letter is raised and the others are lowered. An apostrophe, straight or
    // curly, does not begin a new word, but a hyphen, bracket, quote or line end does. In "3rd"
    // the digit is the start, so the "r" stays small.
    const Case cases[] = {
        {"hello world", "Hello World"},
        {"hELLO wORLD", "Hello World"},
        {"don't stop", "Don't Stop"},
        {QStringLiteral("it\u2019s here"), QStringLiteral("It\u2019s Here")},
        {"(quote) \"x\"", "(Quote) \"X\""},
        {"3rd place", "3rd Place"},
        {"jean-luc\rpicard", "Jean-Luc\rPicard"},
        {QStringLiteral("\u00e9lan vital"), QStringLiteral("\u00c9lan Vital")},
        {QStringLiteral("\U0001F600 ok"), QStringLiteral("\U0001F600 Ok")},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Titlecase(c.text), c.expected) << c.text.toStdString();
}

TEST(TextFunctions, TrimRemovesBlanksAtTheEndsOnly)
{
    struct Case
    {
        QString text, both, left, right;
    };
    // Built from a QChar because a literal "\0" would convert to an empty string.
    const QString nul(QChar(0));
    // Tab and CR count as blanks but NUL does not, so it stays and also keeps LTrim from reaching
    // the space behind it.
    const Case cases[] = {
        {" \ta b\r ", "a b", "a b\r ", " \ta b"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {nul + " ", nul, nul + " ", nul},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Trim(c.text), c.both);
        EXPECT_EQ(LTrim(c.text), c.left);
        EXPECT_EQ(RTrim(c.text), c.right);
    }
}

TEST(TextFunctions, ChrAndAscTakeSurrogatePairsWhole)
{
    struct Case
    {
        int code;
        QString text;
    };
    // Surrogate codes, codes above 0x10FFFF and negative ones are not characters and give an empty
    // string.
    const Case cases[] = {
        {65, "A"},
        {0, QString(QChar(0))},
        {13, "\r"},
        {0x221A, QStringLiteral("\u221A")},
        {0x1F600, QStringLiteral("\U0001F600")},
        {0x10FFFF, QStringLiteral("\U0010FFFF")},
        {0xD800, ""},
        {0x110000, ""},
        {-1, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Chr(c.code), c.text) << c.code;
        // The added "x" shows that Asc reads just the first character, taking both units of a
        // pair. Rows with empty text are left out, since Asc would then read the "x".
        if (!c.text.isEmpty()) {
            EXPECT_EQ(Asc(c.text + "x"), c.code) << c.code;
        }
    }
    EXPECT_EQ(Asc(""), 0);
    // A lone surrogate gives its own unit value, although Chr makes no text from such a code.
    EXPECT_EQ(Asc(QString(QChar(0xD83D))), 0xD83D);
}

TEST(TextFunctions, SteppingByTheCharacterTakesSurrogatePairsWhole)
{
    // "a", an emoji (two units), a lone high surrogate, "b", a lone low one.
    const QString text = QStringLiteral("a\U0001F600") + QChar(0xD83D) + u'b' + QChar(0xDE00);
    struct Case
    {
        qsizetype at, next, previous, start;
    };
    // The text has six units, with the emoji at 1 and 2. From 2, inside the pair, next is 3 while
    // previous and start are both 1. Each lone surrogate counts as a character of its own. Next
    // and previous are held between 0 and 6, but the start of an index outside the text is that
    // index unchanged.
    const Case cases[] = {
        {-1, 0, 0, -1}, {0, 1, 0, 0}, {1, 3, 0, 1}, {2, 3, 1, 1}, {3, 4, 1, 3},
        {4, 5, 3, 4},   {5, 6, 4, 5}, {6, 6, 5, 6}, {7, 6, 6, 7},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(nextCharacterIndex(text, c.at), c.next) << c.at;
        EXPECT_EQ(previousCharacterIndex(text, c.at), c.previous) << c.at;
        EXPECT_EQ(characterStartIndex(text, c.at), c.start) << c.at;
    }
    EXPECT_FALSE(hasLoneSurrogate(QStringLiteral("a\U0001F600b\u0301")));
    EXPECT_FALSE(hasLoneSurrogate(QString()));
    // The three broken texts have a stray half in the middle, at the front and at the end; left(2)
    // cuts the emoji after its first unit.
    for (const QString &broken : {text, QString(QChar(0xDE00)) + u'a', QStringLiteral("a\U0001F600").left(2)})
        EXPECT_TRUE(hasLoneSurrogate(broken)) << broken.size();
}

// Stepping by what a reader sees as one character agrees, at every index,
// with a boundary finder run over the whole text: emoji with skin tones and
// joiners, runs of flags, letters with many accents, Hangul, line ends.
TEST(TextFunctions, SteppingByTheGraphemeAgreesWithTheWholeTextsBoundaries)
{
    // Thirty flags of two symbols each, four units to a flag. Which symbols pair up depends on the
    // count from the start of the run, so looking only at the neighbours would go wrong. One text
    // below drops the last symbol, leaving half a flag.
    const QString flags = QStringLiteral("\U0001F1F8\U0001F1EA\U0001F1EB\U0001F1EE").repeated(15);
    const QString texts[] = {
        QStringLiteral("q\U0001F44D\U0001F3FDr f\U0001F1F8\U0001F1EAg e\u0301d"),
        QStringLiteral("x\U0001F468\u200D\U0001F469\u200D\U0001F467y\r\rz"),
        u'a' + flags + u'b',
        flags.left(flags.size() - 2),
        u'e' + QString(40, QChar(0x0301)) + u'f',
        QStringLiteral("\u1100\u1161\u11A8\uAC00 1\uFE0F\u20E3 \u0915\u094D\u0937"),
        QStringLiteral("\u4E2D\u6587").repeated(100) + u'\r' + QStringLiteral("\u65E5"),
    };
    for (const QString &text : texts) {
        QList<qsizetype> boundaries;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        // The finder starts at 0, which is added by hand, and returns -1 after the last boundary,
        // which ends the loop. The list comes out sorted, as the binary searches below need.
        for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
            boundaries << at;
        for (qsizetype i = -1; i <= text.size() + 1; ++i) {
            // upper_bound finds the first boundary beyond i, and the entry before lower_bound is
            // the last one short of i. In the text of "a", flags and "b" the boundaries begin 0,
            // 1, 5, 9, so from 3 next is 5 and previous is 1.
            const auto after = std::upper_bound(boundaries.cbegin(), boundaries.cend(), i);
            const auto before = std::lower_bound(boundaries.cbegin(), boundaries.cend(), i);
            const qsizetype next = after == boundaries.cend() ? text.size() : *after;
            const qsizetype previous = before == boundaries.cbegin() ? 0 : *(before - 1);
            EXPECT_EQ(nextGraphemeIndex(text, i), std::max<qsizetype>(0, next)) << text.size() << " at " << i;
            EXPECT_EQ(previousGraphemeIndex(text, i), std::min(text.size(), previous))
                << text.size() << " at " << i;
        }
    }
}

TEST(TextFunctions, HexIsUpperCaseWithoutLeadingZeros)
{
    struct Case
    {
        qint64 value;
        QString text;
    };
    // Negative one is shown in 32 bits, as eight digits, although the value is a qint64; a
    // positive value beyond 32 bits keeps all its digits.
    const Case cases[] = {
        {0, "0"}, {255, "FF"}, {4096, "1000"}, {-1, "FFFFFFFF"}, {0x1ABCDEF01LL, "1ABCDEF01"}};
    for (const Case &c : cases)
        EXPECT_EQ(Hex(c.value), c.text) << c.value;
}

TEST(TextFunctions, ComparisonsIgnoreCaseUnlessExact)
{
    struct Case
    {
        QString a, b;
        int exact, ignoringCase;
    };
    // Mode 0 compares by character code, so "abc" comes after "ABC"; mode 1 ignores case. The
    // result is exactly -1, 0 or 1, and textEquals must agree with a 0 from mode 1.
    const Case cases[] = {
        {"abc", "ABC", 1, 0}, {"a", "b", -1, -1}, {"b", "A", 1, 1}, {"", "", 0, 0}, {"abc", "abcd", -1, -1},
    };
    for (const Case &c : cases) {
        const std::string name = c.a.toStdString() + " vs " + c.b.toStdString();
        EXPECT_EQ(StrComp(c.a, c.b, 0), c.exact) << name;
        EXPECT_EQ(StrComp(c.a, c.b, 1), c.ignoringCase) << name;
        EXPECT_EQ(textEquals(c.a, c.b), c.ignoringCase == 0) << name;
    }
}

TEST(TextFunctions, LineEndingsBecomeOne)
{
    EXPECT_EQ(EndOfLine(), "\r");
    EXPECT_EQ(FileLineEnd(), "\n");
    struct Case
    {
        QString text, lineEnd, expected;
    };
    // CR LF is one line end, but LF CR is two, so "\n\r" becomes "\r\r".
    const Case cases[] = {
        {"a\r\nb\nc\rd", "\r", "a\rb\rc\rd"},
        {"\r\n\r\n", "\n", "\n\n"},
        {"\n\r", "\r", "\r\r"},
        {"a\rb", "\r\n", "a\r\nb"},
        {"", "\n", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceLineEndings(c.text, c.lineEnd), c.expected);
}

// Every short mix of CR, LF and text against every target line end: catches a
// CR LF split over a run boundary, a trailing CR, and text passed through
// unchanged when only some of its line ends already match.
TEST(TextFunctions, LineEndingsMatchAPlainReplacementForEveryShortMix)
{
    // CR LF must go first, or its two halves would count as two line ends. The target goes in
    // last, so any CR or LF it contains is not replaced again.
    const auto reference = [](QString text, const QString &lineEnd) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(u'\r', u'\n')
            .replace(u'\n', lineEnd);
    };
    // An empty target removes the line ends. "\n\r" would double if the output were scanned again,
    // and the last target is longer than any line end it replaces.
    const QString lineEnds[] = {"", "\r", "\n", "\r\n", "\n\r", QStringLiteral("\u00b6\U0001F600")};
    const QChar symbols[] = {u'a', u'\r', u'\n'};
    for (const QString &lineEnd : lineEnds) {
        for (int length = 0; length <= 6; ++length) {
            int combinations = 1;
            for (int i = 0; i < length; ++i)
                combinations *= 3;
            for (int code = 0; code < combinations; ++code) {
                QString text;
                // The base 3 digits of code, lowest first, pick the symbols, so each text of this
                // length comes up once. With length 2, code 5 gives digits 2 and 1, which is LF
                // then CR.
                for (int i = 0, rest = code; i < length; ++i, rest /= 3)
                    text.append(symbols[rest % 3]);
                // ASSERT stops at the first mismatch, since one mistake could otherwise report
                // thousands of texts.
                ASSERT_EQ(ReplaceLineEndings(text, lineEnd), reference(text, lineEnd))
                    << text.toStdString() << " -> " << lineEnd.toStdString();
            }
        }
    }
    // The mixes above use only "a" as text; this one puts characters outside ASCII on both sides
    // of the line end.
    const QString wide = QStringLiteral("\u00e9\U0001F600\r\n\u4e2d");
    EXPECT_EQ(ReplaceLineEndings(wide, "\n"), QStringLiteral("\u00e9\U0001F600\n\u4e2d"));
}

} // namespace
