#include "platform/Listbox.h"

#include "platform/RuntimeException.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

namespace {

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
        list.onChange = [this] { changes << list.ListIndex(); };
    }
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
    EXPECT_EQ(f.changes, (QList<int>{1, 1, -1, -1}));
    EXPECT_EQ(f.list.Text(), "");

    // A change of the selection made from outside the program's code.
    f.changes.clear();
    auto *tree = static_cast<QTreeWidget *>(f.list.widget());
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
    f.list.InsertRow(99, "Last");
    EXPECT_EQ(f.list.LastIndex(), 5);
    f.list.setList(0, "First");
    EXPECT_EQ(rows(f.list), (QStringList{"First", "Between", "Two", "Three", "Four", "Last"}));

    f.list.setCellItalic(2, 0, true);
    EXPECT_TRUE(f.list.CellItalic(2, 0));
    EXPECT_FALSE(f.list.CellItalic(3, 0));
    f.list.setRowBackColor(3, Color::FromInteger(0xFFCC00));
    EXPECT_EQ(f.list.RowBackColor(3), Color::FromInteger(0xFFCC00));
    f.list.setRowBackColor(3, std::nullopt);
    EXPECT_EQ(f.list.RowBackColor(3), std::nullopt);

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
        EXPECT_EQ(asked, (QList<int>{landed, -1})) << c.row << "->" << c.newPosition;
        EXPECT_EQ(rows(f.list), c.expected) << c.row << "->" << c.newPosition;
        if (!c.handlerKeeps) {
            EXPECT_EQ(f.list.ListIndex(), landed);
            EXPECT_EQ(f.changes, QList<int>{landed});
        }
    }
}

} // namespace
