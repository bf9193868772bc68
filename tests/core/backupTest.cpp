#include "core/GlobalsModule.h"
#include "core/GlobalsModule_backup.h"
#include "platform/Date.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every case runs twice: where the file system keeps extended attributes,
// and where every attribute call fails, as on FAT and many network shares.
class backup : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        saved = gMaxAutoBackup;
        gMaxAutoBackup = 3;
        FolderItem::setExtendedAttributesFail(!GetParam());
    }
    void TearDown() override
    {
        FolderItem::setExtendedAttributesFail(false);
        gMaxAutoBackup = saved;
    }

    FolderItem folder() const { return FolderItem(dir.path()); }
    // Writes a file, as the automatic backup or the user would, dated
    // minutesAgo before now.
    void place(const QString &name, int minutesAgo, bool asBackup) const
    {
        QFile::remove(dir.filePath(name));
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        file.close();
        const FolderItem item(dir.filePath(name));
        Date when;
        when.setMinute(when.Minute() - minutesAgo);
        ASSERT_TRUE(item.setModificationDate(when));
        if (asBackup) {
            ASSERT_TRUE(markBackupFile(item));
        }
    }
    QString next(const QString &document) const
    {
        const auto item = returnBackupFile(folder(), document);
        return item ? item->Name() : QStringLiteral("<nil>");
    }

    QTemporaryDir dir;
    int saved = 0;
};

TEST(backupNames, NamesCutAt24CharactersWithAHashOfTheRest)
{
    struct Case
    {
        const char *document;
        int number;
        const char *expected;
    };
    const Case cases[] = {
        {"My Novel.qvx", 2, "My Novel 002.qvx"},
        {"My Novel.QVX", 12, "My Novel 012.qvx"},
        {"My Novel", 1000, "My Novel 1000.qvx"},
        {"a.qvx.qvx", 1, "a 001.qvx"},
        {"123456789012345678901234.qvx", 1, "123456789012345678901234 001.qvx"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backupFileName(QString::fromUtf8(c.document), c.number), QString::fromUtf8(c.expected));

    // Two names that agree in their first 24 characters keep apart, and each
    // keeps its own name from one call to the next.
    const QString first = backupFileName(QStringLiteral("The Long Winter Chronicle, Part One.qvx"), 1);
    const QString second = backupFileName(QStringLiteral("The Long Winter Chronicle, Part Two.qvx"), 1);
    const QString exact = backupFileName(QStringLiteral("The Long Winter Chronicl.qvx"), 1);
    EXPECT_NE(first, second);
    EXPECT_NE(first, exact);
    EXPECT_EQ(first, backupFileName(QStringLiteral("The Long Winter Chronicle, Part One.qvx"), 1));
    EXPECT_TRUE(first.startsWith(QStringLiteral("The Long Winter Chronicl-")));
    EXPECT_EQ(first.size(), 24 + 9 + 8);
    EXPECT_TRUE(first.endsWith(QStringLiteral(" 001.qvx")));
}

TEST_P(backup, RotationFillsFreeNumbersThenReusesTheOldest)
{
    QStringList written;
    for (int round = 0; round < 5; ++round) {
        const QString name = next(QStringLiteral("Novel.qvx"));
        written << name;
        // Each backup is newer than the ones before it.
        place(name, 10 - round, true);
    }
    EXPECT_EQ(written, QStringList({"Novel 001.qvx", "Novel 002.qvx", "Novel 003.qvx", "Novel 001.qvx",
                                    "Novel 002.qvx"}));
}

TEST_P(backup, FreeNumbersAndTies)
{
    place("Novel 001.qvx", 5, true);
    place("Novel 003.qvx", 5, true);
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("Novel 002.qvx"));
    place("Novel 002.qvx", 5, true);
    // All of one date: the lowest number.
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("Novel 001.qvx"));

    gMaxAutoBackup = 0;
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("Novel 001.qvx"));
    EXPECT_EQ(next("Other.qvx"), QStringLiteral("Other 001.qvx"));
}

