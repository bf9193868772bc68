/*
 * Checks how the "&" letters are handed out among texts that are shown together: in a plain list,
 * among the buttons of a window with tab pages, in a button's pop-up menu as it opens, and in a
 * real message box. Every step up builds on the rules of the plain list, where a free initial goes
 * before a letter inside a word and a letter once taken is kept from the rest. The widget tests
 * also check that the program still reads back the captions it set, without the added marks.
 */
#include "FrameworkFixture.h"

#include "platform/BevelButton.h"
#include "platform/MessageDialog.h"
#include "platform/Mnemonics.h"
#include "platform/PushButton.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TEST(MnemonicsTest, EachTextTakesAFreeLetterOfItsOwn)
{
    struct Case
    {
        const char *what;
        QStringList texts;
        QStringList expected;
    };
    // Texts are served in order. In the first case "Open..." takes O, so "Open Recent" moves on to
    // R and "Open as Template..." to A. In the second, S and A are gone by "Select All", which has
    // no initial left and takes the e inside its first word.
    const Case cases[] = {
        {"initials first, in reading order",
         {"Open...", "Open Recent", "Open as Template...", "Close"},
         {"&Open...", "Open &Recent", "Open &as Template...", "&Close"}},
        {"a letter inside a word once the initials are taken",
         {"Save", "Save As...", "Select All"},
         {"&Save", "Save &As...", "S&elect All"}},
        {"a marked letter stays and is kept from the others",
         {"Cut", "&Copy", "Clear"},
         {"C&ut", "&Copy", "C&lear"}},
        {"letters told apart without regard to case", {"ab", "Ba"}, {"&ab", "&Ba"}},
        {"a user's \"&\" stays doubled and is never a letter",
         {"Q&&A", "R&&D notes", "&&"},
         {"&Q&&A", "&R&&D notes", "&&"}},
        {"digits count, punctuation and emoji do not",
         {"2nd draft", "\u2014 \U0001F600", "Chapter 1"},
         {"&2nd draft", "\u2014 \U0001F600", "&Chapter 1"}},
        {"no free letter leaves the text as it is", {"a", "A", "aa"}, {"&a", "A", "aa"}},
        {"letters only ASCII a keyboard surely has", {"\u00c9t\u00e9"}, {"\u00c9&t\u00e9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Mnemonics::assign(c.texts), c.expected);
    }
    // F is taken from outside the list, so neither text may use its initial, and each takes its
    // next letter, i and o.
    EXPECT_EQ(Mnemonics::assign({"File", "Fold"}, {QChar('F')}), (QStringList{"F&ile", "F&old"}))
        << "letters already taken around the texts are left to them";
    EXPECT_EQ(Mnemonics::marked("Save &As..."), QChar('A'));
    // A doubled "&" stands for the sign itself, so nothing is marked and the null QChar comes
    // back.
    EXPECT_EQ(Mnemonics::marked("Q&&A"), QChar());
}

// The buttons of a window outside its tab pages are reached from every page;
// each page's own only while it shows.
TEST(MnemonicsTest, ButtonsTakeLettersOfTheirOwnWithinTheirDialogAndItsPages)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget;
    layout->addWidget(tabs);
    // The pages are made without a parent; addTab hands them to the tab widget, and the window
    // deletes them with it.
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs->addTab(first, "One");
    tabs->addTab(second, "Two");
    auto *seconds = new QCheckBox("Show Seconds", first);
    auto *saves = new QCheckBox("Save Often", second);
    auto *ok = new QPushButton("OK", &window);
    auto *cancel = new QPushButton("Cancel", &window);
    auto *settings = new QPushButton("Settings", &window);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    layout->addWidget(settings);
    PushButton wrapped(&window);
    wrapped.setCaption("Cat && Dog");

    // The buttons outside the tabs take O, C, S and D. "Show Seconds" has only S as initial and
    // falls back to h; "Save Often" finds S and O taken and falls back to a.
    Mnemonics::assignToButtons(&window);
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(cancel->text(), "&Cancel");
    EXPECT_EQ(settings->text(), "&Settings");
    // Read through the property system, which needs no knowledge of the Qt class behind the
    // wrapper.
    EXPECT_EQ(wrapped.widget()->property("text").toString(), "Cat && &Dog");
    EXPECT_EQ(seconds->text(), "S&how Seconds") << "not the window's S";
    EXPECT_EQ(saves->text(), "S&ave Often") << "pages may share a letter, never with the window";
    EXPECT_EQ(wrapped.Caption(), "Cat && Dog") << "the program reads back what it set";

    // Run again the letters are the same, and a caption set meanwhile is taken anew.
    cancel->setText("Close");
    Mnemonics::assignToButtons(&window);
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(cancel->text(), "&Close");
    EXPECT_EQ(Mnemonics::givenText(cancel), "Close");
}

// A button's pop-up rows are a menu like any other: they take their letters
// as it opens, and the program reads back the rows it gave.
TEST(MnemonicsTest, TheRowsOfAButtonsMenuTakeLettersAsItOpens)
{
    struct Case
    {
        QStringList rows;
        QStringList shown;
    };
    // A row's single "&" is plain text to the program and is doubled for Qt, so "Q&A" shows as
    // "&Q&&A". Digits count as letters: "12" takes 1 and leaves 4 to "14".
    const Case cases[] = {
        {{"Name of the next Section", "Return (blank line)"},
         {"&Name of the next Section", "&Return (blank line)"}},
        {{"Q&A", "Quit", "Next", "Nope"}, {"&Q&&A", "Q&uit", "&Next", "N&ope"}},
        {{"12", "14", "Other..."}, {"&12", "1&4", "&Other..."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.join(" | ").toStdString());
        QWidget parent;
        BevelButton button(&parent);
        for (const QString &row : c.rows)
            button.AddRow(row);
        auto *menu = button.widget()->findChild<QMenu *>();
        ASSERT_TRUE(menu);
        // The letters are given at this signal, so emitting it is enough and no menu has to appear
        // on screen.
        emit menu->aboutToShow();
        QStringList shown;
        QStringList read;
        for (int i = 0; i < button.MenuCount(); ++i) {
            shown << menu->actions().at(i)->text();
            read << button.MenuRow(i);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(read, c.rows);
        // A row chosen by its letter is the row given at that place.
        int chosen = -1;
        button.onAction = [&] { chosen = button.MenuValue(); };
        // Rows count from 0, so the last of three rows must report 2.
        menu->actions().constLast()->trigger();
        EXPECT_EQ(chosen, int(c.rows.size()) - 1);
    }
}

using MessageBoxLettersTest = FrameworkTest;

// A message box waits for its answer; the test reads its buttons as shown.
TEST_F(MessageBoxLettersTest, TheButtonsOfAMessageBoxHaveLettersOfTheirOwn)
{
    // Outside test mode ShowModal puts up a real message box and waits. The mode is switched back
    // on afterwards for the tests that follow.
    ModalAnswers::setTestMode(false);
    QStringList shown;
    // Queued before ShowModal, because that call blocks: the timer fires inside the box's own
    // event loop, reads the buttons and clicks one to let the call return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons())
            shown << button->text();
        box->buttons().constFirst()->click();
    });
    MessageDialog dialog;
    dialog.setMessage("Save changes?");
    dialog.ActionButton().setCaption("Save");
    dialog.CancelButton().setVisible(true);
    dialog.AlternateActionButton().setVisible(true);
    dialog.ShowModal();
    ModalAnswers::setTestMode(true);
    // The order of the buttons in a message box depends on the platform, so the texts are compared
    // sorted.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"&Cancel", "&Don't Save", "&Save"}));
}

} // namespace
