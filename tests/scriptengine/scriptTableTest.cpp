// The table of test scripts: each scripts/NAME.rbs runs through the test host and
// its transcript must equal scripts/NAME.expected.
#include "scriptHarness.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

static QString readUtf8(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(ScriptTable, EveryScriptGivesItsExpectedTranscript)
{
    const QDir dir(QStringLiteral(QV_SCRIPTS_DIR));
    const QStringList scripts = dir.entryList({QStringLiteral("*.rbs")}, QDir::Files, QDir::Name);
    // entryList gives an empty list for a directory that does not exist, and the loop below would
    // then pass without running a script. The lower bound of ten turns that into a failure.
    ASSERT_GE(scripts.size(), 10);
    ScriptHarness harness;
    for (const QString &name : scripts) {
        SCOPED_TRACE(name.toStdString());
        const QString expectedPath =
            dir.filePath(QString(name).replace(QStringLiteral(".rbs"), QStringLiteral(".expected")));
        // readUtf8 gives an empty string for a file it cannot open, so without this check a
        // missing transcript would equal an empty one.
        ASSERT_TRUE(QFile::exists(expectedPath));
        EXPECT_EQ(harness.run(readUtf8(dir.filePath(name))).toStdString(),
                  readUtf8(expectedPath).toStdString());
    }
}
