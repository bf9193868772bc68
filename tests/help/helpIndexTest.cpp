// How a folder of pages becomes the topics: titles, tags taken out, the
// order and the tree of the walk, and pages that are not what they should be.
#include "helpFixture.h"

#include "platform/HTMLViewer.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// The two page properties these tests compare. A false indent marks a topic of the top level, a
// true one a child listed under the nearest top-level topic before it.
struct Topic
{
    QString title;
    bool indent;
    bool operator==(const Topic &) const = default;
};

// Copies the pages in index order, so comparing the result with an expected list checks the order
// of the walk as well as the titles and indents.
std::vector<Topic> topicsOf(const helpWindowWeb &w)
{
    std::vector<Topic> topics;
    for (int p = 0; p < w.helpPages().Count(); ++p)
        topics.push_back({w.helpPages().page(p).title, w.helpPages().page(p).indent});
    return topics;
}

// GoogleTest finds this function by argument-dependent lookup when a comparison fails, so it has
// to stand in the same namespace as Topic. Without it a failure would print the bytes of the
// struct.
void PrintTo(const Topic &topic, std::ostream *os)
{
    *os << topic.title.toStdString() << (topic.indent ? " (child)" : "");
}

} // namespace

using HelpIndexTest = HelpFixture;

TEST_F(HelpIndexTest, TheTitleIsWhatStandsBetweenTheFirstMarkers)
{
    struct Case
    {
        const char *text;
        const char *title;
    };
    // The markers match in upper or lower case, and blanks and entities between them are kept as
    // written. If the first closing marker stands before the opening one, or either is absent, the
    // title is empty.
    const Case cases[] = {
        {"<html><title>Intro</title></html>", "Intro"},
        {"<TITLE> Spaced  Out </Title>", " Spaced  Out "},
        {"<title>Fish &amp; Chips</title>", "Fish &amp; Chips"},
        {"<title>One</title><title>Two</title>", "One"},
        {"<title></title>", ""},
        {"no markers at all", ""},
        {"<title>never closed", ""},
        {"closed first</title> then <title>opened", ""},
        {"</title><title>", ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(helpWindowWeb::helpReturnTitle(QString::fromUtf8(test.text)),
                  QString::fromUtf8(test.title));
    }
}

TEST_F(HelpIndexTest, StrippingTakesOutEveryTagAndNothingElse)
{
    struct Case
    {
        const char *text;
        const char *stripped;
    };
    // A tag needs at least one character between its brackets. So "<>" stays, while in "<>x>" the
    // first ">" counts as that character and the tag runs to the last one. "<<>>" loses "<<>" and
    // keeps ">".
    const Case cases[] = {
        {"<p>one <b>two</b></p>", "one two"},
        {"a < b and later c > d", "a  d"},
        {"x<a\nhref='y'\n>z", "xz"},
        {"<>", "<>"},
        {"<>x>", ""},
        {"&amp; <i>z</i>  \r\n", "&amp; z  \r\n"},
        {"a < b", "a < b"},
        {"<<>>", ">"},
        {"<title>T</title><style>p{}</style>", "Tp{}"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(helpWindowWeb::helpStripHTML(QString::fromUtf8(test.text)),
                  QString::fromUtf8(test.stripped));
    }
}

TEST_F(HelpIndexTest, StrippingAgreesWithTheLazyTagPatternOnAnyText)
{
    // The plain reading of the rule: every "<.+>", lazily, "." taking line
    // ends too, replaced by nothing.
    const QRegularExpression tag(QStringLiteral("<.+?>"), QRegularExpression::DotMatchesEverythingOption);
    // Five single characters and one surrogate pair make seven units. The draw below gives 0 to 5,
    // and 5 takes the whole pair, so half a character never gets into the text.
    const QString alphabet = QStringLiteral("<>a \n") + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    QRandomGenerator random(33);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = int(random.bounded(12)); n > 0; --n) {
            const int at = int(random.bounded(alphabet.size() - 1));
            // The last two units are one character: take them together.
            text += at == alphabet.size() - 2 ? alphabet.right(2) : alphabet.mid(at, 1);
        }
        QString expected = text;
        expected.replace(tag, QString());
        ASSERT_EQ(helpWindowWeb::helpStripHTML(text), expected) << text.toStdString();
    }
}

