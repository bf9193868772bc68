// What stands at a name decides whether it is read or replaced: a regular
// file (or a link to one) is, a folder or a pipe never is, and nothing waits
// on the pipe.
#include "platform/regularFile.h"

#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/saveFileAtomically.h"
#include "platform/TextInputStream.h"
#include "platform/TextOutputStream.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Each test gets its own temporary folder holding five entries: a text file, a folder, a pipe, a
// link to the file and a link to the pipe. The folder and its entries go when the fixture is
// destroyed.
class RegularFileTest : public ::testing::Test
{
protected:
    // A failed ASSERT here returns at once, and gtest then skips the test body, so no test runs on
    // a half-built folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile file(path("notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text\n");
        file.close();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(path("notes.txt"), path("to-notes")));
        ASSERT_TRUE(QFile::link(path("pipe"), path("to-pipe.txt")));
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // lstat looks at the name itself, not at what a link leads to: "pipe" gives true,
    // "to-pipe.txt" gives false.
    bool isPipe(const char *name) const
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path(name)).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    QTemporaryDir m_dir;
};

struct Case
{
    const char *name;
    const char *kind; // what notRegularFile says; empty for a file to use
};

// A link is listed under the kind of what it leads to, so both pipe rows expect the same answer.
const Case kCases[] = {
    {"notes.txt", ""},  {"to-notes", ""},          {"folder", "a folder"},
    {"pipe", "a pipe"}, {"to-pipe.txt", "a pipe"},
};

} // namespace

TEST_F(RegularFileTest, OnlyARegularFileOrALinkToOneIsReadAsAFile)
{
    // A new file's name has nothing in the way.
    EXPECT_EQ(notRegularFile(path("absent")), "");
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // isFile follows links, so "to-notes" counts as a file. Asking the disk as well as the
        // table keeps a wrong row from passing by itself.
        const bool file = QFileInfo(path(c.name)).isFile() && *c.kind == '\0';
        EXPECT_EQ(notRegularFile(path(c.name)), QString::fromUtf8(c.kind));
        QFile device(path(c.name));
        // A plain blocking open of a pipe for reading waits for a writer, and none ever comes
        // here, so a missing check would hang the test.
        EXPECT_EQ(openRegularFile(device), file);
        EXPECT_EQ(device.isOpen(), file);
        if (file) {
            EXPECT_EQ(device.readAll(), "text\n");
        }
        EXPECT_EQ(TextInputStream::open(path(c.name)) != nullptr, file);
        EXPECT_EQ(BinaryStream::open(path(c.name), false) != nullptr, file);
        EXPECT_EQ(BinaryStream::open(path(c.name), true) != nullptr, file);
        const FolderItem item(path(c.name));
        EXPECT_EQ(item.OpenAsTextFile() != nullptr, file);
        if (*c.kind != '\0') {
            EXPECT_EQ(item.LastErrorCode(), FolderItem::kNotAFile);
        }
        EXPECT_EQ(item.OpenAsBinaryFile(false) != nullptr, file);
    }
}

TEST_F(RegularFileTest, APipeOrAFolderAtTheNameIsNeitherReplacedNorCopied)
{
    for (const Case &c : kCases) {
        if (*c.kind == '\0')
            continue;
        SCOPED_TRACE(c.name);
        // The message names the file at the end of the link: for "to-pipe.txt" it says that "pipe"
        // could not be saved because a pipe has that name.
        const QString error = saveFileAtomically(path(c.name), "new");
        EXPECT_EQ(error, QStringLiteral("The file \"%1\" could not be saved: %2 has that name.")
                             .arg(QFileInfo(QFileInfo(path(c.name)).canonicalFilePath()).fileName(),
                                  QString::fromUtf8(c.kind)));
        AtomicFileWriter writer(path(c.name));
        EXPECT_NE(writer.begin(), "");
        AtomicFileBatch batch;
        EXPECT_NE(batch.add(path(c.name), "new"), "");
        // The refused file was already reported by add and is not in the batch, so commit has
        // nothing left to complain of.
        EXPECT_TRUE(batch.commit().isEmpty());
        const FolderItem item(path(c.name));
        EXPECT_EQ(item.CreateTextFile(), nullptr);
        EXPECT_EQ(item.AppendToTextFile(), nullptr);
        EXPECT_EQ(item.CreateBinaryFile(QString()), nullptr);
        // Only the pipe and the link to it get here. The folder row makes no claim about copying.
        if (isPipe(c.name) || QFileInfo(path(c.name)).isSymLink()) {
            EXPECT_FALSE(item.CopyFileTo(FolderItem(path("copy"))));
            EXPECT_EQ(item.LastErrorCode(), FolderItem::kNotAFile);
        }
    }
    EXPECT_TRUE(isPipe("pipe"));
    EXPECT_TRUE(QFileInfo(path("to-pipe.txt")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    // Nothing of the refused saves is left behind.
    EXPECT_EQ(
        QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{"folder", "notes.txt", "pipe", "to-notes", "to-pipe.txt"}));
}
