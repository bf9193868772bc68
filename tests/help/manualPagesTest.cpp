// The user manual's pages as the help window and the support package take
// them: well-formed pages with their own titles, links that stay inside the
// folder, and no file the topic list would show by mistake.

#include "manualFolder.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString kManual = manual::folderPath(QStringLiteral("qvmanual_html"));

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString relativeName(const QString &path)
{
    return QDir(kManual).relativeFilePath(path);
}

TEST(ManualPages, EachPageIsUtf8WithItsOwnTitle)
{
    const std::vector<manual::Topic> topics = manual::topicsOf(kManual);
    ASSERT_FALSE(topics.empty());
    QSet<QString> titles;
    for (const manual::Topic &topic : topics) {
        SCOPED_TRACE(relativeName(topic.path).toStdString());
        bool valid = false;
        const QString html = manual::readUtf8(topic.path, &valid);
        EXPECT_TRUE(valid) << "not UTF-8";
        EXPECT_TRUE(html.contains(QLatin1String("<meta charset=\"utf-8\">"), Qt::CaseInsensitive));
        EXPECT_FALSE(topic.title.trimmed().isEmpty());
        EXPECT_EQ(topic.title, topic.title.trimmed()) << "blanks around the title show in the topic list";
        // The help window looks titles up ignoring case.
        EXPECT_FALSE(titles.contains(topic.title.toCaseFolded()))
            << "title used twice: " << topic.title.toStdString();
        titles.insert(topic.title.toCaseFolded());
    }
}

// Every visible file would be listed as a page, and the package drops hidden
// ones; only pages, one style sheet a folder, and one level of folders.
TEST(ManualPages, FolderHoldsOnlyPagesAndOneStyleSheet)
{
    QHash<QString, int> styleSheets;
    for (const QString &path : filesUnder(kManual)) {
        SCOPED_TRACE(relativeName(path).toStdString());
        const QFileInfo info(path);
        EXPECT_FALSE(info.fileName().startsWith(QLatin1Char('.'))) << "hidden files are not installed";
        const bool page = info.suffix() == QLatin1String("html");
        const bool css = info.suffix() == QLatin1String("css");
        EXPECT_TRUE(page || css) << "would be listed as a page";
        if (css)
            ++styleSheets[info.path()];
        EXPECT_LE(relativeName(path).count(QLatin1Char('/')), 1) << "the topic list has two levels only";
    }
    for (auto it = styleSheets.cbegin(); it != styleSheets.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

// What a page may load or point to: a page or anchor of its own folder, or a
// web page in the browser. Nothing is fetched from elsewhere, nothing runs.
TEST(ManualPages, LinksAndAnchorsResolveInsideTheFolder)
{
    static const QRegularExpression reference(QStringLiteral("<(\\w+)[^>]*?\\s(href|src)=\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression forbidden(
        QStringLiteral("<(script|iframe|frame|frameset|object|embed|img)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString root = QFileInfo(kManual).canonicalFilePath();
    int links = 0;
    for (const QString &path : filesUnder(kManual)) {
        if (!path.endsWith(QLatin1String(".html")))
            continue;
        SCOPED_TRACE(relativeName(path).toStdString());
        const QString html = manual::readUtf8(path);
        const QRegularExpressionMatch bad = forbidden.match(html);
        EXPECT_FALSE(bad.hasMatch()) << bad.captured(0).toStdString();
        for (const QRegularExpressionMatch &match : reference.globalMatch(html)) {
            ++links;
            const QString element = match.captured(1).toLower();
            const QString target = match.captured(3);
            SCOPED_TRACE(target.toStdString());
            const QUrl url(target);
            if (!url.scheme().isEmpty()) {
                EXPECT_EQ(url.scheme(), QLatin1String("https"));
                EXPECT_EQ(element, QLatin1String("a")) << "a resource from the web";
                continue;
            }
            const QString file = url.path();
            const QString linked =
                file.isEmpty() ? path : QFileInfo(QFileInfo(path).dir(), file).canonicalFilePath();
            if (linked.isEmpty()) {
                ADD_FAILURE() << "no such file";
                continue;
            }
            EXPECT_TRUE(linked.startsWith(root + QLatin1Char('/'))) << "outside the help folder";
            if (url.hasFragment()) {
                const QString page = manual::readUtf8(linked);
                EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(url.fragment())) ||
                            page.contains(QStringLiteral("name=\"%1\"").arg(url.fragment())))
                    << "no such anchor";
            }
        }
    }
    EXPECT_GT(links, 0);
}

TEST(ManualPages, TidyFindsNoErrors)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    for (const manual::Topic &topic : manual::topicsOf(kManual)) {
        SCOPED_TRACE(relativeName(topic.path).toStdString());
        QProcess run;
        run.start(tidy, {QStringLiteral("-errors"), QStringLiteral("-q"), topic.path});
        ASSERT_TRUE(run.waitForFinished(-1));
        // tidy exits with 2 on errors, 1 on warnings alone.
        EXPECT_LT(run.exitCode(), 2) << run.readAllStandardError().toStdString();
    }
}

} // namespace
