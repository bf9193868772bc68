/*
 * Sets properties on a StaticText and reads them back from the QLabel behind it. Text() must
 * return the string as it was given, while the label shows CR and CR LF as LF.
 */
#include "platform/StaticText.h"
#include "platform/EditField.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QWidget>

namespace {

TEST(StaticText, KeepsTheSystemTextAndShowsDesktopLines)
{
    QWidget parent;
    StaticText label(&parent);
    label.setText("Saving\rChapter 3\r\nDone");
    EXPECT_EQ(label.Text(), "Saving\rChapter 3\r\nDone");
    const auto *qt = static_cast<QLabel *>(label.widget());
    EXPECT_EQ(qt->text(), "Saving\nChapter 3\nDone");

    label.setTextFont("SmallSystem");
    label.setTextSize(0);
    // For size 0 the expected font is whatever drawingFont chooses, not a literal zero.
    EXPECT_EQ(qt->font().family(), drawingFont("SmallSystem", 0).family());
    EXPECT_EQ(qt->font().pointSizeF(), drawingFont("SmallSystem", 0).pointSizeF());
    label.setTextSize(18);
    EXPECT_EQ(qt->font().pointSize(), 18);

    label.setMultiLine(true);
    EXPECT_TRUE(qt->wordWrap());
    label.setTextAlign(StaticText::AlignRight);
    EXPECT_TRUE(qt->alignment() & Qt::AlignRight);
}

} // namespace
