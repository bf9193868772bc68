/*
 * Checks find and replace in a document window, mostly by setting the find globals by hand instead
 * of running the dialog. Tests fill sections, start a search or replacement on the window, then
 * read back the text area, the stored section records, the section list and the messages and beeps
 * that ModalAnswers recorded. An answer to a modal message has to be queued before the call that
 * shows it. The limit flag chooses between one section and the whole document, the fast flag
 * between two ways of replacing all that word their reports differently.
 */
#include "docwindow/docWindowFixture.h"

#include "core/progressWindow.h"
#include "literalReplaceAll.h"
#include "platform/textFunctions.h"
#include "platform/ToolbarItem.h"
#include "text/FindDialog.h"
#include "text/FindReplaceModule.h"

#include <QTimer>

#include <random>

namespace {

const QString kCR(QChar(13));

// Gives the tests short forms for the globals, the sections and the selection, on top of the
// window w from the base fixture. Sections count from 1 in the helpers and in theText, whereas
// topicsList counts its rows from 0, so section S3 is row 2.
class FindEngineTest : public DocWindowTest
{
protected:
    // The find globals as the dialog leaves them.
    void ask(const QString &find, const QString &replace, const QString &button, bool limit = true,
             bool fast = false, bool caseSensitive = false)
    {
        // All six globals are written on each call, so nothing set for an earlier search carries
        // over into this one.
        gFind = find;
        gReplace = replace;
        gFindPressed = button;
        gFindLimit = limit;
        gFindFast = fast;
        gCaseSensitive = caseSensitive;
    }

    // Sections named S1, S2, ... holding texts; the first one shown.
    void sections(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            addSection(QStringLiteral("S%1").arg(i + 1), texts.at(i));
        showSection(1);
    }

    // Without a length this leaves only a caret. Positions count UTF-16 units, so a character
    // outside the BMP needs a length of 2.
    void select(int start, int length = 0)
    {
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }

    // Runs the replacement with the progress window's Stop pressed as soon
    // as it shows: no message comes, and the progress window is gone.
    void replacePressingStop()
    {
        // A zero timer fires only when events are next handled, which here happens inside
        // FindAndReplaceIt; queued after that call it would come too late. If no progress window
        // is up at that moment, nothing is pressed.
        QTimer::singleShot(0, [] {
            if (class progressWindow *progress = progressWindow::current())
                progress->PushButton1.Push();
        });
        w->FindAndReplaceIt(true);
        EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
        // The class keyword picks the type even where another name hides it. A progress window
        // object may outlast the run, so one that is no longer inited counts as gone too.
        const class progressWindow *progress = progressWindow::current();
        EXPECT_TRUE(!progress || !progress->inited);
    }

    // A section's text is kept twice, plain here and styled in sText. A replacement has to change
    // both alike, hence the two readers.
    QString sectionText(int n) const { return w->theText.at(n)->text; }
    QString sectionStyledText(int n) const { return w->theText.at(n)->sText->Text(); }
};

// ---- One step in the text area -------------------------------------------

TEST_F(FindEngineTest, FindInTheCurrentSection)
{
    struct Case
    {
        const char *name;
        QString text;
        int selStart, selLength;
        QString find;
        int expectedStart; // -1: the not-found message
    };
    // The search begins one character past the caret and wraps at the end. In "xcat cat" with the
    // caret at 1 the cat at 1 is skipped and the one at 5 is found; in "cat hat cat" with the
    // caret at 10 nothing follows, so it wraps to 0. A lone selected occurrence is reached again
    // by that same wrap.
    const Case cases[] = {
        {"wraps to the first occurrence", "cat hat cat", 10, 0, "cat", 0},
        {"the only occurrence, selected, is selected again", "a cat here", 2, 3, "cat", 2},
        {"a selected occurrence moves on to the next", "cat cat", 0, 3, "cat", 4},
        {"an occurrence right after the caret is passed over", "xcat cat", 1, 0, "cat", 5},
        {"letter case is ignored", "one Two", 0, 0, "two", 4},
        {"a paragraph end by its code", "one" + kCR + "two", 0, 0, "^p", 3},
        {"nothing to find", "one two", 0, 0, "cat", -1},
    };
    sections({""});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages add up across the cases, so they are dropped before each one is checked.
        ModalAnswers::clear();
        w->wpText->setText(c.text);
        select(c.selStart, c.selLength);
        ask(c.find, {}, "Find");
        if (c.expectedStart < 0)
            ModalAnswers::pushAcknowledge();
        w->FindIt();
        if (c.expectedStart < 0) {
            EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"Sorry, the text was not found."});
            continue;
        }
        EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
        EXPECT_EQ(w->wpText->SelStart(), c.expectedStart);
        // The code ^p is two characters long but matches the single paragraph end, so the
        // selection is 1 there.
        EXPECT_EQ(w->wpText->SelLength(), c.find == "^p" ? 1 : c.find.size());
        // The codes rest as codes between operations.
        EXPECT_EQ(gFind, c.find);
    }
}

