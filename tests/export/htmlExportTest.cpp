// Export as HTML past its dialogs: the pages each mode writes, byte for
// byte, from a template pair in a temporary support folder; and names and
// templates that must not break it.
#include "export/htmlExportFixture.h"

#include "platform/FolderItem.h"

#include <sys/stat.h>

// Builds a document section by section, exports it without the range and options dialogs, and
// compares the files written with the expected bytes or fragments. An export is steered by two
// globals that must be set before exportHTMLRoutine runs: gSectionRange, the section names joined
// by tabs, and gHTMLExport, four T/F flags and a template name joined by commas. The fixture's
// exportAs sets both and queues the file answer. Tests that write elsewhere or expect a report
// window do those steps by hand. Sections stay in the document for the whole test, while the
// output folder keeps earlier files unless a test clears it.
TEST_F(HTMLExportTest, PlaceholdersAreFilledAsEachModeSays)
{
    // The link code is written in lower case although the section is "Gamma", so the expected link
    // also shows that names match without regard to case.
    addSection("Alpha", "first <link gamma>");
    addSection("Beta", "second");
    addSection("Gamma", "third");
    writeFile(folder + "/site-doc.html",
              "<title>{TITLE}</title>\n"
              "<p>{previousFile}|{previousname}|{nextfile}|{nextname}|{TOCfilename}</p>\n"
              "<nav>{section}</nav>\n"
              "{sectiontext}\n");
    writeFile(folder + "/site-toc.html", "<h1>{title}</h1>\n<li>{Section}</li>\nend\n");
    writeFile(folder + "/plain-doc.html",
              "<title>{title}</title>\n{sectiontext}|{previousname}|{nextfile}\n");
    writeFile(folder + "/default-doc.html", "<title>{title}</title>\n{sectiontext}\n{nextfile}\n");

    // The flags are one file, contents, keep fonts and lower-case tags, so this asks for linked
    // pages with lower-case tags. The second flag is F and book.html is written all the same,
    // because the page template contains {TOCfilename}.
    exportAs("Alpha\tBeta\tGamma", "F,F,F,T,site", "book.html");
    EXPECT_EQ(written(), (QStringList{"alpha.html", "beta.html", "book.html", "gamma.html"}));
    // The template line holding {section} is repeated once per section, and on a page the repeats
    // run together on one line. The page's own section is bold instead of linked, so this form
    // fits alpha.html alone.
    const QByteArray nav = "<nav><b>Alpha</b></nav><nav><a href=\"beta.html\">Beta</a></nav>"
                           "<nav><a href=\"gamma.html\">Gamma</a></nav>\n";
    EXPECT_EQ(readFile(path("alpha.html")), "<title>Alpha</title>\n<p>||beta.html|Beta|book.html</p>\n" +
                                                nav + "first <a href=\"gamma.html\">Gamma</a>\n\n\n");
    EXPECT_EQ(readFile(path("beta.html")),
              "<title>Beta</title>\n<p>alpha.html|Alpha|gamma.html|Gamma|book.html</p>\n"
              "<nav><a href=\"alpha.html\">Alpha</a></nav><nav><b>Beta</b></nav>"
              "<nav><a href=\"gamma.html\">Gamma</a></nav>\nsecond\n\n\n");
    // Sixty bytes reach exactly to the end of the first "<nav>": 21 for the title line, 34 for the
    // line of neighbours and 5 for the tag. The last page has no next section, so both of those
    // fields are empty.
    EXPECT_EQ(readFile(path("gamma.html")).left(60),
              "<title>Gamma</title>\n<p>beta.html|Beta|||book.html</p>\n<nav>");
    // The contents page repeats its {Section} line too, but keeps a line end after each entry,
    // where a section page joins them.
    EXPECT_EQ(readFile(path("book.html")), "<h1>Book</h1>\n"
                                           "<li><a href=\"alpha.html\">Alpha</a></li>\n"
                                           "<li><a href=\"beta.html\">Beta</a></li>\n"
                                           "<li><a href=\"gamma.html\">Gamma</a></li>\n"
                                           "\nend\n\n");

    // Upper-case tags, and a page template without "{TOCfilename}": no
    // contents page, empty navigation, link codes dropped.
    QDir(out.path()).removeRecursively();
    // removeRecursively deletes the folder itself as well, so it has to be made again before the
    // next export. Otherwise book.html from the first export would also hide that this one writes
    // no contents page.
    QDir().mkpath(out.path());
    exportAs("Alpha\tGamma", "F,T,F,F,plain", "book.html");
    EXPECT_EQ(written(), (QStringList{"alpha.html", "gamma.html"}));
    EXPECT_EQ(readFile(path("alpha.html")), "<title>Alpha</title>\nfirst \n||\n");

    // One file and a single section take the "default" pair whatever the
    // options name.
    exportAs("Alpha\tBeta", "T,F,F,F,site", "whole.html");
    // The title is the document's, each section gets a heading, and the rule stands between
    // sections but not after the last. The fourth flag is F, which gives H2 and HR in upper case.
    EXPECT_EQ(readFile(path("whole.html")), "<title>Book</title>\n\n<H2>Alpha</H2>\nfirst \n\n<HR>\n"
                                            "<H2>Beta</H2>\nsecond\n\n\n\n");
    // With a single section the page takes the chosen name one.html instead of beta.html, and its
    // title is the section's instead of "Book".
    exportAs("Beta", "F,F,F,T,site", "one.html");
    EXPECT_EQ(readFile(path("one.html")), "<title>Beta</title>\nsecond\n\n\n");
    // The options are kept with the document, the name after the fourth comma whole.
    exportAs("Beta", "F,T,T,F,a,b", "one.html");
    EXPECT_FALSE(w->HTMLPrefs->oneFile);
    EXPECT_TRUE(w->HTMLPrefs->generateTOC);
    EXPECT_TRUE(w->HTMLPrefs->keepFonts);
    EXPECT_FALSE(w->HTMLPrefs->lcase);
    EXPECT_EQ(w->HTMLPrefs->templateName, "a,b");
    EXPECT_EQ(ModalAnswers::beeps(), 0);
}

