// The HTML character table: CR lines of TAB fields, entity in 2, character in 3.
#include "app/htmlCharacterTable.h"
#include "core/HTMLSpecialCharClass.h"

#include <gtest/gtest.h>

namespace {

// The parsed table starts with a null entry, so rows count from 1: the text of two rows gives
// three entries, with "&amp;" at 1 and "&lt;" at 2. An empty text leaves the null entry alone.
TEST(HtmlCharacterTableTest, RowsComeFromTheSecondAndThirdFields)
{
    using Row = std::pair<QString, QString>; // entity, character
    struct Case
    {
        const char *what;
        QString text;
        QList<Row> expected;
    };
    // A missing field reads as an empty string, and a row is kept even when both are empty. The
    // first field, the description, is not compared.
    const Case cases[] = {
        {"two rows", "Ampersand\t&amp;\t&\rLess-Than Sign\t&lt;\t<", {{"&amp;", "&"}, {"&lt;", "<"}}},
        {"a closing CR gives an empty row", "Ampersand\t&amp;\t&\r", {{"&amp;", "&"}, {"", ""}}},
        {"a row of two fields has no character", "Nothing\t&nbsp;", {{"&nbsp;", ""}}},
        {"LF and CR LF read as CR",
         "A\t&eacute;\t\u00E9\nB\t&copy;\t\u00A9\r\nC\t&gt;\t>",
         {{"&eacute;", "\u00E9"}, {"&copy;", "\u00A9"}, {"&gt;", ">"}}},
        {"one field", "just a description", {{"", ""}}},
        {"an empty text", "", {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        const auto table = parseHTMLSpecialChars(test.text);
        // Stops this test on a wrong size, because the at() calls below need every index to exist.
        ASSERT_EQ(table.size(), test.expected.size() + 1);
        EXPECT_EQ(table.at(0), nullptr);
        for (int i = 0; i < test.expected.size(); ++i) {
            EXPECT_EQ(table.at(i + 1)->HTMLChar, test.expected.at(i).first);
            EXPECT_EQ(table.at(i + 1)->macChar, test.expected.at(i).second);
        }
    }
}

} // namespace
