/*
 * Checks inPlaceWordList, which finds a line of a text by its first TAB-separated field, ignoring
 * case. Random lists are compared with a hash built alongside them, and a few fixed lines cover
 * field ends, folding outside ASCII and characters of two UTF-16 units.
 */
#include "spelling/inPlaceWordList.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// Against a plain reading of the rule: a map from each line's first field,
// case-folded, to its line, later lines replacing earlier ones.
TEST(InPlaceWordListTest, FindsWhatAMapOfItsLinesFinds)
{
    // Upper and lower forms inside and outside ASCII, among them a case pair that takes two UTF-16
    // units a letter; the TAB ends a first field early.
    const QStringList alphabet{"a",
                               "B",
                               "\xC3\xA9",
                               "\xC3\x89",
                               "\xC3\x9F",
                               "\xCE\xA3",
                               "\xCF\x83",
                               "\xF0\x90\x90\x80",
                               "\xF0\x90\x90\xA8",
                               "\xF0\x9F\x98\x80",
                               "'",
                               "-",
                               "\t",
                               "1"};
    const QStringList lineEnds{"\n", "\r", "\r\n"};
    // A fixed seed gives the same lists on each run, so a failure can be repeated.
    QRandomGenerator random(39);
    for (int round = 0; round < 50; ++round) {
        QString text;
        QHash<QString, QString> reference;
        QStringList keys;
        const int lines = int(random.bounded(1, 200));
        for (int i = 0; i < lines; ++i) {
            QString line;
            const int length = int(random.bounded(0, 5));
            for (int c = 0; c < length; ++c)
                line += alphabet.at(int(random.bounded(alphabet.size())));
            const QString key = inPlaceWordList::firstField(line).toString();
            reference.insert(key.toCaseFolded(), line);
            // The last query misses on purpose: no "x" is in the alphabet, so no key can end in
            // one.
            keys << key << key.toUpper() << key.toLower() << key + "x";
            text += line;
            if (i + 1 < lines || random.bounded(2))
                text += lineEnds.at(int(random.bounded(lineEnds.size())));
        }
        // After a closing line end comes one more, empty line: "a\n" holds "a" and "". It replaces
        // any earlier line with an empty key.
        if (!text.isEmpty() && (text.endsWith('\n') || text.endsWith('\r')))
            reference.insert(QString(), QString());
        const inPlaceWordList list(text);
        for (const QString &key : keys) {
            const auto expected = reference.constFind(key.toCaseFolded());
            const QStringView found = list.find(key);
            SCOPED_TRACE(key.toStdString());
            // Null means not found; a found empty line is empty but not null.
            ASSERT_EQ(found.isNull(), expected == reference.constEnd());
            if (!found.isNull()) {
                EXPECT_EQ(found.toString(), *expected);
            }
        }
        // Lines with the same folded key count once.
        EXPECT_EQ(list.lineCount(), reference.size());
    }
}

TEST(InPlaceWordListTest, FieldsAndFoldingAtTheirEdges)
{
    // The literal breaks after \x9F because a hex escape would take the following "e" as another
    // digit.
    const inPlaceWordList list(QString::fromUtf8("Paris\tP62\textra\r\nStra\xC3\x9F"
                                                 "e\nsmile\xF0\x9F\x98\x80\t"));
    struct Case
    {
        const char *key;
        const char *first;
        const char *second;
    };
    const Case cases[] = {
        {"PARIS", "Paris", "P62"},
        {"paris", "Paris", "P62"},
        {"STRA\xC3\x9F"
         "E",
         "Stra\xC3\x9F"
         "e",
         ""},
        {"smile\xF0\x9F\x98\x80", "smile\xF0\x9F\x98\x80", ""},
    };
    for (const Case &c : cases) {
        const QStringView line = list.find(QString::fromUtf8(c.key));
        ASSERT_FALSE(line.isNull()) << c.key;
        EXPECT_EQ(inPlaceWordList::firstField(line).toString(), QString::fromUtf8(c.first));
        EXPECT_EQ(inPlaceWordList::secondField(line).toString(), QString::fromUtf8(c.second));
    }
    // The start of a key is no match: the whole first field must agree.
    EXPECT_TRUE(list.find(u"Pari").isNull());
    EXPECT_TRUE(list.find(u"smile").isNull()) << "half a pair is not a match";
    EXPECT_TRUE(inPlaceWordList().find(u"").isNull()) << "an empty list finds nothing";
}

} // namespace