// Every placeholder, one template line each, as the single page, the
// one-file page, each of three linked pages and the contents page fill it.
TEST_F(HTMLExportTest, PlaceholderTableOnThreeSections)
{
    addSection("Alpha", "first");
    // The ampersand tells three forms of one name apart: b&eta.html on disk, b%26eta.html inside a
    // link, and B&amp;eta as visible text.
    addSection("B&eta", "second");
    // Placeholders the writer typed: a linked page fills the navigation in
    // its text as well, never the title.
    addSection("Gamma", "third {PreviousName} {TITLE}");
    // Every line starts with a key and "=", which is how lineOf finds it again on the finished
    // page. The "head" and "back" lines put links in upper and lower case around a placeholder, to
    // show what remains when there is no target.
    const QByteArray pageTemplate = "title=[{title}]\n"
                                    "previousfile=[{previousfile}]\n"
                                    "previousname=[{previousname}]\n"
                                    "nextfile=[{nextfile}]\n"
                                    "nextname=[{nextname}]\n"
                                    "toc=[{TOCfilename}]\n"
                                    "head=[<h1>{title}</h1> <A HREF=\"{TOCfilename}\">Contents</a>]\n"
                                    "back=[<a href=\"{previousfile}\">Back</a>]\n"
                                    "list=[{section}]\n"
                                    "text=[{sectiontext}]\n";
    // Single and one-file pages take the "default" pair, linked pages the named one.
    writeFile(folder + "/default-doc.html", pageTemplate);
    writeFile(folder + "/table-doc.html", pageTemplate);
    // The contents template also holds placeholders that a contents page does not fill. They are
    // expected to come through as written.
    writeFile(folder + "/table-toc.html", "title=[{title}]\ntoc=[{TOCfilename}]\nnextname=[{nextname}]\n"
                                          "text=[{sectiontext}]\nlist=[{section}]\n");
    const char *const kOut = "(left out)";
    // The line of a page that starts with key and "=", without its line end.
    const auto lineOf = [&](const QString &page, const QByteArray &key) -> QByteArray {
        // The first matching line wins and the search stops at line ends. For the whole page
        // "text" therefore yields just "text=[", and for the contents page "list" yields the Alpha
        // entry alone. The full texts are checked after the table.
        const QByteArray bytes = readFile(path(page));
        for (const QByteArray &line : bytes.split('\n'))
            if (line.startsWith(key + "="))
                return line;
        return kOut;
    };

    // The three exports share one folder without overwriting each other, so all six pages can be
    // read afterwards. The third alone writes four of them: three linked pages and book.html.
    exportAs("B&eta", "F,F,F,T,table", "single.html");
    exportAs("Alpha\tB&eta\tGamma", "T,F,F,T,table", "whole.html");
    exportAs("Alpha\tB&eta\tGamma", "F,F,F,T,table", "book.html");
    const QString pages[] = {"single.html", "whole.html", "alpha.html",
                             "b&eta.html",  "gamma.html", "book.html"};
    struct Case
    {
        const char *key;
        const char *filled[6]; // in the order of pages
    };
    // Each row is one template line and each column one page, in the order of pages. The left-out
    // marker stands where the contents template has no line with that key.
    const Case cases[] = {
        {"title",
         {"title=[B&amp;eta]", "title=[Book]", "title=[Alpha]", "title=[B&amp;eta]", "title=[Gamma]",
          "title=[Book]"}},
        {"previousfile",
         {"previousfile=[]", "previousfile=[]", "previousfile=[]", "previousfile=[alpha.html]",
          "previousfile=[b%26eta.html]", kOut}},
        {"previousname",
         {"previousname=[]", "previousname=[]", "previousname=[]", "previousname=[Alpha]",
          "previousname=[B&amp;eta]", kOut}},
        {"nextfile",
         {"nextfile=[]", "nextfile=[]", "nextfile=[b%26eta.html]", "nextfile=[gamma.html]", "nextfile=[]",
          kOut}},
        {"nextname",
         {"nextname=[]", "nextname=[]", "nextname=[B&amp;eta]", "nextname=[Gamma]", "nextname=[]",
          "nextname=[{nextname}]"}},
        {"toc",
         {"toc=[]", "toc=[]", "toc=[book.html]", "toc=[book.html]", "toc=[book.html]",
          "toc=[{TOCfilename}]"}},
        // Without a contents page only the link to it goes, never the rest of its line.
        {"head",
         {"head=[<h1>B&amp;eta</h1> ]", "head=[<h1>Book</h1> ]",
          "head=[<h1>Alpha</h1> <A HREF=\"book.html\">Contents</a>]",
          "head=[<h1>B&amp;eta</h1> <A HREF=\"book.html\">Contents</a>]",
          "head=[<h1>Gamma</h1> <A HREF=\"book.html\">Contents</a>]", kOut}},
        {"back",
         {"back=[Back]", "back=[Back]", "back=[Back]", "back=[<a href=\"alpha.html\">Back</a>]",
          "back=[<a href=\"b%26eta.html\">Back</a>]", kOut}},
        {"list",
         {"list=[{section}]", "list=[{section}]",
          "list=[<b>Alpha</b>]list=[<a href=\"b%26eta.html\">B&amp;eta</a>]list=[<a "
          "href=\"gamma.html\">Gamma</a>]",
          "list=[<a href=\"alpha.html\">Alpha</a>]list=[<b>B&amp;eta</b>]list=[<a "
          "href=\"gamma.html\">Gamma</a>]",
          "list=[<a href=\"alpha.html\">Alpha</a>]list=[<a href=\"b%26eta.html\">B&amp;eta</a>]list=[<b>"
          "Gamma</b>]",
          "list=[<a href=\"alpha.html\">Alpha</a>]"}},
        {"text",
         {"text=[second", "text=[", "text=[first", "text=[second", "text=[third B&amp;eta {TITLE}",
          "text=[{sectiontext}]"}},
    };
    for (const Case &c : cases) {
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(lineOf(pages[p], c.key), c.filled[p]) << c.key << " in " << pages[p].toStdString();
    }
    // Covers the lines of the one-file text that lineOf cannot reach. The typed {PreviousName}
    // stays as typed here, while gamma.html in the table shows it filled with the previous title.
    EXPECT_TRUE(readFile(path("whole.html"))
                    .contains("text=[\n<h2>Alpha</h2>\nfirst\n\n<hr>\n<h2>B&amp;eta</h2>\nsecond\n\n<hr>\n"
                              "<h2>Gamma</h2>\nthird {PreviousName} {TITLE}\n\n]\n"));
    EXPECT_TRUE(
        readFile(path("book.html"))
            .endsWith(
                "list=[<a href=\"alpha.html\">Alpha</a>]\nlist=[<a href=\"b%26eta.html\">B&amp;eta</a>]\n"
                "list=[<a href=\"gamma.html\">Gamma</a>]\n\n\n"));

    // The built-in pair: navigation on linked pages only, and no page
    // shows a placeholder or a link that leads nowhere.
    QDir(folder).removeRecursively();
    // With the support folder gone no template file can be found. The same output names are used
    // again, so each page from the table above is overwritten and pages still lists them all.
    exportAs("B&eta", "F,F,F,T,", "single.html");
    exportAs("Alpha\tB&eta\tGamma", "T,F,F,T,", "whole.html");
    exportAs("Alpha\tB&eta\tGamma", "F,F,F,T,", "book.html");
    for (const QString &page : pages) {
        const QByteArray bytes = readFile(path(page));
        for (const char *placeholder : {"{title}", "{sectiontext}", "{TOCfilename}", "{previousfile}",
                                        "{previousname}", "{nextfile}", "{nextname}", "{section}"})
            EXPECT_FALSE(bytes.contains(placeholder)) << placeholder << " in " << page.toStdString();
        EXPECT_FALSE(bytes.contains("href=\"\"")) << page.toStdString();
        // The contents page is excluded along with the two unlinked pages: the word belongs to the
        // link that leads to it.
        EXPECT_EQ(bytes.contains("Contents"),
                  page != "single.html" && page != "whole.html" && page != "book.html")
            << page.toStdString();
    }
    EXPECT_TRUE(readFile(path("single.html")).contains("<title>B&amp;eta</title>"));
}

