// The editing rules the text tools build on, in both homes of a field: what
// style new text takes, what a style toggle does to a mixed selection, which
// edits count as a change of the text, and the serialised style runs.
#include "editFieldHomes.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using styledRuns::describe;
using styledRuns::run;
using styledRuns::styled;

// Each test starts with a new field in a shown window and runs once for each home. It sets up
// styled text, selects a range, makes an edit, then compares the resulting runs, selection and
// number of change reports with written-out expectations. Those expectations name no home, so both
// homes have to give the same results.
class EditFieldRules : public ::testing::TestWithParam<Home>
{
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        field = makeField(GetParam(), &window);
        // A field may have no widget, so only one that has a widget is given a size.
        if (field->widget())
            field->widget()->setGeometry(0, 0, 600, 400);
        window.show();
        field->onTextChange = [this] { ++textChanges; };
    }

    // The start is set before the length, which counts from it. A length of 0 leaves just a caret.
    void select(int start, int length)
    {
        field->setSelStart(start);
        field->setSelLength(length);
    }

    QWidget window;
    // Declared after the window, so it is destroyed first, while the window it was made with still
    // exists.
    std::unique_ptr<EditField> field;
    // Counts calls of onTextChange, those made while a test sets up its text included, so a test
    // that checks it sets it to 0 first.
    int textChanges = 0;
};

// A replaced selection passes on the style of its first character. A bare caret takes the style of
// the character before it, a paragraph break included, and at position 0 that of the character
// after it.
TEST_P(EditFieldRules, ProgramTextTakesTheStyleOfTheCharacterItReplacesOrFollows)
{
    struct Case
    {
        const char *what;
        int start;
        int length;
        // In the notation of describe, stars enclose bold, slashes italic and underscores
        // underlined text, with a bar between runs. Replacing 4 to 6 removes the bold break and
        // the plain e, so X comes out bold and joins cd, leaving f plain.
        QString after;
    };
    // From "/ab/|*cd\r*|ef".
    const Case cases[] = {
        {"first replaced, in an italic run", 0, 3, QStringLiteral("/X/|*d\r*|ef")},
        {"first replaced, a paragraph break", 4, 2, QStringLiteral("/ab/|*cdX*|f")},
        {"after a bold character", 3, 0, QStringLiteral("/ab/|*cXd\r*|ef")},
        {"after the paragraph break", 5, 0, QStringLiteral("/ab/|*cd\rX*|ef")},
        {"after a plain character at the end", 7, 0, QStringLiteral("/ab/|*cd\r*|efX")},
        {"at the start, the first character", 0, 0, QStringLiteral("/Xab/|*cd\r*|ef")},
    };
    for (const Case &c : cases) {
        // Set again for each case, because the edit before has changed both characters and runs.
        field->setStyledText(styled({run("ab", false, true), run("cd\r", true), run("ef")}));
        select(c.start, c.length);
        field->setSelText(QStringLiteral("X"));
        EXPECT_EQ(describe(field->StyledText()), c.after) << c.what;
        // The caret ends up just after the X, however many characters it replaced.
        EXPECT_EQ(field->SelStart(), c.start + 1) << c.what;
    }
}

// Position 3 lies between a plain break and a bold c. Without a style given there, X would follow
// the break and be plain. With underline given, it takes the bold of the c and adds the underline.
TEST_P(EditFieldRules, AStyleGivenToTheCaretLastsUntilTheCaretMoves)
{
    field->setStyledText(styled({run("ab\r"), run("cd", true)}));
    // Given at the start of the bold paragraph, over the style typing takes
    // there, it wins over the plain break before.
    select(3, 0);
    field->setSelUnderline(true);
    field->setSelText(QStringLiteral("X"));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("ab\r|*_X_*|*cd*"));

    // Moved away and back, the caret has forgotten it.
    field->setStyledText(styled({run("ab\r"), run("cd", true)}));
    select(3, 0);
    field->setSelUnderline(true);
    // The caret ends where it began, so comparing positions when the text goes in would not be
    // enough: the move itself must drop the underline.
    select(1, 0);
    select(3, 0);
    field->setSelText(QStringLiteral("X"));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("ab\rX|*cd*"));
}

