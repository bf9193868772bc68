// The pages each way of writing an HTML export makes from a document's
// sections, with no window: the model's records, the options and a code
// stripper are all an export needs.
#include "export/htmlExport.h"
#include "export/htmlTemplateFiles.h"

#include "app/htmlCharacterTable.h"
#include "core/appPreferences.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "platform/Resources.h"
#include "platform/StyledText.h"
#include "support/tempHome.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using PageOptions = HTMLexporter::PageOptions;

namespace {

// Runs the HTML export without a window and compares the bytes of the pages it writes. SetUp fills
// the preferences and the global character table and finds the templates folder of the temporary
// home. A test then adds sections to the model, passes them with PageOptions to an HTMLexporter
// function, and reads the files back from the temporary folder. Those functions return a list of
// what could not be written, which the tests expect to be empty on success.
class HTMLPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        assignPreferenceDefaults();
        gHTMLSpecialCharTable =
            parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
        // A fatal failure here makes gtest skip the test body, so no test goes on without its
        // output folder.
        ASSERT_TRUE(out.isValid());
        folder = templatesFolder();
    }
    // The table is a global, so it would otherwise stay filled for later tests in the same
    // program.
    void TearDown() override { gHTMLSpecialCharTable = {nullptr}; }

    // The same text goes into text and sText, so a section reads alike from either field.
    void addSection(const QString &name, const QString &text)
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->text = text;
        section->sText = std::make_shared<StyledText>();
        section->sText->setText(text);
        model.theText << section;
    }
    // Entry 0 was not made by addSection and is left out. The first added section is at index 1,
    // which is why the tests pass theText.at(1).
    QList<std::shared_ptr<TextClass>> sections() const { return model.theText.mid(1); }
    QString path(const QString &name) const { return QDir(out.path()).filePath(name); }
    // QDir sorts by name by default, so expected lists must be in that order. Subfolders are not
    // listed.
    QStringList written() const { return QDir(out.path()).entryList(QDir::Files); }

    TempHome home;
    DocumentModel model;
    QTemporaryDir out;
    QString folder;
};

// The stripper the window would give, reduced to one code: what it leaves
// is what every way of writing shows, and a code it leaves is text. A link
// code still links the linked pages, which make it a link before the codes
// go.
void stripSecret(StyledText &styled)
{
    styled.setText(styled.Text().remove(QStringLiteral("<secret>")));
}

