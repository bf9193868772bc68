/*
 * Checks MemoryBlock's typed reads and writes, bounds checking and resizing against small literal
 * byte strings. Each test builds its own blocks, so no state passes between tests, and byte order
 * is set on a block before the multi-byte accesses that depend on it.
 */
#include "platform/MemoryBlock.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

TEST(MemoryBlock, ReadsNumbersInEitherByteOrder)
{
    // The explicit length keeps the two trailing zero bytes, which would otherwise end the string
    // early.
    const QByteArray bytes("\x01\x02\x03\x04\xFF\xFE\x3F\x80\x00\x00", 10);
    struct Case
    {
        bool littleEndian;
        quint16 u16;
        quint32 u32;
        qint16 i16At4;
        qint32 i32At4;
    };
    const Case cases[] = {
        {false, 0x0102, 0x01020304, -2, qint32(0xFFFE3F80)},
        {true, 0x0201, 0x04030201, qint16(0xFEFF), qint32(0x803FFEFF)},
    };
    for (const Case &c : cases) {
        MemoryBlock block(bytes);
        block.setLittleEndian(c.littleEndian);
        EXPECT_EQ(block.UInt16Value(0), c.u16);
        EXPECT_EQ(block.UInt32Value(0), c.u32);
        EXPECT_EQ(block.Int16Value(4), c.i16At4);
        EXPECT_EQ(block.Int32Value(4), c.i32At4);
        EXPECT_EQ(block.Byte(4), 0xFF);
        EXPECT_EQ(block.Int8Value(4), -1);
    }
    // With no setLittleEndian call the block must read big-endian: 3F 80 00 00 at offset 6 is
    // 1.0f.
    const MemoryBlock bigEndian(bytes);
    EXPECT_FLOAT_EQ(bigEndian.SingleValue(6), 1.0f);
}

TEST(MemoryBlock, WritesWhatItReadsBack)
{
    for (bool littleEndian : {false, true}) {
        MemoryBlock block(16);
        block.setLittleEndian(littleEndian);
        block.setUInt16Value(0, 0xBEEF);
        block.setInt32Value(2, -123456);
        block.setDoubleValue(6, -2.5);
        block.setByte(14, 0x8E);
        EXPECT_EQ(block.UInt16Value(0), 0xBEEF);
        EXPECT_EQ(block.Int32Value(2), -123456);
        EXPECT_DOUBLE_EQ(block.DoubleValue(6), -2.5);
        EXPECT_EQ(block.StringValue(14, 1, TextEncoding::MacRoman), QString::fromUtf8("é"));
        // A round trip alone would pass even if the byte order were ignored; finding the low byte
        // 0xEF first or second pins the stored layout.
        EXPECT_EQ(block.Byte(littleEndian ? 0 : 1), 0xEF);
    }
}

TEST(MemoryBlock, AccessOutsideTheBlockThrows)
{
    MemoryBlock block(QByteArray("abcd"));
    EXPECT_EQ(block.StringValue(1, 3), "bcd");
    // An empty read at the end offset is allowed.
    EXPECT_EQ(block.StringValue(4, 0), "");
    EXPECT_THROW(block.StringValue(2, 3), OutOfBoundsException);
    EXPECT_THROW(block.UInt16Value(3), OutOfBoundsException);
    EXPECT_THROW(block.UInt32Value(1), OutOfBoundsException);
    EXPECT_THROW(block.Byte(-1), OutOfBoundsException);
    EXPECT_THROW(block.setByte(4, 0), OutOfBoundsException);
    // 'x' would fit at offset 3 but 'y' would not, so nothing may be written.
    EXPECT_THROW(block.setStringValue(3, "xy"), OutOfBoundsException);
    EXPECT_EQ(block.bytes(), "abcd") << "a refused write changed the block";
}

TEST(MemoryBlock, ResizingKeepsTheBytesAndZeroesTheNewOnes)
{
    MemoryBlock block(QByteArray("abcd"));
    block.setSize(2);
    // Growing back must not bring "cd" back.
    block.setSize(4);
    EXPECT_EQ(block.bytes(), QByteArray("ab\0\0", 4));
    EXPECT_THROW(block.setSize(-1), OutOfBoundsException);
}
