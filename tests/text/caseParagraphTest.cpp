#include "../docwindow/docWindowFixture.h"

#include "platform/MenuItem.h"
#include "platform/ToolbarItem.h"

namespace {

// Writes a return as "\r" is awkward in a table: "|" stands for it here.
QString cr(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), QChar(13));
}

} // namespace

class CaseParagraphTest : public DocWindowTest
{
protected:
    // Shows a fresh one-section document holding text, nothing changed yet.
    void showText(const QString &text)
    {
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        w = Window::create<docWindow>();
        showSection(addSection(QStringLiteral("One"), text));
        w->textHasChanged(false);
    }

    void select(int start, int length)
    {
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }
};

TEST_F(CaseParagraphTest, CaseToolsConvertTheSelection)
{
    struct Case
    {
        const char *tool;
        const char *text;
        int start, length; // -1: to the end
        const char *expected;
    };
    const Case cases[] = {
        {"Uppercase", "make it loud", 5, -1, "make IT LOUD"},
        {"lowercase", "QUIET Now", 0, -1, "quiet now"},
        {"Wordcase", "the 3rd man's hat, 42 times", 0, -1, "The 3rd Man's Hat, 42 Times"},
        // Each sentence gets its capital, names and "i" inside one do not.
        {"Sentencecase", "the cat sat. i met JOHN. it rained", 0, -1, "The cat sat. I met john. It rained"},
        // A selection that starts mid-sentence starts one all the same.
        {"Sentencecase", "we saw THE END. then", 7, -1, "we saw The end. Then"},
        // The capital goes behind an opening parenthesis or quote.
        {"Sentencecase", "he left. (she stayed). \u201Cquiet\u201D \"no.\" ok. \"yes\"", 0, -1,
         "He left. (She stayed). \u201CQuiet\u201D \"no.\" ok. \"Yes\""},
        {"Sentencecase", "why? yes! no: maybe; so", 0, -1, "Why? Yes! No: maybe; so"},
        // A return without a blank after it joins two lines into one word:
        // its full stop ends no sentence...
        {"Sentencecase", "said it.|next one", 0, -1, "Said it.|next one"},
        // ...while a word ending in a return does.
        {"Sentencecase", "the end| next line", 0, -1, "The end| Next line"},
        // Two blanks in a row keep a pending sentence start for the next word.
        {"Sentencecase", "stop.  go on", 0, -1, "Stop.  Go on"},
        {"SENTENCECASE", "one. two", 0, -1, "One. Two"},
        // A name that is none of the four converts to upper case.
        {"Shout", "some text", 0, -1, "SOME TEXT"},
        // A letter keeps its combining accents, an emoji its skin tone and a
        // flag its letters.
        {"Uppercase", "e\u0301cole 👍🏽 🇸🇪 stra\u00DFe", 0, -1,
         "E\u0301COLE 👍🏽 🇸🇪 STRASSE"},
        {"lowercase", "E\u0301COLE 👍🏽", 0, -1, "e\u0301cole 👍🏽"},
        {"Wordcase", "e\u0301lan 👍🏽ok \u01C6emal", 0, -1, "E\u0301lan 👍🏽Ok \u01C5emal"},
        {"Sentencecase", "done. e\u0301te\u0301 ended. \u201Ce\u0301t\u00E9\u201D", 0, -1,
         "Done. E\u0301te\u0301 ended. \u201CE\u0301t\u00E9\u201D"},
        // Nothing selected: nothing changes.
        {"Uppercase", "caret only", 3, 0, "caret only"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text);
        SCOPED_TRACE(test.tool);
        const QString text = cr(test.text);
        showText(text);
        select(test.start, test.length < 0 ? int(text.size()) - test.start : test.length);
        w->doCase(QString::fromLatin1(test.tool));
        EXPECT_EQ(w->wpText->Text(), cr(test.expected));
        EXPECT_EQ(w->textHasChanged(), test.length != 0);
        EXPECT_FALSE(w->doingUndo);
    }
}

TEST_F(CaseParagraphTest, CaseToolCollapsesTheRunsAndUndoBringsThemBack)
{
    StyledText text;
    StyleRun bold;
    bold.setText(QStringLiteral("bold "));
    bold.setBold(true);
    text.AppendStyleRun(bold);
    StyleRun plain;
    plain.setText(QStringLiteral("plain"));
    text.AppendStyleRun(plain);
    const int n = addSection(QStringLiteral("One"));
    w->theText[n]->sText = std::make_shared<StyledText>(text);
    w->theText[n]->text = text.Text();
    showSection(n);
    const StyledText before = w->wpText->StyledText();

    w->wpText->SelectAll();
    w->doCase(0);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("BOLD PLAIN"));
    EXPECT_EQ(w->wpText->StyledText().StyleRunCount(), 1);
    w->wpText->SelectAll();
    EXPECT_TRUE(w->wpText->SelBold());

    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), before);
}

