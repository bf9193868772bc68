/*
 * Checks a container that keeps a tree of files and folders inside one file: how entries are read
 * and written, when the file changes on disk, what is refused and what counts as damage. Tests
 * work through FolderItem handles taken from the volume's Root, and the helpers read or write one
 * whole entry at a time. Changes stay in memory until Flush or until the last handle or stream
 * lets go. For damage, a good image is built in memory, blockOffsets finds its blocks and single
 * fields are overwritten.
 */
#include "platform/VirtualVolume.h"

#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/TextInputStream.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <vector>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The file closes as the QFile
// goes, so the bytes are written out when it returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The values repeat only after 251 positions, and 251 is prime, so data read from a wrong segment
// does not line up. Byte 36, for example, is 252 % 251 = 1.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

bool writeEntry(const FolderItem &item, const QByteArray &bytes)
{
    auto out = item.CreateBinaryFile(QStringLiteral("binary"));
    if (!out)
        return false;
    // The outcome of Write is not looked at here; Close answers for the stream as a whole.
    out->Write(bytes);
    return out->Close();
}

QByteArray readEntry(const FolderItem &item)
{
    auto in = item.OpenAsBinaryFile(false);
    // The marker text keeps a failed open apart from an empty entry, which reads as no bytes.
    return in ? in->Read(in->Length()) : QByteArray("<no stream>");
}

QStringList namesIn(const FolderItem &folder)
{
    QStringList names;
    // Item counts from 1 up to and including Count, and its optional holds a value in that range.
    for (int i = 1; i <= folder.Count(); ++i)
        names << folder.Item(i)->Name();
    return names;
}

// The positions of the blocks of a container, found the way a reader walks
// them, so a test can damage one block on purpose.
std::vector<qint64> blockOffsets(const QByteArray &bytes)
{
    std::vector<qint64> offsets;
    // Starts after the 4-byte magic and the 4-byte version. The bound leaves room for the size, an
    // 8-byte double at offset 12 that covers the whole block, so a 512-byte block at 8 leads to
    // 520. Needs an undamaged container: a size of 0 would never move on.
    for (qint64 at = 8; at + 20 <= bytes.size();
         at += qint64(qFromBigEndian<double>(bytes.constData() + at + 12)))
        offsets.push_back(at);
    return offsets;
}

void putInt32(QByteArray &bytes, qint64 at, qint32 value)
{
    // Overwrites the bytes in place, so no later offset moves.
    qToBigEndian<qint32>(value, bytes.data() + at);
}

void putDouble(QByteArray &bytes, qint64 at, double value)
{
    qToBigEndian<double>(value, bytes.data() + at);
}

// Offsets inside a block: after BlkS come id, segment, size, next; an item's
// fields follow from byte 28 (size, creator, parent, dates, name).
constexpr int kId = 4, kSegment = 8, kSize = 12, kNext = 20, kItemSize = 28, kParent = 40, kName = 60;

