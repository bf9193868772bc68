/*
 * Drives the list widget both by program calls and by the events a user would cause, and compares
 * rows, selection and raised callbacks. The fixtures build a list of four rows or of folders and
 * record the callbacks; the shown one also lays the rows out, so that positions and pixels can be
 * tested. Drag and drop is a pair of steps: makeRowDrag fills a drag item through onDragRow, and
 * simulateDrop delivers it to a list. Where a handler returns a bool, the tests run both answers
 * to show what the list still does by itself. The queue of menu choices is static and is cleared
 * around its tests.
 */
#include "platform/Listbox.h"

#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/MenuItem.h"
#include "platform/Picture.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QTreeWidget>
#include <QUrl>
#include <QWidget>

namespace {

// Goes by shown row numbers, so the children of an open folder appear in the result right below
// it.
QStringList rows(const Listbox &list)
{
    QStringList texts;
    for (int row = 0; row < list.ListCount(); ++row)
        texts << list.List(row);
    return texts;
}

struct Fixture
{
    Fixture() : list(&parent)
    {
        for (const char *name : {"One", "Two", "Three", "Four"})
            list.AddRow(name);
        // Set after the rows are in, so the record holds nothing from filling the list.
        list.onChange = [this] { changes << list.ListIndex(); };
    }
    // Declared before the list, so it is built first and destroyed last and outlives the list that
    // uses it as parent.
    QWidget parent;
    Listbox list;
    QList<int> changes;
};

TEST(Listbox, AssigningListIndexAlwaysRaisesChangeOnce)
{
    Fixture f;
    f.list.setListIndex(1);
    f.list.setListIndex(1); // the same row again still reports, so its content can be stored
    f.list.setListIndex(-1);
    f.list.setListIndex(9); // past the end selects nothing
    // Four assignments give four reports. The third and fourth both read -1, as 9 is beyond the
    // last row and counts as no selection.
    EXPECT_EQ(f.changes, (QList<int>{1, 1, -1, -1}));
    EXPECT_EQ(f.list.Text(), "");

    // A change of the selection made from outside the program's code.
    f.changes.clear();
    auto *tree = static_cast<QTreeWidget *>(f.list.widget());
    // Goes past the Listbox straight to the tree, the way a click or arrow key would, and must
    // still raise the change once.
    tree->setCurrentItem(tree->topLevelItem(2));
    EXPECT_EQ(f.changes, QList<int>{2});
    EXPECT_EQ(f.list.Text(), "Three");

    // Removing the selected row leaves none selected, and says so.
    f.changes.clear();
    f.list.RemoveRow(2);
    EXPECT_EQ(f.list.ListIndex(), -1);
    EXPECT_EQ(f.changes, QList<int>{-1});
}

TEST(Listbox, RowsAreInsertedReplacedAndCheckedByNumber)
{
    Fixture f;
    f.list.InsertRow(1, "Between");
    EXPECT_EQ(f.list.LastIndex(), 1);
    // A row number beyond the end appends. There are five rows by now, so the new one gets number
    // 5 and not 99.
    f.list.InsertRow(99, "Last");
    EXPECT_EQ(f.list.LastIndex(), 5);
    f.list.setList(0, "First");
    EXPECT_EQ(rows(f.list), (QStringList{"First", "Between", "Two", "Three", "Four", "Last"}));

    // Styles belong to single cells and colours to rows; the neighbour is checked to show that
    // nothing spreads. An empty colour takes the row back to having none, which reads differently
    // from any set colour.
    f.list.setCellItalic(2, 0, true);
    EXPECT_TRUE(f.list.CellItalic(2, 0));
    EXPECT_FALSE(f.list.CellItalic(3, 0));
    f.list.setRowBackColor(3, Color::FromInteger(0xFFCC00));
    EXPECT_EQ(f.list.RowBackColor(3), Color::FromInteger(0xFFCC00));
    f.list.setRowBackColor(3, std::nullopt);
    EXPECT_EQ(f.list.RowBackColor(3), std::nullopt);

    // The six rows are numbered 0 to 5. Writing, removing or asking for a style outside that range
    // throws, while reading the text of row 6 just gives an empty string.
    EXPECT_THROW(f.list.setList(6, "x"), OutOfBoundsException);
    EXPECT_THROW(f.list.RemoveRow(-1), OutOfBoundsException);
    EXPECT_THROW(f.list.CellItalic(6, 0), OutOfBoundsException);
    EXPECT_EQ(f.list.List(6), "");
}

TEST(Listbox, DragReorderAsksFirstThenMovesAndSelectsTheRow)
{
    struct Case
    {
        int row;
        int newPosition;
        bool handlerKeeps;
        QStringList expected;
    };
    // The new position counts in the list without the dragged row. For 0 to 2, "One" is taken out,
    // leaving "Two", "Three", "Four", and goes in at 2, before "Four". Position 9 is cut to the
    // last place, 3. In the last case the handler returns true and the list leaves the rows alone.
    const Case cases[] = {
        {0, 2, false, {"Two", "Three", "One", "Four"}},
        {3, 0, false, {"Four", "One", "Two", "Three"}},
        {1, 9, false, {"One", "Three", "Four", "Two"}},
        {0, 2, true, {"One", "Two", "Three", "Four"}},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.list.setEnableDragReorder(true);
        QList<int> asked;
        f.list.onDragReorderRows = [&](int newPosition, int parentRow) {
            asked << newPosition << parentRow;
            return c.handlerKeeps;
        };
        f.list.dragReorder(c.row, c.newPosition);
        const int landed = qBound(0, c.newPosition, 3);
        // The handler is asked with the position already brought into range, and with -1 as the
        // parent because these rows lie in no folder.
        EXPECT_EQ(asked, (QList<int>{landed, -1})) << c.row << "->" << c.newPosition;
        EXPECT_EQ(rows(f.list), c.expected) << c.row << "->" << c.newPosition;
        if (!c.handlerKeeps) {
            // The moved row ends up selected at its new place, with a single change reported for
            // the whole move.
            EXPECT_EQ(f.list.ListIndex(), landed);
            EXPECT_EQ(f.changes, QList<int>{landed});
        }
    }
}

QTreeWidget *treeOf(const Listbox &list)
{
    return static_cast<QTreeWidget *>(list.widget());
}

// A shown list, so that rows have places on the screen.
struct ShownFixture : Fixture
{
    ShownFixture()
    {
        parent.resize(200, 300);
        list.widget()->setGeometry(0, 0, 200, 300);
        parent.show();
        // Layout happens when the show event is handled; before that the row rectangles are not
        // reliable.
        QApplication::processEvents();
    }
    // In viewport coordinates, as the mouse events need. It counts top-level items, so it matches
    // the shown number only while no folder is open.
    QRect rowRect(int row) const { return treeOf(list)->visualItemRect(treeOf(list)->topLevelItem(row)); }
    QImage drawn() const { return treeOf(list)->viewport()->grab().toImage(); }
};

QStringList selectedRows(const Listbox &list)
{
    QStringList texts;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.Selected(row))
            texts << list.List(row);
    return texts;
}

