/*
 * Checks the change between colours and their text, the colour list, and the choice of a colour by
 * name or menu position. buildColorList fills two shared tables, one by name and one by value, and
 * the lookups read them, so these tests build a list first. A custom colour comes from a picker
 * function, which a test replaces to answer without a dialog.
 */
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"

#include <gtest/gtest.h>

namespace {

struct Rgb
{
    int r, g, b;
};

void expectColor(const Color &c, Rgb expected, const char *what)
{
    EXPECT_EQ(c.Red(), expected.r) << what;
    EXPECT_EQ(c.Green(), expected.g) << what;
    EXPECT_EQ(c.Blue(), expected.b) << what;
}

class Colors : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A picker set by a test may hold references to its local variables, which are gone by
        // now, so it must not stay for a later test to call.
        setColorPicker({});
        resetGlobalsModule();
    }
};

TEST_F(Colors, ColourTextForms)
{
    struct Case
    {
        const char *text;
        Rgb expected;
    };
    // Six characters are read as hex pairs, and three comma fields as decimal numbers held to 0 to
    // 255, so 300 gives 255 and -5 gives 0. Other shapes are black. A pair is read as far as it is
    // hex: "GG1G00" gives 0, 1, 0.
    const Case cases[] = {
        {"FF0000", {255, 0, 0}},  {"ff8000", {255, 128, 0}}, {"010203", {1, 2, 3}}, {"1,2,3", {1, 2, 3}},
        {" 7, 8 ,9x", {7, 8, 9}}, {"300,-5,7", {255, 0, 7}}, {"12345", {0, 0, 0}},  {"#FF0000", {0, 0, 0}},
        {"1,2", {0, 0, 0}},       {"1,2,3,4", {0, 0, 0}},    {"GG1G00", {0, 1, 0}}, {"", {0, 0, 0}},
    };
    for (const Case &c : cases)
        expectColor(convertColorString(c.text), c.expected, c.text);

    EXPECT_EQ(colorToHex(RGB(1, 2, 3)), "010203");
    EXPECT_EQ(colorToHex(RGB(16, 8, 0)), "100800");
    EXPECT_EQ(colorToHex(Color()), "000000");
    for (const Color c : {RGB(1, 2, 3), RGB(255, 254, 171), RGB(16, 8, 0)})
        EXPECT_EQ(hexToColor(colorToHex(c)), c);
}

TEST_F(Colors, ListKeepsWellFormedEntriesWithBlackFirst)
{
    // An entry needs exactly one "#", so "Nameless", "A#B#C" and the empty one drop out. Red,
    // Grey, Odd and Few remain, which with Black makes five.
    buildColorList("Red#FF0000\tGrey#128,128,128\tNameless\tA#B#C\t\tOdd#12345\tFew#1,2");
    ASSERT_EQ(gColorByName->Count(), 5);
    EXPECT_EQ(gColorByName->Key(0).toString(), "Black");
    EXPECT_EQ(gColorByName->Key(1).toString(), "Red");
    EXPECT_EQ(gColorByName->Key(2).toString(), "Grey");
    expectColor(returnColor("grey"), {128, 128, 128}, "names ignore case");
    expectColor(returnColor("Odd"), {0, 0, 0}, "malformed colour text is black");
    expectColor(returnColor("Unlisted"), {0, 0, 0}, "unlisted name");
    // Black, Odd and Few share one colour: the last name wins there.
    EXPECT_EQ(gColorByValue->Count(), 3);
    EXPECT_EQ(returnColorName(Color()), "Few");

    buildColorList("");
    EXPECT_EQ(gColorByName->Key(0).toString(), "Black");
    EXPECT_GT(gColorByName->Count(), 10) << "the built-in list";
    EXPECT_FALSE(gColorByName->HasKey("Grey")) << "a rebuild drops the old entries";
}

TEST_F(Colors, MenuPositionsEndWithCustomColor)
{
    // Red and Scarlet share one value, so there are four names but three values, and Scarlet, the
    // later name, stands for both.
    buildColorList("Red#FF0000\tScarlet#FF0000\tBlue#0000FF");
    const int n = gColorByName->Count();
    ASSERT_EQ(n, 4);
    ASSERT_EQ(gColorByValue->Count(), 3);

    EXPECT_EQ(returnColorName(0), "Black");
    EXPECT_EQ(returnColorName(1), "Scarlet");
    EXPECT_EQ(returnColorName(2), "Blue");
    EXPECT_EQ(returnColorName(-1), "Custom Color");
    EXPECT_EQ(returnColorName(3), "Custom Color");
    EXPECT_EQ(returnColorName(RGB(1, 1, 1)), "Custom Color");
    EXPECT_EQ(returnColorMenuItem(RGB(0, 0, 255)), 2);
    // The custom item sits at the count of names, 4 here, although the positions of the listed
    // colours run over the values, 0 to 2.
    EXPECT_EQ(returnColorMenuItem(RGB(1, 1, 1)), n);
    for (int p = 0; p < gColorByValue->Count(); ++p)
        EXPECT_EQ(returnColorMenuItem(chooseColor(p, RGB(9, 9, 9))), p) << p;
}

TEST_F(Colors, CustomColorAsksThePickerAndCancelKeepsTheCurrentColour)
{
    buildColorList("Red#FF0000");
    QStringList prompts;
    std::optional<Color> answer;
    Color shownAt;
    // Captured by reference, so assigning `answer` later changes what the picker gives; while it
    // is empty the picker acts as cancelled.
    setColorPicker([&](const Color &initial, const QString &prompt) {
        prompts << prompt;
        shownAt = initial;
        return answer;
    });
    const Color current = RGB(10, 20, 30);

    EXPECT_EQ(chooseColor("Custom Color", current), current);
    EXPECT_EQ(gReturnColor, current);
    EXPECT_EQ(shownAt, current);
    answer = RGB(1, 2, 3);
    EXPECT_EQ(chooseColor(gColorByName->Count(), current), RGB(1, 2, 3));
    EXPECT_EQ(prompts, QStringList({"Please select a color.", "Please select a color."}));

    EXPECT_EQ(chooseColor("Red", current), RGB(255, 0, 0));
    // A name that is not in the list gives black and not the current colour, which only a
    // cancelled picker keeps.
    EXPECT_EQ(chooseColor("Unlisted", current), Color());
    EXPECT_EQ(prompts.size(), 2) << "only Custom Color asks";
}

} // namespace
