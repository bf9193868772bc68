/*
 * Holds EditField to one behaviour in two homes: with a widget in a window, and without parent or
 * widget. The EditFieldHomes fixture builds the field for the home it gets as parameter and counts
 * text and selection events, so one test body checks both. ShownEditField serves what needs a
 * widget, sending it key and mouse events directly. A typical test sets text, places the selection
 * by start and then length, acts, and compares the runs in a short notation, where "ab|*cd*" is a
 * plain run followed by a bold one. Positions are UTF-16 units and a paragraph ends in a carriage
 * return.
 */
#include "editFieldHomes.h"
#include "platform/ModalAnswers.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

using styledRuns::describe;
using styledRuns::run;
using styledRuns::styled;

// A run in another face.
StyleRun run(const QString &text, bool bold, const QString &font, int size)
{
    // Two arguments pick the imported helper, so this overload does not call itself; it only
    // replaces the face and size that helper set.
    StyleRun r = run(text, bold);
    r.setFont(font);
    r.setSize(size);
    return r;
}

class EditFieldHomes : public ::testing::TestWithParam<Home>
{
protected:
    void SetUp() override
    {
        // A hidden field gets no window, so makeField below receives a null parent, and a null
        // parent means no widget.
        if (GetParam() == Home::Shown) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(900, 600);
        }
        field = makeField(GetParam(), m_window.get());
        if (field->widget()) {
            field->widget()->setGeometry(0, 0, 900, 600);
            m_window->show();
        }
        // The counters are hooked up only after the field is built, so nothing that happens during
        // construction is counted. Tests that compare counts still reset them first, because their
        // own setup fires events too.
        field->onTextChange = [this] { ++textChanges; };
        field->onSelChange = [this] { ++selChanges; };
    }
    void TearDown() override
    {
        // The field has to go while its parent window still exists. Left to the member destructors
        // the order would be the reverse, since m_window is declared last and would be destroyed
        // first.
        field.reset();
        m_window.reset();
    }

    std::unique_ptr<EditField> field;
    int textChanges = 0;
    int selChanges = 0;

private:
    std::unique_ptr<QWidget> m_window;
};

TEST_P(EditFieldHomes, ShownOnlyWithAParent)
{
    EXPECT_EQ(field->widget() != nullptr, GetParam() == Home::Shown);
}

TEST_P(EditFieldHomes, TextKeepsEveryCharacter)
{
    // These are characters a rich text widget tends to lose: Qt's plain text export turns the
    // separators 0x2028 and 0x2029 into line feeds and a no-break space into a space. The bare nul
    // checks that no step treats the text as nul-terminated.
    const QString texts[] = {
        QString(),
        QStringLiteral("one\rtwo\r\rthree\r"),
        QStringLiteral("tab\there\t"),
        QString(QChar(0)) + QStringLiteral("after a nul") + QChar(0),
        QStringLiteral("line\nfeed\r\nand a CR LF"),
        QStringLiteral("separators ") + QChar(0x2029) + QChar(0x2028) + QChar(0xFDD0) + QChar(0xFFFC),
        QStringLiteral("emoji ") + kEmoji + QStringLiteral("\r") + kEmoji,
        QStringLiteral("no") + QChar(0xA0) + QStringLiteral("break"),
    };
    for (const QString &text : texts) {
        field->setText(text);
        EXPECT_EQ(field->Text(), text);
        EXPECT_EQ(field->StyledText().Text(), text);
        // The glance at one character agrees with the whole text.
        ASSERT_EQ(field->TextLength(), text.size());
        for (int i = 0; i < text.size(); ++i)
            EXPECT_EQ(field->CharacterAt(i), text.at(i)) << i;
        // One position before the start and one past the end give a null character instead of
        // failing.
        EXPECT_EQ(field->CharacterAt(-1), QChar());
        EXPECT_EQ(field->CharacterAt(int(text.size())), QChar());
        // This selects all but the first and last unit. For the empty text it asks for start 1 and
        // length -2, which must come out as an empty selection. For the emoji text of 11 units the
        // selection ends at 10, inside the last surrogate pair, and must not be moved to the
        // pair's edge.
        field->setSelStart(1);
        field->setSelLength(int(text.size()) - 2);
        EXPECT_EQ(field->SelText(), text.mid(1, text.size() - 2));
    }
}

