// The styles of an opened document on the window that shows it. Their
// reading into a bare model is in model/stylesheetsElementTest.cpp.
#include "storageFixture.h"

// With the style palette open the styles a document brings come back sorted,
// on the window that shows it.
TEST_F(StorageTest, WithTheStylePaletteOpenLoadedStylesAreSortedOnTheCurrentDocument)
{
    gStylePaletteOpen = true;
    w->theStylesheet = {nullptr, makeStyle("zeta"), makeStyle("Alpha"), makeStyle("beta")};
    ASSERT_EQ(save("palette.qvx"), "");
    ASSERT_EQ(load("palette.qvx"), "");
    EXPECT_EQ(styleNames(*loaded), (QStringList{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(gCurrentDoc, loaded.data());
}
