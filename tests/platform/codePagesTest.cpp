#include "platform/CodePages.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

const int kEveryNumber[] = {0,    256,  1045, 1047, 1048, 1049, 1050, 1051, 1053, 1056, 1057, 1058,
                            1059, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1296, 2563};

QString decoded(int number, const QByteArray &bytes)
{
    const CodePageDecoder *decoder = CodePageDecoder::forEncoding(number);
    return decoder ? decoder->decode(bytes) : QStringLiteral("<no decoder>");
}

} // namespace

TEST(CodePages, EveryNumberHasOneLastingDecoder)
{
    for (int number : kEveryNumber) {
        SCOPED_TRACE(number);
        const CodePageDecoder *decoder = CodePageDecoder::forEncoding(number);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->encodingNumber(), number);
        EXPECT_EQ(CodePageDecoder::forEncoding(number), decoder);
    }
    for (int unknown : {-1, 1, 255, 1046, 1052, 1289, 1361, 9999})
        EXPECT_EQ(CodePageDecoder::forEncoding(unknown), nullptr) << unknown;
    EXPECT_EQ(CodePageDecoder::converterName(1296), QByteArray("JOHAB"));
    EXPECT_EQ(CodePageDecoder::converterName(0), QByteArray());
}

TEST(CodePages, DecodeTheCharactersOfTheirPage)
{
    struct Case
    {
        int number;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {0, "\x8E\xA5", "\u00E9\u2022"},
        {256, QByteArray("A\0\xAC\x20", 4), "A\u20AC"},
        {256, "A", "\uFFFD"}, // half a unit
        {1045, "\x86", "\u00C1"},
        {1047, "\x80", "\u05D0"},
        {1048, "\x84", "\u00C2"},
        {1049, "\xC7", "\uFE8D"},
        {1050, "\x9B", "\u00F8"},
        {1051, "\x80", "\u0410"},
        {1053, "\xA1", "\u0E01"},
        {1280, "\xE9\x80", "\u00E9\u20AC"},
        {1280, "\x81", "\uFFFD"}, // a byte the page leaves undefined
        {1281, "\xB9", "\u0105"},
        {1282, "\xC0", "\u0410"},
        {1283, "\xE1", "\u03B1"},
        {1284, "\xFD", "\u0131"},
        {1285, "\xE0", "\u05D0"},
        {1286, "\xC7", "\u0627"},
        {1287, "\xE0", "\u0105"},
        // The Vietnamese page holds a letter back to combine it: each byte
        // still comes out as itself.
        {1288, "a\xEC\xC3", "a\u0301\u0102"},
        // Double-byte pages: a lead and a trail byte make one character.
        {1056,
         "A\x82\xA0"
         "B",
         "A\u3042B"},
        {1056, "\xB1", "\uFF71"}, // half-width katakana stand alone
        {1057, "\xC4\xE3", "\u4F60"},
        {1058, "\xB0\xA1", "\uAC00"},
        {1059, "\xA4\xA4", "\u4E2D"},
        {1296, "\x88\x61", "\uAC00"},
        {2563, "\xA4\xA4\xA3\xE1", "\u4E2D\u20AC"},
        // A lead byte cut off, or with a byte it does not pair with: U+FFFD,
        // and an ASCII byte after it is not swallowed.
        {1056, "\x82", "\uFFFD"},
        {1056, "\x82 x", "\uFFFD x"},
        {2563, "\xA4", "\uFFFD"},
        // A pair of a user-defined area, which the C library cannot map, is
        // still one character.
        {1059, "\x81\xA1z", "\uFFFDz"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decoded(c.number, c.bytes), c.text) << c.number << " " << c.bytes.toHex().constData();
}

TEST(CodePages, OnlyDoubleBytePagesHaveLeadBytes)
{
    struct Case
    {
        int number;
        bool doubleByte;
        QList<int> leads;
        QList<int> singles;
    };
    const Case cases[] = {
        {1056, true, {0x81, 0x9F, 0xE0, 0xFC}, {0x41, 0x7F, 0xA1, 0xDF}},
        {1057, true, {0x81, 0xC4, 0xFE}, {0x41, 0x7F}},
        {1058, true, {0x81, 0xB0, 0xFE}, {0x41}},
        {1059, true, {0x81, 0xA4, 0xFE}, {0x41}},
        {1296, true, {0x84, 0x88, 0xD3, 0xD8, 0xF9}, {0x41}},
        {2563, true, {0x81, 0xA1, 0xA4, 0xFE}, {0x41, 0x80}},
        {0, false, {}, {0x41, 0x82, 0xA4, 0xFE}},
        {1280, false, {}, {0x41, 0x82, 0xA4, 0xFE}},
        {1288, false, {}, {0x41, 0x82, 0xA4, 0xFE}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const CodePageDecoder *decoder = CodePageDecoder::forEncoding(c.number);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->isDoubleByte(), c.doubleByte);
        for (int b : c.leads)
            EXPECT_TRUE(decoder->isLeadByte(uchar(b))) << b;
        for (int b : c.singles)
            EXPECT_FALSE(decoder->isLeadByte(uchar(b))) << b;
    }
}
