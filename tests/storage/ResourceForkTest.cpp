// The classic resource fork: its layout read and written, where a Linux copy
// of a Mac file keeps it, and the TextEdit style scrap.
#include "storage/ResourceFork.h"
#include "platform/StyleRun.h"
#include "platform/TextEncoding.h"
#include "storage/styleScrap.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Each entry is type, id, name and data. Names are raw Mac Roman bytes, hence encodeText for the
// accented one. Chapter 2 names both a TEXT and a CPOS, so there the type has to decide, and the
// Dfst has no name at all.
QList<ResourceFork::Resource> sampleResources()
{
    return {
        {"TEXT", 128, "Chapter 2", "second"},
        {"TEXT", 129, encodeText("Caf\u00E9", TextEncoding::MacRoman), "first"},
        {"CPOS", 128, "Chapter 2", "3"},
        {"PRIN", 130, "Document Printing Prefs", "72\t72"},
        {"Dfst", 131, {}, "unnamed"},
    };
}

// Creates missing folders because some companions lie in folders of their own. The return type
// must be void for ASSERT_TRUE to compile, and the bytes are flushed when file goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ResourceForkTest, WrittenForksReadBackInTheirOrderByTypeAndName)
{
    const auto fork = ResourceFork::parse(ResourceFork::write(sampleResources()));
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->ResourceCount("TEXT"), 2);
    EXPECT_EQ(fork->ResourceName("TEXT", 0), "Chapter 2");
    EXPECT_EQ(fork->ResourceName("TEXT", 1), QString("Caf\u00E9"));
    // Indexes start at 0, so 2 is one past the two TEXT resources and gives an empty name.
    EXPECT_EQ(fork->ResourceName("TEXT", 2), "");
    EXPECT_EQ(fork->GetNamedResource("TEXT", QString("Caf\u00E9")), "first");
    EXPECT_EQ(fork->GetNamedResource("CPOS", "Chapter 2"), "3");
    // The lookup by name minds upper and lower case.
    EXPECT_EQ(fork->GetNamedResource("CPOS", "chapter 2"), "");
    // A type text longer than a code is known by its first four characters.
    EXPECT_EQ(fork->GetNamedResource("PRINTING", "Document Printing Prefs"), "72\t72");
    EXPECT_EQ(fork->findNamedResource("Document Printing Prefs"), "72\t72");
    EXPECT_EQ(fork->ResourceCount("Dfst"), 1);
    EXPECT_EQ(fork->resources().size(), 5);
    EXPECT_EQ(fork->resources().at(4).data, "unnamed");
    EXPECT_EQ(fork->ResourceCount("STLS"), 0);
}