// Gives each test its own temporary folder, removed with the fixture. The volumes are locals of
// the test and go before it, so a late write still finds the folder.
class VirtualVolumeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name = QStringLiteral("doc.qv")) const { return m_dir.filePath(name); }

    // A document as the container format lays it out: string entries at the
    // root, sections and styles in folders, their entries made out of name
    // order, one entry spanning segments and one empty.
    void writeDocument()
    {
        // The volume is local, so its file is written when this method returns and its handles go.
        // A failed ASSERT leaves only this method, so the tests check the reopened volume
        // themselves.
        auto volume = FolderItem(path()).CreateVirtualVolume();
        ASSERT_TRUE(volume);
        const FolderItem root = volume->Root();
        ASSERT_TRUE(writeEntry(root.Child(QStringLiteral("version.bin")), stringEntry("mac 1.0")));
        ASSERT_TRUE(writeEntry(root.Child(QStringLiteral("empty.bin")), {}));
        ASSERT_TRUE(root.Child(QStringLiteral("stylefolder")).CreateAsFolder());
        ASSERT_TRUE(root.Child(QStringLiteral("section_texts")).CreateAsFolder());
        const FolderItem sections = root.Child(QStringLiteral("section_texts"));
        // Neither in text order nor in number order, so a listing in the order made can be told
        // from a sorted one.
        for (const char *name : {"2.bin", "10.bin", "1.bin"})
            ASSERT_TRUE(writeEntry(sections.Child(QLatin1String(name)), QByteArray("section ") + name));
        ASSERT_TRUE(writeEntry(sections.Child(QStringLiteral("big.bin")), pattern(5000)));
        const FolderItem styles = root.Child(QStringLiteral("stylefolder"));
        ASSERT_TRUE(writeEntry(styles.Child(QStringLiteral("Normal.txt")), "Normal"));
        ASSERT_TRUE(styles.Child(QStringLiteral("Normal.txt")).setMacCreator(QStringLiteral("QV15")));
    }

    static QByteArray stringEntry(const QByteArray &utf8)
    {
        BinaryStream out;
        // The length comes first as a 4-byte float, then the bytes: "mac 1.0" has 7, stored as
        // 7.0.
        out.WriteSingle(float(utf8.size()));
        out.Write(utf8);
        return out.bytes();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(VirtualVolumeTest, KeepsATreeOfEntriesThroughTheFile)
{
    writeDocument();
    auto volume = FolderItem(path()).OpenAsVirtualVolume();
    ASSERT_TRUE(volume);
    const FolderItem root = volume->Root();
    EXPECT_TRUE(root.Directory());
    EXPECT_EQ(namesIn(root), QStringList({"version.bin", "empty.bin", "stylefolder", "section_texts"}));

    const FolderItem sections = root.Child(QStringLiteral("section_texts"));
    EXPECT_TRUE(sections.Exists());
    EXPECT_TRUE(sections.Directory());
    EXPECT_EQ(namesIn(sections), QStringList({"2.bin", "10.bin", "1.bin", "big.bin"}));
    EXPECT_EQ(readEntry(*sections.Item(2)), "section 10.bin");
    const FolderItem big = sections.Child(QStringLiteral("big.bin"));
    EXPECT_EQ(big.Length(), 5000);
    EXPECT_EQ(readEntry(big), pattern(5000));
    EXPECT_EQ(big.Parent()->Name(), "section_texts");

    const FolderItem empty = root.Child(QStringLiteral("EMPTY.BIN"));
    EXPECT_TRUE(empty.Exists()) << "names are found without regard to case";
    EXPECT_EQ(empty.Name(), "empty.bin");
    EXPECT_FALSE(empty.Directory());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(readEntry(empty), QByteArray());

    const FolderItem style = root.Child(QStringLiteral("stylefolder")).Item(1).value();
    EXPECT_EQ(style.MacCreator(), "QV15");
    EXPECT_EQ(style.MacType(), "TEXT");
    EXPECT_GT(style.ModificationDate().Year(), 2000);
    EXPECT_FALSE(root.Child(QStringLiteral("missing.bin")).Exists());
    // The four entries are numbered 1 to 4; on either side of that range Item gives nothing.
    EXPECT_FALSE(sections.Item(5));
    EXPECT_FALSE(sections.Item(0));

    // Header, four root items, three sections, the big entry in eleven
    // 512-byte blocks, the style, the map.
    const QByteArray bytes = fileBytes(path());
    EXPECT_TRUE(bytes.startsWith("VFSv"));
    // The first block of an entry holds 214 bytes. The other 4786 of big.bin go into segments of
    // up to 480, which is 512 less a 28-byte header and the 4-byte BlkE, so it needs ten more
    // blocks and the file has 21 in all.
    EXPECT_EQ(blockOffsets(bytes).size(), size_t(1 + 4 + 3 + 11 + 1 + 1));
    EXPECT_EQ(volume->toBytes(), bytes) << "writing back what was read changes nothing";
}

TEST_F(VirtualVolumeTest, EntriesReadBigEndianThroughTheStream)
{
    writeDocument();
    auto volume = FolderItem(path()).OpenAsVirtualVolume();
    ASSERT_TRUE(volume);
    auto in = volume->Root().Child(QStringLiteral("version.bin")).OpenAsBinaryFile(false);
    ASSERT_TRUE(in);
    // 7.0 as a big-endian float is 40 E0 00 00. The length is given because the literal holds zero
    // bytes.
    EXPECT_EQ(in->Read(4), QByteArray("\x40\xE0\x00\x00", 4));
    in->setPosition(0);
    const int count = int(in->ReadSingle());
    EXPECT_EQ(in->Read(count, TextEncoding::UTF8), "mac 1.0");
    EXPECT_TRUE(in->EndOfFile());
    // The write is not refused on the spot; the failure is kept and comes out of Close.
    in->Write(QByteArray("x"));
    EXPECT_FALSE(in->Close()) << "a stream opened for reading does not write";
}

TEST_F(VirtualVolumeTest, WritesTheFileWhenTheLastHandleLetsGo)
{
    writeDocument();
    const QByteArray before = fileBytes(path());
    std::unique_ptr<BinaryStream> out;
    {
        // This handle goes at the end of the inner block while out is still open, so the stream
        // alone keeps the container alive.
        auto volume = FolderItem(path()).OpenAsVirtualVolume();
        ASSERT_TRUE(volume);
        out = volume->Root().Child(QStringLiteral("late.bin")).CreateBinaryFile(QStringLiteral("binary"));
        ASSERT_TRUE(out);
    }
    out->Write(QByteArray("late"));
    EXPECT_EQ(fileBytes(path()), before) << "nothing is written while a stream is open";
    EXPECT_TRUE(out->Close());
    // Dropping the stream ends the last hold on the container, so the file must be complete before
    // it is opened again below.
    out.reset();

    auto volume = FolderItem(path()).OpenAsVirtualVolume();
    ASSERT_TRUE(volume);
    const FolderItem root = volume->Root();
    EXPECT_EQ(readEntry(root.Child(QStringLiteral("late.bin"))), "late");

    // Replacing an entry keeps its place; a flush writes at once.
    ASSERT_TRUE(writeEntry(root.Child(QStringLiteral("version.bin")), stringEntry("mac 1.1")));
    // An empty string means success. volume is still held, so it is Flush, not a closing handle,
    // that writes what is read back next.
    EXPECT_EQ(volume->Flush(), QString());
    auto again = FolderItem(path()).OpenAsVirtualVolume();
    ASSERT_TRUE(again);
    EXPECT_EQ(readEntry(again->Root().Item(1).value()), stringEntry("mac 1.1"));
    EXPECT_EQ(again->Root().Count(), 5);
}

TEST_F(VirtualVolumeTest, RefusesWhatAFolderCannotTake)
{
    auto volume = VirtualVolume::fromBytes(VirtualVolume::create(path())->toBytes());
    ASSERT_TRUE(volume);
    const FolderItem root = volume->Root();
    ASSERT_TRUE(root.Child(QStringLiteral("folder")).CreateAsFolder());
    ASSERT_TRUE(writeEntry(root.Child(QStringLiteral("folder")).Child(QStringLiteral("inner")), "x"));
    struct Case
    {
        const char *what;
        std::function<bool(const FolderItem &)> action;
        // The error code is kept by the handle the action ran on, so each row holds its own item
        // and the loop asks that same one.
        FolderItem item;
        int code;
    };
    const auto create = [](const FolderItem &item) { return item.CreateBinaryFile() != nullptr; };
    // A name has 234 bytes of room in an entry's block: 512 less 60 before it, 214 of data and 4
    // of BlkE. So 235 letters cannot fit. Delete goes in as a member pointer, which std::function
    // calls on the item.
    const Case cases[] = {
        {"a file in a missing folder", create, root.Child("nowhere").Child("x"), FolderItem::kFolderNotFound},
        {"a file over a folder", create, root.Child("folder"), FolderItem::kNotAFile},
        {"a name with a slash", create, root.Child("a/b"), FolderItem::kBadName},
        {"a name of dots", create, root.Child(".."), FolderItem::kBadName},
        {"a name too long", create, root.Child(QString(235, QLatin1Char('n'))), FolderItem::kBadName},
        {"deleting a full folder", &FolderItem::Delete, root.Child("folder"), FolderItem::kFolderNotEmpty},
        {"deleting nothing", &FolderItem::Delete, root.Child("missing"), FolderItem::kFileNotFound},
        {"reading a folder", [](const FolderItem &i) { return i.OpenAsBinaryFile() != nullptr; },
         root.Child("folder"), FolderItem::kNotAFile},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.action(c.item)) << c.what;
        EXPECT_EQ(c.item.LastErrorCode(), c.code) << c.what;
    }

    const FolderItem inner = root.Child("folder").Child("inner");
    EXPECT_TRUE(inner.Delete());
    EXPECT_FALSE(inner.Exists());
    // Once empty, the folder may go. The final count of 0 also shows that the refused creations
    // left nothing in the root.
    EXPECT_TRUE(root.Child("folder").Delete());
    EXPECT_EQ(root.Count(), 0);
}

