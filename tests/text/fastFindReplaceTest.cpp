/*
 * Checks find and replace over styled text: the text produced, the count returned, the style each
 * run keeps, and how the work shares the progress window. A test writes its runs in a short
 * notation; styled() builds the text, a replace function changes it in place, and describe() turns
 * the outcome back into notation to compare. gCaseSensitive and the current progress window are
 * shared state, so the fixture resets both after each test. Events are handled while a replacement
 * shows progress, so a zero-delay timer queued beforehand can read the window or press Stop in the
 * middle of the call.
 */
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "text/FindReplaceModule.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <functional>

using namespace FindReplaceModule;

namespace {

// Runs written as "*bold|plain|*bold": '|' parts runs, a leading '*' makes
// one bold, "||" is an empty run.
StyledText styled(const QString &description)
{
    StyledText text;
    // split keeps empty parts, so "*ab||cd" gives three runs with a plain empty one in the middle,
    // and an empty description still gives one empty run.
    for (const QString &part : description.split(QLatin1Char('|'))) {
        StyleRun run;
        run.setBold(part.startsWith(QLatin1Char('*')));
        run.setText(run.Bold() ? part.mid(1) : part);
        text.AppendStyleRun(run);
    }
    return text;
}

// The same notation back; also checks that the runs tile the text, each
// starting where the one before ended.
QString describe(const StyledText &text)
{
    QStringList parts;
    // Where the next run has to start. For "*ab|cd" it goes 0, 2, 4, and the last value must equal
    // the text's length, so a gap, an overlap or a missing tail fails.
    int end = 0;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const Range range = text.StyleRunRange(i);
        EXPECT_EQ(range.StartPos, end) << "run " << i;
        EXPECT_GE(range.Length, 0) << "run " << i;
        end = range.EndPos();
        const StyleRun run = text.StyleRun(i);
        parts << (run.Bold() ? QStringLiteral("*") : QString()) + run.Text();
    }
    EXPECT_EQ(end, text.Length());
    return parts.join(QLatin1Char('|'));
}

// A text of the given number of runs, alternately bold and plain, each "ab ".
StyledText manyRuns(int runs)
{
    StyledText text;
    for (int i = 0; i < runs; ++i) {
        StyleRun run;
        run.setBold(i % 2 == 0);
        run.setText(QStringLiteral("ab "));
        text.AppendStyleRun(run);
    }
    return text;
}

// Returns the number of replacements, or -1 when Stop ended the work. The plain text is passed
// beside the styled one, and is taken from it here so that the two agree.
int replaceAll(StyledText &text, const QString &search, const QString &replacement, bool progress = false)
{
    return fastFindReplace(text, search, replacement, text.Text(), progress);
}

class FastFindReplaceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The flag is global: left set, it would change how the next test searches.
        gCaseSensitive = false;
        // A stopped replacement leaves its window open, and some tests open one themselves. Still
        // current in the next test, it would count as a caller's window there.
        if (class progressWindow *window = progressWindow::current())
            window->stopProgress();
        // An object given to deleteLater waits for this event; sending it now keeps such deletions
        // from running into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the progress window is titled at the first turn of the events
    // the call gives, or "" when none was shown then.
    QString titleShownDuring(const std::function<void()> &call)
    {
        // This value remains only if the timer never fires, which tells that failure apart from a
        // turn at which no window was shown.
        QString title = QStringLiteral("(no turn)");
        QTimer::singleShot(0, [&title] {
            const class progressWindow *window = progressWindow::current();
            title = window && window->inited ? window->Title() : QString();
        });
        call();
        // If the call handled no events, the timer is still waiting. It fires here and finds
        // whatever window the call left, and it has to fire before the return because it refers to
        // the local title.
        QCoreApplication::processEvents();
        return title;
    }
};

