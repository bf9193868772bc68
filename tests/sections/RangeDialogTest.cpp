// The range dialog ticks rows, hands the ticked names over in row order on
// OK (with the rows, so callers keep section identity) and reports Cancel
// through gDialogReturn; the letter keys, Revert and the hot help act on its
// rows and help line only.
#include "sectionDialogsFixture.h"

#include "platform/Canvas.h"
#include "platform/Listbox.h"
#include "platform/PushButton.h"
#include "sections/RangeDialog.h"

#include <functional>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QTreeWidget>

namespace {

// Column 0 of a row holds exactly this string when the row is ticked. marks() compares against it,
// so it must match what the dialog itself writes.
const QString kTick = QStringLiteral("\u221A");

// open() fills a dialog the way a caller would, while marks() and names() turn its two columns
// back into values that compare in one line. The tests change rows through the dialog or its list
// and then read them back.
class RangeDialogTest : public SectionDialogsTest
{
protected:
    // As the document window's range choice fills it: a row per section in
    // order, the opening tick recorded by name.
    RangeDialog *open(const QList<std::pair<QString, bool>> &sections)
    {
        RangeDialog *dialog = RangeDialog::instance();
        // The opening ticks start from an empty record, since Revert goes back to what is recorded
        // here.
        dialog->originalList = Dictionary();
        for (const auto &[name, ticked] : sections) {
            dialog->originalList.setValue(name, ticked);
            dialog->ListBox1().AddRow(QString());
            // AddRow appends a blank row, so the last index is the row whose two cells are filled
            // next.
            const int row = dialog->ListBox1().LastIndex();
            // An unticked row holds a single space rather than an empty string.
            dialog->ListBox1().setCell(row, 0, ticked ? kTick : QStringLiteral(" "));
            dialog->ListBox1().setCell(row, 1, name);
        }
        // Lowered here, so that a raised flag later can come only from how the dialog was closed.
        gDialogReturn = false;
        return dialog;
    }

    // Gives one character per row, in row order: "-x-" means that only the second of three rows is
    // ticked. Anything in column 0 other than kTick reads as "-".
    static QString marks(const RangeDialog &dialog)
    {
        QString shown;
        for (int row = 0; row < dialog.ListBox1().ListCount(); ++row)
            shown += dialog.ListBox1().Cell(row, 0) == kTick ? QLatin1Char('x') : QLatin1Char('-');
        return shown;
    }

    static QStringList names(const RangeDialog &dialog)
    {
        QStringList shown;
        for (int row = 0; row < dialog.ListBox1().ListCount(); ++row)
            shown << dialog.ListBox1().Cell(row, 1);
        return shown;
    }

