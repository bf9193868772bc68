// Bookmarks and links on a headless document window: the scan behind the
// bookmark button and menus, the jumps with their wrap-around, the following
// of link codes, and the two dialogs answered from the test queue.
#include "docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "docwindow/InsertLinkDialog.h"
#include "platform/GroupBox.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "platform/ToolbarItem.h"
#include "storage/fileModule.h"
#include "text/NameBookmarkDialog.h"

#include <QComboBox>

namespace {

// CR ends the lines of the long text below and stands for the Return key; TAB separates the fields
// in the strings that the dialogs exchange with their callers.
const QChar CR(13);
const QChar TAB(9);

// Where a window stands: the shown section's number and the selection.
struct Place
{
    // Sections count from 1 here, which leaves 0 free to mean "nothing found" in the case tables.
    int section, start, length;
    bool operator==(const Place &) const = default;
};

// Lets a failed comparison of places print as words, such as "section 2 at 2+22", instead of raw
// bytes.
std::ostream &operator<<(std::ostream &out, const Place &p)
{
    return out << "section " << p.section << " at " << p.start << "+" << p.length;
}

class BookmarksTest : public DocWindowTest
{
protected:
    // Sections named S1, S2, ... holding the texts, the first one shown.
    void makeDocument(const QStringList &texts)
    {
        // Appends to whatever the window already holds, so a test that needs several documents
        // calls freshWindow between them.
        for (int i = 0; i < texts.size(); ++i)
            addSection(QStringLiteral("S%1").arg(i + 1), texts.at(i));
        showSection(1);
    }

    void select(int start, int length = 0)
    {
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }

    Place place() const
    {
        // The list counts its rows from 0, hence the added 1.
        return {w->topicsList->ListIndex() + 1, w->wpText->SelStart(), w->wpText->SelLength()};
    }

    QStringList buttonEntries() const
    {
        // These are the captions as the menu holds them, so an ampersand in a name comes back
        // doubled.
        QStringList entries;
        MenuItem *menu = w->bookmarkButton->Menu();
        for (int i = 0; i < menu->Count(); ++i)
            entries << menu->Item(i)->Text();
        return entries;
    }

    // A command as the user gives it: the menus brought up to date, then
    // the item run if it is enabled. False when it was disabled.
    bool chooseFromMenuBar(MenuItem *item)
    {
        w->Show();
        return item && app->MenuBar()->invoke(item);
    }

    // A new window in place of the one with sections.
    void freshWindow()
    {
        w->closeWithoutAsking();
        w = Window::create<docWindow>();
    }
};

// ---- The scan -------------------------------------------------------------

TEST_F(BookmarksTest, TheScanListsEveryClosedCodeInSectionAndTextOrder)
{
    makeDocument({"a<bookmark Intro> b <BOOKMARK two words>",
                  // The bare code, a keyword without a blank and an empty name.
                  "<bookmark> <bookmarked x> <bookmark >",
                  // A keyword inside a name is a code of its own; an unclosed
                  // one is none, and nor is anything after it.
                  "<bookmark a<bookmark b> <bookmark Intro> <bookmark open <bookmark never", "no codes"});
    // In the third text the first name runs to the nearest ">", which gives "a<bookmark b". The
    // scan then goes on inside that name and finds "b" as well. The last two keywords have no ">"
    // after them and give nothing.
    w->buildNamedBookmarks();

    const QStringList names{"Intro", "two words", "", "a<bookmark b", "b", "Intro"};
    // The list starts with an empty placeholder, so names count from 1 there but from 0 on the
    // button. A name used twice is listed twice.
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()} + names);
    EXPECT_EQ(buttonEntries(), names);
    EXPECT_TRUE(w->bookmarkButton->Enabled());

    // A code typed and not yet stored is found: the scan stores the shown text.
    w->wpText->setText("<bookmark Typed>");
    w->buildNamedBookmarks();
    EXPECT_EQ(w->namedBookmarks.value(1), "Typed");
    EXPECT_EQ(w->theText[1]->text, "<bookmark Typed>");
    // The placeholder and five names: the typed code took the place of the first section's two,
    // and the other four stayed.
    EXPECT_EQ(w->namedBookmarks.size(), 1 + 5);

    // Without codes the lists are empty and the button is off.
    for (int i = 1; i < w->theText.size(); ++i)
        w->theText[i]->text.clear();
    // The shown field must be emptied too, because the scan stores its text back into the section
    // and would bring the typed code back.
    w->wpText->setText(QString());
    w->buildNamedBookmarks();
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()});
    EXPECT_TRUE(buttonEntries().isEmpty());
    EXPECT_FALSE(w->bookmarkButton->Enabled());
}

