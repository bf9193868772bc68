// The Misc element shown by the window that opens it: the toolbar and the
// window's place. Its reading into a bare model is in model/miscElementTest.cpp.
#include "storageFixture.h"

#include "platform/Toolbar.h"

// The state is checked in three places that have to agree after a load: the window's flag, the
// canvas being hidden or not, and the view the canvas shows.
TEST_F(StorageTest, TheStoredToolbarStateIsShown)
{
    struct Case
    {
        QByteArray value;
        bool shown;
        int view;
    };
    // "OFF" has no view field and falls back to IconAndText. A view of 9 is held at TextOnly
    // instead of being refused, and the load still succeeds.
    const Case cases[] = {{"on&#9;1", true, Toolbar::IconOnly},
                          {"OFF", false, Toolbar::IconAndText},
                          {"ON&#9;2", true, Toolbar::TextOnly},
                          {"ON&#9;9", true, Toolbar::TextOnly}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.constData());
        ASSERT_EQ(loadText(document13(misc("toolbar=\"" + c.value + "\""))), "");
        EXPECT_EQ(loaded->gToolbar, c.shown);
        EXPECT_EQ(loaded->ToolbarCanvas->isHidden(), !c.shown);
        EXPECT_EQ(loaded->toolbarCanvasView(), c.view);
    }
}

TEST_F(StorageTest, WindowPlacementIsClampedAndTheRowIsOneOfTheDocument)
{
    // Two sections make row 1 the last one. They follow Misc in the document, yet the stored row
    // is still limited by their number.
    const QByteArray twoSections = "<SectionData><Section name=\"a\"/><Section name=\"b\"/></SectionData>";
    struct Case
    {
        QByteArray value;
        int width;
        int height;
        int column;
        int row;
    };
    // A short value is accepted: "10, 20" gives the place alone, so the size falls to the minimum
    // and column and row to 0. Values too large or negative are held at the nearest limit, for
    // example 99999 at kMaxSize.
    const Case cases[] = {
        {"10&#9;20&#9;700&#9;500&#9;180&#9;1", 700, 500, 180, 1},
        {"10&#9;20", documentHost::kMinWidth, documentHost::kMinHeight, 0, 0},
        {"10&#9;20&#9;99999&#9;99999&#9;-5&#9;7", documentHost::kMaxSize, documentHost::kMaxSize, 0, 1},
        {"10&#9;20&#9;700&#9;500&#9;180&#9;-1", 700, 500, 180, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.constData());
        ASSERT_EQ(loadText(document13(misc("windowinfo=\"" + c.value + "\"") + twoSections)), "");
        // The window frame may add to its own minimum, never take from it.
        if (c.width == documentHost::kMinWidth) {
            EXPECT_GE(loaded->Width(), c.width);
            EXPECT_GE(loaded->Height(), c.height);
        } else {
            EXPECT_EQ(loaded->Width(), c.width);
            EXPECT_EQ(loaded->Height(), c.height);
        }
        EXPECT_EQ(loaded->oldColumn, c.column);
        // The load leaves the row here and does not return it, so it must be read before another
        // load replaces it.
        EXPECT_EQ(fileModule.defaultListIndex, c.row);
    }
    // Each load starts from the first row.
    ASSERT_EQ(loadText(document13(twoSections)), "");
    EXPECT_EQ(fileModule.defaultListIndex, 0);
}

TEST_F(StorageTest, ATemplateKeepsItsWindowsPlaceButTakesTheStoredSize)
{
    writeFile("template.qvx", document13(misc("windowinfo=\"300&#9;250&#9;640&#9;480&#9;150&#9;0\"")));
    loaded = Window::create<docWindow>();
    // Set before the load, since the test is whether reading 300 and 250 from the file moves the
    // window.
    loaded->setLeft(40);
    loaded->setTop(60);
    // The last argument, true, reads the file as a template: the stored 640 by 480 is taken but
    // not the stored place.
    ASSERT_EQ(loadTheDocumentXML(loaded, &loaded->storageHost(), fileOf("template.qvx"), true), "");
    EXPECT_EQ(loaded->Left(), 40);
    EXPECT_EQ(loaded->Top(), 60);
    EXPECT_EQ(loaded->Width(), 640);
    EXPECT_EQ(loaded->Height(), 480);
}