TEST_P(EditFieldHomes, StyledTextRoundTrip)
{
    // The named face with size 0 in the underlined run must come back as given, not replaced by
    // the font it resolves to.
    StyleRun colored = run(QStringLiteral("red\tmonaco"), false, QStringLiteral("Monaco"), 14);
    colored.setTextColor(RGB(200, 10, 20));
    colored.setItalic(true);
    StyleRun underlined = run(QStringLiteral("u") + kEmoji, false, QStringLiteral("SmallSystem"), 0);
    underlined.setUnderline(true);
    // No two neighbouring runs share a style, so nothing is merged and the result can be compared
    // with the input run by run. The breaks carry their own style: the second one is bold between
    // two runs that are not.
    const StyledText in =
        styled({run(QStringLiteral("plain ")), run(QStringLiteral("bold\r"), true), colored,
                run(QStringLiteral("\r"), true), underlined, run(QString(QChar(0)) + "\n")});
    field->setStyledText(in);
    EXPECT_EQ(field->StyledText(), in);
    // Replacing the whole text leaves the caret at the start.
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 0);

    // Both homes read neighbours of one style as one run and drop empty runs.
    field->setStyledText(
        styled({run("a"), run("b"), run(""), run("c", true), run("", true), run("d", true)}));
    // The plain "a" and "b" join, and the bold "c" and "d" join across the empty bold run between
    // them, so six runs become two.
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("ab|*cd*"));

    // An empty field keeps the style it was given for what comes next.
    field->setStyledText(styled({run("", true, QStringLiteral("Monaco"), 18)}));
    // An empty field still answers with one run, which has no text but carries the style. Code
    // that reads run 0 for the style depends on this.
    const StyledText empty = field->StyledText();
    ASSERT_EQ(empty.StyleRunCount(), 1);
    EXPECT_TRUE(empty.StyleRun(0).Bold());
    EXPECT_EQ(empty.StyleRun(0).Font(), QStringLiteral("Monaco"));
    field->setSelText(QStringLiteral("typed"));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("*typed*"));
    EXPECT_EQ(field->SelTextSize(), 18);
}

TEST_P(EditFieldHomes, AppendingAddsRunsAndKeepsTheSelection)
{
    field->setText(QString());
    // Appending to an empty field with the caret at 0 leaves the caret before the new text, unlike
    // typing.
    field->AppendText(QStringLiteral("ab"));
    EXPECT_EQ(field->SelStart(), 0);
    field->setSelStart(1);
    field->AppendStyleRun(run("C", true));
    // Appended plain text takes the style at the end of the text, not the one at the selection:
    // the caret sits after the plain "a", yet "d\re" joins the bold "C".
    field->AppendText(QStringLiteral("d\re"));
    field->AppendStyledText(styled({run("f"), run("G", true)}));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("ab|*Cd\re*|f|*G*"));
    EXPECT_EQ(field->SelStart(), 1);
}

