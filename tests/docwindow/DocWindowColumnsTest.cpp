/*
 * Works the splitter between the section list and the text area by calling its mouse handlers
 * directly, then compares the geometry of the widgets around it. A gesture is a press, perhaps a
 * drag, then a release. The time between press and release decides whether the list is hidden or
 * shown, or the dragged column is laid out by adjustColumns. The column, the last drag position
 * and the collapsed flag live in the window and carry over from one gesture to the next, so tests
 * reset them or take a new window.
 */
#include "docWindowFixture.h"

#include "core/applicationResources.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/MouseCursor.h"
#include "platform/Sound.h"
#include "storage/documentHost.h"

#include <QFrame>
#include <QWidget>

namespace {

// Left edge of the splitter in a newly created window; the dragged positions below are worked out
// from it.
constexpr int kFirstColumn = 139;

// Geometry of everything a column change or a collapse may move.
struct Columns
{
    QRect list, moveBar, text;
    std::array<QRect, 6> buttons;
    // Compares all nine rectangles, so one check shows whether anything moved.
    bool operator==(const Columns &) const = default;
};

Columns columnsOf(const docWindow &w)
{
    Columns c{w.topicsList->widget()->geometry(),
              w.moveBar->widget()->geometry(),
              w.wpText->widget()->geometry(),
              {}};
    for (size_t i = 0; i < c.buttons.size(); ++i)
        c.buttons[i] = w.sectionCanvas[i]->widget()->geometry();
    return c;
}

} // namespace

class DocWindowColumnsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        showHintsWhole();
    }

    void TearDown() override
    {
        // The collapsing test installs a player that refers to a counter local to its loop, so the
        // player must not outlive the test.
        Sound::setPlayer({});
        DocWindowTest::TearDown();
    }

    // A failed assertion ends this helper, not the test that called it.
    void press() { ASSERT_TRUE(w->moveBar->onMouseDown(5, 5)); }
    void dragTo(int x) { w->moveBar->onMouseDrag(x, 5); }
    // A release the given number of ticks after the press, with the clock
    // held so that no tick passes between the two.
    void releaseAfter(int ticks)
    {
        Application::setTestTicks(Application::Ticks());
        // Moves the press back in time instead of waiting, so this has to come after press(). The
        // held clock matters at the limit: one more tick would turn a click of 9 into a drag of
        // 10.
        w->clickTime = Application::Ticks() - ticks;
        w->moveBar->onMouseUp(0, 0);
        Application::setTestTicks(std::nullopt);
    }

    // The layout adjustColumns gives column in the window as created.
    void expectColumn(int column)
    {
        // For column 139 in a content width of 630, the list is 138 wide and the text area starts
        // at 154 with a width of 630 - 154 - 5 = 471.
        EXPECT_EQ(w->oldColumn, column);
        EXPECT_EQ(w->topicsList->widget()->width(), column - (-1) - 2);
        EXPECT_EQ(w->moveBar->Left(), column);
        EXPECT_EQ(w->wpText->widget()->x(), column + 15);
        EXPECT_EQ(w->wpText->widget()->width(), w->contentWidth() - (column + 15) - 5);
    }
};

TEST_F(DocWindowColumnsTest, TheWindowOpensWithTheSplittersOwnColumn)
{
    EXPECT_EQ(w->oldX, kFirstColumn);
    expectColumn(kFirstColumn);
    EXPECT_FALSE(w->listCollapsed);
    EXPECT_FALSE(w->dragGuideColumn());
}

