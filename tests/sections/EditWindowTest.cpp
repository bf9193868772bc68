// The view window: its layout, its search, its menus, and its tie to the
// document it shows.
#include "sectionsFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "platform/Canvas.h"
#include "platform/MenuItem.h"
#include "platform/StaticText.h"
#include "sections/EditWindow.h"
#include "platform/BevelButton.h"
#include "platform/EditField.h"
#include "platform/ModalAnswers.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "text/FindDialog.h"

#include <QWidget>

namespace {

// Fixture for tests that open views through the document window w, as the program does, and then
// drive the view directly.
class EditWindowTest : public SectionsTest
{
protected:
    // A view window on section n of the document.
    EditWindow *openView(int n)
    {
        // The views already open are noted first, because a second view of the same section can
        // only be told from the first by being new.
        const QList<Window *> before = w->viewWindows();
        w->doOpenViewWindow(n);
        for (Window *view : w->viewWindows())
            if (!before.contains(view))
                return qobject_cast<EditWindow *>(view);
        // Throwing ends the test at once, where a null result would be dereferenced by the
        // callers.
        throw std::runtime_error("no view window opened");
    }

    // A view window holding text with the caret at start.
    EditWindow *viewOf(const QString &text, int start)
    {
        restart();
        makeSections({"S"}, {text});
        EditWindow *view = openView(1);
        view->wpText->setSelStart(start);
        view->wpText->setSelLength(0);
        return view;
    }
};

// The text area overlaps the 500 pixel wide content by one pixel at the left, top and right, hence
// 502. Growing the window by 100 and 50 adds both amounts to the text area, while the canvas keeps
// its size and only moves down, from 284 to 334.
TEST_F(EditWindowTest, AViewWindowIsLaidOutReadOnlyAndFollowsItsSize)
{
    EditWindow *view = Window::create<EditWindow>();
    EXPECT_EQ(view->Title(), "Untitled");
    EXPECT_EQ(view->contentWidth(), 500);
    EXPECT_EQ(view->contentHeight(), 300);
    EXPECT_TRUE(view->wpText->ReadOnly());
    EXPECT_EQ(view->wpText->widget()->geometry(), QRect(-1, -1, 502, 287));
    EXPECT_EQ(view->Canvas1->widget()->geometry(), QRect(0, 284, 16, 16));
    EXPECT_EQ(view->Canvas1->Backdrop(), iCantEdit);
    EXPECT_EQ(view->StaticText1->Text(), "View Only");
    EXPECT_TRUE(view->firstOpen);

    view->setWidth(view->Width() + 100);
    view->setHeight(view->Height() + 50);

    EXPECT_EQ(view->wpText->widget()->geometry(), QRect(-1, -1, 602, 337));
    EXPECT_EQ(view->Canvas1->widget()->geometry(), QRect(0, 334, 16, 16));
    EXPECT_EQ(view->StaticText1->widget()->geometry().topLeft(), QPoint(22, 336));
}

// The search starts one character past the caret and wraps to the start once. In "abc abc" with
// the caret at 0 the match at 0 is passed over for the one at 4; in "xx abc" with the caret at 3
// nothing follows, so the wrap comes back to 3.
TEST_F(EditWindowTest, FindAgainSelectsTheNextMatchAfterTheCaretAndGoesRoundOnce)
{
    struct Case
    {
        const char *what;
        QString text;
        int start;
        QString find;
        // Where the selection should start, or -1 when nothing matches and the caret must stay
        // put.
        int found;
    };
    const Case cases[] = {
        {"a match at the caret is skipped", "abc abc", 0, "abc", 4},
        {"the only match is found again from the start", "xx abc", 3, "abc", 3},
        {"overlapping matches one apart", "aaaa", 1, "aa", 2},
        {"letter case ignored", "Hello World", 0, "WORLD", 6},
        {"codes of a document search taken literally", "a^pb" + QString(QChar(13)) + "c", 2, "a^pb", 0},
        {"not found", "abc", 1, "zzz", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EditWindow *view = viewOf(c.text, c.start);
        gFind = c.find;
        // Set to true so that the "WORLD" case shows that this search ignores the setting.
        gCaseSensitive = true;
        // Only a failed search shows a message, so only then is an answer queued. The check that
        // none is pending afterwards proves the message came up.
        if (c.found < 0)
            ModalAnswers::pushAcknowledge();

        EXPECT_TRUE(view->runMenuHandler("UtilitiesFindAgain", 0));

        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(view->wpText->SelStart(), c.found < 0 ? c.start : c.found);
        EXPECT_EQ(view->wpText->SelLength(), c.found < 0 ? 0 : int(c.find.size()));
        EXPECT_EQ(ModalAnswers::shownTexts(),
                  c.found < 0 ? QStringList{"Sorry, the text was not found."} : QStringList{});
        // The search leaves the find text as it was.
        EXPECT_EQ(gFind, c.find);
    }
}

// Select All needs some text that is not yet selected, so an empty section, where 0 of 0
// characters are selected, leaves it off. Find Again depends on the find text alone.
TEST_F(EditWindowTest, MenusAreEnabledByTheTextAndTheFindText)
{
    struct Case
    {
        const char *what;
        QString text;
        int selLength;
        QString find;
        bool selectAll;
        bool findAgain;
    };
    const Case cases[] = {
        {"part selected, find text", "words", 2, "w", true, true},
        {"all selected, no find text", "words", 5, "", false, false},
        {"empty section", "", 0, "x", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EditWindow *view = viewOf(c.text, 0);
        view->wpText->setSelLength(c.selLength);
        gFind = c.find;
        // Everything is switched off first, so an item found enabled afterwards was enabled by the
        // view's handler.
        for (MenuItem *item : {EditSelectAll(), UtilitiesFindAgain(), FileClose()})
            item->setEnabled(false);
        // An unusual caption shows whether the handler wrote the caption: it becomes "Find Again"
        // only when the item is enabled.
        UtilitiesFindAgain()->setText("Find Again Later");

        view->onEnableMenuItems();

        EXPECT_EQ(EditSelectAll()->Enabled(), c.selectAll);
        EXPECT_EQ(UtilitiesFindAgain()->Enabled(), c.findAgain);
        EXPECT_EQ(UtilitiesFindAgain()->Text(), c.findAgain ? "Find Again" : "Find Again Later");
        EXPECT_TRUE(FileClose()->Enabled());
    }
}

TEST_F(EditWindowTest, FindOffersOnlyThisSectionAndSelectsTheMatch)
{
    EditWindow *view = viewOf("one" + QString(QChar(13)) + "two", 0);
    UtilitiesFind()->setEnabled(false);
    view->onEnableMenuItems();
    EXPECT_TRUE(UtilitiesFind()->Enabled());

    // The limit is off beforehand, yet the dialog must open with it chosen, because a view can
    // search only its own section.
    gFindLimit = false;
    // The answer is queued before the menu handler runs, since the handler itself brings up the
    // dialog that this function then works.
    ModalAnswers::push([](Window &window) {
        auto &dialog = static_cast<FindDialog &>(window);
        EXPECT_FALSE(dialog.ReplaceEdit->Enabled());
        EXPECT_FALSE(dialog.RadioAll->Enabled());
        EXPECT_FALSE(dialog.ButtonReplaceAll->Enabled());
        EXPECT_FALSE(dialog.InsertMenu[1]->Enabled());
        EXPECT_TRUE(dialog.RadioLimit->Value());
        // Unlike Find Again, the dialog's search decodes "^p" to character 13. That is at offset
        // 3, just after "one", and is one character long, while gFind keeps the code as typed.
        dialog.FindEdit->setText("^p");
        dialog.ButtonOK->Push();
    });
    EXPECT_TRUE(view->runMenuHandler("UtilitiesFind", 0));
    EXPECT_EQ(view->wpText->SelStart(), 3);
    EXPECT_EQ(view->wpText->SelLength(), 1);
    EXPECT_EQ(gFind, "^p");

    // Cancel finds nothing.
    view->wpText->setSelStart(0);
    ModalAnswers::push([](Window &window) { static_cast<FindDialog &>(window).ButtonCancel->Push(); });
    view->runMenuHandler("UtilitiesFind", 0);
    EXPECT_EQ(view->wpText->SelLength(), 0);
}

// The title is the document's title, a colon and the section name. With colons in both parts,
// cutting the title at a colon would not give back "Act 1: Scene", and the closing view could not
// find the row whose italics it must clear.
TEST_F(EditWindowTest, ASectionNameWithAColonStaysWholeThroughTitleAndClose)
{
    w->setTitle("Novel: Draft");
    makeSections({"Act 1: Scene", "Other"});
    EditWindow *view = openView(1);
    EXPECT_EQ(view->Title(), "Novel: Draft:Act 1: Scene");
    EXPECT_TRUE(w->topicsList->CellItalic(0, 0));

    w->setTitle("Final");
    // Activation builds the title anew, which is how a renamed document reaches a view that is
    // already open.
    view->onActivate();
    EXPECT_EQ(view->Title(), "Final:Act 1: Scene");

    view->Close();
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
}

TEST_F(EditWindowTest, OnlyTheFirstActivationReloadsAndLaterEditsStayOut)
{
    makeSections({"A", "B"}, {"first", "b"});
    showSection(1);
    EditWindow *view = openView(1);
    // Typed after the view was opened but before its first activation, so the view can have this
    // text only by reloading.
    w->wpText->setText("typed before");
    view->onActivate();
    EXPECT_EQ(view->wpText->Text(), "typed before");

    w->wpText->setText("typed after");
    view->onActivate();
    EXPECT_EQ(view->wpText->Text(), "typed before");
    // The view never writes back.
    view->wpText->setText("changed in the view");
    view->Close();
    // Leaving section 1 stores the main window's text in theText[1], which is counted from 1.
    // Finding "typed after" there shows that the view's own change went nowhere.
    showSection(2);
    EXPECT_EQ(w->theText[1]->text, "typed after");
}

TEST_F(EditWindowTest, TwoViewsOfOneSectionEachClearTheMarkAndNothingSetsItBack)
{
    makeSections({"A"});
    EditWindow *first = openView(1);
    EditWindow *second = openView(1);
    first->Close();
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
    w->checkWindows();
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
    second->Close();
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
}

TEST_F(EditWindowTest, AViewWhoseDocumentIsGoneTouchesNothing)
{
    makeSections({"A"});
    EditWindow *view = Window::create<EditWindow>();
    // The view is tied to the document by hand. Its title deliberately differs from what
    // activation would build, so an unchanged "Old:A" proves that the document was not consulted.
    view->w = w;
    view->sectionName = "A";
    view->setTitle("Old:A");
    // Closed, and not yet gone.
    w->closeWithoutAsking();

    view->onActivate();
    EXPECT_EQ(view->Title(), "Old:A");
    EXPECT_TRUE(view->Close());
}

} // namespace
