/*
 * Checks how a style is read from and written to a tab-separated line, how a sheet is sorted by
 * name, and how a taken style name gets a number. Tables of cases feed one function at a time,
 * while the last test makes pseudo-random sheets and compares the results with two slow reference
 * versions defined just before it. A sheet holds null in slot 0 and its styles from slot 1, so the
 * helpers and loops count from 1. Sorting exchanges the contents of shared records, which decides
 * where a test needs copies.
 */
#include "core/styleClass.h"
#include "core/GlobalsModule.h"

#include <gtest/gtest.h>

namespace {

// Size, colour and flags keep the defaults of styleClass; the slot test below counts on that when
// it expects zeros and F for alpha.
std::shared_ptr<styleClass> named(const QString &name, int fkey = -1,
                                  const QString &font = QStringLiteral("Times"))
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = font;
    style->fkey = fkey;
    return style;
}

Stylesheet sheetOf(const QStringList &names)
{
    Stylesheet sheet{nullptr};
    for (const QString &name : names)
        sheet.append(named(name));
    return sheet;
}

QStringList namesOf(const Stylesheet &sheet)
{
    QStringList names;
    // Starts at 1 because slot 0 is null and must not be dereferenced.
    for (qsizetype i = 1; i < sheet.size(); ++i)
        names << sheet.at(i)->name;
    return names;
}

} // namespace

TEST(StyleLineTest, LinesReadByTheirLeadingNumbersAndFlags)
{
    struct Case
    {
        const char *line;
        const char *font;
        int size;
        int red, green, blue;
        bool bold, italic, underline;
        int fkey;
    };
    // A number is read as far as its digits go: "14pt" gives 14, "x12" gives 0. A flag is true for
    // a lone T in either case, so "True" and "yes" are false. Missing fields read as 0 or false,
    // and a size or key too large for an int stops at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"Helvetica\t12\t255\t0\t0\tT\tF\tt\t3", "Helvetica", 12, 255, 0, 0, true, false, true, 3},
        // Eight fields: the key is the digit 0, not "no key".
        {"Geneva\t12.0\t0\t0\t0\tF\tF\tF", "Geneva", 12, 0, 0, 0, false, false, false, 0},
        {"Times\tx12", "Times", 0, 0, 0, 0, false, false, false, 0},
        {"", "", 0, 0, 0, 0, false, false, false, 0},
        {"Monaco\t14pt\t10 \t20x\t30\tTrue\tyes\tT\t-1", "Monaco", 14, 10, 20, 30, false, false, true, -1},
        // Components from a file are kept to 0..255; the size and key as read.
        {"Courier\t-3\t300\t-5\t99999999999\tf\tf\tf\t42", "Courier", -3, 255, 0, 255, false, false, false,
         42},
        {"Big\t99999999999999999999\t0\t0\t0\tF\tF\tF\t-99999999999", "Big", INT_MAX, 0, 0, 0, false, false,
         false, INT_MIN},
        // Control characters are the font's own; fields past nine are ignored.
        {"A\x01\x07\r\n\t9\t1\t2\t3\tT\tT\tT\t7\tmore\tand more", "A\x01\x07\r\n", 9, 1, 2, 3, true, true,
         true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        styleClass style;
        // The line carries no name, so reading one must leave the name already set.
        style.name = QStringLiteral("kept");
        readStyleLine(style, QString::fromLatin1(c.line));
        EXPECT_EQ(style.name, "kept");
        EXPECT_EQ(style.textFont, QString::fromLatin1(c.font));
        EXPECT_EQ(style.textSize, c.size);
        EXPECT_EQ(style.textColor, RGB(c.red, c.green, c.blue));
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.italic, c.italic);
        EXPECT_EQ(style.underline, c.underline);
        EXPECT_EQ(style.fkey, c.fkey);
    }
}

TEST(StyleLineTest, AWrittenLineReadsBackTheSameStyle)
{
    styleClass style;
    style.textFont = QStringLiteral("Helvetica Neue");
    style.textSize = 12;
    style.textColor = RGB(255, 0, 16);
    style.bold = true;
    style.underline = true;
    style.fkey = -1;
    EXPECT_EQ(styleLine(style), "Helvetica Neue\t12\t255\t0\t16\tT\tF\tT\t-1");

    styleClass back;
    readStyleLine(back, styleLine(style));
    // Comparing the written lines covers all nine fields at once; the name is not among them.
    EXPECT_EQ(styleLine(back), styleLine(style));
}