// Every page written carries the creator code the settings name, where the
// file system keeps such codes.
TEST_F(HTMLExportTest, PagesCarryTheCreatorCodeOfTheSettings)
{
    // The creator code can be read back only where extended attributes work, so a trial write on
    // the output folder decides between running and skipping.
    if (!FolderItem(out.path()).setExtendedAttribute("user.probe", "1"))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    addSection("One", "1");
    addSection("Two", "2");
    struct Case
    {
        const char *creator;
        const char *code;
    };
    // A code in parentheses is taken from there. Without one the first four characters of the name
    // serve, so "Netscape" gives "Nets". An unclosed parenthesis still counts, and the short "ab"
    // is padded with two spaces to four characters.
    const Case cases[] = {{"Safari.app (MACS)", "MACS"}, {"Netscape", "Nets"}, {"Odd (ab", "ab  "}};
    for (const Case &c : cases) {
        gHTMLCreator = QString::fromLatin1(c.creator);
        // Three exports cover every kind of page: single, one-file, contents and linked. Later
        // cases overwrite the same five files, so each must take on the new code.
        exportAs("One", "F,F,F,T,", "single.html");
        exportAs("One\tTwo", "T,F,F,T,", "whole.html");
        exportAs("One\tTwo", "F,F,F,T,", "index.html");
        for (const char *page : {"single.html", "whole.html", "index.html", "one.html", "two.html"})
            EXPECT_EQ(FolderItem(path(page)).MacCreator(), c.code) << c.creator << " " << page;
    }
}

