// The glossary editor, shown modally as the Utilities command shows it and
// worked from the test's answer: its list of abbreviations renamed in place,
// its working copy, New, Delete, Save and Cancel, the Date/Time popup and the
// help line.
#include "text/editGlossaryWindow.h"
#include "app/menuItemAccess.h"
#include "core/prefsModule.h"
#include "docwindow/docWindowFixture.h"
#include "platform/BevelButton.h"
#include "platform/GroupBox.h"
#include "platform/HotHelpArea.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/ToolbarItem.h"
#include "support/typeKeys.h"
#include "text/undoEditFieldClass.h"

#include <functional>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

// Gives each test a glossary of its choosing and a way to work the modal editor from inside its
// own event loop. Expectations about what Save or Cancel stored belong after edit returns, when
// the window has closed.
class EditGlossaryWindowTest : public DocWindowTest
{
protected:
    static void setGlossary(const Entries &entries)
    {
        // Slot 0 holds a null pointer and real entries start at 1, so an empty glossary still has
        // size 1. Code that walks the list has to skip that slot.
        gGlossaryItems = {nullptr};
        for (const auto &[name, text] : entries)
            gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{name, text}));
    }

    static Entries glossary()
    {
        // Copies names and texts out as plain values, so that a whole glossary, order included,
        // can be compared in one expectation.
        Entries entries;
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            entries.emplace_back(gGlossaryItems[i]->name, gGlossaryItems[i]->text);
        return entries;
    }

    // Opens the editor modally and runs steps on it; an answer that leaves
    // it open ends with Cancel.
    static void edit(const std::function<void(editGlossaryWindow &)> &steps)
    {
        // The answer has to be queued before ShowModal, which does not return until the window is
        // closed. steps is captured by value because the queue holds on to the lambda.
        ModalAnswers::push([steps](Window &window) {
            auto &dialog = static_cast<editGlossaryWindow &>(window);
            EXPECT_TRUE(dialog.isModal());
            steps(dialog);
            if (!dialog.isClosed())
                dialog.cancelButton().Push();
        });
        editGlossaryWindow::instance()->ShowModal();
        // A leftover answer would mean the editor was never shown and none of the expectations in
        // steps ran.
        EXPECT_EQ(ModalAnswers::pending(), 0);
    }

    static QStringList rows(const editGlossaryWindow &dialog)
    {
        // Reads what the list displays, which can differ from glossaryList while a name is still
        // being typed.
        QStringList names;
        for (int row = 0; row < dialog.gList().ListCount(); ++row)
            names << dialog.gList().Cell(row, 0);
        return names;
    }

    // The field of the selected row's cell, opened for typing.
    static QLineEdit *openCell(editGlossaryWindow &dialog, int row)
    {
        // The row is selected first, so its entry is loaded and a row left behind has its name
        // settled before the cell opens.
        dialog.gList().setListIndex(row);
        dialog.gList().EditCell(row, 0);
        auto *field = qobject_cast<QLineEdit *>(dialog.gList().cellEditor());
        // With the old name selected, the first typed key replaces it. The result is null when no
        // line edit opened, which callers check before typing.
        if (field)
            field->selectAll();
        return field;
    }

    static void choose(QComboBox &popup, int item)
    {
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand after the index is set.
        popup.setCurrentIndex(item);
        emit popup.activated(item);
    }

    static void hover(QWidget *control, QEvent::Type type)
    {
        // sendEvent delivers at once, so the help line can be read on the next statement without
        // running the event loop.
        QEvent event(type);
        QCoreApplication::sendEvent(control, &event);
    }
};