TEST(Listbox, RowDragCarriesWhatDragRowPutsOnIt)
{
    struct Case
    {
        const char *name;
        bool enableDrag;
        bool reorder;
        bool handlerSays;
        bool expectDrag;
        QStringList expectAsked;
    };
    // With dragging enabled the handler decides: its refusal cancels the drag even though
    // reordering is on. With reordering alone the handler is not asked, yet a drag is made, since
    // the row must be able to move within its list.
    const Case cases[] = {
        {"drag out", true, false, true, true, {"1"}},
        {"refused", true, true, false, false, {"1"}},
        {"reorder only", false, true, true, true, {}},
        {"no dragging", false, false, true, false, {}},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.list.setEnableDrag(c.enableDrag);
        f.list.setEnableDragReorder(c.reorder);
        QStringList asked;
        f.list.onDragRow = [&](DragItem &drag, int row) {
            asked << QString::number(row);
            drag.setPrivateMacData("SCTN", f.list.List(row));
            drag.setText("<link " + f.list.List(row) + ">");
            return c.handlerSays;
        };
        const std::optional<DragItem> drag = f.list.makeRowDrag(1);
        EXPECT_EQ(drag.has_value(), c.expectDrag) << c.name;
        EXPECT_EQ(asked, c.expectAsked) << c.name;
        // In the reorder case the handler never filled the drag, so there is no content to
        // compare.
        if (drag && c.enableDrag) {
            EXPECT_EQ(drag->PrivateMacData("SCTN"), "Two") << c.name;
            EXPECT_EQ(drag->Text(), "<link Two>") << c.name;
        }
    }
    Fixture f;
    f.list.setEnableDrag(true);
    // Four rows end at number 3, so 4 is out of range even though dragging is enabled.
    EXPECT_THROW(f.list.makeRowDrag(4), OutOfBoundsException);
}

TEST(Listbox, DropsReachDropObjectOnlyForAcceptedTypes)
{
    Fixture source;
    source.list.setEnableDrag(true);
    source.list.onDragRow = [&](DragItem &drag, int row) {
        drag.setPrivateMacData("SCTN", source.list.List(row));
        drag.setText("<link " + source.list.List(row) + ">");
        return true;
    };
    // This drag carries a private type and plain text together, so the same item can show which of
    // the two a target gets to see.
    const DragItem section = *source.list.makeRowDrag(0);
    // AddItem starts a second entry, giving one drag with two files of different types.
    DragItem files;
    files.setFolderItem(FolderItem("/tmp/a.rtf"));
    files.AddItem();
    files.setFolderItem(FolderItem("/tmp/b.txt"));

    struct Case
    {
        const char *name;
        std::function<void(Listbox &)> accept;
        const DragItem &drag;
        bool withinProgram;
        QString expected; // what the handler saw; empty for no drop
    };
    // The private type passes only inside the program; from outside, the same drag is refused by a
    // list that wants it and comes through as text for one that takes text. One file of an
    // accepted type lets the whole drag in, so "b.txt" arrives beside "a.rtf". Reordering alone
    // does not open a list to rows of another list.
    const Case cases[] = {
        {"section from another list", [](Listbox &l) { l.AcceptMacDataDrop("SCTN"); }, section, true,
         "SCTN One on row 2"},
        {"nothing accepted", [](Listbox &l) { l.setEnableDragReorder(true); }, section, true, ""},
        {"private type from another program", [](Listbox &l) { l.AcceptMacDataDrop("SCTN"); }, section, false,
         ""},
        {"text from another program", [](Listbox &l) { l.AcceptTextDrop(); }, section, false,
         "text <link One> on row 2"},
        {"files", [](Listbox &l) { l.AcceptFileDrop("rtf"); }, files, false, "files a.rtf b.txt on row 2"},
        {"files of other types", [](Listbox &l) { l.AcceptFileDrop("pdf"); }, files, false, ""},
    };
    for (const Case &c : cases) {
        ShownFixture target;
        c.accept(target.list);
        QString seen;
        // Looks for the private type first, because a drag from inside the program may offer text
        // as well. The place comes from the drop point, turned back into a row number, which
        // should be 2 as the drop is aimed at the middle of that row.
        target.list.onDropObject = [&](DragItem &obj, int) {
            const QString where =
                QStringLiteral(" on row %1").arg(target.list.RowFromXY(obj.DropLeft(), obj.DropTop()));
            if (obj.PrivateMacDataAvailable("SCTN")) {
                seen = "SCTN " + obj.PrivateMacData("SCTN") + where;
            } else if (obj.TextAvailable()) {
                seen = "text " + obj.Text() + where;
            } else {
                seen = "files";
                // The first file is current from the start, so it is read before NextItem moves
                // on; NextItem returns false after the last.
                do
                    seen += " " + obj.FolderItem()->Name();
                while (obj.NextItem());
                seen += where;
            }
        };
        const QPoint at = target.rowRect(2).center();
        EXPECT_EQ(DragItem::simulateDrop(target.list.widget(), c.drag, at, DragItem::DragActionCopy,
                                         c.withinProgram),
                  !c.expected.isEmpty())
            << c.name;
        EXPECT_EQ(seen, c.expected) << c.name;
        // The list adds or moves nothing by itself on a foreign drop; that is left to the handler.
        EXPECT_EQ(rows(target.list), (QStringList{"One", "Two", "Three", "Four"})) << c.name;
    }
}

