/*
 * Holds the counts of characters, lines, words, sentences and estimated words to rules written out
 * literally. The namespace literal applies each rule as a series of string replacements followed
 * by a count of fields, which is slow but easy to check by reading. countEm is compared with fixed
 * numbers first and then with literal::count on generated texts. Very long and malformed texts and
 * the page estimate have tests of their own.
 */
#include "stats/countRules.h"
#include "stats/statisticsCounts.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString CR = QString(QChar(13));

// The counting passes exactly as the rules state them, string by string, to
// hold the one-pass counts to.
namespace literal {

// Counts separators plus one, so empty fields count too: "a..b" split at "." gives 3. An empty
// string has no field at all, not one.
int fieldCount(const QString &s, const QString &separator)
{
    if (s.isEmpty())
        return 0;
    int fields = 1;
    for (qsizetype at = s.indexOf(separator); at >= 0; at = s.indexOf(separator, at + separator.size()))
        ++fields;
    return fields;
}

// The kind is matched without regard to case and an unknown one counts 0. The text is trimmed at
// both ends for every kind but QW, which works on the text as given.
int count(const QString &kind, const QString &text)
{
    const QString k = kind.toUpper();
    QString t = text.trimmed();
    if (k == u"C")
        return int(t.toUcs4().size());
    if (k == u"L")
        return fieldCount(t, CR);
    // One word for every six characters, rounded down: 12 spaces give 2, and 11 letters give 1.
    if (k == u"QW")
        return int(text.toUcs4().size()) / 6;
    if (k == u"W") {
        t = QString::fromUtf8(t.toUtf8());
        t.replace(QRegularExpression(QStringLiteral("  +")), QStringLiteral(" "));
        // Each pass halves a run of line ends, rounding up, so three passes do not clear every
        // run. Eight shrink to 4, 2 and 1; ten shrink to 5, 3 and 2, and the pair left over adds a
        // word.
        for (int pass = 0; pass < 3; ++pass)
            t.replace(CR + CR, CR);
        t.replace(QStringLiteral(" - "), QStringLiteral(" "));
        // Fields between spaces and fields between line ends are added, and one is taken off
        // because the first field is in both. For "one", a line end and "two" that is 1 + 2 - 1 =
        // 2; a space before the line end makes it 2 + 2 - 1 = 3.
        int n = fieldCount(t, QStringLiteral(" ")) + fieldCount(t, CR);
        return n > 0 ? n - 1 : n;
    }
    if (k == u"S") {
        t.replace(u'?', u'.');
        t.replace(u'!', u'.');
        // Spaced dots go first, then runs: five dots become three and then one. A closing stop
        // still leaves an empty field behind it, so "One. Two." counts 3.
        t.replace(QStringLiteral(". . ."), QStringLiteral("."));
        for (int pass = 0; pass < 3; ++pass)
            t.replace(QStringLiteral("..."), QStringLiteral("."));
        return fieldCount(t, QStringLiteral("."));
    }
    return 0;
}

} // namespace literal

struct CountCase
{
    const char *kind;
    QString text;
    int expected;
};

} // namespace

TEST(CountRules, TheRulesCountAsStatedOdditiesIncluded)
{
    const QString tab = QStringLiteral("\t");
    // The last rows tell characters from QString's 16-bit units: three emoji take six units but
    // are three characters, so QW gives 0 and not 1.
    const CountCase cases[] = {
        {"C", {}, 0},
        {"L", {}, 0},
        {"QW", {}, 0},
        {"W", {}, 0},
        {"S", {}, 0},
        {"W", QStringLiteral("      ") + CR + CR + QStringLiteral("    "), 0},
        {"S", QStringLiteral("      ") + CR + CR + QStringLiteral("    "), 0},
        {"L", QStringLiteral("      ") + CR + CR + QStringLiteral("    "), 0},
        {"C", QStringLiteral("      ") + CR + CR + QStringLiteral("    "), 0},
        {"QW", QString(12, u' '), 2},
        {"C", QStringLiteral("  Hello  "), 5},
        {"QW", QStringLiteral("  Hello  "), 1},
        {"L", QStringLiteral("  Hello  "), 1},
        {"W", QStringLiteral("  Hello  "), 1},
        {"S", QStringLiteral("  Hello  "), 1},
        {"w", QStringLiteral("one  two"), 2},
        {"W", QStringLiteral("one - two"), 2},
        {"W", QStringLiteral("one") + tab + QStringLiteral("two"), 1},
        {"W", QStringLiteral("one") + CR + QStringLiteral("two"), 2},
        {"W", QStringLiteral("one ") + CR + QStringLiteral("two"), 3},
        {"W", QStringLiteral("one") + QString(8, QChar(13)) + QStringLiteral("two"), 2},
        {"W", QStringLiteral("one") + QString(10, QChar(13)) + QStringLiteral("two"), 3},
        {"W", QStringLiteral("a - - b"), 3},
        {"L", QStringLiteral("one") + CR + CR + QStringLiteral("two"), 3},
        {"S", QStringLiteral("One. Two."), 3},
        {"S", QStringLiteral("Really?!"), 3},
        {"S", QStringLiteral("Wait... what"), 2},
        {"S", QStringLiteral("Hi....."), 2},
        {"S", QStringLiteral("So. . . then"), 2},
        {"QW", QString(11, u'x'), 1},
        {"qw", QString(12, u'x'), 2},
        {"X", QStringLiteral("anything"), 0},
        // A character outside the first plane is one character.
        {"C", QStringLiteral(" \U0001F600x "), 2},
        {"QW", QString(6, QChar(u'x')).replace(0, 1, QStringLiteral("\U0001F600")), 1},
        {"QW", QStringLiteral("\U0001F600\U0001F600\U0001F600"), 0},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " of '" << c.text.toStdString() << "'");
        EXPECT_EQ(statisticsCounts::countEm(QString::fromLatin1(c.kind), c.text), c.expected);
    }
}