TEST_P(EditFieldHomes, TheParagraphAtAPositionIsMeasuredWithoutItsBreak)
{
    field->setText(QStringLiteral("one\rthree\r\rlast \U0001F600"));
    // The breaks are at 3, 9 and 10 and the text is 18 units long. A position on a break belongs
    // to the paragraph it ends, so 3 gives 3, while 10 is the empty paragraph's own break and
    // gives 0. The last paragraph measures 7 because the emoji counts as two units. Positions
    // outside the text use the nearest end.
    const struct
    {
        int pos;
        int length;
    } cases[] = {{-5, 3}, {0, 3}, {3, 3}, {4, 5}, {9, 5}, {10, 0}, {11, 7}, {18, 7}, {99, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(field->ParagraphLengthAt(c.pos), c.length) << c.pos;
    field->setText(QString());
    EXPECT_EQ(field->ParagraphLengthAt(0), 0);
}

TEST_P(EditFieldHomes, SelectionCountsStringUnits)
{
    const QString text = QStringLiteral("a") + kEmoji + QStringLiteral("b\rc") + kEmoji;
    field->setText(text);
    struct Case
    {
        int start;
        int length;
        int gotStart;
        int gotLength;
        QString selected;
    };
    // The text has 8 units: a at 0, an emoji at 1 and 2, b at 3, the break at 4, c at 5 and an
    // emoji at 6 and 7. Length 99 from 6 is cut to 2, start -4 becomes 0, start 40 becomes 8 with
    // nothing left to select, and a negative length counts as 0.
    const Case cases[] = {
        {1, 2, 1, 2, kEmoji},     {3, 3, 3, 3, QStringLiteral("b\rc")}, {6, 2, 6, 2, kEmoji},
        {6, 99, 6, 2, kEmoji},    {-4, 1, 0, 1, QStringLiteral("a")},   {40, 5, 8, 0, QString()},
        {3, -1, 3, 0, QString()},
    };
    for (const Case &c : cases) {
        field->setSelStart(c.start);
        field->setSelLength(c.length);
        EXPECT_EQ(field->SelStart(), c.gotStart) << c.start;
        EXPECT_EQ(field->SelLength(), c.gotLength) << c.start;
        EXPECT_EQ(field->SelText(), c.selected) << c.start;
    }
    field->setSelStart(3);
    field->setSelLength(1);
    // The one selected unit, b, gives way to three, two for the emoji and one for the tab, so the
    // caret lands after them at 3 + 3 = 6.
    field->setSelText(kEmoji + QStringLiteral("\t"));
    EXPECT_EQ(field->Text(), QStringLiteral("a") + kEmoji + kEmoji + QStringLiteral("\t\rc") + kEmoji);
    EXPECT_EQ(field->SelStart(), 6);
    EXPECT_EQ(field->SelLength(), 0);
}

TEST_P(EditFieldHomes, NewTextTakesTheStyleAtTheSelection)
{
    struct Case
    {
        int start;
        int length;
        QString after;
    };
    // From "ab|*cd\r*|ef": the selection's first character, else the
    // character before the caret (a paragraph break too), else the first one.
    const Case cases[] = {
        {1, 2, QStringLiteral("aX|*d\r*|ef")},   {2, 2, QStringLiteral("ab|*X\r*|ef")},
        {2, 0, QStringLiteral("abX|*cd\r*|ef")}, {4, 0, QStringLiteral("ab|*cdX\r*|ef")},
        {5, 0, QStringLiteral("ab|*cd\rX*|ef")}, {0, 0, QStringLiteral("Xab|*cd\r*|ef")},
        {7, 0, QStringLiteral("ab|*cd\r*|efX")},
    };
    // The text is set anew on each pass because the insertion changes it. At start 5 the caret
    // follows the bold break at 4, so X is bold although it opens the paragraph of the plain "ef".
    for (const Case &c : cases) {
        field->setStyledText(styled({run("ab"), run("cd\r", true), run("ef")}));
        field->setSelStart(c.start);
        field->setSelLength(c.length);
        field->setSelText(QStringLiteral("X"));
        EXPECT_EQ(describe(field->StyledText()), c.after) << c.start << "," << c.length;
    }
}

TEST_P(EditFieldHomes, InsertStyledTextKeepsItsRuns)
{
    field->setText(QStringLiteral("abcd"));
    field->setSelStart(1);
    field->setSelLength(2);
    // The inserted runs keep their own styles instead of taking that of the replaced "bc". The
    // plain "y" then reads as one run with the plain "d" after it, and the caret ends behind the
    // insertion at 1 + 2 = 3.
    field->InsertStyledText(styled({run("X", true), run("y")}));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("a|*X*|yd"));
    EXPECT_EQ(field->SelStart(), 3);
}

TEST_P(EditFieldHomes, SelectionStyleReportsMixedSelections)
{
    StyleRun red = run("cd", true, QStringLiteral("Monaco"), 14);
    red.setTextColor(RGB(255, 0, 0));
    field->setStyledText(styled({run("ab", true), red, run("\r", false), run("ef", true)}));
    struct Case
    {
        int start;
        int length;
        QString font;
        int size;
        bool bold;
        Color color;
    };
    // Start 1 with length 2 covers "b" and "c", which differ in face and size but are both bold,
    // so the answers are an empty font name, size -1 and bold true. Their mixed colour reads as
    // Color(), the same value plain text gives, so a caller cannot tell the two apart. Start 3
    // with length 0 reports the style of "c", the character before the caret.
    const Case cases[] = {
        {0, 2, QStringLiteral("Geneva"), 12, true, Color()},
        {1, 2, QString(), -1, true, Color()},
        {2, 2, QStringLiteral("Monaco"), 14, true, RGB(255, 0, 0)},
        // A paragraph break in the selection does not count.
        {4, 3, QStringLiteral("Geneva"), 12, true, Color()},
        {3, 0, QStringLiteral("Monaco"), 14, true, RGB(255, 0, 0)},
    };
    // The break in the text is deliberately not bold: if it counted, the selection from 4 to 7
    // would report bold as false.
    for (const Case &c : cases) {
        field->setSelStart(c.start);
        field->setSelLength(c.length);
        EXPECT_EQ(field->SelTextFont(), c.font) << c.start;
        EXPECT_EQ(field->SelTextSize(), c.size) << c.start;
        EXPECT_EQ(field->SelBold(), c.bold) << c.start;
        EXPECT_EQ(field->SelTextColor(), c.color) << c.start;
    }
}

TEST_P(EditFieldHomes, SelectionStyleSettersChangeOnlyTheSelection)
{
    field->setText(QStringLiteral("abcdef"));
    field->setSelStart(2);
    field->setSelLength(2);
    field->setSelBold(true);
    field->setSelItalic(true);
    field->setSelUnderline(true);
    field->setSelTextColor(RGB(0, 128, 0));
    field->setSelTextFont(QStringLiteral("Monaco"));
    field->setSelTextSize(20);
    // Six setters on "cd" must split the text into exactly three runs and leave the outer two
    // equal to untouched plain runs.
    const StyledText after = field->StyledText();
    ASSERT_EQ(after.StyleRunCount(), 3);
    const StyleRun middle = after.StyleRun(1);
    EXPECT_EQ(middle.Text(), QStringLiteral("cd"));
    EXPECT_TRUE(middle.Bold() && middle.Italic() && middle.Underline());
    EXPECT_EQ(middle.TextColor(), RGB(0, 128, 0));
    EXPECT_EQ(middle.Font(), QStringLiteral("Monaco"));
    EXPECT_EQ(middle.Size(), 20);
    EXPECT_EQ(after.StyleRun(0), run("ab"));
    EXPECT_EQ(after.StyleRun(2), run("ef"));

    // Mixed signals written back change nothing.
    field->setSelStart(1);
    field->setSelLength(4);
    field->setSelTextFont(QString());
    field->setSelTextSize(-1);
    EXPECT_EQ(field->StyledText(), after);

    // A toggle on a partly bold selection makes all of it bold, then none.
    field->ToggleSelectionBold();
    // Only the weight of "b" and "e" changes, while "cd" keeps its italic and underline. The
    // slashes mark italic and the underscores underline.
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("a|*b*|*/_cd_/*|*e*|f"));
    field->ToggleSelectionBold();
    EXPECT_FALSE(field->SelBold());

    // On an empty selection the style waits for the next text.
    field->setSelStart(6);
    field->setSelBold(true);
    EXPECT_TRUE(field->SelBold());
    field->setSelText(QStringLiteral("G"));
    EXPECT_EQ(field->StyledText().StyleRun(field->StyledText().StyleRunCount() - 1), run("G", true));
}

