// The bookmark, link, table-of-contents and character-swap commands, run on
// a headless document window with their dialogs answered from the queue.
#include "docWindowFixture.h"

#include "core/progressWindow.h"
#include "docwindow/InsertLinkDialog.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "text/NameBookmarkDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>

namespace {

const QChar CR(13);

class BookmarkCommandsTest : public DocWindowTest
{
protected:
    // A section whose text is made of runs, each bold or plain.
    int addStyledSection(const QString &name, const QList<std::pair<QString, bool>> &runs)
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->sText = std::make_shared<StyledText>();
        for (const auto &[text, bold] : runs) {
            StyleRun run;
            run.setText(text);
            run.setBold(bold);
            section->sText->AppendStyleRun(run);
        }
        section->text = section->sText->Text();
        return w->appendSection(section);
    }

    void select(int start, int length)
    {
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }

    // The positions of text whose character is bold, as a string of 'B' and '-'.
    static QString boldMap(const StyledText &styled)
    {
        QString map;
        for (int i = 0; i < styled.Length(); ++i)
            map += styled.styleAt(i).Bold() ? QLatin1Char('B') : QLatin1Char('-');
        return map;
    }
};

// ---- Insert Bookmark ------------------------------------------------------

TEST_F(BookmarkCommandsTest, InsertBookmarkWrapsTheSelectionOrRefusesAnUnfitOne)
{
    struct Case
    {
        QString text;
        int start, length;
        QString expected; // empty: refused
    };
    const QList<Case> cases{
        {"see two words here", 4, 9, "see <bookmark two words> here"},
        // The selection is taken as it stands, even a name already used.
        {"Intro <bookmark Intro>", 0, 5, "<bookmark Intro> <bookmark Intro>"},
        {"a>b c", 0, 3, {}},
        {QString("one") + CR + "two", 0, 7, {}},
        {QString("one\ntwo"), 0, 7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ModalAnswers::clear();
        addSection("S", c.text);
        showSection(w->topicsList->ListCount());
        select(c.start, c.length);
        w->menuInsertBookmark();
        const QString after = w->wpText->Text();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(after, c.text);
            EXPECT_EQ(ModalAnswers::beeps(), 1);
            continue;
        }
        EXPECT_EQ(after, c.expected);
        EXPECT_EQ(ModalAnswers::beeps(), 0);
        // The record is committed at once, so the stored sections see the code.
        EXPECT_EQ(w->theText.last()->text, c.expected);
        // One Undo takes the code out again.
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), c.text);
    }
}

TEST_F(BookmarkCommandsTest, InsertBookmarkAsksForANameAtTheCaret)
{
    addSection("S", "before after");
    showSection(1);
    w->namedBookmarks = {QString(), "Taken"};
    select(7, 0);

    // A name already used cannot be confirmed; Cancel changes no text.
    bool okForTaken = true;
    ModalAnswers::push([&okForTaken](Window &window) {
        auto &dialog = static_cast<NameBookmarkDialog &>(window);
        dialog.NameEdit().setText("taken");
        okForTaken = dialog.ButtonOK().Enabled();
        dialog.ButtonCancel().Push();
    });
    w->menuInsertBookmark();
    EXPECT_FALSE(okForTaken);
    EXPECT_EQ(w->wpText->Text(), "before after");

    ModalAnswers::push([](Window &window) {
        auto &dialog = static_cast<NameBookmarkDialog &>(window);
        dialog.NameEdit().setText("  Chapter end ");
        dialog.ButtonOK().Push();
    });
    w->menuInsertBookmark();
    EXPECT_EQ(w->wpText->Text(), "before <bookmark Chapter end>after");
    EXPECT_EQ(w->theText[1]->text, w->wpText->Text());

    // The names handed to the dialog are the scanned ones, each closed by a TAB.
    EXPECT_EQ(w->namedBookmarks, QStringList({QString(), "Chapter end"}));
    QString handedIn;
    ModalAnswers::push([&handedIn](Window &window) {
        handedIn = gSectionName;
        static_cast<NameBookmarkDialog &>(window).ButtonCancel().Push();
    });
    w->menuInsertBookmark();
    EXPECT_EQ(handedIn, QString("Chapter end") + QChar(9));
    EXPECT_EQ(w->wpText->Text(), "before <bookmark Chapter end>after");
}

