/*
 * Checks the gray copy made of an icon and the copying of default header and footer settings into
 * the ones used for a print. The icon tests paint small solid pictures in memory, pass them to
 * MakeGrayIcon and read single pixels back, so no image files are needed. The header and footer
 * tests work on two global lists, gHeadFoot as the source and gPrintHeadFoot as the target, which
 * a fixture fills before each test and resets after it.
 */
#include "core/GlobalsModule_icons.h"
#include "core/PrintGlobals.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

struct Rgb
{
    int r, g, b;
};

// Paints the whole area in one colour at depth 32, so a pixel read anywhere gives the exact input
// colour.
std::shared_ptr<Picture> filled(int width, int height, Rgb colour)
{
    auto picture = NewPicture(width, height, 32);
    picture->Graphics()->setForeColor(RGB(colour.r, colour.g, colour.b));
    picture->Graphics()->FillRect(0, 0, width, height);
    return picture;
}

// Uses EXPECT and not ASSERT, so a wrong red value does not keep green and blue from being
// reported. The text in what tells which table row or region failed.
void expectPixel(const Picture &picture, int x, int y, Rgb expected, const std::string &what)
{
    const Color c = picture.Pixel(x, y);
    EXPECT_EQ(c.Red(), expected.r) << what;
    EXPECT_EQ(c.Green(), expected.g) << what;
    EXPECT_EQ(c.Blue(), expected.b) << what;
}

TEST(MakeGrayIcon, LightensEveryChannelBy85AndStopsAtWhite)
{
    // Each channel gains 85 and is capped at 255: for 180,250,10 the sums are 265, 335 and 95,
    // which gives 255,255,95. The exception is a colour with all three channels above 200, which
    // is returned unchanged, so 201,201,201 stays as it is although 201 + 85 would reach white.
    struct Case
    {
        Rgb in, out;
    } cases[] = {
        {{0, 0, 0}, {85, 85, 85}},
        {{128, 128, 128}, {213, 213, 213}},
        {{201, 201, 201}, {201, 201, 201}}, // light in every channel: kept
        {{255, 255, 255}, {255, 255, 255}},
        {{201, 201, 200}, {255, 255, 255}}, // one channel at 200 is not light: all lighten, clamped
        {{170, 171, 255}, {255, 255, 255}}, // 256 must not wrap round to 0
        {{180, 250, 10}, {255, 255, 95}},
        {{10, 100, 150}, {95, 185, 235}},
        {{220, 230, 30}, {255, 255, 115}},
    };
    for (const Case &c : cases) {
        const auto gray = MakeGrayIcon(filled(16, 16, c.in));
        ASSERT_NE(gray, nullptr);
        const std::string what =
            std::to_string(c.in.r) + "," + std::to_string(c.in.g) + "," + std::to_string(c.in.b);
        // Opposite corners are read, so a loop that stops one row or column short of 16 would show
        // up.
        expectPixel(*gray, 0, 0, c.out, what);
        expectPixel(*gray, 15, 15, c.out, what);
    }
}

TEST(MakeGrayIcon, MakesA16By16Depth8CopyOfTheTopLeftCorner)
{
    // An icon larger than 16 by 16: a black column at x = 15 stays in, one at x = 16 is cut.
    auto large = filled(21, 22, {255, 255, 255});
    large->Graphics()->setForeColor(RGB(0, 0, 0));
    large->Graphics()->FillRect(15, 0, 1, 22);
    // Covers columns 16 to 20 of the 21 columns. A copy that scaled the icon down, or started at
    // another offset, would move black away from column 15 alone.
    large->Graphics()->FillRect(16, 0, 5, 22);
    const auto gray = MakeGrayIcon(large);
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->Width(), 16);
    EXPECT_EQ(gray->Height(), 16);
    EXPECT_EQ(gray->Depth(), 8);
    expectPixel(*gray, 15, 15, {85, 85, 85}, "last column of the corner");
    expectPixel(*gray, 14, 0, {255, 255, 255}, "white stays white");

    // A smaller one leaves the rest as a new picture is: white, and white is kept.
    const auto small = MakeGrayIcon(filled(8, 8, {0, 0, 0}));
    // Pixel 7,7 is the last one the 8 by 8 icon covers and 8,8 the first one it does not, so the
    // two checks pin the edge exactly.
    expectPixel(*small, 7, 7, {85, 85, 85}, "inside the icon");
    expectPixel(*small, 8, 8, {255, 255, 255}, "outside the icon");
    EXPECT_FALSE(small->hasMask());
}

