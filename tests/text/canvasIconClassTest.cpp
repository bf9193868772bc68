// The section buttons are icon canvases that keep their own greyed state:
// the window paints each by it and refuses a press on a greyed one.
#include "docwindow/docWindowFixture.h"

#include "app/sectionButtonIcons.h"

#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

using CanvasIconClassTest = DocWindowTest;

TEST_F(CanvasIconClassTest, TheSectionButtonsAreIconCanvasesByIndex)
{
    // A canvas built with no parent reports index -1 and starts with both flags false.
    const canvasIconClass lone(nullptr);
    EXPECT_FALSE(lone.disabled);
    EXPECT_FALSE(lone.previouslyDisabled);
    EXPECT_EQ(lone.Index(), -1);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(w->sectionCanvas[size_t(i)], nullptr);
        EXPECT_EQ(w->sectionCanvas[size_t(i)]->Index(), i);
        // The flag on each canvas must agree with what the window computes for the same index, so
        // a canvas with stale state fails here.
        EXPECT_EQ(w->sectionCanvas[size_t(i)]->disabled, w->sectionIconDisabled(i)) << i;
    }
}

TEST_F(CanvasIconClassTest, AGreyedButtonIsPaintedGreyAndRefusesTheClick)
{
    ASSERT_TRUE(makeSectionButtonIcons());
    addSection(QStringLiteral("One"));
    showSection(1);
    w->Show();
    canvasIconClass &duplicate = *w->sectionCanvas[2];
    ASSERT_FALSE(duplicate.disabled);
    const QImage normal = duplicate.widget()->grab().toImage();
    EXPECT_FALSE(duplicate.previouslyDisabled);

    duplicate.disabled = true;
    const QImage greyed = duplicate.widget()->grab().toImage();
    // This is read after the grab because the flag follows the last painting: it was false after
    // the normal one.
    EXPECT_TRUE(duplicate.previouslyDisabled);
    EXPECT_NE(greyed, normal);
    QTest::mouseClick(duplicate.widget(), Qt::LeftButton, {}, QPoint(5, 5));
    // Entry 0 of theText is not a section, hence the minus one: the refused click leaves one
    // section.
    EXPECT_EQ(w->theText.size() - 1, 1);
    EXPECT_FALSE(w->pressed);

    duplicate.disabled = false;
    // The same click at the same point now adds a section, so only the flag had stopped it.
    QTest::mouseClick(duplicate.widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->theText.size() - 1, 2);
    EXPECT_EQ(duplicate.widget()->grab().toImage(), normal);
    EXPECT_FALSE(duplicate.previouslyDisabled);
}

} // namespace