TEST_F(BookmarksTest, AnOpenedDocumentListsItsBookmarks)
{
    makeDocument({"one", "two <bookmark Kept>"});
    const QString path = home->path() + QStringLiteral("/marked.qvx");
    ASSERT_EQ(saveTheDocumentXML(w, &w->storageHost(), FolderItem(path), QString()), QString());
    app->openFile(FolderItem(path));
    // No scan is called for on this window, so the names below can come only from the opening
    // itself.
    auto *opened = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, w.data());
    EXPECT_EQ(opened->namedBookmarks, QStringList({QString(), "Kept"}));
    EXPECT_TRUE(opened->bookmarkButton->Enabled());
    // Opening is no edit.
    EXPECT_FALSE(opened->textHasChanged());
    opened->closeWithoutAsking();
}

TEST_F(BookmarksTest, CommandsThatChangeCodesRescan)
{
    makeDocument({"one", "two <bookmark Gone>", "three"});
    w->buildNamedBookmarks();
    ASSERT_EQ(w->namedBookmarks.size(), 2);

    // Inserting through the dialog lists the new name at once.
    ModalAnswers::push([](Window &window) {
        // The answer is queued before the command runs, since the command waits for the modal
        // dialog and goes on only once it is closed.
        auto &dialog = static_cast<NameBookmarkDialog &>(window);
        dialog.NameEdit().setText("Start");
        dialog.ButtonOK().Push();
    });
    select(0);
    w->menuInsertBookmark();
    // The new code went into the first section, so it comes before "Gone" from the second: the
    // order is that of the text, not of insertion.
    EXPECT_EQ(w->namedBookmarks, QStringList({QString(), "Start", "Gone"}));

    // Deleting the section that held a code takes its name off.
    showSection(2);
    w->delTopic();
    EXPECT_EQ(w->namedBookmarks, QStringList({QString(), "Start"}));

    w->menuClearAllBookmarks();
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()});
    EXPECT_FALSE(w->bookmarkButton->Enabled());

    // Rescan from the menu sees what was typed.
    w->wpText->setText("<bookmark Again>");
    EXPECT_TRUE(chooseFromMenuBar(UtilitiesRescan()));
    EXPECT_EQ(w->namedBookmarks, QStringList({QString(), "Again"}));
}

// ---- Jumps ----------------------------------------------------------------

