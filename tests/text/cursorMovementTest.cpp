/*
 * Drives the cursor and selection code through short texts in which a bar marks the insertion
 * point and brackets mark a selection. setMarked puts such a text into a field, one call under
 * test runs, and the outcome is read as an offset or back through marked. Offsets count from 0 and
 * a return takes one position. The fixture opens a section before each test, because the tests
 * reach the window's text area through w.
 */
#include "docwindow/docWindowFixture.h"
#include "text/docWinModule.h"
#include "textAreaMarks.h"

namespace {

class CursorMovement : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        addSection(QStringLiteral("One"));
        showSection(1);
    }
};

TEST_F(CursorMovement, MoveCursorFindsLineAndWordBoundaries)
{
    struct Case
    {
        const char *text; // "|" marks the position passed
        const char *kind;
        int expected;
    };
    // endline lands behind the return, not before it: in "a|b\rcd" the return is at 2 and the
    // answer 3. wordbackward skips trailing spaces and punctuation first, so "hello world.|" still
    // gives 6, the start of "world".
    const Case cases[] = {
        {"ab\r|cd", "startline", 3},         {"|abc", "startline", 0},
        {"ab\rcd|ef", "startline", 3},       {"abc|", "startline", 0},
        {"ab\r|cd\ref", "endline", 6},       {"a|b\rcd", "endline", 3},
        {"ab\rc|d", "endline", 5},           {"ab|", "endline", 2},
        {"|hello world", "wordforward", 6},  {"hello| world", "wordforward", 11},
        {"ab|   ", "wordforward", 5},        {"|one.two", "wordforward", 4},
        {"|x\ry", "wordforward", 2},         {"abc|", "wordforward", 3},
        {"hello world|", "wordbackward", 6}, {"hello world.|", "wordbackward", 6},
        {"one two a|", "wordbackward", 4},   {"why? me|", "wordbackward", 5},
        {"|abc", "wordbackward", 0},         {"a|bc", "wordbackward", 0},
        {"ab|c", "wordbackward", 0},         {"first\rsecond|", "wordbackward", 6},
        {"    |", "wordbackward", 0},
    };
    for (const Case &c : cases) {
        setMarked(*w->wpText, QString::fromUtf8(c.text));
        const int position = w->wpText->SelStart();
        // The selection is moved away from the marked position, so a moveCursor that read it
        // instead of its argument would fail.
        w->wpText->setSelStart(1);
        EXPECT_EQ(w->moveCursor(QString::fromUtf8(c.kind), position), c.expected) << c.kind << " " << c.text;
        EXPECT_EQ(w->wpText->SelStart(), 1) << "moveCursor changes nothing";
    }
}

TEST_F(CursorMovement, MoveCursorClampsAndAnswersOtherKindsWithTheSelectionStart)
{
    setMarked(*w->wpText, QStringLiteral("ab c|d"));
    // An unknown kind ignores the position 1 passed in and answers the caret, 4.
    EXPECT_EQ(w->moveCursor(QStringLiteral("sideways"), 1), 4);
    EXPECT_EQ(w->moveCursor(QStringLiteral("endline"), 99), 5);
    EXPECT_EQ(w->moveCursor(QStringLiteral("startline"), -4), 0);
    EXPECT_EQ(w->moveCursor(QStringLiteral("wordforward"), 99), 5);
    EXPECT_EQ(w->moveCursor(QStringLiteral("wordbackward"), -1), 0);
}

TEST_F(CursorMovement, SelectCurrentWordTakesTheWordOrTheWholeCode)
{
    struct Case
    {
        const char *text;     // "|" marks the insertion point
        const char *expected; // the selection after, or "" when nothing is selected
    };
    // A word that reaches a closing bracket includes it, and with an opening bracket directly
    // before a letter the whole code is taken. A caret behind a final return selects nothing.
    const Case cases[] = {
        {"<li|nk Chapter One> and on", "[<link Chapter One>] and on"},
        {"the last wo|rd", "the last [word]"},
        {"the last word|", "the last [word]"},
        {" lead|ing", " [leading]"},
        {"see <a> then|x", "see <a> [thenx]"},
        {"a b>|c", "a [b>]c"},
        {"one tw|o three\rnext", "one [two three\r]next"},
        {"< li|nk>", "<[ link>]"},
        {"|word", "[word]"},
        {"", ""},
        {"ab\r|", ""},
    };
    for (const Case &c : cases) {
        EditField field;
        setMarked(field, QString::fromUtf8(c.text));
        // Kept because a call that returns false must leave the selection as it was.
        const QString before = marked(field);
        const bool selected = docWinModule::selectCurrentWord(&field);
        const QString expected = QString::fromUtf8(c.expected);
        EXPECT_EQ(selected, !expected.isEmpty()) << c.text;
        EXPECT_EQ(marked(field), expected.isEmpty() ? before : expected) << c.text;
    }
    EXPECT_FALSE(docWinModule::selectCurrentWord(nullptr));
}

TEST_F(CursorMovement, SelectCurrentWordWorksInTheShownTextArea)
{
    setMarked(*w->wpText, QStringLiteral("go to <link Pa|rt Two> now"));
    EXPECT_TRUE(docWinModule::selectCurrentWord(w->wpText.get()));
    EXPECT_EQ(marked(*w->wpText), QStringLiteral("go to <link [Part Two>] now"));
}

TEST_F(CursorMovement, SelectCurrentParagraphLeavesItsReturnOut)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // A selection over two paragraphs shrinks to the one holding its start, and an empty paragraph
    // leaves just the caret.
    const Case cases[] = {
        {"one\rtw|o\rthree", "one\r[two]\rthree"},
        {"one\rtwo\rth|ree", "one\rtwo\r[three]"},
        {"one\r|two", "one\r[two]"},
        {"one|\rtwo", "[one]\rtwo"},
        {"one\r|\rthree", "one\r|\rthree"},
        {"a[b\rc]d", "[ab]\rcd"},
    };
    for (const Case &c : cases) {
        setMarked(*w->wpText, QString::fromUtf8(c.text));
        w->selectCurrentParagraph();
        EXPECT_EQ(marked(*w->wpText), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST_F(CursorMovement, ChangeWordReplacesByOneBasedStartAndReturnsTheGrowth)
{
    setMarked(*w->wpText, QStringLiteral("abcdef|"));
    // Three characters give way to five, so the growth is 2 and the caret ends behind the new
    // text.
    EXPECT_EQ(w->changeWord(1, 3, QStringLiteral("vwxyz")), 2);
    EXPECT_EQ(marked(*w->wpText), QStringLiteral("vwxyz|def"));
    // Start 6 is the "d" at offset 5; an empty replacement deletes.
    EXPECT_EQ(w->changeWord(6, 3, QString()), -3);
    EXPECT_EQ(marked(*w->wpText), QStringLiteral("vwxyz|"));
}

} // namespace
