// The section commands: naming, copies, deleting with its question,
// reordering, the buttons that start them and the menus that offer them.
#include "sectionsFixture.h"

#include "app/menuItemAccess.h"
#include "platform/Canvas.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/StaticText.h"
#include "sections/ConfirmDialog.h"
#include "sections/NameSectionDialog.h"

#include <functional>
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

namespace {

using SectionCommandsTest = SectionsTest;

// Answers the next name dialog with typed (OK), or cancels it for "",
// noting what it proposed and refused.
void answerName(const QString &typed, QString *proposed = nullptr, QStringList *refused = nullptr)
{
    // The lambda runs after this function has returned, so typed and the two pointers are captured
    // by value. The strings they point to must still exist when the dialog is shown. The cast to a
    // reference throws if some other window comes up.
    ModalAnswers::push([=](Window &window) {
        auto &dialog = dynamic_cast<NameSectionDialog &>(window);
        if (proposed)
            *proposed = dialog.NameEdit().Text();
        if (refused)
            *refused = dialog.theSections;
        // The proposal and the refused names are noted before this point, so a test can look at
        // them even when it cancels.
        if (typed.isEmpty()) {
            dialog.ButtonCancel_Action();
            return;
        }
        dialog.NameEdit().setText(typed);
        dialog.ButtonOK_Action();
    });
}

// No answer is queued, since automatic naming opens no dialog. With "Untitled" taken, the first
// command makes "Untitled 1" and the second "Untitled 2". The newest section ends up selected, and
// gSectionName holds its name.
TEST_F(SectionCommandsTest, AddNamesNewSectionsAfterTheDefaultName)
{
    makeSections({"Untitled"});
    showSection(1);
    w->menuAddSection();
    w->menuAddSection();
    EXPECT_EQ(sectionNames(), QStringList({"Untitled", "Untitled 1", "Untitled 2"}));
    EXPECT_EQ(w->topicsList->Text(), "Untitled 2");
    EXPECT_EQ(gSectionName, "Untitled 2");
}

TEST_F(SectionCommandsTest, AddWithoutAutomaticNamingAsksAndCancelAddsNothing)
{
    makeSections({"Untitled", "Untitled copy"});
    // Switching automatic naming off sends the command through the name dialog, where Cancel must
    // leave the sections as they were.
    gAutoName = false;
    QString proposed;
    answerName("", &proposed);
    w->menuAddSection();
    EXPECT_EQ(proposed, "Untitled copy 1");
    EXPECT_EQ(sectionNames(), QStringList({"Untitled", "Untitled copy"}));

    answerName("Chapter");
    w->menuAddSection();
    EXPECT_EQ(sectionNames(), QStringList({"Untitled", "Untitled copy", "Chapter"}));
    // An answer still queued would mean that the command never showed its dialog.
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

// The first copy, "Intro copy", lands below "Intro". The second, "Intro copy 1", goes directly
// below "Intro" too and pushes the first one down, which is why the newer copy comes first.
TEST_F(SectionCommandsTest, DuplicateCopiesTheLatestTextDirectlyBelowAndKeepsTheSourceShown)
{
    makeSections({"Intro", "End"});
    showSection(1);
    // The new text is put only into the editor, so a copy holding it shows that the command took
    // the current edits, not merely what was stored before.
    w->wpText->setText("fresh intro");
    w->wpText->setSelStart(2);
    w->theText[1]->bgColor = RGB(200, 0, 0);
    // The flag is lowered here, so finding it raised later shows that duplicating marked the
    // document as changed.
    w->textHasChanged(false);

    w->menuDuplicateSection();
    w->menuDuplicateSection();
    EXPECT_EQ(sectionNames(), QStringList({"Intro", "Intro copy 1", "Intro copy", "End"}));
    expectInStep();
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    // oldCategory counts sections from 1 while the list counts rows from 0, so 1 and row 0 both
    // mean "Intro".
    EXPECT_EQ(w->oldCategory, 1);
    EXPECT_EQ(w->wpText->Text(), "fresh intro");
    EXPECT_TRUE(w->textHasChanged());
    // theText is numbered from 1 for the sections, so index 3 is the third row, "Intro copy", the
    // copy made first.
    const TextClass &copy = *w->theText.at(3);
    EXPECT_EQ(copy.text, "fresh intro");
    EXPECT_EQ(copy.sText->Text(), "fresh intro");
    EXPECT_EQ(copy.selStart, 2);
    EXPECT_EQ(copy.bgColor, RGB(200, 0, 0));
    // The copy needs its own styled text object. If it shared the source's, an edit to one section
    // would show up in the other.
    EXPECT_NE(copy.sText, w->theText.at(1)->sText);
}

// The cases build on one another in the same window: the second section goes from "Middle" to
// "MIDDLE" and then to "Centre", and an empty answer changes nothing.
TEST_F(SectionCommandsTest, RenameRefusesOtherNamesOnlyAndMarksTheDocument)
{
    makeSections({"Intro", "Middle", "End"});
    showSection(2);
    struct Case
    {
        QString typed;
        QStringList names;
        bool modified;
    };
    const Case cases[] = {
        {"", {"Intro", "Middle", "End"}, false},
        {"MIDDLE", {"Intro", "MIDDLE", "End"}, true},
        {"Centre", {"Intro", "Centre", "End"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->textHasChanged(false);
        QString proposed;
        QStringList refused;
        answerName(c.typed, &proposed, &refused);
        // Read before the rename, as it is the name the dialog has to propose, and earlier cases
        // have already changed it.
        const QString before = w->topicsList->Text();
        w->doRenameSection();
        EXPECT_EQ(proposed, before);
        // The section's own name is left out of the refused list, so changing only its letter
        // case, from "Middle" to "MIDDLE", is allowed.
        EXPECT_EQ(refused, QStringList({"", "Intro", "End"}));
        EXPECT_EQ(sectionNames(), c.names);
        expectInStep();
        EXPECT_EQ(w->textHasChanged(), c.modified);
        EXPECT_EQ(w->topicsList->ListIndex(), 1);
    }
}

// In the last case "X" matches no section and moves nothing, while "C" takes the second place,
// which gives A, C, B. A name to select that does not exist leaves no row selected, and the empty
// entry after a trailing tab is ignored.
TEST_F(SectionCommandsTest, RearrangingFollowsTheNameListAndKeepsTheShownEdits)
{
    struct Case
    {
        const char *what;
        QStringList order;
        QString select;
        QStringList names;
        int selected;
    };
    const Case cases[] = {
        {"a full order", {"C", "A", "B"}, "A", {"C", "A", "B"}, 1},
        {"with a trailing tab", {"B", "C", "A", ""}, "B", {"B", "C", "A"}, 0},
        {"unchanged", {"A", "B", "C"}, "B", {"A", "B", "C"}, 1},
        {"names that match nothing", {"X", "C"}, "Nowhere", {"A", "C", "B"}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs A, B, C in their first order, so the window is built anew.
        restart();
        makeSections({"A", "B", "C"});
        showSection(2);
        // The edit exists only in the editor at this point. The command has to store it under B
        // before the sections move, or the reordered B would keep its old text.
        w->wpText->setText("B edited");
        w->textHasChanged(false);
        // The new order travels through this global as names joined by tabs, so it must be set
        // before the call.
        gMoveSectionList = c.order.join(QChar(9));
        w->menuRearrangeSections2(c.select);
        EXPECT_EQ(sectionNames(), c.names);
        expectInStep();
        EXPECT_EQ(w->topicsList->ListIndex(), c.selected);
        // Adding 1 turns a position in the name list into an index of theText, where the sections
        // begin at 1.
        EXPECT_EQ(w->theText.at(c.names.indexOf("B") + 1)->text, "B edited");
        // Asking for the order already in place must not mark the document as changed.
        EXPECT_EQ(w->textHasChanged(), c.names != QStringList({"A", "B", "C"}));
    }
}

// The name "Notes" fits two rows, so selecting by name alone could land on the first one. The text
// in the editor tells which namesake stayed shown.
TEST_F(SectionCommandsTest, RearrangingSelectsTheShownSectionAmongNamesakes)
{
    makeSections({"Notes", "B", "Notes"}, {"first notes", "b", "second notes"});
    showSection(3);
    gMoveSectionList = QStringList({"Notes", "Notes", "B"}).join(QChar(9));
    w->menuRearrangeSections2("Notes");
    EXPECT_EQ(sectionNames(), QStringList({"Notes", "Notes", "B"}));
    EXPECT_EQ(w->wpText->Text(), "second notes");
}

TEST_F(SectionCommandsTest, RearrangingMovesTheViewWindowMarksWithTheirSections)
{
    // View windows are opened for sections 2 and 4, B and D, which sets their rows in italics. In
    // the new order D, C, A, B, the italics belong on rows 0 and 3.
    makeSections({"A", "B", "C", "D"});
    showSection(1);
    w->doOpenViewWindow(2);
    w->doOpenViewWindow(4);
    gMoveSectionList = QStringList({"D", "C", "A", "B"}).join(QChar(9));
    w->menuRearrangeSections2("A");
    // The row checks below make sense only in this order, so the test stops here if it is wrong.
    ASSERT_EQ(rowTexts(), QStringList({"D", "C", "A", "B"}));
    QStringList italic;
    for (int row = 0; row < w->topicsList->ListCount(); ++row) {
        if (w->topicsList->CellItalic(row, 0))
            italic << w->topicsList->List(row);
    }
    EXPECT_EQ(italic, QStringList({"D", "B"}));
    // The marks still name open view windows, so activation keeps them.
    w->checkWindows();
    EXPECT_TRUE(w->topicsList->CellItalic(0, 0));
    EXPECT_TRUE(w->topicsList->CellItalic(3, 0));
}

// A null answer means that no question may appear: either asking was skipped or the section has no
// text. The D key closes the question with a third answer, which must not delete, since only "OK"
// does.
TEST_F(SectionCommandsTest, DeleteAsksOnlyAboutTextAndGoesAheadOnlyOnOk)
{
    struct Case
    {
        const char *what;
        QString text;
        bool withoutAsking;
        std::function<void(ConfirmDialog &)> answer;
        bool deleted;
    };
    const Case cases[] = {
        {"OK", "words", false, [](ConfirmDialog &d) { d.okButton_Action(); }, true},
        {"Cancel", "words", false, [](ConfirmDialog &d) { d.cancelButton_Action(); }, false},
        {"the D key", "words", false, [](ConfirmDialog &d) { d.onKeyDown("d"); }, false},
        {"Option held", "words", true, nullptr, true},
        {"empty section", "", false, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A", "Doomed", "C"}, {"a", c.text, "c"});
        showSection(2);
        // A leftover "OK" is in place, so Cancel and the D key keep the section only if the
        // command reads the new answer, not the old one.
        gTheResult = "OK";
        QString question;
        if (c.answer) {
            ModalAnswers::push([&](Window &window) {
                auto &dialog = dynamic_cast<ConfirmDialog &>(window);
                question = dialog.question().Text();
                c.answer(dialog);
            });
        }
        w->menuDeleteSection(c.withoutAsking);
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(sectionNames().contains("Doomed"), !c.deleted);
        // Deleting row 1 selects the row above it, row 0. A refused deletion leaves row 1
        // selected.
        EXPECT_EQ(w->topicsList->ListIndex(), c.deleted ? 0 : 1);
        if (c.answer) {
            // The question breaks its lines with carriage returns, so the expected text is built
            // with the same character.
            const QString cr(QChar(13));
            EXPECT_EQ(question, "This will remove all text associated with " + cr + "\"Doomed\"" + cr + cr +
                                    "Are you sure you want to delete it?");
        }
    }
}

// Button 0 is always available. Buttons 1 and 2 need a selected section, 3 and 4 need at least two
// sections, and 5 needs both. With one section selected, that leaves 3, 4 and 5 disabled.
TEST_F(SectionCommandsTest, ButtonsAreEnabledBySelectionAndSectionCount)
{
    struct Case
    {
        const char *what;
        int sections;
        int selected;
        std::array<bool, 6> disabled;
    };
    const Case cases[] = {
        {"empty document", 0, -1, {false, true, true, true, true, true}},
        {"one section selected", 1, 0, {false, false, false, true, true, true}},
        {"three, none selected", 3, -1, {false, true, true, false, false, true}},
        {"three, one selected", 3, 1, {false, false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        for (int i = 0; i < c.sections; ++i)
            addSection("S" + QString::number(i));
        w->topicsList->setListIndex(c.selected);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w->sectionIconDisabled(i), c.disabled[size_t(i)]) << "button " << i;
        // The menus as the user opens them, the window in front.
        w->Show();
        app->MenuBar()->EnableMenuItems();
        EXPECT_EQ(RenameSection()->Enabled(), c.selected >= 0);
        EXPECT_EQ(DuplicateSection()->Enabled(), c.selected >= 0);
        // Removing follows the same double condition as button 5, so both are checked against the
        // one table entry.
        EXPECT_EQ(RemoveSection()->Enabled(), !c.disabled[5]);
        EXPECT_EQ(UtilitiesMergeSections()->Enabled(), c.sections > 1);
        EXPECT_EQ(UtilitiesRearrangeSections()->Enabled(), c.sections > 1);
        EXPECT_TRUE(AddSection()->Enabled());
    }
}

// The cases share one document that starts with a single section, so the counts add up: a plain
// click makes 2, a release after dragging off keeps 2, and dragging back makes 3.
TEST_F(SectionCommandsTest, AButtonRunsItsCommandOnlyWhenReleasedOverIt)
{
    makeSections({"Intro"});
    showSection(1);
    struct Case
    {
        const char *what;
        std::vector<std::pair<int, int>> drags;
        int sections;
    };
    const Case cases[] = {
        {"press and release", {}, 2},
        {"dragged off", {{40, 5}}, 2},
        {"dragged off and back", {{40, 5}, {5, 5}}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w->sectionCanvas_MouseDown(2, 5, 5));
        EXPECT_TRUE(w->pressed);
        for (const auto &[x, y] : c.drags)
            w->sectionCanvas_MouseDrag(2, x, y);
        // The release is reported at 5, 5 in every case, even after dragging off. Whether the
        // command runs therefore depends on where the last drag went, not on the point given here.
        w->sectionCanvas_MouseUp(2, 5, 5);
        EXPECT_FALSE(w->pressed);
        // theText has one more entry than there are sections, as index 0 belongs to none.
        EXPECT_EQ(w->theText.size() - 1, c.sections);
    }
    // A greyed button refuses the press.
    w->topicsList->setListIndex(-1);
    EXPECT_FALSE(w->sectionCanvas_MouseDown(1, 5, 5));
    EXPECT_FALSE(w->pressed);
}

// Where two reasons apply, the missing selection is named first: button 5 with one section and no
// selection mentions the selection, and the section count only once a row is selected.
TEST_F(SectionCommandsTest, ButtonsExplainThemselvesByTheirState)
{
    isActive = true;
    // Wide enough for the longest help in full.
    w->setWidth(1600);
    makeSections({"Only"});
    struct Case
    {
        int button;
        int selected;
        QString help;
    };
    const Case cases[] = {
        {0, -1, "Add a new Section."},
        {1, -1, "Rename current Section. Disabled because no Section is currently selected."},
        {1, 0, "Rename current Section."},
        {3, 0,
         "Merge multiple Sections into one. Disabled because there's only one Section in your document."},
        {5, -1, "Deletes the selected Section. Disabled because no Section is currently selected."},
        {5, 0, "Deletes the selected Section. Disabled because there's only one Section in your document."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.help.toStdString());
        w->topicsList->setListIndex(c.selected);
        w->sectionCanvas_MouseEnter(c.button);
        EXPECT_EQ(w->infoText(), c.help);
        w->sectionCanvas_MouseExit(c.button);
        EXPECT_TRUE(w->infoText().isEmpty());
    }
    // A second section together with a selection enables button 5, so its help swaps the reason
    // for the keys that skip the question.
    addSection("Second");
    w->topicsList->setListIndex(0);
    w->sectionCanvas_MouseEnter(5);
    EXPECT_EQ(
        w->infoText(),
        "Deletes the selected Section. Alt- or Ctrl+Shift-click to delete without confirmation dialog.");
}

// Duplicating adds "Intro copy" below "Intro". Adding puts a new section at the end and selects
// it, so removing takes that one away again and leaves three names.
TEST_F(SectionCommandsTest, TheMenuCommandsReachTheSectionCommands)
{
    makeSections({"Intro", "End"});
    showSection(1);
    EXPECT_TRUE(w->runMenuHandler("DuplicateSection", 0));
    EXPECT_TRUE(w->runMenuHandler("AddSection", 0));
    // Alt is held, so the removal asks nothing and no answer has to be queued.
    Keyboard::setTestModifiers(Qt::AltModifier);
    EXPECT_TRUE(w->runMenuHandler("RemoveSection", 0));
    EXPECT_EQ(sectionNames(), QStringList({"Intro", "Intro copy", "End"}));
}

// Command opens a view window whatever the row's mark. Option, or Ctrl+Shift in its place, opens
// one only if the row is not italic yet and otherwise renames, as a plain double-click does.
TEST_F(SectionCommandsTest, ADoubleClickRenamesOrOpensAViewWindowByTheKeysHeld)
{
    struct Case
    {
        const char *what;
        Qt::KeyboardModifiers keys;
        bool italicBefore;
        bool renames;
    };
    const Case cases[] = {
        {"plain", Qt::NoModifier, false, true},
        {"Command", Qt::ControlModifier, true, false},
        {"Option, no view window", Qt::AltModifier, false, false},
        {"Option, a view window open", Qt::AltModifier, true, true},
        {"Ctrl+Shift, no view window", Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {"Ctrl+Shift, a view window open", Qt::ControlModifier | Qt::ShiftModifier, true, true},
        {"Command with Option", Qt::ControlModifier | Qt::AltModifier, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"Intro", "End"});
        showSection(2);
        // The mark is set by hand, with no view window behind it, so the cases test the choice
        // made from the italics alone.
        w->topicsList->setCellItalic(1, 0, c.italicBefore);
        // Only a rename shows a dialog. Together with the check for pending answers, this proves
        // that the dialog came up when it should.
        if (c.renames)
            answerName("Renamed");
        const qsizetype views = w->viewWindows().size();
        Keyboard::setTestModifiers(c.keys);
        w->topicsList_DoubleClick();
        // Released at once, so the held keys cannot affect the checks or the next case.
        Keyboard::clearTestModifiers();
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(w->theText.at(2)->name, c.renames ? "Renamed" : "End");
        EXPECT_EQ(w->viewWindows().size(), views + (c.renames ? 0 : 1));
    }
    // Below the last row there is nothing to act on.
    const QStringList before = sectionNames();
    w->topicsList->setListIndex(-1);
    EXPECT_NO_THROW(w->topicsList_DoubleClick());
    EXPECT_EQ(sectionNames(), before);
}

TEST_F(SectionCommandsTest, AnOptionClickOnDeleteDeletesWithoutAsking)
{
    struct Case
    {
        const char *what;
        Qt::KeyboardModifiers keys;
        std::function<void(docWindow &)> click;
    };
    // A click on button 5 is a press and a release at the same point, since the command starts
    // only on release.
    const auto button = [](docWindow &window) {
        window.sectionCanvas_MouseDown(5, 5, 5);
        window.sectionCanvas_MouseUp(5, 5, 5);
    };
    // The row is read at the moment of the click, when "Doomed" is selected.
    const auto contextual = [](docWindow &window) {
        window.listContextualMenu_Action("Delete Section", window.topicsList->ListIndex());
    };
    const Case cases[] = {
        {"button, Alt", Qt::AltModifier, button},
        {"button, Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, button},
        {"contextual menu, Alt", Qt::AltModifier, contextual},
        {"contextual menu, Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, contextual},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A", "Doomed", "C"}, {"a", "words", "c"});
        showSection(2);
        Keyboard::setTestModifiers(c.keys);
        EXPECT_NO_THROW(c.click(*w));
        Keyboard::clearTestModifiers();
        EXPECT_EQ(sectionNames(), QStringList({"A", "C"}));
        // The sections would also be gone after an accepted question, so this checks separately
        // that nothing was shown.
        EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
    }
}

// Real mouse events go through the list here, unlike in the tests that call the handler directly.
// A Control-click can deselect a row in a Qt view, so the shown row and its text must survive both
// clicks.
TEST_F(SectionCommandsTest, ACommandDoubleClickOnTheShownRowKeepsItAndOpensAViewWindow)
{
    makeSections({"Intro", "End"}, {"intro text", "end text"});
    // The window is shown first, so that the list is laid out and the rectangle of row 1 can be
    // clicked.
    w->Show();
    showSection(2);
    auto *view = qobject_cast<QAbstractItemView *>(w->topicsList->widget());
    ASSERT_NE(view, nullptr);
    QWidget *viewport = view->viewport();
    const QPointF at = view->visualRect(view->model()->index(1, 0)).center();
    // buttons is what remains held after the event: the left button on a press, none on a release.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // Control has to be set in two places: the events carry it for the Qt view, and the test
    // modifiers supply it to code that asks Keyboard.
    Keyboard::setTestModifiers(Qt::ControlModifier);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt delivers a double-click as press, release, double-click, release, with the double-click
    // event in place of a second press.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    Keyboard::clearTestModifiers();
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->Text(), "end text");
    // Exactly one view window may open, although two presses reached the row.
    EXPECT_EQ(w->viewWindows().size(), 1);
    EXPECT_TRUE(w->topicsList->CellItalic(1, 0));
}

} // namespace