TEST_F(BookmarksTest, FindNamedBookmarkSearchesFromTheCurrentSectionRoundToTheOneBefore)
{
    makeDocument({"first <bookmark Dup> and <bookmark Only1>", "second", "third <BOOKMARK dup>"});
    struct Case
    {
        const char *name;
        int shown;
        QString code;
        Place expected; // section 0: not found
    };
    // In the first text "first " puts Dup at 6, and its code is 14 characters long, so it ends at
    // 20. After " and " Only1 begins at 25 and is 16 long. The third text has its code at 6 as
    // well, so the section number tells the two Dups apart.
    const Case cases[] = {
        {"in the shown section", 1, "<bookmark Dup>", {1, 6, 14}},
        {"from a later section on, letter case aside", 2, "<bookmark dup>", {3, 6, 14}},
        {"round from the last section to the first", 3, "<bookmark only1>", {1, 25, 16}},
        {"the same name found first from the current one", 3, "<bookmark Dup>", {3, 6, 14}},
        {"no such code", 2, "<bookmark Missing>", {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showSection(c.shown);
        select(0);
        // Kept because a search that finds nothing must leave both the shown section and the
        // selection as they were.
        const Place before = place();
        const bool found = w->findNamedBookmark(c.code);
        EXPECT_EQ(found, c.expected.section != 0);
        EXPECT_EQ(place(), found ? c.expected : before);
        if (found) {
            EXPECT_EQ(w->wpText->SelText().compare(c.code, Qt::CaseInsensitive), 0);
        }
    }
}

TEST_F(BookmarksTest, TheFoundCodeStandsOnTheTopLine)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1").arg(i) + CR;
    text += QStringLiteral("<bookmark Deep>");
    makeDocument({"top", text});
    ASSERT_TRUE(w->findNamedBookmark("<bookmark Deep>"));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    // The scroll position is the number of the top line, so it must equal the line on which the
    // found code begins.
    EXPECT_EQ(w->wpText->ScrollPosition(), w->wpText->LineNumAtCharPos(w->wpText->SelStart()));
    // The comparison above would also hold if both numbers were 0; this shows that the field
    // really scrolled to the far end.
    EXPECT_GT(w->wpText->ScrollPosition(), 100);
}

TEST_F(BookmarksTest, JumpGoesToTheNextCodeAndWrapsRound)
{
    struct Case
    {
        const char *name;
        QStringList texts;
        int shown, start, length;
        Place expected; // section 0: nothing found
    };
    // A takes characters 0 to 11, a blank follows, and B begins at 13. The end of the text is
    // therefore 25, the caret used in the case that has to move on to a later section.
    const QString two = "<bookmark A> <bookmark B>";
    const Case cases[] = {
        {"from the caret", {two}, 1, 0, 0, {1, 0, 12}},
        {"a selected code is passed over", {two}, 1, 0, 12, {1, 13, 12}},
        {"a code just before the caret is passed over", {two}, 1, 12, 0, {1, 13, 12}},
        {"after the last code, the next section that has one",
         {two, "none", "x <bookmark C>"},
         1,
         25,
         0,
         {3, 2, 12}},
        {"from the last section round to the first", {"<bookmark A>", "none", "text"}, 3, 0, 0, {1, 0, 12}},
        {"the only code is found again", {"x <bookmark A>"}, 1, 2, 12, {1, 2, 12}},
        {"an unclosed keyword is no code",
         {"<bookmark open", "x <bookmark B> <bookmark end"},
         1,
         0,
         0,
         {2, 2, 12}},
        {"no codes at all", {"plain", "<bookmark>"}, 1, 0, 0, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a document of its own, and makeDocument would only add its sections to
        // those of the case before.
        freshWindow();
        makeDocument(c.texts);
        showSection(c.shown);
        select(c.start, c.length);
        // Taken after the selection is set, as this is what a jump without a result must leave
        // untouched.
        const Place before = place();
        const bool found = w->findNextBookmark();
        EXPECT_EQ(found, c.expected.section != 0);
        EXPECT_EQ(place(), found ? c.expected : before);
    }
}

TEST_F(BookmarksTest, JumpToNextBookmarkBeepsWhenThereIsNone)
{
    makeDocument({"plain", "text"});
    select(2);
    // The command is enabled even without codes; that there are none is told by the beep, and the
    // caret stays at 2.
    EXPECT_TRUE(chooseFromMenuBar(JumptoBookmark()));
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_EQ(place(), (Place{1, 2, 0}));

    w->wpText->setText("x <bookmark Here>");
    w->storeShownSection(docWindow::StoreShown::Selected);
    EXPECT_TRUE(chooseFromMenuBar(JumptoBookmark()));
    // Still 1, the beep from before: the jump that found a code made no sound.
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_EQ(w->wpText->SelText(), "<bookmark Here>");
}

// ---- Following links ------------------------------------------------------

TEST_F(BookmarksTest, IsHotLinkPrefersASectionToABookmarkOfTheSameName)
{
    // "Notes" names both a bookmark here and the next section, so following it must end in section
    // 2, not 1. "a " and the 16 characters of the first code, then " and ", put the second code at
    // 23, and it is 20 long.
    addSection("Start", "a <bookmark Notes> and <bookmark Only Mark>");
    addSection("Notes", "the notes");
    addSection("Other", "other text");
    struct Case
    {
        QString text;
        Place expected; // section 0: nothing followed
    };
    const Case cases[] = {
        {"<link Notes>", {2, 0, 0}},
        {"<INSERT notes>", {2, 0, 0}},
        {"notes", {2, 0, 0}},
        // Only what follows the last keyword names: "<link " and then "<insert ".
        {"<link x <insert Notes>", {2, 0, 0}},
        {"<link Only Mark>", {1, 23, 20}},
        {"<link Nowhere>", {0, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The start is a section that no case leads to, so a followed link always shows as a
        // change of section.
        showSection(3);
        select(1);
        const Place before = place();
        const bool followed = w->isHotLink(c.text);
        EXPECT_EQ(followed, c.expected.section != 0);
        if (!followed) {
            EXPECT_EQ(place(), before);
        } else if (c.expected.length > 0) {
            // A length above 0 marks a bookmark, whose code must be selected exactly. For a
            // section just its number is compared, and the caret is left open.
            EXPECT_EQ(place(), c.expected);
        } else {
            EXPECT_EQ(w->topicsList->ListIndex() + 1, c.expected.section);
        }
    }
}

// ---- Button and submenu ---------------------------------------------------

TEST_F(BookmarksTest, ChoosingFromTheButtonJumpsOrWithOptionInsertsALink)
{
    makeDocument({"see here", "x <bookmark Tom & Jerry>", "<bookmark Stale>"});
    w->buildNamedBookmarks();
    // The ampersand is doubled because a single one in a menu caption marks the shortcut letter.
    // The code itself keeps one, as the inserted link below shows.
    ASSERT_EQ(buttonEntries(), QStringList({"Tom && Jerry", "Stale"}));

    w->bookmarkButton->Choose(0);
    // The code begins after "x " at 2 and is 22 long: ten characters of keyword with its blank,
    // eleven of name and the closing ">".
    EXPECT_EQ(place(), (Place{2, 2, 22}));

    showSection(1);
    // Selects "here", which the link then replaces.
    select(4, 4);
    Keyboard::setTestModifiers(Qt::AltModifier);
    w->bookmarkButton->Choose(0);
    // The modifier would otherwise stay held, and the next choice would insert a link instead of
    // jumping.
    Keyboard::clearTestModifiers();
    EXPECT_EQ(w->wpText->Text(), "see <link Tom & Jerry>");
    EXPECT_EQ(ModalAnswers::beeps(), 0);

    // A code deleted since the scan: a beep, and the rescan drops its name.
    w->theText[3]->text = "gone";
    // The menu still offers the name, since the section was changed without a scan. The section is
    // not the shown one, so the rescan cannot write an old field text over the change.
    w->bookmarkButton->Choose(1);
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_EQ(buttonEntries(), QStringList({"Tom && Jerry"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
}

TEST_F(BookmarksTest, TheBookmarksSubmenuJumpsToTheNamedCode)
{
    makeDocument({"one", "x <bookmark Tom & Jerry>"});
    w->buildNamedBookmarks();
    w->Show();
    app->MenuBar()->EnableMenuItems();
    // Item numbers follow namedBookmarks, where 0 is the placeholder, so the first name is 1 here
    // and 0 on the button.
    ASSERT_NE(bookmarkMenuItem(1), nullptr);
    EXPECT_TRUE(chooseFromMenuBar(bookmarkMenuItem(1)));
    EXPECT_EQ(place(), (Place{2, 2, 22}));
    // The placeholder is never offered.
    EXPECT_FALSE(bookmarkMenuItem(0)->Visible());

    // With Option the chosen name goes in as a link.
    showSection(1);
    // The caret stands at the end of "one" with nothing selected, so the link is added and no text
    // is lost.
    select(3);
    Keyboard::setTestModifiers(Qt::AltModifier);
    EXPECT_TRUE(chooseFromMenuBar(bookmarkMenuItem(1)));
    Keyboard::clearTestModifiers();
    EXPECT_EQ(w->wpText->Text(), "one<link Tom & Jerry>");
}

// ---- Name Bookmark --------------------------------------------------------

TEST_F(BookmarksTest, NameBookmarkRefusesEmptyTakenAndCodeEndingNames)
{
    struct Case
    {
        QString inUse;
        QString typed;
        bool okEnabled;
    };
    // The names in use reach the dialog through gSectionName, each one ended by a TAB. The cases
    // show that whole names are compared, so "Intro2" passes, and that letter case and outer
    // blanks do not count. A ">" is refused because it would end the code inside the name.
    const QString intro = QString("Intro") + TAB + "Two words" + TAB;
    const Case cases[] = {
        {intro, "Intro2", true},   {intro, "intro", false},
        {intro, "INTRO  ", false}, {intro, " two words", false},
        {intro, "   ", false},     {intro, "", false},
        {intro, "a>b", false},     {intro, QString("a") + CR + "b", false},
        {intro, "a\nb", false},    {intro, QString("a") + TAB + "b", true},
        {QString(), "New", true},  {QString(), " ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        gSectionName = c.inUse;
        NameBookmarkDialog *dialog = NameBookmarkDialog::instance();
        // The dialog opens with an empty field and OK enabled, as the next test shows. Putting "x"
        // in first makes even an empty typed text a change that the dialog can judge.
        dialog->NameEdit().setText("x");
        dialog->NameEdit().setText(c.typed);
        EXPECT_EQ(dialog->ButtonOK().Enabled(), c.okEnabled);
        dialog->ButtonCancel().Push();
    }
}

TEST_F(BookmarksTest, NameBookmarkHandsBackTheTrimmedNameOrNothing)
{
    NameBookmarkDialog *first = NameBookmarkDialog::instance();
    EXPECT_EQ(first->Title(), "Name Bookmark");
    EXPECT_EQ(first->Label().Text(), "Bookmark name:");
    EXPECT_EQ(first->ButtonOK().Caption(), "OK");
    EXPECT_EQ(first->ButtonCancel().Caption(), "Cancel");
    first->ButtonCancel().Push();

    struct Case
    {
        const char *name;
        std::function<void(NameBookmarkDialog &)> answer;
        QString result;
    };
    // The first case shows that OK on an untouched field is allowed and hands back an empty name,
    // the same as Cancel.
    const Case cases[] = {
        {"OK at once", [](NameBookmarkDialog &d) { d.ButtonOK().Push(); }, ""},
        {"a new name, trimmed",
         [](NameBookmarkDialog &d) {
             d.NameEdit().setText("  Chapter end ");
             d.ButtonOK().Push();
         },
         "Chapter end"},
        {"Cancel after a valid name",
         [](NameBookmarkDialog &d) {
             d.NameEdit().setText("Fine");
             d.ButtonCancel().Push();
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because the dialog's answer comes back in the same variable and
        // overwrites the names in use.
        gSectionName = QString("Intro") + TAB;
        bool freshOnOpen = false;
        // Capturing by reference works because ShowModal below runs the answer before this pass of
        // the loop ends.
        ModalAnswers::push([&](Window &window) {
            auto &dialog = static_cast<NameBookmarkDialog &>(window);
            freshOnOpen = dialog.NameEdit().Text().isEmpty() && dialog.ButtonOK().Enabled();
            c.answer(dialog);
        });
        NameBookmarkDialog::instance()->ShowModal();
        EXPECT_TRUE(freshOnOpen);
        EXPECT_EQ(gSectionName, c.result);
    }

    // Return on a refused name confirms nothing; Escape cancels.
    gSectionName = QString("Intro") + TAB;
    ModalAnswers::push([](Window &window) {
        auto &dialog = static_cast<NameBookmarkDialog &>(window);
        dialog.NameEdit().setText("intro");
        // "intro" is taken, as case is ignored, so Return must leave the dialog open. Character 27
        // is Escape, which closes it and lets ShowModal return.
        dialog.onKeyDown(QString(CR));
        EXPECT_FALSE(dialog.isClosed());
        dialog.onKeyDown(QString(QChar(27)));
    });
    NameBookmarkDialog::instance()->ShowModal();
    EXPECT_EQ(gSectionName, "");
}

// ---- Insert Section or Link Tag -------------------------------------------

TEST_F(BookmarksTest, InsertLinkDialogShowsItsTextsAndHandsBackTheChoice)
{
    addSection("First");
    addSection("Two words");
    showSection(1);

    struct Case
    {
        const char *name;
        bool option;
        std::function<void(InsertLinkDialog &)> answer;
        QString text; // what the command leaves in the section
    };
    // The Option case presses OK without touching the list, so it also shows that the first
    // section is chosen to begin with and that Option alone selects the insert tag.
    const Case cases[] = {
        {"a link to a name with blanks", false,
         [](InsertLinkDialog &d) {
             d.listPopup().setCurrentIndex(1);
             d.PushButton1().Push();
         },
         "<link Two words>"},
        {"an insert code by Option", true, [](InsertLinkDialog &d) { d.PushButton1().Push(); },
         "<insert First>"},
        {"Escape", false, [](InsertLinkDialog &d) { d.onKeyDown(QString(QChar(27))); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the text compared below is wholly what the command put in; after Escape
        // that must be nothing.
        w->wpText->setText(QString());
        Keyboard::setTestModifiers(c.option ? Qt::AltModifier : Qt::NoModifier);
        QStringList texts;
        int rows = 0;
        ModalAnswers::push([&](Window &window) {
            auto &dialog = static_cast<InsertLinkDialog &>(window);
            texts << dialog.Title() << dialog.GroupBox1().Caption() << dialog.StaticText1().Text()
                  << dialog.insertRadio().Caption() << dialog.linkRadio().Caption()
                  << dialog.PushButton1().Caption() << dialog.PushButton2().Caption();
            rows = dialog.listPopup().count();
            c.answer(dialog);
        });
        w->menuInsertLink();
        Keyboard::clearTestModifiers();
        EXPECT_EQ(texts, QStringList({"Insert Section or Link Tag", "Select a Section:", "Insert:",
                                      "Insert tag", "Link tag", "OK", "Cancel"}));
        // Each use starts from an empty list.
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(w->wpText->Text(), c.text);
    }

    // What OK and Cancel leave for the caller.
    InsertLinkDialog *dialog = InsertLinkDialog::instance();
    // The dialog is used here without the command that fills its list. The first item added to an
    // empty combo box becomes the current one, so OK has a name to hand back.
    dialog->listPopup().addItem("Two words");
    dialog->linkRadio().setValue(true);
    dialog->PushButton1().Push();
    // With the link tag chosen the answer is the letter F, a TAB and the section's name.
    EXPECT_EQ(gDialogString, QString("F") + TAB + "Two words");
    // Filled beforehand so that the empty string checked below can come only from Cancel, not from
    // a variable that was empty already.
    gDialogString = "stale";
    InsertLinkDialog::instance()->PushButton2().Push();
    EXPECT_EQ(gDialogString, "");
}

} // namespace