TEST_P(backup, NeverChoosesAFileItDidNotWrite)
{
    // The user's own documents carry backup names of "Novel.qvx".
    place("Novel.qvx", 60, false);
    place("Novel 001.qvx", 50, false);
    place("Novel 002.qvx", 1, true);
    place("Novel 003.qvx", 2, true);
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("Novel 003.qvx"));
    const auto oldest = returnOldestBackupFile(folder(), QStringLiteral("Novel.qvx"));
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->Name(), QStringLiteral("Novel 003.qvx"));

    // With every number taken by files that are not ours, nothing is chosen.
    place("Novel 002.qvx", 1, false);
    place("Novel 003.qvx", 1, false);
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("<nil>"));
    gMaxAutoBackup = 0;
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("<nil>"));

    // A symlink in a backup's place is not ours, whatever it names.
    gMaxAutoBackup = 1;
    place("Target.qvx", 30, true);
    ASSERT_TRUE(QFile::link(dir.filePath("Target.qvx"), dir.filePath("Linked 001.qvx")));
    EXPECT_EQ(next("Linked.qvx"), QStringLiteral("<nil>"));
}

TEST_P(backup, NeverChoosesTheDocumentItself)
{
    // Under a plain 24-character cut this document's backup would be itself.
    const QString document = QStringLiteral("abcdefghijklmnopqrstuvwx 001.qvx");
    place(document, 30, true);
    gMaxAutoBackup = 1;
    const QString chosen = next(document);
    EXPECT_NE(chosen, document);
    EXPECT_EQ(chosen, backupFileName(document, 1));
}

TEST_P(backup, FutureDatesAreNeverOldest)
{
    place("Novel 001.qvx", -60, true);
    place("Novel 002.qvx", -30, true);
    place("Novel 003.qvx", 5, true);
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("Novel 003.qvx"));
}

TEST_P(backup, NilOrFileInsteadOfAFolder)
{
    EXPECT_EQ(returnBackupFile(std::nullopt, QStringLiteral("Novel.qvx")), std::nullopt);
    place("file.txt", 0, false);
    EXPECT_EQ(returnBackupFile(FolderItem(dir.filePath("file.txt")), QStringLiteral("Novel.qvx")),
              std::nullopt);
    EXPECT_EQ(returnOldestBackupFile(std::nullopt, QStringLiteral("Novel.qvx")), std::nullopt);
}

// A file put under a backup's name is not ours; where backups are known by
// the folder's list, neither is one changed since it was written, nor the
// list itself.
TEST_P(backup, AReplacedOrChangedBackupIsNotOursAnyMore)
{
    const bool attributes = GetParam();
    place("Novel 001.qvx", 5, true);
    place("Novel 002.qvx", 5, true);
    ASSERT_TRUE(isBackupFile(FolderItem(dir.filePath("Novel 001.qvx"))));
    place("Novel 001.qvx", 5, false);
    EXPECT_FALSE(isBackupFile(FolderItem(dir.filePath("Novel 001.qvx"))));
    QFile changed(dir.filePath("Novel 002.qvx"));
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("more");
    changed.close();
    EXPECT_EQ(isBackupFile(FolderItem(dir.filePath("Novel 002.qvx"))), attributes);
    EXPECT_EQ(QFile::exists(dir.filePath(".quovelle-backups")), !attributes);
    EXPECT_FALSE(isBackupFile(FolderItem(dir.filePath(".quovelle-backups"))));
    EXPECT_EQ(next("Novel.qvx"), QStringLiteral("Novel 003.qvx"));
    place("Novel 003.qvx", 5, false);
    EXPECT_EQ(next("Novel.qvx"), attributes ? QStringLiteral("Novel 002.qvx") : QStringLiteral("<nil>"));
}

INSTANTIATE_TEST_SUITE_P(Attributes, backup, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "kept" : "failing";
                         });

} // namespace