TEST_F(FindEngineTest, ReplaceASelectedOccurrenceLeavesTheCaretAfterIt)
{
    sections({"a cat and a cat"});
    // The two occurrences are at 2 and 12. The second is selected, so the first must stay and the
    // caret land at 12 + 3 = 15.
    select(12, 3);
    ask("cat", "dog", "Replace");
    w->FindAndReplaceIt(true);
    EXPECT_EQ(w->wpText->Text(), "a cat and a dog");
    EXPECT_EQ(w->wpText->SelStart(), 15);
    EXPECT_EQ(w->wpText->SelLength(), 0);
}

// ---- Through the sections ------------------------------------------------

TEST_F(FindEngineTest, UnlimitedFindReachesTheFirstCharacterOfALaterSection)
{
    // Within a section the character at the caret is passed over. The match at position 0 of S3
    // checks that this skip is not carried into the sections that follow.
    sections({"no match here", "nothing", "cat at the start"});
    ask("cat", {}, "Find", false);
    w->FindIt();
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->SelLength(), 3);
}

TEST_F(FindEngineTest, UnlimitedMissSaysSoAndShowsTheSectionBeforeTheStart)
{
    sections({"one", "cat before the caret", "three"});
    showSection(2);
    // The only cat covers 0 to 2, ahead of the caret, so the document holds a match and the search
    // still reports a miss.
    select(10);
    ask("cat", {}, "Find", false);
    ModalAnswers::pushAcknowledge();
    w->FindIt();
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"Sorry, the text wasn't found in the document."});
    // The head of the starting section is never searched; the search ends
    // in the section before it.
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->SelStart(), 0);
}

TEST_F(FindEngineTest, ReplaceNextMovesToTheNextSectionWithAnOccurrence)
{
    sections({"cat first", "none", "a cat and a cat"});
    // The cat in S1 lies before this caret. The one call passes S2 and replaces the first
    // occurrence in S3, leaving the second cat there.
    select(5);
    ask("cat", "dog", "Replace", false);
    w->FindAndReplaceIt(true);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->Text(), "a dog and a cat");
    EXPECT_EQ(sectionText(1), "cat first");
}

TEST_F(FindEngineTest, ReplaceNextThatMissesSpeaksOnlyWhenAskedTo)
{
    for (const bool showMessages : {true, false}) {
        SCOPED_TRACE(showMessages);
        ModalAnswers::clear();
        sections({"one", "two"});
        ask("cat", "dog", "Replace", false);
        if (showMessages)
            ModalAnswers::pushAcknowledge();
        w->FindAndReplaceIt(showMessages);
        EXPECT_EQ(ModalAnswers::shownTexts(),
                  showMessages ? QStringList{"Sorry, the text wasn't found in the document."}
                               : QStringList{});
    }
}

// ---- Slow replace-all ----------------------------------------------------

