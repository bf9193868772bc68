// The RTF reader's target: text and states in, style runs out.
#include "export/RtfEditField.h"

#include "export/RtfParser.h"
#include "platform/StyleRun.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>

namespace {

// The paragraph end as the field stores it: a lone carriage return, with no line feed.
const QString kCR(QChar(13));

// The change is a plain function pointer, so the lambdas passed here cannot capture. Tests that
// need a value from their case table change a copy of plainState() instead. "Times" differs from
// the field's own "Monaco", which shows whether a run took its font from a state or from the
// field.
RtfState stateWith(void (*change)(RtfState &))
{
    RtfState state;
    state.font = QStringLiteral("Times");
    change(state);
    return state;
}

RtfState plainState()
{
    return stateWith([](RtfState &) {});
}

// Remembers every call, so the order of a copy can be read back.
class RecordingTarget : public RtfTarget
{
public:
    void SetState(const RtfState &state) override
    {
        // Recorded in both lists, so the first "state" in calls is states[0], the second
        // states[1], and so on.
        calls << QStringLiteral("state");
        states.push_back(state);
    }
    void Write(const QString &text) override { calls << QStringLiteral("write:") + text; }
    bool Preprocess() override
    {
        calls << QStringLiteral("pre");
        return true;
    }
    bool Postprocess() override
    {
        calls << QStringLiteral("post");
        return true;
    }
    void Export(RtfTarget *) override {}

    QStringList calls;
    std::vector<RtfState> states;
};

class RtfEditFieldTest : public ::testing::Test
{
protected:
    // The field gets its own font and size before the document begins, as text written ahead of
    // any state uses them. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        field.setTextFont(QStringLiteral("Monaco"));
        field.setTextSize(12);
        ASSERT_TRUE(field.Preprocess());
    }

    // Ends the document that Preprocess began and reads the result. Text written since then is
    // held back until Postprocess, so a test has to come through here before it looks at runs or
    // paragraphs.
    StyledText finish()
    {
        field.Postprocess();
        return field.StyledText();
    }

    RtfEditField field;
};

TEST_F(RtfEditFieldTest, EachStretchBetweenStatesBecomesOneRunInTheFirstStatesStyle)
{
    // Before any state the field's own style applies.
    field.Write(QStringLiteral("a"));
    field.SetState(stateWith([](RtfState &s) {
        s.bold = true;
        s.textsize = 10.5;
        s.foregroundcolor = RGB(200, 0, 0);
    }));
    field.Write(QStringLiteral("b"));
    field.Write(QStringLiteral("c"));
    // Two states with nothing between them: only the second counts.
    field.SetState(stateWith([](RtfState &s) { s.italic = true; }));
    field.SetState(stateWith([](RtfState &s) { s.underline = true; }));
    field.Write(QStringLiteral("d") + kCR + QStringLiteral("e"));
    // Nothing reaches the field until the document ends.
    EXPECT_EQ(field.Text(), QString());

    const StyledText runs = finish();
    // Stops the test on a wrong count, since the lines below ask for runs by index.
    ASSERT_EQ(runs.StyleRunCount(), 3);
    // Bars part the runs. "b" and "c" were written apart but under one state, so they join; the
    // italic state had no text and leaves no trace; the carriage return does not split the
    // underlined run.
    EXPECT_EQ(styledRuns::describe(runs), "a|*bc*|_d\re_");
    EXPECT_EQ(runs.StyleRun(0).Font(), "Monaco");
    EXPECT_EQ(runs.StyleRun(0).Size(), 12);
    EXPECT_EQ(runs.StyleRun(1).Font(), "Times");
    EXPECT_EQ(runs.StyleRun(1).Size(), 10); // the fraction is dropped
    EXPECT_EQ(runs.StyleRun(1).TextColor(), RGB(200, 0, 0));

    // The next document starts from nothing.
    field.Preprocess();
    field.Write(QStringLiteral("new"));
    EXPECT_EQ(finish().Text(), "new");
}