TEST_P(EditFieldHomes, EventsFireOncePerChange)
{
    struct Step
    {
        const char *what;
        std::function<void(EditField &)> act;
        int text;
        int sel;
    };
    // The steps run in order on one field and each count depends on the state the previous step
    // left. Setting the first text moves nothing, since the caret is already at 0. Replacing two
    // selected characters by "p" moves the caret, and setStyledText brings it back from 4 to 0, so
    // both of those report one selection change. Appending leaves the selection alone.
    const Step steps[] = {
        {"setText", [](EditField &f) { f.setText(QStringLiteral("hello\rworld")); }, 1, 0},
        {"setSelStart", [](EditField &f) { f.setSelStart(3); }, 0, 1},
        {"same SelStart", [](EditField &f) { f.setSelStart(3); }, 0, 0},
        {"setSelLength", [](EditField &f) { f.setSelLength(2); }, 0, 1},
        {"style only", [](EditField &f) { f.setSelBold(true); }, 0, 0},
        {"setSelText", [](EditField &f) { f.setSelText(QStringLiteral("p")); }, 1, 1},
        {"setStyledText",
         [](EditField &f) {
             f.setStyledText(styled({run("a"), run("b", true), run("c")}));
         },
         1, 1},
        {"AppendStyleRun", [](EditField &f) { f.AppendStyleRun(run("d")); }, 1, 0},
        {"empty SelText", [](EditField &f) { f.setSelText(QString()); }, 0, 0},
    };
    // Zeroing both counters before each step makes the expected numbers those of that step alone.
    for (const Step &step : steps) {
        textChanges = 0;
        selChanges = 0;
        step.act(*field);
        EXPECT_EQ(textChanges, step.text) << step.what;
        EXPECT_EQ(selChanges, step.sel) << step.what;
    }
}