TEST(Listbox, ARowDroppedOnItsOwnListReordersAndTheMovedRowsStaySelected)
{
    struct Case
    {
        const char *name;
        QList<int> selected;
        int dropBelow;
        QStringList expected;
        QStringList expectSelected;
        int expectedPosition;
    };
    // The expected position counts without the dragged rows. In the block case "One" and "Three"
    // leave "Two" and "Four"; dropping below "Four" puts the block at 2, in its old order.
    const Case cases[] = {
        {"one row down", {0}, 2, {"Two", "Three", "One", "Four"}, {"One"}, 2},
        {"one row to the end", {1}, 3, {"One", "Three", "Four", "Two"}, {"Two"}, 3},
        {"two rows as a block", {0, 2}, 3, {"Two", "Four", "One", "Three"}, {"One", "Three"}, 2},
    };
    for (const Case &c : cases) {
        ShownFixture f;
        f.list.setSelectionType(Listbox::SelectionMultiple);
        f.list.setEnableDragReorder(true);
        f.list.setEnableDrag(true);
        // A list that takes sections still reorders its own rows.
        f.list.AcceptMacDataDrop("SCTN");
        f.list.onDragRow = [&](DragItem &drag, int row) {
            drag.setPrivateMacData("SCTN", f.list.List(row));
            return true;
        };
        int dropped = 0;
        f.list.onDropObject = [&](DragItem &, int) { ++dropped; };
        QList<int> asked;
        f.list.onDragReorderRows = [&](int newPosition, int) {
            asked << newPosition;
            return false;
        };
        // Assigning the index leaves one row selected; the loop then adds the others. Selecting
        // the first again changes nothing.
        f.list.setListIndex(c.selected.front());
        for (int row : c.selected)
            f.list.setSelected(row, true);
        const DragItem drag = *f.list.makeRowDrag(c.selected.front());
        // One pixel above the bottom edge lies in the lower part of the row, which means "below
        // it". The middle would not say clearly on which side the rows should go.
        const QRect target = f.rowRect(c.dropBelow);
        EXPECT_TRUE(DragItem::simulateDrop(f.list.widget(), drag,
                                           QPoint(target.center().x(), target.bottom() - 1),
                                           DragItem::DragActionMove))
            << c.name;
        EXPECT_EQ(rows(f.list), c.expected) << c.name;
        EXPECT_EQ(selectedRows(f.list), c.expectSelected) << c.name;
        // A block is asked about once, with the place of its first row, and not once for each row.
        EXPECT_EQ(asked, QList<int>{c.expectedPosition}) << c.name;
        // The list accepts the private type that this drag carries, but a drop of its own rows is
        // a reorder and must not reach the drop handler as well.
        EXPECT_EQ(dropped, 0) << c.name;
    }
}

TEST(Listbox, RowFromXYIsMinusOneBelowTheLastRow)
{
    // A heading takes room above the rows. The coordinates start below it, so the same checks have
    // to hold with and without one.
    for (bool heading : {false, true}) {
        ShownFixture f;
        f.list.setHasHeading(heading);
        QApplication::processEvents();
        const QRect first = f.rowRect(0);
        const QRect last = f.rowRect(3);
        EXPECT_EQ(f.list.RowFromXY(first.left() + 2, first.top()), 0) << heading;
        EXPECT_EQ(f.list.RowFromXY(190, last.center().y()), 3) << heading;
        // QRect counts its bottom line as part of the row, so one pixel further down is the first
        // place outside it.
        EXPECT_EQ(f.list.RowFromXY(5, last.bottom() + 1), -1) << heading;
        EXPECT_EQ(f.list.RowFromXY(5, 280), -1) << heading;
    }
}

TEST(Listbox, MultipleSelectionReportsEveryChange)
{
    Fixture f;
    f.list.setSelectionType(Listbox::SelectionMultiple);
    f.list.setSelected(3, true);
    f.list.setSelected(1, true);
    f.list.setSelected(1, true); // no change, no report
    // The third call wrote the state the row already had and raised nothing. This differs from
    // setListIndex, which reports even when the row stays the same.
    EXPECT_EQ(f.changes, (QList<int>{3, 1}));
    EXPECT_EQ(f.list.ListIndex(), 1);
    EXPECT_EQ(f.list.SelCount(), 2);
    EXPECT_EQ(selectedRows(f.list), (QStringList{"Two", "Four"}));
    f.list.setSelected(1, false);
    // With row 1 given up, the index falls back to row 3, which is still selected, and not to -1.
    EXPECT_EQ(f.list.ListIndex(), 3);

    // Assigning the index leaves that row alone selected.
    f.list.setSelected(0, true);
    f.list.setListIndex(2);
    EXPECT_EQ(selectedRows(f.list), QStringList{"Three"});

    // A single-selection list has one row selected at most.
    Fixture single;
    // No selection type is set here, so this also shows that single selection is the default: the
    // second call replaces the first row.
    single.list.setSelected(0, true);
    single.list.setSelected(2, true);
    EXPECT_EQ(selectedRows(single.list), QStringList{"Three"});
    EXPECT_THROW(single.list.Selected(4), OutOfBoundsException);
}

