/*
 * Checks pixel access, masks, icon conversion and drawing on Picture and on the Graphics it hands
 * out. Tests draw or set pixels and then read them back in one of two ways: through Pixel, which
 * gives the colour plane, or through ToQImage, where the mask has become alpha. A mask is itself a
 * Picture in which black shows and white hides, so the same setters and drawing calls work on it.
 * Expected values are small enough to work out by hand.
 */
#include "platform/Picture.h"
#include "platform/Graphics.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

struct Rgb
{
    int r, g, b;
};

// Compares the channels one by one, so a failure names both the channel and the position. The
// position must lie inside the picture, because Pixel throws outside it.
void expectPixel(const Picture &picture, int x, int y, Rgb expected)
{
    const Color c = picture.Pixel(x, y);
    EXPECT_EQ(c.Red(), expected.r) << "pixel (" << x << ", " << y << ")";
    EXPECT_EQ(c.Green(), expected.g) << "pixel (" << x << ", " << y << ")";
    EXPECT_EQ(c.Blue(), expected.b) << "pixel (" << x << ", " << y << ")";
}

// Converts the whole picture on each call, so mask changes made since the last call are seen.
int alphaAt(const Picture &picture, int x, int y)
{
    return qAlpha(picture.ToQImage().pixel(x, y));
}

TEST(Picture, NewPictureGivesNilForUnusableSizesAndDepths)
{
    // A side of zero or less, or a depth of 7 or 0, must give no picture; 1 by 1 is the smallest
    // size accepted here.
    struct Case
    {
        int width, height, depth;
        bool made;
    } cases[] = {
        {16, 16, 8, true}, {21, 22, 32, true},  {1, 1, 1, true},    {3, 5, 24, true},   {0, 16, 8, false},
        {16, 0, 8, false}, {-4, 16, 32, false}, {16, 16, 7, false}, {16, 16, 0, false},
    };
    for (const Case &c : cases) {
        const auto picture = NewPicture(c.width, c.height, c.depth);
        ASSERT_EQ(picture != nullptr, c.made) << c.width << "x" << c.height << " depth " << c.depth;
        // The refused cases end here, before the getters would follow a null pointer.
        if (!picture)
            continue;
        EXPECT_EQ(picture->Width(), c.width);
        EXPECT_EQ(picture->Height(), c.height);
        EXPECT_EQ(picture->Depth(), c.depth);
        EXPECT_FALSE(picture->hasMask());
        // The far corner is the last valid position, (20, 21) for the 21 by 22 case, so a white
        // pixel there shows that the full extent can be read and starts white.
        expectPixel(*picture, c.width - 1, c.height - 1, {255, 255, 255});
    }
}

TEST(Picture, PixelsReadBackExactlyAtEveryDepthAndOutsideIsAnError)
{
    for (int depth : {8, 32}) {
        auto picture = NewPicture(4, 3, depth);
        // This near-grey would come back changed from a palette that lacks it, so depth 8 must not
        // round colours either.
        picture->setPixel(0, 0, RGB(213, 213, 212));
        picture->setPixel(3, 2, RGB(1, 2, 3));
        expectPixel(*picture, 0, 0, {213, 213, 212});
        expectPixel(*picture, 3, 2, {1, 2, 3});
        expectPixel(*picture, 1, 1, {255, 255, 255});
        // Each position is one step past one edge: in a 4 by 3 picture x runs from 0 to 3 and y
        // from 0 to 2.
        for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
            EXPECT_THROW(picture->Pixel(x, y), OutOfBoundsException) << x << "," << y;
            EXPECT_THROW(picture->setPixel(x, y, Color()), OutOfBoundsException) << x << "," << y;
        }
    }
}