TEST_F(HelpIndexTest, TheWalkMakesTopicsAndChildrenFromTheFolders)
{
    struct Case
    {
        const char *name;
        std::vector<HelpEntry> entries;
        std::vector<Topic> topics;
    };
    // Brackets in the names stand for folders. The first page of a folder is a top-level topic and
    // its later pages are children: X then Y. In the nested case B starts a group of its own, and
    // D, a later page of the outer folder, is still a child.
    const Case cases[] = {
        {"P, Q, [X, Y]",
         {{"1p.html", helpPage("P")},
          {"2q.html", helpPage("Q")},
          {"3dir/x.html", helpPage("X")},
          {"3dir/y.html", helpPage("Y")}},
         {{"P", false}, {"Q", false}, {"X", false}, {"Y", true}}},
        {"[A, [B, C], D]",
         {{"sub/1a.html", helpPage("A")},
          {"sub/2dir/b.html", helpPage("B")},
          {"sub/2dir/c.html", helpPage("C")},
          {"sub/3d.html", helpPage("D")}},
         {{"A", false}, {"B", false}, {"C", true}, {"D", true}}},
        {"a style sheet and a hidden file are no pages; a picture is one",
         {{"page.html", helpPage("Page")},
          {"look.CSS", "p { }"},
          {".hidden.html", helpPage("Hidden")},
          {".hiddendir/in.html", helpPage("In hidden")},
          {"picture.png", "\x89PNG\r\n"}},
         {{"Page", false}, {"picture.png", false}}},
        {"names sort without regard to case",
         {{"b.html", helpPage("Second")}, {"A.html", helpPage("First")}, {"c/x.html", helpPage("Third")}},
         {{"First", false}, {"Second", false}, {"Third", false}}},
        {"an empty folder gives nothing", {{"empty/", {}}}, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own window, because a window keeps the index of the first folder it
        // was shown. The index counts as built even when the folder gave no topics.
        const helpWindowWeb *w = showOn(test.entries);
        EXPECT_EQ(topicsOf(*w), test.topics);
        EXPECT_TRUE(w->helpInited());
    }
}

TEST_F(HelpIndexTest, PagesWithoutAGoodTitleOrWithARepeatedOneStillGetATopicOfTheirOwn)
{
    // Ten megabytes are still within the limit for one page, so this page must be indexed in full.
    const QByteArray huge = helpPage("Huge", QByteArray(10 * 1024 * 1024, 'w'));
    const helpWindowWeb *w = showOn({
        {"1.html", "<html><body>no title here</body></html>"},
        {"2.html", "</title>backwards<title>"},
        {"3.html", helpPage("Same")},
        {"4.html", helpPage("same")},
        {"5.html", helpPage("Same")},
        {"6.html", helpPage("caf\xE9 \x93quoted\x94")},
        {"7.html", "<title>Open</title> 1 < 2 and no end"},
        {"8.html", huge},
        {"9.html", helpPage("   ")},
    });
    // A title that is absent, back to front or only blanks gives way to the file name. Repeats are
    // counted without regard to case, hence "same (2)" and then "Same (3)". The sixth page is not
    // valid UTF-8 and is read as Windows-1252.
    const std::vector<Topic> expected = {
        {"1.html", false},   {"2.html", false},
        {"Same", false},     {"same (2)", false},
        {"Same (3)", false}, {QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"), false},
        {"Open", false},     {"Huge", false},
        {"9.html", false},
    };
    EXPECT_EQ(topicsOf(*w), expected);
    // Each page keeps its own text, so the positions of title, file and text agree.
    EXPECT_EQ(w->helpPages().page(4).file.Name(), "5.html");
    // The search text is the page in lower case with its tags out, the title included. The lone
    // "<" stays because no ">" follows it.
    EXPECT_EQ(w->helpPages().page(6).searchText, "open 1 < 2 and no end");
    EXPECT_EQ(w->helpPages().page(7).searchText.size(), 4 + 10 * 1024 * 1024);
    // The lookup ignores case too. It stays unambiguous because the numbers added to repeated
    // titles make them differ in more than case.
    EXPECT_EQ(w->helpReturnIndex("SAME (3)"), 4);
    EXPECT_EQ(w->helpReturnIndex("same"), 2);
    EXPECT_EQ(w->helpReturnIndex("Nobody's title"), -1);
}

TEST_F(HelpIndexTest, AFolderReachedAgainThroughASymlinkIsWalkedOnce)
{
    const FolderItem folder = makeFolder({{"a.html", helpPage("A")}, {"sub/b.html", helpPage("B")}});
    const QString root = folder.NativePath();
    // One link back up the tree, one link to a folder already walked, one to nothing.
    ASSERT_TRUE(QFile::link(root, root + "/sub/up"));
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/again"));
    ASSERT_TRUE(QFile::link(root + "/nowhere", root + "/broken.html"));
    // The window is made by hand because the links have to be added after the folder is written
    // and before it is shown. Adding it to m_windows lets TearDown close it.
    helpWindowWeb *w = Window::create<helpWindowWeb>();
    m_windows.push_back(w);
    w->helpShow(folder);
    EXPECT_EQ(topicsOf(*w), (std::vector<Topic>{{"A", false}, {"B", false}}));
}

// Only pages that are files of the folder are indexed: a link that leads
// out of it, a pipe or a page past the size limit is no topic, while a link
// to a page inside still is.
TEST_F(HelpIndexTest, OnlyRegularFilesInsideTheFolderWithinTheLimitAreIndexed)
{
    // The body alone is as long as the limit, so the title and tags around it take toobig.html
    // past it.
    const FolderItem folder =
        makeFolder({{"a.html", helpPage("A")},
                    {"sub/b.html", helpPage("B")},
                    {"sub/c.html", helpPage("C")},
                    {"toobig.html", helpPage("Too big", QByteArray(helpWindowWeb::kLargestPage, 'w'))}});
    const QString root = folder.NativePath();
    writeHelpFile(m_dir.filePath("outside/secret.html"), helpPage("Secret"));
    writeHelpFile(m_dir.filePath("outside/more/deeper.html"), helpPage("Deeper"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("outside/secret.html"), root + "/passwd.html"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("outside"), root + "/etc"));
    ASSERT_TRUE(QFile::link(root + "/sub/c.html", root + "/inside.html"));
    // Opening a pipe that has no writer would wait for one, so a walk that tried to read it would
    // hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.html").constData(), 0600), 0);
    helpWindowWeb *w = Window::create<helpWindowWeb>();
    m_windows.push_back(w);
    w->helpShow(folder);
    // inside.html sorts before the folder sub, so the link takes the plain title "C" and the page
    // it leads to becomes "C (2)".
    EXPECT_EQ(topicsOf(*w), (std::vector<Topic>{{"A", false}, {"C", false}, {"B", false}, {"C (2)", true}}));
    EXPECT_EQ(helpWindowWeb::helpReadFile(FolderItem(root + "/pipe.html")), "");
}

TEST_F(HelpIndexTest, TheIndexIsBuiltOnceFromTheFirstFolderThatExists)
{
    helpWindowWeb *w = Window::create<helpWindowWeb>();
    m_windows.push_back(w);
    // None of these three names an existing folder, so the window stays hidden and without an
    // index, and a later call can still build it.
    w->helpShow(std::nullopt);
    w->helpShow(FolderItem(m_dir.filePath("absent")));
    w->helpShow(FolderItem(m_dir.filePath("plain.txt")));
    EXPECT_FALSE(w->helpInited());
    EXPECT_FALSE(w->Visible());
    w->helpShow(makeFolder({{"a.html", helpPage("First folder")}}));
    // The index already stands, so this second folder is ignored and the window goes on showing
    // the first.
    w->helpShow(makeFolder({{"a.html", helpPage("Second folder")}}));
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(rows(*w), QStringList{"First folder"});
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->hViewer->Title(), "First folder");
}
