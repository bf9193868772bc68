// Centring, rules, link placeholders, raw-HTML passages and addresses of the
// HTML export, as tables of input and output, and the one-pass link maker
// held against the links made one at a time, the text rebuilt after each.
#include "core/GlobalsModule_dates.h"
#include "docwindow/docWindow.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

struct Case
{
    QString input;
    QString expected;
};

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
            found = inStr(found + (mail ? 2 : int(scheme.size())), s, scheme);
            continue;
        }
        const int length = int(word.size());
        if (word.startsWith("&lt;", Qt::CaseInsensitive) && word.endsWith("&gt;", Qt::CaseInsensitive))
            word = word.mid(4, word.size() - 8);
        QString target = word;
        if (mail && !word.contains("mailto:", Qt::CaseInsensitive))
            target.prepend(lcase ? "mailto:" : "MAILTO:");
        target.replace("\"", "%22");
        const QString link = open + '"' + target + '"' + '>' + word + close;
        s = s.left(position) + link + s.mid(position + length);
        found = inStr(position + int(link.size()), s, scheme);
    }
    return s;
}

QString literalLinks(const QString &s, bool lcase)
{
    QString result = literalPass(s, "@", 0, true, lcase);
    result = literalPass(result, "http://", 5, false, lcase);
    return literalPass(result, "ftp://", 5, false, lcase);
}

TEST(HTMLLinksTest, AddressesBecomeLinks)
{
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
        EXPECT_EQ(docWindow::HTMLMakeLinksHot(c.input, true), c.expected) << c.input.toStdString();
    EXPECT_EQ(docWindow::HTMLMakeLinksHot("jo@x.org http://a.b", false),
              "<A HREF=\"MAILTO:jo@x.org\">jo@x.org</A> <A HREF=\"http://a.b\">http://a.b</A>");
}

TEST(HTMLLinksTest, OnePassEqualsLinksMadeOneAtATime)
{
    const QStringList pieces = {"@",       "jo",     "x",       ".",  " ",  "\r", "<", ">",  "&lt;",   "&gt;",
                                "http://", "ftp://", "mailto:", "\"", "\t", "h",  "/", "@@", "HTTP://"};
    QRandomGenerator random(16);
    for (int round = 0; round < 3000; ++round) {
        QString input;
        const int length = int(random.bounded(14));
        for (int k = 0; k < length; ++k)
            input += pieces[int(random.bounded(int(pieces.size())))];
        const bool lcase = (round % 3) != 0;
        ASSERT_EQ(docWindow::HTMLMakeLinksHot(input, lcase), literalLinks(input, lcase))
            << input.toStdString();
    }
}

TEST(HTMLLinksTest, CentreAndRuleMarkersBecomeTags)
{
    const Case lower[] = {
        {"&lt;CENTER&gt;Title<p>\rnext", "<center>Title</center><p>\rnext"},
        {"&lt;center&gt;a&lt;Center&gt;b<P>\r", "<center>a<center>b</center></center><P>\r"},
        {"x&lt;HR&gt;y&lt;hr&gt;", "x<hr>y<hr>"},
        {"&lt;center&gt;last", "<center>last"},
        {"<p>&lt;center&gt;x&lt;HR&gt;<p>\r<p>", "<p><center>x<hr></center><p>\r<p>"},
    };
    for (const Case &c : lower)
        EXPECT_EQ(docWindow::HTMLConvertCentertags(c.input, true), c.expected) << c.input.toStdString();
    EXPECT_EQ(docWindow::HTMLConvertCentertags("&lt;center&gt;a<P>&lt;HR&gt;", false),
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
        EXPECT_EQ(docWindow::HTMLConvertBookmarks(c.input, true), c.expected) << c.input.toStdString();
    EXPECT_EQ(docWindow::HTMLConvertBookmarks(u"&lt;\u2022 HREF=\"p.html\"&gt;P&lt;/\u2022&gt;"_qs, false),
              "<A HREF=\"p.html\">P</A>");
}

TEST(HTMLLinksTest, MarkedPassagesComeThroughAsRawHTML)
{
    const Case cases[] = {
        {"a &lt;h&gt;&lt;b&gt;bold&lt;/b&gt; &amp;&lt;/h&gt; c", "a <b>bold</b> &amp; c"},
        {"x&lt;H&gt;&lt;i&gt;y", "x<i>y"},
        {"&lt;/h&gt; x", "&lt;/h&gt; x"},
        {"&lt;h&gt;1&lt;/h&gt;&lt;gt;&lt;h&gt;2&lt;/H&gt;", "1&lt;gt;2"},
        {"&lt;h&gt;a&lt;h&gt;b&lt;/h&gt;c&lt;/h&gt;", "abc&lt;/h&gt;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(docWindow::HTMLUnconvertMarkedHTML(c.input), c.expected) << c.input.toStdString();
}

TEST(HTMLLinksTest, AddressesInsideMarkedPassagesStayAsTyped)
{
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
        EXPECT_EQ(docWindow::HTMLMakeMarkedLinksHot(c.input, true), c.expected) << c.input.toStdString();
}

TEST(HTMLLinksTest, CentreAndPageBreakCodesBecomeTagTextInTheirOwnStyle)
{
    StyleRun bold;
    bold.setBold(true);
    StyledText styled;
    styled.AppendStyleRun(bold.withText("a<C"));
    styled.AppendStyleRun(StyleRun().withText(">b<n>c<x>"));
    docWindow::changeCtoCenter(styled);
    EXPECT_EQ(styled.Text(), "a<CENTER>b<HR>c<x>");
    ASSERT_EQ(styled.StyleRunCount(), 2);
    EXPECT_EQ(styled.StyleRunRange(0), (Range{0, 9}));
    EXPECT_TRUE(styled.StyleRun(0).Bold());
    EXPECT_FALSE(styled.StyleRun(1).Bold());
}

} // namespace
