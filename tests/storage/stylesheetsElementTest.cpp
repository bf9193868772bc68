#include "storageFixture.h"

namespace {

std::shared_ptr<styleClass> makeStyle(const QString &name, const QString &font = QStringLiteral("Monaco"))
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = font;
    style->textSize = 12;
    style->fkey = -1;
    return style;
}

QStringList styleNames(const docWindow &window)
{
    QStringList names;
    for (qsizetype i = 1; i < window.theStylesheet.size(); ++i)
        names << window.theStylesheet.at(i)->name;
    return names;
}

} // namespace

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
