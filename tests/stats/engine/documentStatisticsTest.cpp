/*
 * Checks the statistics table and the counts kept beside each section by building small documents
 * in memory. modelOf turns names and texts into sections and counts them through loadInfo,
 * documentStatistics::table makes the rows, and rowsOf copies these into plain values that can be
 * compared and printed. Sections are numbered from 1, since a model made here already has an entry
 * at index 0. The later tests look at the records themselves, because table also refreshes the
 * counts it reads, and there each call works on what the one before left in the model.
 */
#include "stats/documentStatistics.h"
#include "core/DocumentModel.h"
#include "core/infoClass.h"
#include "core/StatsClass.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// The statistics counted from a document held in a model alone, with no
// window round it.
namespace {

constexpr QChar kCR(13);
// One code point that takes two QChars in a QString, so a count by size() would give 2 where the
// tests expect 1.
const QString kFace = QStringLiteral("\U0001F600");

constexpr auto Sel = StatsClass::Role::Selection;
constexpr auto Sec = StatsClass::Role::Section;
constexpr auto All = StatsClass::Role::AllSections;
constexpr auto Blank = StatsClass::Role::Blank;

// The table hands out shared pointers, which would compare by address; copying each row into this
// struct lets EXPECT_EQ compare contents.
struct Row
{
    QString name;
    // Expected rows give their numbers in this order. The lines are paragraphs: a text with one CR
    // in it has 2.
    int chars, words, lines, sentences, pages;
    StatsClass::Role role;
    bool current = false;
    // Compares every member, current included, so a mark on the wrong row fails a case as surely
    // as a wrong count.
    bool operator==(const Row &) const = default;
    // GoogleTest finds this by argument lookup and prints rows with it when a comparison fails.
    friend void PrintTo(const Row &r, std::ostream *out)
    {
        *out << r.name.toStdString() << ' ' << r.chars << '/' << r.words << '/' << r.lines << '/'
             << r.sentences << '/' << r.pages << " role " << int(r.role) << (r.current ? " current" : "");
    }
};

std::vector<Row> rowsOf(const QList<std::shared_ptr<StatsClass>> &table)
{
    std::vector<Row> rows;
    for (const auto &r : table)
        rows.push_back({r->name, r->chars, r->words, r->lines, r->sentences, r->pages, r->role, r->current});
    return rows;
}

struct Section
{
    QString name;
    QString text;
    bool counted = true; // false: no record of counts yet
};

// A model of these sections, each counted as a document the user has
// worked on holds it.
DocumentModel modelOf(std::initializer_list<Section> sections, int wordsPerPage)
{
    DocumentModel model;
    for (const Section &s : sections) {
        auto section = std::make_shared<TextClass>();
        section->name = s.name;
        section->text = s.text;
        model.theText.append(section);
        // The section just appended is the last entry, so its number is size() - 1. Left
        // uncounted, it keeps a null info until something counts it.
        if (s.counted)
            documentStatistics::loadInfo(model, int(model.theText.size()) - 1, wordsPerPage);
    }
    return model;
}

// "word word ... word": n words, 5n - 1 characters.
QString words(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("word");
    // join puts spaces between words only, so words(3) has 3 * 4 + 2 = 14 characters and no space
    // at the end for a trim to take.
    return list.join(u' ');
}

} // namespace