TEST_F(CaseParagraphTest, ParagraphToolsRebuildTheBlock)
{
    struct Case
    {
        int kind;
        const char *text;
        int start, length; // -1: to the end
        const char *expected;
        const char *tab = nullptr; // gTabWidth when not the default
    };
    // "_" in the expected text stands for the default tab text, five blanks.
    const Case cases[] = {
        // Empty lines get no number and do not count; the closing return stays.
        {1, "one||three|", 0, -1, "1_one||2_three|"},
        {1, "first|second", 0, -1, "1<tab>first|2<tab>second", "<tab>"},
        // A caret mid-paragraph: the block runs from the paragraph start to
        // the caret, and the rest of the paragraph follows the bullet's line.
        {0, "alpha|beta gamma", 10, 0, "alpha|\u2022_beta gamma"},
        // A selection starting inside the first paragraph widens to index 0.
        {0, "first line|second", 3, -1, "\u2022_first line|\u2022_second"},
        // Bullets on bullets: no toggling.
        {0, "\u2022_item", 0, -1, "\u2022_\u2022_item"},
        {2, "pear|apple|fig|", 0, -1, "apple|fig|pear|"},
        {3, "pear|apple|fig|", 0, -1, "pear|fig|apple|"},
        // Reverse is the exact reverse of the ascending order, ties included.
        {2, "b|A|a", 0, -1, "A|a|b"},
        {3, "b|A|a", 0, -1, "b|a|A"},
        // Lines sort as text: 10 before 9; empty lines first.
        {2, "9 lives|10 days||", 0, -1, "|10 days|9 lives|"},
        // A block without a non-empty line is left as it is.
        {0, "text|||more", 5, 2, "text|||more"},
        {1, "text|||more", 5, 0, "text|||more"},
        {2, "text|||more", 5, 0, "text|||more"},
        // No such tool: nothing.
        {7, "left alone", 0, -1, "left alone"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text);
        SCOPED_TRACE(test.kind);
        gTabWidth = test.tab ? QString::fromLatin1(test.tab) : QStringLiteral("     ");
        const QString text = cr(test.text).replace(QLatin1Char('_'), QStringLiteral("     "));
        const QString expected = cr(test.expected).replace(QLatin1Char('_'), QStringLiteral("     "));
        showText(text);
        const int length = test.length < 0 ? int(text.size()) - test.start : test.length;
        select(test.start, length);
        w->doParagraph(test.kind);
        EXPECT_EQ(w->wpText->Text(), expected);
        EXPECT_EQ(w->textHasChanged(), expected != text);
        EXPECT_FALSE(w->doingUndo);
        if (expected == text) {
            // Left alone means the selection too.
            EXPECT_EQ(w->wpText->SelStart(), test.start);
            EXPECT_EQ(w->wpText->SelLength(), length);
        }
    }
}

TEST_F(CaseParagraphTest, ParagraphToolNamesPickTheTool)
{
    struct Case
    {
        const char *name;
        const char *expected;
    };
    const Case cases[] = {
        {"Bullet Paragraphs", "\u2022_b|\u2022_a"},
        {"number paragraphs", "1_b|2_a"},
        {"Sort Paragraphs", "a|b"},
        {"Reverse Sort Paragraphs", "b|a"},
        {"Something else", "\u2022_b|\u2022_a"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        showText(cr("b|a"));
        w->wpText->SelectAll();
        w->doParagraph(QString::fromLatin1(test.name));
        EXPECT_EQ(w->wpText->Text(), cr(test.expected).replace(QLatin1Char('_'), QStringLiteral("     ")));
    }
}

// The toolbar's Case and Paragraph buttons: offered while text is selected,
// each choice one Undo step.
TEST_F(CaseParagraphTest, ToolbarButtonsRunTheToolsOnTheSelection)
{
    showText(cr("pear tree|apple pie|"));
    ASSERT_TRUE(w->gToolbar);
    select(2, 0);
    EXPECT_FALSE(w->CaseButton->Enabled());
    EXPECT_FALSE(w->bulletButton->Enabled());
    w->wpText->SelectAll();
    EXPECT_TRUE(w->CaseButton->Enabled());
    EXPECT_TRUE(w->bulletButton->Enabled());

    // Entries: 0 Uppercase ... 3 Sentencecase; 0 Bullet ... 3 Reverse Sort.
    w->CaseButton->Choose(3);
    EXPECT_EQ(w->wpText->Text(), cr("Pear tree|apple pie|"));
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), cr("pear tree|apple pie|"));

    w->wpText->SelectAll();
    w->bulletButton->Choose(2);
    EXPECT_EQ(w->wpText->Text(), cr("apple pie|pear tree|"));
    EXPECT_TRUE(w->textHasChanged());
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), cr("pear tree|apple pie|"));

    w->wpText->SelectAll();
    w->bulletButton->Choose(1);
    EXPECT_EQ(w->wpText->Text(), cr("1     pear tree|2     apple pie|"));
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), cr("pear tree|apple pie|"));
}
