/*
 * Sets pairs of maximum and value on one ProgressBar and compares what it keeps, what it shows and
 * what the Qt widget holds. The value is kept as given; only the shown one is held between 0 and
 * the maximum.
 */
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>
#include <QProgressBar>
#include <QWidget>

namespace {

TEST(ProgressBar, KeepsTheValueGivenAndDrawsItWithinRange)
{
    struct Case
    {
        int maximum;
        int value;
        int shown;
        int qtMaximum;
    };
    const Case cases[] = {
        {100, 40, 40, 100}, {10, 10, 10, 10}, {10, 25, 10, 10}, {10, -4, 0, 10}, {0, 7, 0, 0}, {-5, 3, 0, 0},
    };
    QWidget parent;
    ProgressBar bar(&parent);
    EXPECT_EQ(bar.Maximum(), 100);
    EXPECT_EQ(bar.Value(), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximum << " " << c.value);
        bar.setMaximum(c.maximum);
        bar.setValue(c.value);
        EXPECT_EQ(bar.Value(), c.value);
        EXPECT_EQ(bar.shownValue(), c.shown);
        // A maximum of exactly 0 means indeterminate; -5 also gives Qt a maximum of 0 but does not
        // count.
        EXPECT_EQ(bar.Indeterminate(), c.maximum == 0);
        const auto *qt = static_cast<QProgressBar *>(bar.widget());
        EXPECT_EQ(qt->maximum(), c.qtMaximum);
        EXPECT_EQ(qt->minimum(), 0);
        // Qt's own value is compared only when there is a real range.
        if (c.qtMaximum > 0) {
            EXPECT_EQ(qt->value(), c.shown);
        }
    }
    // A new maximum redraws the value that was kept, not the one clamped.
    bar.setMaximum(10);
    bar.setValue(25);
    bar.setMaximum(40);
    EXPECT_EQ(static_cast<QProgressBar *>(bar.widget())->value(), 25);
}

} // namespace
