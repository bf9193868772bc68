/*
 * Checks a document window's style commands: the style buttons, stylesheet styles and their
 * fallbacks, copied attributes and the font menu. Most tests load known style runs into the text
 * field, select a range, run a command and read the attributes back. The getters answer for the
 * current selection, so each check on another range has to select it first. Stylesheet positions
 * count from 1, and a lookup that finds nothing gives 0.
 */
#include "../docwindow/docWindowFixture.h"

#include "app/dynamicMenuItems.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule_colors.h"
#include "platform/MenuItem.h"
#include "platform/ToolbarItem.h"

namespace {

StyleRun styled(const QString &text, bool bold, const QString &font, int size, Color colour)
{
    StyleRun r;
    r.setText(text);
    r.setBold(bold);
    r.setFont(font);
    r.setSize(size);
    r.setTextColor(colour);
    return r;
}

// Bold is not set here, so applying such a style to bold text is expected to turn bold off.
std::shared_ptr<styleClass> makeStyle(const QString &name, const QString &font, int size, bool italic,
                                      Color colour)
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = font;
    style->textSize = size;
    style->italic = italic;
    style->textColor = colour;
    return style;
}

} // namespace

class StyleToolsTest : public DocWindowTest
{
protected:
    // Shows a one-section document whose text is the given runs, nothing
    // marked changed.
    void showRuns(std::initializer_list<StyleRun> runs)
    {
        StyledText text;
        for (const StyleRun &r : runs)
            text.AppendStyleRun(r);
        const int n = addSection(QStringLiteral("One"));
        // The section holds its text twice, styled and plain. Both are replaced together, before
        // showSection, so that they agree when the field is filled.
        w->theText[n]->sText = std::make_shared<StyledText>(text);
        w->theText[n]->text = text.Text();
        showSection(n);
        // Cleared last, so that a set flag later on can be put down to the command under test.
        w->textHasChanged(false);
    }

    // A window made anew, for cases that change what a window is made with.
    void freshWindow()
    {
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        // The old window is closed, so anything taken from it, such as a reference to its text
        // field, must be fetched again.
        w = Window::create<docWindow>();
    }

    void select(int start, int length)
    {
        // Positions count from 0, so select(4, 3) covers characters 4 to 6. A length of 0 is a
        // caret.
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }
};

TEST_F(StyleToolsTest, PlainTurnsStylesOffAndColourBlackButKeepsFontAndSize)
{
    showRuns({styled(QStringLiteral("Red bold words"), true, QStringLiteral("Monaco"), 9, RGB(200, 0, 0))});
    // Characters 0 to 7 are "Red bold"; the "words" checked at the end start at 9.
    select(0, 8);
    w->Button_Action(0);
    EXPECT_FALSE(w->wpText->SelBold());
    EXPECT_EQ(w->wpText->SelTextColor(), Color());
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Monaco"));
    EXPECT_EQ(w->wpText->SelTextSize(), 9);
    EXPECT_TRUE(w->textHasChanged());
    // What was not selected keeps its look.
    select(9, 5);
    EXPECT_TRUE(w->wpText->SelBold());
    EXPECT_EQ(w->wpText->SelTextColor(), RGB(200, 0, 0));
}

