/*
 * Drives the contextual menu of the section text from click to result, with speech and links
 * caught by test doubles instead of reaching the system. A test puts text and a caret in place,
 * queues an answer for the next menu, then clicks; the click selects the word at the caret, builds
 * the items and carries out the answer. The answer has to be queued before the click. Checks then
 * read the text, the selection, the clipboard or what the doubles recorded. The last test calls
 * the window's menu handlers directly.
 */
#include "docwindow/docWindowFixture.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"
#include "platform/ShowURL.h"
#include "platform/Speech.h"
#include "support/spellingLists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

namespace {

class ContextMenuTest : public DocWindowTest
{
protected:
    // The base fixture goes first because the section, the text area and the home folder used
    // below come from it.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        QGuiApplication::clipboard()->clear();
        setTestSpeaker([this](const QString &text, bool interrupt) {
            spoken << text;
            interrupted = interrupt;
        });
        setTestUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        addSection("One");
        showSection(1);
        // The words of these cases are known, so each opens with the lookup.
        startSpelling(home->path() + "/lists",
                      {"The", "quick", "fox", "word", "one", "two", "don't", "quoted", "curly", "end", "a",
                       "b", "x", "y", QString::fromUtf8("na\xC3\xAFve"), QString::fromUtf8("caf\xC3\xA9"),
                       "See", "here"});
    }
    // Both doubles capture this fixture, so they are removed before it goes away. Unused menu
    // answers and the spelling lists are dropped too, so that none reaches the next test, and the
    // base is torn down last.
    void TearDown() override
    {
        setTestSpeaker({});
        setTestUrlOpener({});
        ContextualMenu::clear();
        spellingModule::resetSpelling();
        DocWindowTest::TearDown();
    }

    // The text is set before the selection because caret and length are positions in the new text.
    void showText(const QString &text, int caret, int length = 0)
    {
        w->wpText->setText(text);
        w->wpText->setSelStart(caret);
        w->wpText->setSelLength(length);
    }

    void addGlossaryEntry(const QString &name)
    {
        gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{name, "text of " + name}));
    }

    // The texts of the menu a contextual click opens; the menu is dismissed.
    QStringList menu()
    {
        QStringList texts;
        // The callback runs while the click is handled and copies the item texts then, as the menu
        // is not kept. Returning nullptr chooses nothing.
        ContextualMenu::push([&texts](MenuItem &base) -> MenuItem * {
            for (int i = 0; i < base.Count(); ++i)
                texts << base.Item(i)->Text();
            return nullptr;
        });
        w->wpText->contextualClick(1, 1);
        // An answer that no menu used up would otherwise wait for the next click.
        ContextualMenu::clear();
        return texts;
    }

    // A contextual click that picks the item shown with this text.
    void choose(const QString &text)
    {
        ContextualMenu::pushChoice(text);
        w->wpText->contextualClick(1, 1);
        // Zero pending answers proves that the click did open a menu and took the queued choice.
        EXPECT_EQ(ContextualMenu::pending(), 0);
    }

    QStringList spoken;
    bool interrupted = false;
    QList<QUrl> opened;
};

