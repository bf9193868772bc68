// The container format opened into a window: what fails the open, and the
// palette's order for a document that brings styles. Its reading into a bare
// model is in model/ContainerFormatTest.cpp.
#include "storageFixture.h"

#include "containerEntries.h"
#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/pSnippetClass.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "storage/compatibilityModule.h"
#include "storage/containerModule.h"

namespace {

// Every style made here has the same font and fkey, so the name alone tells two of them apart and
// decides the order the tests look for.
std::shared_ptr<styleClass> makeNamedStyle(const QString &name)
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = QStringLiteral("Times");
    style->fkey = -1;
    return style;
}

// Joins the two halves of a round trip: writeVolume puts chosen entries, even malformed ones, into
// a file, and loadContainer opens such a file in a window of its own.
class ContainerFormatTest : public StorageTest
{
protected:
    // A container file of the given entries ("folder/name" below the top).
    void writeVolume(const QString &name, const std::vector<std::pair<QString, QByteArray>> &entries)
    {
        writeContainer(pathOf(name), entries);
    }

    // Returns the loader's error text, which is empty on success. Each call makes a new window and
    // puts it in loaded, so a test must finish with the earlier window before it loads again.
    QString loadContainer(const QString &name, QString *warning = nullptr, bool asNew = false)
    {
        loaded = Window::create<docWindow>();
        return loadContainerDocument(loaded, &loaded->storageHost(), fileOf(name), asNew, warning);
    }
};

TEST_F(ContainerFormatTest, OnlyAnUnreadableContainerVersionOrSectionFailsTheOpen)
{
    // The version that opens. The first two cases differ from it by one more digit or by the
    // missing platform word, and both are refused, so the text must match and not merely the
    // number in it.
    const QByteArray version = stringEntry("mac 1.0");
    const QByteArray goodRun = run10("Geneva", floatBytes(6), "hello", 5);
    // The error is a fragment to be found in the message, not the whole of it. windowCloses tells
    // the two kinds of failure apart: a bad version closes the window, while a bad section is
    // reported and leaves it open.
    struct Case
    {
        const char *label;
        std::vector<std::pair<QString, QByteArray>> entries;
        const char *error;
        bool windowCloses;
    };
    // The section cases spoil one value each. In a good run the font length is 6 for "Geneva" and
    // the text length 5 for "hello"; here they become NAN, 3e9, -5 or 500. The last case announces
    // a name of 0x7f, or 127, bytes and has only three behind it.
    const Case cases[] = {
        {"a version written 1.00",
         {{"version.bin", stringEntry("mac 1.00")}},
         "Unknown Quovelle VV file version",
         true},
        {"a version without its platform word",
         {{"version.bin", stringEntry("1.0")}},
         "Unknown Quovelle VV file version",
         true},
        {"no version at all",
         {{"section_texts/1.bin", sectionEntry("A", goodRun)}},
         "Unknown Quovelle VV file version",
         true},
        {"a font length that is no number",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(NAN), "hello", 5))}},
         "1.bin",
         false},
        {"a negative text length",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(6), "hello", -5))}},
         "negative text length",
         false},
        {"a text length past the entry",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(6), "hello", 500))}},
         "longer than the entry",
         false},
        {"a huge font length",
         {{"version.bin", version},
          {"section_texts/1.bin", sectionEntry("A", run10("Geneva", floatBytes(3e9f), "x", 1))}},
         "font name length",
         false},
        {"a name longer than the entry",
         {{"version.bin", version},
          {"section_texts/1.bin", QByteArray("\x7f"
                                             "abc")}},
         "name length",
         false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        writeVolume("bad.qv", test.entries);
        const QString error = loadContainer("bad.qv");
        EXPECT_TRUE(error.contains(QLatin1String(test.error))) << qPrintable(error);
        // The window may be gone altogether or still there but closed, and both count as closed.
        // The null test has to come first, as isClosed needs a window.
        EXPECT_EQ(!loaded || loaded->isClosed(), test.windowCloses);
        if (loaded && !loaded->isClosed())
            loaded->closeWithoutAsking();
        // Each case writes under the same name, so the file goes before the next one is written.
        QFile::remove(pathOf("bad.qv"));
    }

    // A file that is no container at all fails before any version can be looked for, with a
    // message of its own that goes on to give details in parentheses.
    writeFile("plain.qv", "not a container");
    const QString error = loadContainer("plain.qv");
    EXPECT_TRUE(error.startsWith("Error: Couldn't open VV file. (")) << qPrintable(error);
    EXPECT_TRUE(!loaded || loaded->isClosed());
}

TEST_F(ContainerFormatTest, OnlyADocumentWithStylesIsSortedForTheOpenPalette)
{
    // Slot 0 is empty and styles count from 1. The names are saved in an order that sorting would
    // change, zeta before Alpha, so a sort can be seen in the result.
    w->theStylesheet = {nullptr, makeNamedStyle("zeta"), makeNamedStyle("Alpha")};
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("styled.qv")), QString());
    w->theStylesheet = {nullptr};
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf("plain.qv")), QString());

    QList<docWindow *> sorted;
    // The second hook notes the current document and then sorts its styles. The list therefore
    // shows how often the hook ran as well as which document was current at the time.
    compatibilityModule::setStyleDialogHooks({{}, [&sorted] {
                                                  sorted.append(gCurrentDoc);
                                                  sortStylesheet(gCurrentDoc->theStylesheet);
                                              }});
    ASSERT_EQ(loadContainer("styled.qv"), QString());
    // With the palette closed the saved order stays as it was.
    EXPECT_EQ(loaded->theStylesheet[1]->name, "zeta");
    EXPECT_TRUE(sorted.isEmpty());

    gStylePaletteOpen = true;
    ASSERT_EQ(loadContainer("plain.qv"), QString());
    // A document saved without styles still gets one on loading, Normal, in slot 1. That one does
    // not count as a style the document brought, so the hook stays silent although the palette is
    // open.
    ASSERT_EQ(loaded->theStylesheet.size(), 2);
    EXPECT_EQ(loaded->theStylesheet[1]->name, "Normal");
    EXPECT_TRUE(sorted.isEmpty());

    ASSERT_EQ(loadContainer("styled.qv"), QString());
    // Exactly one call, made when the loaded window was already the current document. Were another
    // document current, the hook would sort the wrong stylesheet.
    EXPECT_EQ(sorted, QList<docWindow *>{loaded.data()});
    ASSERT_EQ(loaded->theStylesheet.size(), 3);
    EXPECT_EQ(loaded->theStylesheet[1]->name, "Alpha");
    EXPECT_EQ(loaded->theStylesheet[2]->name, "zeta");
    // The hook refers to the local list, so it is taken out before the list goes.
    compatibilityModule::setStyleDialogHooks({});
}

} // namespace
