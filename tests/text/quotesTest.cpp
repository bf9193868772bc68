#include "../docwindow/docWindowFixture.h"
#include "markedText.h"

#include "platform/StyleRun.h"

namespace {

struct Case
{
    const char16_t *before;
    const char16_t *after;
};

} // namespace

class QuotesTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        showSection(addSection(QStringLiteral("Chapter")));
    }

    template <typename Command> void runTable(std::initializer_list<Case> cases, Command command)
    {
        expectMarkedTable(*w, cases, [this, command](const Case &) { EXPECT_FALSE((w->*command)()); });
    }
};

TEST_F(QuotesTest, StraightQuotesOpenOnlyAtTheStartAfterABlankOrAReturn)
{
    runTable(
        {
            {u"", u"^"},
            {u"\"Hi,\" she said. 'Yes,' it's", u"“Hi,” she said. ‘Yes,’ it’^s"},
            // A tab or a parenthesis before it does not open a quote.
            {u"a\t\"b\" (\"c\") ('d')", u"a\t”b” (”c”) (’d’^)"},
            {u"x|\"y\"|'z'", u"x|“y”|‘z’^"},
            // Curly closing quotes in an opening place are corrected; an
            // opening one stays wherever it is.
            {u"a ”b ’c d“", u"a “b ‘^c d“"},
            // Everything selected is the whole text.
            {u"[\"a\" 'b']", u"“a” ‘b’^"},
            // No quote to change: the text and the selection stay.
            {u"pl[ai]n", u"pl[ai]n"},
        },
        &docWindow::_ConvertSmartQuotes_Action);
}

TEST_F(QuotesTest, CurlyQuotesStraighten)
{
    runTable(
        {
            {u"“a” ‘b’ it’s", u"\"a\" 'b' it'^s"},
            {u"“a” [‘b’] “c”", u"“a” 'b'^ “c”"},
            {u"[“]a”", u"\"^a”"},
        },
        &docWindow::_ConvertDumbQuotes_Action);
}

TEST_F(QuotesTest, APartialSelectionOpensAtItsFirstCharacterAndConvertsOnlyItself)
{
    runTable(
        {
            // The first selected quote opens though a letter is before it;
            // the quote after the selection stays straight.
            {u"x[\"a\" \"b]\"", u"x“a” “^b\""},
            {u"[a\t\"b\"] ", u"a\t”b”^ "},
            {u"[a|'b'] ", u"a|‘b’^ "},
            // Only straight quotes are converted on a selection.
            {u"[a ”b] c", u"[a ”b] c"},
        },
        &docWindow::_ConvertSmartQuotes_Action);
}

TEST_F(QuotesTest, StraighteningThenCurlingGivesEveryQuoteItsForm)
{
    MarkedText::parse(QString::fromUtf16(u"”a“ ’b‘ c’s")).showIn(*w->wpText);
    w->_ConvertDumbQuotes_Action();
    w->_ConvertSmartQuotes_Action();
    EXPECT_EQ(w->wpText->Text(), QString::fromUtf16(u"“a” ‘b’ c’s"));
}

TEST_F(QuotesTest, EveryCharacterKeepsItsStyleAndOneUndoRestores)
{
    StyledText before;
    StyleRun plain;
    plain.setText(QStringLiteral("say \""));
    StyleRun bold;
    bold.setBold(true);
    bold.setText(QStringLiteral("hi\" "));
    StyleRun italic;
    italic.setItalic(true);
    italic.setFont(QStringLiteral("Courier"));
    italic.setText(QStringLiteral("'x'"));
    before.AppendStyleRun(plain);
    before.AppendStyleRun(bold);
    before.AppendStyleRun(italic);

    struct Scope
    {
        const char *name;
        int selStart;
        int selLength;
    };
    const Scope scopes[] = {{"whole text", 0, 0}, {"part", 3, 9}};
    for (const Scope &scope : scopes) {
        SCOPED_TRACE(scope.name);
        w->wpText->setStyledText(before);
        w->wpText->setSelStart(scope.selStart);
        w->wpText->setSelLength(scope.selLength);
        w->textHasChanged(false);
        w->_ConvertSmartQuotes_Action();
        const StyledText after = w->wpText->StyledText();
        EXPECT_EQ(after.Text(), QString::fromUtf16(u"say “hi” ‘x’"));
        ASSERT_EQ(after.StyleRunCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(after.StyleRunRange(i), before.StyleRunRange(i));
            EXPECT_TRUE(after.StyleRun(i).sameStyle(before.StyleRun(i)));
        }
        EXPECT_TRUE(w->textHasChanged());

        w->doUndo();
        EXPECT_EQ(w->wpText->StyledText(), before);
    }
}