// The attribute is cleared only if every selected character other than a paragraph break has it;
// otherwise all of the selection gets it. For ab plain and cd bold, selecting 1 to 3 covers b and
// c, so both become bold and join d.
TEST_P(EditFieldRules, AToggleSetsAllOfAMixedSelectionAndClearsAWholeOne)
{
    struct Case
    {
        const char *what;
        std::function<void(EditField &)> toggle;
        StyledText before;
        int start;
        int length;
        QString after;
    };
    const auto bold = [](EditField &f) { f.ToggleSelectionBold(); };
    const auto italic = [](EditField &f) { f.ToggleSelectionItalic(); };
    const auto underline = [](EditField &f) { f.ToggleSelectionUnderline(); };
    const Case cases[] = {
        {"bold, partly bold", bold, styled({run("ab"), run("cd", true)}), 1, 2, "a|*bcd*"},
        {"bold, all bold", bold, styled({run("ab"), run("cd", true)}), 2, 2, "abcd"},
        {"italic, partly italic", italic, styled({run("ab", false, true), run("cd")}), 0, 4, "/abcd/"},
        {"italic, all italic", italic, styled({run("ab", false, true), run("cd")}), 0, 2, "abcd"},
        {"underline, partly underlined", underline, styled({run("ab"), run("cd", false, false, true)}), 1, 3,
         "a|_bcd_"},
        {"underline, none underlined", underline, styled({run("abcd")}), 1, 2, "a|_bc_|d"},
        // The break between two bold paragraphs is not text: they count as all bold.
        {"bold over a plain break", bold, styled({run("ab", true), run("\r"), run("cd", true)}), 0, 5,
         "ab\rcd"},
        // A bold break alone does not make plain text count as bold.
        {"bold over a bold break", bold, styled({run("ab"), run("\r", true), run("cd")}), 0, 5, "*ab\rcd*"},
        // Other attributes stay as they were.
        {"bold keeps italic", bold, styled({run("ab", false, true), run("cd", true)}), 0, 4, "*/ab/*|*cd*"},
    };
    for (const Case &c : cases) {
        field->setStyledText(c.before);
        select(c.start, c.length);
        c.toggle(*field);
        EXPECT_EQ(describe(field->StyledText()), c.after) << c.what;
        EXPECT_EQ(field->SelStart(), c.start) << c.what;
        EXPECT_EQ(field->SelLength(), c.length) << c.what;
    }

    // With nothing selected, the toggle is for what is typed next.
    field->setStyledText(styled({run("ab", true)}));
    select(2, 0);
    // The caret follows bold text, so the toggle turns bold off for the next insertion and leaves
    // ab bold.
    field->ToggleSelectionBold();
    EXPECT_FALSE(field->SelBold());
    field->setSelText(QStringLiteral("c"));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("*ab*|c"));
}

// The steps share one field and run in order, each starting from what the last one left, so moving
// or adding a step can change the counts expected after it.
TEST_P(EditFieldRules, OnlyChangedCharactersCountAsATextChange)
{
    struct Step
    {
        const char *what;
        std::function<void(EditField &)> act;
        int changes;
    };
    const StyledText twoRuns = styled({run("ab"), run("cd", true)});
    const Step steps[] = {
        {"styled text", [&](EditField &f) { f.setStyledText(twoRuns); }, 1},
        {"the same styled text", [&](EditField &f) { f.setStyledText(twoRuns); }, 0},
        {"the same characters restyled", [](EditField &f) { f.setStyledText(styled({run("abcd", true)})); },
         0},
        {"selection styles",
         [](EditField &f) {
             // One report from any of these setters would make the count differ from 0.
             f.setSelStart(1);
             f.setSelLength(2);
             f.setSelItalic(true);
             f.setSelUnderline(true);
             f.setSelTextColor(RGB(0, 0, 255));
             f.setSelTextFont(QStringLiteral("Monaco"));
             f.setSelTextSize(18);
             f.ToggleSelectionBold();
         },
         0},
        {"style data over the same text",
         [&](EditField &f) {
             // A separate field supplies the style data, so filling it does not add to the count
             // of the field under test.
             EditField other;
             other.setStyledText(twoRuns);
             f.SetTextAndStyle(QStringLiteral("abcd"), other.TextStyleData());
         },
         0},
        {"style data over a changed text",
         [](EditField &f) { f.SetTextAndStyle(QStringLiteral("abce"), f.TextStyleData()); }, 1},
        {"a selection replaced by the same character",
         [](EditField &f) {
             // Replacing a selection counts even when the characters come out equal, unlike
             // setting equal styled text.
             f.setSelStart(0);
             f.setSelLength(1);
             f.setSelText(QStringLiteral("a"));
         },
         1},
        {"nothing put in nothing", [](EditField &f) { f.setSelText(QString()); }, 0},
        {"a snapshot of restyled text put back",
         [](EditField &f) {
             f.TakeSnapshot();
             f.SelectAll();
             f.setSelBold(true);
             f.RestoreSnapshot();
         },
         0},
        {"a snapshot of edited text put back",
         [](EditField &f) {
             // One change is the insertion of x and the other is the restore; taking the snapshot
             // adds none.
             f.TakeSnapshot();
             f.setSelStart(1);
             f.setSelText(QStringLiteral("x"));
             f.RestoreSnapshot();
         },
         2},
        // Setting the text always tells, so that a window re-checks what it shows.
        {"the same plain text", [](EditField &f) { f.setText(f.Text()); }, 1},
    };
    for (const Step &step : steps) {
        textChanges = 0;
        step.act(*field);
        EXPECT_EQ(textChanges, step.changes) << step.what;
    }
}