TEST_F(EditGlossaryWindowTest, SaveStoresTheWorkingCopySortedIgnoringCaseAndItSurvivesARestart)
{
    // In the stored text the character 7 stands where the editor shows a return; the two forms are
    // compared below.
    setGlossary({{"sig", "Yours,\x07Me"}, {"btw", "by the way"}, {"Abc", "x"}});
    edit([](editGlossaryWindow &dialog) {
        EXPECT_EQ(rows(dialog), (QStringList{"sig", "btw", "Abc"})) << "the glossary's own order";
        EXPECT_EQ(dialog.gList().ListIndex(), -1);
        EXPECT_FALSE(dialog.textEdit().Enabled());
        EXPECT_EQ(dialog.textEdit().Text(), "");
        EXPECT_FALSE(dialog.delButton().Enabled());
        EXPECT_TRUE(dialog.okButton().Enabled());
        EXPECT_EQ(dialog.dtPopup().currentText(), "Insert Date/Time...");

        dialog.gList().setListIndex(0);
        // currentItem counts from 1 like glossaryList, so list row 0 is item 1; 0 means that
        // nothing is loaded.
        EXPECT_EQ(dialog.currentItem, 1);
        EXPECT_TRUE(dialog.textEdit().Enabled());
        EXPECT_TRUE(dialog.delButton().Enabled());
        EXPECT_EQ(dialog.textEdit().Text(), "Yours,\rMe");
        // Six characters for "Yours,", one for the return and two for "Me" make 9.
        EXPECT_EQ(dialog.textEdit().SelLength(), 9) << "loaded whole, ready to be typed over";
        // Two lines and a TAB, typed.
        dialog.textEdit().setText("Line one\rLine");
        dialog.textEdit().setSelStart(dialog.textEdit().TextLength());
        // The Tab key has to end up as a character in the text rather than move the focus to the
        // next control.
        QTest::keyClick(dialog.textEdit().widget(), Qt::Key_Tab);
        QTest::keyClicks(dialog.textEdit().widget(), "two");
        EXPECT_EQ(dialog.textEdit().Text(), "Line one\rLine\ttwo");

        dialog.newButton().Push();
        EXPECT_EQ(rows(dialog), (QStringList{"sig", "btw", "Abc", "Untitled"})) << "new entries come last";
        dialog.okButton().Push();
    });
    // Ignoring case puts "Untitled" last. A plain comparison of character codes would put it
    // before "btw", since capitals sort first.
    const Entries saved{{"Abc", "x"},
                        {"btw", "by the way"},
                        {"sig", "Line one\x07Line\ttwo"},
                        {"Untitled", "Put your expanded glossary text here."}};
    EXPECT_EQ(glossary(), saved);

    // Quit and start again.
    ASSERT_EQ(savePrefs(), "");
    // The order matters: the file is written first, then memory is reset and given defaults, and
    // only then is the file loaded. Without the resets the last comparison could pass on entries
    // that had simply stayed in memory.
    resetPrefsModule();
    resetGlobalsModule();
    assignPreferenceDefaults();
    ASSERT_TRUE(loadPrefs());
    EXPECT_EQ(glossary(), saved) << "through the preferences file in this home";

    edit([](editGlossaryWindow &dialog) {
        EXPECT_EQ(rows(dialog), (QStringList{"Abc", "btw", "sig", "Untitled"}));
        // Row 2 is "sig" now that the saved order is the sorted one. Its return and its tab both
        // have to survive the trip through the file.
        dialog.gList().setListIndex(2);
        EXPECT_EQ(dialog.textEdit().Text(), "Line one\rLine\ttwo");
    });

    // An empty glossary stays empty.
    setGlossary({});
    edit([](editGlossaryWindow &dialog) {
        EXPECT_EQ(dialog.gList().ListCount(), 0);
        EXPECT_TRUE(dialog.okButton().Enabled());
        dialog.okButton().Push();
    });
    // Only the null slot at index 0 is left; saving an empty list adds no entry.
    EXPECT_EQ(gGlossaryItems.size(), 1);
}