TEST(MakeGrayIcon, DrawsTheIconThroughItsMaskAndLeavesTheIconAlone)
{
    // The icon is black all over, so white at x = 12 in the result can only come from the mask:
    // its right half, x = 8 to 15, is painted white, which hides the icon there and lets the white
    // ground of the new picture show.
    auto icon = filled(16, 16, {0, 0, 0});
    icon->Mask()->Graphics()->setForeColor(RGB(255, 255, 255));
    icon->Mask()->Graphics()->FillRect(8, 0, 8, 16);
    const auto gray = MakeGrayIcon(icon);
    expectPixel(*gray, 0, 0, {85, 85, 85}, "shown part");
    expectPixel(*gray, 12, 0, {255, 255, 255}, "hidden part");
    expectPixel(*icon, 0, 0, {0, 0, 0}, "the icon itself");
    EXPECT_NE(gray, icon);
    EXPECT_THROW(MakeGrayIcon(nullptr), NilObjectException);
}

// Gives each test new records at positions 0 and 1 of both lists. Assigning by index needs the
// lists to hold two elements already, and the reset in TearDown keeps changed records from
// reaching the next test.
class HeadFootCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            gHeadFoot[i] = std::make_shared<pSnippetClass>();
            gPrintHeadFoot[i] = std::make_shared<pSnippetClass>();
        }
    }
    void TearDown() override { resetPrintGlobals(); }
};

TEST_F(HeadFootCopy, CopiesEveryFieldOfBothByValue)
{
    struct Case
    {
        QString text, font;
        int size;
        Rgb colour;
        bool bold, italic, underline, line;
        int weight;
    } cases[] = {
        {QStringLiteral("#s\t#p\t#d"), QStringLiteral("Geneva"), 10, {1, 2, 3}, true, false, true, true, 2},
        {QStringLiteral("\tPage #p of ##\t"),
         QStringLiteral("Monaco"),
         9,
         {200, 0, 50},
         false,
         true,
         false,
         false,
         0},
    };
    // Copies the pointers, not the records, so it remembers which objects were in the list before
    // the call. The later comparison fails if the copy puts new records in place of filling the
    // old ones.
    const QList<std::shared_ptr<pSnippetClass>> targets = gPrintHeadFoot;
    for (int i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        pSnippetClass &from = *gHeadFoot[i];
        from.s[0] = c.text;
        from.fontName[0] = c.font;
        from.fontSize[0] = c.size;
        from.fontColor[0] = RGB(c.colour.r, c.colour.g, c.colour.b);
        from.fontBold[0] = c.bold;
        from.fontItalic[0] = c.italic;
        from.fontUnderline[0] = c.underline;
        from.line = c.line;
        from.lineWeight = c.weight;
    }
    copyDefaultHeadToPrintHead();
    for (int i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        const pSnippetClass &to = *gPrintHeadFoot[i];
        EXPECT_EQ(gPrintHeadFoot[i], targets[i]) << "the records stay, they receive values";
        EXPECT_EQ(to.s[0], c.text);
        EXPECT_EQ(to.fontName[0], c.font);
        EXPECT_EQ(to.fontSize[0], c.size);
        EXPECT_EQ(to.fontColor[0], RGB(c.colour.r, c.colour.g, c.colour.b));
        EXPECT_EQ(to.fontBold[0], c.bold);
        EXPECT_EQ(to.fontItalic[0], c.italic);
        EXPECT_EQ(to.fontUnderline[0], c.underline);
        EXPECT_EQ(to.line, c.line);
        EXPECT_EQ(to.lineWeight, c.weight);
    }
    // Changes the print side after the copy. If text or font lists were shared between the two
    // records, the edit would show up in the defaults as well.
    gPrintHeadFoot[0]->s[0] = QStringLiteral("edited for this print");
    gPrintHeadFoot[1]->fontName[0] = QStringLiteral("Times");
    EXPECT_EQ(gHeadFoot[0]->s[0], cases[0].text);
    EXPECT_EQ(gHeadFoot[1]->fontName[0], cases[1].font);
}

TEST_F(HeadFootCopy, AMissingRecordIsARunTimeError)
{
    gPrintHeadFoot[1] = nullptr;
    EXPECT_THROW(copyDefaultHeadToPrintHead(), NilObjectException);
    // Puts the missing record back first, so that the second exception can only come from the
    // empty text list of the source record.
    gPrintHeadFoot[1] = std::make_shared<pSnippetClass>();
    gHeadFoot[0]->s.clear();
    EXPECT_THROW(copyDefaultHeadToPrintHead(), OutOfBoundsException);
}

} // namespace
