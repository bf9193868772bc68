/*
 * Reads RTF font and colour tables from bytes and checks what the parsed tables answer. The two
 * helpers wrap the bytes in an RtfInput and run parse, which starts behind the table's control
 * word and stops after the brace that closes the table. The tests then look at the entries, at
 * lookups by number and by name, and at the RTF text that getstring builds. Font lookups also
 * depend on a list of installed fonts kept outside the tables, so the fallback test sets that list
 * before it asks, and the fixture puts an empty one back afterwards.
 */
#include "export/RtfTables.h"
#include "export/RtfModule.h"

#include "platform/FontAvailability.h"

#include <gtest/gtest.h>

namespace {

// Reads a table from just behind its word, as the parser hands it over.
RtfFont readFonts(const QByteArray &table, bool *complete = nullptr, QByteArray *rest = nullptr)
{
    RtfInput input{table};
    RtfFont fonts;
    // Gives true once the table's closing brace is read, false when the input ends inside an
    // entry.
    const bool done = fonts.parse(input);
    if (complete)
        *complete = done;
    if (rest)
        *rest = QByteArray(input.data() + input.Position(), input.Length() - input.Position());
    return fonts;
}

RtfColor readColors(const QByteArray &table)
{
    RtfInput input{table};
    RtfColor colors;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns one.
    EXPECT_TRUE(colors.parse(input));
    return colors;
}

class RtfFontTest : public ::testing::Test
{
protected:
    void TearDown() override { setInstalledFontsForTesting({}); }
};

} // namespace

TEST_F(RtfFontTest, ReadsEntriesWithAndWithoutTheirOwnGroups)
{
    bool complete = false;
    QByteArray rest;
    const RtfFont grouped =
        readFonts("{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss Helvetica;}}x", &complete, &rest);
    EXPECT_TRUE(complete);
    EXPECT_EQ(rest, QByteArray("x"));
    // Entries count from 1 and are not font numbers: entry 1 holds \f0, entry 2 holds \f1.
    ASSERT_EQ(grouped.count(), 2);
    EXPECT_EQ(grouped.id[1], 0);
    EXPECT_EQ(grouped.family[1], QStringLiteral("froman"));
    EXPECT_EQ(grouped.charset[1], 0);
    EXPECT_EQ(grouped.name[1], QStringLiteral("Times New Roman"));
    EXPECT_EQ(grouped.id[2], 1);
    EXPECT_EQ(grouped.family[2], QStringLiteral("fswiss"));
    // -1 marks an entry without \fcharset, unlike the 0 that the first entry states itself.
    EXPECT_EQ(grouped.charset[2], -1);
    EXPECT_EQ(grouped.name[2], QStringLiteral("Helvetica"));

    const RtfFont flat =
        readFonts("\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset0 Monaco;}", &complete);
    EXPECT_TRUE(complete);
    ASSERT_EQ(flat.count(), 2);
    EXPECT_EQ(flat.name[1], QStringLiteral("Helvetica"));
    EXPECT_EQ(flat.name[2], QStringLiteral("Monaco"));
    EXPECT_EQ(flat.family[2], QStringLiteral("fnil"));

    readFonts("{\\f0 Times;}{\\f1 Unfinis", &complete);
    EXPECT_FALSE(complete);
}

TEST_F(RtfFontTest, NamesDecodeEscapesAndKeepWhatBlanksAndSkippedGroupsWouldReplace)
{
    const struct
    {
        QByteArray table;
        int entry;
        QString name;
    } cases[] = {
        {"{\\f3\\fcharset0 Caf\\'e9 Sans;}}", 1, QStringLiteral("Café Sans")},
        {"{\\f3\\fcharset77 Caf\\'8e;}}", 1, QStringLiteral("Café")},
        {"{\\f2\\froman{\\*\\falt Other}Cambria;}}", 1, QStringLiteral("Cambria")},
        {"{\\f2 Name{\\*\\falt Other};}}", 1, QStringLiteral("Name")},
        {"{\\f0 A;} {\\f1 B;}}", 1, QStringLiteral("A")},
        {"{\\f0 A;}\r\n{\\f1 B;}}", 2, QStringLiteral("B")},
        {"{\\f0 \\u23435?\\u20307?;}}", 1, QStringLiteral("宋体")},
    };
    for (const auto &c : cases) {
        const RtfFont fonts = readFonts(c.table);
        ASSERT_GE(fonts.count(), c.entry) << c.table.constData();
        EXPECT_EQ(fonts.name[c.entry], c.name) << c.table.constData();
    }
}