// The contents page holds the name the user chose, so section "Alpha" gives way and becomes
// alpha-2.html. "A b" and "a_b" both reduce to a_b.html: the first in order keeps it and the
// second gets "-2".
TEST_F(HTMLExportTest, PageNamesStayUniqueAndTheContentsNameIsKeptOut)
{
    addSection("Alpha", "a");
    addSection("A b", "b");
    addSection("a_b", "c");
    exportAs("Alpha\tA b\ta_b", "F,F,F,T,", "alpha.html");
    EXPECT_EQ(written(), (QStringList{"a_b-2.html", "a_b.html", "alpha-2.html", "alpha.html"}));
    const QByteArray contents = readFile(path("alpha.html"));
    EXPECT_TRUE(contents.contains("<a href=\"alpha-2.html\">Alpha</a>")) << contents.constData();
    EXPECT_TRUE(contents.contains("<a href=\"a_b-2.html\">a_b</a>")) << contents.constData();
    // A section page must use the same names as the contents page. Deriving a link again from the
    // title alone would send "A b" and "a_b" to one file.
    EXPECT_TRUE(readFile(path("alpha-2.html")).contains("<a href=\"a_b.html\">A b</a>"));
}

// Uses names that could climb out of the folder, inject markup or reduce to nothing, plus one page
// that cannot be written. The other pages must still appear, and the failure must be reported
// once.
TEST_F(HTMLExportTest, BadNamesAndTemplatesStayInTheFolderAndAreReported)
{
    const QStringList names{"../../x", "a/b", "<script>", "&", "   ", "\U0001F600 smile", "Notes"};
    for (const QString &name : names)
        addSection(name, "text of " + name + " <link &>");
    // The folder chosen lies one level down, so anything that climbed
    // would show beside it.
    QTemporaryDir parent;
    // The fixture's own folder is not used here, so the steps of exportAs are written out with a
    // path below parent.
    out.remove();
    const QString chosen = QDir(parent.path()).filePath("site");
    QDir().mkpath(chosen);
    // A folder where one page should go: that page cannot be written.
    QDir().mkpath(QDir(chosen).filePath("notes.html"));
    gSectionRange = names.join('\t');
    gHTMLExport = "F,F,F,T,";
    ModalAnswers::pushPath(QDir(chosen).filePath("index.html"));
    // The page blocked by a folder leads to a report window, and this answers it. The queue would
    // otherwise be empty when the window opens.
    ModalAnswers::pushAcknowledge();
    w->exportHTMLRoutine();
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"site"});
    const QStringList pages = QDir(chosen).entryList(QDir::Files);
    // Slashes, spaces and a leading dot each become an underscore, so "../../x" turns into
    // "_._.._x". The emoji is two UTF-16 units but gives one underscore, and the space after it
    // gives the second. The blocked notes.html is a folder, so it is not listed among the files.
    EXPECT_EQ(pages, (QStringList{"&.html", "<script>.html", "_._.._x.html", "___.html", "__smile.html",
                                  "a_b.html", "index.html"}));
    for (const QString &page : pages) {
        const QByteArray bytes = readFile(QDir(chosen).filePath(page));
        // The raw tag is legal in the file name but must not appear in the bytes of a page,
        // whether as title, link or navigation.
        EXPECT_FALSE(bytes.contains("<script>")) << page.toStdString();
        EXPECT_FALSE(bytes.contains('\r')) << page.toStdString();
    }
    const QByteArray contents = readFile(QDir(chosen).filePath("index.html"));
    // The two escapes differ by place: the link target is percent-encoded, and the visible title
    // uses entities.
    EXPECT_TRUE(contents.contains("<a href=\"%3Cscript%3E.html\">&lt;script&gt;</a>"))
        << contents.constData();
    EXPECT_TRUE(contents.contains("<a href=\"%26.html\">&amp;</a>"));
    // A page that could not be written is left out of the contents, so no entry leads to it.
    EXPECT_FALSE(contents.contains("notes.html"));
    // The link code names "&": it links there with the escaped title.
    EXPECT_TRUE(
        readFile(QDir(chosen).filePath("a_b.html")).contains("text of a/b <a href=\"%26.html\">&amp;</a>"));
    const QStringList shown = ModalAnswers::shownTexts();
    // The two windows are the file dialog and the report, in that order, so the last text is the
    // report and must name the failed page.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.last().contains("notes.html")) << shown.last().toStdString();
    EXPECT_EQ(ModalAnswers::beeps(), 1);
}

