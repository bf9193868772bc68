/*
 * Saves a document as a container file, then loads it and imports its styles through the driver's
 * entry points. Both report errors as text, and an empty string means success.
 */
#include "storageFixture.h"

#include "storage/containerModule.h"

// The driver's entry points for container documents: they take the one
// operation a window may run at a time, then read through the container
// formats.
TEST_F(StorageTest, ContainerDocumentsAndTheirStylesComeInThroughTheDriver)
{
    addSection(QStringLiteral("Opening"), {{QStringLiteral("Once upon a time"), true}});
    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Quote");
    style->textFont = QStringLiteral("Geneva");
    style->textSize = 10;
    w->theStylesheet.append(style);
    ASSERT_EQ(saveContainerDocument(w, &w->storageHost(), fileOf(QStringLiteral("old.qv"))), QString());

    loaded = Window::create<docWindow>();
    QString warning;
    EXPECT_EQ(
        loadTheDocumentVV(loaded, &loaded->storageHost(), fileOf(QStringLiteral("old.qv")), false, &warning),
        QString());
    // One section gives a size of 2, because element 0 is a placeholder and sections count from 1.
    ASSERT_EQ(loaded->theText.size(), 2);
    EXPECT_EQ(loaded->theText.at(1)->name, QStringLiteral("Opening"));
    EXPECT_EQ(loaded->theText.at(1)->text, QStringLiteral("Once upon a time"));

    // The window still has its own "Quote", and the file's one style is added beside it, so the
    // count grows by exactly one.
    const qsizetype before = w->theStylesheet.size();
    EXPECT_EQ(importStylesheets(w, &w->storageHost(), fileOf(QStringLiteral("old.qv"))), QString());
    EXPECT_EQ(w->theStylesheet.size(), before + 1);

    writeFile(QStringLiteral("broken.qv"), "not a container");
    docWindow *broken = Window::create<docWindow>();
    // Only the start of the message is compared, as the reason follows in the parentheses.
    EXPECT_TRUE(loadTheDocumentVV(broken, &broken->storageHost(), fileOf(QStringLiteral("broken.qv")), false)
                    .startsWith(QStringLiteral("Error: Couldn't open VV file. (")));
}
