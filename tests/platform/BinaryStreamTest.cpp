/*
 * Tests a stream that reads and writes numbers, strings and raw bytes, in memory or in a file.
 * Written values carry no type marks, so a reader must use the same order and byte order as the
 * writer, after moving back to position 0. Reads that run past the end give short or zero results.
 * A file made with create keeps its old content until the stream closes.
 */
#include "platform/BinaryStream.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <bit>

TEST(BinaryStream, ReadsNumbersInEitherByteOrder)
{
    // The length is given because the data contains zero bytes, where a plain string constructor
    // would stop.
    const QByteArray bytes("\x01\x02\xFF\xFE\x12\x34\x56\x78\x3F\x80\x00\x00\x8E", 13);
    struct Case
    {
        bool littleEndian;
        quint16 u16;
        qint16 i16;
        quint32 u32;
        float single;
    };
    // The bytes FF FE read as 0xFFFE, which is -2, in big-endian order, and as 0xFEFF, which is
    // -257, in little-endian order.
    const Case cases[] = {
        {false, 0x0102, -2, 0x12345678, 1.0f},
        {true, 0x0201, qint16(0xFEFF), 0x78563412, std::bit_cast<float>(0x0000803Fu)},
    };
    for (const Case &c : cases) {
        BinaryStream stream(bytes);
        stream.setLittleEndian(c.littleEndian);
        EXPECT_EQ(stream.ReadUInt16(), c.u16);
        EXPECT_EQ(stream.ReadShort(), c.i16);
        EXPECT_EQ(stream.ReadUInt32(), c.u32);
        EXPECT_EQ(std::bit_cast<quint32>(stream.ReadSingle()), std::bit_cast<quint32>(c.single));
        EXPECT_EQ(stream.Position(), 12);
        // The last byte, 0x8E, is 142 unsigned and 142 - 256 = -114 signed. A single byte reads
        // the same in either order.
        EXPECT_EQ(stream.ReadInt8(), -114);
        EXPECT_TRUE(stream.EndOfFile());
    }
}

TEST(BinaryStream, ReadsBackEveryKindItWrites)
{
    for (bool littleEndian : {false, true}) {
        BinaryStream stream;
        stream.setLittleEndian(littleEndian);
        stream.WriteByte(200);
        stream.WriteInt8(-5);
        stream.WriteShort(-300);
        stream.WriteUInt16(65000);
        stream.WriteLong(-70000);
        // This is above 2147483647, the largest signed 32-bit value, so a mix-up of signed and
        // unsigned would show.
        stream.WriteUInt32(4000000000u);
        stream.WriteInt64(-(qint64(1) << 40));
        stream.WriteSingle(0.5f);
        stream.WriteDouble(-1e300);
        stream.WriteBoolean(true);
        stream.WritePString(QString::fromUtf8("Café"));
        // The final 5 is one length byte plus four characters, with the accented letter taking a
        // single byte.
        EXPECT_EQ(stream.Length(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 4 + 8 + 1 + 5);

        stream.setPosition(0);
        EXPECT_EQ(stream.ReadByte(), 200);
        EXPECT_EQ(stream.ReadInt8(), -5);
        EXPECT_EQ(stream.ReadShort(), -300);
        EXPECT_EQ(stream.ReadUInt16(), 65000);
        EXPECT_EQ(stream.ReadLong(), -70000);
        EXPECT_EQ(stream.ReadUInt32(), 4000000000u);
        EXPECT_EQ(stream.ReadInt64(), -(qint64(1) << 40));
        EXPECT_FLOAT_EQ(stream.ReadSingle(), 0.5f);
        EXPECT_DOUBLE_EQ(stream.ReadDouble(), -1e300);
        EXPECT_TRUE(stream.ReadBoolean());
        EXPECT_EQ(stream.ReadPString(), QString::fromUtf8("Café"));
        EXPECT_TRUE(stream.EndOfFile());
    }
    BinaryStream bigEndian;
    bigEndian.WriteUInt16(0x0102);
    bigEndian.WritePString(QString::fromUtf8("é"));
    EXPECT_EQ(bigEndian.bytes(), QByteArray("\x01\x02\x01\x8E"));
}

TEST(BinaryStream, ReadsStopAtTheEnd)
{
    BinaryStream stream(QByteArray("abcde"));
    EXPECT_EQ(stream.Read(3), "abc");
    EXPECT_EQ(stream.Read(3), "de");
    EXPECT_EQ(stream.Read(3), "");
    EXPECT_TRUE(stream.EndOfFile());

    stream.setPosition(3);
    // Only two of the four bytes needed are left. The read must still move to the end rather than
    // stay at 3.
    EXPECT_EQ(stream.ReadUInt32(), 0u) << "a number cut off by the end reads as 0";
    EXPECT_TRUE(stream.EndOfFile());

    stream.setPosition(99);
    EXPECT_EQ(stream.Position(), 5);
    stream.setPosition(-1);
    EXPECT_EQ(stream.Position(), 0);

    // The literal is split because the compiler would otherwise take the letters a and b as more
    // hex digits of the escape. The length byte promises 5 characters but only 2 follow.
    BinaryStream shortString(QByteArray("\x05"
                                        "ab"));
    EXPECT_EQ(shortString.ReadPString(), "ab");

    BinaryStream longString;
    longString.WritePString(QString(300, QLatin1Char('x')));
    // The 300 characters are cut to 255, and the length byte makes 256.
    EXPECT_EQ(longString.Length(), 256) << "a length byte counts 255 at most";
}

TEST(BinaryStream, ACreatedFileChangesOnlyWhenTheStreamCloses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    auto stream = BinaryStream::create(path);
    // In the default big-endian order these four bytes spell the new! expected below.
    stream->WriteUInt32(0x6E657721);
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old");
    check.close();
    EXPECT_TRUE(stream->Close());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "new!");
    check.close();

    auto reader = BinaryStream::open(path, false);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Length(), 4);
    // The failed write is held against the stream and shows up in Close and LastError.
    reader->WriteByte(0);
    EXPECT_FALSE(reader->Close()) << "a write to a read-only stream went unreported";
    EXPECT_FALSE(reader->LastError().isEmpty());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "new!");
}