// A pipe where the folder should be is named for what it is, and the
// export writes nothing.
TEST_F(HTMLExportTest, AnExportIntoAPipeSaysItIsNoFolder)
{
    addSection("Notes", "text");
    QTemporaryDir parent;
    const QString chosen = QDir(parent.path()).filePath("site");
    // A pipe exists but is not a directory, so a check for existence alone would not tell it from
    // a usable folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
    gSectionRange = "Notes";
    gHTMLExport = "F,F,F,T,";
    ModalAnswers::pushPath(QDir(chosen).filePath("index.html"));
    ModalAnswers::pushAcknowledge();
    w->exportHTMLRoutine();
    const QString shown = ModalAnswers::shownTexts().join(" | ");
    EXPECT_TRUE(shown.contains("its folder \u201Csite\u201D is a pipe, not a folder")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("does not exist")) << shown.toStdString();
    // QDir lists pipes only when System is given. Without it the list would be empty and the
    // comparison would fail.
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"site"});
}

// A section without a name still gets a page that reads as HTML, and
// control characters, NUL among them, reach no title, link or text; tabs
// and line ends stay.
TEST_F(HTMLExportTest, EmptyNamesAndControlCharactersGiveWellFormedPages)
{
    // QStringLiteral takes its length from the literal, so the embedded NUL does not end the
    // string. Without the control characters the name reads "Null". In a file name each one
    // becomes an underscore, giving n_u_l___l.
    const QString controls = QStringLiteral("N\0u\x01l\x1B\x7F\u0085l");
    addSection(QString(), QStringLiteral("no name"));
    // The NUL and the bell vanish, the tab stays, and the carriage return becomes a paragraph
    // break, hence "abc", a tab, then "d<p>" and "e" on the next line. The link code repeats the
    // raw name, so it must still find its section.
    addSection(controls, QStringLiteral("a\0b\ac\td\re <link ") + controls + QStringLiteral(">"));
    w->setTitle(QStringLiteral("Bo\0ok"));
    // Names in a range are separated by tabs, so a leading tab means that the first section chosen
    // is the one with the empty name.
    exportAs(QStringLiteral("\t") + controls, "F,F,F,T,", "index.html");
    exportAs(QStringLiteral("\t") + controls, "T,F,F,T,", "whole.html");
    exportAs(controls, "F,F,F,T,", "single.html");
    EXPECT_EQ(written(),
              (QStringList{"_.html", "index.html", "n_u_l___l.html", "single.html", "whole.html"}));
    for (const QString &page : written()) {
        const QByteArray bytes = readFile(path(page));
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // fail the comparison. They pass here, so U+0085 is looked for separately as its two bytes
        // C2 85.
        for (const char c : bytes)
            EXPECT_TRUE(uchar(c) >= 32 || c == '\t' || c == '\n') << int(c) << " in " << page.toStdString();
        EXPECT_FALSE(bytes.contains("\xC2\x85")) << page.toStdString();
    }
    // A link that would be empty shows the name of the page it leads to.
    EXPECT_TRUE(readFile(path("index.html")).contains("<a href=\"_.html\">_</a>"));
    EXPECT_FALSE(readFile(path("index.html")).contains("\"></a>"));
    EXPECT_TRUE(readFile(path("_.html")).contains("<title>_</title>"));
    EXPECT_TRUE(readFile(path("index.html")).contains("<a href=\"n_u_l___l.html\">Null</a>"));
    EXPECT_TRUE(
        readFile(path("n_u_l___l.html")).contains("abc\td<p>\ne <a href=\"n_u_l___l.html\">Null</a>"));
    EXPECT_TRUE(readFile(path("single.html")).contains("<title>Null</title>"));
    EXPECT_TRUE(readFile(path("whole.html")).contains("<title>Book</title>"));
    EXPECT_EQ(ModalAnswers::beeps(), 0);
}

