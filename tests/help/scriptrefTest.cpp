// The scripting reference: its pages are checked against the tables the
// program runs on, so a built-in, a host method or an error added without
// its entry fails here, and every example the reader may copy must run.
#include "scriptengine/scriptBuiltins.h"
#include "scriptengine/scriptErrors.h"
#include "scripting/scriptApiTable.h"
#include "scripting/scriptHostFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct Page
{
    QString relativePath; // from the folder, with "/"
    QString html;
};

QString referenceFolder()
{
    return QDir(QStringLiteral(QV_SUPPORT_DIR)).filePath(QStringLiteral("Documentation/#qvscripting_html"));
}

// Every ".html" file of the folder and of its subfolders, in name order.
const QList<Page> &pages()
{
    static const QList<Page> all = [] {
        QList<Page> found;
        const QDir root(referenceFolder());
        QDirIterator it(root.path(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8(file.readAll());
            if (utf8.hasError())
                text.clear(); // reported by the form test as a page without its head
            found.append({root.relativeFilePath(file.fileName()), text});
        }
        std::sort(found.begin(), found.end(),
                  [](const Page &a, const Page &b) { return a.relativePath < b.relativePath; });
        return found;
    }();
    return all;
}

QStringList captures(const QString &text, const QString &pattern, int group = 1)
{
    QStringList out;
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(group);
    return out;
}

// The anchors as the help window's text browser sees them, so a link it
// follows finds its place.
QSet<QString> anchorsOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QStringList here = it.fragment().charFormat().anchorNames();
            names.unite(QSet<QString>(here.begin(), here.end()));
        }
    }
    return names;
}

QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// The part of a page that belongs to the entry anchored at name: from the
// anchor to the next heading.
QString entryOf(const QString &name, QString *pageName = nullptr)
{
    const QRegularExpression anchor(
        QStringLiteral(R"re(<a id="%1" name="%1"></a>)re").arg(QRegularExpression::escape(name)));
    for (const Page &page : pages()) {
        const QRegularExpressionMatch found = anchor.match(page.html);
        if (!found.hasMatch())
            continue;
        const qsizetype from = found.capturedEnd();
        qsizetype to = page.html.indexOf(QRegularExpression(QStringLiteral("<h[123][ >]")), from);
        if (to < 0)
            to = page.html.size();
        if (pageName)
            *pageName = page.relativePath;
        return page.html.mid(from, to - from);
    }
    return {};
}

QStringList examplesOf(const QString &html)
{
    QStringList scripts;
    for (const QString &block : captures(html, QStringLiteral(R"re(<pre class="example">(.*?)</pre>)re")))
        scripts << plainText(QStringLiteral("<pre>") + block + QStringLiteral("</pre>"));
    return scripts;
}

