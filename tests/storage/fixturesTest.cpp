#include "storageFixture.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstdio>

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

// doc-dump writes the dump as it makes it, in pieces; the file holds the
// same text as the dump made whole, also where a long run's escapes and a
// pair of surrogates fall on the edges of those pieces.
TEST_F(StorageTest, TheDumpWrittenInPiecesIsTheWholeDump)
{
    QString longRun;
    while (longRun.size() < 200000)
        longRun += QStringLiteral("word \"quoted\"\\\t\r\U0001F600 ") + QChar(1);
    addSection(QStringLiteral("Long"), {{longRun, true}, {QString()}, {QStringLiteral("caf\u00E9 end")}});
    addSection(QStringLiteral("Empty"), {});
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    std::FILE *out = std::fopen(QFile::encodeName(file.fileName()).constData(), "wb");
    ASSERT_NE(out, nullptr);
    writeDocumentDump(*w, w->storageHost(), out);
    std::fclose(out);
    const QString whole = dumpDocument(*w, w->storageHost());
    EXPECT_GT(whole.size(), 2 * longRun.size());
    EXPECT_TRUE(QString::fromUtf8(file.readAll()) == whole);
}