TEST(Listbox, ContextualMenuIsBuiltPerClickAndReportsTheChoice)
{
    struct Case
    {
        const char *name;
        bool build;
        QString choose;
        bool byEvent;
        QString expected;
    };
    // The choice is matched to the menu text without regard to case. "Not there" matches no entry
    // and so counts as dismissing the menu. In the last case the construct handler returns false,
    // so no menu opens.
    const Case cases[] = {
        {"chosen", true, "colour: red", false, "built at 5,20 | chose Colour: Red tag 2"},
        {"through the desktop's event", true, "Rename", true, "built at 5,20 | chose Rename tag -"},
        {"dismissed", true, "Not there", false, "built at 5,20"},
        {"not shown", false, "Rename", false, "built at 5,20"},
    };
    for (const Case &c : cases) {
        ContextualMenu::clear();
        Fixture f;
        QStringList trace;
        f.list.onConstructContextualMenu = [&](MenuItem &base, int x, int y) {
            trace << QStringLiteral("built at %1,%2").arg(x).arg(y);
            base.Append("", "Rename");
            base.AppendSeparator();
            base.Append("", "Colour: Red")->setTag(2);
            return c.build;
        };
        f.list.onContextualMenuAction = [&](MenuItem &hit) {
            // "Rename" was added without a tag, which shows as "-"; this keeps an unset tag apart
            // from the 2 on the colour.
            trace << "chose " + hit.Text() + " tag " + (hit.Tag().isValid() ? hit.Tag().toString() : "-");
            return true;
        };
        ContextualMenu::pushChoice(c.choose);
        if (c.byEvent) {
            // The event goes to the viewport, where the tree gets its mouse input, and the handler
            // must see the same 5,20 as in the direct call.
            QWidget *viewport = treeOf(f.list)->viewport();
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 20),
                                    viewport->mapToGlobal(QPoint(5, 20)));
            QApplication::sendEvent(viewport, &event);
        } else {
            f.list.contextualClick(5, 20);
        }
        EXPECT_EQ(trace.join(" | "), c.expected) << c.name;
        // A menu that opens uses up the queued choice, even when nothing matched it. If the
        // handler called it off, the choice is still waiting.
        EXPECT_EQ(ContextualMenu::pending(), c.build ? 0 : 1) << c.name;
    }
    ContextualMenu::clear();
}

TEST(Listbox, AContextualClickSelectsTheRowUnlessTheListSaysNot)
{
    for (const bool selects : {true, false}) {
        SCOPED_TRACE(selects);
        ContextualMenu::clear();
        ShownFixture f;
        f.list.setContextualClickSelects(selects);
        // Starts on another row than the one clicked, so that a selection made by the click can be
        // seen.
        f.list.setListIndex(0);
        int built = 0;
        f.list.onConstructContextualMenu = [&](MenuItem &, int, int) {
            ++built;
            return false;
        };
        QWidget *viewport = treeOf(f.list)->viewport();
        const QPoint at = f.rowRect(2).center();
        // A right click arrives as a press and then a context menu event. Both are sent, because
        // either could move the selection.
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
        // Two events but one click, so the menu may be built only once.
        EXPECT_EQ(built, 1);
        EXPECT_EQ(f.list.ListIndex(), selects ? 2 : 0);
    }
}

TEST(Listbox, ColumnWidthsMixPixelsAndPerCentsAndFollowTheListsWidth)
{
    ShownFixture f;
    f.list.setColumnCount(3);
    // A bare number is a width in pixels; a per cent value is a share of the viewport, cut to
    // whole pixels. With a viewport 200 wide, 75% would be 150.
    f.list.setColumnWidths("30,75%,25");
    const int whole = treeOf(f.list)->viewport()->width();
    EXPECT_EQ(f.list.ColumnWidth(0), 30);
    EXPECT_EQ(f.list.ColumnWidth(1), int(whole * 0.75));
    // The text is given back as it was set and not turned into the pixel widths now in use.
    EXPECT_EQ(f.list.ColumnWidths(), "30,75%,25");

    // A wider list has to recompute the share, while the column given in pixels keeps its 30.
    f.list.widget()->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(f.list.ColumnWidth(0), 30);
    EXPECT_EQ(f.list.ColumnWidth(1), int(treeOf(f.list)->viewport()->width() * 0.75));

    // A column left out shares what the others leave.
    f.list.setColumnWidths("40,,60");
    // The fixed columns take 40 + 60 = 100 pixels, and the one between them gets what remains.
    EXPECT_EQ(f.list.ColumnWidth(1), treeOf(f.list)->viewport()->width() - 100);
}

