#include "platform/saveFileAtomically.h"

#include "support/fileSizeLimit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(saveFileAtomically, ReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("novel.qvx");
    EXPECT_EQ(saveFileAtomically(path, "first"), "");
    EXPECT_EQ(contents(path), "first");

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(saveFileAtomically(path, "second"), "");
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(entries(dir), QStringList{"novel.qvx"});

    // Through a link the file it names is replaced, and the link stays.
    const QString link = dir.filePath("shortcut");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(saveFileAtomically(link, "third"), "");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), "third");

    // Asked to, the save replaces the link and leaves the file it names.
    EXPECT_EQ(saveFileAtomically(link, "fourth", LinkAtName::ReplaceLink), "");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(link), "fourth");
    EXPECT_EQ(contents(path), "third");
}

TEST(saveFileAtomically, AFailedSaveLeavesTheOldFileWholeAndNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("novel.qvx");
    const QByteArray old(100, 'o');
    ASSERT_EQ(saveFileAtomically(path, old), "");
    {
        FileSizeLimit limit(10);
        EXPECT_NE(saveFileAtomically(path, QByteArray(1000, 'n')), "");
    }
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(entries(dir), QStringList{"novel.qvx"});

    struct Case
    {
        const char *what;
        QString path;
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const Case refused[] = {
        {"a locked file", path},
        {"a folder in the way", dir.filePath("folder")},
        {"a missing folder", dir.filePath("missing/novel.qvx")},
    };
    for (const Case &c : refused)
        EXPECT_NE(saveFileAtomically(c.path, "new"), "") << c.what;
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(entries(dir), (QStringList{"folder", "novel.qvx"}));
}

// A folder that is missing, and a name in the folder's place that is no
// folder, are each told for what they are.
TEST(saveFileAtomically, WhatStandsWhereTheFolderShouldBeIsNamed)
{
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    ASSERT_EQ(saveFileAtomically(dir.filePath("plain"), "x"), "");
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {dir.filePath("missing/index.html"),
         "The file \"index.html\" could not be saved: its folder does not exist."},
        {dir.filePath("pipe/index.html"),
         "The file \"index.html\" could not be saved: its folder \u201Cpipe\u201D is a pipe, not a folder."},
        {dir.filePath("plain/index.html"),
         "The file \"index.html\" could not be saved: its folder \u201Cplain\u201D is a file, not a folder."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(saveFileAtomically(c.path, "page"), c.message);
        EXPECT_EQ(saveFileAtomically(c.path, "page", LinkAtName::ReplaceLink), c.message);
    }
    EXPECT_EQ(entries(dir), (QStringList{"pipe", "plain"}));
}

// A save killed between its write and its rename leaves a hidden temporary;
// the next save of that file removes every such leftover of its own, and
// nothing that another file's save or a person made.
TEST(saveFileAtomically, TheNextSaveRemovesTheFilesOwnLeftoverTemporaries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("my [novel].qvx");
    ASSERT_EQ(saveFileAtomically(path, "first"), "");
    const QStringList leftovers = {".my [novel].qvx.0.tmp", ".my [novel].qvx.1a2b3c4d.tmp",
                                   ".my [novel].qvx.beef.tmp"};
    const QStringList kept = {
        ".my [novel].qvx.tmp",         ".my [novel].qvx.1a2b3c4d5.tmp", ".my [novel].qvx.XYZ.tmp",
        ".my [novel].qvx.12.tmp.keep", ".my novel.qvx.12.tmp",          ".other.qvx.1a2b.tmp",
        "my [novel].qvx.12.tmp",       "my [novel].qvx 1234",
    };
    for (const QString &name : leftovers + kept) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("stale");
    }
    // A folder or a link under a leftover's name is not a leftover.
    ASSERT_TRUE(QDir(dir.path()).mkdir(".my [novel].qvx.aa.tmp"));
    ASSERT_TRUE(QFile::link(dir.filePath(".other.qvx.1a2b.tmp"), dir.filePath(".my [novel].qvx.bb.tmp")));

    EXPECT_EQ(saveFileAtomically(path, "second"), "");
    EXPECT_EQ(contents(path), "second");
    QStringList expected = kept;
    expected << "my [novel].qvx"
             << ".my [novel].qvx.aa.tmp"
             << ".my [novel].qvx.bb.tmp";
    expected.sort();
    QStringList found = entries(dir);
    found.sort();
    EXPECT_EQ(found, expected);
}