TEST(CountRules, TheOnePassCountsAgreeWithTheLiteralPassesOnGeneratedTexts)
{
    // Mostly separators, some of them twice or in runs, so that the replacements meet and overlap
    // often.
    const QStringList pieces = {QStringLiteral("word"),
                                QStringLiteral("a"),
                                QStringLiteral(" "),
                                QStringLiteral(" "),
                                CR,
                                QStringLiteral("-"),
                                QStringLiteral("."),
                                QStringLiteral("?"),
                                QStringLiteral("!"),
                                QStringLiteral("\t"),
                                QStringLiteral(" - "),
                                QStringLiteral(". "),
                                QString(5, QChar(13)),
                                QStringLiteral("..."),
                                QStringLiteral("  ")};
    const char *kinds[] = {"C", "L", "QW", "W", "S"};
    QRandomGenerator random(1913);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i)
            text += pieces.at(int(random.bounded(int(pieces.size()))));
        for (const char *kind : kinds) {
            const QString k = QString::fromLatin1(kind);
            // ASSERT ends the test at the first difference, whose text is printed, instead of
            // reporting thousands of them.
            ASSERT_EQ(statisticsCounts::countEm(k, text), literal::count(k, text))
                << kind << " of '" << text.toStdString() << "'";
        }
    }
}

TEST(CountRules, AnyTextCountsWithoutFault)
{
    // Ten megabytes without a blank, only line ends, and lone surrogates.
    const QString solid(10 * 1024 * 1024, u'x');
    EXPECT_EQ(statisticsCounts::countEm(QStringLiteral("W"), solid), 1);
    EXPECT_EQ(statisticsCounts::countEm(QStringLiteral("S"), solid), 1);
    EXPECT_EQ(statisticsCounts::countEm(QStringLiteral("C"), solid), solid.size());
    // Trimming removes line ends as well, so nothing is left to count. QW is not in the list
    // because it does not trim and would give 100000 / 6 = 16666.
    const QString returns(100000, QChar(13));
    for (const char *kind : {"C", "L", "W", "S"})
        EXPECT_EQ(statisticsCounts::countEm(QString::fromLatin1(kind), returns), 0) << kind;
    // The letter keeps the two surrogates from forming a pair, so each counts as a character of
    // its own.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("a") + QString(QChar(0xDC00));
    EXPECT_EQ(statisticsCounts::countEm(QStringLiteral("C"), lone), 3);
}

TEST(CountRules, PagesRoundUpAndASettingBelowOneCountsAsTheDefault)
{
    struct Case
    {
        int words;
        int perPage;
        int pages;
    };
    // A page begun counts in full: 250 words at 100 a page make 3. The last row lies near the top
    // of int's range, where the rounding up must not overflow.
    const Case cases[] = {
        {0, 250, 0}, {100, 250, 1}, {250, 250, 1}, {251, 250, 2}, {250, 100, 3},
        {251, 0, 2}, {251, -5, 2},  {0, 0, 0},     {-3, 250, 0},  {2000000000, 1, 2000000000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " words at " << c.perPage);
        EXPECT_EQ(countRules::pageEstimate(c.words, c.perPage), c.pages);
    }
}
