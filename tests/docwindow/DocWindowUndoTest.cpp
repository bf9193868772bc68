/*
 * Drives the single-step undo of a document window: typing and styling go into the text field,
 * doUndo() swaps the field with a stored snapshot, and a second doUndo() swaps it back. The tests
 * look at the text, styles, caret, changed flag and whether the Undo menu item is enabled. Showing
 * a section starts a fresh snapshot, and a pause between keystrokes splits typing into separate
 * bursts, so the order of showing, pausing and typing decides what one undo takes back.
 */
#include "docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "platform/StyleRun.h"
#include "support/typeKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Builds a run with the attributes that the style test later overwrites, so a restore that misses
// one of them shows up.
StyleRun run(const QString &text, bool bold, bool italic, const QString &font, int size, Color colour)
{
    StyleRun r;
    r.setText(text);
    r.setBold(bold);
    r.setItalic(italic);
    r.setFont(font);
    r.setSize(size);
    r.setTextColor(colour);
    return r;
}

} // namespace

class DocWindowUndoTest : public DocWindowTest
{
protected:
    // A pause long enough that the next key starts a new typing burst.
    void pause() { w->typingTime = Application::Ticks() - 10 * Application::kTicksPerSecond; }

    // The menu item's state is refreshed first; reading Enabled() alone would give the answer from
    // an earlier refresh.
    bool undoOffered()
    {
        w->onEnableMenuItems();
        return EditUndo()->Enabled();
    }
};

// Undo and redo are the same call. In the two-burst row "ab" and "cd" give "abcd"; the first
// doUndo() returns to "ab" with the caret at 2, the second to "abcd" with the caret at 4, and "ab"
// is again the snapshot.
TEST_F(DocWindowUndoTest, UndoTakesBackTheLastTypingBurstAndUndoAgainBringsItBack)
{
    struct Case
    {
        const char *name;
        QString sectionText;
        QStringList bursts;
        QString afterUndo;
    };
    const Case cases[] = {
        {"into an empty section", {}, {"Hello"}, {}},
        {"after text", "Dear ", {"Hello"}, "Dear "},
        {"two bursts", {}, {"ab", "cd"}, "ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = addSection(QString::fromLatin1(c.name), c.sectionText);
        showSection(n);
        w->wpText->setSelStart(int(c.sectionText.size()));
        for (const QString &burst : c.bursts) {
            pause();
            typeKeys(w->wpText->widget(), burst);
        }
        const QString typed = c.sectionText + c.bursts.join(QString());
        ASSERT_EQ(w->wpText->Text(), typed);

        // Cleared after the typing, so the raised flag checked below must come from doUndo()
        // itself.
        w->textHasChanged(false);
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), c.afterUndo);
        EXPECT_EQ(w->wpText->SelStart(), int(c.afterUndo.size()));
        EXPECT_TRUE(w->textHasChanged());

        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), typed);
        EXPECT_EQ(w->wpText->SelStart(), int(typed.size()));
        EXPECT_EQ(w->undoText(), c.afterUndo);
    }
}

// Restyling touches weight, slant, size and font in three calls with no pause, and one doUndo()
// must take all of them back. The selection afterwards spans the whole text, 11 characters for
// "Bold " and "italic".
TEST_F(DocWindowUndoTest, UndoRestoresEveryStyleOfEveryRun)
{
    const int n = addSection(QStringLiteral("Styled"));
    StyledText styled;
    styled.AppendStyleRun(
        run(QStringLiteral("Bold "), true, false, QStringLiteral("Geneva"), 14, RGB(200, 0, 0)));
    styled.AppendStyleRun(
        run(QStringLiteral("italic"), false, true, QStringLiteral("Monaco"), 9, RGB(0, 0, 200)));
    // The styled and the plain text of the section are set together, and before showSection(),
    // which loads them into the field.
    w->theText[n]->sText = std::make_shared<StyledText>(styled);
    w->theText[n]->text = styled.Text();
    showSection(n);
    // Taken from the field and not from styled, so both sides of the later comparison have passed
    // through the same control.
    const StyledText before = w->wpText->StyledText();
    ASSERT_EQ(before.StyleRunCount(), 2);

    w->wpText->SelectAll();
    w->doStyleButton(0);
    w->wpText->setSelTextSize(24);
    w->wpText->setSelTextFont(QStringLiteral("Courier"));
    const StyledText restyled = w->wpText->StyledText();
    ASSERT_NE(restyled, before);

    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), before);
    EXPECT_EQ(w->wpText->SelLength(), int(before.Text().size()));
    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), restyled);
}