// Each entry opens with the signature that the table's help line gives (the
// text before its first ": "), so arguments cannot drift, and shows the name
// at work in an example.
void expectEntry(const QString &name, const char *help)
{
    const QString entry = entryOf(name);
    ASSERT_FALSE(entry.isEmpty()) << "no entry anchored at " << name.toStdString();
    const QStringList signature = captures(entry, QStringLiteral(R"re(<p class="sig">(.*?)</p>)re"));
    ASSERT_EQ(signature.size(), 1) << name.toStdString();
    EXPECT_EQ(plainText(signature.first()), QString::fromUtf8(help).section(QStringLiteral(": "), 0, 0));
    EXPECT_TRUE(entry.contains(QLatin1String("Result:"))) << name.toStdString();
    const QRegularExpression used(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    bool shown = false;
    for (const QString &example : examplesOf(entry))
        shown = shown || used.match(example).hasMatch();
    EXPECT_TRUE(shown) << "no example uses " << name.toStdString();
}

TEST(ScriptReference, FolderHoldsTitledUtf8PagesAndOneStyleSheet)
{
    const QDir root(referenceFolder());
    ASSERT_TRUE(root.exists());
    int styleSheets = 0;
    QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo item(it.next());
        const QString relative = root.relativeFilePath(item.filePath());
        // One level of subfolders: a subfolder is one topic with its pages.
        EXPECT_LE(relative.count(QLatin1Char('/')), item.isDir() ? 0 : 1) << relative.toStdString();
        if (item.isFile() && item.suffix() == QLatin1String("css")) {
            ++styleSheets;
        } else if (item.isFile()) {
            EXPECT_EQ(item.suffix(), QLatin1String("html")) << "stray page " << relative.toStdString();
        }
    }
    EXPECT_LE(styleSheets, 1);

    ASSERT_GE(pages().size(), 5);
    QSet<QString> titles;
    for (const Page &page : pages()) {
        SCOPED_TRACE(page.relativePath.toStdString());
        EXPECT_TRUE(page.html.contains(QLatin1String("<meta charset=\"utf-8\">")));
        const QStringList title = captures(page.html, QStringLiteral("<title>(.*?)</title>"));
        ASSERT_EQ(title.size(), 1);
        EXPECT_FALSE(title.first().trimmed().isEmpty());
        EXPECT_FALSE(titles.contains(title.first())) << "title twice: " << title.first().toStdString();
        titles.insert(title.first());
        // The text browser takes a style sheet only when its type is given.
        for (const QString &link : captures(page.html, QStringLiteral("(<link[^>]*>)")))
            EXPECT_TRUE(link.contains(QLatin1String("rel=\"stylesheet\" type=\"text/css\"")))
                << link.toStdString();
        for (const char *tag : {"<script", "<iframe", "<frame", "<object", "<embed", "<img"})
            EXPECT_FALSE(page.html.contains(QLatin1String(tag), Qt::CaseInsensitive)) << tag;
    }
}