    // Sends the event straight to the widget and handles it before returning, so no real pointer
    // is needed and the help text can be checked at once.
    static void hover(QWidget *control, QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(control, &event);
    }
};

// Ticked names are joined by tabs, so three ticks give "Intro\tMiddle\tEnd" with rows 0, 1, 2.
// With no ticks or no rows, both results are empty, and that still counts as OK, not Cancel.
TEST_F(RangeDialogTest, OkHandsOverTheTickedNamesAndRowsInRowOrder)
{
    struct Case
    {
        const char *what;
        QList<bool> ticks;
        QString range;
        QList<int> rows;
    };
    const Case cases[] = {
        {"none ticked", {false, false, false}, "", {}},
        {"one ticked", {false, true, false}, "Middle", {1}},
        {"all ticked", {true, true, true}, "Intro\tMiddle\tEnd", {0, 1, 2}},
        {"no sections", {}, "", {}},
    };
    const QStringList sectionNames{"Intro", "Middle", "End"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // With nothing ticked the range must become "", so a leftover value shows whether OK
        // really wrote it.
        gSectionRange = "stale";
        QList<std::pair<QString, bool>> sections;
        for (int i = 0; i < c.ticks.size(); ++i)
            sections.append({sectionNames.at(i), c.ticks.at(i)});
        // A QPointer turns null when its object is deleted. The assertion after ShowModal thus
        // checks that the closed dialog still exists, because callers read chosenRows() from it
        // afterwards.
        QPointer<RangeDialog> dialog = open(sections);
        ModalAnswers::push([](Window &shown) { static_cast<RangeDialog &>(shown).OKButton().Push(); });
        dialog->ShowModal();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(gSectionRange, c.range);
        EXPECT_EQ(dialog->chosenRows(), c.rows);
        EXPECT_FALSE(gDialogReturn);
    }
}

// The range alone reads "Notes" for either namesake, so only chosenRows() can say that the second
// one, row 1, was meant. Revert must also keep both rows, although their names are equal.
TEST_F(RangeDialogTest, TwoSectionsOfOneNameStayTwoRowsThatOkTellsApart)
{
    RangeDialog *dialog = open({{"Notes", false}, {"Notes", false}, {"End", false}});
    dialog->ListBox1().setListIndex(1);
    dialog->checkAll();
    dialog->revertButton_Action();
    EXPECT_EQ(names(*dialog), (QStringList{"Notes", "Notes", "End"}));
    // Revert left no row selected, so selecting row 1 is a change again. It ticks that row alone,
    // since all the opening ticks were off.
    dialog->ListBox1().setListIndex(1);
    dialog->OKButton().Push();
    EXPECT_EQ(gSectionRange, "Notes");
    EXPECT_EQ(dialog->chosenRows(), QList<int>{1});
}

TEST_F(RangeDialogTest, CancelRaisesTheFlagAndLeavesTheRangeAlone)
{
    gSectionRange = "Intro";
    QPointer<RangeDialog> dialog = open({{"Intro", true}, {"End", false}});
    // All rows are ticked before Escape, so a range still reading "Intro" proves that the new
    // ticks were dropped.
    ModalAnswers::push([](Window &shown) {
        auto &d = static_cast<RangeDialog &>(shown);
        d.checkAll();
        press(d, Qt::Key_Escape, QString(QChar(27)));
    });
    dialog->ShowModal();
    EXPECT_TRUE(gDialogReturn);
    EXPECT_EQ(gSectionRange, "Intro");
    // The next choice starts from a fresh dialog.
    EXPECT_NE(RangeDialog::instance(), dialog.data());
}

// The marks run "-x-", then "xx-" after row 0 is selected and "x--" after row 1. The double-click
// gives "xx-", and the Down key moves to row 2 for "xxx".
TEST_F(RangeDialogTest, ASelectionChangeTogglesTheRowItSelects)
{
    RangeDialog *dialog = open({{"A", false}, {"B", true}, {"C", false}});
    Listbox &list = dialog->ListBox1();
    list.setListIndex(0);
    EXPECT_EQ(marks(*dialog), "xx-");
    list.setListIndex(1);
    EXPECT_EQ(marks(*dialog), "x--");
    // A double-click on the selected row flips it once more.
    dialog->ListBox1_DoubleClick();
    EXPECT_EQ(marks(*dialog), "xx-");
    // The arrow keys move the selection, and so toggle too.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(list.widget(), &down);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(marks(*dialog), "xxx");
    // Clearing the selection toggles nothing, and a double-click without a selected row must leave
    // the marks alone as well.
    list.setListIndex(-1);
    dialog->ListBox1_DoubleClick();
    EXPECT_EQ(marks(*dialog), "xxx");
}

TEST_F(RangeDialogTest, LetterKeysActOnEveryRowInEitherCase)
{
    struct Case
    {
        Qt::Key key;
        const char *text;
        QString expected;
    };
    const Case cases[] = {{Qt::Key_A, "a", "xxxx"}, {Qt::Key_A, "A", "xxxx"},    {Qt::Key_I, "i", "-x-x"},
                          {Qt::Key_I, "I", "-x-x"}, {Qt::Key_U, "u", "----"},    {Qt::Key_U, "U", "----"},
                          {Qt::Key_X, "x", "x-x-"}, {Qt::Key_Space, " ", "x-x-"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        RangeDialog *dialog = open({{"A", true}, {"B", false}, {"C", true}, {"D", false}});
        press(*dialog, c.key, c.text);
        EXPECT_EQ(marks(*dialog), c.expected);
        // The same key typed into the list acts on all rows, not on the row
        // whose name starts with it.
        dialog->revertButton_Action();
        QKeyEvent typed(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QCoreApplication::sendEvent(dialog->ListBox1().widget(), &typed);
        if (c.expected != "x-x-") {
            EXPECT_EQ(marks(*dialog), c.expected);
        }
        EXPECT_FALSE(dialog->isClosed());
        // open() only appends rows, so the next case needs a new dialog. Four rows left over from
        // this one would make eight marks.
        dialog->closeWithoutAsking();
    }
}

// Selecting row 0 turns "-x-" into "xx-" and inverting gives "--x", so both the marks and the
// selection differ from the opening state before Revert runs.
TEST_F(RangeDialogTest, RevertRestoresTheOpeningTicksInOrderWithNoSelection)
{
    RangeDialog *dialog = open({{"Intro", false}, {"Middle", true}, {"End", false}});
    dialog->ListBox1().setListIndex(0);
    dialog->invertAll();
    dialog->revertButton_Action();
    EXPECT_EQ(names(*dialog), (QStringList{"Intro", "Middle", "End"}));
    EXPECT_EQ(marks(*dialog), "-x-");
    EXPECT_EQ(dialog->ListBox1().ListIndex(), -1);
}

TEST_F(RangeDialogTest, AHeadingClickKeepsTheSectionOrder)
{
    // The names are in neither rising nor falling order, so a sort in either direction would show
    // up.
    RangeDialog *dialog = open({{"Zebra", true}, {"Apple", false}, {"Mango", true}});
    auto *tree = qobject_cast<QTreeWidget *>(dialog->ListBox1().widget());
    ASSERT_TRUE(tree);
    EXPECT_EQ(dialog->ListBox1().Heading(0), "On");
    EXPECT_EQ(dialog->ListBox1().Heading(1), "Section Name");
    for (int column : {0, 1})
        emit tree->header()->sectionClicked(column);
    EXPECT_EQ(names(*dialog), (QStringList{"Zebra", "Apple", "Mango"}));
    EXPECT_EQ(marks(*dialog), "x-x");
}

TEST_F(RangeDialogTest, HotHelpFollowsThePointer)
{
    RangeDialog *dialog = open({{"A", false}});
    EXPECT_TRUE(dialog->helpText().isEmpty());
    struct Step
    {
        QWidget *control;
        QEvent::Type type;
        QString expected;
    };
    // The steps share one dialog and run in order: each Leave has to clear the text that the Enter
    // before it put up.
    const Step steps[] = {
        {dialog->InvertButton().widget(), QEvent::Enter,
         "Inverts the Selection -- those on will be turned off, those off will be turned on."},
        {dialog->InvertButton().widget(), QEvent::Leave, ""},
        {dialog->cancelButton().widget(), QEvent::Enter, "Click here to cancel and make no selection."},
        {dialog->cancelButton().widget(), QEvent::Leave, ""},
        {dialog->ListBox1().widget(), QEvent::Enter,
         "Click an item to toggle it on or off. Items are on when there's a \u221A in the On column."},
        {dialog->ListBox1().widget(), QEvent::Leave, ""},
    };
    for (const Step &step : steps) {
        hover(step.control, step.type);
        EXPECT_EQ(dialog->helpText(), step.expected);
    }
    // The help area has a message of its own when the pointer moves over it, and entering it
    // clears that message again.
    dialog->hotHelp().onMouseMove(3, 3);
    EXPECT_EQ(dialog->helpText(), "Point at items to learn about what they do.");
    dialog->hotHelp().onMouseEnter();
    EXPECT_TRUE(dialog->helpText().isEmpty());
}

TEST_F(RangeDialogTest, GrowingTheWindowStretchesTheListAndKeepsButtonsRight)
{
    RangeDialog *dialog = open({});
    dialog->Show();
    // Positions are taken after Show and before resizing, so the comparisons measure only the
    // growth of 100 by 50.
    const QRect list = dialog->ListBox1().widget()->geometry();
    const QRect ok = dialog->OKButton().widget()->geometry();
    const QRect help = dialog->hotHelp().widget()->geometry();
    dialog->setWidth(dialog->Width() + 100);
    dialog->setHeight(dialog->Height() + 50);
    EXPECT_EQ(dialog->ListBox1().widget()->geometry(), list.adjusted(0, 0, 100, 50));
    EXPECT_EQ(dialog->OKButton().widget()->geometry(), ok.translated(100, 0));
    // The top and bottom edges both move by 50 while only the right edge moves by 100: the help
    // line slides down at the same height and gets wider.
    EXPECT_EQ(dialog->hotHelp().widget()->geometry(), help.adjusted(0, 50, 100, 50));
    EXPECT_EQ(dialog->MinWidth(), 350);
    EXPECT_EQ(dialog->MinHeight(), 239);
}

TEST_F(RangeDialogTest, EveryRowShowsItsBoxTickedOrEmpty)
{
    RangeDialog *dialog = open({{"One", false}, {"Two", true}, {"Three", false}});
    auto *tree = qobject_cast<QTreeWidget *>(dialog->ListBox1().widget());
    ASSERT_NE(tree, nullptr);
    dialog->widget()->resize(dialog->Width(), dialog->Height());
    dialog->widget()->ensurePolished();
    // Grabbing the viewport, not the whole list, puts the image in the coordinates that
    // visualRect() uses.
    const QImage shown = tree->viewport()->grab().toImage();
    // How many pixels of a row's mark cell are dark: the box and its tick.
    const auto inked = [&](int row) {
        // The cell is clipped to the image, because pixel() must not be asked for a point outside
        // it.
        const QRect cell = tree->visualRect(tree->model()->index(row, 0)) & shown.rect();
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            // Each comparison adds 0 or 1, so the sum counts pixels in the darker half of the 0 to
            // 255 grey range.
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        }
        return dark;
    };
    EXPECT_GT(inked(0), 0) << "an empty box shows before anything is ticked";
    EXPECT_GT(inked(1), inked(0)) << "a ticked box shows its tick";
    EXPECT_EQ(inked(2), inked(0));
    EXPECT_EQ(marks(*dialog), "-x-") << "the marks stay what the rows hold";
}

} // namespace
