/*
 * Checks file items against a real temporary folder: listing, paths, deletion, locking, text
 * streams, copying, type codes, extended attributes and dates, and the special folders at the end.
 * The fixture builds the same small tree before each of its tests, and results are checked both
 * through FolderItem and by reading the bytes on disk directly. A refused operation is followed at
 * once by a look at LastErrorCode on the same item, since that is where the reason is kept. Two
 * hooks, the extension rule and the switch that makes attributes fail, are static and so outlive a
 * test unless it resets them.
 */
#include "platform/FolderItem.h"
#include "platform/BinaryStream.h"
#include "platform/SpecialFolder.h"
#include "platform/TemporaryFolder.h"
#include "platform/TextInputStream.h"
#include "platform/TextOutputStream.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// The assertion leaves only this helper when the file cannot be opened; the calling test is marked
// failed but runs on. The bytes reach the disk when the QFile closes on return.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A folder with files, a subfolder, a hidden file and links, named so that a
// sort by byte value would give another order than a sort without case.
class FolderItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(path("b.txt"), "bee");
        write(path("A.txt"), "a");
        write(path(".hidden"), "");
        ASSERT_TRUE(QDir().mkpath(path("c/inner")));
        write(path("c/inner/keep"), "keep");
        write(path("Zed"), "zed");
        // The link points at the folder "c", so a listing that follows links and one that does not
        // give different answers for the same number.
        ASSERT_TRUE(QFile::link(path("c"), path("link")));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    FolderItem folder() const { return FolderItem(m_dir.path()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FolderItemTest, ListsItemsFromOneSortedWithoutCase)
{
    const FolderItem f = folder();
    // Only direct children count, so "c/inner" is left out and the hidden file and the link are
    // in. By byte value "Zed" would come third, before "b.txt"; without case it comes last.
    ASSERT_EQ(f.Count(), 6);
    const QStringList expected = {".hidden", "A.txt", "b.txt", "c", "link", "Zed"};
    for (int i = 1; i <= f.Count(); ++i)
        EXPECT_EQ(f.TrueItem(i)->Name(), expected[i - 1]) << i;
    // Items are numbered from 1 to Count, here 6. The numbers just outside, 0 and 7, give an empty
    // result and not an error.
    EXPECT_FALSE(f.Item(0));
    EXPECT_FALSE(f.Item(7));
    EXPECT_FALSE(f.Item(1)->Visible());
    EXPECT_TRUE(f.Item(2)->Visible());
    EXPECT_EQ(f.Item(2)->Length(), 1);

    // Item resolves a link: number 5 is "link", yet what comes back is the folder "c" with its one
    // child "inner".
    const FolderItem resolved = *f.Item(5);
    EXPECT_EQ(resolved.Name(), "c");
    EXPECT_FALSE(resolved.Alias());
    EXPECT_TRUE(resolved.Directory());
    EXPECT_EQ(resolved.Count(), 1);

    // TrueItem hands out the link itself, which counts as neither a folder nor a holder of
    // children, so a recursive walk built on it cannot leave the tree or loop.
    const FolderItem link = *f.TrueItem(5);
    EXPECT_EQ(link.Name(), "link");
    EXPECT_TRUE(link.Alias());
    EXPECT_FALSE(link.Directory()) << "a walk over TrueItems would follow the link";
    EXPECT_EQ(link.Count(), 0);

    // The item in use was made before this file existed, so the listing has to be read again from
    // disk. "aa" sorts after "A.txt" because a dot comes before a letter, which makes it number 3.
    write(path("aa"), "");
    EXPECT_EQ(f.Item(3)->Name(), "aa") << "a new item did not show";
    EXPECT_EQ(f.Count(), 7);
}

TEST_F(FolderItemTest, NamesPathsAndParents)
{
    const FolderItem f = folder();
    const FolderItem child = f.Child("c").Child("inner");
    EXPECT_EQ(child.Name(), "inner");
    EXPECT_EQ(child.AbsolutePath(), path("c/inner"));
    // Two steps up from "c/inner" reach the starting folder, and items found by different ways
    // compare equal when they name the same place.
    EXPECT_EQ(*child.Parent()->Parent(), f);
    EXPECT_FALSE(FolderItem("/").Parent());
    EXPECT_FALSE(f.Child("nothing").Exists());

    // GetFolderItem accepts a missing last part, so a new file can be named, but the folder
    // holding it must exist. Child makes no such check and returns an item that simply does not
    // exist.
    EXPECT_FALSE(GetFolderItem(""));
    EXPECT_FALSE(GetFolderItem(path("nothing/new.txt"))) << "a folder on the way is missing";
    const auto fresh = GetFolderItem(path("c/new.txt"));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->Exists());
    EXPECT_EQ(fresh->Name(), "new.txt");
}