TEST(Listbox, AColumnsMinimumTakesItsRoomFromTheColumnsBeforeIt)
{
    ShownFixture f;
    f.list.setColumnCount(3);
    f.list.setColumnWidths("50%,25%,25%");
    const int whole = treeOf(f.list)->viewport()->width();
    const int quarter = int(whole * 0.25);
    // Asks for 30 pixels more than the column's share. With a viewport 200 wide the columns would
    // be 100, 50 and 50; a minimum of 80 for the last makes them 70, 50 and 80, so the total still
    // fits the list.
    f.list.setColumnMinWidth(2, quarter + 30);
    EXPECT_EQ(f.list.ColumnWidth(2), quarter + 30);
    EXPECT_EQ(f.list.ColumnWidth(1), quarter);
    EXPECT_LT(f.list.ColumnWidth(0), int(whole * 0.5));
    EXPECT_EQ(f.list.ColumnWidth(0) + f.list.ColumnWidth(1) + f.list.ColumnWidth(2), whole);

    // The widest cell in its own font, bold included, and the heading.
    f.list.setHasHeading(true);
    f.list.setHeading(1, QStringLiteral("Sentences"));
    f.list.setCell(0, 1, QStringLiteral("4,219,487"));
    f.list.setCellBold(0, 1, true);
    QFont bold = treeOf(f.list)->font();
    bold.setBold(true);
    // Strictly greater, since the content width needs some space around the text. Measuring with
    // the bold font catches a width that was worked out from the list's plain one.
    EXPECT_GT(f.list.ColumnContentWidth(1), QFontMetrics(bold).horizontalAdvance(QStringLiteral("4,219,487")));
    EXPECT_GE(f.list.ColumnContentWidth(1), treeOf(f.list)->header()->sectionSizeHint(1));
}

TEST(Listbox, CellsAreUnderlinedInTheListsFontAndRowsCarryAPicture)
{
    Fixture f;
    f.list.setColumnCount(2);
    f.list.setTextFont("Courier");
    f.list.setTextSize(17);
    f.list.setCellUnderline(1, 1, true);
    EXPECT_TRUE(f.list.CellUnderline(1, 1));
    EXPECT_FALSE(f.list.CellUnderline(1, 0));
    EXPECT_FALSE(f.list.CellUnderline(0, 1));
    // Emphasis keeps the list's own font and size.
    const QFont font = treeOf(f.list)->topLevelItem(1)->font(1);
    EXPECT_EQ(font.pointSize(), treeOf(f.list)->font().pointSize());
    EXPECT_EQ(font.family(), treeOf(f.list)->font().family());
    f.list.setCellUnderline(1, 1, false);
    EXPECT_FALSE(f.list.CellUnderline(1, 1));
    EXPECT_THROW(f.list.setCellUnderline(9, 0, true), OutOfBoundsException);

    const std::shared_ptr<Picture> picture = NewPicture(16, 16, 32);
    EXPECT_EQ(f.list.RowPicture(2), nullptr);
    f.list.setRowPicture(2, picture);
    // The same picture object comes back, and it also shows as the icon of the row's first column.
    // Setting null takes both away.
    EXPECT_EQ(f.list.RowPicture(2), picture);
    EXPECT_FALSE(treeOf(f.list)->topLevelItem(2)->icon(0).isNull());
    f.list.setRowPicture(2, nullptr);
    EXPECT_TRUE(treeOf(f.list)->topLevelItem(2)->icon(0).isNull());
}

TEST(Listbox, PointerEventsReachTheirHandlersInTheRowsCoordinates)
{
    ShownFixture f;
    QStringList trace;
    f.list.onMouseEnter = [&] { trace << "enter"; };
    f.list.onMouseMove = [&](int x, int y) {
        trace << QStringLiteral("move row %1").arg(f.list.RowFromXY(x, y));
    };
    f.list.onMouseUp = [&](int x, int y) {
        trace << QStringLiteral("up row %1").arg(f.list.RowFromXY(x, y));
    };
    f.list.onMouseExit = [&] { trace << "exit"; };
    QWidget *viewport = treeOf(f.list)->viewport();
    // The middle of row 2 in viewport coordinates. The handlers turn x and y back into a row,
    // which fails if they get them in another system, such as the widget's own.
    const QPointF at = f.rowRect(2).center();
    QEnterEvent enter(at, at, viewport->mapToGlobal(at));
    // Enter and leave go to the list widget, the mouse events to its viewport, so the list has to
    // watch both.
    QApplication::sendEvent(f.list.widget(), &enter);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.list.widget(), &leave);
    // The press leaves no entry because nothing here listens for it, but it is what selects row 2.
    EXPECT_EQ(trace, (QStringList{"enter", "move row 2", "up row 2", "exit"}));
    EXPECT_EQ(f.list.ListIndex(), 2);
}

// In a Qt item view Ctrl with a click normally toggles the row, which would leave nothing selected
// here. The list must hold the row, since a click with modifiers can be a gesture of the program.
TEST(Listbox, AClickWithModifiersOnTheSelectedRowKeepsItSelected)
{
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(int(keys));
        ShownFixture f;
        f.list.setListIndex(1);
        f.changes.clear();
        int doubleClicks = 0;
        f.list.onDoubleClick = [&] { ++doubleClicks; };
        QWidget *viewport = treeOf(f.list)->viewport();
        const QPointF at = f.rowRect(1).center();
        // The buttons argument is the state after the event, which is why a release passes none
        // although the left button caused it.
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, keys);
            QApplication::sendEvent(viewport, &event);
        };
        // Qt delivers a double click as press, release, double click and release. Sending all four
        // shows that no step on the way drops the selection or reports a change.
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(f.list.ListIndex(), 1);
        EXPECT_TRUE(f.changes.isEmpty());
        EXPECT_EQ(doubleClicks, 1);
    }
}