TEST_F(EditGlossaryWindowTest, NewTakesTheFirstFreeUntitledNameAndLoadsIt)
{
    // Names already present are matched ignoring case, so "UNTITLED" blocks the plain name too.
    // The suffix has two digits and starts at 01, and the last case checks the step from 09 to 10.
    const struct Case
    {
        QStringList names;
        QString expected;
    } cases[] = {
        {{}, "Untitled"},
        {{"btw"}, "Untitled"},
        {{"Untitled"}, "Untitled_01"},
        {{"UNTITLED"}, "Untitled_01"},
        {{"Untitled", "untitled_01"}, "Untitled_02"},
        {{"Untitled", "Untitled_01", "Untitled_02", "Untitled_03", "Untitled_04", "Untitled_05",
          "Untitled_06", "Untitled_07", "Untitled_08", "Untitled_09"},
         "Untitled_10"},
    };
    for (const Case &c : cases) {
        Entries entries;
        for (const QString &name : c.names)
            entries.emplace_back(name, "text of " + name);
        setGlossary(entries);
        // Capturing c by reference is fine here, since edit returns only after the lambda has run.
        edit([&c](editGlossaryWindow &dialog) {
            // Selecting an entry beforehand makes New switch away from a loaded one; the empty
            // case starts with nothing loaded.
            if (!c.names.isEmpty())
                dialog.gList().setListIndex(0);
            dialog.newButton().Push();
            // The new row goes to the end, so its zero-based row equals the number of names before
            // it, and currentItem is one more.
            const int last = int(c.names.size());
            EXPECT_EQ(dialog.gList().Cell(last, 0), c.expected) << c.names.join(",").toStdString();
            EXPECT_EQ(dialog.gList().ListIndex(), last);
            EXPECT_EQ(dialog.currentItem, last + 1);
            EXPECT_EQ(dialog.textEdit().Text(), "Put your expanded glossary text here.");
            EXPECT_EQ(dialog.textEdit().SelStart(), 0);
            // 37 is the length of the placeholder text, so the whole of it is selected and typing
            // replaces it.
            EXPECT_EQ(dialog.textEdit().SelLength(), 37);
            EXPECT_TRUE(dialog.delButton().Enabled());
            EXPECT_TRUE(dialog.okButton().Enabled());
        });
    }
}

TEST_F(EditGlossaryWindowTest, RenamingInPlaceTakesNoSpacesAndSaveFollowsUniqueness)
{
    setGlossary({{"btw", "by the way"}, {"sig", "Yours"}, {"addr", "1 Lane"}});
    edit([](editGlossaryWindow &dialog) {
        QLineEdit *field = openCell(dialog, 0);
        // On failure this returns from the lambda alone; edit then pushes Cancel, so the modal
        // window still closes.
        ASSERT_NE(field, nullptr);
        typeKeys(field, "a b");
        EXPECT_EQ(dialog.gList().Cell(0, 0), "ab") << "a typed space is refused";
        EXPECT_EQ(ModalAnswers::beeps(), 0);
        // insert changes the field in one go without key events, as a paste does, and so passes by
        // the check that refuses a typed space.
        field->insert(" two words");
        EXPECT_EQ(dialog.gList().Cell(0, 0), "ab_two_words") << "pasted spaces become underscores";

        // Another entry's name in other case: a beep and no Save, until the
        // name is unique again.
        field->selectAll();
        // Uniqueness is tested after each key: "SI" is free, "SIG" matches "sig" when case is
        // ignored, and "SIG2" is free again. The one beep comes with the key that makes the clash.
        typeKeys(field, "SI");
        EXPECT_TRUE(dialog.okButton().Enabled());
        typeKeys(field, "G");
        EXPECT_EQ(ModalAnswers::beeps(), 1);
        EXPECT_FALSE(dialog.okButton().Enabled());
        typeKeys(field, "2");
        EXPECT_TRUE(dialog.okButton().Enabled());
        // The cell already shows "SIG2", but the working copy still has the old name. Item 1 is
        // row 0.
        EXPECT_EQ(dialog.glossaryList[1].name, "btw") << "the name is stored when the row is left";

        // Selecting another row is what ends the edit and stores the name.
        dialog.gList().setListIndex(2);
        EXPECT_EQ(dialog.glossaryList[1].name, "SIG2");
        EXPECT_EQ(dialog.textEdit().Text(), "1 Lane");

        // A heading click sorts nothing.
        auto *tree = static_cast<QTreeWidget *>(dialog.gList().widget());
        // The header's signal is emitted directly, which spares the test from finding the
        // heading's position for a mouse click.
        emit tree->header()->sectionClicked(0);
        EXPECT_EQ(rows(dialog), (QStringList{"SIG2", "sig", "addr"}));

        // An empty name is a name like any other while no other entry has it.
        field = openCell(dialog, 2);
        ASSERT_NE(field, nullptr);
        // openCell selected the whole name, so a single Backspace empties it.
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(dialog.gList().Cell(2, 0), "");
        EXPECT_TRUE(dialog.okButton().Enabled());
        dialog.okButton().Push();
    });
    // The empty name sorts first, and "sig" comes before "SIG2" because, ignoring case, it is the
    // beginning of it.
    EXPECT_EQ(glossary(), (Entries{{"", "1 Lane"}, {"sig", "Yours"}, {"SIG2", "by the way"}}));
}

