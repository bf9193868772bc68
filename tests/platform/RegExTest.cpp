/*
 * Runs RegEx through tables of patterns, options and targets, for searching and for replacing. The
 * patterns and the options, which are changed in place through Options(), stay with the object and
 * are put to use when Search or Replace is called. Search with a target starts afresh, and Search
 * without one goes on after the last match in the same target. Start positions count UTF-16 units,
 * with a second set of positions in UTF-8 bytes.
 */
#include "platform/RegEx.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(RegEx, OptionsChangeWhatMatches)
{
    struct Case
    {
        const char *what;
        QString pattern;
        QString target;
        std::function<void(RegExOptions &)> options;
        QString expected; // the whole match; a null string for none
    };
    const auto defaults = [](RegExOptions &) {};
    // CR, LF and CR LF all count as line ends for ^ and $. Turning Greedy off swaps the sense of
    // the quantifiers: <.+> stops at the first > and gives <a>, while <.+?> takes all of <a><b>.
    const Case cases[] = {
        {"case ignored by default", "abc", "xABCx", defaults, "ABC"},
        {"case kept", "abc", "xABCx", [](RegExOptions &o) { o.CaseSensitive = true; }, QString()},
        {"case ignored beyond ASCII", "\u00e9t\u00e9", "\u00c9T\u00c9", defaults, "\u00c9T\u00c9"},
        {"greedy by default", "<.+>", "<a><b>", defaults, "<a><b>"},
        {"lazy", "<.+>", "<a><b>", [](RegExOptions &o) { o.Greedy = false; }, "<a>"},
        {"lazy quantifier turns greedy", "<.+?>", "<a><b>", [](RegExOptions &o) { o.Greedy = false; },
         "<a><b>"},
        {"^ after CR", "^b", "a\rb", defaults, "b"},
        {"^ after LF", "^b", "a\nb", defaults, "b"},
        {"$ before CR LF", "a$", "a\r\nb", defaults, "a"},
        {"one line: ^ at start only", "^b", "a\rb", [](RegExOptions &o) { o.TreatTargetAsOneLine = true; },
         QString()},
        {"dot stops at CR", "a.b", "a\rb", defaults, QString()},
        {"dot matches all", "a.b", "a\rb", [](RegExOptions &o) { o.DotMatchAll = true; }, "a\rb"},
        {"word class is Unicode", "\\w+", "\u00e9crit!", defaults, "\u00e9crit"},
    };
    for (const Case &c : cases) {
        RegEx rx;
        rx.setSearchPattern(c.pattern);
        // The options are changed after the pattern is set, so they must still take effect at the
        // next search.
        c.options(rx.Options());
        const std::optional<RegExMatch> m = rx.Search(c.target);
        EXPECT_EQ(m ? m->SubExpressionString(0) : QString(), c.expected) << c.what;
    }
}

TEST(RegEx, ReplaceFirstOrAllWithBackReferences)
{
    struct Case
    {
        QString pattern;
        QString replacement;
        QString target;
        bool all;
        QString expected;
    };
    // Groups can be written with a backslash or a dollar. Both \0 and $& stand for the whole
    // match, so each o of foo becomes [oo].
    const Case cases[] = {
        {"  +", " ", "a   b  c", true, "a b c"},
        {"  +", " ", "a   b  c", false, "a b  c"},
        {"<.+>", "", "<p>Hi</p> <b>x</b>", true, "Hi x"}, // with Greedy off below
        {"(\\w+) (\\w+)", "\\2 \\1", "hello world", false, "world hello"},
        {"(\\w+) (\\w+)", "$2-$1", "hello world", false, "world-hello"},
        {"o", "[\\0$&]", "foo", true, "f[oo][oo]"},
        {"(a)|(b)", "<\\2>", "ab", true, "<><b>"},          // a group that took no part is empty
        {"x", "\\\\ \\$1 $", "x", false, "\\ $1 $"},        // escaped backslash and dollar, lone $
        {"x", "\\t\\r\\n\\q\\", "x", false, "\t\r\n\\q\\"}, // unknown escape and trailing \ stay
        {"x*", "-", "ab", true, "-a-b-"},                   // empty matches, each once
        {"z", "y", "abc", true, "abc"},
    };
    for (const Case &c : cases) {
        RegEx rx;
        rx.setSearchPattern(c.pattern);
        rx.setReplacementPattern(c.replacement);
        rx.Options().ReplaceAllMatches = c.all;
        // A greedy <.+> would run from the first < to the last > and leave nothing of the target.
        rx.Options().Greedy = c.pattern != "<.+>";
        EXPECT_EQ(rx.Replace(c.target), c.expected)
            << c.pattern.toStdString() << " / " << c.replacement.toStdString();
        // Told of every growth, the replace makes the same text; one that
        // matches nothing gives back the target and makes nothing.
        qsizetype told = 0;
        // Growth is reported in steps, so the largest size is kept rather than the last.
        EXPECT_EQ(rx.Replace(c.target, 0, [&told](qsizetype chars) { told = std::max(told, chars); }),
                  c.expected);
        // The sizes told may exceed the result, as they count storage too, so this is only a lower
        // bound. The row that matches nothing may report nothing.
        EXPECT_GE(told, c.expected == c.target ? 0 : c.expected.size());
    }
}

