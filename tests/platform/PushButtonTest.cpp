#include "platform/PushButton.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

TEST(PushButton, PushActsLikeAClick)
{
    QWidget parent;
    PushButton button(&parent);
    int actions = 0;
    button.onAction = [&] { ++actions; };
    button.Push();
    EXPECT_EQ(actions, 1);

    button.setEnabled(false);
    button.Push();
    EXPECT_EQ(actions, 1);

    // Roles are the window's to act on; setting them clicks nothing.
    button.setEnabled(true);
    button.setCancel(true);
    button.setDefault(true);
    EXPECT_TRUE(button.Cancel());
    EXPECT_TRUE(button.Default());
    EXPECT_EQ(actions, 1);
}

} // namespace
