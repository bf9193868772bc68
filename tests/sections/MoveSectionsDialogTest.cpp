// The rearrange dialog moves the selected rows as blocks, sorts, reverts to
// the opening order and hands the order back with a TAB after every name;
// the move buttons and arrow keys never run past the list's edges, and the
// colour tags follow their sections.
#include "sectionDialogsFixture.h"

#include "platform/Canvas.h"
#include "platform/Listbox.h"
#include "platform/PushButton.h"
#include "sections/MoveSectionsDialog.h"

#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QTreeWidget>

namespace {

// Fixture that fills the dialog's list by hand and reads it back as one string, so that an order
// such as "BADCE" can be compared at a glance.
class MoveSectionsDialogTest : public SectionDialogsTest
{
protected:
    // As the rearrange command fills it: a row per section in order and the
    // opening order in gMoveSectionList, without a TAB after the last name.
    MoveSectionsDialog *open(const QStringList &sections)
    {
        MoveSectionsDialog *dialog = MoveSectionsDialog::instance();
        // Some tests open the dialog again without closing it, so rows of the previous filling
        // have to go first.
        dialog->ListBox1().DeleteAllRows();
        for (const QString &name : sections)
            dialog->ListBox1().AddRow(name);
        // Besides being the dialog's result, this list is what Revert goes back to, so it must
        // match the rows just added.
        gMoveSectionList = tabbed(sections);
        return dialog;
    }

    // Joins the names in row order without a separator.
    static QString rows(const MoveSectionsDialog &dialog)
    {
        QString shown;
        for (int row = 0; row < dialog.ListBox1().ListCount(); ++row)
            shown += dialog.ListBox1().List(row);
        return shown;
    }

    // Gives names rather than row numbers, so the result can be compared before and after a move.
    static QString selected(const MoveSectionsDialog &dialog)
    {
        QString shown;
        for (int row = 0; row < dialog.ListBox1().ListCount(); ++row) {
            if (dialog.ListBox1().Selected(row))
                shown += dialog.ListBox1().List(row);
        }
        return shown;
    }

    // Rows count from 0. The old selection is dropped first, because setSelected only adds to it.
    static void select(MoveSectionsDialog &dialog, const QList<int> &rows)
    {
        dialog.ListBox1().setListIndex(-1);
        for (int row : rows)
            dialog.ListBox1().setSelected(row, true);
    }

    // Up, Down, Top, Bottom.
    static QString enabling(const MoveSectionsDialog &dialog)
    {
        // One character for each button, x for enabled: "-x-x" means that only Down and Bottom can
        // be used.
        QString shown;
        for (const PushButton *button :
             {&dialog.UpButton(), &dialog.DownButton(), &dialog.topButton(), &dialog.botButton()})
            shown += button->Enabled() ? QLatin1Char('x') : QLatin1Char('-');
        return shown;
    }

    // The event itself carries no modifiers; a test that wants some sets them through Keyboard
    // before calling this. sendEvent returns after the key has been handled, so the result can be
    // read at once.
    static void arrow(MoveSectionsDialog &dialog, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.ListBox1().widget(), &event);
    }
};