TEST(Picture, MaskStartsShowingEverythingAndItsGreysBecomeAlpha)
{
    auto picture = NewPicture(3, 1, 32);
    // A new picture reports no mask, so asking for one makes it. Later calls give the same
    // pointer, which is how edits through it reach the picture.
    Picture *mask = picture->Mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask, picture->Mask()) << "one mask per picture";
    EXPECT_EQ(alphaAt(*picture, 0, 0), 255);

    mask->setPixel(1, 0, RGB(255, 255, 255));
    mask->setPixel(2, 0, RGB(128, 128, 128));
    EXPECT_EQ(alphaAt(*picture, 0, 0), 255);
    EXPECT_EQ(alphaAt(*picture, 1, 0), 0);
    // Alpha is 255 minus the grey of the mask: 255 gives 0 and 128 gives 127.
    EXPECT_EQ(alphaAt(*picture, 2, 0), 127);
    // The colour plane keeps its colours under the mask.
    expectPixel(*picture, 1, 0, {255, 255, 255});
}

TEST(Picture, ImageAlphaBecomesTheMaskAndHiddenPixelsReadWhite)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    image.setPixel(2, 0, qRgba(200, 100, 50, 128));
    const Picture picture(image);
    ASSERT_TRUE(picture.hasMask());
    expectPixel(picture, 0, 0, {10, 20, 30});
    // The hidden pixel went in as black with alpha 0; its colour is replaced by white.
    expectPixel(picture, 1, 0, {255, 255, 255});
    // A half transparent pixel keeps its full colour and is not blended with white; its alpha of
    // 128 is carried by the mask alone.
    expectPixel(picture, 2, 0, {200, 100, 50});
    const QImage back = picture.ToQImage();
    EXPECT_EQ(back.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(qAlpha(back.pixel(1, 0)), 0);
    EXPECT_EQ(back.pixel(2, 0), qRgba(200, 100, 50, 128));

    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(qRgb(9, 8, 7));
    EXPECT_FALSE(Picture(opaque).hasMask());
}

TEST(Picture, IconsOfferTheSmallFormOrAScaledCopy)
{
    auto large = NewPicture(32, 32, 32);
    // With no small form set, the 16 by 16 entry is made from the large picture.
    EXPECT_EQ(large->ToQIcon().availableSizes(), (QList<QSize>{{32, 32}, {16, 16}}));
    auto small = NewPicture(16, 16, 32);
    small->setPixel(0, 0, RGB(1, 2, 3));
    large->setSmallForm(small);
    const QPixmap shown = large->ToQIcon().pixmap(16, 16);
    // The mask drops the alpha byte, so (1, 2, 3) reads as 0x010203. A scaled copy of the
    // all-white large picture would read 0xFFFFFF.
    EXPECT_EQ(shown.toImage().pixel(0, 0) & 0xFFFFFF, 0x010203u) << "the drawn form, not a scaled copy";
    EXPECT_EQ(NewPicture(16, 16, 32)->ToQIcon().availableSizes(), (QList<QSize>{{16, 16}}));
}

TEST(Graphics, ShapesCoverExactlyTheirPixels)
{
    auto picture = NewPicture(10, 10, 32);
    Graphics *g = picture->Graphics();
    // One Graphics per picture means that a colour set in one call still holds in the next, even
    // when Graphics() is asked for again.
    ASSERT_EQ(g, picture->Graphics());
    EXPECT_EQ(g->Width(), 10);
    EXPECT_EQ(g->Height(), 10);
    g->setForeColor(RGB(255, 0, 0));
    // The arguments are x, y, width and height: x 1 to 3 and y 1 to 2 turn red, while (4, 1) and
    // (1, 3) stay white.
    g->FillRect(1, 1, 3, 2);
    g->setForeColor(RGB(0, 0, 255));
    // The outline stays within its 4 by 4 box, on 5 to 8 both ways. Qt's own drawRect would reach
    // 9 with these numbers, which the (9, 9) case rules out.
    g->DrawRect(5, 5, 4, 4);
    g->setForeColor(RGB(0, 128, 0));
    // Both end points are drawn, so x runs from 0 to 3 and (4, 9) stays white.
    g->DrawLine(0, 9, 3, 9);

    struct Case
    {
        int x, y;
        Rgb expected;
    } cases[] = {
        {1, 1, {255, 0, 0}},     {3, 2, {255, 0, 0}}, {4, 1, {255, 255, 255}}, {1, 3, {255, 255, 255}},
        {5, 5, {0, 0, 255}},     {8, 8, {0, 0, 255}}, {8, 5, {0, 0, 255}},     {6, 6, {255, 255, 255}},
        {9, 9, {255, 255, 255}}, {0, 9, {0, 128, 0}}, {3, 9, {0, 128, 0}},     {4, 9, {255, 255, 255}},
    };
    for (const Case &c : cases)
        expectPixel(*picture, c.x, c.y, c.expected);

    g->ClearRect(0, 0, 10, 10);
    expectPixel(*picture, 1, 1, {255, 255, 255});
}