// Positions count from 1, and 0 means not found. A start below 1 searches from the beginning, so
// -3 still finds "Y" at 2 in "xyz"; a start past the end finds nothing.
TEST_F(FastFindReplaceTest, CaseRuleOfTheSearches)
{
    struct Case
    {
        bool caseSensitive;
        int start;
        const char *source;
        const char *search;
        int expected;
    };
    // In "the THE the" from 5, the candidate at 5 differs in case, so the search goes on at 8 and
    // finds the exact one at 9.
    const Case cases[] = {
        {false, 0, "aaA", "aA", 1},
        // The candidate at 1 differs in case; the search resumes after it, at 3.
        {true, 0, "aaA", "aA", 0},
        {true, 0, "The the", "the", 5},
        {true, 5, "the THE the", "the", 9},
        {false, 2, "The the", "THE", 5},
        {false, -3, "xyz", "Y", 2},
        {true, 0, "abc", "", 0},
        {false, 0, "abc", "", 0},
        {false, 9, "abc", "c", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " / " << c.search << " from " << c.start
                                        << (c.caseSensitive ? " exact" : ""));
        gCaseSensitive = c.caseSensitive;
        EXPECT_EQ(doInStr(c.start, c.source, c.search), c.expected);
        // The form without a start has to agree with a start of 0, so the other rows have nothing
        // to say about it.
        if (c.start == 0) {
            EXPECT_EQ(doInStr(c.source, c.search), c.expected);
        }
        // Some of the remaining rows expect hits that differ in case, which an exact search must
        // not give.
        if (c.caseSensitive) {
            EXPECT_EQ(inStrCaseSensitive(c.start, c.source, c.search), c.expected);
        }
    }
}