TEST_F(DocWindowColumnsTest, AShortReleaseTogglesTheListAndALongOneEndsTheDrag)
{
    struct Case
    {
        const char *name;
        int ticks;
        std::optional<int> dragX;
        bool collapsed;
        int column;
    };
    // Nine ticks still make a click and ten do not, whether or not the pointer moved. A drag to
    // 111 asks for 139 + 111 = 250; when a click ends it, oldColumn keeps the 250 although the
    // list is hidden instead.
    const Case cases[] = {
        {"click", 9, std::nullopt, true, kFirstColumn},
        {"click while the pointer moved", 9, 111, true, 250},
        {"drag", 10, 111, false, 250},
        {"long press, no move", 10, std::nullopt, false, kFirstColumn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new window, as the collapsed state and the column would carry over.
        w->closeWithoutAsking();
        w = Window::create<docWindow>();
        const Columns before = columnsOf(*w);
        press();
        if (c.dragX)
            dragTo(*c.dragX);
        releaseAfter(c.ticks);
        EXPECT_EQ(w->listCollapsed, c.collapsed);
        EXPECT_FALSE(w->dragGuideColumn());
        EXPECT_EQ(w->oldColumn, c.column);
        if (c.collapsed) {
            // The list went out of the window whole; nothing was laid out anew.
            EXPECT_EQ(w->topicsList->widget()->x(), before.list.x() - before.list.width());
            // Still 138 after the drag to 250, where a new layout would have made the list 249
            // wide.
            EXPECT_EQ(w->topicsList->widget()->width(), before.list.width());
        } else {
            expectColumn(c.column);
        }
    }
}

TEST_F(DocWindowColumnsTest, DragGuidesStopAtTheSmallestColumnAndHalfTheWidth)
{
    struct Case
    {
        const char *name;
        int x;
        // Empty when no guides are drawn. Otherwise it is 139 + x kept between 122 and half the
        // content width, 630 / 2 = 315: x = -130 asks for 9 and gets 122, x = 300 asks for 439 and
        // gets 315.
        std::optional<int> guide;
    };
    // The splitter's left is 139; x is measured from it.
    const Case cases[] = {
        {"where it stands: nothing drawn", 0, std::nullopt},
        {"a little right", 61, 200},
        {"far left", -130, 122},
        {"just above the smallest", -16, 123},
        {"past the middle", 300, 315},
        {"at the middle", 176, 315},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The drag before left both values at its own guide, so they go back to the splitter's
        // real place.
        w->oldX = w->oldColumn = kFirstColumn;
        press();
        dragTo(c.x);
        EXPECT_EQ(w->dragGuideColumn(), c.guide);
        if (c.guide) {
            EXPECT_EQ(w->oldColumn, *c.guide);
            EXPECT_EQ(w->oldX, *c.guide);
            // Nothing moves while the guides show.
            EXPECT_EQ(w->moveBar->Left(), kFirstColumn);
            int shown = 0;
            // Finds the guides among the window's frames by being visible and 2 wide. They stand 6
            // left and 10 right of the column, so a guide at 200 shows lines at 194 and 210.
            for (QFrame *guide : w->contentWidget()->findChildren<QFrame *>()) {
                if (!guide->isHidden() && guide->width() == 2) {
                    ++shown;
                    EXPECT_TRUE(guide->x() == *c.guide - 6 || guide->x() == *c.guide + 10) << guide->x();
                    EXPECT_EQ(guide->y(), w->moveBar->Top());
                    EXPECT_EQ(guide->height(), w->moveBar->Height() - 2);
                }
            }
            EXPECT_EQ(shown, 2);
        }
        releaseAfter(10);
        EXPECT_FALSE(w->dragGuideColumn());
        expectColumn(c.guide.value_or(kFirstColumn));
        // The next case measures x from the splitter's left, so that must be 139 again.
        w->adjustColumns(kFirstColumn);
    }
}

TEST_F(DocWindowColumnsTest, AdjustColumnsKeepsTheListAndTheTextAreaUsable)
{
    // The upper limit below rests on this width: 630 - (490 + 15) - 5 leaves the text area exactly
    // 120, so 491 is brought back to 490.
    ASSERT_EQ(w->contentWidth(), 630);
    struct Case
    {
        int asked;
        int applied;
    };
    const Case cases[] = {
        {50, 122},
        {121, 122},
        {122, 122},
        {200, 200},
        // Past half the width is no limit here, only a text area too narrow.
        {400, 400},
        {490, 490},
        {491, 490},
        {5000, 490},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        w->adjustColumns(c.asked);
        expectColumn(c.applied);
        EXPECT_GE(w->wpText->widget()->width(), 120);
    }
}

TEST_F(DocWindowColumnsTest, CollapsingAndExpandingRestoresEveryPlace)
{
    for (const bool clickSound : {false, true}) {
        SCOPED_TRACE(clickSound);
        gClickSound = clickSound;
        int played = 0;
        Sound::setPlayer([&played](const QByteArray &) { ++played; });
        w->adjustColumns(200);
        const Columns expanded = columnsOf(*w);
        // All parts shift by the list's width, 199 for column 200.
        const int d = expanded.list.width();

        // The flag is set first, and changeCollapsedState then moves the parts to match it.
        w->listCollapsed = true;
        w->changeCollapsedState();
        const Columns collapsed = columnsOf(*w);
        EXPECT_EQ(collapsed.list.translated(d, 0), expanded.list);
        for (size_t i = 0; i < expanded.buttons.size(); ++i)
            EXPECT_EQ(collapsed.buttons[i].translated(d, 0), expanded.buttons[i]) << i;
        EXPECT_EQ(collapsed.moveBar.translated(d, 0), expanded.moveBar);
        // The text area's left edge moves while its right edge stays, so it gains the list's
        // width; the buttons and the splitter shift without changing size.
        EXPECT_EQ(collapsed.text.x(), expanded.text.x() - d);
        EXPECT_EQ(collapsed.text.right(), expanded.text.right());

        // Collapsed, neither a layout nor a drag moves anything.
        w->adjustColumns(300);
        press();
        dragTo(100);
        EXPECT_FALSE(w->dragGuideColumn());
        releaseAfter(10);
        EXPECT_EQ(columnsOf(*w), collapsed);
        EXPECT_TRUE(w->listCollapsed);

        press();
        releaseAfter(0);
        EXPECT_FALSE(w->listCollapsed);
        EXPECT_EQ(columnsOf(*w), expanded);
        // One sound for collapsing and one for expanding; the layout, the drag and the long
        // release in between play none.
        EXPECT_EQ(played, clickSound ? 2 : 0);
    }
}

TEST_F(DocWindowColumnsTest, TheSplittersHoverTellsWhatAClickWillDo)
{
    struct Case
    {
        bool collapsed;
        std::shared_ptr<MouseCursor> cursor;
        QString hint;
    };
    const Case cases[] = {
        {false, moveColumnCursor(), "Drag to change width of section list. Click to hide the Section List."},
        {true, fingerCursor(), "Click to show the Section List."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.collapsed);
        // Were the cursor null on both sides, the comparison below would pass without showing
        // anything.
        ASSERT_NE(c.cursor, nullptr);
        w->listCollapsed = c.collapsed;
        w->moveBar->onMouseEnter();
        // Compares pointers, so the splitter must use the very cursor object that the table holds.
        EXPECT_EQ(w->moveBar->MouseCursor(), c.cursor);
        EXPECT_EQ(w->infoText(), c.hint);
        w->moveBar->onMouseExit();
        ASSERT_NE(w->moveBar->MouseCursor(), nullptr);
        EXPECT_EQ(w->moveBar->MouseCursor()->ToQCursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(w->infoText(), QString());
    }
}

TEST_F(DocWindowColumnsTest, AClickOnTheSplitterTellsWhatTheNextClickWillDo)
{
    w->moveBar->onMouseEnter();
    // The pointer stays on the splitter and no new enter event comes, so the click itself has to
    // renew the hint and the cursor.
    press();
    releaseAfter(0);
    ASSERT_TRUE(w->listCollapsed);
    EXPECT_EQ(w->infoText(), "Click to show the Section List.");
    EXPECT_EQ(w->moveBar->MouseCursor(), fingerCursor());
    press();
    releaseAfter(0);
    ASSERT_FALSE(w->listCollapsed);
    EXPECT_EQ(w->infoText(), "Drag to change width of section list. Click to hide the Section List.");
}

TEST_F(DocWindowColumnsTest, ATextAreaNarrowerThanTheListTakesTheColumnFromIt)
{
    w->adjustColumns(400);
    ASSERT_EQ(w->wpText->widget()->width(), 210);
    // The content shrinks from 630 to 552 and takes the text area from 210 to 132, well below the
    // list's 399. That 132 becomes the column, and the text area then gets 552 - (132 + 15) - 5 =
    // 400.
    w->setWidth(w->Width() - 78);
    ASSERT_EQ(w->contentWidth(), documentHost::kMinWidth);
    // Shrunk by its anchors to 132 first, the text area gives the column.
    expectColumn(132);
    EXPECT_EQ(w->wpText->widget()->width(), 400);
}