TEST(Listbox, AKeyHandledByKeyDownDoesNotMoveTheSelection)
{
    for (bool handled : {true, false}) {
        Fixture f;
        f.list.setListIndex(1);
        QStringList keys;
        f.list.onKeyDown = [&](const QString &key) {
            // The Down key carries no text of its own; the handler gets it as a one-character
            // string with code 31.
            keys << QString::number(key.at(0).unicode());
            return handled;
        };
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(f.list.widget(), &down);
        EXPECT_EQ(keys, QStringList{"31"});
        // If the handler takes the key, the tree never moves. If not, the tree's own navigation
        // goes from row 1 to row 2.
        EXPECT_EQ(f.list.ListIndex(), handled ? 1 : 2);
    }
}

TEST(Listbox, GridLinesAreDrawnUnderEveryRow)
{
    const QRgb grid = qRgb(0xA0, 0xA0, 0xA0);
    struct Case
    {
        int style;
        bool atEven, atOdd, above;
    };
    // The three flags are two neighbouring pixels on the row's bottom line and one pixel just
    // above it. A dotted line sets the first and skips the second, a solid one sets both, and a
    // thick one also fills the line above.
    const Case cases[] = {
        {Listbox::GridLinesNone, false, false, false},
        {Listbox::GridLinesThinDotted, true, false, false},
        {Listbox::GridLinesThinSolid, true, true, false},
        {Listbox::GridLinesThickSolid, true, true, true},
    };
    for (const Case &c : cases) {
        ShownFixture f;
        f.list.setGridLinesHorizontal(c.style);
        const QImage image = f.drawn();
        // The first and the last row, as a line is due below the last one too and not only between
        // rows.
        for (int row : {0, 3}) {
            const QRect r = f.rowRect(row);
            // Far enough to the right to be clear of the row's text, which could otherwise hit the
            // tested pixels.
            const int x = r.left() + 150;
            EXPECT_EQ(image.pixel(x, r.bottom()) == grid, c.atEven) << c.style << " row " << row;
            EXPECT_EQ(image.pixel(x + 1, r.bottom()) == grid, c.atOdd) << c.style << " row " << row;
            EXPECT_EQ(image.pixel(x, r.bottom() - 1) == grid, c.above) << c.style << " row " << row;
        }
    }
}

TEST(Listbox, CellPaintEventsDrawUnderTheSelectionAndTheText)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    struct Case
    {
        const char *name;
        bool selected;
        bool backgroundHandled;
        bool textHandled;
        bool expectRed;  // the background event's fill shows
        bool expectText; // the list drew the row's text
    };
    // Returning true from the background event means that the list draws no highlight, so the fill
    // shows even on a selected row. Returning true from the text event stops the row's text, while
    // what the handler drew stays in both cases.
    const Case cases[] = {
        {"plain row", false, false, false, true, true},
        {"selected row: the highlight covers the fill", true, false, false, false, true},
        {"selected row drawn by the handler", true, true, false, true, true},
        {"text drawn by the handler", false, false, true, true, false},
    };
    for (const Case &c : cases) {
        ShownFixture f;
        // Wide letters put ink in the strip searched below.
        f.list.setList(1, "WWWWWWWW");
        if (c.selected)
            f.list.setListIndex(1);
        f.list.onCellBackgroundPaint = [&](Graphics &g, int row, int) {
            if (row == 1) {
                g.setForeColor(Color::FromInteger(0xFF0000));
                g.FillRect(0, 0, g.Width(), g.Height());
            }
            return c.backgroundHandled;
        };
        f.list.onCellTextPaint = [&](Graphics &g, int row, int, int, int) {
            if (row == 1) {
                g.setForeColor(Color::FromInteger(0x0000FF));
                // Covers the pixels from 25 to 3 before the right edge. The blue sample, 12 left
                // of the last pixel, falls inside this patch, and the red one, 40 left of it,
                // falls clear of it.
                g.FillRect(g.Width() - 25, 0, 23, g.Height());
            }
            return c.textHandled;
        };
        const QImage image = f.drawn();
        const QRect r = f.rowRect(1);
        EXPECT_EQ(image.pixel(r.right() - 40, r.center().y()) == red, c.expectRed) << c.name;
        EXPECT_EQ(image.pixel(r.right() - 12, r.center().y()), blue) << c.name;
        bool textSeen = false;
        // This pixel lies before the text starts and gives the row's background, whatever its
        // colour. A pixel in the strip that differs from it must come from the text.
        const QRgb around = image.pixel(r.left() + 1, r.center().y());
        for (int x = r.left() + 1; x < r.left() + 60; ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                textSeen = textSeen || image.pixel(x, y) != around;
        EXPECT_EQ(textSeen, c.expectText) << c.name;
    }
}

TEST(Listbox, HeadingClicksSortUnlessSortColumnSaysNo)
{
    for (bool keep : {true, false}) {
        Fixture f;
        f.list.setColumnCount(2);
        f.list.setHasHeading(true);
        f.list.setHeading(0, "On");
        f.list.setHeading(1, "Section Name");
        const char *names[] = {"b", "d", "a", "c"};
        for (int row = 0; row < 4; ++row)
            f.list.setCell(row, 1, names[row]);
        QList<int> asked;
        f.list.onSortColumn = [&](int column) {
            asked << column;
            // The list asks first and sets the sorted column afterwards. If the handler keeps the
            // sort to itself, this -1 stands; otherwise the list overwrites it with 1.
            f.list.setHeadingIndex(-1);
            return keep;
        };
        // The signal a click on the second heading would raise, sent without finding its place on
        // the screen.
        emit treeOf(f.list)->header()->sectionClicked(1);
        EXPECT_EQ(asked, QList<int>{1});
        EXPECT_EQ(f.list.Heading(1), "Section Name");
        EXPECT_EQ(f.list.HeadingIndex(), keep ? -1 : 1);
        QStringList column1;
        for (int row = 0; row < 4; ++row)
            column1 << f.list.Cell(row, 1);
        // The handler's true leaves the rows as they were filled; its false lets the list sort
        // them by the clicked column.
        EXPECT_EQ(column1, keep ? (QStringList{"b", "d", "a", "c"}) : (QStringList{"a", "b", "c", "d"}));
        EXPECT_THROW(f.list.Cell(0, 2), OutOfBoundsException);
        EXPECT_THROW(f.list.setCell(4, 0, "x"), OutOfBoundsException);
    }
}

} // namespace