TEST_F(FindEngineTest, SlowReplaceAllInOneSectionCountsItsReplacements)
{
    sections({"a b a b a"});
    // The caret stands before the middle a, so the a at 0 is reached only by wrapping, and the
    // count of 3 takes in both sides.
    select(4);
    ask("a", "c", "Replace All");
    ModalAnswers::pushAcknowledge();
    w->FindAndReplaceIt(true);
    EXPECT_EQ(w->wpText->Text(), "c b c b c");
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"3 items were replaced."});
    EXPECT_FALSE(gReplaceAll);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(FindEngineTest, SlowReplaceAllInOneSectionGoesOnUntilNoOccurrenceIsLeft)
{
    // Each replacement searches again from the character before the caret
    // it leaves, wrapping to the start, so text that replacing brings
    // together is replaced too.
    struct Case
    {
        QString text;
        int caret;
        QString find, replace;
        QString expected;
        int count;
        int caretAfter;
        // Bold (B) or plain (p), character by character.
        QString bold;
    };
    // The first character is bold. A replacement takes the style of the
    // first character it replaces.
    const Case cases[] = {
        {"aaaa", 0, "aa", "a", "a", 3, 1, "B"},
        {"aaaa", 2, "aa", "a", "a", 3, 1, "B"},
        {"abb", 0, "ab", "xa", "xxa", 2, 3, "BBB"},
        {"one two", 4, "o", "0", "0ne tw0", 2, 1, "Bpppppp"},
    };
    // For "abb" with ab by xa, the first replacement gives xab with the caret at 2; the search
    // goes on from 1, finds the ab just formed and gives xxa with the caret at 3, so the count is
    // 2. For "aaaa" from caret 0 the text shrinks to aaa, aa and a in 3 steps, with the caret at 1
    // after each.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.find.toStdString());
        // A fresh window per case leaves no sections or styles from the case before. TearDown
        // comes first because the framework has already run SetUp once and will run TearDown at
        // the end, which keeps the calls paired.
        TearDown();
        SetUp();
        sections({c.text});
        select(0, 1);
        w->wpText->setSelBold(true);
        select(c.caret);
        ask(c.find, c.replace, "Replace All");
        ModalAnswers::pushAcknowledge();
        w->FindAndReplaceIt(true);
        EXPECT_EQ(w->wpText->Text(), c.expected);
        EXPECT_EQ(ModalAnswers::shownTexts(),
                  QStringList{QString::number(c.count) + " items were replaced."});
        EXPECT_EQ(w->wpText->SelStart(), c.caretAfter);
        QString bold;
        // Reading the styles moves the selection, so this has to come after the caret was checked.
        for (int i = 0; i < c.expected.size(); ++i) {
            select(i, 1);
            bold += w->wpText->SelBold() ? 'B' : 'p';
        }
        EXPECT_EQ(bold, c.bold);
    }
}

TEST_F(FindEngineTest, SlowReplaceAllInOneSectionMatchesSingleReplacesOneAfterAnother)
{
    const QStringList finds = {"a", "aa", "ab", "ba", "A", "aA", "bab"};
    const QStringList replacements = {"", "a", "b", "ab", "ba", "bb", "x", "Ab"};
    const QString letters = "abA";
    // A fixed seed, with the numbers reduced by remainder and not by a library distribution, gives
    // the same cases on every run.
    std::mt19937 random(7);
    sections({QString()});
    int compared = 0;
    for (int i = 0; i < 400; ++i) {
        QString text;
        for (int n = int(random() % 12); n > 0; --n)
            text += letters.at(int(random() % letters.size()));
        const QString find = finds.at(int(random() % finds.size()));
        const QString replacement = replacements.at(int(random() % replacements.size()));
        const bool caseSensitive = random() % 2;
        // One more than the length, so the caret can also stand at the end and an empty text does
        // not divide by 0.
        const int caret = int(random() % (text.size() + 1));
        // Comes before the two helpers below because neither is handed caseSensitive as an
        // argument.
        ask(find, replacement, "Replace All", true, false, caseSensitive);
        // A replacement that holds the search text would run on for ever.
        if (FindReplaceModule::doInStr(replacement, find) > 0)
            continue;
        const Repeated expected = literalReplaceAll(text, caret, find, replacement);
        // A negative count stands for a case without an expected result, so it is left out.
        if (expected.count < 0)
            continue;
        SCOPED_TRACE(QString("%1 at %2: %3 by %4%5")
                         .arg(text)
                         .arg(caret)
                         .arg(find, replacement, caseSensitive ? " matching case" : "")
                         .toStdString());
        w->wpText->setText(text);
        select(caret);
        w->FindAndReplaceIt(false);
        EXPECT_EQ(w->wpText->Text(), expected.text);
        EXPECT_EQ(w->replaceCount, expected.count);
        if (expected.count > 0) {
            EXPECT_EQ(w->wpText->SelStart(), expected.caret);
        }
        ++compared;
    }
    // Two kinds of case are skipped above, so this keeps the test from passing with next to
    // nothing compared.
    EXPECT_GT(compared, 150);
}

