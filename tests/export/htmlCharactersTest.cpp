// Entities and page names of the HTML export: the character table as the
// program ships it, the one-pass entity writing held against the rows
// applied one after another by the styled replace-all, and the page names.
#include "export/htmlCharacters.h"
#include "app/htmlCharacterTable.h"
#include "core/GlobalsModule.h"
#include "core/HTMLSpecialCharClass.h"
#include "platform/Resources.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

using Table = QList<std::shared_ptr<HTMLSpecialCharClass>>;

Table shippedTable()
{
    return parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
}

Table tableOf(const QList<std::pair<QString, QString>> &rows)
{
    Table table{nullptr};
    for (const auto &[macChar, entity] : rows)
        table.append(std::make_shared<HTMLSpecialCharClass>(HTMLSpecialCharClass{macChar, entity}));
    return table;
}

// Each character with its style, neighbours of one style joined: two styled
// texts read the same exactly when these agree.
QString describe(const StyledText &styled)
{
    QString out;
    StyleRun last;
    bool open = false;
    const QString text = styled.Text();
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.Length == 0)
            continue;
        const StyleRun run = styled.StyleRun(i);
        if (!open || !run.sameStyle(last))
            out += QStringLiteral("|%1%2%3:").arg(run.Bold()).arg(run.Italic()).arg(run.Size());
        open = true;
        last = run;
        out += text.mid(range.StartPos, range.Length);
    }
    return out;
}

// The rows applied as written: for every character of every row, in table
// order, every occurrence replaced by its entity in the run it stands in,
// each pass over what the passes before it wrote.
StyledText literalPasses(const StyledText &input)
{
    StyledText styled = input;
    for (qsizetype i = 1; i < gHTMLSpecialCharTable.size(); ++i) {
        const QString chars = gHTMLSpecialCharTable[i]->macChar;
        for (qsizetype at = 0; at < chars.size(); ++at) {
            const qsizetype units = chars[at].isHighSurrogate() && at + 1 < chars.size() ? 2 : 1;
            const QString c = chars.mid(at, units);
            at += units - 1;
            StyledText next;
            for (int r = 0; r < styled.StyleRunCount(); ++r) {
                StyleRun run = styled.StyleRun(r);
                run.setText(run.Text().replace(c, HTMLcharacters::HTMLSpecialChar(c), Qt::CaseSensitive));
                next.AppendStyleRun(run);
            }
            styled = next;
        }
    }
    return styled;
}

StyledText generatedText(QRandomGenerator &random, const QStringList &pieces)
{
    StyledText styled;
    const int runs = 1 + int(random.bounded(6));
    for (int r = 0; r < runs; ++r) {
        StyleRun run;
        run.setBold(random.bounded(2) == 1);
        run.setSize(10 + int(random.bounded(3)));
        QString text;
        const int length = int(random.bounded(8));
        for (int k = 0; k < length; ++k)
            text += pieces[int(random.bounded(int(pieces.size())))];
        run.setText(text);
        styled.AppendStyleRun(run);
    }
    return styled;
}

class HTMLCharactersTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gHTMLSpecialCharTable = Table{nullptr};
        gCaseSensitive = false;
    }
};

TEST_F(HTMLCharactersTest, ShippedTableKeepsWhatTheExportReliesOn)
{
    const Table table = shippedTable();
    ASSERT_GT(table.size(), 4);
    EXPECT_EQ(table[1]->macChar, QStringLiteral("&"));
    EXPECT_EQ(table[1]->HTMLChar, QStringLiteral("&amp;"));
    gHTMLSpecialCharTable = table;
    EXPECT_EQ(HTMLcharacters::HTMLSpecialChar(QStringLiteral("<")), QStringLiteral("&lt;"));
    EXPECT_EQ(HTMLcharacters::HTMLSpecialChar(QStringLiteral(">")), QStringLiteral("&gt;"));
    // Raw passages and made links must keep these.
    EXPECT_EQ(HTMLcharacters::HTMLSpecialChar(QStringLiteral("\"")), QStringLiteral("\""));
    EXPECT_EQ(HTMLcharacters::HTMLSpecialChar(QStringLiteral("\u2022")), QStringLiteral("\u2022"));
}