TEST(DocumentStatisticsTest, TablesOfAModelWithNoWindow)
{
    // "Go. Stop!" CR "On": three words, three sentences, two paragraphs.
    const QString twoParagraphs = QStringLiteral("Go. Stop!") + kCR + QStringLiteral("On");
    struct Case
    {
        const char *name;
        // The array behind this list lives as long as cases because Case is an aggregate filled
        // from braces. A constructor on Case would end that and leave the list dangling.
        std::initializer_list<Section> sections;
        QString selection;
        int shown;
        bool all;
        int wordsPerPage;
        std::vector<Row> expected;
    };
    // In the first case a page holds 2 words, so the 3 words of each section take 2 pages. Totals
    // add up the rows: the second case gives 1 + 1 = 2 pages, though its 6 words would fit on one
    // page of 250. Sentences come to one more than the closing marks: "Go. Stop!" has two marks
    // and gives 3.
    const Case cases[] = {
        {"every section, the shown one marked, summed",
         {{QStringLiteral("One"), words(3)}, {QStringLiteral("Two"), twoParagraphs}},
         QStringLiteral("  Go. Stop!  "),
         2,
         true,
         2,
         {{QStringLiteral("Selection"), 9, 2, 1, 3, 1, Sel},
          {QStringLiteral("One"), 14, 3, 1, 1, 2, Sec},
          {QStringLiteral("Two"), 12, 3, 2, 3, 2, Sec, true},
          {QStringLiteral("All Sections"), 26, 6, 3, 4, 4, All}}},
        {"brief: the shown section and the whole",
         {{QStringLiteral("One"), words(3)}, {QStringLiteral("Two"), twoParagraphs}},
         QString(),
         1,
         false,
         250,
         {{QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
          {QStringLiteral("One"), 14, 3, 1, 1, 1, Sec, true},
          {QStringLiteral("All Sections"), 26, 6, 3, 4, 2, All}}},
        {"brief with no section shown has a blank row",
         {{QStringLiteral("One"), words(3)}},
         QString(),
         0,
         false,
         250,
         {{QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
          {QStringLiteral("-"), 0, 0, 0, 0, 0, Blank},
          {QStringLiteral("All Sections"), 14, 3, 1, 1, 1, All}}},
        {"brief past the last section has a blank row",
         {{QStringLiteral("One"), words(3)}},
         QString(),
         2,
         false,
         250,
         {{QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
          {QStringLiteral("-"), 0, 0, 0, 0, 0, Blank},
          {QStringLiteral("All Sections"), 14, 3, 1, 1, 1, All}}},
        {"brief adds a section never counted by its characters alone",
         {{QStringLiteral("Counted"), words(3)}, {QStringLiteral("Never"), words(5), false}},
         QString(),
         1,
         false,
         250,
         {{QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
          {QStringLiteral("Counted"), 14, 3, 1, 1, 1, Sec, true},
          {QStringLiteral("All Sections"), 14 + 24, 3, 1, 1, 1, All}}},
        {"a brief shown section never counted is counted",
         {{QStringLiteral("Never"), words(5), false}},
         QString(),
         1,
         false,
         250,
         {{QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
          {QStringLiteral("Never"), 24, 5, 1, 1, 1, Sec, true},
          {QStringLiteral("All Sections"), 24, 5, 1, 1, 1, All}}},
        {"characters are code points, the selection's trimmed",
         {{QStringLiteral("Faces"), kFace + u' ' + kFace + u' '}},
         QStringLiteral(" ") + kFace + u' ' + kFace,
         1,
         true,
         250,
         {{QStringLiteral("Selection"), 3, 2, 1, 1, 1, Sel},
          {QStringLiteral("Faces"), 4, 2, 1, 1, 1, Sec, true},
          {QStringLiteral("All Sections"), 4, 2, 1, 1, 1, All}}},
        {"rows are known by their role, not their titles",
         {{QStringLiteral("All Sections"), words(1)}, {QStringLiteral("Selection"), words(2)}},
         QString(),
         2,
         true,
         250,
         {{QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
          {QStringLiteral("All Sections"), 4, 1, 1, 1, 1, Sec},
          {QStringLiteral("Selection"), 9, 2, 1, 1, 1, Sec, true},
          {QStringLiteral("All Sections"), 13, 3, 2, 2, 2, All}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so counts refreshed by one table call cannot reach the next
        // case.
        const DocumentModel model = modelOf(c.sections, c.wordsPerPage);
        // table accepts a const model and can still refresh its counts: the sections hang on
        // shared pointers, which const does not reach.
        EXPECT_EQ(rowsOf(documentStatistics::table(model, c.selection, c.shown, c.all, c.wordsPerPage)),
                  c.expected);
    }
}

TEST(DocumentStatisticsTest, TheTableBringsTheCountsOfTheRecordsUpToDate)
{
    DocumentModel model =
        modelOf({{QStringLiteral("Edited"), words(2)}, {QStringLiteral("Never"), words(4), false}}, 250);
    // As a replace through all sections leaves a record: new text of the
    // same length beside the old counts.
    model.theText[1]->text = QStringLiteral("word.word");
    // The rows are dropped, as only the effect on the records matters here. One word per page
    // makes each page count equal its word count.
    documentStatistics::table(model, QString(), 1, false, 1);
    ASSERT_TRUE(model.theText[1]->info);
    // The old record said 2 words and 1 sentence. The new text has no space and one full stop, so
    // a fresh count gives 1 and 2, while a check by length alone would have kept the old pair.
    EXPECT_EQ(model.theText[1]->info->wordQuantity, 1);
    EXPECT_EQ(model.theText[1]->info->sentenceQuantity, 2);
    EXPECT_EQ(model.theText[1]->info->pageQuantity, 1);
    // The brief table leaves a section never counted as it was.
    EXPECT_FALSE(model.theText[2]->info);

    // The full table needs a row for every section, so the second one is now counted as well.
    documentStatistics::table(model, QString(), 1, true, 1);
    ASSERT_TRUE(model.theText[2]->info);
    EXPECT_EQ(model.theText[2]->info->wordQuantity, 4);
    // The page estimate follows the setting the table was asked with.
    EXPECT_EQ(model.theText[2]->info->pageQuantity, 4);
}

TEST(DocumentStatisticsTest, AMissingSectionIsPassedOverAndCountsThatFitTheirTextStand)
{
    DocumentModel model = modelOf({{QStringLiteral("A"), kFace + QStringLiteral("bc")}}, 250);
    model.theText.append(nullptr);
    auto b = std::make_shared<TextClass>();
    b->name = QStringLiteral("B");
    b->text = QStringLiteral("xy");
    model.theText.append(b);
    // 3 code points in the first section and 2 in the last. The null entry between them adds
    // nothing.
    EXPECT_EQ(documentStatistics::totalCharacters(model), 5);
    // Number 2 is the null entry and 9 lies past the end; both calls must return without touching
    // anything.
    documentStatistics::loadInfo(model, 2, 250);
    documentStatistics::loadInfo(model, 9, 250);
    // With one number the argument is the words per page, not a section, and the whole document is
    // counted. The walk has to get past the null entry to reach the last section.
    documentStatistics::loadInfo(model, 250);
    ASSERT_TRUE(b->info);

    // Counts made for the text as it stands are not made again.
    model.theText[1]->info->wordQuantity = 3;
    // The 3 set by hand differs from the true count of 1, so it shows whether the record was kept.
    // Pages are still worked out anew from it: 3 words at 1 per page make 3.
    const auto table = documentStatistics::table(model, QString(), 1, true, 1);
    ASSERT_EQ(rowsOf(table).size(), 4u);
    EXPECT_EQ(table.at(1)->words, 3);
    EXPECT_EQ(table.at(1)->pages, 3);
    // Row numbers and section numbers part here: the null entry has no row, so section 3 stands in
    // row 2.
    EXPECT_EQ(table.at(2)->name, QStringLiteral("B"));
    EXPECT_EQ(table.at(3)->words, 3 + 1);
    EXPECT_EQ(table.at(3)->chars, 5);
}