// A toggle over a selection that holds the attribute only in part gives it
// to every character; only when all have it does it take it away.
TEST_F(StyleToolsTest, StyleButtonOnMixedSelectionSetsAllThenClearsAll)
{
    // The member pointers let one body test all three attributes: button 1 is bold, 2 italic and 3
    // underline.
    struct Case
    {
        int button;
        bool (EditField::*get)() const;
        void (EditField::*set)(bool);
    };
    const Case cases[] = {{1, &EditField::SelBold, &EditField::setSelBold},
                          {2, &EditField::SelItalic, &EditField::setSelItalic},
                          {3, &EditField::SelUnderline, &EditField::setSelUnderline}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.button);
        // Each button starts from a new window, so no attribute or undo state carries over from
        // the round before.
        freshWindow();
        showRuns({styled(QStringLiteral("one two\rthree"), false, QStringLiteral("Geneva"), 12, Color())});
        EditField &field = *w->wpText;
        // "two" and the return after it have the attribute, "one" and
        // "three" not: the selection "e two\rth" is mixed.
        select(4, 4);
        (field.*test.set)(true);
        select(2, 8);
        // A mixed selection reads as false, the same as one without the attribute. That is why the
        // first click sets it.
        ASSERT_FALSE((field.*test.get)());

        w->Button_Action(test.button);
        EXPECT_TRUE((field.*test.get)());
        for (int i = 2; i < 10; ++i) {
            // The return's own look is left out of the check.
            if (field.CharacterAt(i) == QChar(13))
                continue;
            select(i, 1);
            EXPECT_TRUE((field.*test.get)()) << "character " << i;
        }
        // Outside the selection nothing changed.
        select(0, 2);
        EXPECT_FALSE((field.*test.get)());
        select(10, 3);
        EXPECT_FALSE((field.*test.get)());

        // The checks above moved the selection, so the same eight characters are selected again
        // for the second click.
        select(2, 8);
        w->Button_Action(test.button);
        EXPECT_FALSE((field.*test.get)());
        // "two" had the attribute before the first click and loses it too: the second click
        // clears, it does not restore the mixture.
        select(4, 3);
        EXPECT_FALSE((field.*test.get)());
    }
}

TEST_F(StyleToolsTest, StyleButtonIsOneUndoStep)
{
    showRuns({styled(QStringLiteral("some words"), false, QStringLiteral("Geneva"), 12, Color())});
    const StyledText before = w->wpText->StyledText();
    select(0, 4);
    w->doStyleButton(1);
    // Without a visible change the comparison after doUndo would pass even if undo did nothing.
    ASSERT_NE(w->wpText->StyledText(), before);
    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), before);
}

TEST_F(StyleToolsTest, ApplyStyleFallsBackToTheDefaultStyleThenToThePreferenceFont)
{
    w->theStylesheet.append(
        makeStyle(QStringLiteral("Body"), QStringLiteral("Times"), 14, false, RGB(0, 0, 200)));
    w->theStylesheet.append(
        makeStyle(QStringLiteral("Quote"), QStringLiteral("Courier"), 10, true, RGB(0, 120, 0)));
    gDefaultFont = QStringLiteral("Palatino");
    gDefaultSize = 11;
    struct Case
    {
        int index;
        QString defaultStyle;
        QString font;
        int size;
        bool italic;
        Color colour;
    };
    // Positions 1 and 2 are styles and win over the default: 1 gives "Body" though "quote" is the
    // default. -1, 0 and 3 are not styles, so the default's name is looked up: 3 with "body" gives
    // Times 14. If that finds nothing, Palatino 11 in black is used.
    const Case cases[] = {
        {1, QStringLiteral("quote"), QStringLiteral("Times"), 14, false, RGB(0, 0, 200)},
        {2, QString(), QStringLiteral("Courier"), 10, true, RGB(0, 120, 0)},
        // Case ignored in the default style's name.
        {-1, QStringLiteral("QUOTE"), QStringLiteral("Courier"), 10, true, RGB(0, 120, 0)},
        {3, QStringLiteral("body"), QStringLiteral("Times"), 14, false, RGB(0, 0, 200)},
        {0, QStringLiteral("body"), QStringLiteral("Times"), 14, false, RGB(0, 0, 200)},
        {-1, QStringLiteral("Missing"), QStringLiteral("Palatino"), 11, false, Color()},
        {3, QString(), QStringLiteral("Palatino"), 11, false, Color()},
    };
    showRuns({styled(QStringLiteral("styled text"), true, QStringLiteral("Monaco"), 9, RGB(200, 0, 0))});
    for (const Case &test : cases) {
        SCOPED_TRACE(test.index);
        SCOPED_TRACE(test.defaultStyle.toStdString());
        w->defaultStyle = test.defaultStyle;
        // Undoes the round before. No case expects Monaco or bold, so a call that did nothing
        // would fail.
        w->wpText->setSelTextFont(QStringLiteral("Monaco"));
        w->wpText->setSelBold(true);
        // Comes after the two changes above, which may mark the text as changed themselves.
        w->textHasChanged(false);
        select(0, 6);
        w->applyStyle(test.index);
        EXPECT_EQ(w->wpText->SelTextFont(), test.font);
        EXPECT_EQ(w->wpText->SelTextSize(), test.size);
        EXPECT_EQ(w->wpText->SelItalic(), test.italic);
        EXPECT_FALSE(w->wpText->SelBold());
        EXPECT_EQ(w->wpText->SelTextColor(), test.colour);
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_FALSE(w->doingUndo);
    }
}

