// The Light format read into a window: the window keeps its own toolbar.
// Its reading into a bare model is in model/LightFormatTest.cpp.
#include "storageFixture.h"

#include "platform/XmlDocument.h"
#include "storage/documentDefaults.h"
#include "storage/qvFileFormatQVLight_1p0.h"

namespace {

// What the document driver does around the Light format: a parsed tree
// read by the format's sequence into a window.
class LightFormatTest : public StorageTest
{
protected:
    docWindow *readLight(const QByteArray &xml)
    {
        loaded = Window::create<docWindow>();
        readLightInto(*loaded, loaded->storageHost(), xml);
        return loaded.data();
    }
};

TEST_F(LightFormatTest, TheToolbarTheFileNamesIsNotApplied)
{
    QPointer<docWindow> fresh = Window::create<docWindow>();
    const bool shown = fresh->gToolbar;
    const int view = fresh->toolbarCanvasView();
    fresh->closeWithoutAsking();
    for (const QByteArray &toolbar : {QByteArray("ON&#9;2"), QByteArray("OFF&#9;1")}) {
        docWindow *back = readLight(lightDocument("<Misc toolbar=\"" + toolbar + "\"/>"));
        EXPECT_EQ(back->gToolbar, shown);
        EXPECT_EQ(back->toolbarCanvasView(), view);
        back->closeWithoutAsking();
    }
}

} // namespace
