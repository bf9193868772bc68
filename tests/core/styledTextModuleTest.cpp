/*
 * Checks copying, joining, inserting and appending styled text, and placing it in an edit field.
 * Texts are built from a short notation by runs() and turned back into it by describe(), so an
 * expected string shows the run boundaries as well as the characters. A null argument throws
 * NilObjectException in the cases tried, except that copying null gives null and assigning a null
 * text leaves the field as it was.
 */
#include "core/styledTextModule.h"
#include "platform/EditField.h"
#include "platform/RuntimeException.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Runs written as "ab|*X*|_cd_": runs split by "|", bold between stars,
// italic between underscores.
std::shared_ptr<StyledText> runs(const QString &description)
{
    auto styled = std::make_shared<StyledText>();
    // Splitting an empty string yields one empty part, which would make a text with one empty run
    // instead of none.
    if (description.isEmpty())
        return styled;
    for (QString part : description.split(QLatin1Char('|'))) {
        StyleRun run;
        run.setFont(QStringLiteral("Geneva"));
        run.setSize(12);
        // The star is tried first and must stand outside: "*_x_*" is bold and italic, while
        // "_*x*_" becomes an italic run whose text still has its stars.
        for (const auto &[mark, set] : {std::pair{QLatin1Char('*'), &StyleRun::setBold},
                                        std::pair{QLatin1Char('_'), &StyleRun::setItalic}}) {
            // The length test keeps a lone mark as text, since one character both starts and ends
            // the part.
            if (part.size() >= 2 && part.startsWith(mark) && part.endsWith(mark)) {
                (run.*set)(true);
                part = part.mid(1, part.size() - 2);
            }
        }
        run.setText(part);
        styled->AppendStyleRun(run);
    }
    return styled;
}

// Puts italic marks inside bold ones, the order runs() takes them off. Font, size, colour and
// underline do not show. An empty run appears as nothing between two bars; a text without runs and
// one with a single empty run both give "".
QString describe(const std::shared_ptr<StyledText> &styled)
{
    QStringList parts;
    for (int i = 0; i < styled->StyleRunCount(); ++i) {
        const StyleRun run = styled->StyleRun(i);
        QString text = run.Text();
        if (run.Italic())
            text = QLatin1Char('_') + text + QLatin1Char('_');
        if (run.Bold())
            text = QLatin1Char('*') + text + QLatin1Char('*');
        parts << text;
    }
    return parts.join(QLatin1Char('|'));
}

TEST(styledTextModule, CopyRunCarriesTheSevenAttributes)
{
    StyleRun source;
    source.setText(QStringLiteral("word"));
    source.setFont(QStringLiteral("Monaco"));
    source.setSize(18);
    source.setTextColor(RGB(10, 20, 30));
    source.setBold(true);
    source.setItalic(true);
    source.setUnderline(true);
    StyleRun destination;
    // The destination has text of its own, so the copy must replace it rather than add to it.
    destination.setText(QStringLiteral("old"));
    copyStyleRun(destination, source);
    EXPECT_EQ(destination, source);
}

TEST(styledTextModule, CopyIsDeepAndNilStaysNil)
{
    EXPECT_EQ(copyStyledText(nullptr), nullptr);
    auto source = runs(QStringLiteral("ab|*cd*|_ef_"));
    auto copy = copyStyledText(source);
    // This compares the two pointers, the next line the contents.
    ASSERT_NE(copy, source);
    EXPECT_EQ(*copy, *source);
    // Changes characters 0 and 1 of the copy. If the two texts shared their runs, the source would
    // now read "*ab*".
    copy->setBold(0, 2, true);
    EXPECT_EQ(describe(source), QStringLiteral("ab|*cd*|_ef_"));
}

TEST(styledTextModule, CombineKeepsEveryRunAndItsArguments)
{
    auto first = runs(QStringLiteral("*ab*"));
    auto second = runs(QStringLiteral("_cd_"));
    auto combined = combineStyledText(first, second);
    EXPECT_EQ(describe(combined), QStringLiteral("*ab*|_cd_"));
    // Runs of the same style are not merged.
    EXPECT_EQ(describe(combineStyledText(second, second)), QStringLiteral("_cd_|_cd_"));
    EXPECT_EQ(describe(first), QStringLiteral("*ab*"));
    EXPECT_THROW(combineStyledText(first, nullptr), NilObjectException);
}