TEST_F(RtfEditFieldTest, SizesBecomeWholePointsAndNoneUnderOneIsLost)
{
    struct Case
    {
        double size;
        int stored;
    };
    // Sizes are cut, not rounded: 1.5 gives 1 and 10.5 gives 10. Cutting 0.5 would give 0, so it
    // is raised to 1.
    for (const Case c : {Case{0.5, 1}, Case{1.5, 1}, Case{10.5, 10}}) {
        field.Preprocess();
        RtfState state = plainState();
        state.textsize = c.size;
        field.SetState(state);
        field.Write(QStringLiteral("x"));
        const StyledText runs = finish();
        ASSERT_EQ(runs.StyleRunCount(), 1) << c.size;
        EXPECT_EQ(runs.StyleRun(0).Size(), c.stored) << c.size;
    }
}

TEST_F(RtfEditFieldTest, SmallCapitalsShrinkLowerCaseLettersAndWinOverCapitals)
{
    struct Case
    {
        int size;
        int reduced;
    };
    // The pairs agree with five sixths of the size, taken to the nearest point: 10 gives 8.33,
    // kept as 8, and 9 gives 7.5, also kept as 8.
    for (const Case c : {Case{12, 10}, Case{10, 8}, Case{9, 8}, Case{24, 20}}) {
        field.Preprocess();
        RtfState state = plainState();
        state.textsize = c.size;
        state.smallcapitals = true;
        state.capitals = true;
        field.SetState(state);
        // This makes four stretches: "A" full, "b" reduced, " 1" full, "cß" reduced, as a space
        // and a digit are not lower case. Capitals turn "ß" into "SS", so six characters become
        // seven, and run lengths have to be counted on the changed text.
        field.Write(QStringLiteral("Ab 1c\u00DF"));
        // A state with no text after it must not add a fifth run.
        field.SetState(plainState());
        const StyledText runs = finish();
        EXPECT_EQ(runs.Text(), "AB 1CSS") << c.size;
        ASSERT_EQ(runs.StyleRunCount(), 4) << c.size;
        const int sizes[] = {c.size, c.reduced, c.size, c.reduced};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(runs.StyleRun(i).Size(), sizes[i]) << c.size << " run " << i;
        // "c" and "ß" are both lower case: one stretch, one run.
        EXPECT_EQ(runs.StyleRun(3).Text(), "CSS");
    }

    // With capitals alone the letters change but keep their size, so nothing splits the run.
    field.Preprocess();
    RtfState capitals = plainState();
    capitals.capitals = true;
    field.SetState(capitals);
    field.Write(QStringLiteral("shout"));
    const StyledText runs = finish();
    EXPECT_EQ(runs.Text(), "SHOUT");
    EXPECT_EQ(runs.StyleRunCount(), 1);
}

TEST_F(RtfEditFieldTest, AlignmentGoesToTheParagraphHoldingTheInsertionPoint)
{
    struct Case
    {
        int given;
        int kept;
    };
    // Justified text has no form of its own here; the default stays default.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 1}, Case{0, 0}}) {
        field.Preprocess();
        // Ends the first paragraph before a state is set. The alignment that follows must reach
        // the second paragraph and leave this one at the default.
        field.Write(QStringLiteral("first") + kCR);
        RtfState state = plainState();
        state.alignment = c.given;
        field.SetState(state);
        field.Write(QStringLiteral("second"));
        // Read before the document ends: GetState already answers for the paragraph being written,
        // while paragraphAlignment is asked after finish().
        EXPECT_EQ(field.GetState().alignment, c.kept) << c.given;
        finish();
        EXPECT_EQ(field.paragraphAlignment(0), RtfEditField::kDefaultAlignment) << c.given;
        EXPECT_EQ(field.paragraphAlignment(1), c.kept) << c.given;
    }

    // A paragraph keeps the last alignment given while the insertion point
    // was in it; paragraphs typed through take it along.
    field.Preprocess();
    RtfState centred = plainState();
    centred.alignment = 2;
    RtfState right = plainState();
    right.alignment = 3;
    // Paragraph 0 gets centred and then right while "a" and "b" are in it, so right stands. "c" is
    // typed on under right. The second return opens paragraph 2, so the centring set there does
    // not reach back to paragraph 1.
    field.SetState(centred);
    field.Write(QStringLiteral("a"));
    field.SetState(right);
    field.Write(QStringLiteral("b") + kCR + QStringLiteral("c") + kCR);
    field.SetState(centred);
    field.Write(QStringLiteral("d"));
    finish();
    EXPECT_EQ(field.paragraphAlignment(0), RtfEditField::kRight);
    EXPECT_EQ(field.paragraphAlignment(1), RtfEditField::kRight);
    EXPECT_EQ(field.paragraphAlignment(2), RtfEditField::kCentred);
}

