#include "platform/HTMLViewer.h"

#include "platform/FolderItem.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "platform/ShowURL.h"
#include "platform/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace {

// The folder a path lies in, symlinks and ".." resolved; empty when it does
// not exist.
QString canonicalFolder(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool goesToDesktop(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

} // namespace

// The browser that asks its viewer before it reads anything: pages, pictures
// and style sheets come only from where links may go.
class ViewerBrowser : public QTextBrowser
{
public:
    ViewerBrowser(HTMLViewer *viewer, QWidget *parent) : QTextBrowser(parent), m_viewer(viewer) {}

    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = source().isEmpty() ? name : source().resolved(name);
        const bool page = type == QTextDocument::HtmlResource;
        // The page LoadPage asks for is the caller's choice; everything else
        // the page itself names must pass the link rule.
        if (!(page && m_loadingPage) && !m_viewer->mayShow(url))
            return {};
        if (!url.isLocalFile())
            return {};
        if (page) {
            QFile file(url.toLocalFile());
            if (!openRegularFile(file))
                return {};
            const QByteArray bytes = file.readAll();
            // Help pages are UTF-8; older ones written in Windows-1252 still read.
            return decodeText(bytes, isValidUtf8(bytes) ? TextEncoding::UTF8 : TextEncoding::WindowsLatin1);
        }
        return QTextBrowser::loadResource(type, url);
    }

    bool m_loadingPage = false;

private:
    HTMLViewer *m_viewer;
};

HTMLViewer::HTMLViewer(QWidget *parent) : m_browser(new ViewerBrowser(this, parent))
{
    // Pages change only through LoadPage and followed links, which report
    // each new title; the browser keeps no history to go back through.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setReadOnly(true);
    QObject::connect(m_browser, &QTextBrowser::anchorClicked, m_browser,
                     [this](const QUrl &url) { linkClicked(url); });
    QObject::connect(m_browser, &QTextBrowser::highlighted, m_browser, [this](const QUrl &url) {
        if (!onStatusChanged)
            return;
        if (url.isEmpty())
            onStatusChanged(QString());
        else
            onStatusChanged(m_browser->source().resolved(url).toString(QUrl::FullyEncoded));
    });
}

HTMLViewer::~HTMLViewer()
{
    delete m_browser.data();
}

QWidget *HTMLViewer::widget() const
{
    return m_browser;
}

QTextBrowser *HTMLViewer::browser() const
{
    return m_browser;
}

void HTMLViewer::LoadPage(const FolderItem &file)
{
    m_currentPath = file.NativePath();
    const QFileInfo info(m_currentPath);
    if (!info.isFile() || !info.isReadable()) {
        m_browser->clear();
        m_browser->setSource(QUrl());
    } else {
        m_browser->m_loadingPage = true;
        m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        m_browser->m_loadingPage = false;
        m_browser->clearHistory();
    }
    if (onTitleChanged)
        onTitleChanged(Title());
}

QString HTMLViewer::currentPath() const
{
    return m_currentPath;
}

QString HTMLViewer::Title() const
{
    return m_browser->documentTitle();
}

void HTMLViewer::setLinkFolder(const FolderItem &folder)
{
    m_linkFolder = folder.NativePath();
}

void HTMLViewer::followLink(const QString &href)
{
    linkClicked(QUrl(href));
}

bool HTMLViewer::hasSelection() const
{
    return m_browser->textCursor().hasSelection();
}

void HTMLViewer::Copy()
{
    m_browser->copy();
}

void HTMLViewer::SelectAll()
{
    m_browser->selectAll();
}

bool HTMLViewer::findNext(const QString &text)
{
    return m_browser->find(text);
}

bool HTMLViewer::findFirst(const QString &text)
{
    QTextCursor top(m_browser->document());
    m_browser->setTextCursor(top);
    return m_browser->find(text);
}

bool HTMLViewer::mayShow(const QUrl &url) const
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo target(QFileInfo(url.toLocalFile()).canonicalFilePath());
    if (target.filePath().isEmpty() || !target.isFile())
        return false;
    const QString folder =
        canonicalFolder(m_linkFolder.isEmpty() ? QFileInfo(m_currentPath).absolutePath() : m_linkFolder);
    return !folder.isEmpty() && target.filePath().startsWith(folder + QLatin1Char('/'));
}

void HTMLViewer::linkClicked(const QUrl &link)
{
    const QUrl url = m_browser->source().isEmpty() ? link : m_browser->source().resolved(link);
    if (goesToDesktop(url)) {
        ShowURL(url.toString(QUrl::FullyEncoded));
        return;
    }
    if (!mayShow(url)) {
        Beep();
        return;
    }
    const QUrl page = url.adjusted(QUrl::RemoveFragment);
    const bool samePage = page == m_browser->source().adjusted(QUrl::RemoveFragment);
    m_currentPath = url.toLocalFile();
    m_browser->setSource(url);
    m_browser->clearHistory();
    // Within the page only the place in view changes; the title stays.
    if (!samePage && onTitleChanged)
        onTitleChanged(Title());
}