TEST_F(FolderItemTest, DeleteNeverFollowsASymlink)
{
    const FolderItem f = folder();
    FolderItem link = f.Child("link");
    // Deleting through the link must take away the link alone; the file inside its target is read
    // afterwards to show that the folder was not emptied.
    EXPECT_TRUE(link.Delete());
    EXPECT_FALSE(link.Exists());
    EXPECT_EQ(contents(path("c/inner/keep")), "keep");

    // A link whose target is gone is still an item that can go.
    ASSERT_TRUE(QFile::link(path("gone"), path("dangling")));
    const FolderItem dangling = f.Child("dangling");
    EXPECT_TRUE(dangling.Exists());
    EXPECT_TRUE(dangling.Delete());
    EXPECT_FALSE(dangling.Exists());

    struct Case
    {
        const char *name;
        bool deleted;
        int error;
    };
    // The order matters, as the cases share one tree. "c" is refused while "inner" is in it, and
    // "c/inner" can go only because the case before it removed "keep".
    const Case cases[] = {
        {"c", false, FolderItem::kFolderNotEmpty},
        {"nothing", false, FolderItem::kFileNotFound},
        {"c/inner/keep", true, FolderItem::kNoError},
        {"c/inner", true, FolderItem::kNoError},
    };
    for (const Case &c : cases) {
        const FolderItem item = f.Child(c.name);
        EXPECT_EQ(item.Delete(), c.deleted) << c.name;
        EXPECT_EQ(item.LastErrorCode(), c.error) << c.name;
    }
}

TEST_F(FolderItemTest, ALockedFileReadsButIsNeitherWrittenNorReplaced)
{
    const FolderItem file = folder().Child("b.txt");
    EXPECT_FALSE(file.Locked());
    // The mode leaves read permission and takes all write permission away. The same item answered
    // false just before, so Locked has to look at the file anew and not at a stored value.
    ASSERT_EQ(::chmod(QFile::encodeName(path("b.txt")).constData(), 0444), 0);
    EXPECT_TRUE(file.Locked());

    EXPECT_FALSE(file.CreateTextFile());
    EXPECT_EQ(file.LastErrorCode(), FolderItem::kLocked);
    EXPECT_FALSE(file.OpenAsBinaryFile(true));
    EXPECT_EQ(file.LastErrorCode(), FolderItem::kLocked);
    EXPECT_FALSE(file.CreateBinaryFile());

    // A locked file can still be read. The text is intact, which also shows that the refused calls
    // above did not empty the file before they failed.
    auto reader = file.OpenAsTextFile();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->ReadAll(), "bee");
    EXPECT_EQ(contents(path("b.txt")), "bee");
}

TEST_F(FolderItemTest, TextFilesAreReplacedWhenTheirStreamCloses)
{
    const FolderItem file = folder().Child("A.txt");
    auto out = file.CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("second");
    // What is written stays out of the file until the stream closes, so a program that stops
    // halfway leaves the old text, here still "a".
    EXPECT_EQ(contents(path("A.txt")), "a");
    EXPECT_TRUE(out->Close());
    auto append = file.AppendToTextFile();
    ASSERT_TRUE(append);
    append->Write("third");
    // Dropping the stream without a call to Close has to finish the file too. WriteLine ended the
    // first text with a line break and Write adds none, hence "second\nthird".
    append.reset();
    EXPECT_EQ(file.OpenAsTextFile()->ReadAll(), "second\nthird");

    struct Case
    {
        const char *name;
        int error;
    };
    const Case cases[] = {
        {"nothing", FolderItem::kFileNotFound},
        {"c", FolderItem::kNotAFile},
    };
    for (const Case &c : cases) {
        const FolderItem item = folder().Child(c.name);
        EXPECT_FALSE(item.OpenAsTextFile()) << c.name;
        EXPECT_EQ(item.LastErrorCode(), c.error) << c.name;
        EXPECT_FALSE(item.OpenAsBinaryFile()) << c.name;
        EXPECT_EQ(item.LastErrorCode(), c.error) << c.name;
    }
    // Here the folder that should hold the file is missing, which has its own code, apart from
    // kFileNotFound for a missing file in a folder that exists.
    const FolderItem nowhere = folder().Child("nothing").Child("x.txt");
    EXPECT_FALSE(nowhere.CreateTextFile());
    EXPECT_EQ(nowhere.LastErrorCode(), FolderItem::kFolderNotFound);
}