// Style data holds runs by position and not the characters. The text here has 19 characters in
// runs of 6, 4, 4 and 5.
TEST_P(EditFieldRules, StyleDataLaysTheRunsBackByPositionInEitherHome)
{
    StyleRun colored = run(QStringLiteral("red\r"), false, true);
    colored.setFont(QStringLiteral("Monaco"));
    colored.setSize(18);
    colored.setTextColor(RGB(200, 10, 20));
    const StyledText in =
        styled({run("plain "), run("bold", true), colored, run("under", false, false, true)});
    field->setStyledText(in);
    select(3, 4);
    const QByteArray data = field->TextStyleData();
    EXPECT_EQ(field->SelStart(), 3);

    // The same length of other characters takes the same runs, in both homes.
    QString swapped = in.Text();
    // Reversing moves the break from index 13 to index 5, inside the first run, so the runs must
    // not depend on where paragraphs end.
    std::reverse(swapped.begin(), swapped.end());
    // Both homes are tried whichever home wrote the data, so across the two runs of this test each
    // home reads data from each.
    for (const Home home : {Home::Shown, Home::Hidden}) {
        std::unique_ptr<EditField> other = makeField(home, &window);
        other->SetTextAndStyle(swapped, data);
        const StyledText out = other->StyledText();
        ASSERT_EQ(out.StyleRunCount(), in.StyleRunCount());
        for (int i = 0; i < in.StyleRunCount(); ++i) {
            EXPECT_EQ(out.StyleRunRange(i), in.StyleRunRange(i)) << i;
            EXPECT_TRUE(out.StyleRun(i).sameStyle(in.StyleRun(i))) << i;
        }
        EXPECT_EQ(out.Text(), swapped);
    }

    // Back over its own field, the selection stays; a shorter text clips it
    // and the runs that no longer fit.
    field->SetTextAndStyle(QStringLiteral("PLAIN BOLDRED\rUNDER"), data);
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("PLAIN |*BOLD*|/RED\r/|_UNDER_"));
    EXPECT_EQ(field->SelStart(), 3);
    EXPECT_EQ(field->SelLength(), 4);
    // Eight characters keep the first run whole and two characters of the bold one; the last two
    // runs drop out. The selection ends at 7, so it still fits.
    field->SetTextAndStyle(QStringLiteral("PLAIN BO"), data);
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("PLAIN |*BO*"));
    EXPECT_EQ(field->SelStart(), 3);
    EXPECT_EQ(field->SelLength(), 4);
}

// Unreadable style data must not cost the user the text: the new text goes in as one plain run in
// Geneva.
TEST_P(EditFieldRules, StyleDataThatCannotBeReadKeepsTheText)
{
    field->setStyledText(styled({run("ab", true), run("cd")}));
    const QByteArray good = field->TextStyleData();
    QByteArray hugeCount = good;
    hugeCount[4] = char(0x7F);
    QByteArray wrongTag = good;
    wrongTag[0] = 'X';
    const QByteArray damaged[] = {QByteArray(), good.left(good.size() - 3), hugeCount, wrongTag,
                                  QByteArray(64, '\xFF')};
    for (const QByteArray &data : damaged) {
        // Starting from bold text shows that the old style is not carried over when the data is
        // refused.
        field->setStyledText(styled({run("ab", true), run("cd")}));
        field->SetTextAndStyle(QStringLiteral("kept text"), data);
        const StyledText out = field->StyledText();
        EXPECT_EQ(out.Text(), QStringLiteral("kept text")) << data.toHex().constData();
        // Stops here if the count is wrong, since the checks below read run 0.
        ASSERT_EQ(out.StyleRunCount(), 1);
        EXPECT_FALSE(out.StyleRun(0).Bold());
        EXPECT_EQ(out.StyleRun(0).Font(), QStringLiteral("Geneva"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothHomes, EditFieldRules, ::testing::Values(Home::Shown, Home::Hidden),
                         [](const ::testing::TestParamInfo<Home> &info) {
                             // The suffix must be unique for each value. A third home would also
                             // be named Hidden here, so it needs its own name.
                             return info.param == Home::Shown ? "Shown" : "Hidden";
                         });

} // namespace
