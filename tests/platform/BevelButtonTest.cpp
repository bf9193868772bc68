#include "platform/BevelButton.h"

#include <gtest/gtest.h>
#include <QList>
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

} // namespace