TEST_P(EditFieldHomes, ASnapshotKeepsItsMomentThroughLaterEditsAndComesBack)
{
    enum Replace { NoReplace, ReplaceAll };
    struct Case
    {
        const char *name;
        Replace replace;
    };
    const Case cases[] = {{"edits since", NoReplace}, {"the whole text replaced since", ReplaceAll}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->setStyledText(styled({run("plain "), run("bold", true), run("\rnext")}));
        // The reference is read back from the field, so the later comparisons are between two
        // readings of the same form.
        const StyledText before = field->StyledText();
        field->setSelStart(3);
        field->TakeSnapshot();
        ASSERT_TRUE(field->HasSnapshot());

        // The edits are of different kinds, an insertion, a style over everything and a style over
        // a part, so the snapshot has to survive changes to text and to styles alike.
        field->setSelText(QStringLiteral("XY"));
        field->SelectAll();
        field->setSelItalic(true);
        field->setSelStart(2);
        field->setSelLength(3);
        field->setSelBold(true);
        if (c.replace == ReplaceAll)
            field->setText(QStringLiteral("other"));
        const StyledText edited = field->StyledText();
        // Without a real difference the checks below would also pass for a snapshot that merely
        // followed the present text.
        ASSERT_NE(edited, before);
        const int selStart = field->SelStart();
        const int selLength = field->SelLength();

        EXPECT_EQ(field->SnapshotStyledText(), before);
        EXPECT_EQ(field->SnapshotText(), before.Text());
        EXPECT_EQ(field->SnapshotLength(), before.Length());
        // Looking at the snapshot changes nothing of the present.
        EXPECT_EQ(field->StyledText(), edited);
        EXPECT_EQ(field->SelStart(), selStart);
        EXPECT_EQ(field->SelLength(), selLength);

        // The edits above have raised the counter. Restoring must count as a single text change
        // however many edits it takes back, and it uses the snapshot up.
        textChanges = 0;
        field->RestoreSnapshot();
        EXPECT_EQ(field->StyledText(), before);
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(textChanges, 1);
        EXPECT_FALSE(field->HasSnapshot());
    }
}

// A copy from a field of several lines pastes in its own runs; one from a
// one-line field takes the style where it lands.
TEST_P(EditFieldHomes, CopiedRunsPasteBackFromFieldsOfSeveralLines)
{
    struct Case
    {
        bool multiLine;
        const char *expected;
    };
    // The copy covers "bcde" with "cd" bold, and the target is bold "XY" with the caret between
    // the letters. With its runs kept, the paste splits into five; without them it takes the bold
    // of "X" and everything reads as one run.
    const Case cases[] = {{true, "*X*|b|*cd*|e|*Y*"}, {false, "*XbcdeY*"}};
    // The target fields need a parent of their own in the shown home. The window is declared
    // outside the loop so that it outlives each of them.
    const auto window = GetParam() == Home::Shown ? std::make_unique<QWidget>() : nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.multiLine);
        field->setStyledText(styled({run("ab"), run("cd", true), run("ef")}));
        field->setMultiLine(c.multiLine);
        field->setSelStart(1);
        field->setSelLength(4);
        field->Copy();
        std::unique_ptr<EditField> target = makeField(GetParam(), window.get());
        target->setStyledText(styled({run("XY", true)}));
        target->setSelStart(1);
        target->Paste();
        EXPECT_EQ(describe(target->StyledText()), QString::fromLatin1(c.expected));
    }
}