// A large batch over several folders, as a support folder is installed:
// every file lands whole, and a file whose temporary vanished before the
// flush is named, in the order added, while all the others still land.
TEST(AtomicFileBatch, ManyFilesInManyFoldersLandAndALostOneIsNamedInOrder)
{
    struct Case
    {
        const char *what;
        QList<int> lost;
    };
    const Case cases[] = {
        {"none lost", {}},
        {"the first and the last", {0, 59}},
        {"a run in the middle", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    };
    constexpr int kFiles = 60;
    constexpr int kFolders = 6;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const auto pathOf = [&dir](int i) {
            return dir.filePath(QStringLiteral("f%1/file %2.txt").arg(i % kFolders).arg(i));
        };
        for (int k = 0; k < kFolders; ++k)
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("f%1").arg(k)));
        AtomicFileBatch batch;
        for (int i = 0; i < kFiles; ++i)
            ASSERT_EQ(batch.add(pathOf(i), QByteArray(100 + i, char('a' + i % 26))), "");
        QStringList expected;
        for (int i : c.lost) {
            const QFileInfo target(pathOf(i));
            const QStringList hidden = target.dir().entryList(
                {QStringLiteral(".%1.*.tmp").arg(target.fileName())}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(hidden.size(), 1);
            ASSERT_TRUE(QFile::remove(target.dir().filePath(hidden.at(0))));
            expected << QLatin1Char('"') + target.fileName() + QLatin1Char('"');
        }
        const QStringList errors = batch.commit();
        ASSERT_EQ(errors.size(), expected.size());
        for (qsizetype k = 0; k < errors.size(); ++k)
            EXPECT_TRUE(errors.at(k).contains(expected.at(k))) << errors.at(k).toStdString();
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray want =
                c.lost.contains(i) ? "<missing>" : QByteArray(100 + i, char('a' + i % 26));
            EXPECT_EQ(contents(pathOf(i)), want) << i;
        }
        for (int k = 0; k < kFolders; ++k)
            EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("f%1").arg(k)))
                            .entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden)
                            .isEmpty());
    }
}

// A set of files written together: none takes its name before commit, a
// batch dropped uncommitted leaves the old files and no temporaries, and a
// file that cannot be written is named while the others still land.
TEST(AtomicFileBatch, FilesTakeTheirNamesTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("contents.html");
    ASSERT_EQ(saveFileAtomically(old, "old contents"), "");
    {
        AtomicFileBatch batch;
        EXPECT_EQ(batch.add(dir.filePath("one.html"), "one"), "");
        EXPECT_EQ(batch.add(old, "new contents"), "");
        EXPECT_EQ(contents(old), "old contents");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("one.html")));
    }
    EXPECT_EQ(contents(old), "old contents");
    EXPECT_EQ(entries(dir), QStringList{"contents.html"});

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.html"));
    // Leftovers of an earlier save of a name in the batch go; another's stay.
    for (const char *name : {".one.html.1a2b.tmp", ".contents.html.ff.tmp", ".other.html.1a2b.tmp"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    AtomicFileBatch batch;
    EXPECT_EQ(batch.add(dir.filePath("one.html"), "one"), "");
    EXPECT_NE(batch.add(dir.filePath("folder.html"), "lost"), "");
    {
        FileSizeLimit limit(10);
        EXPECT_NE(batch.add(dir.filePath("big.html"), QByteArray(1000, 'b')), "");
    }
    EXPECT_EQ(batch.add(old, "new contents"), "");
    EXPECT_EQ(batch.commit(), QStringList());
    EXPECT_EQ(contents(dir.filePath("one.html")), "one");
    EXPECT_EQ(contents(old), "new contents");
    EXPECT_EQ(entries(dir),
              (QStringList{".other.html.1a2b.tmp", "contents.html", "folder.html", "one.html"}));
}