TEST_F(BookmarkCommandsTest, ClosingTheNameDialogInsertsNoBookmark)
{
    addSection("S", "before after");
    showSection(1);
    w->namedBookmarks = {QString(), "One", "Two"};
    select(7, 0);
    ModalAnswers::push([](Window &window) {
        static_cast<NameBookmarkDialog &>(window).NameEdit().setText("Three");
        QCloseEvent closeBox;
        QApplication::sendEvent(window.widget(), &closeBox);
    });
    w->menuInsertBookmark();
    EXPECT_EQ(w->wpText->Text(), "before after");
    EXPECT_EQ(gSectionName, "");
}

// ---- Clearing bookmarks ---------------------------------------------------

TEST_F(BookmarkCommandsTest, ClearSectionBookmarksDeletesWholeCodesOnly)
{
    struct Case
    {
        QString text, expected;
        int caret; // where the caret stands after; -1: selection unchanged
    };
    const QList<Case> cases{
        {"a<bookmark x>b", "ab", 1},
        {"a<BOOKMARK Two Words>b", "ab", 1},
        {"a<bookmark>b <bookmarked x>", "a<bookmark>b <bookmarked x>", -1},
        {"<bookmark a><bookmark b>c", "c", 0},
        {"x<bookmark a>y<bookmark b>z", "xyz", 2},
        // An unclosed code ends the clearing and stays, with all after it.
        {"a<bookmark x>b<bookmark y c", "ab<bookmark y c", 1},
        {"<bookmark y", "<bookmark y", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        addSection("S", c.text);
        showSection(w->topicsList->ListCount());
        select(1, 0);
        w->textHasChanged(false);
        w->menuClearSectionBookmarks();
        EXPECT_EQ(w->wpText->Text(), c.expected);
        EXPECT_EQ(w->theText.last()->text, c.expected);
        EXPECT_EQ(w->wpText->SelStart(), c.caret < 0 ? 1 : c.caret);
        EXPECT_EQ(w->textHasChanged(), c.expected != c.text);
    }
}

TEST_F(BookmarkCommandsTest, ClearAllBookmarksCleansEveryRecordAndKeepsTheShownOne)
{
    addStyledSection("One", {{"plain ", false}, {"bold", true}});
    addStyledSection("Two", {{"<bookmark a>", false}, {"Bold", true}, {" <BOOKMARK b c>x", false}});
    addStyledSection("Three", {{"<bookmark>", false}, {"<bookmark open", true}});
    showSection(1);
    select(2, 5);
    w->textHasChanged(false);

    w->menuClearAllBookmarks();

    const TextClass &two = *w->theText[2];
    EXPECT_EQ(two.text, "Bold x");
    EXPECT_EQ(two.sText->Text(), two.text);
    EXPECT_EQ(boldMap(*two.sText), "BBBB--");
    // The bare code and an unclosed one are no bookmarks to clear.
    EXPECT_EQ(w->theText[3]->text, "<bookmark><bookmark open");
    EXPECT_TRUE(w->textHasChanged());

    // The shown section stays shown with its text, styles and selection.
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->Text(), "plain bold");
    EXPECT_EQ(boldMap(w->wpText->StyledText()), "------BBBB");
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(w->wpText->SelLength(), 5);

    // Switching to the cleaned section shows no codes.
    showSection(2);
    EXPECT_EQ(w->wpText->Text(), "Bold x");
    EXPECT_EQ(boldMap(w->wpText->StyledText()), "BBBB--");

    // With nothing to clear, the document stays unmodified.
    w->textHasChanged(false);
    w->menuClearAllBookmarks();
    EXPECT_FALSE(w->textHasChanged());
}

TEST_F(BookmarkCommandsTest, ClearAllBookmarksKeepsTheShownSelectionOnItsText)
{
    addSection("One", "<bookmark a>Hello <bookmark b>world");
    showSection(1);
    // "world" selected, behind both codes.
    select(30, 5);
    w->menuClearAllBookmarks();
    EXPECT_EQ(w->wpText->Text(), "Hello world");
    EXPECT_EQ(w->wpText->SelText(), "world");
}

TEST_F(BookmarkCommandsTest, AStopEndsTheSectionLoopsAndKeepsWhatIsDone)
{
    addSection("One", "a<bookmark x>b");
    addSection("Two", "c<bookmark y>d");
    showSection(1);
    progressWindow()->startProgress("Working", "Step", 10);
    progressWindow()->PushButton1.Push();

    // The sections cleared before the stop stay cleared, the rest keep their codes.
    w->menuClearAllBookmarks();
    EXPECT_EQ(w->theText[1]->text, "ab");
    EXPECT_EQ(w->theText[2]->text, "c<bookmark y>d");
    EXPECT_EQ(w->wpText->Text(), "ab");
    EXPECT_TRUE(w->textHasChanged());

    // A stopped list goes nowhere; the link dialog is never shown.
    ModalAnswers::push(ModalAnswers::ActionButton);
    w->menuInsertTableOfContents();
    w->menuInsertLink();
    EXPECT_EQ(w->wpText->Text(), "ab");
    EXPECT_FALSE(w->doingUndo);
    EXPECT_EQ(ModalAnswers::pending(), 0);
    progressWindow::current()->stopProgress();
}

