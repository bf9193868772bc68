// Makes the PDF manual of a help folder: a contents page, then every page of
// the folder in the order of the help window's topic list.
//
//   makeHelpPdf <help folder> <manual.pdf> <manual title>
//
// The topic order is that of the file names. A subfolder is one topic: its
// first page is the topic and its later pages are the topic's children,
// listed indented on the contents page. Hidden items and style sheets are no
// pages. The folder's style sheet is applied to every page, so the PDF reads
// as the help window shows the pages. Runs headless.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

#include <cstdio>
#include <vector>

namespace {

struct Page
{
    QString title;
    QString body; // the HTML between <body> and </body>
    bool child = false;
};

bool failed(const QString &message)
{
    std::fprintf(stderr, "makeHelpPdf: %s\n", qPrintable(message));
    return false;
}

QString readText(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The help window reads a page that is no UTF-8 as Windows-1252; Latin-1
    // is near enough for a title that would otherwise be lost.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString between(const QString &text, const QString &open, const QString &close)
{
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = text.indexOf(QLatin1Char('>'), start + open.size() - 1) + 1;
    const qsizetype end = text.indexOf(close, from, Qt::CaseInsensitive);
    return from > 0 && end >= from ? text.mid(from, end - from) : QString();
}

bool readPage(const QFileInfo &entry, bool child, std::vector<Page> &pages)
{
    bool ok = false;
    const QString text = readText(entry.filePath(), &ok);
    if (!ok)
        return failed(QStringLiteral("cannot read %1").arg(entry.filePath()));
    Page page;
    page.title = between(text, QStringLiteral("<title>"), QStringLiteral("</title>"));
    if (page.title.trimmed().isEmpty())
        page.title = entry.completeBaseName();
    page.body = between(text, QStringLiteral("<body"), QStringLiteral("</body>"));
    if (page.body.isEmpty())
        page.body = text;
    page.child = child;
    pages.push_back(page);
    return true;
}

// One folder's pages in name order; below the help folder the first page met
// is a topic and every later one its child, however deep it lies.
bool walk(const QDir &folder, bool top, std::vector<Page> &pages, QString &styleSheet)
{
    bool first = true;
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            if (!walk(QDir(entry.filePath()), false, pages, styleSheet))
                return false;
            continue;
        }
        if (entry.fileName().endsWith(QLatin1String(".css"), Qt::CaseInsensitive)) {
            bool ok = false;
            if (top)
                styleSheet = readText(entry.filePath(), &ok);
            continue;
        }
        if (!readPage(entry, !top && !first, pages))
            return false;
        first = false;
    }
    return true;
}

QString contentsPage(const QString &manualTitle, const std::vector<Page> &pages)
{
    QString html = QStringLiteral("<h1>%1</h1><h2>Contents</h2>").arg(manualTitle.toHtmlEscaped());
    for (const Page &page : pages) {
        html += page.child ? QStringLiteral("<p style=\"margin-left: 24px\">%1</p>").arg(page.title)
                           : QStringLiteral("<p><b>%1</b></p>").arg(page.title);
    }
    return html;
}

// Each page starts on a new sheet, under its own heading.
QString pageHtml(const Page &page)
{
    static const QRegularExpression heading(QStringLiteral("<h1(\\s|>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString body = page.body;
    const QRegularExpressionMatch found = heading.match(body);
    if (found.hasMatch())
        body.insert(found.capturedStart() + 3, QStringLiteral(" style=\"page-break-before: always\""));
    else
        body.prepend(QStringLiteral("<h1 style=\"page-break-before: always\">%1</h1>").arg(page.title));
    return body;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        failed(QStringLiteral("usage: makeHelpPdf <help folder> <manual.pdf> <manual title>"));
        return 2;
    }
    const QDir folder(args.at(0));
    if (!folder.exists()) {
        failed(QStringLiteral("%1 is no folder").arg(args.at(0)));
        return 1;
    }
    std::vector<Page> pages;
    QString styleSheet;
    if (!walk(folder, true, pages, styleSheet))
        return 1;
    if (pages.empty()) {
        failed(QStringLiteral("%1 holds no pages").arg(args.at(0)));
        return 1;
    }

    QString html = contentsPage(args.at(2), pages);
    for (const Page &page : pages)
        html += pageHtml(page);
    QTextDocument document;
    document.setDefaultStyleSheet(styleSheet);
    document.setHtml(html);
    document.setMetaInformation(QTextDocument::DocumentTitle, args.at(2));

    // Written beside the target and moved into place whole, so a failed run
    // never leaves half a manual for the package.
    const QString target = args.at(1);
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setTitle(args.at(2));
        writer.setCreator(QStringLiteral("Quovelle"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        document.print(&writer);
    }
    if (!QFileInfo(partial).size()) {
        failed(QStringLiteral("cannot write %1").arg(partial));
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        failed(QStringLiteral("cannot write %1").arg(target));
        return 1;
    }
    return 0;
}
