/*
 * Checks the date and time codes, the reading of the date format setting, and small text routines
 * for fields, section dividers, styles and words. nthFieldFast and grabWord change the variable
 * passed to them, so both the result and that variable are compared. The section divider is a
 * global, which its test saves and puts back.
 */
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "platform/Date.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(dates, CodesGiveThePlatformFormsAndOthersTheError)
{
    const QString error = QStringLiteral("[Glossary Error: Nested glossaries not allowed.]");
    // The valid codes are 0 to 4, so these are the two nearest outside and one far off.
    for (int code : {-1, 5, 100})
        EXPECT_EQ(returnDateOrTime(code), error) << code;
    // Compared against the platform's forms of now; a second may tick between
    // the two looks, so either side of it counts.
    struct Case
    {
        int code;
        QString (Date::*form)() const;
    };
    // The position of a form is its code, so the dates take 0 to 2 and the times 3 and 4.
    const Case cases[] = {
        {0, &Date::AbbreviatedDate}, {1, &Date::LongDate},  {2, &Date::ShortDate},
        {3, &Date::LongTime},        {4, &Date::ShortTime},
    };
    for (const Case &c : cases) {
        const QString before = (Date().*c.form)();
        const QString got = returnDateOrTime(c.code);
        const QString after = (Date().*c.form)();
        EXPECT_TRUE(got == before || got == after) << c.code << ": " << got.toStdString();
        EXPECT_NE(got, error);
    }
}

