/*
 * Checks the start values of the global arrays and a few single globals twice: before anything has
 * assigned them, and again after resetGlobalsModule(). In between, the test changes a sample of
 * them, so the second pass shows that the reset puts them back. The first pass needs globals that
 * no earlier test in the same process has left changed.
 */
#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"

#include <gtest/gtest.h>

namespace {

void expectInitialState(const char *when)
{
    EXPECT_EQ(gStats.size(), 4) << when;
    for (const auto &row : gStats)
        EXPECT_EQ(row, nullptr) << when;
    EXPECT_TRUE(gColorMenuItem.isEmpty()) << when;
    EXPECT_EQ(iSectionIconPushed.size(), 6) << when;
    // These lists start with one element instead of none, so an entry appended later lands at
    // index 1.
    const qsizetype oneElement[] = {
        gOpenLater.size(),          gRememberPath.size(),         gRecentDocs.size(),
        gRecentDocsMenuItem.size(), gWindowMenuItems.size(),      gGlossaryMenuItems.size(),
        gBookmarkMenuItems.size(),  gStylesheetMenuItems.size(),  gGlossaryItems.size(),
        gHTMLCreatorList.size(),    gHTMLSpecialCharTable.size(),
    };
    for (const qsizetype size : oneElement)
        EXPECT_EQ(size, 1) << when;
    EXPECT_FALSE(gOpenLater[0].has_value()) << when;
    EXPECT_EQ(gSectionName, "Untitled") << when;
    EXPECT_TRUE(gFindLimit) << when;
    EXPECT_TRUE(gRTFClipboard) << when;
    EXPECT_EQ(gNumWindowsOpen, -1) << when;
    EXPECT_EQ(gColorByName, nullptr) << when;
    EXPECT_EQ(gHeadFoot.size(), 2) << when;
}

TEST(GlobalsModule, ArraysHoldTheirEmptyElementBeforeStartUpAndAfterReset)
{
    expectInitialState("at program start");

    gStats[2] = std::make_shared<StatsClass>();
    gColorMenuItem.append(nullptr);
    gRecentDocs.append("/a");
    gSectionName = "Chapter";
    gColorByName = std::make_shared<Dictionary>();
    gHeadFoot = {};
    resetGlobalsModule();
    expectInitialState("after reset");
}

} // namespace
