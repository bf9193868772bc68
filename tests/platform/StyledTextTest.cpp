/*
 * Tests StyledText as a list of styled runs laid end to end over one text. Most cases go through
 * build, which turns a short notation into runs, then one editing call, then describe, which
 * writes the runs back in that notation. A table row can thus show where runs split, join, vanish
 * or stay apart. Bold stands in for style in general in those tables.
 */
#include "platform/StyledText.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Runs written as "ab|*X*|cd": runs split by "|", a bold run between stars.
StyledText build(const QString &description)
{
    StyledText styled;
    // split keeps empty parts, so "ab||c" gives an empty run in the middle and "" gives one empty
    // run.
    for (QString part : description.split(QLatin1Char('|'))) {
        StyleRun run;
        // The size check leaves a single "*" as plain text, while "**" becomes an empty bold run.
        if (part.size() >= 2 && part.startsWith(QLatin1Char('*')) && part.endsWith(QLatin1Char('*'))) {
            run.setBold(true);
            part = part.mid(1, part.size() - 2);
        }
        run.setText(part);
        styled.AppendStyleRun(run);
    }
    return styled;
}

QString describe(const StyledText &styled)
{
    QStringList parts;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.StyleRun(i);
        parts << (run.Bold() ? QLatin1Char('*') + run.Text() + QLatin1Char('*') : run.Text());
    }
    return parts.join(QLatin1Char('|'));
}

StyleRun plain()
{
    return {};
}

StyleRun bold()
{
    StyleRun run;
    run.setBold(true);
    return run;
}