TEST_F(FastFindReplaceTest, RunsFollowTheirTextThroughTheReplacement)
{
    struct Case
    {
        const char *name;
        const char *before;
        const char *search;
        const char *replacement;
        bool caseSensitive;
        int result;
        const char *after;
    };
    // A run that starts at a hit or after it moves by the growth of the text. In "*ab|cd", "c"
    // becomes three characters, so the plain run moves from 2 to 4: "abXY" is bold, "Zd" plain.
    // When the text shrinks, the start goes back no further than the hit: in "*ab|XYZcd" it would
    // go from 2 to 0 but stays at 2. A start that would land inside a surrogate pair steps back
    // before it: in "*x|a!" with a letter and a pair put in, 3 becomes 2.
    const Case cases[] = {
        // Seven characters, bold from 0 and plain from 4; hits at 0 and 6.
        {"worked example", "*xbcd|efx", "x", "yy", false, 2, "*yybcd|efyy"},
        {"same length keeps every boundary", "*the c|at the", "the", "THE", false, 2, "*THE c|at THE"},
        {"one run restyles nothing", "a b A", "a", "xyz", false, 2, "xyz b xyz"},
        {"a hit at a run's start lends it the run before", "*ab|cd", "c", "XYZ", false, 1, "*abXY|Zd"},
        {"an empty replacement pulls the later runs back", "*abxx|cxxd|e", "xx", "", false, 2, "*ab|cd|e"},
        {"hits at and inside the last run", "*ab|cdc", "c", "", false, 2, "*ab|d"},
        {"case ignored replaces every hit", "*The the| THE", "the", "a", false, 3, "*a a| a"},
        {"case respected replaces the agreeing hit", "*The the| THE", "the", "a", true, 1, "*The a| THE"},
        {"case respected skips a mismatched candidate", "aaA", "aA", "-", true, 0, "aaA"},
        {"no hit changes nothing", "*ab|cd", "q", "zz", false, 0, "*ab|cd"},
        {"an empty search text changes nothing", "*ab|cd", "", "zz", false, 0, "*ab|cd"},
        // Shorter replacements restyle only what they replace.
        {"short replacement across a boundary", "*abXY|ZWVcd", "xyzwv", "-", false, 1, "*ab|-cd"},
        {"short replacement at a run's start", "*ab|XYZcd", "xyz", "-", false, 1, "*ab|-cd"},
        {"short replacement at the text's start", "*XY|Zab", "xyz", "", false, 1, "ab"},
        {"short replacements in a row", "*aXX|XXb|XXc", "xx", "y", false, 3, "*ay|yb|yc"},
        // Runs left with no characters are gone; the text's style stays.
        {"an empty run disappears", "*ab||cd", "b", "", false, 1, "*a|cd"},
        {"everything deleted", "*ab|ab", "ab", "", false, 2, "*"},
        // A character outside the BMP is two units and never parted.
        {"a pair replacing a run's first character", "*x|a!", "a", "\U0001F600", false, 1, "*x|\U0001F600!"},
        {"a hit at a run's start lends whole characters", "*x|a!", "a", "b\U0001F600", false, 1,
         "*xb|\U0001F600!"},
        {"a pair replacing across a boundary", "*ab|c", "abc", "\U0001F600", false, 1, "\U0001F600"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gCaseSensitive = c.caseSensitive;
        StyledText text = styled(c.before);
        const QString plainBefore = text.Text();
        EXPECT_EQ(replaceAll(text, c.search, c.replacement), c.result);
        EXPECT_EQ(describe(text), QString(c.after));
        // ReplaceAll has to treat "The", "the" and "THE" alike to match the row that ignores case,
        // so it can serve as a reference only where case is ignored.
        if (!c.caseSensitive) {
            EXPECT_EQ(text.Text(), ReplaceAll(plainBefore, c.search, c.replacement));
        }
    }
}

// In "one two two three" the hits are at 4, inside the first run, and at 8, where the second
// begins. The first hit shortens the text by 2 and brings that start to 6; the second hit must
// leave it there, so "one 2 " keeps its six characters.
TEST_F(FastFindReplaceTest, EveryAttributeOfARunIsLaidBack)
{
    StyledText text;
    StyleRun first;
    first.setText(QStringLiteral("one two "));
    first.setFont(QStringLiteral("Monaco"));
    first.setSize(18);
    first.setItalic(true);
    first.setTextColor(Color::FromInteger(0xC80A1E));
    StyleRun second;
    second.setText(QStringLiteral("two three"));
    second.setFont(QStringLiteral("Geneva"));
    second.setSize(9);
    second.setUnderline(true);
    text.AppendStyleRun(first);
    text.AppendStyleRun(second);

    EXPECT_EQ(fastFindReplaceQuietly(text, QStringLiteral("two"), QStringLiteral("2")), 2);
    ASSERT_EQ(text.StyleRunCount(), 2);
    EXPECT_EQ(text.StyleRun(0), first.withText(QStringLiteral("one 2 ")));
    EXPECT_EQ(text.StyleRun(1), second.withText(QStringLiteral("2 three")));
}

// The limit is exact: 101 runs stay silent, 102 do not. Each run "ab " holds one "b", so the count
// returned equals the number of runs.
TEST_F(FastFindReplaceTest, ProgressShowsWhenAskedOrForMoreThan101Runs)
{
    struct Case
    {
        int runs;
        bool asked;
        const char *shown;
    };
    const Case cases[] = {{101, false, ""}, {102, false, "Find and Replace"}, {3, true, "Find and Replace"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.runs << " runs" << (c.asked ? ", asked" : ""));
        StyledText text = manyRuns(c.runs);
        int result = 0;
        // The title has to be read while the replacement works, because a finished call has
        // already closed its window.
        EXPECT_EQ(titleShownDuring([&] { result = replaceAll(text, "b", "bb", c.asked); }), QString(c.shown));
        EXPECT_EQ(result, c.runs);
        EXPECT_EQ(progressWindow::current(), nullptr) << "the window closes at the end";
        EXPECT_EQ(text.Text(), ReplaceAll(manyRuns(c.runs).Text(), "b", "bb"));
    }
}

TEST_F(FastFindReplaceTest, StopLeavesTheTextAndTheWindowForTheCaller)
{
    StyledText text = manyRuns(200);
    // The comparison with this copy takes in the runs as well as the characters, so a stop must
    // not leave even part of the work behind.
    const StyledText before = text;
    // The Stop button, pressed at the first turn of the events.
    QTimer::singleShot(0, [] {
        if (class progressWindow *window = progressWindow::current())
            window->PushButton1.Push();
    });
    // 200 runs are past the limit for showing progress unasked, so there is a Stop button to
    // press. The window stays current with gPleaseStop set, which lets a caller see why it got -1;
    // here TearDown closes it.
    EXPECT_EQ(replaceAll(text, "a", "xyz"), -1);
    EXPECT_EQ(text, before);
    class progressWindow *window = progressWindow::current();
    ASSERT_NE(window, nullptr) << "the caller closes the window";
    EXPECT_TRUE(window->gPleaseStop);
    EXPECT_EQ(window->Title(), "Find and Replace");
}

TEST_F(FastFindReplaceTest, ACallersProgressWindowKeepsItsTitleAndStaysOpen)
{
    // The function progressWindow() hides the class of the same name, so the type has to be
    // written with "class". Before "::" only types and namespaces are looked up, so
    // progressWindow::current() needs no such help.
    class progressWindow *window = progressWindow();
    window->startProgress(QStringLiteral("Replacing in Every Section"), QStringLiteral("Section 1"), 10);
    window->updateProgress(QStringLiteral("Section 1"), 3);

    // 150 runs would bring up a window even unasked, so both rounds test that a window already in
    // use is neither retitled, moved on nor closed.
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "unasked");
        StyledText text = manyRuns(150);
        EXPECT_EQ(replaceAll(text, "a", "xyz", asked), 150);
        ASSERT_EQ(progressWindow::current(), window);
        EXPECT_TRUE(window->inited);
        EXPECT_EQ(window->Title(), "Replacing in Every Section");
        EXPECT_EQ(window->myLabel.Text(), "Section 1");
        EXPECT_EQ(window->ProgressBar1.Value(), 3);
    }

    // Its Stop still ends the inner call, and stays set for the caller.
    window->PushButton1.Push();
    // Two runs are far below the limit for showing progress, so the stop is noticed because the
    // caller's window is current, whatever the length of the text.
    StyledText text = styled("*a|b");
    EXPECT_EQ(replaceAll(text, "a", "xyz"), -1);
    EXPECT_EQ(describe(text), "*a|b");
    EXPECT_EQ(progressWindow::current(), window);
    EXPECT_TRUE(window->gPleaseStop);
    EXPECT_EQ(window->Title(), "Replacing in Every Section");
}

TEST_F(FastFindReplaceTest, TheQuietFormShowsNothingAndCannotBeStopped)
{
    // 300 runs would show the window in the other form of the call.
    StyledText text = manyRuns(300);
    int result = 0;
    EXPECT_EQ(titleShownDuring([&] { result = fastFindReplaceQuietly(text, "b", ""); }), QString());
    EXPECT_EQ(result, 300);
    EXPECT_EQ(progressWindow::current(), nullptr);

    // Inside a caller's stopped run it still does its work.
    class progressWindow *window = progressWindow();
    window->startProgress(QStringLiteral("Export"), QStringLiteral("Writing"), 10);
    window->PushButton1.Push();
    // Removing the "&" at 1 moves the second run's start from 3 to 2. The other "&" is then that
    // run's first character, and removing it leaves the start at 2.
    StyledText marked = styled("*a&b|&c");
    EXPECT_EQ(fastFindReplaceQuietly(marked, "&", ""), 2);
    EXPECT_EQ(describe(marked), "*ab|c");
    EXPECT_EQ(window->Title(), "Export");
    EXPECT_TRUE(window->inited);
}

} // namespace