TEST(Graphics, DrawPictureGoesThroughTheMaskAndClipsAtTheEdge)
{
    auto source = NewPicture(2, 2, 32);
    source->Graphics()->setForeColor(RGB(0, 0, 0));
    source->Graphics()->FillRect(0, 0, 2, 2);
    source->Mask()->setPixel(1, 1, RGB(255, 255, 255));

    auto target = NewPicture(3, 3, 32);
    target->Graphics()->setForeColor(RGB(0, 255, 0));
    target->Graphics()->FillRect(0, 0, 3, 3);
    // Source (0, 0) lands on (1, 1), so the masked source pixel (1, 1) falls on (2, 2) and leaves
    // the green there.
    target->Graphics()->DrawPicture(*source, 1, 1);
    expectPixel(*target, 0, 0, {0, 255, 0});
    expectPixel(*target, 1, 1, {0, 0, 0});
    expectPixel(*target, 2, 1, {0, 0, 0});
    expectPixel(*target, 2, 2, {0, 255, 0}); // masked out

    // Drawn into a mask, a black and white picture makes the shape it shows.
    auto shaped = NewPicture(2, 2, 32);
    auto shape = NewPicture(2, 2, 32);
    shape->setPixel(0, 0, RGB(0, 0, 0));
    shaped->Mask()->Graphics()->DrawPicture(*shape, 0, 0);
    EXPECT_EQ(alphaAt(*shaped, 0, 0), 255);
    EXPECT_EQ(alphaAt(*shaped, 1, 0), 0);

    auto scaled = NewPicture(4, 4, 32);
    // The last two arguments stretch the picture: each source pixel covers a 2 by 2 block, black
    // at the top left and white at the bottom right.
    scaled->Graphics()->DrawPicture(*shape, 0, 0, 4, 4);
    expectPixel(*scaled, 0, 0, {0, 0, 0});
    expectPixel(*scaled, 3, 3, {255, 255, 255});
}

TEST(Graphics, TextIsMeasuredInTheCurrentFontAndDrawnOnItsBaseline)
{
    auto picture = NewPicture(200, 40, 32);
    Graphics *g = picture->Graphics();
    g->setTextFont(QStringLiteral("Geneva"));
    g->setTextSize(14);
    // Widths are only compared with each other, since the font found for a name can differ between
    // machines.
    const int plain = g->StringWidth(QStringLiteral("Quovelle"));
    EXPECT_GT(plain, 0);
    EXPECT_GT(g->StringWidth(QStringLiteral("Quovelle Quovelle")), plain);
    EXPECT_EQ(g->StringWidth(QString()), 0);
    EXPECT_GT(g->TextHeight(), 0);
    EXPECT_GT(g->TextAscent(), 0);
    EXPECT_LE(g->TextAscent(), g->TextHeight());
    g->setTextSize(28);
    EXPECT_GT(g->StringWidth(QStringLiteral("Quovelle")), plain);

    g->setTextSize(14);
    g->setForeColor(RGB(0, 0, 0));
    g->DrawString(QStringLiteral("MMMM"), 10, 30);
    int inked = 0;
    int inkedBelow = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 40; ++y) {
            // The baseline is row 30. Dark pixels down to row 31 count as text, which leaves one
            // row for smoothed edges; anything lower counts as below.
            if (picture->Pixel(x, y).Red() < 128)
                ++(y > 31 ? inkedBelow : inked);
        }
    }
    EXPECT_GT(inked, 20) << "the text was drawn";
    EXPECT_EQ(inkedBelow, 0) << "capitals stand on the baseline";
    // Column 5 lies left of the starting x of 10, so ink there would mean that x is not the left
    // edge of the text.
    for (int y = 0; y < 40; ++y)
        EXPECT_GT(picture->Pixel(5, y).Red(), 200) << "nothing left of the text's left edge, row " << y;
}

} // namespace