// When the replacement holds the search text, going on from the character before the caret would
// find the a just put in and never end. Each occurrence that was there at the start is therefore
// replaced once: "a ba a" has three and becomes "aa baa aa", and the whole document adds the one
// in "xa".
TEST_F(FindEngineTest, SlowReplaceAllEndsWhenTheReplacementHoldsTheSearchText)
{
    struct Case
    {
        const char *name;
        bool limit;
    };
    for (const Case &c : {Case{"one section", true}, Case{"all sections", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sections({"a ba a", "xa"});
        select(3);
        ask("a", "aa", "Replace All", c.limit);
        ModalAnswers::pushAcknowledge();
        w->FindAndReplaceIt(true);
        EXPECT_EQ(w->wpText->Text(), "aa baa aa");
        EXPECT_EQ(sectionText(2), c.limit ? "xa" : "xaa");
        EXPECT_EQ(ModalAnswers::shownTexts(),
                  QStringList{QString::number(c.limit ? 3 : 4) + " items were replaced."});
        EXPECT_EQ(w->topicsList->ListIndex(), 0);
    }
}

TEST_F(FindEngineTest, SlowReplaceAllUpdatesEveryStoredSectionWhole)
{
    sections({"the end", "The cat", "no match"});
    // The styled copy of S2 is set by hand so that it is bold from end to end and its style can be
    // checked after the replacing.
    StyleRun bold;
    bold.setText("The cat");
    bold.setBold(true);
    w->theText[2]->sText = std::make_shared<StyledText>();
    w->theText[2]->sText->AppendStyleRun(bold);
    // Lowered after the setup, so that a raised flag at the end comes from the replacing.
    w->textHasChanged(false);
    // A script: no dialog, no message.
    ask("the", "a", "Replace All", false);
    w->FindAndReplaceIt(false);
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
    EXPECT_EQ(w->wpText->Text(), "a end");
    EXPECT_EQ(sectionText(2), "a cat");
    EXPECT_EQ(sectionStyledText(2), "a cat");
    EXPECT_TRUE(w->theText[2]->sText->styleAt(0).Bold());
    EXPECT_EQ(sectionText(3), "no match");
    EXPECT_TRUE(w->textHasChanged());
}

// ---- Fast replace-all ----------------------------------------------------

TEST_F(FindEngineTest, FastReplaceAllInOneSectionReloadsItAndUndoRestoresIt)
{
    // S2 holds the search text too and has to keep it, because limit is true.
    sections({"a cat and a cat", "cat"});
    w->textHasChanged(false);
    ask("cat", "dog", "Replace All", true, true);
    ModalAnswers::pushAcknowledge();
    w->FindAndReplaceIt(true);
    EXPECT_EQ(w->wpText->Text(), "a dog and a dog");
    EXPECT_EQ(sectionText(1), "a dog and a dog");
    EXPECT_EQ(sectionStyledText(1), "a dog and a dog");
    EXPECT_EQ(sectionText(2), "cat");
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"2 occurrences replaced."});
    EXPECT_EQ(ModalAnswers::beeps(), 1);

    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), "a cat and a cat");
}