TEST(Listbox, EditableCellsChangeAsTypedAndKeepWhatTheProgramWrites)
{
    Fixture f;
    f.parent.show();
    f.list.EditCell(1, 0);
    EXPECT_EQ(f.list.cellEditor(), nullptr) << "a plain column opens no field";

    f.list.setColumnType(0, Listbox::TypeEditable);
    EXPECT_EQ(f.list.ColumnType(0), Listbox::TypeEditable);
    // The list has a single column, so column 1 does not exist.
    EXPECT_THROW(f.list.ColumnType(1), OutOfBoundsException);
    QStringList seen;
    // Returning true swallows the key, so an "x" never reaches the open field.
    f.list.onCellKeyDown = [](int, int, const QString &key) { return key == "x"; };
    f.list.onCellTextChange = [&](int row, int column) {
        seen << f.list.Cell(row, column);
        // The handler's own write reaches the open field and raises nothing.
        f.list.setCell(row, column, f.list.Cell(row, column).toUpper());
    };
    f.list.setListIndex(1);
    f.list.EditCell(1, 0);
    auto *field = qobject_cast<QLineEdit *>(f.list.cellEditor());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Two");
    // With everything selected, the first key replaces "Two" and is not added to it.
    field->selectAll();
    // "n" replaces the text and the handler turns it into "N"; "x" is swallowed; "o" makes "No",
    // which is reported and then becomes "NO". The record therefore holds the text before the
    // handler's own write.
    for (const QChar c : QString("nxo")) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(seen, (QStringList{"n", "No"})) << "the refused key changed nothing";
    EXPECT_EQ(field->text(), "NO");
    // The handler rewrites the field on each change, and the cursor has to stay where typing left
    // it, or the next letter would land in the wrong place.
    EXPECT_EQ(field->cursorPosition(), 2);
    // Text that comes in without a key press, as from a paste, must raise the change as well; the
    // capitals prove that the handler ran.
    field->insert(" pasted");
    EXPECT_EQ(f.list.Cell(1, 0), "NO PASTED");

    // The program writes the cell, then the row is left: the field closing
    // does not bring its own text back.
    f.list.setCell(1, 0, "Put back");
    f.list.setListIndex(2);
    // Gives the event loop a chance to finish closing the field before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(f.list.cellEditor(), nullptr);
    EXPECT_EQ(rows(f.list), (QStringList{"One", "Put back", "Three", "Four"}));
    // Just the two assigned indexes: neither typing nor writing the cell counts as a change of
    // selection.
    EXPECT_EQ(f.changes, (QList<int>{1, 2}));
}

namespace {

// A list of folders whose children are named after them, "A" opening on
// "A.1", "A.2" and a folder "A.sub", with each expansion recorded.
struct FolderFixture
{
    FolderFixture() : list(&parent)
    {
        list.AddFolder("A");
        list.AddRow("plain");
        list.AddFolder("B");
        // While this handler runs, AddRow and AddFolder put their rows under the folder being
        // opened and not at the end of the list. The name is read first, and the depth check stops
        // "A.sub" from holding yet another folder.
        list.onExpandRow = [this](int row) {
            expanded << row;
            const QString name = list.List(row);
            list.AddRow(name + ".1");
            list.AddRow(name + ".2");
            if (list.RowDepth(row) == 0)
                list.AddFolder(name + ".sub");
        };
        list.onChange = [this] { changes << list.ListIndex(); };
    }
    QWidget parent;
    Listbox list;
    QList<int> expanded;
    QList<int> changes;
};

} // namespace

TEST(Listbox, AFolderRowTakesTheRowsAddedWhileItOpensAndDropsThemWhenItCloses)
{
    FolderFixture f;
    EXPECT_EQ(rows(f.list), (QStringList{"A", "plain", "B"}));
    EXPECT_TRUE(f.list.RowIsFolder(0));
    EXPECT_FALSE(f.list.RowIsFolder(1));
    EXPECT_FALSE(f.list.Expanded(0));

    // The rows are there when the write returns, right below their folder.
    f.list.setExpanded(2, true);
    EXPECT_EQ(f.expanded, (QList<int>{2}));
    EXPECT_EQ(rows(f.list), (QStringList{"A", "plain", "B", "B.1", "B.2", "B.sub"}));
    EXPECT_EQ(f.list.LastIndex(), 5);
    // Row 5 is "B.sub", itself added by the expansion just before. It lies one level down, so it
    // gets two plain rows and no folder.
    f.list.setExpanded(5, true); // a folder inside a folder
    EXPECT_EQ(rows(f.list), (QStringList{"A", "plain", "B", "B.1", "B.2", "B.sub", "B.sub.1", "B.sub.2"}));
    EXPECT_EQ(f.list.RowDepth(6), 2);
    // Opening "A" puts three rows above "plain", so "B" goes from row 2 to row 5 and stays open
    // with all its children.
    f.list.setExpanded(0, true);
    EXPECT_EQ(rows(f.list), (QStringList{"A", "A.1", "A.2", "A.sub", "plain", "B", "B.1", "B.2", "B.sub",
                                         "B.sub.1", "B.sub.2"}));
    EXPECT_EQ(f.list.RowDepth(5), 0);
    EXPECT_EQ(f.list.RowDepth(1), 1);

    // Writing the state it has, or writing it on a plain row, does nothing.
    f.list.setExpanded(0, true);
    f.list.setExpanded(4, true);
    // The numbers are those shown when each folder opened: "B" at 2, "B.sub" at 5, "A" at 0. The
    // two writes just above added none.
    EXPECT_EQ(f.expanded, (QList<int>{2, 5, 0}));

    // Selected, a child goes with its folder, and the list says so once.
    f.list.setListIndex(9);
    EXPECT_EQ(f.list.Text(), "B.sub.1");
    f.changes.clear();
    f.list.setExpanded(5, false);
    EXPECT_EQ(rows(f.list), (QStringList{"A", "A.1", "A.2", "A.sub", "plain", "B"}));
    EXPECT_EQ(f.changes, (QList<int>{-1}));
    EXPECT_FALSE(f.list.Expanded(5));

    // Opened again, it asks for its rows again.
    f.list.setExpanded(5, true);
    // Six rows plus three, not five: "B.sub" is made anew by the handler and is closed, although
    // it was open when "B" was shut.
    EXPECT_EQ(f.list.ListCount(), 9);
    EXPECT_EQ(f.expanded, (QList<int>{2, 5, 0, 5}));
}

