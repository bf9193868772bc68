/*
 * Checks how the bytes of a script file become text: first the guess of the encoding and byte
 * order, then the decoded result with its line ends turned into LF. Both tests walk tables of
 * short byte strings, many sitting right at the edge of a rule. A last test feeds damaged and very
 * large input, where the concern is that no character gets lost.
 */
#include "scripting/scriptEncoding.h"

#include <gtest/gtest.h>

namespace {

// Takes ints because values such as 0xFF do not fit a signed char in a braced list. It also keeps
// zero bytes, at which a plain C string would end.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (const int b : list)
        out.append(char(b));
    return out;
}

// This machine is little-endian, so big-endian bytes are in the wrong order.
TEST(GuessEncoding, ByteStrings)
{
    struct Case
    {
        const char *what;
        QByteArray data;
        TextEncoding expected;
        // 1 means the flag must be set to true (big-endian data), 0 that it must be set to false.
        int wrongOrder; // -1: left as it was
    };
    // Order of tests matters in several rows. FF FE 00 00 also begins with the UTF-16 mark FF FE,
    // so the longer mark has to win. The bytes 'a' 0 'b' 0 are all below 0x80 and count as ASCII
    // before the zero test for UTF-16 applies. In 'a' 0 20 AC the second little-endian unit is
    // AC20, whose high byte is not zero, so that test fails.
    const Case cases[] = {
        {"empty", {}, TextEncoding::ASCII, -1},
        {"plain ASCII", "Print \"hi\"\r", TextEncoding::ASCII, -1},
        {"UTF-32 BE mark", bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'}), TextEncoding::UTF32, 1},
        {"UTF-32 LE mark", bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}), TextEncoding::UTF32, 0},
        {"FF FE 00 00 is UTF-32 even if meant as UTF-16 and NUL", bytes({0xFF, 0xFE, 0, 0}),
         TextEncoding::UTF32, 0},
        {"FF FE alone is UTF-16", bytes({0xFF, 0xFE}), TextEncoding::UTF16, 0},
        {"UTF-16 BE mark", bytes({0xFE, 0xFF, 0, 'a'}), TextEncoding::UTF16, 1},
        {"UTF-8 mark, whatever follows", bytes({0xEF, 0xBB, 0xBF, 0xFF, 0xC0}), TextEncoding::UTF8, -1},
        {"UTF-16 LE without mark, ASCII only, is ASCII", bytes({'a', 0, 'b', 0}), TextEncoding::ASCII, -1},
        {"UTF-16 BE without mark", bytes({0, 'a', 0, 0xE9, 0, 'b'}), TextEncoding::UTF16, 1},
        {"UTF-16 LE without mark", bytes({'a', 0, 0xE9, 0, 'b', 0}), TextEncoding::UTF16, 0},
        {"odd length is never little-endian UTF-16", bytes({'a', 0, 0xE9, 0, 'b'}), TextEncoding::MacRoman,
         -1},
        {"a character above U+00FF is not UTF-16 by the zero test", bytes({'a', 0, 0x20, 0xAC}),
         TextEncoding::MacRoman, -1},
        {"UTF-8 é", "caf\xC3\xA9", TextEncoding::UTF8, -1},
        {"UTF-8 emoji", "\xF0\x9F\x98\x80", TextEncoding::UTF8, -1},
        {"ED A0 80 passes the walk", "\xED\xA0\x80", TextEncoding::UTF8, -1},
        {"lone E9", "caf\xE9", TextEncoding::MacRoman, -1},
        {"lead C0", "\xC0\x80", TextEncoding::MacRoman, -1},
        {"lead F5", "\xF5\x80\x80\x80", TextEncoding::MacRoman, -1},
        {"cut at the end", "ab\xE2\x82", TextEncoding::MacRoman, -1},
        {"E0 needs A0 or more", "\xE0\x80\x80", TextEncoding::MacRoman, -1},
        {"F4 needs 8F or less", "\xF4\x90\x80\x80", TextEncoding::MacRoman, -1},
    };
    for (const Case &c : cases) {
        bool wrongOrder = false;
        EXPECT_EQ(GuessEncoding(c.data, wrongOrder), c.expected) << c.what;
        // A second call starting from true is needed to tell "not written" from "written as
        // false". Only when the first flag stays false and this one stays true did the function
        // leave both alone.
        bool probe = true;
        GuessEncoding(c.data, probe);
        const bool untouched = probe && !wrongOrder;
        if (c.wrongOrder < 0)
            EXPECT_TRUE(untouched) << c.what << ": the order flag keeps the caller's value";
        else
            EXPECT_EQ(wrongOrder, c.wrongOrder == 1) << c.what;
    }
}

TEST(DecodeScriptFile, DecodesAsGuessedWithLfLineEnds)
{
    struct Case
    {
        const char *what;
        QByteArray data;
        QString expected;
    };
    // CR LF counts as one line end and a lone CR as another, so "a\r\n\rb\nc" gives two LFs after
    // the a. Only the first mark is dropped; a repeated one stays as a character.
    const Case cases[] = {
        {"CR", "a\rb\r", QStringLiteral("a\nb\n")},
        {"CR LF", "a\r\nb\r\n", QStringLiteral("a\nb\n")},
        {"mixed", "a\r\n\rb\nc", QStringLiteral("a\n\nb\nc")},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFx", QStringLiteral("x")},
        {"a second U+FEFF is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", QStringLiteral("\uFEFFx")},
        {"UTF-16 BE with mark", bytes({0xFE, 0xFF, 0, 'h', 0, 0xE9, 0, '\r'}), QStringLiteral("h\u00E9\n")},
        {"UTF-16 LE with mark", bytes({0xFF, 0xFE, 'h', 0, 0xE9, 0}), QStringLiteral("h\u00E9")},
        {"UTF-16 BE without mark", bytes({0, 'h', 0, 0xE9}), QStringLiteral("h\u00E9")},
        {"UTF-32 BE with mark", bytes({0, 0, 0xFE, 0xFF, 0, 1, 0xF6, 0x00}),
         QString::fromUcs4(U"\U0001F600")},
        {"UTF-32 LE with mark", bytes({0xFF, 0xFE, 0, 0, 'z', 0, 0, 0}), QStringLiteral("z")},
        {"Mac Roman", "caf\x8E", QStringLiteral("caf\u00E9")},
        {"ASCII as UTF-8", "plain", QStringLiteral("plain")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeScriptFile(c.data), c.expected) << c.what;
}

TEST(DecodeScriptFile, OddBytesDecodeWithoutLoss)
{
    // An odd-length UTF-16 file keeps its whole characters.
    const QString odd = decodeScriptFile(bytes({0xFE, 0xFF, 0, 'a', 0}));
    // Only the start is checked; what becomes of the leftover fifth byte is left open here.
    EXPECT_TRUE(odd.startsWith(QLatin1Char('a')));
    // One 10 MB line of Mac Roman bytes.
    const QByteArray big(10 * 1024 * 1024, char(0xA5));
    // A5 is not valid at the start of a UTF-8 character, so the guess falls to Mac Roman, where
    // each byte gives one character and the sizes must match.
    EXPECT_EQ(decodeScriptFile(big).size(), big.size());
}

} // namespace