TEST_F(EditGlossaryWindowTest, LeavingAClashingRenamePutsBackTheNameAndKeepsTheTextTyped)
{
    setGlossary({{"btw", "by the way"}, {"sig", "Yours"}});
    edit([](editGlossaryWindow &dialog) {
        dialog.gList().setListIndex(0);
        // The loaded text is selected whole, so replacing the selection replaces all of it.
        dialog.textEdit().setSelText("by the way, and more");
        QLineEdit *field = openCell(dialog, 0);
        ASSERT_NE(field, nullptr);
        typeKeys(field, "Sig");
        EXPECT_FALSE(dialog.okButton().Enabled());

        // Leaving the row treats its two edits differently: the clashing name falls back to "btw",
        // while the text is kept in the working copy.
        dialog.gList().setListIndex(1);
        EXPECT_EQ(rows(dialog), (QStringList{"btw", "sig"}));
        EXPECT_TRUE(dialog.okButton().Enabled()) << "tested again once the name is back";
        EXPECT_EQ(dialog.textEdit().Text(), "Yours");
        // Coming back shows that the text was stored under the right entry and not under the row
        // selected next.
        dialog.gList().setListIndex(0);
        EXPECT_EQ(dialog.textEdit().Text(), "by the way, and more");
        dialog.okButton().Push();
    });
    EXPECT_EQ(glossary(), (Entries{{"btw", "by the way, and more"}, {"sig", "Yours"}}));
}