TEST_F(FolderItemTest, CopiesAndMovesWithoutReplacing)
{
    const FolderItem f = folder();
    const FolderItem source = f.Child("Zed");
    // A folder as the destination means "into it, under the same name". The second copy then meets
    // "c/Zed" from the first and is refused, and a destination that is an existing file is refused
    // as well.
    EXPECT_TRUE(source.CopyFileTo(f.Child("c")));
    EXPECT_EQ(contents(path("c/Zed")), "zed");
    EXPECT_FALSE(source.CopyFileTo(f.Child("c")));
    EXPECT_EQ(source.LastErrorCode(), FolderItem::kFileExists);
    EXPECT_FALSE(source.CopyFileTo(f.Child("b.txt")));
    EXPECT_EQ(contents(path("b.txt")), "bee");

    // "copy" does not exist yet, so it becomes the name of the copied folder, with everything
    // below it. From here on it is a folder, and the move below lands inside it.
    EXPECT_TRUE(f.Child("c").CopyFileTo(f.Child("copy")));
    EXPECT_EQ(contents(path("copy/inner/keep")), "keep");

    FolderItem moving = f.Child("A.txt");
    EXPECT_TRUE(moving.MoveFileTo(f.Child("copy")));
    // A successful move also changes the item, which now names the file in its new place.
    EXPECT_EQ(moving.AbsolutePath(), path("copy/A.txt"));
    EXPECT_FALSE(f.Child("A.txt").Exists());
    EXPECT_EQ(contents(path("copy/A.txt")), "a");

    EXPECT_TRUE(f.Child("new").CreateAsFolder());
    EXPECT_TRUE(f.Child("new").CreateAsFolder()) << "an existing folder is kept";
    const FolderItem file = f.Child("Zed");
    // An existing folder satisfies CreateAsFolder, but a file of that name cannot and is left
    // alone.
    EXPECT_FALSE(file.CreateAsFolder());
    EXPECT_EQ(file.LastErrorCode(), FolderItem::kFileExists);
}

TEST_F(FolderItemTest, TypeCodesComeFromAttributesCompanionsOrTheExtension)
{
    const FolderItem f = folder();
    // With no attribute and no companion file, the extension decides: ".txt" gives "TEXT", while a
    // name without extension and a folder give an empty code.
    EXPECT_EQ(f.Child("A.txt").MacType(), "TEXT");
    EXPECT_EQ(f.Child("Zed").MacType(), "");
    EXPECT_EQ(f.Child("c").MacType(), "");

    // AppleDouble: magic, version, 16 bytes filler, one entry (id 9, offset
    // 38, length 32), then the Finder information.
    QByteArray companion("\x00\x05\x16\x07\x00\x02\x00\x00", 8);
    // The explicit lengths are needed because the data holds zero bytes, which would end a plain
    // literal early. The header is 8 + 16 + 14 = 38 bytes, the offset 0x26 named in the entry, and
    // 8 bytes of codes plus 24 zeros make its length of 32, or 0x20.
    companion += QByteArray(16, '\0');
    companion += QByteArray("\x00\x01\x00\x00\x00\x09\x00\x00\x00\x26\x00\x00\x00\x20", 14);
    companion += "PRC REAd" + QByteArray(24, '\0');
    // The companion carries the file's own name behind "._" in the same folder. Its first four
    // bytes of Finder information are the type, the next four the creator.
    write(path("._Zed"), companion);
    EXPECT_EQ(f.Child("Zed").MacType(), "PRC ");
    EXPECT_EQ(f.Child("Zed").MacCreator(), "REAd");

    // The rule is static and would answer for items in later tests too, so it is taken out again
    // as soon as both codes are checked.
    FolderItem::setTypeFromExtension([](const QString &name) {
        return FolderItem::TypeCodes{name.endsWith(".txt") ? "ttxt" : "", "QVLE"};
    });
    EXPECT_EQ(f.Child("A.txt").MacType(), "ttxt");
    EXPECT_EQ(f.Child("A.txt").MacCreator(), "QVLE");
    FolderItem::setTypeFromExtension({});
    EXPECT_EQ(f.Child("b.txt").MacCreator(), "");

    // Codes stored in attributes outrank the extension: "b.txt" reports "BINA" although its name
    // alone would give "TEXT".
    const FolderItem stored = f.Child("b.txt");
    if (!stored.setMacType("BINA"))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    EXPECT_TRUE(stored.setMacCreator("ttxt"));
    EXPECT_EQ(stored.MacType(), "BINA");
    EXPECT_EQ(stored.MacCreator(), "ttxt");
    // A code has four characters; seven are refused.
    EXPECT_FALSE(stored.setMacType("TOOLONG"));

    // A saved file keeps its codes.
    auto out = stored.CreateTextFile();
    out->Write("new");
    // Closing puts new content in place of the old file, and the attributes have to be carried
    // over, or the type would drop back to "TEXT".
    ASSERT_TRUE(out->Close());
    EXPECT_EQ(stored.MacType(), "BINA");
}