TEST_F(StyleToolsTest, AnEmptyDefaultStyleNamesNoStyleNotEvenOneWithoutAName)
{
    // This nameless style stands at position 1, where a plain comparison of names would match it
    // to the empty default.
    w->theStylesheet.append(makeStyle(QString(), QStringLiteral("Courier"), 10, true, RGB(0, 120, 0)));
    w->theStylesheet.append(makeStyle(QStringLiteral("Body"), QStringLiteral("Times"), 14, false, Color()));
    gDefaultFont = QStringLiteral("Palatino");
    gDefaultSize = 11;
    // The divider's style is named separately, so it is emptied too and the divider also has no
    // style to take.
    gDefaultDividerStyle.clear();
    w->defaultStyle.clear();
    EXPECT_EQ(w->returnDefaultStyle(), 0);

    showRuns({styled(QStringLiteral("styled text"), true, QStringLiteral("Monaco"), 9, Color())});
    select(0, 6);
    w->applyStyle(0);
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Palatino"));
    EXPECT_FALSE(w->wpText->SelItalic());

    // A new section starts in no style's attributes.
    const int added = w->addTopic(QStringLiteral("Added"));
    ASSERT_GT(added, 0);
    // Courier and italic occur in the nameless style alone, so their absence shows that it was not
    // used.
    EXPECT_NE(w->theText.at(added)->sText->styleAt(0).Font(), QStringLiteral("Courier"));
    EXPECT_FALSE(w->theText.at(added)->sText->styleAt(0).Italic());

    // The section divider of a combination is plain, in the default font.
    const StyleRun divider = w->createSectionDividerStyleRun(QStringLiteral("sep"));
    EXPECT_EQ(divider.Font(), QStringLiteral("Palatino"));
    EXPECT_FALSE(divider.Italic());
}

TEST_F(StyleToolsTest, ApplyStyleAtTheCaretStylesItsParagraphAndUndoes)
{
    w->theStylesheet.append(
        makeStyle(QStringLiteral("Quote"), QStringLiteral("Courier"), 10, true, RGB(0, 120, 0)));
    // The middle paragraph is made of two runs, so the style has to reach past the run that holds
    // the caret. It covers characters 11 to 26, with its return at 27 and "third" from 28.
    showRuns({styled(QStringLiteral("First line\r"), true, QStringLiteral("Monaco"), 9, Color()),
              styled(QStringLiteral("second "), false, QStringLiteral("Geneva"), 12, RGB(200, 0, 0)),
              styled(QStringLiteral("paragraph\rthird"), false, QStringLiteral("Times"), 14, Color())});
    const StyledText before = w->wpText->StyledText();
    // A caret inside "second", with nothing selected.
    select(14, 0);
    w->applyStyle(1);
    // The paragraph "second paragraph", without its return, and nothing else.
    select(11, 16);
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Courier"));
    EXPECT_EQ(w->wpText->SelTextSize(), 10);
    EXPECT_TRUE(w->wpText->SelItalic());
    EXPECT_EQ(w->wpText->SelTextColor(), RGB(0, 120, 0));
    select(0, 10);
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Monaco"));
    select(28, 5);
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Times"));
    EXPECT_TRUE(w->textHasChanged());

    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), before);
}

