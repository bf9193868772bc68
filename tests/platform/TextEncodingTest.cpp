/*
 * Checks conversion between bytes and QString, and the two judgements made about unlabelled bytes:
 * which encoding they are in, and whether they are text at all. Most tests are tables of bytes and
 * expected characters, so a rule can be found by its row. The 8-bit tables are also compared with
 * iconv as an independent source. For UTF-16 without a mark, bytes are built from known text, and
 * detection, the binary check and decoding must then agree on them.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <set>

namespace {

// Takes int because values such as 0xFE do not fit a signed char in a braced list. It also carries
// zero bytes, at which a QByteArray made from a plain literal would end.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Code points above 0xFFFF become two UTF-16 units, so the size of the result can exceed the
// number of arguments: 0x1F600 adds a surrogate pair.
QString chars(std::initializer_list<char32_t> codePoints)
{
    QString out;
    for (char32_t c : codePoints)
        out += QString::fromUcs4(&c, 1);
    return out;
}

// The text in UTF-16 of that order, without a mark.
QByteArray utf16Bytes(const QString &text, bool bigEndian)
{
    QByteArray out;
    for (const QChar unit : text) {
        // U+20AC splits into 20 and AC, written as 20 AC in big-endian order and AC 20 in
        // little-endian. Surrogates are copied as the units they are, so characters above 0xFFFF
        // need no special case.
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// The C library's own tables, a second opinion on ours; nullopt when it has
// no table or no character for the byte.
std::optional<char32_t> libcDecode(const char *charset, uchar byte)
{
    // Naming the byte order keeps iconv from writing a byte order mark in front of the character.
    iconv_t cd = iconv_open("UTF-32LE", charset);
    if (cd == iconv_t(-1))
        return std::nullopt;
    char in[1] = {char(byte)};
    // There is room for two characters, so that exactly one can be told from more: one leaves 4 of
    // the 8 bytes unused.
    char out[8] = {};
    char *inp = in, *outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t result = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // Closed before the result is judged, so the descriptor is released on the failure path too.
    iconv_close(cd);
    if (result == size_t(-1) || outLeft != 4)
        return std::nullopt;
    // The uchar casts stop bytes of 0x80 and above from being sign-extended into the higher bits.
    // AC 20 00 00 becomes 0x20AC.
    return char32_t(uchar(out[0]) | uchar(out[1]) << 8 | uchar(out[2]) << 16 | uchar(out[3]) << 24);
}

} // namespace

TEST(TextEncoding, EightBitTablesRoundTripEveryByte)
{
    for (TextEncoding encoding :
         {TextEncoding::MacRoman, TextEncoding::WindowsLatin1, TextEncoding::Latin1}) {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString text = decodeText(all, encoding);
        // Has to stop the test on failure, because the next check reads 256 units through a raw
        // pointer.
        ASSERT_EQ(text.size(), 256) << textEncodingName(encoding).toStdString();
        // A set drops duplicates, so a size below 256 means that two bytes decode to the same
        // character and one of them could not be written back.
        EXPECT_EQ(std::set<char16_t>(text.utf16(), text.utf16() + 256).size(), 256u)
            << "two bytes share a character in " << textEncodingName(encoding).toStdString();
        bool ok = true;
        EXPECT_EQ(encodeText(text, encoding, &ok), all) << textEncodingName(encoding).toStdString();
        EXPECT_TRUE(ok);
    }
}

TEST(TextEncoding, EightBitTablesAgreeWithTheCLibrary)
{
    struct Case
    {
        TextEncoding encoding;
        const char *charset;
        std::set<int> differs; // bytes where we decide otherwise, on purpose
    };
    const Case cases[] = {
        // The C library keeps the older Delta for INCREMENT and puts the Apple
        // logo elsewhere in the private use area.
        {TextEncoding::MacRoman, "MACINTOSH", {0xC6, 0xF0}},
        // Windows leaves five bytes undefined; ours stand for the C1 controls.
        {TextEncoding::WindowsLatin1, "CP1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    };
    for (const Case &c : cases) {
        // Probes with a letter to learn whether iconv knows the charset. GTEST_SKIP returns from
        // the whole test, so the rows after a missing table are not compared either.
        if (!libcDecode(c.charset, 'a'))
            GTEST_SKIP() << "no " << c.charset << " table in the C library";
        for (int b = 0x80; b < 0x100; ++b) {
            // The bytes left out here are pinned to our own choice in DecodesKnownCharacters, so a
            // byte added to a differs set needs a row there.
            if (c.differs.count(b))
                continue;
            const auto theirs = libcDecode(c.charset, uchar(b));
            // Stops before the value is dereferenced below; a byte that iconv cannot decode has to
            // be listed in differs.
            ASSERT_TRUE(theirs.has_value()) << c.charset << " byte " << b;
            EXPECT_EQ(decodeText(QByteArray(1, char(b)), c.encoding), chars({*theirs}))
                << c.charset << " byte " << std::hex << b;
        }
    }
}

TEST(TextEncoding, DecodesKnownCharacters)
{
    struct Case
    {
        TextEncoding encoding;
        int byte;
        char32_t expected;
    };
    // Holds the seven bytes that the comparison with iconv leaves out, such as Mac 0xC6 as U+2206
    // and Windows 0x81 as U+0081. In ASCII a byte above 0x7F has no character and gives U+FFFD.
    const Case cases[] = {
        {TextEncoding::MacRoman, 0x80, 0x00C4},      {TextEncoding::MacRoman, 0xA5, 0x2022},
        {TextEncoding::MacRoman, 0xBD, 0x03A9},      {TextEncoding::MacRoman, 0xCA, 0x00A0},
        {TextEncoding::MacRoman, 0xDB, 0x20AC},      {TextEncoding::MacRoman, 0xF0, 0xF8FF},
        {TextEncoding::MacRoman, 0xC6, 0x2206},      {TextEncoding::MacRoman, 0xFF, 0x02C7},
        {TextEncoding::WindowsLatin1, 0x80, 0x20AC}, {TextEncoding::WindowsLatin1, 0x81, 0x0081},
        {TextEncoding::WindowsLatin1, 0x8D, 0x008D}, {TextEncoding::WindowsLatin1, 0x8F, 0x008F},
        {TextEncoding::WindowsLatin1, 0x90, 0x0090}, {TextEncoding::WindowsLatin1, 0x9D, 0x009D},
        {TextEncoding::WindowsLatin1, 0x9F, 0x0178}, {TextEncoding::WindowsLatin1, 0xE9, 0x00E9},
        {TextEncoding::ASCII, 0xE9, 0xFFFD},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(QByteArray(1, char(c.byte)), c.encoding), chars({c.expected}))
            << textEncodingName(c.encoding).toStdString() << " byte " << std::hex << c.byte;
}

TEST(TextEncoding, Utf8ReplacesEachIllFormedPartAndAgreesWithTheValidityTest)
{
    struct Case
    {
        QByteArray bytes;
        QString expected;
        bool valid;
    };
    // One U+FFFD replaces the longest start of a sequence that could still have become valid. E2
    // 82 is such a start and gives one; ED cannot be followed by A0, nor F4 by 90, so those bytes
    // are replaced singly. A leading EF BB BF is dropped and still counts as valid. Some literals
    // are broken in two because a hex escape swallows any hex digit that follows, like the b after
    // \xFF.
    const Case cases[] = {
        {"", "", true},
        {"plain", "plain", true},
        {"caf\xC3\xA9", QString::fromUtf8("café"), true},
        {"\xEF\xBB\xBFmark", "mark", true},
        {"\xF0\x9F\x98\x80", chars({0x1F600}), true},
        {"a\xFF"
         "b",
         chars({'a', 0xFFFD, 'b'}), false},
        {"\xC0\xAF", chars({0xFFFD, 0xFFFD}), false},             // overlong "/"
        {"\xED\xA0\x80", chars({0xFFFD, 0xFFFD, 0xFFFD}), false}, // a surrogate
        {"\xF4\x90\x80\x80", chars({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}), false},
        {"\xE2\x82", chars({0xFFFD}), false}, // cut off at the end
        {"\xE2\x82x", chars({0xFFFD, 'x'}), false},
        {"\x80", chars({0xFFFD}), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(decodeText(c.bytes, TextEncoding::UTF8), c.expected) << c.bytes.toHex().toStdString();
        // In this table the validity test says no exactly for the rows whose expected text
        // contains U+FFFD; the two functions must not drift apart.
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
    }
}

// Long texts are read eight ASCII bytes at a time: whatever stands at any
// place in a run, or right after one, decodes as it does alone.
TEST(TextEncoding, Utf8AfterAsciiRunsOfEveryLengthDecodesAsItsPieces)
{
    struct Piece
    {
        QByteArray bytes;
        QString text;
        bool valid;
    };
    // Covers sequences of two, three and four bytes, a stray continuation byte, a sequence cut
    // short, and control characters. The zero byte needs the explicit length, and it must decode
    // as an ordinary valid character.
    const Piece pieces[] = {
        {"\xC3\xA9", QString::fromUtf8("\xC3\xA9"), true},
        {"\xE2\x82\xAC", QString::fromUtf8("\xE2\x82\xAC"), true},
        {"\xF0\x9F\x98\x80", chars({0x1F600}), true},
        {"\x80", chars({0xFFFD}), false},
        {"\xF0\x9F", chars({0xFFFD}), false},
        {QByteArray("\0", 1), QString(QChar(0)), true},
        {"\r\n\t", "\r\n\t", true},
    };
    const QByteArray letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Lengths 0 to 17 put the piece at each offset within a block of eight, and also just after
    // one and two full blocks.
    for (int run = 0; run <= 17; ++run) {
        for (const Piece &piece : pieces) {
            SCOPED_TRACE(testing::Message() << run << " then " << piece.bytes.toHex().toStdString());
            QByteArray bytes;
            QString expected;
            // The repetition places the same piece at a second offset and makes it border on text
            // from both sides. For run 3 and C3 A9 the input is abc, C3 A9, abc, C3 A9, abc: 13
            // bytes in all.
            for (int twice = 0; twice < 2; ++twice) {
                bytes += letters.left(run) + piece.bytes;
                expected += QString::fromLatin1(letters.left(run)) + piece.text;
            }
            bytes += letters.left(run);
            expected += QString::fromLatin1(letters.left(run));
            EXPECT_EQ(decodeText(bytes, TextEncoding::UTF8), expected);
            EXPECT_EQ(isValidUtf8(bytes), piece.valid);
        }
    }
}

TEST(TextEncoding, DecodesUtf16AndUtf32InEitherOrder)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding encoding;
        QString expected;
    };
    // A mark is dropped when it matches the encoding asked for. FF FE read as UTF16BE does not
    // match, so it stays as U+FFFE and the next two bytes become U+6100. A high surrogate without
    // its partner gives one U+FFFD and the following "a" is kept; an odd last byte gives one as
    // well. The final row is 0x110000, one past the highest code point.
    const Case cases[] = {
        {bytesOf({0x00, 0x61}), TextEncoding::UTF16, "a"}, // big-endian without a mark
        {bytesOf({0xFE, 0xFF, 0x00, 0x61}), TextEncoding::UTF16, "a"},
        {bytesOf({0xFF, 0xFE, 0x61, 0x00}), TextEncoding::UTF16, "a"},
        {bytesOf({0xFF, 0xFE, 0x61, 0x00}), TextEncoding::UTF16LE, "a"},
        {bytesOf({0xFF, 0xFE, 0x61, 0x00}), TextEncoding::UTF16BE, chars({0xFFFE, 0x6100})},
        {bytesOf({0xD8, 0x3D, 0xDE, 0x00}), TextEncoding::UTF16BE, chars({0x1F600})},
        {bytesOf({0xD8, 0x3D, 0x00, 0x61}), TextEncoding::UTF16BE, chars({0xFFFD, 'a'})},
        {bytesOf({0x00, 0x61, 0x00}), TextEncoding::UTF16BE, chars({'a', 0xFFFD})},
        {bytesOf({0x00, 0x00, 0xFE, 0xFF, 0x00, 0x01, 0xF6, 0x00}), TextEncoding::UTF32, chars({0x1F600})},
        {bytesOf({0xFF, 0xFE, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}), TextEncoding::UTF32, "a"},
        {bytesOf({0x00, 0x00, 0x11, 0x00}), TextEncoding::UTF32LE, chars({0xFFFD})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(c.bytes, c.encoding), c.expected)
            << textEncodingName(c.encoding).toStdString() << " " << c.bytes.toHex().toStdString();
}

TEST(TextEncoding, EncodesAndMarksWhatItCannotHold)
{
    struct Case
    {
        QString text;
        TextEncoding encoding;
        QByteArray expected;
        bool ok;
    };
    // Plain UTF16 is written big-endian with a mark, while the variants that name an order write
    // none. U+0080 cannot be written in WindowsLatin1 because byte 0x80 is the euro sign there,
    // but U+0081 can, since that byte stands for itself. A character held as two UTF-16 units
    // costs a single "?".
    const Case cases[] = {
        {QString::fromUtf8("é€"), TextEncoding::MacRoman, bytesOf({0x8E, 0xDB}), true},
        {QString::fromUtf8("ŁA"), TextEncoding::MacRoman, "?A", false},
        {QString::fromUtf8("€"), TextEncoding::WindowsLatin1, bytesOf({0x80}), true},
        {chars({0x81}), TextEncoding::WindowsLatin1, bytesOf({0x81}), true},
        {chars({0x80}), TextEncoding::WindowsLatin1, "?", false},
        {QString::fromUtf8("€"), TextEncoding::Latin1, "?", false},
        {QString::fromUtf8("é"), TextEncoding::ASCII, "?", false},
        {chars({0x1F600}), TextEncoding::WindowsLatin1, "?", false}, // one character, one "?"
        {chars({0xD83D}), TextEncoding::UTF8, "?", false},           // a lone surrogate
        {QString::fromUtf8("Ä€"), TextEncoding::UTF8, "\xC3\x84\xE2\x82\xAC", true},
        {chars({0x1F600}), TextEncoding::UTF16BE, bytesOf({0xD8, 0x3D, 0xDE, 0x00}), true},
        {"a", TextEncoding::UTF16, bytesOf({0xFE, 0xFF, 0x00, 0x61}), true},
        {"a", TextEncoding::UTF16LE, bytesOf({0x61, 0x00}), true},
        {"a", TextEncoding::UTF32LE, bytesOf({0x61, 0x00, 0x00, 0x00}), true},
    };
    for (const Case &c : cases) {
        bool ok = true;
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(encodeText(c.text, c.encoding, &ok).toHex(), c.expected.toHex())
            << textEncodingName(c.encoding).toStdString();
        EXPECT_EQ(ok, c.ok) << textEncodingName(c.encoding).toStdString();
    }
    // ConvertEncoding gives back the text as it would look after passing through the encoding:
    // MacRoman has ó and € but neither Ł nor ź.
    EXPECT_EQ(ConvertEncoding(QString::fromUtf8("Łódź €"), TextEncoding::MacRoman),
              QString::fromUtf8("?ód? €"));
    // Decoding UTF16 drops a leading mark, so this makes sure that a U+FEFF belonging to the text
    // itself is not lost on the way.
    EXPECT_EQ(ConvertEncoding(chars({0xFEFF, 'a'}), TextEncoding::UTF16), chars({0xFEFF, 'a'}));
}

TEST(TextEncoding, DetectsTheEncodingOfImportedText)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding expected;
    };
    // A mark decides first, and the UTF-32LE mark begins with the UTF-16LE one, so the longer has
    // to be tried before the shorter. Bytes that are valid UTF-8 count as UTF-8. For the remaining
    // 8-bit texts the line ends decide: CR alone means MacRoman, while LF, CR LF, a mixture or no
    // line end means WindowsLatin1. That is why "caf\x8E\r" with a second line is MacRoman, but 8E
    // 8F on its own is not.
    const Case cases[] = {
        {"", TextEncoding::UTF8},
        {"plain ascii\n", TextEncoding::UTF8},
        {"caf\xC3\xA9\r", TextEncoding::UTF8},
        {"\xEF\xBB\xBF"
         "caf\xE9",
         TextEncoding::UTF8}, // a mark wins over the bytes
        {bytesOf({0xFE, 0xFF, 0x00, 0x61}), TextEncoding::UTF16BE},
        {bytesOf({0xFF, 0xFE, 0x61, 0x00}), TextEncoding::UTF16LE},
        {bytesOf({0xFF, 0xFE, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}), TextEncoding::UTF32LE},
        {bytesOf({0x00, 0x00, 0xFE, 0xFF}), TextEncoding::UTF32BE},
        {"caf\x8E\rsecond line\r", TextEncoding::MacRoman},
        {"caf\xE9\r\nsecond line", TextEncoding::WindowsLatin1},
        {"caf\xE9\nsecond line", TextEncoding::WindowsLatin1},
        {"caf\x8E\rmixed\n", TextEncoding::WindowsLatin1},
        {"caf\xE9", TextEncoding::WindowsLatin1},
        // UTF-16 without a mark: every second byte of the head is 0.
        {QByteArray("a\0b\0\xE9\0\n\0", 8), TextEncoding::UTF16LE},
        {QByteArray("\0a\0b\0\xE9\0\n", 8), TextEncoding::UTF16BE},
        {QByteArray("a\0", 2), TextEncoding::UTF16LE},
        // Zeros in both orders are no UTF-16.
        {QByteArray("\0\0\0\0", 4), TextEncoding::UTF8},
        {QByteArray("ab\0\0", 4), TextEncoding::UTF8},
        // Western texts a byte a character, without blanks or with few
        // letters, stay so however they would read as UTF-16.
        {"M\xFCller", TextEncoding::WindowsLatin1},
        {"Stra\xDF"
         "e",
         TextEncoding::WindowsLatin1},
        {"na\xEFve", TextEncoding::WindowsLatin1},
        {"\xA9\xAE", TextEncoding::WindowsLatin1},
        {"\xA9\xAE\xB1\xB0", TextEncoding::WindowsLatin1},
        {"\x93quoted\x94 \x96 dashes\n", TextEncoding::WindowsLatin1},
        {"caf\x8E\rcr\x8Ame\r", TextEncoding::MacRoman},
        {"\x8E\x8F", TextEncoding::WindowsLatin1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detectTextEncoding(c.bytes), c.expected) << c.bytes.toHex().toStdString();
}

// UTF-16 without a mark in either order, whatever its characters beyond
// Latin-1, reads as UTF-16 when its zero bytes lie on one side of the pairs
// and it is well-formed; a lone surrogate, a unit 0, as many zeros on both
// sides or a cut unit is no UTF-16.
TEST(TextEncoding, UnmarkedUtf16OfAnyScriptIsReadAndMalformedUnitsAreNot)
{
    const auto utf16 = [](const char *text, bool bigEndian) {
        return utf16Bytes(QString::fromUtf8(text), bigEndian);
    };
    const char *const texts[] = {
        "Pages 3\u20135, \u201Cquoted\u201D\n",
        "\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u03BA\u03CC\u03C3\u03BC\u03B5\n",
        "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440\r\n",
        "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 2024\n",
        "Smile \U0001F600 and \U0001F63A\n",
        "\U0001F600 first\n",
    };
    for (const char *text : texts) {
        // Both orders are built from the same text, so a preference for one of them fails half of
        // the runs.
        for (const bool bigEndian : {false, true}) {
            const QByteArray bytes = utf16(text, bigEndian);
            SCOPED_TRACE(bytes.toHex().toStdString());
            const TextEncoding expected = bigEndian ? TextEncoding::UTF16BE : TextEncoding::UTF16LE;
            EXPECT_EQ(detectTextEncoding(bytes), expected);
            EXPECT_FALSE(looksBinary(bytes));
            EXPECT_EQ(decodeText(bytes, detectTextEncoding(bytes)), QString::fromUtf8(text));
            // Past the head the file is not looked at: a pair the head cuts
            // off is whole further on.
            QByteArray longer =
                utf16("x", bigEndian).repeated(kTextHeadLength / 2 - 1) + utf16(text, bigEndian);
            // The filler is one unit short of half the head length, so with an even length a
            // single unit of the text falls inside the head. For the text starting with U+1F600
            // that unit is the high surrogate D83D, and its partner DE00 lies just beyond.
            EXPECT_EQ(detectTextEncoding(longer), expected);
            EXPECT_FALSE(looksBinary(longer));
            // A buffer of the full head length may end in half a pair without counting as
            // malformed. The same ending in a shorter buffer is an error, as the row "a high
            // surrogate at the end" shows.
            EXPECT_FALSE(looksBinary(longer.left(kTextHeadLength))) << "the head of a longer file";
        }
    }
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // Each row contains a zero byte, so once UTF-16 is ruled out nothing explains it and the bytes
    // count as binary. In the rows with surrogates the zeros do lie on one side, so it is the
    // pairing that must reject them: D83D followed by "b", or DC01 with no high half before it.
    const Case malformed[] = {
        {"a lone high surrogate", QByteArray("a\0\x3D\xD8"
                                             "b\0",
                                             6)},
        {"a lone low surrogate", QByteArray("a\0\x01\xDC"
                                            "b\0",
                                            6)},
        {"a unit 0", QByteArray("a\0\0\0b\0", 6)},
        {"a high surrogate at the end", QByteArray("a\0\x3D\xD8", 4)},
        {"a cut unit at the end", QByteArray("a\0b", 3)},
        {"zeros on both sides", QByteArray("a\0\0b", 4)},
        {"control characters", QByteArray("\0\x01\x02\x03", 4)},
        {"a byte text with one stray zero",
         QByteArray(200, 'a') + QByteArray(1, '\0') + QByteArray(199, 'b')},
    };
    for (const Case &c : malformed) {
        // Which other encoding is named is left open; what matters is that it is neither order of
        // UTF-16.
        EXPECT_NE(detectTextEncoding(c.bytes), TextEncoding::UTF16LE) << c.what;
        EXPECT_NE(detectTextEncoding(c.bytes), TextEncoding::UTF16BE) << c.what;
        EXPECT_TRUE(looksBinary(c.bytes)) << c.what;
    }
}

// Text without a mark in UTF-16 of either order, whatever its script, with or
// without line ends or blanks, reads in its own order: never as the other
// order's letters, nor as bytes one at a time.
TEST(TextEncoding, UnmarkedUtf16ReadsInTheOrderThatMakesTextOfIt)
{
    // Five paragraphs of 89 characters, each ending in LF: a zero byte once
    // in 90 units, and no blank.
    const QString sentence = QString::fromUtf8("\u543E\u8F29\u306F\u732B\u3067\u3042\u308B\u3002"
                                               "\u540D\u524D\u306F\u307E\u3060\u7121\u3044\u3002"
                                               "\u3069\u3053\u3067\u751F\u308C\u305F\u304B\u3068"
                                               "\u3093\u3068\u898B\u5F53\u304C\u3064\u304B\u306C\u3002");
    QString paragraphs;
    // The sentence has 33 characters, so three copies make 99; cutting to 89 and adding the LF
    // gives 90 units to a paragraph.
    for (int p = 0; p < 5; ++p)
        paragraphs += (sentence.repeated(3) + sentence.left(p + 1)).left(89) + u'\n';
    // Guards the proportion of zero bytes that the case relies on, should the sentence be edited.
    ASSERT_EQ(paragraphs.size(), 5 * 90);
    struct Case
    {
        const char *what;
        QString text;
    };
    // The position of zero bytes alone would mislead in several rows. U+4E00 is 00 4E in
    // little-endian order, with its zero where big-endian Latin text has one, and U+1F600 ends in
    // the unit DE00 with the same effect. Rows without blanks or line ends offer no such character
    // as a clue to the order.
    const Case cases[] = {
        {"emoji and a line end", QString::fromUtf8("\U0001F600\U0001F600\U0001F600\n")},
        {"emoji only", QString::fromUtf8("\U0001F600\U0001F600\U0001F600")},
        {"emoji with a skin tone and a flag", QString::fromUtf8("\U0001F44D\U0001F3FD\U0001F1F8\U0001F1EA")},
        {"Chinese without a line end",
         QString::fromUtf8("\u6211\u4EEC\u660E\u5929\u5728\u56FE\u4E66\u9986\u89C1\u9762\u5427")},
        {"Japanese without a line end", QString::fromUtf8("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9"
                                                          "\u30C8\u3067\u3059")},
        {"Chinese numbers, a zero byte in the first", QString::fromUtf8("\u4E00\u4E8C\u4E09\u56DB\u4E94")},
        {"Chinese with CR LF", QString::fromUtf8("\u4E2D\u6587\u7684\u6587\u672C\u3002\r\n"
                                                 "\u7B2C\u4E8C\u884C\u3002\r\n")},
        {"Chinese with LF", QString::fromUtf8("\u4E2D\u6587\u7684\u6587\u672C\u3002\n\u7B2C\u4E8C\u884C")},
        {"Japanese paragraphs with LF", paragraphs},
        {"Korean", QString::fromUtf8("\uC548\uB155\uD558\uC138\uC694 \uC138\uACC4\n")},
        {"Greek", QString::fromUtf8("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 "
                                    "\u03BA\u03CC\u03C3\u03BC\u03B5")},
        {"Cyrillic", QString::fromUtf8("\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440\r\n")},
        {"mixed Latin", QString::fromUtf8("Na\u00EFve caf\u00E9 \u2013 \u201Cquoted\u201D, "
                                          "\u0141\u00F3d\u017A\n")},
        {"plain English without a line end", QStringLiteral("Hello world")},
    };
    for (const Case &c : cases) {
        for (const bool bigEndian : {false, true}) {
            const QByteArray bytes = utf16Bytes(c.text, bigEndian);
            // The trace names the case and the order, and shows just the first 64 bytes because
            // the paragraphs are long.
            SCOPED_TRACE(std::string(c.what) + (bigEndian ? " big-endian " : " little-endian ") +
                         bytes.left(64).toHex().toStdString());
            const TextEncoding expected = bigEndian ? TextEncoding::UTF16BE : TextEncoding::UTF16LE;
            EXPECT_EQ(detectTextEncoding(bytes), expected);
            EXPECT_FALSE(looksBinary(bytes));
            // Decodes with the detected encoding rather than the expected one, following the path
            // that unlabelled bytes would take.
            EXPECT_EQ(decodeText(bytes, detectTextEncoding(bytes)), c.text);
        }
    }
}

TEST(TextEncoding, NulBytesInTheHeadThatNoTextReadingExplainsMarkABinaryFile)
{
    // Starts as all zeros and gets an x at the even positions, which makes little-endian UTF-16
    // twice as long as the head. Half of its bytes are zero, yet it must pass as text.
    QByteArray utf16(2 * kTextHeadLength, '\0');
    for (qsizetype i = 0; i < utf16.size(); i += 2)
        utf16[i] = 'x';
    // The head is filled completely with letters, so the 16 zeros begin at the first byte that is
    // no longer examined.
    QByteArray lateZero(kTextHeadLength, 'x');
    lateZero += QByteArray(16, '\0');
    // The zeros are at positions 2, 3, 6 and 7, as many on the even side as on the odd, so neither
    // order of UTF-16 explains them.
    const QByteArray bothOrders("ab\0\0cd\0\0", 8);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool binary;
    };
    // A mark does not excuse every zero: after the UTF-8 mark a zero byte still means binary,
    // whereas after a UTF-16 or UTF-32 mark zeros are part of ordinary characters. Literals with
    // zeros carry an explicit length, which has to be updated together with the bytes. Empty input
    // is not binary.
    const Case cases[] = {
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20), true},
        {"a program",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0\0",
                    12),
         true},
        {"UTF-8 after its mark", QByteArray("\xEF\xBB\xBFno\0zero", 10), true},
        {"UTF-16 with its mark", QByteArray("\xFF\xFEh\0i\0", 6), false},
        {"UTF-32 with its mark", bytesOf({0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x61}), false},
        {"UTF-16 without a mark", utf16, false},
        {"zeros in both orders", bothOrders, true},
        {"a zero past the head", lateZero, false},
        {"plain text", "no zero at all\n", false},
        {"nothing", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(looksBinary(c.bytes), c.binary) << c.what;
}