TEST(StyleLineTest, ADocumentWithoutStylesGetsAPlainNormalStyle)
{
    gDefaultFont = QStringLiteral("Palatino");
    gDefaultSize = 13;
    const std::shared_ptr<styleClass> normal = newNormalStyle();
    EXPECT_EQ(normal->name, "Normal");
    EXPECT_EQ(styleLine(*normal), "Palatino\t13\t0\t0\t0\tF\tF\tF\t-1");
    // Shared pointers compare by address, so this asks for a new record from each call. With one
    // shared record, an edit through one holder would show in the other.
    EXPECT_NE(newNormalStyle(), normal);
}

TEST(StyleSortTest, NamesSortIgnoringCaseAndKeepEqualNamesInOrder)
{
    struct Case
    {
        QStringList before;
        QStringList after;
    };
    // Equal names such as "Title" and "title" keep the order they came in. Digits compare as
    // characters, so "Style 10" comes before "Style 9" because 1 sorts before 9.
    const Case cases[] = {
        {{}, {}},
        {{"Only"}, {"Only"}},
        {{"cherry", "Banana", "apple"}, {"apple", "Banana", "cherry"}},
        {{"Title", "title", "Abstract"}, {"Abstract", "Title", "title"}},
        {{"title", "Abstract", "TITLE", "Title"}, {"Abstract", "title", "TITLE", "Title"}},
        {{"Style 9", "Style 10"}, {"Style 10", "Style 9"}},
        {{"a", "B", "c"}, {"a", "B", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.join(u',').toStdString());
        Stylesheet sheet = sheetOf(c.before);
        sortStylesheet(sheet);
        EXPECT_EQ(namesOf(sheet), c.after);
        EXPECT_EQ(sheet.at(0), nullptr);
    }
}

TEST(StyleSortTest, EveryValueMovesWithItsNameWhileRecordsKeepTheirSlots)
{
    Stylesheet sheet{nullptr, named("Zeta", 4, "Monaco"), named("alpha", 7, "Geneva")};
    sheet.at(1)->textSize = 18;
    sheet.at(1)->bold = true;
    sheet.at(1)->textColor = RGB(1, 2, 3);
    // Remembers the record itself. After the sort slot 1 must still hold this record, now filled
    // with alpha's values, so whoever keeps such a pointer sees another style's content.
    const std::shared_ptr<styleClass> firstSlot = sheet.at(1);

    sortStylesheet(sheet);
    EXPECT_EQ(sheet.at(1), firstSlot);
    EXPECT_EQ(styleLine(*sheet.at(1)), "Geneva\t0\t0\t0\t0\tF\tF\tF\t7");
    EXPECT_EQ(sheet.at(2)->name, "Zeta");
    EXPECT_EQ(styleLine(*sheet.at(2)), "Monaco\t18\t1\t2\t3\tT\tF\tF\t4");
}

TEST(StyleNameTest, TakenNamesGetTheFirstFreeNumber)
{
    struct Case
    {
        QStringList sheet;
        const char *proposed;
        const char *expected;
    };
    // Names are compared without regard to case and the lowest free number wins, so a gap is
    // filled: with "Normal" and "Normal 2" taken, the answer is "Normal 1". The number is added to
    // the whole proposed name, so a taken "Heading 1" becomes "Heading 1 1", not "Heading 2".
    const Case cases[] = {
        {{}, "Normal", "Normal"},
        {{"Body", "Heading"}, "Normal", "Normal"},
        {{"NORMAL", "Normal 1"}, "Normal", "Normal 2"},
        {{"Normal", "Normal 2"}, "Normal", "Normal 1"},
        {{"Heading 1"}, "Heading 1", "Heading 1 1"},
        {{"body"}, "Body", "Body 1"},
        {{"body", "Body 1"}, "Body", "Body 2"},
        {{"X", "X 1", "X 2", "X 3"}, "X", "X 4"},
        {{"X 3", "X 2", "X 1", "x"}, "x", "x 4"},
        // Only the plain decimal form counts as taken.
        {{"Body", "Body 01", "Body  1", "Body 1x"}, "Body", "Body 1"},
        {{"Normal 1"}, "Normal", "Normal"},
        {{""}, "", " 1"},
        // Letters outside the basic plane fold too, both of their halves.
        {{"Note \U00010400"}, "note \U00010428", "note \U00010428 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromUtf8(c.proposed) + " in " + c.sheet.join(u',')).toStdString());
        const Stylesheet sheet = sheetOf(c.sheet);
        EXPECT_EQ(validStyleName(sheet, QString::fromUtf8(c.proposed)), QString::fromUtf8(c.expected));
    }
}

// The exchange sort and the restarting scan, step for step, as the palette
// first defined them: the quick forms must agree with them on any sheet.
namespace {

void exchangeSort(Stylesheet &sheet)
{
    const qsizetype n = sheet.size() - 1;
    // Each pass carries the greatest remaining name to the end, so the next can stop one pair
    // earlier. With n = 3, pass 1 compares slots 1-2 and 2-3, pass 2 just 1-2. With no style or
    // one, no pass runs.
    for (qsizetype pass = 1; pass < n; ++pass) {
        bool exchanged = false;
        for (qsizetype i = 1; i <= n - pass; ++i) {
            // Strictly greater, so equal names are not exchanged and stay in order.
            if (sheet.at(i)->name.compare(sheet.at(i + 1)->name, Qt::CaseInsensitive) > 0) {
                // Exchanges the records' contents and leaves the pointers in their slots.
                std::swap(*sheet[i], *sheet[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
}

QString restartingScan(const Stylesheet &sheet, const QString &name)
{
    const qsizetype n = sheet.size() - 1;
    QString candidate = name;
    int suffix = 0;
    for (qsizetype j = 1; j <= n;) {
        if (candidate.compare(sheet.at(j)->name, Qt::CaseInsensitive) == 0) {
            candidate = name + u' ' + QString::number(++suffix);
            // Starts over because the new candidate may match a name already passed. With "X 2",
            // "X 1", "X" and the name X, the scan reaches slot 3, tries "X 1", then "X 2", and
            // ends with "X 3".
            j = 1;
        } else {
            ++j;
        }
    }
    return candidate;
}

} // namespace

TEST(StyleNameTest, QuickFormsAgreeWithTheStepByStepOnes)
{
    // Few letters and small numbers, so names clash often.
    const QStringList stems{"a", "A", "b", "\u00E9", "\u00C9", "", "a 1", "Ab"};
    // A fixed seed gives the same sheets on every run, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed](int below) {
        // Unsigned arithmetic wraps by definition. The result is taken from the upper bits, as the
        // low bits of such a generator repeat in short cycles.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(below));
    };
    for (int round = 0; round < 400; ++round) {
        Stylesheet sheet{nullptr};
        // Sizes run from 0 to 8, so empty sheets are tried too.
        const int size = next(9);
        for (int i = 0; i < size; ++i) {
            QString name = stems.at(next(stems.size()));
            if (next(2))
                name += u' ' + QString::number(next(4));
            // The key records the place of insertion, which lets the comparison below tell equal
            // names apart and notice a changed order.
            sheet.append(named(name, i));
        }
        const QString proposed = stems.at(next(stems.size()));
        SCOPED_TRACE((proposed + " in " + namesOf(sheet).join(u',')).toStdString());
        EXPECT_EQ(validStyleName(sheet, proposed), restartingScan(sheet, proposed));

        // Copies the pointers, not the records, so sorting quick also changes what sheet shows.
        // The name check above and the deep copies for slow must therefore come before the sort.
        Stylesheet quick = sheet;
        Stylesheet slow{nullptr};
        for (qsizetype i = 1; i < sheet.size(); ++i)
            slow.append(std::make_shared<styleClass>(*sheet.at(i)));
        sortStylesheet(quick);
        exchangeSort(slow);
        for (qsizetype i = 1; i < slow.size(); ++i)
            EXPECT_EQ(quick.at(i)->name + QString::number(quick.at(i)->fkey),
                      slow.at(i)->name + QString::number(slow.at(i)->fkey));
    }
}
