// The "Importing RTF" window: where it opens, its bar and how it stops.
#include "docwindow/docWindowFixture.h"

#include "export/rtfProgressWindow.h"

namespace {

class RtfProgressWindowTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        Window::setTestCanPlaceWindows(true);
    }
    void TearDown() override
    {
        Window::setTestCanPlaceWindows(std::nullopt);
        DocWindowTest::TearDown();
    }
};

TEST_F(RtfProgressWindowTest, OpensAStepBelowAndRightOfTheWindowBehindIt)
{
    w->Show();
    w->setLeft(140);
    w->setTop(90);
    class rtfProgressWindow *window = rtfProgressWindow();
    EXPECT_EQ(window->Left(), 160);
    EXPECT_EQ(window->Top(), 110);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Title(), "Importing RTF");
    EXPECT_EQ(window->StaticText2.Text(), "Press Esc to stop");
    // The same window until it closes.
    EXPECT_EQ(rtfProgressWindow(), window);
}

TEST_F(RtfProgressWindowTest, EachReadingGetsAFreshWindowAndEscapeAsksItToStop)
{
    {
        const RtfProgressScope scope;
        ASSERT_NE(scope.bar(), nullptr);
        scope.bar()->setValue(70);
        EXPECT_FALSE(scope.stopRequested());
        rtfProgressWindow::current()->onKeyDown(QString(QChar(27)));
        EXPECT_TRUE(scope.stopRequested());
        // Closing the frame mid-reading is a stop too, not a close.
        EXPECT_FALSE(rtfProgressWindow::current()->Close());
    }
    EXPECT_EQ(rtfProgressWindow::current(), nullptr);

    const RtfProgressScope next;
    ASSERT_NE(next.bar(), nullptr);
    EXPECT_EQ(next.bar()->Value(), 0);
    EXPECT_EQ(next.bar()->Maximum(), 100);
    EXPECT_FALSE(next.stopRequested());
}

} // namespace