// An item's own attributes, and the same calls where the file system keeps
// none: every one fails, and the codes come from the extension again.
TEST_F(FolderItemTest, ExtendedAttributesAndAFileSystemWithoutThem)
{
    const FolderItem f = folder();
    write(path("notes.txt"), "x");
    const FolderItem file = f.Child("notes.txt");
    if (!file.setExtendedAttribute("user.test.mark", "yes"))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    EXPECT_EQ(file.ExtendedAttribute("user.test.mark"), "yes");
    // An attribute that was never set reads as empty, just like one that cannot be read.
    EXPECT_EQ(file.ExtendedAttribute("user.test.other"), "");
    ASSERT_TRUE(file.setMacType("BINA"));

    // The switch is static, so it must be turned off again before the test ends or later tests
    // would find no attributes.
    FolderItem::setExtendedAttributesFail(true);
    EXPECT_FALSE(file.setExtendedAttribute("user.test.mark", "no"));
    EXPECT_NE(file.LastErrorCode(), 0);
    EXPECT_EQ(file.ExtendedAttribute("user.test.mark"), "");
    EXPECT_FALSE(file.setMacCreator("ttxt"));
    // "BINA" is still stored but cannot be reached, so the ".txt" extension answers.
    EXPECT_EQ(file.MacType(), "TEXT");
    FolderItem::setExtendedAttributesFail(false);

    // The refused writes left the stored values alone: the mark is still "yes", not "no".
    EXPECT_EQ(file.ExtendedAttribute("user.test.mark"), "yes");
    EXPECT_EQ(file.MacType(), "BINA");
}

TEST_F(FolderItemTest, ModificationDateCanBeSetBack)
{
    const FolderItem file = folder().Child("Zed");
    const Date date(2001, 2, 3, 4, 5, 6);
    EXPECT_TRUE(file.setModificationDate(date));
    EXPECT_EQ(file.ModificationDate(), date);
}

TEST(SpecialFolder, LiveInTheUsersOwnFolders)
{
    // Preferences is a folder inside the configuration home, while application data is the data
    // home itself. Both expected paths come from the environment, so the variables must be set
    // when the tests run.
    const FolderItem prefs = SpecialFolder::Preferences();
    EXPECT_TRUE(prefs.Directory());
    EXPECT_EQ(prefs.Parent()->AbsolutePath(), QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_EQ(SpecialFolder::ApplicationData().AbsolutePath(),
              QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")));

    const FolderItem temporary = SpecialFolder::Temporary();
    EXPECT_TRUE(temporary.Directory());
    // Repeated calls give the same folder, and it is one apart from the system's shared temporary
    // folder.
    EXPECT_EQ(SpecialFolder::Temporary(), temporary);
    EXPECT_NE(temporary.AbsolutePath(), QDir::cleanPath(QDir::tempPath()));

    // The path is kept outside the block because the scratch folder ends with it. It has to vanish
    // even though a file was left in it.
    QString kept;
    {
        TemporaryFolder scratch;
        ASSERT_TRUE(scratch.IsValid());
        kept = scratch.Folder().AbsolutePath();
        write(kept + "/work", "x");
        EXPECT_NE(scratch.Folder(), temporary);
    }
    EXPECT_FALSE(FolderItem(kept).Exists());
}