// The snapshot must not carry over from one section to the next, or undo would put First's text
// into Second. Two rounds are needed because undo alternates between two states, and both have to
// be the shown section. The last check makes sure the typing in First was kept.
TEST_F(DocWindowUndoTest, UndoRightAfterShowingASectionKeepsThatSection)
{
    const int first = addSection(QStringLiteral("First"), QStringLiteral("first text"));
    const int second = addSection(QStringLiteral("Second"), QStringLiteral("second text"));
    showSection(first);
    w->wpText->setSelStart(int(w->wpText->Text().size()));
    pause();
    typeKeys(w->wpText->widget(), QStringLiteral("xyz"));
    showSection(second);

    for (int times = 0; times < 2; ++times) {
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("second text"));
    }
    EXPECT_EQ(w->theText.at(first)->text, QStringLiteral("first textxyz"));
}

// An empty snapshot alone does not decide the matter: with an empty field there is nothing to
// undo, but after typing "Hello" the same empty snapshot is worth returning to.
TEST_F(DocWindowUndoTest, UndoIsOfferedOnlyForASnapshotWithText)
{
    EXPECT_FALSE(undoOffered());
    struct Case
    {
        const char *name;
        QString text;
        bool offered;
    };
    const Case cases[] = {
        {"empty section", {}, false},
        {"section with text", QStringLiteral("words"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showSection(addSection(QString::fromLatin1(c.name), c.text));
        EXPECT_EQ(undoOffered(), c.offered);
    }
    // Typing into an empty section leaves an empty snapshot, and Undo is
    // still offered: it takes the typing back.
    showSection(addSection(QStringLiteral("typed into"), {}));
    pause();
    typeKeys(w->wpText->widget(), QStringLiteral("Hello"));
    EXPECT_TRUE(w->undoText().isEmpty());
    EXPECT_TRUE(undoOffered());
}

TEST_F(DocWindowUndoTest, AReplaceAllThroughAllSectionsLeavesNothingToUndo)
{
    // It changes sections that Undo cannot reach, so no Undo is offered that
    // would take back the shown one alone, or nothing.
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        // Gives each mode a fresh window and sections. The calls stay balanced, since the
        // framework's own SetUp() comes before the loop and its TearDown() after it.
        TearDown();
        SetUp();
        showSection(addSection(QStringLiteral("One"), QStringLiteral("the cat")));
        addSection(QStringLiteral("Two"), QStringLiteral("the end"));
        w->wpText->setSelStart(7);
        pause();
        typeKeys(w->wpText->widget(), QStringLiteral("s"));
        // Proves that the typed "s" made Undo available, so its absence after the replacement is
        // caused by the replacement. "the cats" then becomes "a cats".
        ASSERT_TRUE(undoOffered());
        gFind = QStringLiteral("the");
        gReplace = QStringLiteral("a");
        gFindPressed = QStringLiteral("Replace All");
        gFindLimit = false;
        gFindFast = fast;
        w->FindAndReplaceIt(false);
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("a cats"));
        EXPECT_FALSE(undoOffered());
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("a cats"));
        // The next typing can be undone again.
        pause();
        typeKeys(w->wpText->widget(), QStringLiteral("!"));
        EXPECT_TRUE(undoOffered());
    }
}

// Later edits in the field must not reach into the stored snapshot. A local copy is taken first,
// and the stored one is compared with it after the text has been made bold and replaced.
TEST_F(DocWindowUndoTest, TheSnapshotIsACopyThatLaterEditsLeaveAlone)
{
    showSection(addSection(QStringLiteral("One"), QStringLiteral("kept")));
    const StyledText snapshot = *w->undoStyle();
    // The flag is raised only around saveUndo() and lowered again before the edits, so they run as
    // ordinary changes.
    w->doingUndo = true;
    w->saveUndo();
    w->doingUndo = false;
    w->wpText->SelectAll();
    w->wpText->setSelBold(true);
    w->wpText->setSelText(QStringLiteral("replaced"));

    EXPECT_EQ(*w->undoStyle(), snapshot);
    EXPECT_EQ(w->undoText(), QStringLiteral("kept"));
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("kept"));
}
