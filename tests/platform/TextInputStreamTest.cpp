/*
 * Checks that a text stream over bytes in memory cuts lines and decodes characters the same way
 * however small the chunks it reads. Tables pair bytes with expected lines, and allLines drains a
 * fresh stream for each row and chunk size. The last test mixes calls on one stream, where each
 * goes on from where the one before stopped.
 */
#include "platform/TextInputStream.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList allLines(TextInputStream &stream)
{
    // The end is asked for before each read, so empty input gives no lines rather than one empty
    // line.
    QStringList lines;
    while (!stream.EndOfFile())
        lines << stream.ReadLine();
    return lines;
}

} // namespace

TEST(TextInputStream, ReadLineEndsAtCrLfOrCrLfWhereverTheReadsSplit)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    // An end of line closes the line before it and opens none after it: "a\r" is one line,
    // "last\n\n" is two. LF then CR counts as two ends; only CR then LF is a pair.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"last\n\n", {"last", ""}},
    };
    // Every chunk size puts some CR at the end of one read and its LF at the
    // start of the next.
    for (qint64 chunk : {qint64(1), qint64(2), qint64(3), TextInputStream::kDefaultChunk}) {
        for (const Case &c : cases) {
            TextInputStream stream(c.bytes, chunk);
            EXPECT_EQ(allLines(stream), c.lines)
                << "chunk " << chunk << ": " << c.bytes.toHex().toStdString();
        }
    }
}

TEST(TextInputStream, DecodesLinesByItsEncoding)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding encoding;
        QStringList lines;
    };
    // Literals with zero bytes give their length, as QByteArray would otherwise stop at the first
    // zero. The mark FF FE makes UTF16 little-endian; without a mark 00 61 is read big-endian, as
    // "a".
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\rzwei",
         TextEncoding::UTF8,
         {QString::fromUtf8("café"), "zwei"}},
        {"caf\x8E\r\n\xA5", TextEncoding::MacRoman, {QString::fromUtf8("café"), QString::fromUtf8("•")}},
        {QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0\x0D\x01",
                    10),
         TextEncoding::UTF16,
         {"a", QString::fromUtf8("č")}}, // U+010D holds a 0x0D byte that is no CR
        {QByteArray("\0a\0\r\0b", 6), TextEncoding::UTF16, {"a", "b"}},
        {QByteArray("\0\0\0a\0\0\0\n\0\0\0b", 12), TextEncoding::UTF32BE, {"a", "b"}},
    };
    // Small chunks split wide characters, so the stream has to carry a partial one over to its
    // next read.
    for (qint64 chunk : {qint64(1), qint64(3), TextInputStream::kDefaultChunk}) {
        for (const Case &c : cases) {
            TextInputStream stream(c.bytes, chunk);
            stream.setEncoding(c.encoding);
            EXPECT_EQ(allLines(stream), c.lines)
                << "chunk " << chunk << ": " << c.bytes.toHex().toStdString();
        }
    }
}

TEST(TextInputStream, ReadAllKeepsLineEndsAndTheEncodingMayChange)
{
    TextInputStream stream(QByteArray("first\r\nsecond\r\n\xEF\xBB\xBFthird\r\x8E"));
    EXPECT_EQ(stream.ReadLine(), "first");
    EXPECT_EQ(stream.ReadAll(), QString::fromUtf8("second\r\n\uFEFFthird\r\uFFFD"))
        << "a mark inside the text is text";
    EXPECT_TRUE(stream.EndOfFile());
    EXPECT_EQ(stream.ReadLine(), "");

    TextInputStream mixed(QByteArray("caf\xC3\xA9\ncaf\x8E"));
    EXPECT_EQ(mixed.ReadLine(), QString::fromUtf8("café"));
    // Only the unread rest changes its encoding: 8E, invalid as UTF-8, is é in Mac Roman.
    mixed.setEncoding(TextEncoding::MacRoman);
    EXPECT_EQ(mixed.ReadAll(), QString::fromUtf8("café"));

    TextInputStream raw(QByteArray("\xEF\xBB\xBFraw"));
    EXPECT_EQ(raw.ReadAllBytes(), "\xEF\xBB\xBFraw");
}