// The growth check hears of each growth before it is made, the storage moved
// out of counted with the new, so one that throws stops the replace before
// the result is larger than it allows.
TEST(RegEx, AGrowthCheckThatThrowsStopsTheReplaceBeforeItGrows)
{
    RegEx rx;
    rx.setSearchPattern("(a)");
    // Each a becomes 30 characters, so the finished text would hold 3,000,000, thirty times what
    // the check allows.
    rx.setReplacementPattern(QString("$1").repeated(30));
    rx.Options().ReplaceAllMatches = true;
    const QString target(100000, QLatin1Char('a'));
    constexpr qsizetype kAllowed = 100000;
    qsizetype largest = 0;
    const auto check = [&largest](qsizetype chars) {
        // Throwing before the size is recorded keeps largest to the sizes that were accepted.
        if (chars > kAllowed)
            throw std::length_error("too large");
        largest = std::max(largest, chars);
    };
    EXPECT_THROW(rx.Replace(target, 0, check), std::length_error);
    EXPECT_LE(largest, kAllowed);
    // The replace must have been accepted past 25,000 characters before it was stopped, so
    // refusing at the very start does not pass.
    EXPECT_GT(largest, kAllowed / 4);
}

TEST(RegEx, StartPositionLeavesTheTextBeforeIt)
{
    RegEx rx;
    rx.setSearchPattern("a");
    rx.setReplacementPattern("X");
    // The start counts from 0, and the skipped text stays in the result. A start past the end
    // matches nothing, and a negative one counts as 0.
    EXPECT_EQ(rx.Replace("aaaa", 2), "aaXa");
    rx.Options().ReplaceAllMatches = true;
    EXPECT_EQ(rx.Replace("aaaa", 2), "aaXX");
    EXPECT_EQ(rx.Replace("aaaa", 99), "aaaa");
    EXPECT_EQ(rx.Replace("aaaa", -5), "XXXX");
    EXPECT_EQ(rx.Search("aaaa", 3)->SubExpressionStart(0), 3);
}

TEST(RegEx, MatchReportsGroupsAndPositions)
{
    RegEx rx;
    rx.setSearchPattern("(\u00e9+)(x)?(\U0001F600)");
    const QString target = "a\U0001F600\u00e9\u00e9\U0001F600";
    const std::optional<RegExMatch> m = rx.Search(target);
    ASSERT_TRUE(m);
    // The whole match is number 0, and the three groups follow, with the one that took no part
    // still counted.
    ASSERT_EQ(m->SubExpressionCount(), 4);
    struct Case
    {
        int index;
        QString text;
        int start;
        int startB;
    };
    // Before the match stand a, with 1 unit and 1 byte, and the emoji, with 2 units and 4 bytes:
    // hence 3 and 5. Two accented letters of 1 unit and 2 bytes each then put group 3 at 5 and 9.
    // A group that took no part starts at -1.
    const Case groups[] = {
        {0, "\u00e9\u00e9\U0001F600", 3, 5},
        {1, "\u00e9\u00e9", 3, 5},
        {2, "", -1, -1},
        {3, "\U0001F600", 5, 9},
    };
    for (const Case &g : groups) {
        EXPECT_EQ(m->SubExpressionString(g.index), g.text) << g.index;
        EXPECT_EQ(m->SubExpressionStart(g.index), g.start) << g.index;
        EXPECT_EQ(m->SubExpressionStartB(g.index), g.startB) << g.index;
    }
    EXPECT_THROW(m->SubExpressionString(4), OutOfBoundsException);
    EXPECT_THROW(m->SubExpressionStart(-1), OutOfBoundsException);
}

TEST(RegEx, SearchGoesOnAfterTheLastMatchAndEnds)
{
    struct Case
    {
        QString pattern;
        QString target;
        QStringList matches;
    };
    // On ab, x* matches emptily before a, before b and at the end, which makes three.
    const Case cases[] = {
        {"\\d+", "a1 22 333", {"1", "22", "333"}},
        {"x*", "ab", {"", "", ""}},
        {"x*", "\U0001F600", {"", ""}}, // an empty match steps over the whole character
        {"^", "a\rb\r", {"", ""}},      // not after the line end that ends the text
        {"z", "abc", {}},
    };
    for (const Case &c : cases) {
        RegEx rx;
        rx.setSearchPattern(c.pattern);
        QStringList found;
        // The limit of 10 ends the loop if an empty match ever fails to move on.
        for (auto m = rx.Search(c.target); m && found.size() < 10; m = rx.Search())
            found << m->SubExpressionString(0);
        EXPECT_EQ(found, c.matches) << c.pattern.toStdString();
        // Once the matches have run out, asking again still gives nothing.
        EXPECT_FALSE(rx.Search());
    }
}

TEST(RegEx, InvalidPatternThrowsAClearError)
{
    for (const QString &pattern :
         {QString("("), QString("[a-"), QString("a{2,1}"), QString("(?<n>x)(?<n>y)")}) {
        RegEx rx;
        // Setting a bad pattern does not throw; the error comes when the pattern is first used.
        rx.setSearchPattern(pattern);
        try {
            rx.Search("text");
            // Reached only if Search returned without throwing.
            ADD_FAILURE() << pattern.toStdString();
        } catch (const RuntimeException &e) {
            EXPECT_TRUE(e.Message().contains(pattern)) << e.Message().toStdString();
        }
        EXPECT_THROW(rx.Replace("text"), RuntimeException);
        // A failed pattern must not spoil the object: a valid one set afterwards works.
        rx.setSearchPattern("t");
        EXPECT_TRUE(rx.Search("text"));
    }
}
