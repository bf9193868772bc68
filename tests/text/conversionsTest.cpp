#include "../docwindow/docWindowFixture.h"
#include "markedText.h"

#include "core/progressWindow.h"
#include "platform/StyleRun.h"

#include <QTimer>

namespace {

struct Case
{
    const char *kind;
    const char16_t *before;
    const char16_t *after;
};

// One letter per character: p plain, b bold, i italic.
QString styleLetters(const StyledText &styled)
{
    QString letters;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.StyleRun(i);
        const QChar letter = run.Bold() ? u'b' : run.Italic() ? u'i' : u'p';
        letters += QString(run.Text().size(), letter);
    }
    return letters;
}

StyleRun styled(const QString &text, QChar letter)
{
    StyleRun run;
    run.setText(QString(text).replace(u'|', QChar(13)));
    run.setBold(letter == u'b');
    run.setItalic(letter == u'i');
    return run;
}

} // namespace

class ConversionsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        showSection(addSection(QStringLiteral("Chapter")));
        gTabWidth = QStringLiteral("<tab>");
    }

    void runTable(std::initializer_list<Case> cases)
    {
        expectMarkedTable(*w, cases,
                          [this](const Case &c) { w->conversionFunctions(QString::fromLatin1(c.kind)); });
    }
};

TEST_F(ConversionsTest, SelectionWidensToWholeParagraphsFirst)
{
    runTable({
        // Inside a paragraph: out to its start and just past its return.
        {"indent", u"ab|c[d]e|fg", u"ab|[<tab>cde|]fg"},
        {"indent", u"ab|cd[e|f]g|h", u"ab|[<tab>cde|<tab>fg|]h"},
        // Whole lines with their returns stay as they are.
        {"indent", u"a|[b|c|]d", u"a|[<tab>b|<tab>c|]d"},
        // The last paragraph has no return: out to the end of the text.
        {"unindent", u"a|  [b]c", u"a|[bc]"},
    });
}

TEST_F(ConversionsTest, StripHtmlDeletesEveryTagAndInlineCodeOfTheWholeText)
{
    runTable({
        {"strip HTML", u"a<b>c</b>d", u"ac^d"},
        {"strip HTML", u"x<N>y<tab>z<link http://a.b>w", u"xyz^w"},
        // The selection plays no part.
        {"strip HTML", u"<i>a</i>|[b]|<b>c</b>", u"a|b|c^"},
        // A ">" with no "<" before it stays.
        {"strip HTML", u"a > b<i>c", u"a > b^c"},
        // A "<" that nothing closes stays, with all after it.
        {"strip HTML", u"a<b>c<d e", u"a^c<d e"},
        {"strip HTML", u"<a|<b", u"^<a|<b"},
        {"strip HTML", u"<<x>>", u"^>"},
    });
}

TEST_F(ConversionsTest, EmailQuotesGoOnlyAtTheStartOfALine)
{
    runTable({
        {"email quotes", u">>a|> >b|c>d", u"a|^ >b|c>d"},
        {"email quotes", u"x|>>|>", u"x||^"},
        {"email quotes", u"[>a]|>b", u"a|^b"},
        {"email quotes", u"a >b", u"^a >b"},
    });
}

TEST_F(ConversionsTest, UnindentAndIndentWorkLineByLineOverTheRange)
{
    runTable({
        // Every leading blank goes, not one level; tabs and tab codes stay.
        {"unindent", u"  a|   b| |c", u"[a|b||c]"},
        {"unindent", u"\t a|<tab>b", u"[\t a|<tab>b]"},
        {"unindent", u"  a|  b[x]|  c|", u"  a|[bx|]  c|"},
        // From the former caret index to the end, whatever moved there.
        {"unindent", u"  a|bc^d|e", u"a|bcd|[e]"},
        // A character outside the BMP moved there is taken whole.
        {"indent", u"😀😀😀^😀", u"<tab>[😀😀😀😀]"},
        {"unindent", u" 😀^😀", u"😀[😀]"},
        // Every line, an empty one too, but none after a closing return.
        {"indent", u"ab|^|c|", u"<ta[b>ab|<tab>|<tab>c|]"},
        {"indent", u"", u"[<tab>]"},
        {"indent", u"a|[b]|c", u"a|[<tab>b|]c"},
        // The first paragraph gets one at the very start of the text.
        {"indent", u"[a]|b", u"[<tab>a|]b"},
    });
}

TEST_F(ConversionsTest, IndentUsesTheTabTextOfTheSettings)
{
    gTabWidth = QStringLiteral("   ");
    runTable({{"indent", u"a|b", u"[   a|   b]"}});
}

TEST_F(ConversionsTest, SpaceRunsBecomeOneBlank)
{
    runTable({
        {"space runs", u"a     b c\td^", u"a b c\td^"},
        {"space runs", u"a  b|[c  d]|e  f", u"a  b|[c d|]e  f"},
        {"space runs", u"^  x  ", u"[ x ]"},
    });
}

