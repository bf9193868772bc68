#include "platform/Base64.h"

#include <QStringList>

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