TEST(StyledText, AppendedRunsComeBackWhole)
{
    StyleRun first;
    first.setText(QStringLiteral("Call me "));
    first.setFont(QStringLiteral("Geneva"));
    first.setSize(12);
    StyleRun second = first;
    second.setText(QStringLiteral("Ishmael"));
    second.setItalic(true);
    second.setTextColor(RGB(200, 0, 10));
    // A run without text is still appended and counted: it takes index 2 and the range {15, 0}.
    StyleRun empty;
    StyleRun last;
    last.setText(QStringLiteral("."));
    last.setFont(QStringLiteral("Monaco"));
    last.setUnderline(true);

    StyledText styled;
    for (const StyleRun &run : {first, second, empty, first, last})
        styled.AppendStyleRun(run);
    // The caller's run is copied, not kept.
    first.setText(QStringLiteral("changed"));

    EXPECT_EQ(styled.Text(), QStringLiteral("Call me IshmaelCall me ."));
    ASSERT_EQ(styled.StyleRunCount(), 5);
    // Pairs of start and length: 8 + 7 puts the empty run at 15, the repeated first run starts
    // there too, and the last character is at 23.
    const Range expected[] = {{0, 8}, {8, 7}, {15, 0}, {15, 8}, {23, 1}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(styled.StyleRunRange(i), expected[i]) << i;
    EXPECT_EQ(styled.StyleRun(1), second);
    EXPECT_EQ(styled.StyleRun(2), empty);
    EXPECT_EQ(styled.StyleRun(3).Text(), QStringLiteral("Call me "));
    EXPECT_EQ(styled.StyleRun(4), last);
    // Equal neighbours stay apart.
    EXPECT_EQ(describe(build("a|a|*b*|*b*")), QStringLiteral("a|a|*b*|*b*"));
}

TEST(StyledText, RunOutsideTheTextIsAnError)
{
    const StyledText styled = build("ab|cd");
    // With two runs, 2 is the first index past the end.
    for (int index : {-1, 2, 100}) {
        EXPECT_THROW(styled.StyleRun(index), OutOfBoundsException) << index;
        EXPECT_THROW(styled.StyleRunRange(index), OutOfBoundsException) << index;
    }
    EXPECT_THROW(StyledText().StyleRun(0), OutOfBoundsException);
}

TEST(StyledText, RunIndexAtSkipsEmptyRuns)
{
    const StyledText styled = build("ab||c|||de|");
    struct Case
    {
        int pos;
        int run;
    };
    // The runs are "ab", "", "c", "", "", "de", "". Position 2 gives run 2 and position 3 gives
    // run 5, passing over the empty ones; position 5 is the end of the text and belongs to no run.
    const Case cases[] = {{-1, -1}, {0, 0}, {1, 0}, {2, 2}, {3, 5}, {4, 5}, {5, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(styled.RunIndexAt(c.pos), c.run) << c.pos;
}

TEST(StyledText, SetTextKeepsOnlyTheFirstRunsStyle)
{
    StyledText styled = build("*ab*|cd");
    styled.setText(QStringLiteral("xyz"));
    EXPECT_EQ(describe(styled), QStringLiteral("*xyz*"));
    // Emptying the text leaves one empty run, so the bold style is still there for text set later.
    styled.setText(QString());
    EXPECT_EQ(styled.StyleRunCount(), 1);
    EXPECT_TRUE(styled.styleAt(0).Bold());
}

TEST(StyledText, RangeSettersSplitOnlyWhatTheyTouch)
{
    struct Case
    {
        const char *before;
        int start;
        int length;
        const char *after;
    };
    // Ranges are clipped, not moved: start -3 with length 4 covers just position 0. In the last
    // row "ab" and "ef" are split, "cd" is styled whole, and the three bold neighbours are not
    // joined.
    const Case cases[] = {
        {"abcdef", 2, 2, "ab|*cd*|ef"},  {"abcdef", 0, 6, "*abcdef*"},
        {"abcdef", 4, 100, "abcd|*ef*"}, {"abcdef", -3, 4, "*a*|bcdef"},
        {"abcdef", 2, 0, "abcdef"},      {"abcdef", 2, -1, "abcdef"},
        {"abcdef", 6, 3, "abcdef"},      {"ab|cd|ef", 1, 4, "a|*b*|*cd*|*e*|f"},
    };
    for (const Case &c : cases) {
        StyledText styled = build(c.before);
        styled.setBold(c.start, c.length, true);
        EXPECT_EQ(describe(styled), QString::fromLatin1(c.after))
            << c.before << " " << c.start << "," << c.length;
    }
}

TEST(StyledText, AnEmptyTextKeepsTheStyleItWasGiven)
{
    StyledText styled;
    // There is no character to style yet, but the ranges must still set the style that the later
    // text takes on.
    styled.setFont(0, 100, QStringLiteral("Monaco"));
    styled.setSize(0, 100, 14);
    styled.setTextColor(0, 100, RGB(0, 0, 255));
    styled.setItalic(0, 100, true);
    styled.setText(QStringLiteral("later"));
    ASSERT_EQ(styled.StyleRunCount(), 1);
    const StyleRun run = styled.StyleRun(0);
    EXPECT_EQ(run.Font(), QStringLiteral("Monaco"));
    EXPECT_EQ(run.Size(), 14);
    EXPECT_EQ(run.TextColor(), RGB(0, 0, 255));
    EXPECT_TRUE(run.Italic());
    EXPECT_FALSE(run.Bold());
}

TEST(StyledText, ReplaceTextKeepsTheRunsAround)
{
    struct Case
    {
        const char *before;
        int start;
        int length;
        const char *text;
        bool bold;
        const char *after;
    };
    // Unlike the range setters, a replacement joins neighbours of equal style: a plain X inside
    // "abcd" gives one run, and deleting "cd" from "ab|*cd*|ef" gives "abef". The style passed
    // with an empty replacement matters just when nothing is left, as in the row ending in "**";
    // with "adef" left over it has no effect. Empty runs at the place of insertion disappear.
    const Case cases[] = {
        {"abcd", 2, 0, "X", true, "ab|*X*|cd"},         {"abcd", 2, 0, "X", false, "abXcd"},
        {"abcd", 0, 0, "X", true, "*X*|abcd"},          {"abcd", 4, 0, "X", true, "abcd|*X*"},
        {"ab|*cd*|ef", 1, 4, "", false, "af"},          {"ab|*cd*|ef", 1, 2, "", false, "a|*d*|ef"},
        {"ab|*cd*|ef", 2, 2, "XY", true, "ab|*XY*|ef"}, {"ab|*cd*|ef", 3, 0, "Z", true, "ab|*cZd*|ef"},
        {"ab|*cd*|ef", 1, 5, "Q", false, "aQ"},         {"ab|*cd*|ef", 0, 6, "", true, "**"},
        {"ab|*cd*|ef", 4, 9, "!", true, "ab|*cd!*"},    {"ab|*cd*|ef", 3, 0, "Z", false, "ab|*c*|Z|*d*|ef"},
        {"ab|*cd*|ef", 2, 2, "", false, "abef"},        {"abcdef", 1, 2, "", true, "adef"},
        {"ab||cd", 2, 0, "X", true, "ab|*X*|cd"},       {"", 0, 0, "new", true, "*new*"},
    };
    for (const Case &c : cases) {
        StyledText styled = build(c.before);
        styled.replaceText(c.start, c.length, QString::fromLatin1(c.text), c.bold ? bold() : plain());
        EXPECT_EQ(describe(styled), QString::fromLatin1(c.after))
            << c.before << " " << c.start << "," << c.length << " " << c.text;
        // Stripping the notation leaves the bare text, so the rows cannot use a star or a bar as
        // content.
        EXPECT_EQ(styled.Text(), QString::fromLatin1(c.after).remove('*').remove('|'));
    }
}

TEST(StyledText, InsertStyledTextSplitsTheRunAtThePosition)
{
    struct Case
    {
        const char *target;
        int pos;
        const char *piece;
        const char *after;
    };
    // The piece keeps its own runs: "y" stays apart from "abcd" though both are plain, where
    // replaceText would join them. Inserting at either end leaves no empty run behind, and
    // position 9 is clipped to the end.
    const Case cases[] = {
        {"abcd", 2, "*X*", "ab|*X*|cd"},  {"abcd", 0, "*X*|y", "*X*|y|abcd"}, {"abcd", 4, "*X*", "abcd|*X*"},
        {"ab|cd", 2, "*X*", "ab|*X*|cd"}, {"", 0, "*X*|y", "*X*|y"},          {"abcd", 9, "*X*", "abcd|*X*"},
    };
    for (const Case &c : cases) {
        StyledText styled = build(c.target);
        styled.insertStyledText(c.pos, build(c.piece));
        EXPECT_EQ(describe(styled), QString::fromLatin1(c.after))
            << c.target << " " << c.pos << " " << c.piece;
    }
}

TEST(StyledText, AppendStyledTextShiftsTheOtherRuns)
{
    StyledText styled = build("ab|*c*");
    styled.AppendStyledText(build("|*de*|f"));
    EXPECT_EQ(describe(styled), QStringLiteral("ab|*c*||*de*|f"));
    // The first text has 3 characters and the piece adds an empty run and "de" before "f", so run
    // 4 starts at 3 + 0 + 2 = 5.
    EXPECT_EQ(styled.StyleRunRange(4), (Range{5, 1}));
    // Run 2 is empty and also starts at 3, so the lookup has to pass on to run 3.
    EXPECT_EQ(styled.RunIndexAt(3), 3);
}

} // namespace
