/*
 * Checks that screen 0 exists, that its available area fits its full size, and that indexes -1 and
 * ScreenCount() throw.
 */
#include "platform/Screen.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

TEST(Screen, MainScreenFirstAndAvailableAreaInsideIt)
{
    ASSERT_GE(ScreenCount(), 1);
    const Screen main(0);
    EXPECT_GT(main.AvailableWidth(), 0);
    EXPECT_LE(main.AvailableWidth(), main.Width());
    EXPECT_LE(main.AvailableHeight(), main.Height());
    EXPECT_GE(main.AvailableTop(), main.Top());
    EXPECT_THROW(Screen{ScreenCount()}, OutOfBoundsException);
    EXPECT_THROW(Screen{-1}, OutOfBoundsException);
}