// ---- Section/Link Tag -----------------------------------------------------

TEST_F(BookmarkCommandsTest, InsertLinkPresetsByOptionAndPutsTheCodeBeforeTheSelection)
{
    struct Case
    {
        bool option;
        QString expected;
    };
    const QList<Case> cases{{false, "read <link Notes>this"}, {true, "read <insert Notes>this"}};
    addSection("Notes", "read this");
    addSection("Other");
    showSection(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        w->wpText->setText("read this");
        select(5, 4);
        Keyboard::setTestModifiers(c.option ? Qt::AltModifier : Qt::NoModifier);
        QStringList rows;
        int chosen = -1;
        bool insertOn = !c.option;
        ModalAnswers::push([&](Window &window) {
            auto &dialog = static_cast<InsertLinkDialog &>(window);
            for (int i = 0; i < dialog.listPopup().count(); ++i)
                rows << dialog.listPopup().itemText(i);
            chosen = dialog.listPopup().currentIndex();
            insertOn = dialog.insertRadio().Value() && !dialog.linkRadio().Value();
            dialog.PushButton1().Push();
        });
        w->menuInsertLink();
        Keyboard::clearTestModifiers();
        EXPECT_EQ(rows, QStringList({"Notes", "Other"}));
        EXPECT_EQ(chosen, 0);
        EXPECT_EQ(insertOn, c.option);
        EXPECT_EQ(w->wpText->Text(), c.expected);
        // The selected text stays; the caret follows the code.
        EXPECT_EQ(w->wpText->SelStart(), c.expected.indexOf("this"));
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), "read this");
    }
}

TEST_F(BookmarkCommandsTest, InsertLinkCancelledOrUnfitChangesNothing)
{
    addSection("Plain", "text");
    addSection("A>B");
    addSection(QString("Tab") + QChar(9) + "Name");
    showSection(1);

    ModalAnswers::push([](Window &window) { static_cast<InsertLinkDialog &>(window).PushButton2().Push(); });
    w->menuInsertLink();
    EXPECT_EQ(w->wpText->Text(), "text");
    EXPECT_FALSE(w->doingUndo);

    auto choose = [](int row) {
        ModalAnswers::push([row](Window &window) {
            auto &dialog = static_cast<InsertLinkDialog &>(window);
            dialog.listPopup().setCurrentIndex(row);
            dialog.PushButton1().Push();
        });
    };
    choose(1);
    w->menuInsertLink();
    EXPECT_EQ(w->wpText->Text(), "text");
    EXPECT_EQ(ModalAnswers::beeps(), 1);

    // A TAB in a name is no line end: the whole name goes in.
    choose(2);
    w->menuInsertLink();
    EXPECT_EQ(w->wpText->Text(), QString("<link Tab") + QChar(9) + "Name>text");
}

// ---- Table of Contents ----------------------------------------------------

TEST_F(BookmarkCommandsTest, TableOfContentsListsEverySectionOnLinesEndedByReturn)
{
    for (int i = 1; i <= 12; ++i)
        addSection(QString("Part %1").arg(QChar('A' + i - 1)), i == 1 ? "body" : "");
    showSection(1);

    QString numbered, plain;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QString("Part %1").arg(QChar('A' + i - 1));
        numbered += QString::number(i) + ". " + name + CR;
        plain += name + CR;
    }
    struct Case
    {
        ModalAnswers::Button button;
        QString inserted;
    };
    const QList<Case> cases{{ModalAnswers::ActionButton, numbered},
                            {ModalAnswers::AlternateActionButton, plain},
                            {ModalAnswers::CancelButton, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.button));
        w->wpText->setText("body");
        select(0, 4);
        ModalAnswers::push(c.button);
        w->menuInsertTableOfContents();
        // The list goes in before the selected text, which stays.
        EXPECT_EQ(w->wpText->Text(), c.inserted + "body");
    }
    EXPECT_TRUE(ModalAnswers::shownTexts().contains(
        "This feature will generate a Table of Contents of the current document and insert it at the current "
        "cursor position."));
}

