/*
 * Feeds short byte strings to the tokenizer functions and checks two things for each: what the
 * call hands back, and where it leaves the read position. The second matters as much as the first,
 * because a reader calls these functions one after another on the same input, so a byte too many
 * or too few shifts everything behind it. The last test covers the small character and hex
 * helpers.
 */
#include "export/RtfModule.h"

#include <gtest/gtest.h>

#include <limits>

using namespace RtfModule;

namespace {

struct TokenCase
{
    const char *input; // what follows the backslash
    const char *word;
    qint32 parameter;
    const char *rest; // what the next reads yield
};

QByteArray restOf(RtfInput &input)
{
    // Copies the unread bytes without reading them, so the check leaves the position where it was.
    return QByteArray(input.data() + input.Position(), input.Length() - input.Position());
}

} // namespace

TEST(RtfTokenizerTest, BytesAfterABackslashBecomeOneToken)
{
    // Preset before each call. Symbol tokens such as \{ or \~ carry no number, and the call must
    // then leave the caller's variable as it found it.
    constexpr qint32 kUntouched = 77;
    const TokenCase cases[] = {
        {"b x", "b", 1, "x"},
        {"b0\\i", "b", 0, "\\i"},
        {"fs-20 x", "fs", -20, "x"},
        {"li-x", "li", 0, "x"},
        {"fs24-5 y", "fs", 24, "y"},
        {"fs-2-3-4\\b", "fs", -2, "\\b"},
        {"u8212- b", "u", 8212, "- b"},
        {"u8211-18", "u", 8211, "-18"},
        {"{a", "{", kUntouched, "a"},
        {"}a", "}", kUntouched, "a"},
        {"\\a", "\\", kUntouched, "a"},
        {"\ra", "\r", kUntouched, "a"},
        {"\na", "\n", kUntouched, "a"},
        {"~a", "~", kUntouched, "a"},
        {"'e9z", "'", 233, "z"},
        {"'E9z", "'", 233, "z"},
        {"'4}z", "'", 4, "z"},
        {"'zz!", "'", 0, "!"},
        {"par", "par", 1, ""},
        {"fs5", "fs", 5, ""},
        {"", "", 1, ""},
        {"PAR\r\n", "PAR", 1, "\r\n"},
        // Numbers past 32 bits are held at the nearest 32-bit value.
        {"fs99999999999999999999 x", "fs", std::numeric_limits<qint32>::max(), "x"},
        {"fs-99999999999999999999 x", "fs", std::numeric_limits<qint32>::min(), "x"},
        {"fs2147483648 x", "fs", std::numeric_limits<qint32>::max(), "x"},
        {"fs-2147483648 x", "fs", std::numeric_limits<qint32>::min(), "x"},
    };
    for (const TokenCase &c : cases) {
        RtfInput input{QByteArray(c.input)};
        QByteArray word;
        qint32 parameter = kUntouched;
        RtfParseCommand(input, word, parameter);
        EXPECT_EQ(word, QByteArray(c.word)) << c.input;
        EXPECT_EQ(parameter, c.parameter) << c.input;
        EXPECT_EQ(restOf(input), QByteArray(c.rest)) << c.input;
    }
}

TEST(RtfTokenizerTest, LabelsEndAtASemicolonOrGiveBackAMark)
{
    const struct
    {
        const char *input;
        const char *label;
        bool semicolon;
        const char *rest;
    } cases[] = {
        {"Times New Roman;x", "Times New Roman", true, "x"},
        {"Helvetica}x", "Helvetica", false, "}x"},
        {"Caf\\'e9;", "Caf", false, "\\'e9;"},
        {"Open{", "Open", false, "{"},
        {"to the end", "to the end", false, ""},
    };
    for (const auto &c : cases) {
        RtfInput input{QByteArray(c.input)};
        // Starts as the opposite of the expected value, so the call has to write the flag in both
        // outcomes.
        bool semicolon = !c.semicolon;
        EXPECT_EQ(RtfParseLabel(input, &semicolon), QByteArray(c.label)) << c.input;
        EXPECT_EQ(semicolon, c.semicolon) << c.input;
        EXPECT_EQ(restOf(input), QByteArray(c.rest)) << c.input;
    }
}

TEST(RtfTokenizerTest, IgnoringAGroupCountsBracesButNotEscapedOnesOrBinaryData)
{
    // In the \bin3 case three of the four braces are data and the fourth closes the group. A
    // negative length counts as no data. In the last case 100000 braces open and 100001 close, the
    // extra one being the group's own.
    const struct
    {
        QByteArray input; // after the group's opening brace and first words
        QByteArray rest;
    } cases[] = {
        {"\\x {a} \\{ b}c", "c"},
        {"\\bin3 }}}}c", "c"},
        {"\\bin-4 }c", "c"},
        // Binary data announced past the end stops at the end.
        {"\\bin999999 }}", ""},
        {"{{{{ never closed", ""},
        {QByteArray(100000, '{') + QByteArray(100001, '}') + "c", "c"},
    };
    for (const auto &c : cases) {
        RtfInput input{c.input};
        RtfIgnoreGroup(input);
        EXPECT_EQ(restOf(input), c.rest) << c.input.left(40).constData();
    }
}

TEST(RtfTokenizerTest, ClassifiesAndFormats)
{
    EXPECT_TRUE(RtfIsAlpha(QStringLiteral("q")));
    EXPECT_TRUE(RtfIsAlpha(QStringLiteral("Z")));
    EXPECT_FALSE(RtfIsAlpha(QStringLiteral("1")));
    EXPECT_FALSE(RtfIsAlpha(QStringLiteral("é")));
    EXPECT_TRUE(RtfIsNumeric(QStringLiteral("7")));
    // The minus counts as numeric because it can begin a parameter.
    EXPECT_TRUE(RtfIsNumeric(QStringLiteral("-")));
    EXPECT_FALSE(RtfIsNumeric(QStringLiteral("x")));
    EXPECT_EQ(Hex2(0), QStringLiteral("00"));
    EXPECT_EQ(Hex2(15), QStringLiteral("0F"));
    EXPECT_EQ(Hex2(16), QStringLiteral("10"));
    EXPECT_EQ(Hex2(255), QStringLiteral("FF"));
}