TEST(styledTextModule, InsertSplitsTheRunHoldingThePosition)
{
    struct Case
    {
        QString piece, target;
        int position;
        QString expected;
    };
    // Positions count characters across all runs: in "ab|cd|ef", position 5 lies past 2 + 2
    // characters, one into "ef", giving "e" and "f". At 0 and at the very end the piece is added
    // without an empty run beside it. A position below 0 or past the end gives the target's runs
    // back without the piece, and does not throw.
    const Case cases[] = {
        {"*X*", "abcd", 0, "*X*|abcd"},
        {"*X*", "abcd", 4, "abcd|*X*"},
        {"*X*", "abcd", 2, "ab|*X*|cd"},
        // On a boundary the earlier run is split: the piece follows it once,
        // an empty tail stays, and the later run is copied whole.
        {"*X*", "ab|_cd_", 2, "ab|*X*||_cd_"},
        {"*X*|_Y_", "abcd", 1, "a|*X*|_Y_|bcd"},
        {"*X*", "ab|cd|ef", 5, "ab|cd|e|*X*|f"},
        {"*X*", "", 0, "*X*"},
        {"*X*", "", 3, ""},
        {"*X*", "abcd", 7, "abcd"},
        {"*X*", "abcd", -1, "abcd"},
    };
    for (const Case &c : cases) {
        auto target = runs(c.target);
        auto result = insertIntoStyledText(runs(c.piece), target, c.position);
        EXPECT_EQ(describe(result), c.expected) << c.target.toStdString() << " at " << c.position;
        // The target is built afresh for comparison, as the insertion must return a new text and
        // leave its argument alone.
        EXPECT_EQ(describe(target), describe(runs(c.target))) << "target changed";
    }
    EXPECT_THROW(insertIntoStyledText(nullptr, runs("ab"), 1), NilObjectException);
    EXPECT_THROW(insertIntoStyledText(runs("ab"), nullptr, 1), NilObjectException);
}

TEST(styledTextModule, InsertKeepsSurrogatePairsOutsideTheSplit)
{
    // "😀" is two QString units; a split after it keeps the pair together.
    auto target = runs(QStringLiteral("a😀b"));
    // Position 3 is one unit for "a" plus two for the pair.
    auto result = insertIntoStyledText(runs(QStringLiteral("*X*")), target, 3);
    EXPECT_EQ(describe(result), QStringLiteral("a😀|*X*|b"));
    EXPECT_EQ(result->Text(), QStringLiteral("a😀Xb"));
}

TEST(styledTextModule, AppendPutsTheSeparatorFirst)
{
    StyleRun divider;
    divider.setText(QStringLiteral("\r--\r"));
    divider.setBold(true);

    auto target = runs(QStringLiteral("ab"));
    appendStyledText(target, runs(QStringLiteral("_cd_|ef")), divider);
    EXPECT_EQ(describe(target), QStringLiteral("ab|*\r--\r*|_cd_|ef"));

    auto plain = runs(QStringLiteral("ab"));
    // Without a separator the runs follow directly, with no empty run between.
    appendStyledText(plain, runs(QStringLiteral("_cd_")), std::nullopt);
    EXPECT_EQ(describe(plain), QStringLiteral("ab|_cd_"));

    // A text appended to itself doubles what it was, separator between.
    auto self = runs(QStringLiteral("ab|*cd*"));
    // Source and target are one object, so the text grows while it is read. Just the two runs
    // present at the call may be repeated; neither the separator nor a newly added run is taken up
    // again.
    appendStyledText(self, self, divider);
    EXPECT_EQ(describe(self), QStringLiteral("ab|*cd*|*\r--\r*|ab|*cd*"));

    EXPECT_THROW(appendStyledText(nullptr, plain, std::nullopt), NilObjectException);
    EXPECT_THROW(appendStyledText(plain, nullptr, std::nullopt), NilObjectException);
}

TEST(styledTextModule, AssignFillsTheFieldAndLeavesItsVisibility)
{
    // Tries both states, so a hidden field must stay hidden and a shown one shown.
    for (bool visible : {false, true}) {
        EditField field;
        field.setText(QStringLiteral("old text"));
        field.setVisible(visible);
        assignStyledText(&field, nullptr);
        EXPECT_EQ(field.Text(), QStringLiteral("old text"));

        assignStyledText(&field, runs(QStringLiteral("ab|*cd*")));
        EXPECT_EQ(field.Text(), QStringLiteral("abcd"));
        EXPECT_TRUE(field.StyledText().StyleRun(1).Bold());
        EXPECT_EQ(field.Visible(), visible);

        // When a styled text is given it wins over the plain string.
        styleTheEditfield(&field, QStringLiteral("ignored"), runs(QStringLiteral("_xy_")));
        EXPECT_EQ(field.Text(), QStringLiteral("xy"));
    }
    EXPECT_THROW(assignStyledText(nullptr, runs("ab")), NilObjectException);
}

} // namespace
