#include "platform/Base64.h"

#include <QStringList>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QByteArray("\xff\xfe\x00", 3), "//4A"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text);
        bool ok = false;
        EXPECT_EQ(DecodeBase64(c.text, &ok), c.bytes) << c.text.toStdString();
        EXPECT_TRUE(ok) << c.text.toStdString();
    }
}

TEST(Base64, BreaksLinesAtTheLineLength)
{
    const QByteArray bytes(100, 'x'); // 136 characters
    const QString text = EncodeBase64(bytes, 76);
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[1].size(), 60);
    EXPECT_EQ(lines[0] + lines[1], EncodeBase64(bytes));
    EXPECT_FALSE(EncodeBase64(QByteArray(57, 'x'), 76).contains('\n'));
    EXPECT_EQ(EncodeBase64("foobar", 3), "Zm9\nvYm\nFy");
}

TEST(Base64, DecodingSkipsBlanksAndLineEnds)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Zm9v\nYmFy", "foobar"},     {"Zm9v\r\nYmFy\r\n", "foobar"},
        {" Zm 9v\tYm Fy ", "foobar"}, {"Zm9vYg==\n", "foob"},
        {"Zm9vYg= =", "foob"},        {"Zm9vYg", "foob"},
        {"Zm9vYmE", "fooba"},         {" \r\n", ""},
    };
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(DecodeBase64(c.text, &ok), c.bytes) << c.text.toStdString();
        EXPECT_TRUE(ok) << c.text.toStdString();
    }
}

TEST(Base64, InvalidTextGivesNothingAndSaysSo)
{
    const QString cases[] = {
        "Zm9v!",    "Zg=Zg==",    "Z",    "Zm9vY", "Zg=",      "Zg===",
        "Zm9v====", "Zm9v\u00e9", "ab-_", "=",     "Zm9v\x01", "Zm9vYmFy=",
    };
    for (const QString &text : cases) {
        bool ok = true;
        EXPECT_TRUE(DecodeBase64(text, &ok).isEmpty()) << text.toStdString();
        EXPECT_FALSE(ok) << text.toStdString();
    }
}

// The plain reading of the rules: drop blanks, take trailing padding off,
// and what is left must be whole alphabet symbols of a possible length.
std::optional<QByteArray> referenceDecode(const QString &text)
{
    QByteArray symbols;
    for (const QChar c : text) {
        if (QStringLiteral(" \t\n\r\f\v").contains(c))
            continue;
        if (c.unicode() > 127)
            return std::nullopt;
        symbols.append(char(c.unicode()));
    }
    qsizetype padding = 0;
    while (symbols.endsWith('=')) {
        symbols.chop(1);
        ++padding;
    }
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (const char c : symbols) {
        if (!alphabet.contains(c))
            return std::nullopt;
    }
    const qsizetype tail = symbols.size() % 4;
    if (tail == 1 || padding > 2 || (padding > 0 && tail + padding != 4))
        return std::nullopt;
    return QByteArray::fromBase64(symbols);
}

void expectSameAsReference(const QString &text)
{
    // Starts as the wrong answer, so a decoder that forgets to set it fails.
    bool ok = !referenceDecode(text);
    const QByteArray decoded = DecodeBase64(text, &ok);
    const std::optional<QByteArray> expected = referenceDecode(text);
    EXPECT_EQ(ok, expected.has_value()) << text.toStdString();
    EXPECT_EQ(decoded, expected.value_or(QByteArray())) << text.toStdString();
    // The same text held as bytes, where one byte can hold each character.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; })) {
        bool byteOk = !expected;
        EXPECT_EQ(decodeBase64Bytes(text.toLatin1(), &byteOk), expected.value_or(QByteArray()))
            << "as bytes: " << text.toStdString();
        EXPECT_EQ(byteOk, expected.has_value()) << "as bytes: " << text.toStdString();
    }
}

TEST(Base64, DecodingAgreesWithThePlainReadingOfTheRules)
{
    // Padding split by blanks or line ends, padding at a quartet start, line
    // breaks inside a quartet, characters above 127 whose low byte is a
    // symbol ('A' + 0x100), NUL and DEL, and a fault only at the very end.
    const QString cases[] = {
        "Zm9\nvYmE=",
        "Zm9vYmE\r\n=",
        "Zg\n=\n=",
        "Zg=\t=\n\n",
        "Zm9v=",
        "Zm9v==",
        "Zm9vY===",
        "\f\vZm9v\f",
        "Zm9v\u0141",
        QStringLiteral("Zm9\u0176"),
        "Zm9v\x7f",
        QString(QChar(0)) + "Zm9v",
        "Zm9vYmFyZm9vYmFy!",
        "Zm9vYmFyZm9vYmFyZ",
        "====",
        "Zm9vYmFy\r\n\r\n",
    };
    for (const QString &text : cases)
        expectSameAsReference(text);
    // Every character from NUL to past the ASCII range, put at every place of
    // a padded text.
    const QString base = QStringLiteral("Zm9vYmE=");
    for (char16_t u = 0; u < 0x180; ++u) {
        for (qsizetype at = 0; at <= base.size(); ++at)
            expectSameAsReference(QString(base).insert(at, QChar(u)));
    }
}

// Whole quartets with no break, the form our writers make, are read a
// quartet at a time; any character in any place of them still reads by the
// rules.
TEST(Base64, UnbrokenQuartetsAgreeWithThePlainReading)
{
    for (const QString &base :
         {QStringLiteral("Zm9vYmFy"), QStringLiteral("Zm9vYmE="), QStringLiteral("Zm9vYg==")}) {
        expectSameAsReference(base);
        for (char16_t u = 0; u < 0x180; ++u) {
            for (qsizetype at = 0; at < base.size(); ++at)
                expectSameAsReference(QString(base).replace(at, 1, QChar(u)));
        }
    }
}

// Decoding into a buffer used before gives what decoding afresh does, a
// failure included.
TEST(Base64, DecodingIntoAUsedBufferGivesTheSameBytes)
{
    QByteArray out("left over from before, longer than any case");
    const QByteArray cases[] = {"Zm9vYmFy", "Zg==", "Zm9v\nYmE=", "", "Zm9v!", "Zm9vYmFyZm9vYmFy", "Zg="};
    for (const QByteArray &text : cases) {
        bool ok = false;
        const QByteArray fresh = decodeBase64Bytes(text, &ok);
        EXPECT_EQ(decodeBase64Into(text, out), ok) << text.constData();
        EXPECT_EQ(out, fresh) << text.constData();
    }
}

TEST(Base64, AppendingKeepsWhatWasThere)
{
    QByteArray out("<x>");
    appendBase64(out, "fooba");
    appendBase64(out, "");
    appendBase64(out, QByteArray("\xff\xfe\x00", 3));
    EXPECT_EQ(out, "<x>Zm9vYmE=//4A");
}

TEST(Base64, EveryByteSurvivesEveryLineLength)
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    for (int length : {0, 1, 3, 4, 76}) {
        for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(255), qsizetype(256)}) {
            bool ok = false;
            EXPECT_EQ(DecodeBase64(EncodeBase64(bytes.left(size), length), &ok), bytes.left(size))
                << length << " " << size;
            EXPECT_TRUE(ok);
        }
    }
}

} // namespace
