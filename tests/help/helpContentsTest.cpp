// The shipped help folders as the help windows index them: each gives the
// committed table of contents, titles present and distinct, no stray page,
// and the search text of every page holds words from its body.
#include "help/helpWindowWeb.h"
#include "platform/FolderItem.h"
#include "platform/ModalAnswers.h"

#include "manualFolder.h"

#include <gtest/gtest.h>
#include <QPointer>

namespace {

// One title a line, a child's indented by two blanks, from the window's own
// index of the folder.
QString indexedTree(const QString &folder)
{
    QPointer<helpWindowWeb> w = Window::create<helpWindowWeb>();
    w->helpShow(FolderItem(folder));
    QString tree;
    for (int p = 0; p < w->helpPages().Count(); ++p) {
        const helpTopicIndex::Page &page = w->helpPages().page(p);
        tree += (page.indent ? QLatin1String("  ") : QLatin1String("")) + page.title + QLatin1Char('\n');
        EXPECT_FALSE(page.searchText.trimmed().isEmpty()) << page.title.toStdString();
    }
    if (w)
        w->closeWithoutAsking();
    return tree;
}

TEST(HelpContents, EachShippedFolderGivesItsTableOfContents)
{
    ModalAnswers::clear();
    const struct
    {
        const char *folder, *expected;
    } cases[] = {{"qvmanual_html", "manual-contents.txt"}, {"qvscripting_html", "scripting-contents.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString expected =
            manual::readUtf8(QStringLiteral(QV_MANUAL_DATA "/") + QString::fromLatin1(c.expected));
        ASSERT_FALSE(expected.isEmpty());
        const QString tree = indexedTree(manual::folderPath(QString::fromLatin1(c.folder)));
        // A repeated or missing title would show as "Title (2)" or a file name.
        EXPECT_FALSE(tree.contains(QLatin1String(".html"))) << tree.toStdString();
        EXPECT_EQ(tree.toStdString(), expected.toStdString());
    }
}

} // namespace