TEST_P(EditFieldHomes, ClipboardCommandsTradeLineFeeds)
{
    field->setText(QStringLiteral("one\rtwo"));
    field->SelectAll();
    field->Copy();
    // The clipboard speaks line feeds and the field carriage returns, so the text is converted on
    // the way out and again on the way in.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));

    // A read-only field ignores both commands. Everything is still selected here, so a Cut or
    // Paste that got through would show in the text.
    field->setReadOnly(true);
    field->Cut();
    field->Paste();
    EXPECT_EQ(field->Text(), QStringLiteral("one\rtwo"));
    field->setReadOnly(false);

    // The selected unit is the break itself, so cutting it joins the two paragraphs.
    field->setSelStart(3);
    field->setSelLength(1);
    field->Cut();
    EXPECT_EQ(field->Text(), QStringLiteral("onetwo"));
    // A CR LF pair must become one break, not two. The clip then has five units, which puts the
    // caret at 3 + 5 = 8.
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\nc"));
    field->Paste();
    EXPECT_EQ(field->Text(), QStringLiteral("onea\rb\rctwo"));
    EXPECT_EQ(field->SelStart(), 8);
    field->SelectAll();
    field->Clear();
    EXPECT_EQ(field->Text(), QString());
}

TEST_P(EditFieldHomes, LinesArePositionsOfParagraphsWhenNothingWraps)
{
    field->setText(QStringLiteral("first\rsecond\r\rfourth"));
    struct Case
    {
        int pos;
        int line;
    };
    const Case cases[] = {{0, 0}, {5, 0}, {6, 1}, {12, 1}, {13, 2}, {14, 3}, {20, 3}, {99, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(field->LineNumAtCharPos(c.pos), c.line) << c.pos;
    const int starts[] = {0, 6, 13, 14, 20};
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(field->CharPosAtLineNum(line), starts[line]) << line;
    field->setScrollPosition(0);
    EXPECT_EQ(field->ScrollPosition(), 0);
}

// The parameter's name becomes part of the test name, so a failure tells which home broke.
// GoogleTest pairs tests with instantiations at start-up, so the EditFieldHomes tests defined
// further down run in both homes as well.
INSTANTIATE_TEST_SUITE_P(BothHomes, EditFieldHomes, ::testing::Values(Home::Shown, Home::Hidden),
                         [](const ::testing::TestParamInfo<Home> &info) {
                             return info.param == Home::Shown ? "Shown" : "Hidden";
                         });

class ShownEditField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        field = std::make_unique<EditField>(&window);
        field->widget()->setGeometry(0, 0, 400, 300);
        window.show();
    }
    // The event goes directly to the widget and is handled before the call returns, so no focus or
    // event loop is needed. Qt does not derive the text from the key here: the caller has to pass
    // the text a real key press would carry.
    void press(int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field->widget(), &event);
    }

    // The window is declared before the field so that it is destroyed after it.
    QWidget window;
    std::unique_ptr<EditField> field;
};