TEST(Listbox, FolderRowsKeepTagsAndAnswerByTheirShownNumber)
{
    FolderFixture f;
    // Set while "B" is at row 2, to see whether the tag stays with the row or with the number.
    f.list.setRowTag(2, QStringLiteral("tag of B"));
    f.list.setExpanded(0, true);
    // "B" moved down by the three children of "A"; its tag moved with it.
    EXPECT_EQ(f.list.List(5), "B");
    EXPECT_EQ(std::any_cast<QString>(f.list.RowTag(5)), "tag of B");
    EXPECT_FALSE(f.list.RowTag(1).has_value());

    // Row 2 is now a child, so texts, selection and writes have to use shown numbers and not
    // positions among the top-level rows.
    f.list.setListIndex(2);
    EXPECT_EQ(f.list.ListIndex(), 2);
    EXPECT_EQ(f.list.Text(), "A.2");
    f.list.setCell(2, 0, "renamed");
    EXPECT_EQ(f.list.Cell(2, 0), "renamed");
    f.list.RemoveRow(0); // a folder goes with its children
    EXPECT_EQ(rows(f.list), (QStringList{"plain", "B"}));
    // Two rows are left, so 2 and 7 are both out of range. A bad number throws, in contrast to
    // expanding an existing plain row, which is quietly ignored.
    EXPECT_THROW(f.list.RowIsFolder(2), OutOfBoundsException);
    EXPECT_THROW(f.list.setExpanded(7, true), OutOfBoundsException);

    // A row inserted before a child becomes that child's sibling.
    f.list.setExpanded(1, true);
    // With "B" open at row 1, row 3 is "B.2", so the new row goes under "B" at depth 1 and not to
    // the top level.
    f.list.InsertRow(3, "inserted");
    EXPECT_EQ(rows(f.list), (QStringList{"plain", "B", "B.1", "inserted", "B.2", "B.sub"}));
    EXPECT_EQ(f.list.RowDepth(3), 1);
    f.list.DeleteAllRows();
    EXPECT_EQ(f.list.ListCount(), 0);
}

TEST(Listbox, TheUserOpensAndClosesAFolderRowThroughTheSameRoad)
{
    FolderFixture f;
    auto *tree = static_cast<QTreeWidget *>(f.list.widget());
    tree->expandItem(tree->topLevelItem(2)); // what a click on the arrow does
    EXPECT_EQ(f.expanded, (QList<int>{2}));
    EXPECT_TRUE(f.list.Expanded(2));
    // Three rows plus the three children. The handler ran just as for setExpanded, and collapsing
    // drops the children again.
    EXPECT_EQ(f.list.ListCount(), 6);
    tree->collapseItem(tree->topLevelItem(2));
    EXPECT_FALSE(f.list.Expanded(2));
    EXPECT_EQ(f.list.ListCount(), 3);

    // A double click is the program's to answer; it opens nothing by itself.
    int doubleClicks = 0;
    f.list.onDoubleClick = [&] { ++doubleClicks; };
    tree->show();
    f.list.setListIndex(0);
    const QRect cell = tree->visualItemRect(tree->topLevelItem(0));
    // The full order in which Qt reports a double click; the releases carry no pressed button.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, cell.center(), tree->viewport()->mapToGlobal(cell.center()), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
    }
    EXPECT_EQ(doubleClicks, 1);
    // QTreeWidget opens an item on a double click by default, so the list has to switch that off
    // for this to hold.
    EXPECT_FALSE(f.list.Expanded(0));
}

TEST(Listbox, ARequiredSelectionStaysWhenTheUserClicksBelowTheRows)
{
    for (bool required : {false, true}) {
        SCOPED_TRACE(required);
        Fixture f;
        f.list.setRequiresSelection(required);
        auto *tree = static_cast<QTreeWidget *>(f.list.widget());
        tree->resize(200, 300);
        tree->show();
        f.list.setListIndex(1);
        // The list is 300 high and its four rows end well above 280, so the click meets no item.
        const QPoint below(20, 280); // under the four rows
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, below, tree->viewport()->mapToGlobal(below), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        // A click on empty space normally clears the selection; with a required selection row 1
        // has to stay.
        EXPECT_EQ(f.list.ListIndex(), required ? 1 : -1);
    }
}