// A symlink at a page's name is replaced by the page: the file it names,
// outside the folder, stays as it was.
TEST_F(HTMLExportTest, APageReplacesALinkAtItsNameNeverTheFileItNames)
{
    addSection("One", "1");
    addSection("Two", "2");
    QTemporaryDir outside;
    struct Case
    {
        const char *range;
        const char *options;
        const char *chosen;
        const char *linked;
    };
    // One case for each kind of page: single, one-file, contents, and a linked page whose name
    // comes from its section instead of the file dialog.
    const Case cases[] = {
        {"One", "F,F,F,T,", "single.html", "single.html"},
        {"One\tTwo", "T,F,F,T,", "whole.html", "whole.html"},
        {"One\tTwo", "F,F,F,T,", "index.html", "index.html"},
        {"One\tTwo", "F,F,F,T,", "index.html", "two.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linked);
        const QString target = QDir(outside.path()).filePath("kept.txt");
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        // QFile::link fails if the name is taken, and the third case leaves a regular two.html
        // that the fourth needs to replace with a link.
        QFile::remove(path(c.linked));
        ASSERT_TRUE(QFile::link(target, path(c.linked)));
        exportAs(c.range, c.options, c.chosen);
        // Writing through the link would change this file, so its content is checked first. The
        // next two checks show that the name now holds a real page.
        EXPECT_EQ(readFile(target), "kept");
        EXPECT_FALSE(QFileInfo(path(c.linked)).isSymLink());
        EXPECT_TRUE(readFile(path(c.linked)).contains("<html")) << readFile(path(c.linked)).constData();
    }
}

// The template pairs here are incomplete, with a page template and no contents template, and
// neither page template is tidy lower-case UTF-8 with a full set of placeholders.
TEST_F(HTMLExportTest, TemplatesWithoutPlaceholdersOrInOtherEncodingsStillWrite)
{
    addSection("One", "1");
    addSection("Two", "2");
    // The byte E9 is not valid UTF-8 in this place and is read as Latin-1, so the page holds C3 A9
    // instead. CRLF line ends come out as plain line feeds.
    writeFile(folder + "/bare-doc.html", "caf\xE9 plain\r\nno placeholders\r\n");
    writeFile(folder + "/CAPS-doc.html", "<TITLE>{TITLE}</TITLE>{SECTIONTEXT}{TOCFILENAME}");
    exportAs("One\tTwo", "F,F,F,T,bare", "index.html");
    EXPECT_EQ(readFile(path("one.html")), "caf\xC3\xA9 plain\nno placeholders\n");
    exportAs("One\tTwo", "F,F,F,T,CAPS", "index.html");
    // Placeholders match in upper case as well. The line feed before index.html belongs to the
    // section text, since the template has none there.
    EXPECT_EQ(readFile(path("two.html")), "<TITLE>Two</TITLE>2\nindex.html");
    // The "bare" export wrote no contents page because its template lacks {TOCfilename}. This one
    // comes from the "CAPS" export, which has no contents template of its own and falls back on
    // the built-in one.
    EXPECT_TRUE(readFile(path("index.html")).startsWith("<!DOCTYPE html>\n"));
}

// Each case runs as linked pages and as one file, and must finish with its text intact, its file
// names short and its total size bounded.
TEST_F(HTMLExportTest, OverlongNamesHugeTemplatesAndUnclosedCodesEndAndKeepTheText)
{
    const QString longName = QString(300, QLatin1Char('n'));
    QByteArray huge = "<title>{title}</title>\n{sectiontext}\n{TOCfilename}\n";
    while (huge.size() < 10 * 1024 * 1024)
        huge += "<p>filler line of a very large template</p>\n";
    struct Case
    {
        const char *what;
        QString name;
        QString text;
        QByteArray pageTemplate; // the support folder's "default" pages, or none
        QByteArray kept;         // what the section's page must hold
    };
    // An unclosed raw opener is dropped and the rest passes through as HTML, so the bold tags
    // survive. A link code without its closing bracket is ordinary text, so its "<" is escaped.
    const Case cases[] = {
        {"300-character name", longName, "long one", {}, "long one"},
        {"10 MB template", "Big", "big one", huge, "big one"},
        {"raw opener without closer",
         "Raw",
         "before <h>raw <b>bold</b> after",
         {},
         "before raw <b>bold</b> after"},
        {"link code without >", "Link", "see <link Plain and more", {}, "see &lt;link Plain and more"},
    };
    int run = 0;
    for (const Case &c : cases) {
        for (const char *options : {"F,F,F,T,default", "T,F,F,F,default"}) {
            SCOPED_TRACE(std::string(c.what) + " " + options);
            // The folder is emptied for each run, so the page counts and the size below belong to
            // one export alone. Writing one level down lets written() show anything that landed
            // beside "site".
            QDir(out.path()).removeRecursively();
            QDir().mkpath(QDir(out.path()).filePath("site"));
            // Without this the 10 MB template would still be in force for the cases after it,
            // which expect no template file.
            QFile::remove(folder + "/default-doc.html");
            if (!c.pageTemplate.isEmpty())
                writeFile(folder + "/default-doc.html", c.pageTemplate);
            // Sections gather in the one document; each export chooses its own pair.
            const QString name = c.name + QString::number(++run);
            // Four cases in two modes make eight runs, and the sections of earlier runs remain.
            // The run number keeps each name unique, so the range selects the two sections just
            // added.
            const QString plain = "Plain" + QString::number(run);
            addSection(name, c.text);
            addSection(plain, "plain text");
            // The beep count runs on through the whole test, so each run is compared with its own
            // starting value.
            const int beepsBefore = ModalAnswers::beeps();
            exportAs(name + '\t' + plain, options, "site/index.html");

            EXPECT_EQ(written(), QStringList{"site"});
            // Every page could be written: nothing to report.
            EXPECT_EQ(ModalAnswers::beeps(), beepsBefore)
                << ModalAnswers::shownTexts().join(QLatin1Char('|')).toStdString();
            const QDir site(path("site"));
            const QStringList pages = site.entryList(QDir::Files);
            qint64 total = 0;
            QByteArray all;
            for (const QString &page : pages) {
                // The limit includes the extension and is counted in UTF-8 bytes, so a
                // 300-character name has to be cut well short.
                EXPECT_LE(page.toUtf8().size(), 40) << page.toStdString();
                const QByteArray bytes = readFile(site.filePath(page));
                total += bytes.size();
                all += bytes;
            }
            // Linked mode writes at most three pages, each allowed the size of the template plus 4
            // KB. Without a template that is 12288 bytes in total. Text or template copied in over
            // and over would go past it.
            EXPECT_LT(total, 3 * (c.pageTemplate.size() + 4096));
            EXPECT_TRUE(all.contains(c.kept)) << all.left(2000).constData();
            EXPECT_TRUE(all.contains("plain text"));
            // The section's title arrives whole, however short its page name.
            EXPECT_TRUE(all.contains(name.toUtf8()));
            // Linked mode gives the two section pages and the contents page, while one-file mode
            // gives the chosen file alone.
            if (options[0] == 'F')
                EXPECT_EQ(pages.size(), 3) << pages.join(' ').toStdString();
            else
                EXPECT_EQ(pages, QStringList{"index.html"});
        }
    }
}