TEST_F(RtfEditFieldTest, WidthOutlineAndShadowReadBackAsTheirMarks)
{
    struct Case
    {
        double expanded;
        double readBack;
    };
    // Of the width only the sign is kept: 0.25 and 12 both read back as 3, and -0.5 as -3.
    for (const Case c : {Case{0.25, 3}, Case{12, 3}, Case{-0.5, -3}, Case{0, 0}}) {
        field.Preprocess();
        RtfState state = plainState();
        state.expanded = c.expanded;
        // Outline and shadow follow the sign, so a case has one of them or neither, and a mix-up
        // of the two marks would show.
        state.outline = c.expanded > 0;
        state.shadow = c.expanded < 0;
        field.SetState(state);
        field.Write(QStringLiteral("x"));
        finish();
        // Puts the insertion point behind the one character, so GetState reads the style of "x".
        field.setSelStart(1);
        const RtfState read = field.GetState();
        EXPECT_EQ(read.expanded, c.readBack) << c.expanded;
        EXPECT_EQ(read.outline, c.expanded > 0) << c.expanded;
        EXPECT_EQ(read.shadow, c.expanded < 0) << c.expanded;
        EXPECT_EQ(read.font, "Times");
        // A state that was read back counts as no change, even where 12 went in and 3 came out.
        EXPECT_FALSE(field.StyleChanged(read));
    }
}

TEST_F(RtfEditFieldTest, ExportCopiesTextAndStylesWithAStateOnlyWhereTheyChange)
{
    RtfState bold = plainState();
    bold.bold = true;
    RtfState wide = plainState();
    wide.expanded = 2;
    RtfState centred = plainState();
    centred.alignment = 2;
    field.SetState(plainState());
    field.Write(QStringLiteral("ab"));
    field.SetState(bold);
    field.Write(QStringLiteral("cd"));
    field.SetState(wide);
    field.Write(QStringLiteral("e") + kCR);
    field.SetState(centred);
    field.Write(QStringLiteral("f"));
    const StyledText original = finish();

    RecordingTarget record;
    field.Export(&record);
    // The first character is written on its own after the opening state, then the rest of its run.
    // From there each run is one state and one write. "f" differs from "e" in both width and
    // alignment, yet gets a single state.
    EXPECT_EQ(record.calls, QStringList({"pre", "state", "write:a", "write:b", "state", "write:cd", "state",
                                         "write:e\r", "state", "write:f", "post"}));
    // Checked as a fatal assertion because the vector is indexed next.
    ASSERT_EQ(record.states.size(), 4u);
    EXPECT_TRUE(record.states[1].bold);
    // The width went in as 2 and comes out as the field's mark, 3.
    EXPECT_EQ(record.states[2].expanded, 3);
    EXPECT_EQ(record.states[3].alignment, 2);

    // Into another field the copy is the same text with the same runs.
    RtfEditField copy;
    // Export calls Preprocess and Postprocess on its target, so the copy is not prepared or
    // finished here.
    field.Export(&copy);
    EXPECT_EQ(copy.StyledText(), original);
    EXPECT_EQ(copy.paragraphAlignment(1), RtfEditField::kCentred);

    RtfEditField empty;
    RecordingTarget fromEmpty;
    empty.Export(&fromEmpty);
    // An empty field still sends its state and an empty write, so the target always gets a
    // complete document.
    EXPECT_EQ(fromEmpty.calls, QStringList({"pre", "state", "write:", "post"}));
}

TEST_F(RtfEditFieldTest, ReadsWhatTheParserGivesIntoOneFill)
{
    int changes = 0;
    // Hooked up after SetUp, so the Preprocess made there is not counted. Parse begins and ends
    // the document itself, and the writes between must not fire this.
    field.onTextChange = [&changes] { ++changes; };
    RtfParser parser;
    parser.Parse(QByteArray("{\\rtf1 {\\b bold} plain\\par {\\i it}}"), &field);
    EXPECT_EQ(styledRuns::describe(field.StyledText()), "*bold*| plain\r|/it/");
    // Emptied once at the start, filled once at the end.
    EXPECT_EQ(changes, 2);
}

} // namespace
