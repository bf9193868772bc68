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
        fileModule = fileModuleState();
        fileModule.theDoc = hostedDocument(loaded.data(), loaded.data());
        fileModule.xmlDoc = XmlDocument();
        fileModule.xmlDoc.LoadXml(convertXML2Entity(stripBadXMLChars(xml)));
        readVersionXML(findNode(QStringLiteral("Version"), true));
        qvFileFormatQVLight_1p0 format;
        format.fileReadSequence(format);
        completeLoadedDocument(*loaded, format.storesPlainSections());
        return loaded.data();
    }

    static QByteArray lightDocument(const QByteArray &inside)
    {
        return "<root><Version platform=\"Mac\" version=\"1.0\" product=\"Quovelle Light\"/>" + inside +
               "</root>";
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
