/*
 * Drives the script window's edit field and checks what the user would see: text and selection,
 * undo, error marks in the gutter, completion, line shading and the position report. Most tests
 * make a window with a given text, act on the field or the window, and read the result back from
 * either. Lines count from zero in the field's methods and in the error list, but from one in
 * messages and in the position report. The shading tests change the shared scriptModule settings
 * and put a saved copy back at the end.
 */
#include "scriptTestWindows.h"

#include "core/applicationResources.h"
#include "core/scriptModuleSettings.h"
#include "platform/Picture.h"
#include "scripting/PaTrie.h"
#include "scripting/scriptTables.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <QColor>
#include <QKeyEvent>
#include <QPixmap>

namespace {

using EditField = ScriptWindowsTest;

TEST_F(EditField, WholeTextIsCleanAndSelTextIsOneUndoStep)
{
    // The emoji is a surrogate pair. It starts at 8 and takes two units, its line end is at 10,
    // and the third line therefore starts at 11.
    ScriptWindow *w = makeWindow(QStringLiteral("one\ntwo \U0001F600\nthree"));
    CustomEditField &f = *w->TestField;
    EXPECT_FALSE(f.IsDirty());
    EXPECT_FALSE(f.CanUndo());
    EXPECT_EQ(f.GetLine(0), "one\n") << "a line comes with its line end";
    EXPECT_EQ(f.GetLine(2), "three");
    EXPECT_EQ(f.CharPosAtLineNum(2), 11) << "positions are UTF-16 units";
    EXPECT_EQ(f.LineNumAtCharPos(10), 1);
    EXPECT_EQ(f.LineNumAtCharPos(11), 2);

    f.setSelStart(8);
    f.setSelLength(2);
    EXPECT_EQ(f.SelText(), QString::fromUcs4(U"\U0001F600"));
    f.setSelText(QStringLiteral("smile and more"));
    EXPECT_EQ(f.Text(), "one\ntwo smile and more\nthree");
    EXPECT_TRUE(f.IsDirty());
    EXPECT_TRUE(w->Modified());
    // undoSteps undoes while it counts, so the next check finds the original text. Taking out the
    // selection and putting in the new text must form one step together.
    EXPECT_EQ(undoSteps(f), 1);
    EXPECT_EQ(f.Text(), QStringLiteral("one\ntwo \U0001F600\nthree"));

    // Setting the whole text starts afresh: it drops the undo history and clears the changed state
    // of both field and window.
    f.setText(QStringLiteral("fresh"));
    EXPECT_FALSE(f.IsDirty());
    EXPECT_FALSE(f.CanUndo());
    EXPECT_FALSE(w->Modified());
}

TEST_F(EditField, SelectLineBeepsPastTheLastLine)
{
    ScriptWindow *w = makeWindow(QStringLiteral("a\nbb\n"));
    CustomEditField &f = *w->TestField;
    f.SelectLine(1, true);
    EXPECT_EQ(f.SelStart(), 2);
    EXPECT_EQ(f.SelLength(), 2) << "without its line end";
    f.SelectLine(3, true);
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_EQ(f.SelStart(), 2) << "the selection stays";
}

TEST_F(EditField, LineIconsAndGutterMessages)
{
    setScriptErrorTableForTesting(QStringLiteral("12\tSyntax does not make sense.\n"));
    ScriptWindow *w = makeWindow(QStringLiteral("// x\n// y\n// z\n"));
    CustomEditField &f = *w->TestField;
    w->TestField_GutterClicked(1);
    EXPECT_TRUE(w->fieldInfoText().isEmpty()) << "no run yet";

    // The script holds only comments, so the run finds no error but still creates the list that
    // the gutter clicks read.
    w->runScriptButton_Action();
    ASSERT_TRUE(w->errorList);
    EXPECT_TRUE(w->errorList->isEmpty());
    // The list maps a line, counted from zero, to an error number, whose text comes from the table
    // set above.
    w->errorList->insert(1, 12);
    w->errorList->insert(2, 0);
    f.LineIcon(1, *errordata());
    EXPECT_TRUE(f.hasLineIcon(1));
    w->TestField_GutterClicked(2);
    EXPECT_TRUE(w->fieldInfoText().isEmpty()) << "error number 0 shows nothing";
    w->TestField_GutterClicked(1);
    EXPECT_EQ(w->fieldInfoText(), "Syntax does not make sense.");

    w->runScriptButton_Action();
    EXPECT_FALSE(f.hasLineIcon(1)) << "a new run clears the marks";
    EXPECT_TRUE(w->errorList->isEmpty());
    setScriptErrorTableForTesting({});
}

TEST_F(EditField, ARunsCompileErrorIsMarkedInEveryWindowThatRan)
{
    ScriptWindow *failing = makeWindow(QStringLiteral("dim a as integer\na = = 2\n"));
    ScriptWindow *other = makeWindow(QStringLiteral("// fine\n// also fine\n"));
    ScriptWindow *neverRan = makeWindow(QStringLiteral("// never run\n// at all\n"));
    // This window has to run before the failing one: the error goes only to windows that have an
    // error list already, and a run is what creates it.
    other->runScriptButton_Action();
    ASSERT_TRUE(other->errorList);
    // The answer must be queued before the run, which shows the message and waits for it.
    ModalAnswers::pushAcknowledge();
    failing->runScriptButton_Action();
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_TRUE(ModalAnswers::shownTexts().first().startsWith("Script error in line 2"))
        << ModalAnswers::shownTexts().first().toStdString();
    for (ScriptWindow *w : {failing, other}) {
        ASSERT_TRUE(w->errorList);
        EXPECT_EQ(w->errorList->keys(), QList<int>{1});
        EXPECT_TRUE(w->TestField->hasLineIcon(1));
    }
    EXPECT_FALSE(neverRan->errorList);
    EXPECT_FALSE(neverRan->TestField->hasLineIcon(1));
}

TEST_F(EditField, TabCompletesAndCtrlShiftSpaceTypesATab)
{
    ScriptWindow *w = makeWindow(QStringLiteral("x = getCl"));
    CustomEditField &f = *w->TestField;
    QString common;
    // Besides the matching words the call gives back the longest beginning they share, here
    // "return", which is how far a completion can go without choosing.
    EXPECT_EQ(w->MyAutocomplete->wordsForPrefix(QStringLiteral("ret"), common),
              (QStringList{"return", "returnChar"}));
    EXPECT_EQ(common, "return");
    EXPECT_EQ(w->MyAutocomplete->count(), 79) << "return is held once";

    // 9 is the end of "x = getCl", where getClipboard is the completion; the whole word's
    // insertion must undo as one step.
    f.setSelStart(9);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(&f, &tab);
    EXPECT_EQ(f.Text(), "x = getClipboard");
    EXPECT_EQ(undoSteps(f), 1);

    f.setText(QStringLiteral("zz"));
    f.setSelStart(2);
    // sendEvent does not take ownership of the event, so the same one on the stack can be sent
    // again.
    QCoreApplication::sendEvent(&f, &tab);
    EXPECT_EQ(f.Text(), "zz\t") << "without completions Tab types a tab";

    f.setText(QStringLiteral("ret"));
    f.setSelStart(3);
    // "ret" has completions, so plain Tab would extend it; this key must put in a tab all the
    // same.
    QKeyEvent literal(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier,
                      QStringLiteral(" "));
    QCoreApplication::sendEvent(&f, &literal);
    EXPECT_EQ(f.Text(), "ret\t");
}

TEST_F(EditField, LineShadingRules)
{
    const scriptModuleSettings saved = scriptModule;
    ScriptWindow *w = makeWindow(QStringLiteral("0\n1\n2\n3\n"));
    w->TestField->setSelStart(w->TestField->CharPosAtLineNum(1));
    const struct
    {
        bool current, alternate;
        int line;
        bool shaded;
        QRgb colour;
    } cases[] = {
        {true, true, 1, true, 0xFFEEEEEE},  {true, true, 0, true, 0xFFEDF3FF},
        {true, true, 3, false, 0},          {false, true, 1, false, 0},
        {false, true, 2, true, 0xFFEDF3FF}, {true, false, 1, true, 0xFFEEEEEE},
        {true, false, 2, false, 0},         {false, false, 0, false, 0},
    };
    for (const auto &c : cases) {
        scriptModule.currentLineHighlight = c.current;
        scriptModule.alternateLineHighlight = c.alternate;
        QColor colour;
        EXPECT_EQ(w->TestField_UseBackgroundColorForLine(c.line, colour), c.shaded) << c.line;
        // The colour has a meaning only when the method returned true.
        if (c.shaded) {
            EXPECT_EQ(colour.rgba(), c.colour) << c.line;
        }
    }
    scriptModule = saved;
}

TEST_F(EditField, TheCaretLineHasRulesAlongItsTopAndBottom)
{
    const scriptModuleSettings saved = scriptModule;
    scriptModule.currentLineHighlight = true;
    scriptModule.alternateLineHighlight = false;
    ScriptWindow *w = makeWindow(QStringLiteral("0\n1\n2\n3\n"));
    CustomEditField &f = *w->TestField;
    f.setSelStart(f.CharPosAtLineNum(2));
    f.refreshLineBackgrounds();
    // A character position can stand for Scintilla's byte position here because the text is plain
    // ASCII.
    const int top = int(f.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, f.CharPosAtLineNum(2)));
    const int height = int(f.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 2));
    const QImage shown = f.viewport()->grab().toImage();
    const int x = shown.width() - 4; // clear of the text
    const QRgb rule = 0xFFCCCCCC;
    // The top rule lies on the last pixel row of the line above, the bottom rule on the last row
    // of the line itself. With top 40 and height 15 they would be rows 39 and 54.
    EXPECT_EQ(shown.pixel(x, top - 1), rule) << "top";
    EXPECT_EQ(shown.pixel(x, top + height - 1), rule) << "bottom";
    EXPECT_NE(shown.pixel(x, top + height / 2), rule) << "inside";
    EXPECT_NE(shown.pixel(x, top - height / 2), rule) << "the line above";
    scriptModule = saved;
}

TEST_F(EditField, PositionReport)
{
    ScriptWindow *w = makeWindow(QStringLiteral("abc\nline two here\n"));
    w->TestField->setSelStart(0);
    EXPECT_EQ(w->fieldInfoPosition(), "1:0");
    w->TestField->setSelStart(8);
    w->TestField->setSelLength(5);
    // The column is that of the selection's end: 8 + 5 is 13, and the second line starts at 4,
    // which gives 9. The selected length follows in parentheses.
    EXPECT_EQ(w->fieldInfoPosition(), "2:9 (5)");
}

} // namespace