TEST_F(StyleToolsTest, StyleLookupIgnoresCaseAndTakesTheFirstOfTwins)
{
    w->theStylesheet.append(
        makeStyle(QStringLiteral("Heading"), QStringLiteral("Times"), 18, false, Color()));
    w->theStylesheet.append(makeStyle(QStringLiteral("Body"), QStringLiteral("Times"), 12, false, Color()));
    w->theStylesheet.append(makeStyle(QStringLiteral("BODY"), QStringLiteral("Times"), 10, false, Color()));
    EXPECT_EQ(w->returnStyleIndex(QStringLiteral("heading")), 1);
    EXPECT_EQ(w->returnStyleIndex(QStringLiteral("body")), 2);
    // 0 can stand for "not found" because no style is kept at that position.
    EXPECT_EQ(w->returnStyleIndex(QStringLiteral("Missing")), 0);
    EXPECT_EQ(w->returnStyleIndex(QString()), 0);
    w->defaultStyle = QStringLiteral("Body");
    EXPECT_EQ(w->returnDefaultStyle(), 2);
}

TEST_F(StyleToolsTest, PastedAttributesRestyleTheSelectionAndMarkTheDocument)
{
    // The list has to exist before the window is made, since the window's colour menu is looked up
    // by it below.
    buildColorList(defaultcolorlist());
    freshWindow();
    const Color red = returnColor(QStringLiteral("Red"));
    // If "Red" came back as black, the colour checks below would prove nothing.
    ASSERT_NE(red, Color());
    showRuns({styled(QStringLiteral("Loud "), true, QStringLiteral("Monaco"), 14, red),
              styled(QStringLiteral("quiet words"), false, QStringLiteral("Geneva"), 10, Color())});
    EXPECT_TRUE(w->theAttributes->textfont.isEmpty());
    select(0, 4);
    w->menuDoCopyAttributes();
    EXPECT_EQ(w->theAttributes->textfont, QStringLiteral("Monaco"));
    EXPECT_EQ(w->theAttributes->textsize, 14);
    EXPECT_TRUE(w->theAttributes->bold);
    // Copying reads the selection and leaves the document unchanged.
    EXPECT_FALSE(w->textHasChanged());

    select(5, 5);
    MenuItem *colours = w->colorButton->Menu();
    const int redItem = returnColorMenuItem(red);
    ASSERT_FALSE(colours->Item(redItem)->Checked());
    w->menuDoPasteAttributes();
    EXPECT_TRUE(w->wpText->SelBold());
    EXPECT_EQ(w->wpText->SelTextSize(), 14);
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Monaco"));
    EXPECT_EQ(w->wpText->SelTextColor(), red);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_TRUE(w->Modified());
    // The display follows the pasted colour.
    EXPECT_TRUE(colours->Item(redItem)->Checked());
    select(10, 6);
    EXPECT_FALSE(w->wpText->SelBold());

    // Pasting takes no undo snapshot of its own: Undo goes back past it to
    // the one the underline before it took.
    const StyledText beforeUnderline = w->wpText->StyledText();
    // The selection is now " words". The underline takes a snapshot, then the paste removes the
    // underline again, as the copied text had none.
    w->doStyleButton(3);
    w->menuDoPasteAttributes();
    ASSERT_FALSE(w->wpText->SelUnderline());
    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), beforeUnderline);
}

TEST_F(StyleToolsTest, FontMenuChecksTheFontAtTheSelectionOnly)
{
    buildFontMenu({QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"), QStringLiteral("Gamma Mono")});
    // A check set by hand on another font, which the update has to take away.
    TypeFontFont(2)->setChecked(true);
    w->updateFontMenu(QStringLiteral("beta serif"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TypeFontFont(i)->Checked(), i == 1) << i;
        EXPECT_TRUE(TypeFontFont(i)->Enabled()) << i;
    }
    // The name is kept as it was passed in, not in the menu's spelling.
    EXPECT_EQ(w->theCheckedFont, QStringLiteral("beta serif"));

    // A font that is not in the menu clears the checks but leaves theCheckedFont at the last name
    // that was found.
    w->updateFontMenu(QStringLiteral("Not Installed"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(TypeFontFont(i)->Checked()) << i;
    EXPECT_EQ(w->theCheckedFont, QStringLiteral("beta serif"));
}
