// The counts a window keeps as its sections are left. The cache on a bare
// model is in engine/statsCacheTest.cpp.
#include "core/infoClass.h"
#include "docwindow/docWindowFixture.h"

using StatsCacheTest = DocWindowTest;

TEST_F(StatsCacheTest, LeavingASectionCountsWhatWasTyped)
{
    addSection(QStringLiteral("First"), QStringLiteral("a b"));
    addSection(QStringLiteral("Second"), QStringLiteral("c"));
    showSection(1);
    w->wpText->setSelStart(w->wpText->TextLength());
    w->wpText->setSelText(QStringLiteral(" c d"));
    showSection(2);
    ASSERT_TRUE(w->theText[1]->info);
    EXPECT_EQ(w->theText[1]->info->wordQuantity, 4);
}
