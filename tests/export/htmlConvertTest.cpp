// A section's styled text to an HTML fragment: the run walk as a table of
// runs and fragments, the conversion of a styled text alone, codes,
// entities, links and raw passages included, and the window's conversion
// of its work fields.
#include "docwindow/docWindowFixture.h"

#include "app/htmlCharacterTable.h"
#include "export/htmlConvert.h"
#include "platform/Resources.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

namespace {

// Checks the HTML conversion at three depths, each against exact strings: HTMLFromRuns only turns
// runs into tags, sectionHTML takes a styled text through the whole conversion, and exportHTMLnew
// does the same from a window's work field. The expected texts show the path: codes are stripped
// or rewritten first, then entities are written into the runs, then the runs are walked, and last
// the escaped codes become tags again and addresses become links. The conversion works on the
// styled text it is given, so the tests also compare what is left there. The entity table,
// gAutoReduce and gCaseSensitive are globals that the tests set before converting.
const QString kCR(QChar(13));

// The defaults, black and without styles, add no tag of their own, so a case names just what it
// wants to see in the fragment. The colour is read as 0xRRGGBB: 0x0AB0FF comes out as #0AB0FF, its
// leading zero kept.
StyleRun runOf(const QString &text, int size, quint32 rgb = 0, bool bold = false, bool italic = false,
               bool underline = false)
{
    StyleRun run;
    run.setText(text);
    run.setSize(size);
    run.setTextColor(Color::FromInteger(rgb));
    run.setBold(bold);
    run.setItalic(italic);
    run.setUnderline(underline);
    return run;
}

TEST(HTMLFromRunsTest, RunsBecomeFontAndStyleTags)
{
    struct Case
    {
        QList<StyleRun> runs;
        bool keepFonts;
        bool lcase;
        QString expected;
    };
    // Point sizes map to HTML sizes: 8 gives 1, 12 and 13 give 3, 14 gives 4 and 24 gives 7, while
    // 10 and 11 write no size and black writes no colour. Without keepFonts the font tag goes but
    // bold stays. Tags nest as font, b, i, u and close in reverse. A return is kept after its
    // paragraph tag, inside the run's tags. An empty run still writes its pair here, as in
    // "<b></b>", because this walk joins nothing.
    const Case cases[] = {
        {{runOf("Hello" + kCR + "world", 10)}, true, true, "Hello<p>" + kCR + "world"},
        {{runOf("plain", 11)}, true, false, "plain"},
        {{runOf("text", 12, 0xFF0000, true)}, false, false, "<B>text</B>"},
        {{runOf("text", 12, 0xFF0000, true)}, false, true, "<b>text</b>"},
        {{runOf("text", 14, 0xFF0000, true)}, true, true, "<font color=#FF0000 size=4><b>text</b></font>"},
        {{runOf("text", 12, 0xFF0000, true, true)},
         true,
         false,
         "<FONT COLOR=#FF0000 SIZE=3><B><I>text</I></B></FONT>"},
        {{runOf("c", 10, 0x0AB0FF)}, true, true, "<font color=#0AB0FF>c</font>"},
        {{runOf("big", 24), runOf("small", 8)},
         true,
         true,
         "<font size=7>big</font><font size=1>small</font>"},
        {{runOf("a" + kCR, 10, 0, true)}, true, true, "<b>a<p>" + kCR + "</b>"},
        {{runOf("", 10, 0, true), runOf("x", 10, 0, false, true, true)},
         true,
         true,
         "<b></b><i><u>x</u></i>"},
        {{runOf("a\t  b" + kCR + kCR, 13, 0, false, false, true)},
         true,
         false,
         "<FONT SIZE=3><U>a\t  b<P>" + kCR + "<P>" + kCR + "</U></FONT>"},
    };
    for (const Case &c : cases) {
        StyledText styled;
        for (const StyleRun &run : c.runs)
            styled.AppendStyleRun(run);
        EXPECT_EQ(HTMLconverter::HTMLFromRuns(styled, c.keepFonts, c.lcase, false), c.expected)
            << c.expected.toStdString();
    }
}

TEST(HTMLFromRunsTest, PrintAdjustmentMovesTheSize)
{
    StyledText styled;
    styled.AppendStyleRun(runOf("a", 12));
    // The adjustment is added to the run's size before the size is mapped: 12 - 2 = 10 needs no
    // font tag, and 12 + 4 = 16 gives size 5.
    gAutoReduce = -2;
    EXPECT_EQ(HTMLconverter::HTMLFromRuns(styled, true, true, false), "a");
    gAutoReduce = 4;
    EXPECT_EQ(HTMLconverter::HTMLFromRuns(styled, true, true, false), "<font size=5>a</font>");
    // The adjustment is global and would shift the sizes expected by later tests. EXPECT_EQ does
    // not leave the test on a failure, so this reset is reached even then.
    gAutoReduce = 0;
}

// The conversion itself takes a styled text and the stripper of the codes,
// no window: runs of one style are walked as one, what the stripper leaves
// is what the page shows, and the text is left as it was walked.
TEST(SectionHTMLTest, StyledTextBecomesAFragmentWithNoWindow)
{
    gHTMLSpecialCharTable =
        parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
    // It looks for the literal "<secret>", so it has to run before the entities are written;
    // afterwards the text would read "&lt;secret&gt;" and nothing would match.
    const HTMLconverter::CodeStripper stripSecret = [](StyledText &styled) {
        styled.setText(styled.Text().remove(QStringLiteral("<secret>")));
    };
    struct Case
    {
        const char *what;
        QList<StyleRun> runs;
        bool strip;
        bool lcase;
        QString html;
        QString walked;
    };
    // The first case has no stripper, yet <C> still centres its line, so that code does not depend
    // on one. In the second, the empty italic run between two bold ones vanishes and its
    // neighbours share one pair of tags. A section ends with a return of its own, so even an empty
    // one gives kCR.
    const Case cases[] = {
        {"codes, entities and an address",
         {runOf("<C>Title" + kCR + "a < b & jo@x.org", 10)},
         false,
         true,
         "<center>Title</center><p>" + kCR + "a &lt; b &amp; <a href=\"mailto:jo@x.org\">jo@x.org</a>" + kCR,
         "&lt;CENTER&gt;Title" + kCR + "a &lt; b &amp; jo@x.org"},
        {"runs of one style walked as one",
         {runOf("ab", 10, 0, true), runOf("", 10, 0, true, true), runOf("c\U0001F600", 10, 0, true)},
         false,
         false,
         "<B>abc\U0001F600</B>" + kCR,
         "abc\U0001F600"},
        {"the stripper's text is the page's",
         {runOf("one <secret>two", 10)},
         true,
         true,
         "one two" + kCR,
         "one two"},
        {"nothing", {}, false, true, kCR, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StyledText styled;
        for (const StyleRun &run : c.runs)
            styled.AppendStyleRun(run);
        const std::optional<QString> html =
            HTMLconverter::sectionHTML(styled, c.strip ? stripSecret : nullptr, false, c.lcase, false);
        // Compared as an optional, a conversion that returns nothing fails the case instead of
        // being dereferenced.
        EXPECT_EQ(html, std::optional<QString>(c.html));
        EXPECT_EQ(styled.Text(), c.walked);
    }
    // One null entry stands for a table without rows, since the rows are counted from 1.
    gHTMLSpecialCharTable = {nullptr};
}

// A section with every kind of code, as an export strips them.
StyledText codedSection()
{
    StyledText styled;
    // The <h> passage holds both a tag and quotes, which must reach the page as typed, while the
    // "<" and "&" in the line above must be escaped. The link and bookmark codes leave no trace,
    // and <tab> becomes a real tab.
    styled.AppendStyleRun(runOf("<C>Title" + kCR + "a < b & jo@x.org" + kCR +
                                    "<h><i>raw</i> \"q\"</h><N>end<link x><bookmark y><tab>z",
                                10));
    return styled;
}

const QString kCodedSectionHTML = "<center>Title</center><p>" + kCR +
                                  "a &lt; b &amp; <a href=\"mailto:jo@x.org\">jo@x.org</a><p>" + kCR +
                                  "<i>raw</i> \"q\"<hr>end\tz" + kCR;
// The text as the walk saw it: <C> and <N> are already CENTER and HR, but escaped like everything
// else, the raw passage included. They are upper case although the page is asked for in lower
// case, so the case is settled when the tags are restored. The address has no link yet, as links
// are made in the HTML and not in the styled text.
const QString kCodedSectionWalked = "&lt;CENTER&gt;Title" + kCR + "a &lt; b &amp; jo@x.org" + kCR +
                                    "&lt;h&gt;&lt;i&gt;raw&lt;/i&gt; \"q\"&lt;/h&gt;&lt;HR&gt;end\tz";

class SectionHTMLCodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHTMLSpecialCharTable =
            parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
    }
    void TearDown() override { gHTMLSpecialCharTable = {nullptr}; }
};

