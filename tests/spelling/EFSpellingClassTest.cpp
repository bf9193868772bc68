/*
 * Checks the spelling items of a text field's contextual menu in a document window: which ones a
 * click shows, and what picking one does to the text, the user list and the opened URL. The
 * fixture starts spelling on five words; a test then sets text and caret with showText and clicks
 * through menu, texts or choose. Those queue a handler with ContextualMenu::push first, since the
 * click is what consumes it. A click may select the word, so showText runs again before a second
 * click on the same text.
 */
#include "docwindow/docWindowFixture.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"
#include "platform/ShowURL.h"
#include "support/spellingLists.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>

namespace {

class SpellingMenuTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // URLs are recorded instead of opened. The lambda keeps a pointer to this fixture, so
        // TearDown has to take it out again before the fixture is destroyed.
        setTestUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        addSection("One");
        showSection(1);
        // "teh" is left out so that it is rejected, "Paris" is stored with its capital, and "AT&T"
        // brings an ampersand to the lookup. The returned path is the user list that Learn writes.
        userList = startSpelling(home->path() + "/lists", {"the", "tea", "quick", "AT&T", "Paris"});
    }
    void TearDown() override
    {
        setTestUrlOpener({});
        ContextualMenu::clear();
        spellingModule::resetSpelling();
        DocWindowTest::TearDown();
    }

    void showText(const QString &text, int caret)
    {
        w->wpText->setText(text);
        w->wpText->setSelStart(caret);
    }

    struct Shown
    {
        QString text;
        QString name;
        bool enabled;
    };
    // The items a contextual click shows, the menu dismissed.
    QList<Shown> menu()
    {
        QList<Shown> items;
        ContextualMenu::push([&items](MenuItem &base) -> MenuItem * {
            for (int i = 0; i < base.Count(); ++i)
                items.append({base.Item(i)->Text(), base.Item(i)->Name(), base.Item(i)->Enabled()});
            return nullptr;
        });
        w->wpText->contextualClick(1, 1);
        return items;
    }
    QStringList texts()
    {
        QStringList list;
        for (const Shown &item : menu())
            list << MenuItem::nameOfText(item.text);
        return list;
    }
    // A contextual click that picks the first item of that name.
    void choose(const QString &name)
    {
        ContextualMenu::push([name](MenuItem &base) -> MenuItem * { return base.Child(name); });
        w->wpText->contextualClick(1, 1);
    }

    QList<QUrl> opened;
    QString userList;
};

TEST_F(SpellingMenuTest, ARejectedWordOffersItsCorrectionsLearnAndIgnoreFirst)
{
    showText("teh quick", 2);
    const QStringList shown = texts();
    ASSERT_GE(shown.size(), 7);
    EXPECT_EQ(shown.mid(0, 7),
              (QStringList{"the", "tea", "-", QString::fromUtf8("Learn \xE2\x80\x98teh\xE2\x80\x99"),
                           QString::fromUtf8("Ignore \xE2\x80\x98teh\xE2\x80\x99"), "-", "Copy"}))
        << "the window's own items follow";
    EXPECT_EQ(w->wpText->SelText(), "teh");

    showText("teh quick", 2);
    choose("guess");
    EXPECT_EQ(w->wpText->Text(), "the quick");

    // A known word offers the lookup; a caret after a space, nothing of ours.
    showText("teh quick", 7);
    EXPECT_EQ(texts().mid(0, 3), (QStringList{"Lookup in Dictionary", "-", "Copy"}));
    EXPECT_EQ(w->wpText->SelText(), "quick");
    // "quick" begins at 4, yet no word is found there: the word is sought before the caret, and a
    // space stands before it.
    showText("teh quick", 4);
    EXPECT_FALSE(texts().contains("Lookup in Dictionary"));
    EXPECT_EQ(w->wpText->SelLength(), 0);
    EXPECT_EQ(w->wpText->SelStart(), 4);
}

// The mouse does not move the caret of its own on a right click: the click
// puts it under the pointer, so the menu speaks of the word clicked.
TEST_F(SpellingMenuTest, ARightClickSpellsTheWordUnderThePointer)
{
    // Shown and with its events processed, the field has the layout that cursorRect needs below.
    w->Show();
    // The caret waits in front of "quick", away from "teh", so a menu that went by the old caret
    // would fail the checks.
    showText("quick teh tea", 0);
    QCoreApplication::processEvents();
    auto *edit = qobject_cast<QPlainTextEdit *>(w->wpText->widget());
    ASSERT_NE(edit, nullptr);
    QTextCursor between = edit->textCursor();
    between.setPosition(8); // between the "e" and the "h" of "teh"
    QStringList shown;
    ContextualMenu::push([&shown](MenuItem &base) -> MenuItem * {
        for (int i = 0; i < base.Count(); ++i)
            shown << MenuItem::nameOfText(base.Item(i)->Text());
        return base.Child("guess");
    });
    // cursorRect gives viewport coordinates, so the event goes to the viewport, with the global
    // position mapped from there.
    const QPoint at = edit->cursorRect(between).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, edit->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(edit->viewport(), &click);
    EXPECT_EQ(shown.value(0), "the");
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Learn \xE2\x80\x98teh\xE2\x80\x99")));
    EXPECT_EQ(w->wpText->Text(), "quick the tea")
        << "the word clicked is corrected, not the one at the caret";
}