TEST_F(FindEngineTest, FastReplaceAllInOneSectionNamesWhatItDidNotFind)
{
    sections({"one" + kCR + "two"});
    // The code is resolved for the search, so the message shows a real tab, yet gFind has to hold
    // ^t again once the run is over.
    ask("x^t", "y", "Replace All", true, true);
    ModalAnswers::pushAcknowledge();
    w->FindAndReplaceIt(true);
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"\"x\t\" was not found in Section S1."});
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_EQ(gFind, "x^t");
}

TEST_F(FindEngineTest, FastReplaceAllKeepsAWordJustMadeBold)
{
    sections({"bold word here"});
    select(0, 4);
    // The bold goes into the text area right before the replacing, with no change of section
    // between, and has to survive the reload.
    w->wpText->setSelBold(true);
    ask("here", "there", "Replace All", true, true);
    w->FindAndReplaceIt(false);
    EXPECT_EQ(w->wpText->Text(), "bold word there");
    select(1, 2);
    EXPECT_TRUE(w->wpText->SelBold());
    select(6, 2);
    EXPECT_FALSE(w->wpText->SelBold());
}

TEST_F(FindEngineTest, FastReplaceAllInOneSectionKeepsACharacterOutsideTheBmpWhole)
{
    sections({"xa!"});
    select(0, 1);
    w->wpText->setSelBold(true);
    // This character takes two UTF-16 units, so the text becomes x, a pair at 1 and 2, and ! at 3.
    // Styles handled unit by unit could split the pair between two runs, which the loop below
    // looks for.
    ask("a", "\U0001F600", "Replace All", true, true);
    w->FindAndReplaceIt(false);
    EXPECT_EQ(w->wpText->Text(), "x\U0001F600!");
    const StyledText &stored = *w->theText.at(1)->sText;
    for (int i = 0; i < stored.StyleRunCount(); ++i)
        EXPECT_FALSE(hasLoneSurrogate(stored.StyleRun(i).Text())) << i;
    // The character that replaced the plain "a" is plain.
    select(1, 2);
    EXPECT_FALSE(w->wpText->SelBold());
}

TEST_F(FindEngineTest, FastReplaceAllThroughAllSectionsUpdatesEveryRecordWhole)
{
    // S1 holds one match and S3 two, which makes the 3 of the message; S2 checks that a section
    // without a match stays as it is.
    sections({"the cat", "no match", "the end of the book"});
    w->textHasChanged(false);
    ask("the", "a", "Replace All", false, true);
    ModalAnswers::pushAcknowledge();
    w->FindAndReplaceIt(true);
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"3 occurrences replaced."});
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    for (const auto &[n, text] : {std::pair{1, "a cat"}, {2, "no match"}, {3, "a end of a book"}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sectionText(n), text);
        EXPECT_EQ(sectionStyledText(n), text);
    }
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->Text(), "a cat");
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(FindEngineTest, StopEndsAFastReplaceAllWithoutAWord)
{
    // More than 32000 characters in all: the progress window shows, and its
    // Stop, pressed at once, ends the replacing before it begins.
    const QString chapter = QString("the word ").repeated(2000);
    // Each chapter has 9 times 2000, or 18000 characters, so only the two together, with 36000,
    // pass the 32000 mark.
    sections({chapter, chapter});
    ask("the", "a", "Replace All", false, true);
    replacePressingStop();
    EXPECT_EQ(sectionText(2), chapter);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_FALSE(gReplaceAll);
    EXPECT_EQ(gFind, "the");
}

