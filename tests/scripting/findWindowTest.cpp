/*
 * Checks searching and replacing in script windows, first through the static search on one field,
 * then through the shared find window and the menu actions. The find window holds the texts and
 * options, and its commands work on the script window that scriptModule reports as frontmost. A
 * found match becomes the field's selection, which replace then needs, so a find has to come
 * before each replace.
 */
#include "scriptTestWindows.h"

#include "core/scriptModuleSettings.h"
#include "scripting/FindWindow.h"

#include <gtest/gtest.h>

namespace {

using FindReplace = ScriptWindowsTest;

TEST_F(FindReplace, FindsWithTheWindowsOptions)
{
    ScriptWindow *w = makeWindow(QStringLiteral("Total = total + subtotal\ntotal"));
    CustomEditField &f = *w->TestField;
    // The word starts at 0, 8, 19 (inside subtotal) and 25. A search from 9 has just missed the
    // one at 8, and one from 26 has missed the last, so only wrapping can bring it back to 0.
    const struct
    {
        const char *what;
        bool matchCase, wholeWord, wrap;
        int from;
        bool found;
        int at;
    } cases[] = {
        {"first from the start", false, false, false, 0, true, 0},
        {"match case skips Total", true, false, false, 0, true, 8},
        {"whole word skips subtotal", false, true, false, 9, true, 25},
        {"inside a word without whole word", false, false, false, 9, true, 19},
        {"nothing after the last without wrap", false, false, false, 26, false, -1},
        {"wrap goes round", false, false, true, 26, true, 0},
    };
    for (const auto &c : cases) {
        f.setSelStart(c.from);
        EXPECT_EQ(FindWindow::findIn(f, QStringLiteral("total"), c.matchCase, c.wholeWord, c.wrap), c.found)
            << c.what;
        if (c.found) {
            EXPECT_EQ(f.SelStart(), c.at) << c.what;
            EXPECT_EQ(f.SelLength(), 5) << c.what;
        }
    }
}

TEST_F(FindReplace, ActsOnTheFrontScriptWindowAsOneUndoStep)
{
    makeWindow(QStringLiteral("behind"));
    ScriptWindow *front = makeWindow(QStringLiteral("a cat, a Cat"));
    ASSERT_EQ(scriptModule.frontmostWindow(), front);
    // The find window is shared and keeps its settings, so the test sets every option it relies
    // on.
    FindWindow &find = FindWindow::shared();
    find.setFindText(QStringLiteral("cat"));
    find.setReplaceText(QStringLiteral("dog"));
    find.setMatchCase(true);
    find.setWholeWord(false);
    find.setWrap(false);
    front->TestField->setSelStart(0);

    EXPECT_FALSE(find.replace()) << "nothing selected yet";
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_TRUE(front->_FindFindNext_Action());
    EXPECT_EQ(front->TestField->SelText(), "cat");
    // The action replaces the selected cat and then searches on. With match case on and wrap off
    // that search fails and beeps, yet the action returns true for the replacement.
    EXPECT_TRUE(front->_FindReplaceFindNext_Action());
    EXPECT_EQ(front->TestField->Text(), "a dog, a Cat");
    EXPECT_EQ(ModalAnswers::beeps(), 2) << "no other cat in this case";
    // Counting the steps also undoes them, so the part below starts from "a cat, a Cat" again.
    EXPECT_EQ(undoSteps(*front->TestField), 1);

    find.setMatchCase(false);
    front->TestField->setSelStart(0);
    find.findNext();
    EXPECT_TRUE(find.replace());
    EXPECT_EQ(front->TestField->Text(), "a dog, a Cat");
    find.findNext();
    EXPECT_EQ(front->TestField->SelText(), "Cat") << "without match case";
    EXPECT_TRUE(find.replace());
    EXPECT_EQ(front->TestField->Text(), "a dog, a dog");
    find.Hide();
}

TEST_F(FindReplace, FrontmostScriptWindowPassesOtherWindowsOver)
{
    EXPECT_EQ(scriptModule.frontmostWindow(), nullptr);
    scriptModule.refreshAllWindows(); // nothing to refresh
    ScriptWindow *script = makeWindow(QStringLiteral("x"));
    // The document window is shown after the script window, so it lies in front and must be
    // skipped.
    Window *document = Window::create<Window>(Window::Kind::Document);
    document->Show();
    EXPECT_EQ(scriptModule.frontmostWindow(), script);
    // makeWindow did not create this window, so the test closes it itself.
    document->closeWithoutAsking();
}

} // namespace