TEST_F(ConversionsTest, LineBreakConversionsOnASelection)
{
    runTable({
        {"line feed", u"[a|\nb]", u"a||^b"},
        {"line feed", u"[a\nb|]c\n", u"a|^b|c\n"},
        {"line feed delete", u"[a\nb|]c\n", u"a^b|c\n"},
        // Three returns in a row become two, and so do four.
        {"double return", u"[a|||b||||c]", u"a||b||^c"},
        // The return that closes the paragraph above is taken too.
        {"return", u"a|[b]|c", u"a||b||^c"},
        // A pair that begins on the range's last return is taken; one that
        // ends on the return before the range is not.
        {"double return", u"a|[b]||c", u"a|b|^c"},
        // Nothing in the range: unchanged, still selected.
        {"double return", u"a||[b]|c", u"a||[b|]c"},
        {"line feed", u"a|[b]|c\n", u"a|[b|]c\n"},
    });
}

TEST_F(ConversionsTest, LineBreakConversionsWithNothingSelectedReplaceThroughTheWholeText)
{
    runTable({
        // A return followed by a line feed becomes two returns.
        {"line feed", u"a|\nb\n^", u"^a||b|"},
        {"line feed delete", u"a\nb|\n", u"^ab|"},
        {"double return", u"a|||b||||c^", u"^a||b||c"},
        {"return", u"a|b|", u"^a||b||"},
        {"return", u"ab^", u"ab^"},
    });
}

TEST_F(ConversionsTest, AStoppedLineBreakConversionChangesNothingAndClosesItsProgress)
{
    // More runs than the replace-all takes without showing its progress.
    StyledText before;
    for (int i = 0; i < 150; ++i)
        before.AppendStyleRun(styled(QStringLiteral("a\n"), i % 2 ? u'b' : u'p'));
    w->wpText->setStyledText(before);
    QTimer::singleShot(0, [] {
        if (class progressWindow *window = progressWindow::current())
            window->PushButton1.Push();
    });
    w->conversionFunctions(QStringLiteral("line feed"));
    EXPECT_EQ(w->wpText->StyledText(), before);
    EXPECT_EQ(progressWindow::current(), nullptr);
    EXPECT_FALSE(w->doingUndo);
}

TEST_F(ConversionsTest, FormParagraphsJoinsSingleLineBreaksOnly)
{
    runTable({
        {"form paragraphs", u"one|two||three |four|", u"one two||three four ^"},
        // A return that opens the text stays.
        {"form paragraphs", u"|a|b", u"|a ^b"},
        // A selection joins its first line to the line above.
        {"form paragraphs", u"a|[b]|c", u"a b ^c"},
        {"form paragraphs", u"a||[b]|c", u"a||b ^c"},
    });
}

TEST_F(ConversionsTest, KeptCharactersKeepTheirStylesAndNewOnesTakeTheStyleThere)
{
    struct StyleCase
    {
        const char *kind;
        std::vector<StyleRun> runs;
        QString text;
        QString letters;
    };
    const StyleCase cases[] = {
        {"strip HTML", {styled("a<", u'p'), styled("b>c", u'b'), styled("d", u'i')}, "acd", "pbi"},
        // Each line's tab text takes the style of the character before it,
        // as the program's text inserted in the text area does.
        {"indent",
         {styled("a|", u'p'), styled("b|", u'b'), styled("|", u'i')},
         "<tab>a\r<tab>b\r<tab>\r",
         "ppppppppppppbbbbbbbi"},
        // A run of blanks becomes its first blank.
        {"space runs", {styled("a ", u'p'), styled("  b", u'b')}, "a b", "ppb"},
        {"form paragraphs", {styled("a|", u'b'), styled("b", u'p')}, "a b", "bbp"},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE(c.kind);
        StyledText text;
        for (const StyleRun &run : c.runs)
            text.AppendStyleRun(run);
        w->wpText->setStyledText(text);
        w->conversionFunctions(QString::fromLatin1(c.kind));
        EXPECT_EQ(w->wpText->Text(), c.text);
        EXPECT_EQ(styleLetters(w->wpText->StyledText()), c.letters);
    }
}

TEST_F(ConversionsTest, OneUndoBringsBackTheTextAndStylesOfBeforeAnyConversion)
{
    const char *kinds[] = {"strip HTML", "email quotes",     "unindent",      "indent", "space runs",
                           "line feed",  "line feed delete", "double return", "return", "form paragraphs"};
    StyledText before;
    before.AppendStyleRun(styled(">  <b>a|", u'b'));
    before.AppendStyleRun(styled("  b\n||||c  d|", u'i'));
    for (const char *kind : kinds) {
        SCOPED_TRACE(kind);
        w->wpText->setStyledText(before);
        w->wpText->setSelStart(9);
        w->wpText->setSelLength(3);
        w->textHasChanged(false);
        w->conversionFunctions(QString::fromLatin1(kind));
        EXPECT_NE(w->wpText->Text(), before.Text());
        EXPECT_TRUE(w->textHasChanged());

        w->doUndo();
        EXPECT_EQ(w->wpText->StyledText(), before);
    }
}

TEST_F(ConversionsTest, NothingToChangeLeavesTheDocumentUnmodified)
{
    const char *kinds[] = {"strip HTML", "email quotes", "unindent", "space runs", "form paragraphs"};
    for (const char *kind : kinds) {
        SCOPED_TRACE(kind);
        w->wpText->setText(QStringLiteral("plain words"));
        w->textHasChanged(false);
        w->conversionFunctions(QString::fromLatin1(kind));
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("plain words"));
        EXPECT_FALSE(w->textHasChanged());
    }
}