TEST(dates, DateFormatFieldsGiveTheirNumberAndOtherwiseTheirOwnDefault)
{
    struct Case
    {
        const char *formats;
        std::array<int, 4> codes;
    };
    // The defaults of the four fields are 1, 2, 4 and 3, so "2" alone gives 2, 2, 4, 3. A number
    // may carry an exponent, so "1e1" is 10, and one too large stops at INT_MAX. In "2x,1e1,4;3"
    // the semicolon does not separate: the third field reads 4 and the fourth takes its default.
    const Case cases[] = {
        {"1,2,4,3", {1, 2, 4, 3}},
        {"2,1,3,4", {2, 1, 3, 4}},
        {"0,0,0,0", {0, 0, 0, 0}},
        {"+2,-0,4,3", {2, 0, 4, 3}},
        // Codes outside the forms stay for the caller: 5 to 8 are the
        // glossary entries.
        {"5,7,6,8", {5, 7, 6, 8}},
        {"9,-1,100,2", {9, -1, 100, 2}},
        // Blanks before a number and whatever follows it do not count.
        {" 2 ,	1,4 x,3.9", {2, 1, 4, 3}},
        {"2x,1e1,4;3", {2, 10, 4, 3}},
        {"99999999999,2,4,3", {INT_MAX, 2, 4, 3}},
        // Missing, empty and wordy fields take their own default.
        {"", {1, 2, 4, 3}},
        {"2", {2, 2, 4, 3}},
        {"0,x", {0, 2, 4, 3}},
        {"2, ,3", {2, 2, 3, 3}},
        {",,,", {1, 2, 4, 3}},
        {"x,\u00e9,\U0001F600,.5", {1, 2, 4, 3}},
        {"&h2,- 1,+,two", {1, 2, 4, 3}},
        // A fifth field is nobody's.
        {"4,3,2,1,0", {4, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formats);
        const QString formats = QString::fromUtf8(c.formats);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(dateFormatCode(formats, n), c.codes.at(size_t(n - 1))) << n;
        // Only fields 1 to 4 have a default. Any other field number gives 0 whatever the text
        // holds.
        for (int n : {-1, 0, 5})
            EXPECT_EQ(dateFormatCode(formats, n), 0) << n;
    }
}

TEST(dates, NthFieldFastTakesFieldsOffTheFront)
{
    struct Case
    {
        QString source, delimiter;
        QStringList fields;
    };
    const Case cases[] = {
        {"a\tb\tc", "\t", {"a", "b", "c"}}, {"\tx", "\t", {"", "x"}}, {"whole", "\t", {"whole"}},
        {"aXXbxxc", "xx", {"a", "b", "c"}}, {"a\t", "\t", {"a"}},
    };
    for (const Case &c : cases) {
        QString source = c.source;
        QStringList got;
        // Ends because each call takes a field and its delimiter off the front, or the whole text
        // when no delimiter is left. After "a\t" nothing remains, so an empty last field is not
        // reported.
        while (!source.isEmpty())
            got << nthFieldFast(source, c.delimiter);
        EXPECT_EQ(got, c.fields) << c.source.toStdString();
    }
    // The caller's other copies of the text stay as they were.
    const QString shared = QStringLiteral("one,two");
    QString source = shared;
    EXPECT_EQ(nthFieldFast(source, QStringLiteral(",")), QStringLiteral("one"));
    EXPECT_EQ(source, QStringLiteral("two"));
    EXPECT_EQ(shared, QStringLiteral("one,two"));
}

TEST(dates, SectionDividerKeepsAReturnCodeInsideTheName)
{
    const QString saved = gSectionDividerText;
    struct Case
    {
        QString divider, name, expected;
    };
    // Codes in the divider ignore case and become returns, but the name goes in as it is: its own
    // "<r>" stays text, and a "<name>" inside it is not filled in again.
    const Case cases[] = {
        {"<r><r>Section: <name><r><r>", "Notes", "\r\rSection: Notes\r\r"},
        {"<R>Part <NAME>", "Notes", "\rPart Notes"},
        {"<r><r>Section: <name><r><r>", "A<r>B", "\r\rSection: A<r>B\r\r"},
        {"<name>", "x<name>", "x<name>"},
    };
    for (const Case &c : cases) {
        gSectionDividerText = c.divider;
        EXPECT_EQ(returnSectionDivider(c.name), c.expected) << c.name.toStdString();
    }
    // The expectations above do not leave the test when they fail, so this line is reached and
    // later tests see the old divider.
    gSectionDividerText = saved;
}

TEST(dates, GetStyleWritesTheLowThreeBits)
{
    const std::pair<int, const char *> cases[] = {
        {0, ""}, {8, ""}, {7, "B,I,U"}, {6, "I,U"}, {5, "B,U"}, {257, "B"}, {256, ""}, {255, "B,I,U"},
    };
    for (const auto &[bits, expected] : cases)
        EXPECT_EQ(getStyle(bits), QString::fromUtf8(expected)) << bits;
}

TEST(dates, GrabWordTakesTheWordAroundThePosition)
{
    struct Case
    {
        QString text;
        int position; // 1-based
        QString word;
        int after;
    };
    const Case cases[] = {
        {"mail ann@example.com now", 9, "ann@example.com", 5},
        {"mail a@example.com now", 7, "", 7}, // one-letter name
        {"see http://example.org", 9, "http://example.org", 4},
        {"<b>bob@host.net</b>", 7, "bob@host.net", 3},
        {"x@y", 2, "", 2},
        {"ab@\rcd", 3, "", 3}, // nothing but the "@" to the right
        {"ab@c", 3, "ab@c", 0},
    };
    for (const Case &c : cases) {
        int position = c.position;
        EXPECT_EQ(grabWord(c.text, position), c.word) << c.text.toStdString();
        EXPECT_EQ(position, c.after) << c.text.toStdString();
    }
}

TEST(dates, ExtractSectionName)
{
    // The command word, its blank and the closing bracket go; blanks within the name stay.
    EXPECT_EQ(extractSectionName(QStringLiteral("<insert Chapter One>")), QStringLiteral("Chapter One"));
    EXPECT_EQ(extractSectionName(QStringLiteral("<link Notes>")), QStringLiteral("Notes"));
}

} // namespace
