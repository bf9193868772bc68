/*
 * Checks what a text stream encodes and when that reaches the disk. Without a path the stream
 * gathers bytes in memory; with one, the text goes in through Write and WriteLine, and the file
 * changes at Close or, failing that call, when the stream is destroyed. A path that cannot be
 * written shows up as a failed Close.
 */
#include "platform/TextOutputStream.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &path)
{
    // The marker text tells a file that cannot be opened from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(TextOutputStream, EncodesWritesWithLfLineEnds)
{
    struct Case
    {
        TextEncoding encoding;
        QByteArray expected;
        bool lossy;
    };
    // UTF16 is written big-endian: 2 bytes of mark and nine units of 2 bytes make 20. ASCII has no
    // é, so it writes ? and reports the loss.
    const Case cases[] = {
        {TextEncoding::UTF8, "caf\xC3\xA9\nend\n", false},
        {TextEncoding::MacRoman, "caf\x8E\nend\n", false},
        {TextEncoding::ASCII, "caf?\nend\n", true},
        // The mark starts the file once, not every write.
        {TextEncoding::UTF16, QByteArray("\xFE\xFF\0c\0a\0f\0\xE9\0\n\0e\0n\0d\0\n", 20), false},
    };
    for (const Case &c : cases) {
        TextOutputStream stream;
        stream.setEncoding(c.encoding);
        stream.Write(QString::fromUtf8("caf"));
        stream.WriteLine(QString::fromUtf8("é"));
        stream.WriteLine("end");
        EXPECT_EQ(stream.bytes().toHex(), c.expected.toHex()) << textEncodingName(c.encoding).toStdString();
        EXPECT_EQ(stream.Lossy(), c.lossy);
    }
}

TEST(TextOutputStream, ReplacesAFileOnlyWhenItCloses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    write(path, "old text\n");
    {
        TextOutputStream stream(path, TextOutputStream::Mode::Replace);
        stream.WriteLine("new text");
        EXPECT_EQ(contents(path), "old text\n");
    } // closing by going away
    EXPECT_EQ(contents(path), "new text\n");

    TextOutputStream append(path, TextOutputStream::Mode::Append);
    append.Write("more");
    EXPECT_TRUE(append.Close());
    EXPECT_EQ(contents(path), "new text\nmore");
    // A closed stream drops later text, and closing it again still succeeds without appending a
    // second time.
    append.Write(" ignored");
    EXPECT_TRUE(append.Close());
    EXPECT_EQ(contents(path), "new text\nmore");

    TextOutputStream nowhere(dir.filePath("missing/x.txt"), TextOutputStream::Mode::Replace);
    nowhere.Write("x");
    EXPECT_FALSE(nowhere.Close());
    EXPECT_FALSE(nowhere.LastError().isEmpty());
}
