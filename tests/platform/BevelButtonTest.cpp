/*
 * Checks when a bevel button's value changes and what its action handler sees at that moment,
 * first for pushes and then for choices from its menu. The handlers record the value they read
 * while running, so the tests also fix an order: the new value must be in place before onAction is
 * called.
 */
#include "platform/BevelButton.h"

#include <gtest/gtest.h>
#include <vector>
#include <QAction>
#include <QList>
#include <QMenu>
#include <QWidget>

namespace {

TEST(BevelButton, ValueChangesByClickOnlyWhenTheButtonToggles)
{
    struct Case
    {
        bool toggles;
        bool enabled;
        QList<bool> valuesSeenByAction;
        bool finalValue;
    };
    // A toggling button goes from false to true and back over two pushes, so the handler sees
    // true, then false. A disabled one raises no action at all.
    const Case cases[] = {
        {false, true, {false, false}, false},
        {true, true, {true, false}, false},
        {true, false, {}, false},
    };
    for (const Case &c : cases) {
        QWidget parent;
        BevelButton button(&parent);
        button.setToggles(c.toggles);
        button.setEnabled(c.enabled);
        QList<bool> seen;
        button.onAction = [&] { seen << button.Value(); };
        button.Push();
        button.Push();
        EXPECT_EQ(seen, c.valuesSeenByAction) << c.toggles << c.enabled;
        EXPECT_EQ(button.Value(), c.finalValue);
    }

    // The pressed look set by the program stays through a click.
    QWidget parent;
    BevelButton button(&parent);
    button.setValue(true);
    button.Push();
    EXPECT_TRUE(button.Value());
}

TEST(BevelButton, ChoosingAMenuRowSetsMenuValueAndRaisesAction)
{
    QWidget parent;
    BevelButton button(&parent);
    EXPECT_FALSE(button.HasMenu());
    button.AddRow("first");
    button.AddRow("second");
    EXPECT_TRUE(button.HasMenu());
    EXPECT_EQ(button.MenuCount(), 2);
    EXPECT_EQ(button.MenuRow(1), "second");
    QList<int> seen;
    button.onAction = [&] { seen << button.MenuValue(); };
    struct Case
    {
        int row;
        bool enabled;
        QList<int> seen;
    };
    // Rows count from 0, so with two rows both 2 and -1 are out of range and raise no action. Row
    // 1 is valid but ignored while the button is disabled.
    const Case cases[] = {{1, true, {1}}, {0, true, {0}}, {2, true, {}}, {-1, true, {}}, {1, false, {}}};
    for (const Case &c : cases) {
        seen.clear();
        button.setEnabled(c.enabled);
        button.chooseMenuRow(c.row);
        // Compared element by element: two empty lists need not share a buffer.
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), std::vector<int>(c.seen.begin(), c.seen.end()))
            << c.row << c.enabled;
    }
    // The menu's own rows do the same as a choice.
    button.setEnabled(true);
    seen.clear();
    // Triggering the menu's second action must give row 1, so the actions have to stay in row
    // order.
    button.widget()->findChild<QMenu *>()->actions().at(1)->trigger();
    EXPECT_EQ(seen, QList<int>{1});
}

} // namespace