// What every export strips, with the entities, links and raw passages of a
// page, on a styled text alone.
TEST_F(SectionHTMLCodesTest, SectionBecomesAFragmentWithCodesEntitiesLinksAndRawPassages)
{
    struct Case
    {
        const char *what;
        QList<StyleRun> runs;
        bool keepFonts;
        bool lcase;
        QString html;
    };
    // In the first case the five characters of the bold run grow to 22 once its entities are
    // written, and the next run must start there, or the closing tags would land inside an entity.
    // Its text ends in a return, so the fragment ends in two: one from the paragraph and one from
    // the section. The emoji takes two UTF-16 units, and both must count towards the bold run
    // after the codes around it are gone.
    const Case cases[] = {
        {"runs count the entities written in them",
         {runOf("\u00E9t\u00E9 <", 18, 0x00FF00, true), runOf(" & http://a.b" + kCR, 10)},
         true,
         false,
         "<FONT COLOR=#00FF00 SIZE=6><B>&eacute;t&eacute; &lt;</B></FONT> &amp; "
         "<A HREF=\"http://a.b\">http://a.b</A><P>" +
             kCR + kCR},
        {"an empty section is one return", {}, true, true, kCR},
        {"an emoji keeps its run",
         {runOf("<tab>\U0001F600<insert x>", 10, 0, true)},
         false,
         true,
         "<b>\t\U0001F600</b>" + kCR},
    };
    // Set to true beforehand so that the check after the conversion can tell whether the caller's
    // setting was put back or left alone.
    gCaseSensitive = true;
    {
        StyledText styled = codedSection();
        EXPECT_EQ(HTMLconverter::sectionHTML(styled, HTMLconverter::stripPageCodes, false, true, false),
                  std::optional<QString>(kCodedSectionHTML));
        EXPECT_EQ(styled.Text(), kCodedSectionWalked);
        EXPECT_TRUE(gCaseSensitive);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StyledText styled;
        for (const StyleRun &run : c.runs)
            styled.AppendStyleRun(run);
        EXPECT_EQ(
            HTMLconverter::sectionHTML(styled, HTMLconverter::stripPageCodes, c.keepFonts, c.lcase, false),
            std::optional<QString>(c.html));
    }
}

class HTMLConvertTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // Loaded after the fixture's own set-up, so the shipped rows are in force when the test
        // body runs.
        gHTMLSpecialCharTable =
            parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
    }
};

// The window converts what its work field holds, and both work fields keep
// the processed text.
TEST_F(HTMLConvertTest, WorkFieldBecomesAFragment)
{
    w->hiddenEdit->setStyledText(codedSection());
    gCaseSensitive = true;
    // With the same section and the same expected strings as the test without a window, this fails
    // if the window's route ever departs from sectionHTML with stripPageCodes.
    const std::optional<QString> html = w->exportHTMLnew(false, true, false);
    // An assertion, because the next line dereferences the result.
    ASSERT_TRUE(html);
    EXPECT_EQ(*html, kCodedSectionHTML);
    EXPECT_TRUE(gCaseSensitive);
    EXPECT_EQ(w->hiddenEdit->Text(), kCodedSectionWalked);
    EXPECT_EQ(w->hiddenEdit4->Text(), w->hiddenEdit->Text());
}

} // namespace
