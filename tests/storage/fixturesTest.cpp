#include "storageFixture.h"

#include <QDir>

// Hand-written documents of every version load into the model their dump
// shows, and a document saved from that model loads into the same model.
TEST_F(StorageTest, FixturesLoadIntoTheModelTheirDumpShowsAndResaveUnchanged)
{
    const QStringList fixtures = QDir(QStringLiteral(QV_STORAGE_TEST_DATA)).entryList({"*.qvx"}, QDir::Files);
    ASSERT_GE(fixtures.size(), 3);
    for (const QString &name : fixtures) {
        SCOPED_TRACE(name.toStdString());
        QString refusedName = name;
        refusedName.replace(QLatin1String(".qvx"), QLatin1String(".refused.txt"));
        // A file the program refuses shows its message in the dump's test.
        if (QFile::exists(QStringLiteral(QV_STORAGE_TEST_DATA "/") + refusedName))
            continue;
        writeFile(name, fixture(name));
        ASSERT_EQ(load(name), "");
        loaded->topicsList->setListIndex(fileModule.defaultListIndex);
        const QString dump = dumpDocument(*loaded, loaded->storageHost());
        QString expectedName = name;
        expectedName.replace(QLatin1String(".qvx"), QLatin1String(".dump.txt"));
        EXPECT_EQ(dump, QString::fromUtf8(fixture(expectedName)));

        QPointer<docWindow> first = loaded;
        ASSERT_EQ(save(QStringLiteral("resaved.qvx"), first), "");
        ASSERT_EQ(load(QStringLiteral("resaved.qvx")), "");
        loaded->topicsList->setListIndex(fileModule.defaultListIndex);
        EXPECT_EQ(dumpDocument(*loaded, loaded->storageHost()), dump);
    }
}