// With B and D selected in ABCDE, Up swaps each with the row above it, giving BADCE, and Bottom
// gathers them after the rest, giving ACEBD. If a selected row is already at the edge the whole
// move is refused: with rows 0 and 2 selected, Up leaves C where it is too, although it has room.
TEST_F(MoveSectionsDialogTest, MovesShiftTheSelectedRowsAsBlocksAndKeepThemSelected)
{
    using Move = void (MoveSectionsDialog::*)();
    struct Case
    {
        const char *what;
        QStringList sections;
        QList<int> selection;
        Move move;
        QString expected;
    };
    const QStringList abcde{"A", "B", "C", "D", "E"};
    const QStringList abcd{"A", "B", "C", "D"};
    const Case cases[] = {
        {"up", abcde, {1, 3}, &MoveSectionsDialog::doMoveUp, "BADCE"},
        {"down", abcde, {1, 3}, &MoveSectionsDialog::doMoveDown, "ACBED"},
        {"top", abcde, {1, 3}, &MoveSectionsDialog::doTop, "BDACE"},
        {"bottom", abcde, {1, 3}, &MoveSectionsDialog::doBottom, "ACEBD"},
        {"adjacent rows up", abcd, {1, 2}, &MoveSectionsDialog::doMoveUp, "BCAD"},
        {"adjacent rows to the bottom", abcd, {0, 1}, &MoveSectionsDialog::doBottom, "CDAB"},
        {"first row blocks up", abcde, {0, 2}, &MoveSectionsDialog::doMoveUp, "ABCDE"},
        {"first row blocks top", abcde, {0, 3}, &MoveSectionsDialog::doTop, "ABCDE"},
        {"last row blocks down", abcde, {1, 4}, &MoveSectionsDialog::doMoveDown, "ABCDE"},
        {"all rows to the bottom", abcd, {0, 1, 2, 3}, &MoveSectionsDialog::doBottom, "ABCD"},
        {"one row up", {"A"}, {0}, &MoveSectionsDialog::doMoveUp, "A"},
        {"one row to the bottom", {"A"}, {0}, &MoveSectionsDialog::doBottom, "A"},
        {"nothing selected", abcde, {}, &MoveSectionsDialog::doTop, "ABCDE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MoveSectionsDialog *dialog = open(c.sections);
        select(*dialog, c.selection);
        // The selected names are read in row order, so equality after the move shows both that the
        // same sections are selected and that they kept their order among themselves.
        const QString before = selected(*dialog);
        (dialog->*c.move)();
        EXPECT_EQ(rows(*dialog), c.expected);
        EXPECT_EQ(selected(*dialog), before);
        dialog->closeWithoutAsking();
    }
}

// Up and Top need a selection without the first row, Down and Bottom one without the last. With
// rows 1, 3 and 4 of five selected the last row is included, which gives "x-x-"; selecting every
// row turns all four off.
TEST_F(MoveSectionsDialogTest, MoveButtonsAreEnabledOnlyWhereTheyCanMove)
{
    struct Case
    {
        const char *what;
        int rowCount;
        QList<int> selection;
        QString expected;
    };
    const Case cases[] = {
        {"none selected", 5, {}, "----"},          {"rows 2 and 4", 5, {1, 3}, "xxxx"},
        {"rows 2, 4 and 5", 5, {1, 3, 4}, "x-x-"}, {"rows 1, 2 and 4", 5, {0, 1, 3}, "-x-x"},
        {"all rows", 3, {0, 1, 2}, "----"},        {"the one row", 1, {0}, "----"},
    };
    MoveSectionsDialog *opened = open({"A", "B"});
    EXPECT_EQ(enabling(*opened), "----");
    EXPECT_TRUE(opened->helpText().isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MoveSectionsDialog *dialog = open(QStringList{"A", "B", "C", "D", "E"}.mid(0, c.rowCount));
        select(*dialog, c.selection);
        EXPECT_EQ(enabling(*dialog), c.expected);
    }
    // A move keeps the enabling in step with where the rows land.
    MoveSectionsDialog *dialog = open({"A", "B", "C"});
    // B starts in the middle, where all four buttons are on. Up brings it to row 0, so Up and Top
    // must go off without any new selection being made.
    select(*dialog, {1});
    dialog->UpButton().Push();
    EXPECT_EQ(enabling(*dialog), "-x-x");
}

// An arrow key moves by one row, and with Option or Ctrl+Shift all the way: C and D go from ABCDE
// to ACDBE or to CDABE. A refused move beeps once and keeps order and selection, while an arrow
// with nothing selected stays silent.
TEST_F(MoveSectionsDialogTest, ArrowKeysMoveRowsOrBeepAtTheEdges)
{
    struct Case
    {
        const char *what;
        QList<int> selection;
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        QString expected;
        QString selectedAfter;
        int beeps;
    };
    const Case cases[] = {
        {"up", {2, 3}, Qt::Key_Up, Qt::NoModifier, "ACDBE", "CD", 0},
        {"Option-up goes to the top", {2, 3}, Qt::Key_Up, Qt::AltModifier, "CDABE", "CD", 0},
        {"Ctrl+Shift-up goes to the top",
         {2, 3},
         Qt::Key_Up,
         Qt::ControlModifier | Qt::ShiftModifier,
         "CDABE",
         "CD",
         0},
        {"down", {1}, Qt::Key_Down, Qt::NoModifier, "ACBDE", "B", 0},
        {"Option-down goes to the bottom", {1}, Qt::Key_Down, Qt::AltModifier, "ACDEB", "B", 0},
        {"Ctrl+Shift-down goes to the bottom",
         {1},
         Qt::Key_Down,
         Qt::ControlModifier | Qt::ShiftModifier,
         "ACDEB",
         "B",
         0},
        {"up from the first row", {0, 2}, Qt::Key_Up, Qt::NoModifier, "ABCDE", "AC", 1},
        {"down from the last row", {4}, Qt::Key_Down, Qt::AltModifier, "ABCDE", "E", 1},
        {"nothing selected", {}, Qt::Key_Down, Qt::NoModifier, "ABCDE", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The beeps are expected per case, so the count must not carry over from the case before.
        ModalAnswers::clear();
        MoveSectionsDialog *dialog = open({"A", "B", "C", "D", "E"});
        select(*dialog, c.selection);
        Keyboard::setTestKeyboardState(c.keys);
        arrow(*dialog, c.key);
        // Cleared straight after the key, so that a held modifier does not turn the next case's
        // plain arrow into a move to the edge.
        Keyboard::clearTestModifiers();
        EXPECT_EQ(rows(*dialog), c.expected);
        EXPECT_EQ(selected(*dialog), c.selectedAfter);
        EXPECT_EQ(ModalAnswers::beeps(), c.beeps);
        dialog->closeWithoutAsking();
    }
}

// The names mix upper and lower case on purpose: a plain comparison of character codes would put
// Bravo and Charlie before alpha.
TEST_F(MoveSectionsDialogTest, SortReversesWithOptionAndRevertGoesBackToTheOpeningOrder)
{
    MoveSectionsDialog *dialog = open({"delta", "Bravo", "alpha", "Charlie"});
    select(*dialog, {1});
    dialog->sortButton().Push();
    EXPECT_EQ(rows(*dialog), "alphaBravoCharliedelta");
    EXPECT_EQ(dialog->ListBox1().ListIndex(), -1);
    // The second round starts from a list that is already reversed and must give the same result,
    // so the modifiers set the direction and do not flip the current order.
    for (const Qt::KeyboardModifiers reverse :
         {Qt::KeyboardModifiers(Qt::AltModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        Keyboard::setTestModifiers(reverse);
        dialog->sortButton().Push();
        Keyboard::clearTestModifiers();
        EXPECT_EQ(rows(*dialog), "deltaCharlieBravoalpha") << int(reverse);
    }
    // A row is selected first so that the check for -1 shows that Revert drops the selection. The
    // order must come back after three sorts, which rules out a mere undo of the last one.
    select(*dialog, {0});
    dialog->revertButton().Push();
    EXPECT_EQ(rows(*dialog), "deltaBravoalphaCharlie");
    EXPECT_EQ(dialog->ListBox1().ListIndex(), -1);
    EXPECT_EQ(enabling(*dialog), "----");
}

TEST_F(MoveSectionsDialogTest, DoneWritesEveryNameWithATabAfterIt)
{
    struct Case
    {
        const char *what;
        // Runs while the dialog is up and stands for what the user does before pressing Done.
        std::function<void(MoveSectionsDialog &)> work;
        QString expected;
    };
    const Case cases[] = {
        {"unchanged", [](MoveSectionsDialog &) {}, "A\tB\tC\t"},
        {"C to the top",
         [](MoveSectionsDialog &d) {
             select(d, {2});
             d.topButton().Push();
         },
         "C\tA\tB\t"},
        {"Return presses Done",
         [](MoveSectionsDialog &d) {
             select(d, {0});
             d.botButton().Push();
             // This closes the dialog from within the work itself, which the answer function below
             // has to allow for.
             press(d, Qt::Key_Return, "\r");
         },
         "B\tC\tA\t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A QPointer turns null if the dialog is deleted on closing, so the last check can accept
        // either a deleted or a closed dialog without touching freed memory.
        QPointer<MoveSectionsDialog> dialog = open({"A", "B", "C"});
        // Queued before ShowModal, which does not return until the dialog is finished. The
        // captured case outlives the call, as both belong to the same round of the loop.
        ModalAnswers::push([&](Window &shown) {
            auto &d = static_cast<MoveSectionsDialog &>(shown);
            c.work(d);
            // Done is pressed only if the work has not already closed the dialog, as the Return
            // case does.
            if (!d.isClosed())
                d.OKButton().Push();
        });
        dialog->ShowModal();
        // The opening list had no TAB after its last name, so even the unchanged case shows that
        // the list was written anew.
        EXPECT_EQ(gMoveSectionList, c.expected);
        EXPECT_TRUE(!dialog || dialog->isClosed());
    }
}

// Dragging A from row 0 to row 2 gives BCAD. Moving it down must then swap it with D for BCDA; a
// move worked out from the opening order ABCD would end differently.
TEST_F(MoveSectionsDialogTest, TheNextMoveWorksFromTheOrderADragLeft)
{
    MoveSectionsDialog *dialog = open({"A", "B", "C", "D"});
    select(*dialog, {0});
    dialog->ListBox1().dragReorder(0, 2);
    EXPECT_EQ(rows(*dialog), "BCAD");
    select(*dialog, {2});
    dialog->doMoveDown();
    EXPECT_EQ(rows(*dialog), "BCDA");
    EXPECT_EQ(selected(*dialog), "A");
}

TEST_F(MoveSectionsDialogTest, AHeadingClickNeitherSortsNorShowsASortColumn)
{
    MoveSectionsDialog *dialog = open({"C", "A", "B"});
    auto *tree = qobject_cast<QTreeWidget *>(dialog->ListBox1().widget());
    ASSERT_TRUE(tree);
    EXPECT_EQ(dialog->ListBox1().Heading(0), "Section Name");
    // Emits the signal that the header sends on a click. Sorting by the heading would turn CAB
    // into ABC.
    emit tree->header()->sectionClicked(0);
    EXPECT_EQ(rows(*dialog), "CAB");
    EXPECT_EQ(dialog->ListBox1().HeadingIndex(), -1);
}

// Tags are looked up by section name, not by row, so a moved row takes its colour along. A
// selected row shows the selection colour instead, and the tag comes back once the selection is
// cleared.
TEST_F(MoveSectionsDialogTest, ColourTagsFollowTheirSectionsAndGiveWayToTheSelection)
{
    const Color red = RGB(255, 0, 0);
    MoveSectionsDialog *dialog = open({"Tagged", "Plain", "Black"});
    dialog->bgColorList = std::make_shared<Dictionary>();
    dialog->bgColorList->setValue("Tagged", red);
    // A tag with the default colour, which must not be painted red either.
    dialog->bgColorList->setValue("Black", Color());
    dialog->Show();
    auto *tree = qobject_cast<QTreeWidget *>(dialog->ListBox1().widget());
    ASSERT_TRUE(tree);
    // The colour at the right end of each row, past its text.
    const auto rowColours = [&] {
        const QImage shot = tree->viewport()->grab().toImage();
        QList<bool> red_;
        for (int row = 0; row < dialog->ListBox1().ListCount(); ++row) {
            // Both the item's rectangle and the grabbed image are in viewport coordinates, so the
            // pixel can be read without any offset.
            const QRect cell = tree->visualItemRect(tree->topLevelItem(row));
            red_ << (Color::FromQColor(shot.pixelColor(cell.right() - 3, cell.center().y())) == red);
        }
        return red_;
    };
    EXPECT_EQ(rowColours(), (QList<bool>{true, false, false}));
    select(*dialog, {0});
    dialog->doMoveDown();
    EXPECT_EQ(rows(*dialog), "PlainTaggedBlack");
    // Selected, the tagged row shows the selection.
    EXPECT_EQ(rowColours(), (QList<bool>{false, false, false}));
    dialog->ListBox1().setListIndex(-1);
    EXPECT_EQ(rowColours(), (QList<bool>{false, true, false}));
}

TEST_F(MoveSectionsDialogTest, HotHelpFollowsThePointer)
{
    MoveSectionsDialog *dialog = open({"A"});
    // Sends the enter and leave events straight to the control, so the test does not depend on
    // where the real pointer is.
    const auto hover = [](QWidget *control, QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(control, &event);
    };
    hover(dialog->UpButton().widget(), QEvent::Enter);
    EXPECT_EQ(dialog->helpText(), "Moves the selected Sections up one row.");
    hover(dialog->UpButton().widget(), QEvent::Leave);
    // The help area has a text of its own, shown while the pointer is over it; leaving it empties
    // the text.
    hover(dialog->hotHelp().widget(), QEvent::Enter);
    EXPECT_EQ(dialog->helpText(), "Point at buttons to learn what they do.");
    hover(dialog->hotHelp().widget(), QEvent::Leave);
    EXPECT_TRUE(dialog->helpText().isEmpty());
    // A line wider than the canvas goes on below the first.
    const auto inkBelowFirstLine = [&] {
        const QImage shot = dialog->hotHelp().widget()->grab().toImage();
        for (int y = 20; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    };
    // The short text for Down must fit on one line. It is the counterpart to the long text for
    // Done, without which ink found below could come from something other than wrapping.
    hover(dialog->DownButton().widget(), QEvent::Enter);
    EXPECT_FALSE(inkBelowFirstLine());
    hover(dialog->DownButton().widget(), QEvent::Leave);
    hover(dialog->OKButton().widget(), QEvent::Enter);
    EXPECT_EQ(
        dialog->helpText(),
        "Rearranges the Sections as you\u2019ve indicated. Leave them in the original order to do nothing.");
    EXPECT_TRUE(inkBelowFirstLine());
}

} // namespace