// ---- Twiddle --------------------------------------------------------------

TEST_F(BookmarkCommandsTest, TwiddleExchangesThePairTheSelectionNames)
{
    struct Case
    {
        QString text;
        int start, length;
        QString expected;
        int expectedStart, expectedLength;
    };
    // The rows from the third hold characters outside the BMP: two units that
    // move whole, and a caret between the two exchanged stays between them.
    const QList<Case> cases{
        {"teh", 2, 0, "the", 2, 0},
        {"abc", 0, 0, "bac", 0, 0},
        {"abc", 3, 0, "acb", 3, 0},
        {"abcd", 2, 1, "acbd", 1, 1},
        {"abcd", 1, 3, "acbd", 1, 3},
        {"abcd", 0, 1, "bacd", 0, 1},
        {"ab😀", 4, 0, "a😀b", 4, 0},
        {"😀b", 0, 0, "b😀", 0, 0},
        {"a😀b", 3, 0, "ab😀", 2, 0},
        {"a😀b", 1, 2, "😀ab", 0, 2},
        {"x😀ab", 1, 3, "xa😀b", 1, 3},
        {"😀", 0, 0, "😀", 0, 0},
        {"a😀b😺c", 3, 0, "ab😀😺c", 2, 0},
        {"a😀b", 1, 0, "😀ab", 2, 0},
        {"😀😺", 2, 0, "😺😀", 2, 0},
        {"a😀b", 3, 1, "ab😀", 1, 1},
        // What a reader sees as one character moves whole: an emoji with its
        // skin tone or joiners, a flag's two letters, a letter with its accent.
        {"q👍🏽r", 5, 0, "qr👍🏽", 2, 0},
        {"f🇸🇪g", 5, 0, "fg🇸🇪", 2, 0},
        {"e\u0301d", 2, 0, "de\u0301", 1, 0},
        {"ae\u0301", 1, 0, "e\u0301a", 2, 0},
        {"ab👍🏽", 6, 0, "a👍🏽b", 6, 0},
        {"👍🏽🇸🇪x", 0, 0, "🇸🇪👍🏽x", 0, 0},
        {"x👨\u200D👩\u200D👧", 9, 0, "👨\u200D👩\u200D👧x", 9, 0},
        {"a👍🏽b", 1, 4, "👍🏽ab", 0, 4},
        {"a🇸🇪🇫🇮b", 5, 0, "a🇫🇮🇸🇪b", 5, 0},
    };
    addSection("S", "x");
    showSection(1);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.text + QString(" %1,%2").arg(c.start).arg(c.length)).toStdString());
        w->wpText->setText(c.text);
        select(c.start, c.length);
        w->menuTwiddle();
        EXPECT_EQ(w->wpText->Text(), c.expected);
        EXPECT_EQ(w->wpText->SelStart(), c.expectedStart);
        EXPECT_EQ(w->wpText->SelLength(), c.expectedLength);
        EXPECT_FALSE(w->doingUndo);
        // What is typed next lands between whole characters.
        w->wpText->setSelText("Z");
        EXPECT_EQ(w->wpText->Text(), QString(c.expected).replace(c.expectedStart, c.expectedLength, "Z"));
        EXPECT_TRUE(w->wpText->Text().isValidUtf16());
    }

    // One selected character walks left, staying selected.
    w->wpText->setText("abcd");
    select(3, 1);
    for (const char *step : {"abdc", "adbc", "dabc"}) {
        w->menuTwiddle();
        EXPECT_EQ(w->wpText->Text(), step);
        EXPECT_EQ(w->wpText->SelText(), "d");
    }
}

TEST_F(BookmarkCommandsTest, TwiddleLeavesAttributesWithThePositionsAndUndoes)
{
    addStyledSection("S", {{"a", true}, {"bc", false}});
    showSection(1);
    select(0, 0);
    w->textHasChanged(false);
    w->menuTwiddle();
    EXPECT_EQ(w->wpText->Text(), "bac");
    EXPECT_EQ(boldMap(w->wpText->StyledText()), "B--");
    EXPECT_TRUE(w->textHasChanged());

    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), "abc");
    EXPECT_EQ(boldMap(w->wpText->StyledText()), "B--");

    // A character outside the BMP takes the place's style whole.
    addStyledSection("P", {{"😀", true}, {"b", false}});
    showSection(2);
    select(0, 0);
    w->menuTwiddle();
    EXPECT_EQ(w->wpText->Text(), "b😀");
    EXPECT_EQ(boldMap(w->wpText->StyledText()), "B--");
}

} // namespace
