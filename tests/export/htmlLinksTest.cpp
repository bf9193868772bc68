// Centring, rules, link placeholders, raw-HTML passages and addresses of the
// HTML export, as tables of input and output, and the one-pass link maker
// held against the links made one at a time, the text rebuilt after each.
#include "export/htmlLinks.h"
#include "core/GlobalsModule_dates.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

namespace {

// Checks the HTMLlinks converters in two ways. Fixed rows state the exact output for chosen input,
// and random strings compare five of the converters with slow literal functions that edit the
// string and search it again after each change. Those functions share one convention: positions
// count from 1 and 0 means not found, as inStr returns them, while QString calls count from 0,
// hence the many "- 1" terms. literalPass makes the links of one scheme, literalLinks runs it for
// three, and literalMarkedLinks applies literalLinks outside the raw passages. The tests share no
// state, so their order does not matter.
struct Case
{
    QString input;
    QString expected;
};

// Adding 1 to indexOf's result turns its -1 into 0, which the loops below use as their end
// condition. A start below 1 is raised to 1, because indexOf would count a negative index from the
// end of the string.
int inStr(int start, const QString &s, const QString &find)
{
    return int(s.indexOf(find, qMax(start, 1) - 1, Qt::CaseInsensitive)) + 1;
}

// One pass of the link maker as its rule reads: find, take the word with
// grabWord, rebuild the text with the link, search on after it.
QString literalPass(QString s, const QString &scheme, int offset, bool mail, bool lcase)
{
    const QString open = lcase ? "<a href=" : "<A HREF=";
    const QString close = lcase ? "</a>" : "</A>";
    int found = inStr(1, s, scheme);
    while (found > 0) {
        int position = found + offset;
        QString word = grabWord(s, position);
        if (word.isEmpty()) {
            // Without a word the search must still move on, or it would find the same match for
            // ever. Mail steps by 2, so the second @ of "@@" is not tried; the other schemes step
            // past their whole length.
            found = inStr(found + (mail ? 2 : int(scheme.size())), s, scheme);
            continue;
        }
        const int length = int(word.size());
        if (word.startsWith("&lt;", Qt::CaseInsensitive) && word.endsWith("&gt;", Qt::CaseInsensitive))
            word = word.mid(4, word.size() - 8);
        QString target = word;
        if (mail && !word.contains("mailto:", Qt::CaseInsensitive))
            target.prepend(lcase ? "mailto:" : "MAILTO:");
        // Changes the attribute value alone; the word shown between the tags keeps its quotation
        // marks.
        target.replace("\"", "%22");
        const QString link = open + '"' + target + '"' + '>' + word + close;
        s = s.left(position) + link + s.mid(position + length);
        // position counts from 0 and inStr from 1, so the search resumes on the link's last
        // character, and the address inside the new link is not found again.
        found = inStr(position + int(link.size()), s, scheme);
    }
    return s;
}

// The order shows in the result: each pass reads text the earlier ones have already linked, so a
// word with both a scheme and an @ is first taken as mail.
QString literalLinks(const QString &s, bool lcase)
{
    QString result = literalPass(s, "@", 0, true, lcase);
    result = literalPass(result, "http://", 5, false, lcase);
    return literalPass(result, "ftp://", 5, false, lcase);
}

QString literalCentertags(QString s, bool lcase)
{
    const QString open = lcase ? "<center>" : "<CENTER>";
    const QString close = lcase ? "</center>" : "</CENTER>";
    for (int h = inStr(1, s, "&lt;center&gt;"); h > 0; h = inStr(h, s, "&lt;center&gt;")) {
        s = s.left(h - 1) + open + s.mid(h - 1 + 14);
        // The closing tag goes before the first paragraph tag after the marker. Each marker adds
        // its own, so two markers ahead of one paragraph give two closing tags, and with no
        // paragraph after it the centring stays open.
        const int p = inStr(h, s, "<p>");
        if (p > 0)
            s = s.left(p - 1) + close + s.mid(p - 1);
    }
    for (int i = inStr(1, s, "&lt;HR&gt;"); i > 0; i = inStr(i, s, "&lt;HR&gt;"))
        s = s.left(i - 1) + (lcase ? "<hr>" : "<HR>") + s.mid(i - 1 + 10);
    return s;
}

QString literalBookmarks(QString s, bool lcase)
{
    for (int u = inStr(1, s, u"&lt;\u2022"_qs); u > 0; u = inStr(u + 1, s, u"&lt;\u2022"_qs)) {
        const int v = inStr(u + 5, s, u"&lt;/\u2022&gt;"_qs);
        // An opener with no closer after it stays as typed.
        if (v == 0)
            continue;
        // v is where the 10-character closing marker starts, so the span covers both markers and
        // all between them. The replacements below reach the link's text too: a bullet there also
        // becomes the letter a.
        QString span = s.mid(u - 1, v + 10 - u);
        span.replace("&lt;", "<", Qt::CaseInsensitive);
        span.replace("&gt;", ">", Qt::CaseInsensitive);
        span.replace(QChar(0x2022), lcase ? "a" : "A");
        span.replace("href", lcase ? "href" : "HREF", Qt::CaseInsensitive);
        s = s.left(u - 1) + span + s.mid(v - 1 + 10);
    }
    return s;
}

QString literalUnconvert(QString s)
{
    for (int o = inStr(1, s, "&lt;h&gt;"); o > 0; o = inStr(1, s, "&lt;h&gt;")) {
        int e = inStr(o, s, "&lt;/h&gt;");
        // An unclosed passage runs to the end of the text. The positions built from e then lie
        // past the end, where mid clips the passage and returns nothing for the remainder.
        if (e == 0)
            e = int(s.size());
        QString passage = s.mid(o - 1, e + 10 - o);
        // The markers must go before the entities are turned back. Afterwards they would no longer
        // match and would stay in the output as h tags.
        passage.remove("&lt;h&gt;", Qt::CaseInsensitive);
        passage.remove("&lt;/h&gt;", Qt::CaseInsensitive);
        passage.replace("&lt;", "<", Qt::CaseInsensitive);
        passage.replace("&gt;", ">", Qt::CaseInsensitive);
        s = s.left(o - 1) + passage + s.mid(e - 1 + 10);
    }
    return s;
}

QString literalMarkedLinks(QString s, bool lcase)
{
    int o = inStr(1, s, "&lt;h&gt;");
    if (o == 0)
        return literalLinks(s, lcase);
    // Each stretch outside the passages is linked on its own, so no word can reach across a
    // marker.
    const QString first = literalLinks(s.left(o - 1), lcase);
    s = first + s.mid(o - 1);
    o = int(first.size()) + 1;
    // At the start of each round o is the position of an opening marker. If that passage is never
    // closed, the rest of the text stays as it is.
    for (;;) {
        const int c = inStr(o + 9, s, "&lt;/h&gt;");
        if (c == 0)
            break;
        const int next = inStr(c + 10, s, "&lt;h&gt;");
        const int end = next == 0 ? int(s.size()) + 1 : next;
        const QString stretch = literalLinks(s.mid(c - 1 + 10, end - c - 10), lcase);
        s = s.left(c - 1 + 10) + stretch + s.mid(end - 1);
        if (next == 0)
            break;
        // Linking changes the length, so the next marker's place is worked out anew. In the
        // example above the stretch grows from 10 to 40 characters and the marker moves from 31 to
        // 61.
        o = c + 10 + int(stretch.size());
    }
    return s;
}

TEST(HTMLLinksTest, AddressesBecomeLinks)
{
    // These rows fix where a word ends: a space, a carriage return or a tag stops it, while a tab,
    // brackets and a closing full stop stay part of it.
    const Case lower[] = {
        {"plain text", "plain text"},
        {"see http://a.b/c. now", "see <a href=\"http://a.b/c.\">http://a.b/c.</a> now"},
        {"(http://a.b)", "<a href=\"(http://a.b)\">(http://a.b)</a>"},
        {"mail &lt;jo@x.org&gt; now", "mail <a href=\"mailto:jo@x.org\">jo@x.org</a> now"},
        {"a@x.org", "a@x.org"},
        {"mailto:jo@x.org", "<a href=\"mailto:jo@x.org\">mailto:jo@x.org</a>"},
        {"https://x.org", "https://x.org"},
        {"https://jo@x.org", "<a href=\"mailto:https://jo@x.org\">https://jo@x.org</a>"},
        {"http:// x", "<a href=\"http://\">http://</a> x"},
        {"ftp:// x", "ftp:// x"},
        {"get ftp://f.org/a", "get <a href=\"ftp://f.org/a\">ftp://f.org/a</a>"},
        {"jo@x.org\tmore", "<a href=\"mailto:jo@x.org\tmore\">jo@x.org\tmore</a>"},
        {"<p>jo@x.org<p>", "<p><a href=\"mailto:jo@x.org\">jo@x.org</a><p>"},
        {"jo@x.org\rHTTP://A.B",
         "<a href=\"mailto:jo@x.org\">jo@x.org</a>\r<a href=\"HTTP://A.B\">HTTP://A.B</a>"},
        // A quotation mark cannot end the attribute.
        {"\"http://x.org/\"a", "<a href=\"%22http://x.org/%22a\">\"http://x.org/\"a</a>"},
        {"jo@\" onclick=\"y", "<a href=\"mailto:jo@%22\">jo@\"</a> onclick=\"y"},
    };
    for (const Case &c : lower)
        EXPECT_EQ(HTMLlinks::HTMLMakeLinksHot(c.input, true), c.expected) << c.input.toStdString();
    // Upper case applies to the tags and the added MAILTO: alone; the address keeps its own case.
    EXPECT_EQ(HTMLlinks::HTMLMakeLinksHot("jo@x.org http://a.b", false),
              "<A HREF=\"MAILTO:jo@x.org\">jo@x.org</A> <A HREF=\"http://a.b\">http://a.b</A>");
}

TEST(HTMLLinksTest, OnePassEqualsLinksMadeOneAtATime)
{
    const QStringList pieces = {"@",       "jo",     "x",       ".",  " ",  "\r", "<", ">",  "&lt;",   "&gt;",
                                "http://", "ftp://", "mailto:", "\"", "\t", "h",  "/", "@@", "HTTP://"};
    // The fixed seed gives the same strings on every run, so a failure can be repeated. Changing
    // the pieces or the order of the draws changes all the inputs.
    QRandomGenerator random(16);
    for (int round = 0; round < 3000; ++round) {
        QString input;
        // Draws 0 to 13 pieces, so the empty string is tested as well.
        const int length = int(random.bounded(14));
        for (int k = 0; k < length; ++k)
            input += pieces[int(random.bounded(int(pieces.size())))];
        const bool lcase = (round % 3) != 0;
        ASSERT_EQ(HTMLlinks::HTMLMakeLinksHot(input, lcase), literalLinks(input, lcase))
            << input.toStdString();
    }
}

TEST(HTMLLinksTest, MarkerPassesEqualTheirRulesSearchingAgainAfterEachChange)
{
    // Whole markers stand beside fragments, so that joined pieces can also form markers: "&lt;"
    // followed by a bullet makes a link opener.
    const QStringList pieces = {"&lt;center&gt;",
                                "&lt;CENTER&gt;",
                                "&lt;HR&gt;",
                                "<p>",
                                "<P>",
                                "x",
                                " ",
                                u"&lt;\u2022"_qs,
                                u"&lt;/\u2022&gt;"_qs,
                                " href=\"a\"",
                                "&gt;",
                                "&lt;",
                                u"\u2022"_qs,
                                "&lt;h&gt;",
                                "&lt;/H&gt;",
                                "jo@x.org",
                                "http://a",
                                "\r"};
    QRandomGenerator random(105);
    for (int round = 0; round < 3000; ++round) {
        QString input;
        const int length = int(random.bounded(12));
        for (int k = 0; k < length; ++k)
            input += pieces[int(random.bounded(int(pieces.size())))];
        const bool lcase = (round % 2) == 0;
        const std::string shown = input.toStdString();
        ASSERT_EQ(HTMLlinks::HTMLConvertCentertags(input, lcase), literalCentertags(input, lcase)) << shown;
        ASSERT_EQ(HTMLlinks::HTMLConvertBookmarks(input, lcase), literalBookmarks(input, lcase)) << shown;
        ASSERT_EQ(HTMLlinks::HTMLUnconvertMarkedHTML(input), literalUnconvert(input)) << shown;
        ASSERT_EQ(HTMLlinks::HTMLMakeMarkedLinksHot(input, lcase), literalMarkedLinks(input, lcase)) << shown;
    }
}

TEST(HTMLLinksTest, CentreAndRuleMarkersBecomeTags)
{
    // The second row has two markers before one paragraph tag and so expects two closing tags. In
    // the last row the paragraph tag ahead of the marker closes nothing.
    const Case lower[] = {
        {"&lt;CENTER&gt;Title<p>\rnext", "<center>Title</center><p>\rnext"},
        {"&lt;center&gt;a&lt;Center&gt;b<P>\r", "<center>a<center>b</center></center><P>\r"},
        {"x&lt;HR&gt;y&lt;hr&gt;", "x<hr>y<hr>"},
        {"&lt;center&gt;last", "<center>last"},
        {"<p>&lt;center&gt;x&lt;HR&gt;<p>\r<p>", "<p><center>x<hr></center><p>\r<p>"},
    };
    for (const Case &c : lower)
        EXPECT_EQ(HTMLlinks::HTMLConvertCentertags(c.input, true), c.expected) << c.input.toStdString();
    EXPECT_EQ(HTMLlinks::HTMLConvertCentertags("&lt;center&gt;a<P>&lt;HR&gt;", false),
              "<CENTER>a</CENTER><P><HR>");
}

TEST(HTMLLinksTest, LinkPlaceholdersBecomeLinks)
{
    const Case lower[] = {
        {u"&lt;\u2022 href=\"p2.html\"&gt;Two&lt;/\u2022&gt;"_qs, "<a href=\"p2.html\">Two</a>"},
        {u"a &lt;\u2022 href=\"a.html\"&gt;x\u2022y &lt;b&lt;/\u2022&gt; z"_qs,
         "a <a href=\"a.html\">xay <b</a> z"},
        {u"&lt;\u2022 href=\"a.html\"&gt;open"_qs, u"&lt;\u2022 href=\"a.html\"&gt;open"_qs},
        {u"1&lt;\u2022 href=\"a\"&gt;A&lt;/\u2022&gt;&lt;\u2022 href=\"b\"&gt;B&lt;/\u2022&gt;"_qs,
         "1<a href=\"a\">A</a><a href=\"b\">B</a>"},
    };
    for (const Case &c : lower)
        EXPECT_EQ(HTMLlinks::HTMLConvertBookmarks(c.input, true), c.expected) << c.input.toStdString();
    EXPECT_EQ(HTMLlinks::HTMLConvertBookmarks(u"&lt;\u2022 HREF=\"p.html\"&gt;P&lt;/\u2022&gt;"_qs, false),
              "<A HREF=\"p.html\">P</A>");
}

TEST(HTMLLinksTest, MarkedPassagesComeThroughAsRawHTML)
{
    // Only the angle brackets come back, so &amp; stays escaped. A passage ends at the first
    // closing marker, even after a second opener, which leaves the last row's final closer as
    // text.
    const Case cases[] = {
        {"a &lt;h&gt;&lt;b&gt;bold&lt;/b&gt; &amp;&lt;/h&gt; c", "a <b>bold</b> &amp; c"},
        {"x&lt;H&gt;&lt;i&gt;y", "x<i>y"},
        {"&lt;/h&gt; x", "&lt;/h&gt; x"},
        {"&lt;h&gt;1&lt;/h&gt;&lt;gt;&lt;h&gt;2&lt;/H&gt;", "1&lt;gt;2"},
        {"&lt;h&gt;a&lt;h&gt;b&lt;/h&gt;c&lt;/h&gt;", "abc&lt;/h&gt;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLlinks::HTMLUnconvertMarkedHTML(c.input), c.expected) << c.input.toStdString();
}

TEST(HTMLLinksTest, AddressesInsideMarkedPassagesStayAsTyped)
{
    // A closing marker with no opener before it protects nothing, so the address after it is still
    // linked.
    const Case cases[] = {
        {"http://a.b &lt;h&gt;http://c.d&lt;/h&gt;http://e.f",
         "<a href=\"http://a.b\">http://a.b</a> &lt;h&gt;http://c.d&lt;/h&gt;<a "
         "href=\"http://e.f\">http://e.f</a>"},
        {"jo@x.org &lt;h&gt;al@y.org", "<a href=\"mailto:jo@x.org\">jo@x.org</a> &lt;h&gt;al@y.org"},
        {"&lt;/h&gt; jo@x.org", "&lt;/h&gt; <a href=\"mailto:jo@x.org\">jo@x.org</a>"},
        {"&lt;h&gt;1&lt;/h&gt; jo@x.org &lt;h&gt;2&lt;/h&gt; al@y.org &lt;h&gt;3&lt;/h&gt;",
         "&lt;h&gt;1&lt;/h&gt; <a href=\"mailto:jo@x.org\">jo@x.org</a> &lt;h&gt;2&lt;/h&gt; "
         "<a href=\"mailto:al@y.org\">al@y.org</a> &lt;h&gt;3&lt;/h&gt;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLlinks::HTMLMakeMarkedLinksHot(c.input, true), c.expected) << c.input.toStdString();
}

TEST(HTMLLinksTest, CentreAndPageBreakCodesBecomeTagTextInTheirOwnStyle)
{
    StyleRun bold;
    bold.setBold(true);
    StyledText styled;
    // The code is split between two runs, its bracket and letter bold and its end plain, so it is
    // recognised only if the text is read across runs.
    styled.AppendStyleRun(bold.withText("a<C"));
    styled.AppendStyleRun(StyleRun().withText(">b<n>c<x>"));
    HTMLlinks::changeCtoCenter(styled);
    EXPECT_EQ(styled.Text(), "a<CENTER>b<HR>c<x>");
    ASSERT_EQ(styled.StyleRunCount(), 2);
    // The whole new tag takes the style of the code's first character: "a" plus the 8 characters
    // of the tag make 9 bold ones.
    EXPECT_EQ(styled.StyleRunRange(0), (Range{0, 9}));
    EXPECT_TRUE(styled.StyleRun(0).Bold());
    EXPECT_FALSE(styled.StyleRun(1).Bold());
}

} // namespace
