/*
 * Checks RtfState without a parser: its starting values, what SetPlain resets, how code page words
 * choose an encoding, and how bytes and Unicode numbers become text. Encodings have numbers of
 * their own, apart from the Windows code pages: 0 is Mac Roman, 1280 serves code page 1252, 1282
 * serves 1251 and 1056 serves 932. Decode depends on that number, DecodeUnicode does not.
 */
#include "export/RtfState.h"

#include "platform/CodePages.h"

#include <gtest/gtest.h>

TEST(RtfStateTest, StartsPlainAndPlainKeepsFontSizeAndColours)
{
    RtfState state;
    EXPECT_FALSE(state.bold || state.italic || state.underline || state.outline || state.shadow ||
                 state.capitals || state.smallcapitals);
    EXPECT_EQ(state.font, QStringLiteral("System"));
    EXPECT_EQ(state.textsize, 12.0);
    EXPECT_EQ(state.foregroundcolor, Color());
    EXPECT_EQ(state.encoding, 0);
    EXPECT_EQ(state.alignment, 1);
    EXPECT_EQ(state.unicodeSkip, 1);

    // Every field gets a value other than its default first, so each check after SetPlain can tell
    // a reset from a field left alone.
    state.bold = state.italic = state.underline = state.outline = state.shadow = true;
    state.capitals = state.smallcapitals = true;
    state.expanded = 3.0;
    state.font = QStringLiteral("Courier");
    state.textsize = 18.0;
    state.foregroundcolor = RGB(255, 0, 0);
    state.SetPlain();
    EXPECT_FALSE(state.bold || state.italic || state.underline || state.outline || state.shadow ||
                 state.capitals || state.smallcapitals);
    EXPECT_EQ(state.expanded, 0.0);
    EXPECT_EQ(state.font, QStringLiteral("Courier"));
    EXPECT_EQ(state.textsize, 18.0);
    EXPECT_EQ(state.foregroundcolor, RGB(255, 0, 0));

    // Changes one field in the copy and another in the original, to show that neither follows the
    // other.
    RtfState copy = state.Clone();
    copy.font = QStringLiteral("Times");
    state.textsize = 9.0;
    EXPECT_EQ(state.font, QStringLiteral("Courier"));
    EXPECT_EQ(copy.textsize, 18.0);
}

TEST(RtfStateTest, CodePageWordsChooseTheEncoding)
{
    // Set before each call. Where a case expects it for an unlisted code page, character set or
    // word, the call must leave the encoding as it was and not fall back to a default.
    constexpr int kBefore = 1282;
    const struct
    {
        const char *kind;
        int value;
        int encoding;
    } cases[] = {
        {"mac", 0, 0},
        {"ansi", 0, 1280},
        {"PC", 0, 1280},
        {"pca", 0, 1280},
        {"ansicpg", 1252, 1280},
        {"ansicpg", 932, 1056},
        {"ansicpg", 1251, 1282},
        {"ansicpg", 1361, 1296},
        {"ansicpg", 437, kBefore},
        {"ansicpg", 850, kBefore},
        {"deflang", 1033, kBefore},
        {"fcharset", 0, 1280},
        {"fcharset", 77, 0},
        {"fcharset", 136, 2563},
        {"fcharset", 128, kBefore},
        {"fcharset", -1, kBefore},
        {"unknown", 1252, kBefore},
    };
    for (const auto &c : cases) {
        RtfState state;
        state.encoding = kBefore;
        state.SetEncoding(QString::fromLatin1(c.kind), c.value);
        EXPECT_EQ(state.encoding, c.encoding) << c.kind << " " << c.value;
    }
}

TEST(RtfStateTest, DecodesBytesOfTheCodePageAndUnicodeWhateverTheCodePage)
{
    RtfState state;
    EXPECT_EQ(state.Decode(142), QStringLiteral("é")); // Mac Roman
    state.encoding = 1280;
    EXPECT_EQ(state.Decode(233), QStringLiteral("é"));
    EXPECT_EQ(state.Decode(0x80), QStringLiteral("€"));

    for (int encoding : {0, 1280, 1056}) {
        state.encoding = encoding;
        EXPECT_EQ(state.DecodeUnicode(8364), QStringLiteral("€")) << encoding;
        EXPECT_EQ(state.DecodeUnicode(0x4E2D), QStringLiteral("中")) << encoding;
        // RTF writes numbers above 32767 as negative 16-bit values.
        EXPECT_EQ(state.DecodeUnicode(-3908), QString(QChar(char16_t(65536 - 3908)))) << encoding;
    }
    // Adding 65536 gives -4464, still no character, so the replacement character stands in.
    EXPECT_EQ(state.DecodeUnicode(-70000), QString(QChar::ReplacementCharacter));

    state.encoding = 99999; // no decoder for it
    // Without a decoder the byte yields no text at all, not a guess from another code page.
    EXPECT_TRUE(state.Decode(200).isEmpty());
}

TEST(RtfStateTest, DecodesByteStringsWithDoubleBytePairs)
{
    EXPECT_EQ(rtfDecodeBytes(0, "Caf\x8E"), QStringLiteral("Café"));
    EXPECT_EQ(rtfDecodeBytes(1280, "Caf\xE9 Sans"), QStringLiteral("Café Sans"));
    if (!CodePageDecoder::forEncoding(1056))
        GTEST_SKIP() << "no decoder for code page 932 here";
    // The first two bytes form one character, and x, which follows a complete pair, stands alone.
    EXPECT_EQ(rtfDecodeBytes(1056, "\x82\xA0x"), QStringLiteral("あx"));
}
