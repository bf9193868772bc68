#include "storageModelFixture.h"

#include <cstdio>

// doc-dump writes the dump as it makes it, in pieces; the file holds the
// same text as the dump made whole, also where a long run's escapes and a
// pair of surrogates fall on the edges of those pieces.
TEST_F(StorageModelTest, TheDumpWrittenInPiecesIsTheWholeDump)
{
    QString longRun;
    while (longRun.size() < 200000)
        longRun += QStringLiteral("word \"quoted\"\\\t\r\U0001F600 ") + QChar(1);
    addSection(QStringLiteral("Long"), {{longRun, true}, {QString()}, {QStringLiteral("caf\u00E9 end")}});
    addSection(QStringLiteral("Empty"), {});
    std::FILE *out = std::fopen(QFile::encodeName(pathOf(QStringLiteral("dump.txt"))).constData(), "wb");
    ASSERT_NE(out, nullptr);
    writeDocumentDump(*w, w->host, out);
    std::fclose(out);
    const QString whole = dumpDocument(*w, w->host);
    EXPECT_GT(whole.size(), 2 * longRun.size());
    EXPECT_TRUE(QString::fromUtf8(readFile(QStringLiteral("dump.txt"))) == whole);
}