TEST_F(HTMLCharactersTest, PlainTextsGetEachCharacterEscapedOnce)
{
    gHTMLSpecialCharTable = shippedTable();
    struct Case
    {
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"<script>", "&lt;script&gt;"},
        {"&lt;", "&amp;lt;"},
        {"Caf\u00E9 \u00C9t\u00E9", "Caf&eacute; &Eacute;t&eacute;"},
        {"\"quoted\" \u2022 item", "\"quoted\" \u2022 item"},
        {"smile \U0001F600 \u2014 done", "smile \U0001F600 &mdash; done"},
        {"\u201Cso\u201D", "&ldquo;so&rdquo;"},
        // Control characters are left out, tabs and line ends kept.
        {QStringLiteral("a\0b\x01\x1F\x7F\u0085\u009F c\td\re\nf"), "ab c\td\re\nf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLcharacters::HTMLReplaceSpecialCharsString(c.input), c.expected)
            << c.input.toStdString();
}

// The one pass equals the rows applied in turn, whatever their order: the
// shipped table, "<" before "&" (which escapes its own entities again), a
// row listed twice, a row of several characters, a row for a character
// outside the BMP.
TEST_F(HTMLCharactersTest, StyledPassEqualsTheRowsAppliedInTurn)
{
    const QList<Table> tables = {
        shippedTable(),
        tableOf({{"<", "&lt;"}, {"&", "&amp;"}, {">", "&gt;"}}),
        tableOf({{"&", "&amp;"}, {"&", "&and;"}, {"<", "&lt;"}, {"<", "<<"}}),
        tableOf({{"ab", "&ab;"}, {"b", "[b]"}, {"\u00E9", "&eacute;"}, {"\U0001F600", "&#x1F600;"}}),
        tableOf({{";", "&semi;"}, {"&", "&amp;"}, {"a", "&a;"}}),
        tableOf({}),
    };
    const QStringList pieces = {"a",      "b",      "&",          "<",  ">", ";",
                                "\u00E9", "\u00C9", "\U0001F600", "\r", " ", "x"};
    QRandomGenerator random(29);
    for (qsizetype t = 0; t < tables.size(); ++t) {
        gHTMLSpecialCharTable = tables[t];
        for (int round = 0; round < 60; ++round) {
            const StyledText input = generatedText(random, pieces);
            StyledText ours = input;
            gCaseSensitive = (round % 2) == 1;
            const bool before = gCaseSensitive;
            HTMLcharacters::replaceSpecialChars(ours);
            EXPECT_EQ(gCaseSensitive, before);
            ASSERT_EQ(describe(ours), describe(literalPasses(input)))
                << "table " << t << " text " << input.Text().toStdString();
        }
    }
}

TEST_F(HTMLCharactersTest, EntityRowsFollowTheTableRules)
{
    // "<" before "&": the styled pass escapes its own "&lt;" again, the
    // plain-text form does not.
    gHTMLSpecialCharTable = tableOf({{"<", "&lt;"}, {"&", "&amp;"}});
    StyledText styled;
    styled.setText(QStringLiteral("a<b"));
    HTMLcharacters::replaceSpecialChars(styled);
    EXPECT_EQ(styled.Text(), QStringLiteral("a&amp;lt;b"));
    EXPECT_EQ(HTMLcharacters::HTMLReplaceSpecialCharsString(QStringLiteral("a<b")), QStringLiteral("a&lt;b"));
    // The first of two rows for one character wins; a lower-case row leaves
    // the upper-case letter alone; an empty character never matches.
    gHTMLSpecialCharTable = tableOf({{"x", "1"}, {"x", "2"}, {"\u00E9", "&eacute;"}, {"", "&none;"}});
    EXPECT_EQ(HTMLcharacters::HTMLReplaceSpecialCharsString(QStringLiteral("x\u00E9\u00C9")),
              QStringLiteral("1&eacute;\u00C9"));
    EXPECT_EQ(HTMLcharacters::HTMLSpecialChar(QString()), QStringLiteral("&none;"));
    // A character outside the BMP is one character, in its own run.
    gHTMLSpecialCharTable = tableOf({{"&", "&amp;"}, {"\U0001F600", "&#x1F600;"}});
    StyleRun bold;
    bold.setBold(true);
    StyledText wide;
    wide.AppendStyleRun(StyleRun().withText(QStringLiteral("\U0001F600\U0001F600&")));
    wide.AppendStyleRun(bold.withText(QStringLiteral("\U0001F600")));
    HTMLcharacters::replaceSpecialChars(wide);
    EXPECT_EQ(describe(wide), QStringLiteral("|000:&#x1F600;&#x1F600;&amp;|100:&#x1F600;"));
    // A run of nothing but entities grows to many times its length, and the
    // run after it starts where that one's text ends.
    StyledText ampersands;
    ampersands.AppendStyleRun(StyleRun().withText(QString(300, QLatin1Char('&'))));
    ampersands.AppendStyleRun(bold.withText(QStringLiteral("&x")));
    HTMLcharacters::replaceSpecialChars(ampersands);
    QString expected;
    for (int i = 0; i < 300; ++i)
        expected += QStringLiteral("&amp;");
    EXPECT_EQ(describe(ampersands), QStringLiteral("|000:") + expected + QStringLiteral("|100:&amp;x"));
}

TEST_F(HTMLCharactersTest, StyledPassKeepsEveryRunAndItsStyle)
{
    gHTMLSpecialCharTable = shippedTable();
    StyledText styled;
    StyleRun bold;
    bold.setBold(true);
    styled.AppendStyleRun(bold.withText(QStringLiteral("a<")));
    styled.AppendStyleRun(StyleRun().withText(QString()));
    styled.AppendStyleRun(StyleRun().withText(QStringLiteral("&b")));
    HTMLcharacters::replaceSpecialChars(styled);
    ASSERT_EQ(styled.StyleRunCount(), 3);
    EXPECT_EQ(styled.StyleRunRange(0), (Range{0, 5}));
    EXPECT_TRUE(styled.StyleRun(0).Bold());
    EXPECT_EQ(styled.StyleRunRange(1), (Range{5, 0}));
    EXPECT_EQ(styled.StyleRun(2).Text(), QStringLiteral("&amp;b"));
    EXPECT_FALSE(styled.StyleRun(2).Bold());
    // Control characters leave their runs, with or without a table; a run
    // of nothing else stays, empty, and the runs keep their styles.
    for (const Table &table : {shippedTable(), tableOf({})}) {
        gHTMLSpecialCharTable = table;
        StyledText controls;
        controls.AppendStyleRun(bold.withText(QStringLiteral("a\0\x1B\U0001F600")));
        controls.AppendStyleRun(StyleRun().withText(QStringLiteral("\x7F\u0085")));
        controls.AppendStyleRun(bold.withText(QStringLiteral("\tb\r")));
        HTMLcharacters::replaceSpecialChars(controls);
        ASSERT_EQ(controls.StyleRunCount(), 3);
        EXPECT_EQ(controls.StyleRunRange(1), (Range{3, 0}));
        EXPECT_EQ(describe(controls), QStringLiteral("|100:a\U0001F600\tb\r"));
    }
}

TEST_F(HTMLCharactersTest, PageNamesStayInsideTheirFolder)
{
    struct Case
    {
        QString base;
        QString expected;
    };
    const Case cases[] = {
        {"Chapter One", "chapter_one.html"},
        {"abcdefghijklmnopqrstuvwxyzABCD", "abcdefghijklmnopqrstuvwxyz.html"},
        {"Twenty-five characters ok and more", "twenty-five_characters_ok_.html"},
        {"Caf\u00E9", "caf_.html"},
        {"a\tb\rc", "a_b_c.html"},
        {"a/b", "a_b.html"},
        {"../../x", "_._.._x.html"},
        {"C:\\temp", "c__temp.html"},
        {".hidden", "_hidden.html"},
        {"   ", "___.html"},
        {"", "_.html"},
        {QStringLiteral("\0"), "_.html"},
        {"<script>", "<script>.html"},
        {"&", "&.html"},
        {"\U0001F600 smile", "__smile.html"},
        {QString(30, QChar(0xFC)), QString(26, u'_') + ".html"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLcharacters::HTMLPageFilename(c.base), c.expected) << c.base.toStdString();
    // Emoji count as one character each: 26 of them are cut whole.
    QString emoji;
    for (int i = 0; i < 30; ++i)
        emoji += QStringLiteral("\U0001F600");
    EXPECT_EQ(HTMLcharacters::HTMLPageFilename(emoji), QString(26, u'_') + ".html");
}

TEST_F(HTMLCharactersTest, FileNameCharactersOutsidePrintableASCIIOrPathSeparatorsBecomeUnderscores)
{
    for (const char32_t point : {U'\0', U'\x1F', U'\x7F', U'\u00E9', U'\U0001F600', U'/', U'\\', U':'})
        EXPECT_EQ(HTMLcharacters::HTMLSpecialCharFilename(QString::fromUcs4(&point, 1)), QStringLiteral("_"))
            << uint(point);
    for (const char32_t point : {U' ', U'a', U'.', U'~', U'"', U'<'}) {
        const QString c = QString::fromUcs4(&point, 1);
        EXPECT_EQ(HTMLcharacters::HTMLSpecialCharFilename(c), c) << uint(point);
    }
    EXPECT_EQ(HTMLcharacters::HTMLokayFilename(QStringLiteral("..a")), QStringLiteral("_.a"));
}

} // namespace