TEST_F(FindEngineTest, StopInAFastReplaceAllOfOneSectionReportsNothing)
{
    // More than 101 runs: the replacement shows its own progress, and Stop
    // there leaves the text as it was, with no "not found".
    addSection("S1");
    auto styled = std::make_shared<StyledText>();
    for (int i = 0; i < 102; ++i) {
        StyleRun run;
        run.setText("the run ");
        // Alternating bold gives no two neighbours the same style, so the 102 runs stay distinct.
        run.setBold(i % 2 == 1);
        styled->AppendStyleRun(run);
    }
    // The record is filled, plain and styled text alike, before showSection brings it into the
    // text area.
    w->theText[1]->sText = styled;
    w->theText[1]->text = styled->Text();
    showSection(1);
    const QString before = w->wpText->Text();
    ask("the", "a", "Replace All", true, true);
    replacePressingStop();
    EXPECT_EQ(w->wpText->Text(), before);
}

// ---- What never runs away ------------------------------------------------

TEST_F(FindEngineTest, AnEmptySearchTextOnlyBeeps)
{
    struct Case
    {
        const char *name;
        QString button;
        std::function<void(docWindow &)> run;
    };
    const Case cases[] = {
        {"Find", "Find", [](docWindow &d) { d.FindIt(); }},
        {"Replace All from a script", "Replace All", [](docWindow &d) { d.FindAndReplaceIt(false); }},
        {"Find Again", "Find", [](docWindow &d) { d.runFindAgain(); }},
        {"Replace Again", "Replace", [](docWindow &d) { d.runFindAgain(); }},
        {"the find button with Option", "Replace",
         [](docWindow &d) {
             // The modifier is shared state, so it is taken back in the same step, or the next
             // pass would run with Option held.
             Keyboard::setTestModifiers(Qt::AltModifier);
             d.findButton_Action();
             Keyboard::clearTestModifiers();
         }},
    };
    sections({"some text", "more"});
    for (const Case &c : cases) {
        for (const bool limit : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (limit ? ", one section" : ", all sections"));
            ModalAnswers::clear();
            // An x would turn up in the text if an empty search were taken to match somewhere.
            ask({}, "x", c.button, limit);
            c.run(*w);
            EXPECT_EQ(ModalAnswers::beeps(), 1);
            EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
            EXPECT_EQ(w->wpText->Text(), "some text");
        }
    }
}

TEST_F(FindEngineTest, WithNoSectionSelectedNothingRuns)
{
    addSection("S1", "cat");
    // Row -1 means that no section is selected, although S1 still exists and holds a match.
    w->topicsList->setListIndex(-1);
    for (const QString button : {"Find", "Replace", "Replace All"}) {
        for (const bool limit : {true, false}) {
            SCOPED_TRACE((button + (limit ? " in one section" : " through all")).toStdString());
            ask("cat", "dog", button, limit);
            if (button == "Find")
                w->FindIt();
            else
                w->FindAndReplaceIt(true);
            EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
            EXPECT_EQ(sectionText(1), "cat");
        }
    }
}

// ---- The find button -----------------------------------------------------

TEST_F(FindEngineTest, TheFindButtonFollowsTheSectionSelectionAndRunsTheDialog)
{
    addSection("S1", "a cat");
    w->topicsList->setListIndex(-1);
    EXPECT_FALSE(w->findButton->Enabled());
    showSection(1);
    EXPECT_TRUE(w->findButton->Enabled());

    // Queued before the button is pressed, this runs while the dialog is modal: it fills the field
    // and accepts, and the find follows.
    ModalAnswers::push([](Window &dialog) {
        auto &find = static_cast<FindDialog &>(dialog);
        find.FindEdit->setText("cat");
        find.ButtonOK->Push();
    });
    w->findButton->onAction();
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(w->wpText->SelLength(), 3);

    // Option repeats the last find without the dialog.
    w->wpText->setSelStart(0);
    // The caret went back to 0 first, so a second hit at 2 shows that the repeated find did run.
    Keyboard::setTestModifiers(Qt::AltModifier);
    w->findButton->onAction();
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

} // namespace