TEST_F(ShownEditField, KeyDownSeesKeysAsTextAndCanSwallowThem)
{
    struct Case
    {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        QString seen;
    };
    // The handler gets one string for each key. Arrow keys carry no text in Qt and are given the
    // codes 28 to 31; Enter on the keypad is told apart from Return as 3 against 13; and the
    // period with the control modifier, which Qt reports for Command on macOS, arrives as Escape.
    const Case cases[] = {
        {Qt::Key_Escape, QString(QChar(27)), Qt::NoModifier, QString(QChar(27))},
        {Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, QString(QChar(13))},
        {Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier, QString(QChar(3))},
        {Qt::Key_Left, QString(), Qt::NoModifier, QString(QChar(28))},
        {Qt::Key_Right, QString(), Qt::NoModifier, QString(QChar(29))},
        {Qt::Key_Up, QString(), Qt::NoModifier, QString(QChar(30))},
        {Qt::Key_Down, QString(), Qt::NoModifier, QString(QChar(31))},
        {Qt::Key_Backspace, QString(QChar(8)), Qt::NoModifier, QString(QChar(8))},
        {Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier, QString(QChar(127))},
        {Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, QString(QChar(9))},
        {Qt::Key_Period, QStringLiteral("."), Qt::ControlModifier, QString(QChar(27))},
        {Qt::Key_Apostrophe, QStringLiteral("'"), Qt::ControlModifier, QStringLiteral("'")},
        {Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier, QStringLiteral("A")},
    };
    QString seen;
    field->onKeyDown = [&seen](const QString &key) {
        seen = key;
        return true;
    };
    field->setText(QStringLiteral("keep"));
    field->setSelStart(2);
    for (const Case &c : cases) {
        seen.clear();
        press(c.key, c.text, c.modifiers);
        EXPECT_EQ(seen, c.seen) << c.key;
    }
    // Returning true kept each key from the widget: the deleting keys removed nothing and the
    // arrows left the caret at 2.
    EXPECT_EQ(field->Text(), QStringLiteral("keep"));
    EXPECT_EQ(field->SelStart(), 2);

    // Now only "x" is swallowed. The "y" goes on to the widget and lands at the caret, between
    // "ke" and "ep".
    field->onKeyDown = [](const QString &key) { return key == QStringLiteral("x"); };
    press(Qt::Key_X, QStringLiteral("x"));
    press(Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(field->Text(), QStringLiteral("keyep"));
}

// A field of several lines takes Tab as text; from a field of one line Tab
// moves on, as in a dialog, unless the field is set to take it.
TEST_F(ShownEditField, TabIsTextOnlyWhereTheFieldTakesIt)
{
    struct Case
    {
        bool multiLine;
        std::optional<bool> acceptTabs;
        bool takesTab;
    };
    // An unset choice follows the number of lines, while an explicit one wins over it in both
    // directions.
    const Case cases[] = {
        {true, std::nullopt, true}, {false, std::nullopt, false}, {false, true, true}, {true, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "multi-line " << c.multiLine << ", takes tabs "
                                        << (c.acceptTabs ? (*c.acceptTabs ? "yes" : "no") : "unset"));
        // A choice once made would carry over to the next case, so each case needs a new field.
        field = std::make_unique<EditField>(&window);
        // The choice is made before the line mode is set, which also shows that changing the mode
        // does not override it.
        if (c.acceptTabs)
            field->setAcceptTabs(*c.acceptTabs);
        field->setMultiLine(c.multiLine);
        EXPECT_EQ(field->AcceptTabs(), c.takesTab);
        bool seen = false;
        field->onKeyDown = [&seen](const QString &key) {
            seen = seen || key == QString(QChar(9));
            return false;
        };
        field->setText(QStringLiteral("ab"));
        field->setSelStart(0);
        field->setSelLength(2);
        press(Qt::Key_Tab, QStringLiteral("\t"));
        // In a field that does not take tabs the handler is not told of the key at all. Where it
        // is taken, returning false lets it through and the tab replaces the selected "ab".
        EXPECT_EQ(seen, c.takesTab);
        EXPECT_EQ(field->Text(), c.takesTab ? QStringLiteral("\t") : QStringLiteral("ab"));
    }
}

TEST_F(ShownEditField, TypingFollowsTheSystemTextModel)
{
    int changes = 0;
    field->onTextChange = [&changes] { ++changes; };
    field->setStyledText(styled({run("ab"), run("cd", true)}));
    // Setting the text has already fired the event, so the count starts again and covers only the
    // typing: one "z" and two Returns make 3.
    changes = 0;
    // Typing over a selection takes its first character's style.
    field->setSelStart(1);
    field->setSelLength(2);
    press(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(describe(field->StyledText()), QStringLiteral("az|*d*"));
    // Return, with or without Shift, makes a paragraph break.
    press(Qt::Key_Return, QStringLiteral("\r"));
    press(Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("az\r\rd"));
    EXPECT_EQ(changes, 3);

    // Switching to one line keeps the breaks already in the text but makes Return add no more. The
    // text then has 5 units, so under the limit of 6 the first "q" fits and the second is dropped.
    field->setMultiLine(false);
    press(Qt::Key_Return, QStringLiteral("\r"));
    field->setLimitText(6);
    press(Qt::Key_Q, QStringLiteral("q"));
    press(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(field->Text(), QStringLiteral("az\r\rqd"));
}

TEST_F(ShownEditField, PastingStopsAtTheLimitAsTypingDoes)
{
    struct Case
    {
        const char *route;
        QString clip;
        int selLength;
        QString expected;
    };
    // A paste that would pass the limit is refused whole, not cut short: 4 + 3 = 7 is over 6, so
    // "abcd" stays. With one character selected the sum is 4 - 1 + 3 = 6 and the paste goes in.
    // The line feed in "x\ny" counts as a character too.
    const Case cases[] = {
        {"command", "xyz", 0, "abcd"}, {"command", "xy", 0, "abxycd"}, {"command", "xyz", 1, "abxyzd"},
        {"key", "x\ny", 0, "abcd"},    {"key", "xy", 0, "abxycd"},     {"key", "xyz", 1, "abxyzd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.clip.toStdString());
        field->setText(QStringLiteral("abcd"));
        field->setLimitText(6);
        field->setSelStart(2);
        field->setSelLength(c.selLength);
        QApplication::clipboard()->setText(c.clip);
        // The beep count runs on across cases, so only the difference is compared: one beep for a
        // refused paste, none otherwise.
        const int beeps = ModalAnswers::beeps();
        if (std::string(c.route) == "command")
            field->Paste();
        else
            press(Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
        EXPECT_EQ(field->Text(), c.expected);
        EXPECT_EQ(ModalAnswers::beeps(), beeps + (c.expected == "abcd" ? 1 : 0));
    }
}

TEST_F(ShownEditField, MouseDownCanKeepTheClick)
{
    field->setText(QStringLiteral("some words to click in"));
    field->setSelStart(3);
    int x = -1;
    int y = -1;
    field->onMouseDown = [&](int atX, int atY) {
        x = atX;
        y = atY;
        return true;
    };
    // In a Qt scroll area the viewport child receives the mouse events, not the area itself, so
    // the press must be sent there. It is found by the object name Qt gives it.
    QWidget *viewport = field->widget()->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
    ASSERT_NE(viewport, nullptr);
    const QPoint at(30, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The handler is given the point in the coordinates of the field's widget, so the viewport's
    // offset inside it has to be added.
    EXPECT_EQ(QPoint(x, y), viewport->mapTo(field->widget(), at));
    // A click at that point would normally move the caret; returning true leaves it at 3.
    EXPECT_EQ(field->SelStart(), 3);
}

} // namespace

TEST_F(ShownEditField, TheWidgetsOwnUndoKeysLeaveTheTextAlone)
{
    field->setText(QStringLiteral("ab"));
    field->setSelStart(2);
    // The snapshot holds "ab" before the "c" is typed, and neither key press may restore it or use
    // it up.
    field->TakeSnapshot();
    press(Qt::Key_C, QStringLiteral("c"));
    ASSERT_EQ(field->Text(), QStringLiteral("abc"));
    // Undo is the program's command; the keys reach it, not the widget.
    press(Qt::Key_Z, QStringLiteral("z"), Qt::ControlModifier);
    press(Qt::Key_Z, QStringLiteral("Z"), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("abc"));
    EXPECT_EQ(field->SnapshotText(), QStringLiteral("ab"));
}

TEST_P(EditFieldHomes, CodePointsCountAPairAsOneCharacterThroughEdits)
{
    const QString face = QStringLiteral("\U0001F600");
    field->setText(QStringLiteral("ab"));
    EXPECT_EQ(field->CodePointCount(0, 2), 2);
    // The five units hold three characters: a pair, the "a" and a second pair. From unit 2 on
    // there are two, and a range running past the end is cut there. A start of -5 counts as 0, and
    // the first three units hold the first pair and the "a".
    field->setText(face + QStringLiteral("a") + face);
    EXPECT_EQ(field->CodePointCount(0, field->TextLength()), 3);
    EXPECT_EQ(field->CodePointCount(2, 100), 2);
    EXPECT_EQ(field->CodePointCount(-5, 3), 2);
    // The last pair deleted, one typed at the front: the count follows.
    field->setSelStart(3);
    field->setSelLength(2);
    field->setSelText(QString());
    EXPECT_EQ(field->CodePointCount(0, field->TextLength()), 2);
    field->setSelStart(0);
    field->setSelLength(0);
    // Two pairs and a break go in front of the remaining pair and "a", which makes five
    // characters. The break counts as one.
    field->setSelText(face + QString(QChar(13)) + face);
    EXPECT_EQ(field->CodePointCount(0, field->TextLength()), 5);
    field->setText(QString());
    EXPECT_EQ(field->CodePointCount(0, 10), 0);
}