TEST_F(HTMLPagesTest, EachWayWritesItsPagesFromTheModelsSections)
{
    writeFile(folder + "/default-doc.html",
              "<title>{title}</title>\n<h1>{title}</h1> <a href=\"{TOCfilename}\">Up</a>\n{sectiontext}");
    // Only the linked pages show this layout. The single page and the one file follow
    // default-doc.html, although their options name "site" too.
    writeFile(folder + "/site-doc.html",
              "<title>{title}</title>\n{previousfile}|{nextname}|<a href=\"{TOCfilename}\">Up</a>\n"
              "<li>{section}</li>\n{sectiontext}");
    writeFile(folder + "/site-toc.html", "<h1>{title}</h1>\n<li>{section}</li>\n");
    addSection("Alpha \U0001F600", "one & <secret>two <link beta>");
    addSection("Beta", "<C>three");
    // The flags are, in order, one file, contents page, keep fonts and lower-case tags, followed
    // by the template name.
    const PageOptions lower{HTMLexporter::readExportOptions("F,T,F,T,site"), stripSecret};
    const PageOptions upper{HTMLexporter::readExportOptions("T,F,F,F,site"), stripSecret};

    struct Case
    {
        const char *way;
        QStringList files;
        QByteArray first;
    };
    // The linked pages must stay last: the checks after the loop read the files this case leaves
    // behind, and the one-file case writes a book.html too.
    const Case cases[] = {
        {"single page",
         {"alpha__.html"},
         "<title>Alpha \xF0\x9F\x98\x80</title>\n<h1>Alpha \xF0\x9F\x98\x80</h1> \n"
         "one &amp; two &lt;link beta&gt;\n"},
        {"one file",
         {"book.html"},
         "<title>Book</title>\n<h1>Book</h1> \n\n<H2>Alpha \xF0\x9F\x98\x80</H2>\n"
         "one &amp; two &lt;link beta&gt;\n\n<HR>\n"
         "<H2>Beta</H2>\n<CENTER>three\n\n"},
        {"linked pages",
         {"alpha__.html", "beta.html", "book.html"},
         "<title>Alpha \xF0\x9F\x98\x80</title>\n|Beta|<a href=\"book.html\">Up</a>\n"
         "<li><b>Alpha \xF0\x9F\x98\x80</b></li><li><a href=\"beta.html\">Beta</a></li>\n"
         "one &amp; two <a href=\"beta.html\">Beta</a>\n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        // Clears out the previous case's pages, which written() would otherwise list. The folder
        // itself goes as well, so it has to be made again.
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        const QString way = QString::fromLatin1(c.way);
        QStringList missed;
        if (way == "single page")
            missed = HTMLexporter::writeSinglePage(*model.theText.at(1), path(c.files.first()), lower);
        else if (way == "one file")
            missed = HTMLexporter::writeOneFile(sections(), "Book", path("book.html"), upper);
        else
            missed = HTMLexporter::writeLinkedPages(sections(), "Book", path("book.html"), lower);
        EXPECT_EQ(missed, QStringList());
        EXPECT_EQ(written(), c.files);
        EXPECT_EQ(readFile(path(c.files.first())), c.first);
    }
    // The contents page lists every page under the document's title; a
    // page name takes one "_" for a whole emoji.
    EXPECT_EQ(readFile(path("book.html")),
              "<h1>Book</h1>\n<li><a href=\"alpha__.html\">Alpha \xF0\x9F\x98\x80</a></li>\n"
              "<li><a href=\"beta.html\">Beta</a></li>\n\n\n");
    // The template's second line gives the previous file and the next name. The last page has no
    // next one, so nothing stands between the two bars.
    EXPECT_TRUE(readFile(path("beta.html")).startsWith("<title>Beta</title>\nalpha__.html||"));
}

TEST_F(HTMLPagesTest, WhatCouldNotBeWrittenIsNamedAndNothingElse)
{
    addSection("Alpha", "one");
    const PageOptions options{HTMLexporter::readExportOptions("F,F,F,T,"), nullptr};
    // The folder "missing" is never made, so the page's file cannot be opened.
    const QString nowhere = path("missing/alpha.html");
    const QStringList missed = HTMLexporter::writeSinglePage(*model.theText.at(1), nowhere, options);
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(missed.size(), 1);
    EXPECT_TRUE(missed.first().contains("alpha.html")) << missed.first().toStdString();
    EXPECT_TRUE(HTMLexporter::shortfallMessage(missed).startsWith("Not all of the export could be written:"));
    EXPECT_EQ(HTMLexporter::shortfallMessage({}), QString());
    EXPECT_EQ(written(), QStringList());
}

TEST_F(HTMLPagesTest, OptionsReadAsTheExportWindowWritesThem)
{
    struct Case
    {
        const char *options;
        bool oneFile, contents, fonts, lcase;
        const char *templateName;
        const char *writtenBack;
    };
    // The rows show that flags may be in either case, that a missing or unknown flag reads as
    // false, and that only the first four commas separate fields, so "a,b" is one template name.
    // Writing back gives capitals and all four flags.
    const Case cases[] = {
        {"T,F,T,F,site", true, false, true, false, "site", "T,F,T,F,site"},
        {"f,t,f,t,a,b", false, true, false, true, "a,b", "F,T,F,T,a,b"},
        {"T,x", true, false, false, false, "", "T,F,F,F,"},
        {"", false, false, false, false, "", "F,F,F,F,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        const HTMLPrefsClass read = HTMLexporter::readExportOptions(c.options);
        EXPECT_EQ(read.oneFile, c.oneFile);
        EXPECT_EQ(read.generateTOC, c.contents);
        EXPECT_EQ(read.keepFonts, c.fonts);
        EXPECT_EQ(read.lcase, c.lcase);
        EXPECT_EQ(read.templateName, c.templateName);
        EXPECT_EQ(HTMLexporter::exportOptionsString(read), c.writtenBack);
        // The same model serves every row, so each call must replace what the row before it left.
        HTMLexporter::keepExportOptions(model, read);
        // Stops the test before the next line would dereference a null pointer.
        ASSERT_TRUE(model.HTMLPrefs);
        EXPECT_EQ(HTMLexporter::exportOptionsString(*model.HTMLPrefs), c.writtenBack);
    }
}

} // namespace