TEST(ResourceForkTest, DamagedForksAreRefusedWithoutReadingPastTheirEnd)
{
    const QByteArray good = ResourceFork::write(sampleResources());
    // Overwrites four bytes, big-endian as the fork stores them, in a fresh copy, so each case
    // carries a single damage.
    const auto withWord = [&good](qsizetype at, quint32 value) {
        QByteArray bytes = good;
        qToBigEndian(value, bytes.data() + at);
        return bytes;
    };
    const quint32 mapOffset = qFromBigEndian<quint32>(good.constData() + 4);
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // A fork begins with four 32-bit words: data offset, map offset, data length and map length.
    // Hence 8 spoils the data length and 4 the map offset. At 256 stands the length in front of
    // the first resource's data, and 28 bytes into the map the 16-bit type count, which becomes
    // 0xFF00. The map comes last, so dropping five bytes cuts into it.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(16)},
        {"cut in the map", good.left(good.size() - 5)},
        {"data beyond the fork", withWord(8, 0x7FFFFFFF)},
        {"map beyond the fork", withWord(4, 0xFFFFFF00)},
        {"resource length beyond the data", withWord(256, 0x00FFFFFF)},
        {"type count beyond the map", withWord(mapOffset + 28, 0xFF000000)},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        QString why;
        EXPECT_FALSE(ResourceFork::parse(test.bytes, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(ResourceForkTest, TheForkIsFoundWhereverAMacCopyLeftIt)
{
    const QByteArray fork = ResourceFork::write(sampleResources());
    const QByteArray companion = ResourceFork::appleDouble(fork, "Qvel", "QVLE");
    struct Case
    {
        const char *what;
        const char *file;
        const char *companionPath; // beside the file, or nullptr
        bool wrapped;
        ResourceFork::Source source;
    };
    // A MacBinary file carries the fork inside itself and needs no companion path; in the three
    // cases before it the fork lies in a second file.
    const Case cases[] = {
        {"AppleDouble companion", "a/Novel.qvel", "a/._Novel.qvel", false, ResourceFork::Source::AppleDouble},
        {"unpacked archive", "b/Book/Novel.qvel", "b/__MACOSX/Book/._Novel.qvel", false,
         ResourceFork::Source::MacOSXFolder},
        {"file server", "c/Novel.qvel", "c/.AppleDouble/Novel.qvel", false,
         ResourceFork::Source::AppleDoubleFolder},
        {"MacBinary", "d/Novel.qvel", nullptr, true, ResourceFork::Source::MacBinary},
        {"nothing", "e/Novel.qvel", nullptr, false, ResourceFork::Source::None},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(test.file);
        writeFile(path, test.wrapped ? ResourceFork::macBinary("Novel.qvel", "data", fork, "Qvel", "QVLE")
                                     : QByteArray("data fork"));
        if (test.companionPath)
            writeFile(QDir(dir.path()).filePath(test.companionPath), companion);
        // No case expects AppleSingle, so a Locate that leaves source untouched fails, even where
        // there is nothing to find.
        ResourceFork::Source source = ResourceFork::Source::AppleSingle;
        const auto found = ResourceFork::Locate(FolderItem(path), &source);
        EXPECT_EQ(source, test.source);
        EXPECT_EQ(found.has_value(), test.source != ResourceFork::Source::None);
        if (found) {
            EXPECT_EQ(*found, fork);
        }
        EXPECT_EQ(ResourceFork::wrappedMacType(FolderItem(path)), test.wrapped ? "Qvel" : "");
    }
}

namespace {

struct ScrapRun
{
    qint32 start;
    qint16 font;
    quint8 face;
    qint16 size;
    quint16 red, green, blue;
};

// Builds the scrap by hand, so the decoder isn't tested against its own encoder alone. After a
// 16-bit count come 20 bytes a run: start at 0, font at 8, face at 10, size at 12 and three colour
// words from 14. Line height and ascent, at 4 and 6, stay zero. Three runs make 62 bytes.
QByteArray scrapOf(const QList<ScrapRun> &runs)
{
    QByteArray scrap(2 + 20 * runs.size(), '\0');
    qToBigEndian(quint16(runs.size()), scrap.data());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        char *at = scrap.data() + 2 + 20 * i;
        qToBigEndian(runs[i].start, at);
        qToBigEndian(runs[i].font, at + 8);
        at[10] = char(runs[i].face);
        qToBigEndian(runs[i].size, at + 12);
        qToBigEndian(runs[i].red, at + 14);
        qToBigEndian(runs[i].green, at + 16);
        qToBigEndian(runs[i].blue, at + 18);
    }
    return scrap;
}

} // namespace

TEST(StyleScrapTest, RunsTakeTheirOffsetsFontsFacesSizesAndColours)
{
    // The offsets 0, 6 and 11 cut the text in front of each word. Font 20 is Times and 4 is
    // Monaco. The face is a set of bits, 1 for bold, 2 for italic and 4 for underline, so 6 gives
    // the last two. Colour parts are 16 bits wide and come down to 8: 0x8000 becomes 128.
    const StyledText styled = decodeStyleScrap(
        "Plain bold italic",
        scrapOf({{0, 20, 0, 12, 0, 0, 0}, {6, 4, 1, 14, 0xFFFF, 0, 0}, {11, 999, 6, 0, 0, 0x8000, 0}}),
        "Monaco", 10);
    ASSERT_EQ(styled.StyleRunCount(), 3);
    EXPECT_EQ(styled.Text(), "Plain bold italic");
    const StyleRun times = styled.StyleRun(0), monaco = styled.StyleRun(1), other = styled.StyleRun(2);
    EXPECT_EQ(times.Text(), "Plain ");
    EXPECT_EQ(times.Font(), "Times");
    EXPECT_FALSE(times.Bold());
    EXPECT_EQ(monaco.Text(), "bold ");
    EXPECT_EQ(monaco.Font(), "Monaco");
    EXPECT_TRUE(monaco.Bold());
    EXPECT_EQ(monaco.Size(), 14);
    EXPECT_EQ(monaco.TextColor(), RGB(255, 0, 0));
    // A number given out per machine names no font; size 0 is the default.
    EXPECT_EQ(other.Font(), "Monaco");
    EXPECT_EQ(other.Size(), 10);
    EXPECT_TRUE(other.Italic());
    EXPECT_TRUE(other.Underline());
    EXPECT_EQ(other.TextColor(), RGB(0, 128, 0));
    // What was written reads back the same.
    EXPECT_EQ(decodeStyleScrap(styled.Text(), encodeStyleScrap(styled), "Monaco", 10), styled);
}

TEST(StyleScrapTest, DamagedOrMissingScrapsStillStyleTheWholeText)
{
    struct Case
    {
        const char *what;
        QByteArray scrap;
        int runs;
    };
    // The second scrap announces one run but holds 15 of its 22 bytes, so there is no whole run to
    // take. In the third, 99 lies past the six characters and 2 goes back behind 5, and one run is
    // left. In the last, the negative start still counts as a run and offset 3 begins the second.
    const Case cases[] = {
        {"empty", QByteArray(), 1},
        {"count larger than the scrap", scrapOf({{0, 4, 0, 9, 0, 0, 0}}).left(15), 1},
        {"offsets past the text and backwards",
         scrapOf({{5, 4, 0, 9, 0, 0, 0}, {99, 3, 1, 9, 0, 0, 0}, {2, 3, 0, 9, 0, 0, 0}}), 1},
        {"negative offset", scrapOf({{-7, 4, 0, 9, 0, 0, 0}, {3, 4, 1, 9, 0, 0, 0}}), 2},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        const StyledText styled = decodeStyleScrap("abcdef", test.scrap, "Geneva", 12);
        EXPECT_EQ(styled.Text(), "abcdef");
        EXPECT_EQ(styled.StyleRunCount(), test.runs);
    }
    // Empty text gets one run as well, so there is a style to find at index 0.
    EXPECT_EQ(decodeStyleScrap("", scrapOf({{0, 4, 1, 9, 0, 0, 0}}), "Geneva", 12).StyleRunCount(), 1);
}
