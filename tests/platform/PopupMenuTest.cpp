/*
 * Drives a PopupMenu through its rows, selection, tags and pointer callbacks. Rows count from 0, a
 * separator takes a number but cannot be selected, and -1 means no selection. Each test or table
 * case that needs a clean start builds its own Menu, whose onChange records the index it sees.
 * Pointer tests send events straight to the widget, and the last one also lets the event loop run
 * so that a delayed exit can arrive.
 */
#include "platform/PopupMenu.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QStringList>
#include <QWidget>

namespace {

// Rows "a", a separator, "b", "c", with the changes counted.
struct Menu
{
    Menu()
    {
        popup.AddRow("a");
        popup.AddSeparator();
        popup.AddRow("b");
        popup.AddRow("c");
        // The callback reads ListIndex itself, so the new selection must be in place before it
        // runs. It holds this object's address, so a Menu must not be copied or moved.
        popup.onChange = [this] { changes << popup.ListIndex(); };
    }
    // Declared before popup, which takes its address; members are built in this order and
    // destroyed in reverse.
    QWidget parent;
    PopupMenu popup{&parent};
    QList<int> changes;
};

TEST(PopupMenu, InsertedRowsKeepTheSelectedRowSelected)
{
    struct Case
    {
        int selected;
        int at;
        int selectedAfter;
        QStringList rows;
    };
    // An insertion at or before the selected row moves the index up by one: 3 becomes 4 for an
    // insertion at 1, and 2 becomes 3 for one at 2. A later one leaves it alone, and position 9 in
    // a menu of 4 rows appends.
    const Case cases[] = {
        {3, 1, 4, {"a", "x", "", "b", "c"}},
        {0, 1, 0, {"a", "x", "", "b", "c"}},
        {2, 2, 3, {"a", "", "x", "b", "c"}},
        {-1, 9, -1, {"a", "", "b", "c", "x"}},
    };
    for (const Case &c : cases) {
        Menu m;
        m.popup.setListIndex(c.selected);
        // Selecting the row recorded a change of its own; only what the insertion causes should be
        // counted.
        m.changes.clear();
        m.popup.InsertRow(c.at, "x");
        QStringList rows;
        for (int row = 0; row < m.popup.ListCount(); ++row)
            rows << m.popup.List(row);
        EXPECT_EQ(rows, c.rows) << c.at;
        EXPECT_EQ(m.popup.ListIndex(), c.selectedAfter) << c.at;
        // The index may have moved, but the same row is selected, so no change is reported.
        EXPECT_TRUE(m.changes.isEmpty()) << c.at;
    }
}

TEST(PopupMenu, AddingRowsSelectsNoneAndSeparatorsCountAsRows)
{
    Menu m;
    EXPECT_EQ(m.popup.ListIndex(), -1);
    EXPECT_EQ(m.popup.Text(), "");
    EXPECT_EQ(m.popup.ListCount(), 4);
    EXPECT_EQ(m.popup.List(1), "");
    EXPECT_EQ(m.popup.List(2), "b");
    EXPECT_TRUE(m.changes.isEmpty());

    // Rows added to a menu with a selection leave it where it was.
    m.popup.setListIndex(2);
    m.popup.AddRow("d");
    EXPECT_EQ(m.popup.Text(), "b");
    EXPECT_EQ(m.changes, QList<int>{2});
}

TEST(PopupMenu, ChangeFiresForEveryNewSelectionAndOnlyThen)
{
    struct Step
    {
        int select;
        int expectedIndex;
        bool change;
    };
    const Step steps[] = {
        {0, 0, true},                                 // the program's selection counts
        {0, 0, false},                                // the same row again is no change
        {1, -1, true},                                // a separator selects none
        {-1, -1, false}, {3, 3, true}, {9, -1, true}, // a row that is not there selects none
    };
    Menu m;
    int expectedChanges = 0;
    // The steps share one menu, so each starts from the selection the last one left. Row 1 counts
    // as a change because it drops the selection of row 0, while the -1 after it finds nothing
    // left to drop.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.select);
        m.popup.setListIndex(s.select);
        EXPECT_EQ(m.popup.ListIndex(), s.expectedIndex);
        expectedChanges += s.change ? 1 : 0;
        EXPECT_EQ(m.changes.size(), expectedChanges);
    }
}

TEST(PopupMenu, RowTagsStayWithTheirRows)
{
    Menu m;
    m.popup.setRowTag(3, "tag of c");
    EXPECT_EQ(m.popup.RowTag(3), "tag of c");
    EXPECT_EQ(m.popup.RowTag(0), "");
    // A row that does not exist reads like one without a tag.
    EXPECT_EQ(m.popup.RowTag(7), "");
    EXPECT_EQ(m.popup.List(3), "c");
}

TEST(PopupMenu, ThePointerEntersAndLeavesOnce)
{
    Menu m;
    QStringList trace;
    m.popup.onMouseEnter = [&] { trace << "enter"; };
    m.popup.onMouseExit = [&] { trace << "exit"; };
    const auto send = [&](QEvent::Type type) {
        if (type == QEvent::Enter) {
            // Qt 6 hands enter events to widgets as QEnterEvent, which carries positions; a leave
            // event has none.
            QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(m.popup.widget(), &event);
        } else {
            QEvent event(type);
            QCoreApplication::sendEvent(m.popup.widget(), &event);
        }
    };
    send(QEvent::Enter);
    // A repeated enter or leave must not call the callback again.
    send(QEvent::Enter);
    send(QEvent::Leave);
    send(QEvent::Leave);
    EXPECT_EQ(trace, (QStringList{"enter", "exit"}));
}

TEST(PopupMenu, ThePointerStaysOverTheMenuWhileItsRowsAreOpen)
{
    Menu m;
    m.parent.setGeometry(400, 400, 200, 100);
    m.popup.widget()->setGeometry(10, 10, 120, 24);
    m.parent.show();
    // The real cursor is placed clear of the window, which starts at (400, 400), so it is not over
    // the menu when the rows close.
    QCursor::setPos(5, 5);
    QStringList trace;
    m.popup.onMouseEnter = [&] { trace << "enter"; };
    m.popup.onMouseExit = [&] { trace << "exit"; };
    m.popup.onChange = [&] { trace << "change"; };
    auto *combo = qobject_cast<QComboBox *>(m.popup.widget());
    ASSERT_NE(combo, nullptr);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(combo, &enter);
    combo->showPopup();
    QEvent leave(QEvent::Leave);
    // This leave arrives while the rows are open and must be held back.
    QCoreApplication::sendEvent(combo, &leave);
    EXPECT_EQ(trace, QStringList{"enter"});

    // The rows close, then the row chosen outside the menu is selected:
    // the pointer leaves only after that choice.
    combo->hidePopup();
    m.popup.setListIndex(3);
    // Gives queued events their turn, so the delayed exit is in the trace before it is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(trace, (QStringList{"enter", "change", "exit"}));
}

} // namespace