TEST_F(VirtualVolumeTest, CopiesItsTreeOutToDiskAndBack)
{
    writeDocument();
    auto volume = FolderItem(path()).OpenAsVirtualVolume();
    ASSERT_TRUE(volume);
    const FolderItem restored(path("restored"));
    ASSERT_TRUE(restored.CreateAsFolder());
    ASSERT_TRUE(volume->Root().Child("section_texts").CopyFileTo(restored));
    QFile big(path("restored/section_texts/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::ReadOnly));
    EXPECT_EQ(big.readAll(), pattern(5000));

    auto other = FolderItem(path("other.qv")).CreateVirtualVolume();
    ASSERT_TRUE(other);
    // Sorted as text, "10.bin" stands before "2.bin", and the copy makes its entries in that
    // order.
    ASSERT_TRUE(restored.Child("section_texts").CopyFileTo(other->Root()));
    // On disk the folder lists by name; inside the volume, in the order copied.
    EXPECT_EQ(namesIn(other->Root().Child("section_texts")),
              QStringList({"1.bin", "10.bin", "2.bin", "big.bin"}));
    EXPECT_EQ(readEntry(other->Root().Child("section_texts").Child("big.bin")), pattern(5000));
}

TEST_F(VirtualVolumeTest, RefusesDamagedFilesWithAReason)
{
    // A folder "a" holding a three-segment entry "a/x", then a folder "b":
    // blocks header, a, x, x.1, x.2, b, map.
    auto made = VirtualVolume::fromBytes(VirtualVolume::create(path("made.qv"))->toBytes());
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->Root().Child("a").CreateAsFolder());
    // 1000 bytes take three blocks: 214 in the first, 480 in x.1 and the last 306 in x.2.
    ASSERT_TRUE(writeEntry(made->Root().Child("a").Child("x"), pattern(1000)));
    ASSERT_TRUE(made->Root().Child("b").CreateAsFolder());
    const QByteArray good = made->toBytes();
    const std::vector<qint64> at = blockOffsets(good);
    ASSERT_EQ(at.size(), 7u);
    // Names the indexes of at, in file order. The ids written by the rows below are another count:
    // a is 1, x is 2 and b is 3.
    enum { kHeader, kA, kX, kX1, kX2, kB, kMap };

    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
        const char *reason;
    };
    // Each row breaks a rule and expects a piece of the message for it. Sizes are doubles, so
    // fractions, NaN and values below the 28-byte header have to be refused before they serve as
    // lengths. With the map cut off cleanly, the remaining blocks are whole and the header's count
    // gives the loss away. Renaming b to A clashes with a, as case is ignored. The map's own
    // fields are its mark at 28, its count at 32 and its first position at 36.
    const Case cases[] = {
        {"empty", [](QByteArray &b) { b.clear(); }, "VFSv"},
        {"bad magic", [](QByteArray &b) { b[0] = 'X'; }, "VFSv"},
        {"other version", [](QByteArray &b) { putInt32(b, 4, 7); }, "version 7"},
        {"cut inside a block", [&](QByteArray &b) { b.truncate(at[kX1] + 100); }, "past the end"},
        {"no block end", [&](QByteArray &b) { b[at[kX1] + 511] = 'X'; }, "BlkE"},
        {"cut before a block's header ends", [&](QByteArray &b) { b.truncate(at[kMap] + 10); }, "cut off"},
        {"cut at a block's end", [&](QByteArray &b) { b.truncate(at[kMap]); }, "header counts"},
        {"no block start", [&](QByteArray &b) { b[at[kB]] = 'X'; }, "BlkS"},
        {"size past the end", [&](QByteArray &b) { putDouble(b, at[kB] + kSize, 1e9); }, "past the end"},
        {"size not whole", [&](QByteArray &b) { putDouble(b, at[kB] + kSize, 511.5); }, "impossible size"},
        {"size not a number", [&](QByteArray &b) { putDouble(b, at[kB] + kSize, std::nan("")); },
         "impossible size"},
        {"size too small", [&](QByteArray &b) { putDouble(b, at[kB] + kSize, 16); }, "impossible size"},
        {"unknown kind", [&](QByteArray &b) { putInt32(b, at[kB] + kSegment, -3); }, "unknown kind"},
        {"a block twice", [&](QByteArray &b) { putInt32(b, at[kB] + kId, 1); }, "appears twice"},
        {"segment chain loops", [&](QByteArray &b) { putDouble(b, at[kX1] + kNext, double(at[kX1])); },
         "do not follow"},
        {"segment chain goes back", [&](QByteArray &b) { putDouble(b, at[kX1] + kNext, double(at[kX])); },
         "do not follow"},
        {"segment chain to nowhere", [&](QByteArray &b) { putDouble(b, at[kX] + kNext, 12345); },
         "do not follow"},
        {"segment chain ends early", [&](QByteArray &b) { putDouble(b, at[kX1] + kNext, 0); }, "cut short"},
        {"entry larger than the file", [&](QByteArray &b) { putDouble(b, at[kX] + kItemSize, 1e7); }, "size"},
        {"item in no folder", [&](QByteArray &b) { putInt32(b, at[kX] + kParent, 99); }, "not there"},
        {"item in a file", [&](QByteArray &b) { putInt32(b, at[kB] + kParent, 2); }, "not there"},
        {"folders inside each other",
         [&](QByteArray &b) {
             // Makes b the parent of a and a the parent of b, so going up from either would never
             // reach the root.
             putInt32(b, at[kA] + kParent, 3);
             putInt32(b, at[kB] + kParent, 1);
         },
         "inside each other"},
        {"folder inside itself", [&](QByteArray &b) { putInt32(b, at[kA] + kParent, 1); },
         "inside each other"},
        {"two items of one name", [&](QByteArray &b) { b[at[kB] + kName] = 'A'; }, "two items"},
        {"a name that climbs", [&](QByteArray &b) { b.replace(at[kB] + kName, 3, "..\0", 3); },
         "usable name"},
        {"an empty name", [&](QByteArray &b) { b[at[kB] + kName] = '\0'; }, "usable name"},
        {"no map", [&](QByteArray &b) { b[at[kMap] + 28] = 'X'; }, "no block map"},
        {"map misplaced", [&](QByteArray &b) { putDouble(b, at[kMap] + 36, 9); }, "names no block"},
        {"map counts wrong", [&](QByteArray &b) { putInt32(b, at[kMap] + 32, 1 << 30); }, "block map"},
        {"header gone", [&](QByteArray &b) { putInt32(b, at[kHeader] + kId, 50); }, "header"},
    };
    for (const Case &c : cases) {
        // A fresh copy for each row keeps one row's damage out of the next.
        QByteArray bytes = good;
        c.damage(bytes);
        QString error;
        EXPECT_FALSE(VirtualVolume::fromBytes(bytes, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }

    // Through the file, the reason comes with the code the loaders show.
    writeBytes(path("bad.qv"), good.left(100));
    const FolderItem bad(path("bad.qv"));
    EXPECT_FALSE(bad.OpenAsVirtualVolume());
    EXPECT_EQ(bad.LastErrorCode(), FolderItem::kBadVolume);
    EXPECT_FALSE(bad.LastErrorMessage().isEmpty());
    EXPECT_FALSE(FolderItem(path("none.qv")).OpenAsVirtualVolume());
    // The call above used a temporary, whose error went with it; a named item is needed to ask for
    // the code.
    const FolderItem none(path("none.qv"));
    none.OpenAsVirtualVolume();
    EXPECT_EQ(none.LastErrorCode(), FolderItem::kFileNotFound);
}

TEST_F(VirtualVolumeTest, ReadsLegacyNamesAndIgnoresStraySegments)
{
    auto made = VirtualVolume::fromBytes(VirtualVolume::create(path("made.qv"))->toBytes());
    ASSERT_TRUE(made);
    // The underscore holds the place of a single byte that is replaced below, so the name keeps
    // its length.
    ASSERT_TRUE(writeEntry(made->Root().Child("caf_"), pattern(300)));
    QByteArray bytes = made->toBytes();
    const std::vector<qint64> at = blockOffsets(bytes);
    ASSERT_EQ(at.size(), 4u);
    bytes[at[1] + kName + 3] = char(0x8E); // é in Mac Roman, not UTF-8
    // The entry shrinks to its first block; its second segment stays behind.
    putDouble(bytes, at[1] + kItemSize, 214);
    // A next of 0 ends the chain. Without the smaller size set above, 300 bytes would be expected
    // and the entry would count as cut short.
    putDouble(bytes, at[1] + kNext, 0);
    QString error;
    auto volume = VirtualVolume::fromBytes(bytes, &error);
    ASSERT_TRUE(volume) << error.toStdString();
    const FolderItem entry = volume->Root().Item(1).value();
    EXPECT_EQ(entry.Name(), QString::fromUtf8("café"));
    // pattern depends on position alone, so its 214 bytes equal the start of the 300 written.
    EXPECT_EQ(readEntry(entry), pattern(214));
}

// Names are looked up by an index of each folder, which must follow every
// entry made and deleted, in the volume and in the file read back.
TEST_F(VirtualVolumeTest, NamesAreFoundAsEntriesComeAndGo)
{
    auto volume = VirtualVolume::create(path());
    ASSERT_TRUE(volume);
    const FolderItem folder = volume->Root().Child(QStringLiteral("Section_Texts"));
    ASSERT_TRUE(folder.CreateAsFolder());
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(writeEntry(folder.Child(QStringLiteral("%1.bin").arg(i)), QByteArray::number(i)));
    // Deleting by another spelling removes 7.bin itself. The entry made next is new and takes its
    // own spelling, 7.Bin, while 8.BIN below finds an entry and leaves its name as 8.bin.
    ASSERT_TRUE(folder.Child(QStringLiteral("7.BIN")).Delete());
    EXPECT_FALSE(folder.Child(QStringLiteral("7.bin")).Exists());
    ASSERT_TRUE(writeEntry(folder.Child(QStringLiteral("7.Bin")), "again"));
    // Writing to another spelling of a name writes the entry of that name.
    ASSERT_TRUE(writeEntry(folder.Child(QStringLiteral("8.BIN")), "eight"));
    ASSERT_EQ(volume->Flush(), QString());

    auto reread = FolderItem(path()).OpenAsVirtualVolume();
    ASSERT_TRUE(reread);
    // Runs the same checks on the live volume and on the one built from the flushed file.
    for (auto *v : {volume.get(), reread.get()}) {
        const FolderItem f = v->Root().Child(QStringLiteral("section_texts"));
        // 300 were made, one was deleted and one made again; writing 8.BIN added none.
        EXPECT_EQ(f.Count(), 300);
        EXPECT_EQ(readEntry(f.Child(QStringLiteral("300.BIN"))), "300");
        EXPECT_EQ(readEntry(f.Child(QStringLiteral("7.bin"))), "again");
        EXPECT_EQ(f.Child(QStringLiteral("7.bin")).Name(), "7.Bin");
        EXPECT_EQ(readEntry(f.Child(QStringLiteral("8.bin"))), "eight");
        EXPECT_EQ(f.Child(QStringLiteral("8.bin")).Name(), "8.bin");
        EXPECT_FALSE(f.Child(QStringLiteral("301.bin")).Exists());
    }
}