TEST(ScriptReference, LinksAndAnchorsResolveInsideTheFolder)
{
    const QString root = QFileInfo(referenceFolder()).canonicalFilePath();
    QHash<QString, QSet<QString>> anchors;
    for (const Page &page : pages())
        anchors.insert(QFileInfo(QDir(root).filePath(page.relativePath)).canonicalFilePath(),
                       anchorsOf(page.html));
    int links = 0;
    for (const Page &page : pages()) {
        const QString here = QFileInfo(QDir(root).filePath(page.relativePath)).absolutePath();
        for (const QString &target : captures(page.html, QStringLiteral(R"re(\s(?:href|src)="([^"]*)")re"))) {
            SCOPED_TRACE(page.relativePath.toStdString() + " -> " + target.toStdString());
            ++links;
            const QUrl url(target);
            if (url.scheme() == QLatin1String("https"))
                continue;
            ASSERT_TRUE(url.scheme().isEmpty() && url.isRelative() && !target.startsWith(QLatin1Char('/')));
            const QString file = url.path().isEmpty()
                                     ? QDir(root).filePath(page.relativePath)
                                     : QFileInfo(QDir(here).filePath(url.path())).canonicalFilePath();
            ASSERT_FALSE(file.isEmpty()) << "missing file";
            ASSERT_TRUE(file.startsWith(root + QLatin1Char('/'))) << "outside the folder";
            if (url.hasFragment()) {
                const QString canonical = QFileInfo(file).canonicalFilePath();
                ASSERT_TRUE(anchors.contains(canonical)) << "fragment into a file that is no page";
                EXPECT_TRUE(anchors.value(canonical).contains(url.fragment())) << "missing anchor";
            }
        }
    }
    EXPECT_GT(links, 0);
}

TEST(ScriptReference, EveryBuiltinHasItsEntry)
{
    ASSERT_FALSE(builtinTable().empty());
    for (const Builtin &builtin : builtinTable())
        expectEntry(QString::fromLatin1(builtin.name), builtin.help);
}

TEST(ScriptReference, EveryHostMethodHasItsEntry)
{
    ASSERT_FALSE(scriptApiTable().empty());
    for (const ScriptApiMethod &method : scriptApiTable()) {
        expectEntry(QString::fromLatin1(method.name), method.help);
        // Every host method says what it does when no document is open.
        EXPECT_TRUE(
            entryOf(QString::fromLatin1(method.name)).contains(QLatin1String("With no document open:")))
            << method.name;
    }
}

// The error table the script editor shows is listed with each number and
// its message as the program words it.
TEST(ScriptReference, EveryErrorOfTheEditorsTableIsListedWithItsMessage)
{
    QFile resource(QStringLiteral(":/qv/text/1006.txt"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(resource.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(scriptErrorTable().size()));
    QString listing;
    for (const Page &page : pages()) {
        if (page.html.contains(QLatin1String("id=\"error1\"")))
            listing = page.html;
    }
    ASSERT_FALSE(listing.isEmpty());
    for (const QString &line : lines) {
        const QString number = line.section(QLatin1Char('\t'), 0, 0);
        const QString message = line.section(QLatin1Char('\t'), 1).toHtmlEscaped();
        EXPECT_TRUE(
            listing.contains(QStringLiteral("<td id=\"error%1\">%1</td><td>%2</td>").arg(number, message)))
            << line.toStdString();
    }
}

// Every example of the reference, run as the Scripts palette runs a script,
// against a fresh document of three sections, ends without a report.
class ScriptReferenceExamples : public ScriptHostTest
{
};

TEST_F(ScriptReferenceExamples, RunWithoutAnError)
{
    QStringList reports;
    rbsClass::reportHandler = [&reports](const QString &text) { reports << text; };
    int examples = 0;
    for (const Page &page : pages()) {
        for (const QString &script : examplesOf(page.html)) {
            SCOPED_TRACE(page.relativePath.toStdString() + ":\n" + script.toStdString());
            ++examples;
            for (Window *window : Window::allWindows())
                window->closeWithoutAsking();
            w = makeDocument({{"Intro", "Once upon\ra time"}, {"Body", "the body text"}, {"End", "The end"}});
            ModalAnswers::clear();
            for (int k = script.count(QLatin1String("askSaveFile(")); k > 0; --k)
                ModalAnswers::pushPath(QDir(home->path()).filePath(QStringLiteral("saved.txt")));
            reports.clear();
            try {
                run(script);
            } catch (const std::exception &failure) {
                reports << QString::fromUtf8(failure.what());
            }
            EXPECT_EQ(reports, QStringList());
            EXPECT_EQ(ModalAnswers::pending(), 0);
        }
    }
    EXPECT_GE(examples, 100);
}

// The compile error the error page shows is the one the host reports for a
// misspelt command on a script's third line.
TEST_F(ScriptReferenceExamples, ErrorPageQuotesTheHostsReport)
{
    QString shown;
    for (const Page &page : pages()) {
        const QStringList blocks =
            captures(page.html, QStringLiteral("says where it stopped:</p>\\s*<pre>(.*?)</pre>"));
        if (!blocks.isEmpty())
            shown = plainText(QStringLiteral("<pre>") + blocks.first() + QStringLiteral("</pre>"));
    }
    ASSERT_FALSE(shown.isEmpty());
    QStringList reports;
    rbsClass::reportHandler = [&reports](const QString &text) { reports << text; };
    run(QStringLiteral("Dim a As Integer\nDim b As Integer\nPrint getSectionTxt(\"Intro\")\n"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(), shown);
}

// The message the error page quotes for a caught exception is the one a run
// gives for the case it describes.
TEST_F(ScriptReferenceExamples, ErrorPageQuotesTheMessageOfACaughtException)
{
    QString quoted;
    for (const Page &page : pages()) {
        const QStringList found =
            captures(page.html, QStringLiteral("<code>Dim list\\(2\\)</code> gives\\s*<code>(.*?)</code>"));
        if (!found.isEmpty())
            quoted = plainText(found.first());
    }
    ASSERT_FALSE(quoted.isEmpty());
    run(QStringLiteral("Dim list(2) As String\nTry\n  list(3) = \"x\"\nCatch e As OutOfBoundsException\n"
                       "  Print e.Message\nEnd Try\n"));
    EXPECT_EQ(printed, QStringList{quoted});
}

TEST(ScriptReference, TidyFindsNoError)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    for (const Page &page : pages()) {
        QProcess process;
        process.start(tidy, {QStringLiteral("-errors"), QStringLiteral("-q"),
                             QDir(referenceFolder()).filePath(page.relativePath)});
        ASSERT_TRUE(process.waitForFinished(-1));
        // tidy exits with 2 when it found errors, 1 for warnings alone.
        EXPECT_LT(process.exitCode(), 2) << page.relativePath.toStdString() << "\n"
                                         << process.readAllStandardError().toStdString();
    }
}

} // namespace
