// The credits band of the About box: two points a step, back at the right
// edge once the line has wholly left the band.
#include "app/AboutBox.h"
#include "app/ScrollingCanvasClass2.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

TEST(AboutBoxTest, ThePassOfTheCreditsTakesTheBandAndTheLine)
{
    for (const QString &text : {QString(), QStringLiteral("Special thanks to everyone")}) {
        SCOPED_TRACE(text.toStdString());
        QWidget band;
        ScrollingCanvasClass2 canvas(&band);
        canvas.setGeometry(0, 0, AboutBox::kWidth, 16);
        canvas.setText(text);
        canvas.onOpen();
        EXPECT_EQ(canvas.x, AboutBox::kWidth);
        const int width = canvas.textWidth();
        // The smallest whole number of steps not below (400 + width) / 2.
        const int steps = (AboutBox::kWidth + width + 1) / 2;
        for (int i = 1; i < steps; ++i) {
            canvas.animate();
            ASSERT_EQ(canvas.x, AboutBox::kWidth - 2 * i);
        }
        canvas.animate();
        EXPECT_EQ(canvas.x, AboutBox::kWidth);
    }
}

} // namespace
