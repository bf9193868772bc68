/*
 * Checks how a timer's mode drives its action and how long the timer lives. Each test sets the
 * action or the owner first, then the mode that starts the ticking, and the firing tests wait on a
 * condition through waitUntil.
 */
#include "FrameworkFixture.h"

#include "platform/Timer.h"

namespace {

using TimerTest = FrameworkTest;

TEST_F(TimerTest, SingleFiresOnceAndMultipleKeepsFiring)
{
    struct Case
    {
        Timer::TimerMode mode;
        int atLeast;
        Timer::TimerMode after;
    };
    for (const Case &c :
         {Case{Timer::ModeSingle, 1, Timer::ModeOff}, Case{Timer::ModeMultiple, 3, Timer::ModeMultiple}}) {
        Timer timer;
        int fired = 0;
        timer.onAction = [&] { ++fired; };
        timer.setPeriod(1);
        timer.setMode(c.mode);
        EXPECT_TRUE(waitUntil([&] { return fired >= c.atLeast; }));
        EXPECT_EQ(timer.Mode(), c.after);
        if (c.mode == Timer::ModeSingle) {
            // Once off it stays quiet, even after the next tick would have come.
            waitUntil([] { return false; }, 30);
            EXPECT_EQ(fired, 1);
        }
    }
}

TEST_F(TimerTest, SingleActionMayArmItselfAgain)
{
    Timer timer;
    int fired = 0;
    // Runs three times: firings 1 and 2 arm the timer again, the third leaves it off. Switching
    // the timer off after the action had run would undo the rearming.
    timer.onAction = [&] {
        if (++fired < 3)
            timer.setMode(Timer::ModeSingle);
    };
    timer.setPeriod(1);
    timer.setMode(Timer::ModeSingle);
    EXPECT_TRUE(waitUntil([&] { return fired == 3; }));
}

TEST_F(TimerTest, TimerEndsWithItsWindow)
{
    TestApp app;
    Window *window = Window::create<TracingWindow>("owner");
    const QPointer<Timer> timer = new Timer(window);
    timer->setMode(Timer::ModeMultiple);
    window->Close();
    flushDeletes();
    // The QPointer turns null once the timer object is destroyed, so the test itself deletes
    // nothing.
    EXPECT_TRUE(timer.isNull());
}

} // namespace