TEST_F(EditGlossaryWindowTest, DeleteRemovesAtOnceAndCancelLeavesTheGlossaryAsItWas)
{
    const Entries before{{"a", "one"}, {"b", "two"}, {"c", "three"}};
    setGlossary(before);
    edit([](editGlossaryWindow &dialog) {
        // With no row selected the push has to be harmless, as there is no current item to remove.
        dialog.delButton().Push();
        EXPECT_EQ(dialog.gList().ListCount(), 3) << "nothing selected, nothing deleted";

        // A row whose new name clashes goes, and with it the clash.
        QLineEdit *field = openCell(dialog, 1);
        ASSERT_NE(field, nullptr);
        typeKeys(field, "c");
        EXPECT_FALSE(dialog.okButton().Enabled());
        // Delete has to work while a clashing name is still being edited in the row. The
        // unfinished "c" must not survive or touch the real "c" below it.
        dialog.delButton().Push();
        EXPECT_EQ(ModalAnswers::shown().size(), 0) << "no question asked";
        EXPECT_EQ(rows(dialog), (QStringList{"a", "c"}));
        // Two entries and the unused slot 0 make 3, and "c" has moved up from index 3 to 2.
        EXPECT_EQ(dialog.glossaryList.size(), 3);
        EXPECT_EQ(dialog.glossaryList[2].name, "c");
        EXPECT_EQ(dialog.gList().ListIndex(), -1);
        // No neighbour is selected in place of the deleted row, so item 0 goes with an empty,
        // disabled text field and a disabled Delete.
        EXPECT_EQ(dialog.currentItem, 0);
        EXPECT_FALSE(dialog.textEdit().Enabled());
        EXPECT_EQ(dialog.textEdit().Text(), "");
        EXPECT_FALSE(dialog.delButton().Enabled());
        EXPECT_TRUE(dialog.okButton().Enabled());

        // Together with the deletion above, the working copy now has one entry removed, one
        // changed and one added. Cancel has to drop all three, which needs the editor to work on
        // copies and not on the shared entries of gGlossaryItems.
        dialog.gList().setListIndex(0);
        dialog.textEdit().setText("changed");
        dialog.newButton().Push();
        dialog.cancelButton().Push();
    });
    EXPECT_EQ(glossary(), before);
}

TEST_F(EditGlossaryWindowTest, DateAndTimeCodesGoInPlaceOfTheSelection)
{
    setGlossary({{"when", "On the day"}});
    edit([](editGlossaryWindow &dialog) {
        // With nothing loaded the code goes nowhere that is kept.
        choose(dialog.dtPopup(), 1);
        dialog.gList().setListIndex(0);
        EXPECT_EQ(dialog.textEdit().Text(), "On the day");

        // The caret goes to the end first, because loading left the whole text selected and the
        // code would have replaced it.
        dialog.textEdit().setSelStart(dialog.textEdit().TextLength());
        choose(dialog.dtPopup(), 1);
        EXPECT_EQ(dialog.textEdit().Text(), "On the day#d");
        // The popup falls back to its title row after each choice, ready for the same code to be
        // chosen again.
        EXPECT_EQ(dialog.dtPopup().currentIndex(), 0);
        // Offset 7 with length 3 covers "day", as "On the " takes seven characters; the "#d"
        // behind it stays.
        dialog.textEdit().setSelStart(7);
        dialog.textEdit().setSelLength(3);
        choose(dialog.dtPopup(), 2);
        EXPECT_EQ(dialog.textEdit().Text(), "On the #t#d");
        EXPECT_EQ(dialog.dtPopup().currentText(), "Insert Date/Time...");
        // Row 0 is the title and inserts nothing.
        choose(dialog.dtPopup(), 0);
        EXPECT_EQ(dialog.textEdit().Text(), "On the #t#d");
        dialog.okButton().Push();
    });
    EXPECT_EQ(glossary(), (Entries{{"when", "On the #t#d"}}));
}

TEST_F(EditGlossaryWindowTest, LoadingAnEntryStartsAFreshTypingHistory)
{
    setGlossary({{"a", "one"}, {"b", "two"}});
    edit([](editGlossaryWindow &dialog) {
        dialog.gList().setListIndex(0);
        // Drops the selection made on loading and puts the caret behind "one", so the keys add to
        // the text.
        dialog.textEdit().setSelStart(3);
        QTest::keyClicks(dialog.textEdit().widget(), "xy");
        EXPECT_EQ(dialog.textEdit().Text(), "onexy");
        // Each key typed is a step of its own.
        EXPECT_EQ(dialog.textEdit().undoCount(), 2);
        dialog.gList().setListIndex(1);
        // Loading "b" must empty the history and must not itself count as an undoable change.
        // Otherwise the undo below could bring the text of "a" into "b".
        EXPECT_EQ(dialog.textEdit().undoCount(), 0);
        dialog.textEdit()._EditUndo_Action();
        EXPECT_EQ(dialog.textEdit().Text(), "two") << "no text of another entry comes back";
    });
}

