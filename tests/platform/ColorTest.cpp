/*
 * Pins down how a Color is built, read and converted: from channels, packed integers, hex text,
 * HSV fractions and QColor, and back again. Most tests run a table of inputs against the packed
 * 0xRRGGBB value, which serves as the common yardstick between the forms. The last one covers use
 * in a QVariant and as a hash key.
 */
#include "platform/Color.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Color, ChannelsPackIntoTwentyFourBits)
{
    struct Case
    {
        int red, green, blue;
        quint32 packed;
        QString hex;
    };
    // Hex text keeps its leading zeros, so 1, 2, 3 gives "010203". The last row is out of range on
    // purpose: 300 is clamped to 255 and -5 to 0, which packs to 0xFF00FF.
    const Case cases[] = {
        {0, 0, 0, 0, "000000"},
        {255, 128, 0, 0xFF8000, "FF8000"},
        {1, 2, 3, 0x010203, "010203"},
        {16, 8, 0, 0x100800, "100800"},
        {171, 205, 239, 0xABCDEF, "ABCDEF"},
        {300, -5, 255, 0xFF00FF, "FF00FF"},
    };
    for (const Case &c : cases) {
        const Color color = RGB(c.red, c.green, c.blue);
        EXPECT_EQ(color.ToInteger(), c.packed) << c.hex.toStdString();
        EXPECT_EQ(color.ToHex(), c.hex);
        EXPECT_EQ(color, Color::FromInteger(c.packed));
        EXPECT_EQ(color.Red(), std::clamp(c.red, 0, 255));
        EXPECT_EQ(color.Green(), std::clamp(c.green, 0, 255));
        EXPECT_EQ(color.Blue(), std::clamp(c.blue, 0, 255));
    }
    // Bits above the lower 24 are dropped, so the leading FF makes no difference.
    EXPECT_EQ(Color::FromInteger(0xFF010203), RGB(1, 2, 3));
    EXPECT_EQ(Color(), RGB(0, 0, 0));
}

TEST(Color, FromHexAcceptsSixDigitsBareOrPrefixed)
{
    struct Case
    {
        QString text;
        bool ok;
        quint32 packed;
    };
    // At most one prefix is taken, #, &h or &c with the letter in either case, and exactly six hex
    // digits must follow. Blanks are not trimmed, and refused text yields black.
    const Case cases[] = {
        {"FF8000", true, 0xFF8000},
        {"ff80a0", true, 0xFF80A0},
        {"#FF8000", true, 0xFF8000},
        {"&hFF8000", true, 0xFF8000},
        {"&H00ff00", true, 0x00FF00},
        {"&c0000FF", true, 0x0000FF},
        {"&C123456", true, 0x123456},
        {"12345", false, 0},
        {"1234567", false, 0},
        {"#12345G", false, 0},
        {"", false, 0},
        {"&x123456", false, 0},
        {" FF8000", false, 0},
        {"##FF8000", false, 0},
        {"&h#FF8000", false, 0},
        {"255,0,0", false, 0},
    };
    for (const Case &c : cases) {
        // Starts out as the opposite of the expected answer, so a FromHex that never wrote to ok
        // would fail.
        bool ok = !c.ok;
        EXPECT_EQ(Color::FromHex(c.text, &ok).ToInteger(), c.packed) << c.text.toStdString();
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
    }
}

TEST(Color, HsvMatchesRgb)
{
    struct Case
    {
        double hue, saturation, value;
        quint32 packed;
    };
    // Hue is a fraction of the full circle, so 1 is red again just as 0 is. For 1/12 the green
    // channel is half of 255, 127.5, which rounds up to 0x80. The row with -1, 2, 2 shows that
    // values out of range still give a colour.
    const Case cases[] = {
        {0, 1, 1, 0xFF0000},   {1.0 / 3, 1, 1, 0x00FF00},  {2.0 / 3, 1, 1, 0x0000FF}, {1, 1, 1, 0xFF0000},
        {0.5, 1, 1, 0x00FFFF}, {0, 0, 0.5, 0x808080},      {0.25, 0, 1, 0xFFFFFF},    {0.7, 0.4, 0, 0x000000},
        {-1, 2, 2, 0xFF0000},  {1.0 / 12, 1, 1, 0xFF8000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HSV(c.hue, c.saturation, c.value).ToInteger(), c.packed) << c.hue << " " << c.saturation;

    const Color orange = RGB(255, 128, 0);
    // Red is the largest channel and blue the smallest, so the hue is (128 - 0) / (255 - 0) of the
    // first sixth of the circle.
    EXPECT_NEAR(orange.Hue(), 128.0 / 255 / 6, 1e-12);
    EXPECT_DOUBLE_EQ(orange.Saturation(), 1);
    EXPECT_DOUBLE_EQ(orange.Value(), 1);

    // Every colour survives the trip through its own hue, saturation and value.
    const int levels[] = {0, 1, 64, 127, 128, 200, 254, 255};
    for (int r : levels)
        for (int g : levels)
            for (int b : levels) {
                const Color c = RGB(r, g, b);
                ASSERT_EQ(HSV(c.Hue(), c.Saturation(), c.Value()), c) << c.ToHex().toStdString();
            }
}

TEST(Color, WorksAsQColorVariantAndHashKey)
{
    const Color c = RGB(18, 52, 86);
    EXPECT_EQ(c.ToQColor(), QColor(18, 52, 86));
    // The alpha of 10 is lost, as a Color holds three channels only.
    EXPECT_EQ(Color::FromQColor(QColor(18, 52, 86, 10)), c);
    EXPECT_EQ(Color::FromQColor(QColor::fromHsv(0, 255, 255)), RGB(255, 0, 0));

    const QVariant v = c;
    EXPECT_EQ(v.value<Color>(), c);
    EXPECT_EQ(v, QVariant(RGB(18, 52, 86)));
    EXPECT_NE(v, QVariant(RGB(18, 52, 87)));
    EXPECT_EQ(qHash(c), qHash(Color::FromInteger(0x123456)));
}

} // namespace
