/*
 * Runs the comment and indent commands of the script window over a table of texts and selections,
 * then checks one indent in a long, scrolled text. Each command works on whole lines, from the one
 * where the selection starts to the one where it ends, and leaves those lines selected. Comment
 * marks can be undone, while indenting leaves no undo history but still marks the text as changed.
 */
#include "scriptTestWindows.h"

#include "platform/MenuBar.h"

#include <gtest/gtest.h>

namespace {

enum class Tool { Comment, IndentLeft, IndentRight };

struct Case
{
    const char *what;
    Tool tool;
    QString text;
    int selStart;
    int selLength;
    QString expected;
    // The new selection starts at the first line touched and stops before the last one's line end:
    // "bc" at 2 becomes "'bc" with start 2 and length 3.
    int expectedStart;
    int expectedLength;
    // Undo steps the command leaves behind; 0 stands for the indent commands, whose change cannot
    // be undone.
    int undoSteps;
};

using LineTools = ScriptWindowsTest;

TEST_F(LineTools, TextSelectionAndUndoSteps)
{
    // The first line decides for the whole block: if it starts with a mark, one mark goes from
    // each line that has one, otherwise every line gets one. Adding marks to three lines is one
    // step, while the two blocks that lose marks take two. Indent right adds three blanks; indent
    // left takes at most six, so seven leave one, and a tab stays.
    const Case cases[] = {
        {"caret line gets a mark", Tool::Comment, "a\nbc\n", 3, 0, "a\n'bc\n", 2, 3, 1},
        {"mark taken away again", Tool::Comment, "a\n'bc\n", 3, 0, "a\nbc\n", 2, 2, 1},
        {"two marks lose one", Tool::Comment, "''x", 0, 0, "'x", 0, 2, 1},
        {"spaces before the mark: not commented", Tool::Comment, "  'x", 0, 0, "'  'x", 0, 5, 1},
        {"empty line gets a lone mark", Tool::Comment, "a\n\nb", 2, 0, "a\n'\nb", 2, 1, 1},
        {"first line decides: comment all", Tool::Comment, "a\n'b\nc", 0, 6, "'a\n''b\n'c", 0, 9, 1},
        {"first and third marked: uncomment", Tool::Comment, "'a\nb\n'c", 0, 8, "a\nb\nc", 0, 5, 2},
        {"blank line in a block gets a mark", Tool::Comment, "a\n\nb", 0, 4, "'a\n'\n'b", 0, 7, 1},
        {"blank line stays blank on uncomment", Tool::Comment, "'a\n'\n'b", 0, 7, "a\n\nb", 0, 4, 2},
        {"selection ending after a line end takes the next line", Tool::Comment, "a\nb\nc", 0, 4,
         "'a\n'b\n'c", 0, 8, 1},
        {"empty last line of the block", Tool::Comment, "a\n\nz", 0, 2, "'a\n'\nz", 0, 4, 1},
        {"indent left removes up to six blanks", Tool::IndentLeft,
         "  a\n   b\n    c\n     d\n      e\n       f\n\tg", 0, 41, "a\nb\nc\nd\ne\n f\n\tg", 0, 15, 0},
        {"indent left outside the block changes nothing", Tool::IndentLeft, "   a\n   b", 0, 0, "a\n   b", 0,
         1, 0},
        {"indent right on an empty line", Tool::IndentRight, "\n", 0, 0, "   \n", 0, 3, 0},
        {"indent right to the end of the text", Tool::IndentRight, "a\nb", 0, 3, "   a\n   b", 0, 9, 0},
        {"indent right with the next line taken in", Tool::IndentRight, "a\nb\nc", 2, 2, "a\n   b\n   c", 2,
         9, 0},
    };
    for (const Case &c : cases) {
        // A new window per case starts clean and without undo history, so what is counted below
        // comes from the command alone.
        ScriptWindow *w = makeWindow(c.text);
        CustomEditField &field = *w->TestField;
        field.setSelStart(c.selStart);
        field.setSelLength(c.selLength);
        switch (c.tool) {
        case Tool::Comment:
            w->_EditComment_Action();
            break;
        case Tool::IndentLeft:
            w->_EditIndentLeft_Action();
            break;
        case Tool::IndentRight:
            w->_EditIndentRight_Action();
            break;
        }
        EXPECT_EQ(field.Text(), c.expected) << c.what;
        EXPECT_EQ(field.SelStart(), c.expectedStart) << c.what;
        EXPECT_EQ(field.SelLength(), c.expectedLength) << c.what;
        EXPECT_TRUE(field.IsDirty()) << c.what;
        // This has to follow the checks on text, selection and changed state, because counting
        // undoes the command.
        EXPECT_EQ(undoSteps(field), c.undoSteps) << c.what;
        if (c.undoSteps > 0) {
            EXPECT_EQ(field.Text(), c.text) << c.what << ": undo brings the text back";
        }
        w->closeWithoutAsking();
    }
}

TEST_F(LineTools, IndentLeavesTheWindowToSaveAndKeepsTheView)
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    ScriptWindow *w = makeWindow(text);
    // Gives the window a file to save to. Nothing is written; the test only looks at whether Save
    // is enabled.
    w->document = FolderItem(QStringLiteral("/nonexistent/x.qvsc"));
    CustomEditField &field = *w->TestField;
    field.setScrollPosition(120);
    field.setSelStart(field.CharPosAtLineNum(130));
    w->_EditIndentRight_Action();
    EXPECT_EQ(field.ScrollPosition(), 120);
    // The changed state must not be worked out from the undo history, which is empty here though
    // the text differs from the file's.
    EXPECT_FALSE(field.CanUndo());
    EXPECT_TRUE(field.IsDirty());
    EXPECT_TRUE(w->Modified());
    // The menu items get their state in this call, so it must come before the lookup.
    w->onEnableMenuItems();
    EXPECT_TRUE(w->MenuBar()->Lookup(QStringLiteral("FileSave"))->Enabled());
}

} // namespace