TEST_F(SpellingMenuTest, ASuggestionGoesInAsTheIndexHoldsIt)
{
    showText("Teh paris", 3);
    // The capital of "Teh" is not carried over: the suggestion goes in as "the".
    choose("guess");
    EXPECT_EQ(w->wpText->Text(), "the paris");
    showText("the paris", 9);
    const QStringList shown = texts();
    EXPECT_EQ(shown.value(0), "Paris") << "a stored capital rejects the lower-case form";
    showText("the paris", 9);
    choose("guess");
    EXPECT_EQ(w->wpText->Text(), "the Paris");
}

TEST_F(SpellingMenuTest, AWordWithoutSuggestionsShowsTheDisabledMarker)
{
    showText("zzxq", 4);
    const QList<Shown> items = menu();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.at(0).text, "No suggestions found.");
    // The marker has the same name as a real correction, so the name does not tell them apart; the
    // disabled state does.
    EXPECT_EQ(items.at(0).name, "guess");
    EXPECT_FALSE(items.at(0).enabled);
}

TEST_F(SpellingMenuTest, LearnAndIgnoreTakeTheWholeWord)
{
    const QString dont = QString::fromUtf8("don\xE2\x80\x99t");
    // Caret 2 lies before the quotation mark, so learning "don" alone would show up here.
    showText(dont + " x&y", 2);
    choose("learn");
    EXPECT_TRUE(spellingModule::checkWord(dont, false, false));
    QFile file(userList);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "don't\n") << "whole, as the list can match it";

    // Five characters, a space and three more make 9, so the caret stands at the end of "x&y".
    showText(dont + " x&y", 9);
    ASSERT_EQ(w->wpText->Text().size(), 9);
    choose("ignore");
    EXPECT_TRUE(spellingModule::checkWord("x&y", false, false));
    file.seek(0);
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "don't\n") << "an ignored word is not written";
    EXPECT_EQ(w->wpText->Text(), dont + " x&y");
}

// A contraction typed with smart quotes on is known as the list has it.
TEST_F(SpellingMenuTest, AContractionTypedWithSmartQuotesIsKnown)
{
    spellingModule::resetSpelling();
    startSpelling(home->path() + "/lists", {"don't", "stop"});
    gSmartQuotes = true;
    showText("", 0);
    // Typing goes through key events so that the field itself turns the straight apostrophe into
    // U+2019, which the assertion below makes sure of. The letters share Key_A; the event's text
    // carries the real character.
    for (QChar c : QStringLiteral("don't")) {
        QKeyEvent down(QEvent::KeyPress, c == '\'' ? Qt::Key_Apostrophe : Qt::Key_A, Qt::NoModifier, c);
        QCoreApplication::sendEvent(w->wpText->widget(), &down);
    }
    ASSERT_EQ(w->wpText->Text(), QString::fromUtf8("don\u2019t"));
    EXPECT_EQ(texts().mid(0, 2), (QStringList{"Lookup in Dictionary", "-"}));
    EXPECT_TRUE(spellingModule::unknownWords(w->wpText->Text() + " stop").isEmpty());
}

TEST_F(SpellingMenuTest, LookupOpensTheOnlineDictionaryWithTheWordEncoded)
{
    showText("see AT&T", 8);
    EXPECT_EQ(texts().value(0), "Lookup in Dictionary");
    showText("see AT&T", 8);
    choose("lookup");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).scheme(), "https");
    // A bare ampersand would end the query value after "AT", so it has to travel as %26 and decode
    // back to the whole word.
    EXPECT_EQ(QUrlQuery(opened.at(0)).queryItemValue("term", QUrl::FullyDecoded), "AT&T");
    EXPECT_TRUE(opened.at(0).toString(QUrl::FullyEncoded).contains("AT%26T"));
}

TEST_F(SpellingMenuTest, TheMenuAtTheEndOfALongTextFindsTheLastWord)
{
    QString text;
    // Each round adds 14 characters, so 71429 rounds give 1000006, and the misspelt word ends at
    // 1000009.
    while (text.size() < 1000000)
        text += "quick the tea ";
    text += "teh";
    showText(text, int(text.size()));
    EXPECT_EQ(texts().value(0), "the");
    EXPECT_EQ(w->wpText->SelText(), "teh");
}

} // namespace