TEST_F(RtfFontTest, FontNamesFallBackByFamilyToInstalledFonts)
{
    const QByteArray table = "{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss Helvetica;}"
                             "{\\f2\\fdecor Fancy;}{\\f3\\fcharset128\\fnil Osaka;}}";
    // A table chooses each font once, so every check reads the table anew.
    setInstalledFontsForTesting({QStringLiteral("Times New Roman"), QStringLiteral("Times")});
    EXPECT_EQ(readFonts(table).getfont(0), QStringLiteral("Times New Roman"));
    setInstalledFontsForTesting({QStringLiteral("times"), QStringLiteral("Zapf Chancery")});
    const RtfFont fonts = readFonts(table);
    // The installed "times" matches without regard to case, and the answer takes the spelling
    // "Times". Font 1 finds no fallback for \fswiss in this list and font 7 is not in the table,
    // so both end at "System".
    EXPECT_EQ(fonts.getfont(0), QStringLiteral("Times"));
    EXPECT_EQ(fonts.getfont(2), QStringLiteral("Zapf Chancery"));
    EXPECT_EQ(fonts.getfont(1), QStringLiteral("System"));
    EXPECT_EQ(fonts.getfont(7), QStringLiteral("System"));
    setInstalledFontsForTesting({QStringLiteral("Geneva")});
    EXPECT_EQ(readFonts(table).getfont(3), QStringLiteral("Geneva"));

    EXPECT_EQ(fonts.getcharset(7), 0);
    // A font in the table without a charset gives -1, while the unknown number 7 gives 0.
    EXPECT_EQ(fonts.getcharset(1), -1);
    EXPECT_EQ(fonts.getcharset(3), 128);
    EXPECT_EQ(fonts.getid(QStringLiteral("helvetica")), 1);
    EXPECT_EQ(fonts.getid(QStringLiteral("Nowhere")), 0);
    // The names written are those of the table, not the installed fonts chosen for them.
    // \fcharset0 is left out, so \f0 comes back shorter than it was read, while 128 is kept.
    EXPECT_EQ(fonts.getstring(),
              QStringLiteral("{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Helvetica;}"
                             "{\\f2\\fdecor Fancy;}{\\f3\\fcharset128\\fnil Osaka;}}"));
}

TEST_F(RtfFontTest, BuildsATableEntryByEntry)
{
    RtfFont fonts;
    EXPECT_EQ(fonts.getstring(), QStringLiteral("{\\fonttbl}"));
    fonts.addfont(QStringLiteral("Times"));
    fonts.addfont(QStringLiteral("Geneva"));
    // Added fonts are numbered from 1, and the family is worked out from the name: Times becomes
    // \froman, Geneva \fnil.
    EXPECT_EQ(fonts.getstring(), QStringLiteral("{\\fonttbl{\\f1\\froman Times;}{\\f2\\fnil Geneva;}}"));
    EXPECT_EQ(fonts.getid(QStringLiteral("geneva")), 2);
}

TEST(RtfColorTest, NumbersGiveTheirColoursAndTheFirstEntryRule)
{
    const Color black;
    const Color red = RGB(255, 0, 0);
    const Color blue = RGB(0, 0, 255);
    // In the first table the lone semicolon makes number 0 black, then come red and blue. Number
    // 3, equal to the count, still gives the last colour, and 4 gives black. In the second table
    // \green255 follows a \red255 that stays in force, hence yellow. In the last, the semicolons
    // inside the skipped group end no entry.
    const struct
    {
        QByteArray table;
        int count;
        std::vector<Color> colours; // numbers 0, 1, 2, ...
    } cases[] = {
        {";\\red255\\green0\\blue0;\\red0\\green0\\blue255;}", 3, {black, red, blue, blue, black}},
        {";\\red255;\\green255;}", 3, {black, red, RGB(255, 255, 0)}},
        {"}", 0, {black, black}},
        // A first entry that names a colour, as our own writer's, is colour 0.
        {"\\red255\\green0\\blue0;\\red0\\green0\\blue255;}", 2, {red, blue, blue, black}},
        // Components beyond a byte are held to 0..255.
        {";\\red999\\green-5\\blue128;}", 2, {black, RGB(255, 0, 128)}},
        {";\\red10{\\*\\unknown 1;2;}\\green20;}", 2, {black, RGB(10, 20, 0)}},
    };
    for (const auto &c : cases) {
        const RtfColor colors = readColors(c.table);
        EXPECT_EQ(colors.count(), c.count) << c.table.constData();
        for (std::size_t k = 0; k < c.colours.size(); ++k)
            EXPECT_EQ(colors.getcolor(int(k)).ToInteger(), c.colours[k].ToInteger())
                << c.table.constData() << " #" << k;
        EXPECT_EQ(colors.getcolor(-1), black);
    }
    EXPECT_EQ(readColors(";\\red255\\green0\\blue0;\\red0\\green0\\blue255;}").getid(blue), 2);
}

TEST(RtfColorTest, BuildsATableEntryByEntry)
{
    RtfColor colors;
    // The lone semicolon is the empty entry 0, so the first colour added becomes number 1.
    EXPECT_EQ(colors.getstring(), QStringLiteral("{\\colortbl;}"));
    colors.addcolor(RGB(255, 0, 0));
    EXPECT_EQ(colors.getstring(), QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}"));
}
