// Programs that read HTML read what Export as HTML writes: tidy finds no
// error in the pages of any mode, and a browser follows the linked pages'
// previous, next, contents and link-code links to every page. Each case
// runs when its program is installed and reports a skip otherwise.
#include "export/htmlExportFixture.h"

#include "platform/Color.h"
#include "platform/StyleRun.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QString peerProgram(const QStringList &names)
{
    for (const QString &name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

struct Ran
{
    int status = -1;
    QString output;
};

Ran run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(-1)) {
        process.kill();
        process.waitForFinished();
        return ran;
    }
    ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return ran;
}

} // namespace

class HTMLPeerChecksTest : public HTMLExportTest
{
protected:
    void SetUp() override
    {
        HTMLExportTest::SetUp();
        w->setTitle(QStringLiteral("Tom & Jerry's <Book>"));
        // Everything the converter makes: fonts, sizes, colours, styles,
        // paragraphs, entities, centring, rules, addresses, link codes and
        // a raw passage.
        const QString texts[] = {
            QStringLiteral("<C>A centred title\rcaf\u00E9 & <tags> \"quoted\" \U0001F600\r"
                           "mail writer@example.org or see http://example.org/page.\r<N>\r"
                           "On to <link Gamma> and <h><em>raw</em></h> text."),
            QStringLiteral("Second page, back to <link Alpha>.\r"),
            QStringLiteral("Last page, first again: <link alpha>\r<C>the end"),
        };
        const char *const names[] = {"Alpha", "Beta & Co", "Gamma"};
        for (int s = 0; s < 3; ++s) {
            const int index = addSection(QString::fromLatin1(names[s]));
            StyledText styled;
            int r = 0;
            for (const QString &piece : texts[s].split(QLatin1Char(' '))) {
                StyleRun run;
                run.setText(piece + QLatin1Char(' '));
                run.setSize(9 + 3 * (r % 5));
                run.setBold(r % 2 == 0);
                run.setItalic(r % 3 == 0);
                run.setUnderline(r % 4 == 0);
                run.setTextColor(r % 2 ? RGB(200, 0, 0) : Color());
                styled.AppendStyleRun(run);
                ++r;
            }
            w->theText[index]->sText = std::make_shared<StyledText>(styled);
            w->theText[index]->text = styled.Text();
        }
    }

    // Exports the sections into a folder of its own; the pages written.
    QStringList exportInto(const QString &into, const QString &range, const QString &options,
                           const QString &name)
    {
        QDir().mkpath(path(into));
        exportAs(range, options, into + QLatin1Char('/') + name);
        EXPECT_EQ(ModalAnswers::beeps(), 0);
        QStringList pages;
        for (const QString &page : QDir(path(into)).entryList(QDir::Files))
            pages << QDir(path(into)).filePath(page);
        return pages;
    }
};

TEST_F(HTMLPeerChecksTest, TidyFindsNoErrorInThePagesOfAnyMode)
{
    const QString tidy = peerProgram({QStringLiteral("tidy")});
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    const QString all = QStringLiteral("Alpha\tBeta & Co\tGamma");
    QStringList pages;
    for (const char *options : {"F,F,T,T,", "T,F,T,F,", "F,F,F,T,"}) {
        // A single section, one file, linked pages; each with and without
        // fonts and in either case.
        const QString suffix = QString::fromLatin1(options).remove(QLatin1Char(','));
        pages << exportInto("single" + suffix, QStringLiteral("Alpha"), QString::fromLatin1(options),
                            QStringLiteral("alpha.html"));
        pages << exportInto("many" + suffix, all, QString::fromLatin1(options), QStringLiteral("index.html"));
    }
    ASSERT_EQ(pages.size(), 12) << pages.join(QLatin1Char(' ')).toStdString();
    for (const QString &page : pages) {
        const Ran ran = run(tidy, {QStringLiteral("-errors"), QStringLiteral("-q"), page});
        // 0: clean, 1: warnings only (the FONT and CENTER tags), 2: errors.
        EXPECT_TRUE(ran.status == 0 || ran.status == 1) << page.toStdString() << " (" << ran.status << "):\n"
                                                        << ran.output.toStdString() << "\n"
                                                        << readFile(page).constData();
        EXPECT_FALSE(ran.output.contains(QLatin1String("Error:"))) << page.toStdString();
    }
}

TEST_F(HTMLPeerChecksTest, ABrowserReachesEveryLinkedPageThroughTheirLinks)
{
    const QString chromium = peerProgram({QStringLiteral("chromium"), QStringLiteral("chromium-browser")});
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed";
    const QStringList pages = exportInto(QStringLiteral("site"), QStringLiteral("Alpha\tBeta & Co\tGamma"),
                                         QStringLiteral("F,F,F,T,"), QStringLiteral("index.html"));
    ASSERT_EQ(pages.size(), 4) << pages.join(QLatin1Char(' ')).toStdString();
    const QDir site(path(QStringLiteral("site")));

    // The links of a page as the browser's document holds them, resolved
    // to the file each leads to.
    static const QRegularExpression anchor(QStringLiteral("<a [^>]*href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const auto linksOf = [&](const QString &page) {
        const QUrl url = QUrl::fromLocalFile(site.filePath(page));
        const Ran ran =
            run(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                           QStringLiteral("--disable-gpu"), QStringLiteral("--dump-dom"), url.toString()});
        EXPECT_EQ(ran.status, 0) << page.toStdString() << ran.output.toStdString();
        QList<std::pair<QString, QString>> links; // target page, link text
        for (auto it = anchor.globalMatch(ran.output); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QUrl target = url.resolved(QUrl(match.captured(1).replace(QLatin1String("&amp;"), "&")));
            if (target.isLocalFile())
                links.append({QFileInfo(target.toLocalFile()).fileName(), match.captured(2)});
        }
        return links;
    };

    // From the contents page, following only links, every page is reached
    // and no link leads to a page that is not there.
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    QHash<QString, QList<std::pair<QString, QString>>> linksByPage;
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        linksByPage[page] = linksOf(page);
        for (const auto &[target, text] : linksByPage[page]) {
            EXPECT_TRUE(site.exists(target)) << page.toStdString() << " links to " << target.toStdString();
            if (site.exists(target) && !reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    EXPECT_EQ(reached.size(), 4);
    // Each kind of link leads where it should.
    const auto links = [&](const char *page, const char *target) {
        int count = 0;
        for (const auto &[to, text] : linksByPage.value(QString::fromLatin1(page)))
            count += to == QLatin1String(target);
        return count;
    };
    EXPECT_GE(links("alpha.html", "beta_&_co.html"), 2) << "next, top and bottom";
    EXPECT_GE(links("beta_&_co.html", "alpha.html"), 3) << "previous twice and the link code";
    EXPECT_GE(links("beta_&_co.html", "gamma.html"), 2) << "next";
    EXPECT_GE(links("alpha.html", "gamma.html"), 1) << "the link code";
    for (const char *page : {"alpha.html", "beta_&_co.html", "gamma.html"})
        EXPECT_GE(links(page, "index.html"), 2) << page << ": contents";
    EXPECT_EQ(links("index.html", "alpha.html") + links("index.html", "beta_&_co.html") +
                  links("index.html", "gamma.html"),
              3);
}
