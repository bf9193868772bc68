// The statistics table of a model with no window round it: the section the
// caller shows is named by its number.
#include "../statsRows.h"
#include "core/DocumentModel.h"
#include "core/infoClass.h"
#include "stats/documentStatistics.h"

#include <gtest/gtest.h>

namespace {

using namespace statsRows;

class StatsTableModelTest : public ::testing::Test
{
protected:
    // A section named name holding text, appended uncounted.
    void addSection(const QString &name, const QString &text)
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->text = text;
        document.theText.append(section);
    }
    // The table with section shown shown and nothing selected (or selection).
    QList<std::shared_ptr<StatsClass>> table(int shown, bool allSections, QStringView selection = {})
    {
        return documentStatistics::table(document, selection, shown, allSections, kWordsPerPage);
    }

    static constexpr int kWordsPerPage = 250;
    DocumentModel document;
};

} // namespace

TEST_F(StatsTableModelTest, TheBriefTableAddsOnlyTheCharactersOfASectionNeverCounted)
{
    addSection(QStringLiteral("Counted"), words(3));
    addSection(QStringLiteral("Never"), words(5));
    document.theText[2]->info.reset();
    auto rows = table(1, false);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(2)->chars, 14 + 24);
    EXPECT_EQ(rows.at(2)->words, 3);
    EXPECT_FALSE(document.theText[2]->info);

    rows = table(1, true);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(2)->words, 5);
    EXPECT_EQ(rows.at(3)->words, 8);
}

TEST_F(StatsTableModelTest, TextChangedBehindTheCountsIsCountedAgainInBothForms)
{
    // As a replace through all sections or a script leaves them: new text
    // in the record, the old counts beside it, the length unchanged.
    addSection(QStringLiteral("Shown"), words(1));
    addSection(QStringLiteral("Other"), QStringLiteral("aaaa bbbb cccc"));
    auto rows = table(1, true);
    ASSERT_EQ(rows.at(2)->words, 3);
    document.theText[2]->text = QStringLiteral("aaaa.bbbb.cccc");
    rows = table(1, false);
    EXPECT_EQ(rows.at(2)->words, 1 + 1);
    EXPECT_EQ(rows.at(2)->sentences, 1 + 3);
    document.theText[2]->text = QStringLiteral("aaaa bb b cccc");
    rows = table(1, true);
    EXPECT_EQ(rows.at(2)->words, 4);
    EXPECT_EQ(rows.at(3)->words, 1 + 4);
}

TEST_F(StatsTableModelTest, RowsAreKnownByTheirRoleNotByTheirTitle)
{
    addSection(QStringLiteral("All Sections"), words(2));
    addSection(QStringLiteral("Selection"), words(3));
    auto rows = table(2, true);
    ASSERT_EQ(rows.size(), 4);
    const std::vector<StatsClass::Role> roles = {Sel, Sec, Sec, All};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows.at(i)->role, roles.at(size_t(i))) << i;
    EXPECT_FALSE(rows.at(1)->current);
    EXPECT_TRUE(rows.at(2)->current);
    EXPECT_EQ(rows.at(2)->name, QStringLiteral("Selection"));
}

TEST_F(StatsTableModelTest, CharactersAreCodePointsInRowsAndTotals)
{
    const QString face = QStringLiteral("\U0001F600");
    addSection(QStringLiteral("Faces"), face + QStringLiteral(" ") + face);
    addSection(QStringLiteral("Plain"), QStringLiteral("abc"));
    // The whole shown section selected.
    auto rows = table(1, true, document.theText[1]->text);
    EXPECT_EQ(rows.at(0)->chars, 3);
    EXPECT_EQ(rows.at(1)->chars, 3);
    EXPECT_EQ(rows.at(3)->chars, 6);
    EXPECT_EQ(documentStatistics::totalCharacters(document), 6);
}