TEST_F(EditGlossaryWindowTest, TheHelpLineNamesWhatIsUnderThePointer)
{
    edit([](editGlossaryWindow &dialog) {
        // The table is built inside the answer because it holds pointers to the open dialog's
        // controls.
        const struct Case
        {
            QWidget *control;
            const char *help;
        } cases[] = {
            {dialog.hotHelp().frame().widget(), "Point at items to learn what they do."},
            {dialog.gList().widget(), "List of glossary abbreviations. Click to edit. Abbreviations must be "
                                      "unique and cannot contain spaces."},
            {dialog.textEdit().widget(), "The expanded text your glossary item inserts when activated."},
            {&dialog.dtPopup(), "Select Date or Time to insert date/time tag."},
            {dialog.newButton().widget(), "Click here to add a new glossary item."},
            {dialog.delButton().widget(), "Click here to permanently remove a glossary item."},
            {dialog.okButton().widget(), "Click to exit and save any changes you've made."},
            {dialog.cancelButton().widget(), "Click to exit without saving any changes."},
        };
        EXPECT_EQ(dialog.hotHelp().Text(), "");
        for (const Case &c : cases) {
            hover(c.control, QEvent::Enter);
            EXPECT_EQ(dialog.hotHelp().Text(), c.help);
            // Leaving has to clear the line before the next control is entered, so no case can
            // pass on text left by the one before.
            hover(c.control, QEvent::Leave);
            EXPECT_EQ(dialog.hotHelp().Text(), "");
        }
    });
}

TEST_F(EditGlossaryWindowTest, TheUtilitiesCommandOpensTheEditorAndRebuildsThisWindowsButton)
{
    // A second window shows which menus the command rebuilds. QPointer turns null by itself if the
    // window is destroyed.
    QPointer<docWindow> other = Window::create<docWindow>();
    w->Show();
    // The item's state is computed by this call, so it has to run after the window is shown and
    // before Enabled is read.
    app->MenuBar()->EnableMenuItems();
    EXPECT_TRUE(EditGlossary()->Enabled());
    setGlossary({{"btw", "by the way"}});
    const auto buttonItems = [](docWindow &window) {
        QStringList texts;
        for (int i = 0; i < window.glossaryButton->Menu()->Count(); ++i)
            texts << window.glossaryButton->Menu()->Item(i)->Text();
        return texts;
    };

    // Queued before the command is invoked, since invoke comes back only when the modal editor has
    // closed.
    ModalAnswers::push([](Window &window) {
        auto &dialog = static_cast<editGlossaryWindow &>(window);
        EXPECT_EQ(window.Title(), "Edit Glossary Items");
        dialog.newButton().Push();
        dialog.okButton().Push();
    });
    EXPECT_TRUE(app->MenuBar()->invoke(EditGlossary()));
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(glossary(),
              (Entries{{"btw", "by the way"}, {"Untitled", "Put your expanded glossary text here."}}));
    EXPECT_EQ(buttonItems(*w), (QStringList{"btw", "Untitled"}));
    EXPECT_TRUE(w->glossaryButton->Enabled());
    EXPECT_EQ(buttonItems(*other), QStringList{}) << "only the window that ran the command";

    // Cancel rebuilds it all the same, from the glossary as it was.
    w->glossaryButton->Menu()->Remove(0);
    ModalAnswers::push([](Window &window) {
        auto &dialog = static_cast<editGlossaryWindow &>(window);
        dialog.delButton().Push();
        dialog.cancelButton().Push();
    });
    EXPECT_TRUE(app->MenuBar()->invoke(EditGlossary()));
    // One item was removed from the menu by hand, so the full list can only come from a rebuild.
    // Without that removal an untouched menu would pass as well.
    EXPECT_EQ(buttonItems(*w), (QStringList{"btw", "Untitled"}));
    other->closeWithoutAsking();
}

} // namespace
