// The templates a name finds in the support folder, and blank links.
#include "export/htmlTemplates.h"
#include "export/htmlTemplateFiles.h"

#include "core/GlobalsModule_support.h"
#include "support/tempHome.h"

namespace {

// HTMLreturnTemplates hands its templates out with CR line ends, whichever kind the files hold, so
// the expected texts below are joined with this.
const QString kCR(QChar(13));

// The default's LF line ends become CR here, because that is how the same template comes back from
// HTMLreturnTemplates.
QString builtInPage()
{
    return QString(returnDefaultTemplate(QStringLiteral("DOC Template"))).replace(QLatin1Char('\n'), kCR);
}

QString builtInContents()
{
    return QString(returnDefaultTemplate(QStringLiteral("TOC Template"))).replace(QLatin1Char('\n'), kCR);
}

} // namespace

TEST(HTMLstripBlankHREFTest, BlankLinksKeepTheirText)
{
    struct Case
    {
        QString input;
        QString expected;
    };
    // Unwrapping needs the exact opening tag with empty double quotes, in either letter case, and
    // a closing tag after it. A further attribute or single quotes leave the link as it was, and
    // so does a missing end. In the nested case both pairs go, leaving x and then the y behind
    // them.
    const Case cases[] = {
        {"<a href=\"\">Previous</a> <a href=\"x.html\">Next</a>", "Previous <a href=\"x.html\">Next</a>"},
        {"<a href=\"\">A</a>|<a href=\"\">B</a>", "A|B"},
        {"<A HREF=\"\">Up</A> end", "Up end"},
        {"<a href=\"\">open and no end", "<a href=\"\">open and no end"},
        {"<a href=\"\">x</a> <a href=\"\">open", "x <a href=\"\">open"},
        {"<a href=\"\"><a href=\"\">x</a></a>y", "xy"},
        {"<a href=\"\" class=\"n\">kept</a> <a href=''>kept</a>",
         "<a href=\"\" class=\"n\">kept</a> <a href=''>kept</a>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLtemplates::HTMLstripBlankHREF(c.input), c.expected) << c.input.toStdString();
}

// The templates are the document's settings alone: a home, no window.
class HTMLTemplatesTest : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F(HTMLTemplatesTest, EachTemplateFallsBackOnItsOwn)
{
    const QString folder = templatesFolder();
    writeFile(folder + "/pair-doc.html", "pair page\r\n{sectiontext}\r\n");
    writeFile(folder + "/pair-toc.html", "pair contents\n{section}\n");
    // Byte E9 must come back as U+00E9, and the lone CR must stay one line end. There is no
    // half-toc.html, so the contents fall back on default-toc.html.
    writeFile(folder + "/half-doc.html", "caf\xE9 half\rpage");
    writeFile(folder + "/default-toc.html", "default contents");
    // Beside the folder, where a climbing name would find them.
    writeFile(folder + "/../outside-doc.html", "outside");
    writeFile(folder + "/../outside-toc.html", "outside");
    struct Case
    {
        QString name;
        QString page;
        QString contents;
    };
    // Page and contents fall back separately: "missing" finds no default-doc.html and takes the
    // built-in page, but still gets default-toc.html. An empty name, a leading dot or a path with
    // a slash skips the folder's defaults too, even "sub/../pair", though it names pair in the
    // end.
    const Case cases[] = {
        {"pair", "pair page" + kCR + "{sectiontext}" + kCR, "pair contents" + kCR + "{section}" + kCR},
        {"half", "caf\u00E9 half" + kCR + "page", "default contents"},
        {"missing", builtInPage(), "default contents"},
        {"", builtInPage(), builtInContents()},
        {"../outside", builtInPage(), builtInContents()},
        {"sub/../pair", builtInPage(), builtInContents()},
        {".hidden", builtInPage(), builtInContents()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A value left over from here would show that a template was not assigned.
        QString page = "stale";
        QString contents = "stale";
        HTMLtemplates::HTMLreturnTemplates(c.name, page, contents);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(contents, c.contents);
    }
    // Without the folder, the built-in pair.
    QDir(folder).removeRecursively();
    QString page;
    QString contents;
    HTMLtemplates::HTMLreturnTemplates(QStringLiteral("pair"), page, contents);
    EXPECT_EQ(page, builtInPage());
    EXPECT_EQ(contents, builtInContents());
}

// The built-in pair makes pages a browser reads as UTF-8, links the pages
// of a set to each other and to the contents page, and uses every
// placeholder between them.
TEST(HTMLBuiltInTemplatesTest, UseEveryPlaceholderAndLinkThePages)
{
    const QString page = builtInPage();
    const QString contents = builtInContents();
    for (const QString &text : {page, contents}) {
        EXPECT_TRUE(text.startsWith("<!DOCTYPE html>")) << text.toStdString();
        EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">")) << text.toStdString();
        EXPECT_TRUE(text.contains("{title}"));
    }
    for (const char *placeholder :
         {"{sectiontext}", "{TOCfilename}", "{previousfile}", "{previousname}", "{nextfile}", "{nextname}"})
        EXPECT_TRUE(page.contains(placeholder)) << placeholder;
    EXPECT_TRUE(contents.contains("{section}"));
    EXPECT_TRUE(page.contains("<a href=\"{TOCfilename}\">"));
}
