// The statistics table of a window: its layouts, the shown section's row and
// the palette's refresh. The table of a bare model is in engine/statsTableTest.cpp.
#include "core/infoClass.h"
#include "docwindow/docWindowFixture.h"
#include "stats/statisticsHooks.h"
#include "statsRows.h"

namespace {

using namespace statsRows;

class StatsTableTest : public DocWindowTest
{
protected:
    static std::vector<Row> table() { return rowsOf(gStats); }
};

} // namespace

TEST_F(StatsTableTest, TheBriefAndFullTablesHaveTheirLayouts)
{
    gWordsPerPage = 250;
    addSection(QStringLiteral("One"), words(100));
    addSection(QStringLiteral("Two"), words(100) + QStringLiteral(". End."));
    addSection(QStringLiteral("Three"), words(100));

    // No row selected: the brief table has a blank middle row.
    w->gatherStats(false);
    ASSERT_EQ(gStats.size(), 3);
    EXPECT_EQ(gStats.at(0)->name, QStringLiteral("Selection"));
    EXPECT_EQ(gStats.at(1)->name, QStringLiteral("-"));
    EXPECT_EQ(gStats.at(1)->role, Blank);
    EXPECT_EQ(gStats.at(1)->words + gStats.at(1)->chars + gStats.at(1)->pages, 0);
    EXPECT_EQ(gStats.at(2)->role, All);
    EXPECT_EQ(gCurrentDoc, w.data());

    showSection(2);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(9); // "word word"
    w->gatherStats(true);
    const int chars = 499;
    const std::vector<Row> full = {
        {QStringLiteral("Selection"), 9, 2, 1, 1, 1, Sel},
        {QStringLiteral("One"), chars, 100, 1, 1, 1, Sec},
        {QStringLiteral("Two"), chars + 6, 101, 1, 3, 1, Sec},
        {QStringLiteral("Three"), chars, 100, 1, 1, 1, Sec},
        {QStringLiteral("All Sections"), 3 * chars + 6, 301, 3, 5, 3, All},
    };
    EXPECT_EQ(table(), full);
    EXPECT_TRUE(gStats.at(2)->current);
    EXPECT_FALSE(gStats.at(1)->current);

    w->wpText->setSelLength(0);
    w->gatherStats(false);
    const std::vector<Row> brief = {
        {QStringLiteral("Selection"), 0, 0, 0, 0, 0, Sel},
        {QStringLiteral("Two"), chars + 6, 101, 1, 3, 1, Sec},
        {QStringLiteral("All Sections"), 3 * chars + 6, 301, 3, 5, 3, All},
    };
    EXPECT_EQ(table(), brief);
}

TEST_F(StatsTableTest, TheShownSectionsRowMatchesTheTextAreaEvenAfterTheInfoLineDrew)
{
    addSection(QStringLiteral("Draft"), words(2));
    showSection(1);
    w->wpText->setSelStart(w->wpText->TextLength());
    w->wpText->setSelText(QStringLiteral(" more words"));
    // The info line redraws after the pause and clears the changed flag.
    w->OkayToDrawInfo = true;
    w->updateStats();
    ASSERT_FALSE(w->wpTextState.changed);
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        w->gatherStats(all);
        EXPECT_EQ(gStats.at(1)->words, 4);
        EXPECT_EQ(gStats.at(1)->chars, w->wpText->TextLength());
    }
}

TEST_F(StatsTableTest, ThePaletteRefreshGathersTheFormLastShownForTheFrontDocument)
{
    registerStatisticsHooks();
    // Shared: the window's closing refreshes the palettes once more.
    auto title = std::make_shared<QString>();
    PaletteHooks window;
    window.statsWindowIsOpen = [] { return true; };
    window.setStatsTitle = [title](const QString &text) { *title = text; };
    setPaletteHooks(window);
    w->setTitle(QStringLiteral("Notes"));
    for (int i = 1; i <= 3; ++i)
        addSection(QStringLiteral("Part %1").arg(i), words(i));
    showSection(3);
    gCurrentDoc = w;

    // Four rows or more mean every section was shown last.
    gStats = {nullptr, nullptr, nullptr, nullptr};
    updatePalettes();
    EXPECT_EQ(*title, QStringLiteral("\"Notes\" Statistics"));
    ASSERT_EQ(gStats.size(), 5);
    EXPECT_EQ(gStats.at(4)->words, 6);

    gStats.resize(3);
    updatePalettes();
    ASSERT_EQ(gStats.size(), 3);
    EXPECT_EQ(gStats.at(1)->name, QStringLiteral("Part 3"));
}