// Each row sets the text, selection, clipboard, copied font and both lists, then compares the
// whole menu in order, separators included. It shows, for example, that the speak item names the
// selection when a word was found and the whole text when none was.
TEST_F(ContextMenuTest, ItemsFollowTheSelectedWordTheClipboardAndTheLists)
{
    const QString kCopy = "Copy", kPaste = "Paste", kCopyAttr = "Copy Attributes",
                  kPasteAttr = "Paste Attributes", kAll = "Select All", kSep = "-",
                  kSpeakSel = "Speak the selected text", kSpeakAll = "Speak the all text",
                  kDef = "Lookup Definition on the Internet", kSyn = "Lookup Synonyms on the Internet",
                  kLook = "Lookup in Dictionary";
    struct Case
    {
        const char *what;
        QString text;
        int caret;
        int length;
        QString clipboard;
        QString copiedFont; // the font Copy Attributes took, "" when none was
        QStringList glossary;
        QStringList bookmarks;
        QStringList expected;
        QString selected;
    };
    // In the first row caret 6 lies inside "quick", which covers 4 to 9, so that word gets
    // selected. Select All is offered there but not for "word", where the selection already covers
    // the whole text. Two bookmarks with the same name give two items.
    const Case cases[] = {
        {"a word inside a longer text, with everything",
         "The quick fox",
         6,
         0,
         "pasted",
         "Geneva",
         {"sig", "addr"},
         {"Chapter one"},
         {kLook, kSep, kCopy, kPaste, kCopyAttr, kPasteAttr, kAll, kSep, kSpeakSel, kSep, kDef, kSyn, kSep,
          "Glossary: sig", "Glossary: addr", kSep, "Bookmark: Chapter one"},
         "quick"},
        {"an empty section with nothing to offer", "", 0, 0, "", "", {}, {}, {}, ""},
        {"a caret with no word under it",
         "one  two",
         4,
         0,
         "pasted",
         "Geneva",
         {},
         {},
         {kPaste, kPasteAttr, kAll, kSpeakAll},
         ""},
        {"the word is the whole text",
         "word",
         2,
         0,
         "",
         "",
         {},
         {},
         {kLook, kSep, kCopy, kCopyAttr, kSep, kSpeakSel, kSep, kDef, kSyn},
         "word"},
        {"a selection collapses to the word before its start",
         "The quick fox",
         3,
         6,
         "",
         "",
         {},
         {},
         {kLook, kSep, kCopy, kCopyAttr, kAll, kSep, kSpeakSel, kSep, kDef, kSyn},
         "The"},
        {"glossary entries without bookmarks",
         "  ",
         0,
         0,
         "",
         "",
         {"sig"},
         {},
         {kAll, kSpeakAll, kSep, "Glossary: sig"},
         ""},
        {"bookmarks without glossary entries",
         "",
         0,
         0,
         "",
         "",
         {},
         {"A", "A"},
         {kSep, "Bookmark: A", "Bookmark: A"},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 is a placeholder in the glossary and in the bookmarks alike; real entries start
        // at 1, and the menu shows nothing for the placeholder.
        gGlossaryItems = {nullptr};
        for (const QString &name : c.glossary)
            addGlossaryEntry(name);
        w->namedBookmarks = QStringList{QString()} + c.bookmarks;
        w->theAttributes->textfont = c.copiedFont;
        if (c.clipboard.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(c.clipboard);
        showText(c.text, c.caret, c.length);
        // The menu has to be opened before the selection is read, since the click is what selects
        // the word.
        EXPECT_EQ(menu(), c.expected);
        EXPECT_EQ(w->wpText->SelText(), c.selected);
    }
}

TEST_F(ContextMenuTest, TheMenuActsOnTheWordThatTouchesTheCaret)
{
    struct Case
    {
        QString text;
        int caret;
        QString word;
    };
    // A word counts when the caret is inside it or right behind it, not when it is just in front:
    // in "a b" caret 1 gives "a", caret 2 nothing and caret 3 "b". An apostrophe inside a word
    // belongs to it while enclosing quotes do not; a tab joins two parts and a return separates
    // them.
    const Case cases[] = {
        {"don't stop", 2, "don't"},
        {"say 'quoted' twice", 6, "quoted"},
        {QString::fromUtf8("the \xE2\x80\x98"
                           "curly\xE2\x80\x99 one"),
         7, "curly"},
        {"end.", 3, "end"},
        {"end.", 4, ""},
        {"a b", 1, "a"},
        {"a b", 2, ""},
        {"a b", 3, "b"},
        {"a\tb c", 3, "a\tb"},
        {"x  y", 2, ""},
        {"x\ry", 1, "x"},
        {QString::fromUtf8("na\xC3\xAFve caf\xC3\xA9"), 9, QString::fromUtf8("caf\xC3\xA9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.caret));
        showText(c.text, c.caret);
        menu();
        EXPECT_EQ(w->wpText->SelText(), c.word);
        if (c.word.isEmpty()) {
            EXPECT_EQ(w->wpText->SelStart(), c.caret) << "the caret stays where it was";
        }
    }
}

TEST_F(ContextMenuTest, WhenSpeechCannotBeHeardTheSpeakItemsStayAndSaySoOnce)
{
    // This replaces the speaker from SetUp; the second argument is the reason that the notice
    // below repeats.
    setTestSpeaker([this](const QString &text, bool) { spoken << text; }, "no sound can be played");
    showText("The quick fox", 6);
    EXPECT_EQ(menu(), (QStringList{"Lookup in Dictionary", "-", "Copy", "Copy Attributes", "Select All", "-",
                                   "Speak the selected text", "-", "Lookup Definition on the Internet",
                                   "Lookup Synonyms on the Internet"}));
    // One acknowledgement is queued for two attempts: the first shows the notice, the second only
    // beeps, which makes two beeps and one text.
    ModalAnswers::pushAcknowledge();
    showText("The quick fox", 6);
    choose("Speak the selected text");
    showText("one  two", 4);
    choose("Speak the all text");
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{"Speech is not available: no sound can be played."});
    EXPECT_EQ(ModalAnswers::beeps(), 2);
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

TEST_F(ContextMenuTest, EachItemCarriesOutItsCommandOnTheChosenWord)
{
    showText("The quick fox", 6);
    choose("Copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "quick");

    // Each click takes the word before the caret again, so the caret goes
    // back inside it.
    showText("The quick fox", 6);
    choose("Lookup Definition on the Internet");
    showText("The quick fox", 6);
    choose("Lookup Synonyms on the Internet");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(QUrlQuery(opened.at(0)).queryItemValue("term"), "quick");
    EXPECT_EQ(QUrlQuery(opened.at(1)).queryItemValue("words"), "quick");

    showText("The quick fox", 6);
    choose("Speak the selected text");
    EXPECT_EQ(spoken, QStringList{"quick"});
    EXPECT_TRUE(interrupted) << "speech still running is cut off";

    // Caret 4 sits between the two blanks, so no word is found and the item for the whole text is
    // offered.
    showText("one  two", 4);
    choose("Speak the all text");
    EXPECT_EQ(spoken.last(), "one  two");

    // The text is still "one  two" from the step before, so selecting all of it gives a length of
    // 8.
    choose("Select All");
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->SelLength(), 8);

    showText("The quick fox", 6);
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(5);
    w->wpText->setSelBold(true);
    w->wpText->setSelTextSize(18);
    // The styles were set on "quick", 4 to 9; the caret goes back inside it so that the click
    // finds that word.
    w->wpText->setSelStart(6);
    choose("Copy Attributes");
    EXPECT_TRUE(w->theAttributes->bold);
    EXPECT_EQ(w->theAttributes->textsize, 18);
    // Styling the text above may count as a change, so the flag is cleared to let the later check
    // speak for the paste alone.
    w->textHasChanged(false);
    // Caret 11 is inside "fox", which starts at 10.
    w->wpText->setSelStart(11);
    choose("Paste Attributes");
    EXPECT_EQ(w->wpText->SelText(), "fox");
    EXPECT_TRUE(w->wpText->SelBold());
    EXPECT_EQ(w->wpText->SelTextSize(), 18);
    EXPECT_TRUE(w->textHasChanged());

    w->textHasChanged(false);
    QGuiApplication::clipboard()->setText("new");
    showText("The quick fox", 6);
    choose("Paste");
    // The pasted text replaces the word the click selected, not just the caret position.
    EXPECT_EQ(w->wpText->Text(), "The new fox");
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(ContextMenuTest, ABookmarkChosenWithOptionHeldBecomesALinkCode)
{
    // A name that holds a blank and reads like a glossary item is still one
    // bookmark's name, whole.
    w->namedBookmarks = {QString(), "Glossary: two words"};
    addGlossaryEntry("two words");
    showText("See here.", 5);
    Keyboard::setTestModifiers(Qt::AltModifier);
    // Only the leading "Bookmark: " is taken off; the rest goes into the link code, which replaces
    // "here" and leaves the full stop.
    choose("Bookmark: Glossary: two words");
    EXPECT_EQ(w->wpText->Text(), "See <link Glossary: two words>.");

    // By its text alone the item does the same.
    showText("See here.", 4, 4);
    w->editContextualMenu_Action("Bookmark: Glossary: two words");
    EXPECT_EQ(w->wpText->Text(), "See <link Glossary: two words>.");
}

TEST_F(ContextMenuTest, TheWindowHandlersNeverClaimTheEvent)
{
    showText("The quick fox", 6, 5);
    MenuItem base;
    EXPECT_FALSE(w->wpText_ConstructContextualMenu(base, 0, 0));
    // Without at least one item, taking item 0 below would have nothing to refer to, so the test
    // stops here.
    ASSERT_GT(base.Count(), 0);
    EXPECT_FALSE(w->wpText_ContextualMenuAction(*base.Item(0)));
    MenuItem stranger(QString(), "Not an item of ours");
    // An item the window does not know gets the same false as its own item, and the text stays as
    // it was.
    EXPECT_FALSE(w->wpText_ContextualMenuAction(stranger));
    EXPECT_EQ(w->wpText->Text(), "The quick fox");
}

} // namespace
