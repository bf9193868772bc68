#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class FolderItem;
class QTextBrowser;
class QUrl;
class QWidget;
class ViewerBrowser;

// A read-only view of local HTML pages, with their links. A link is followed
// in the view only to a page inside the link folder (after resolving "..",
// symlinks and the like); web and mail addresses go to the desktop's browser
// or mail program; any other target opens nothing. Nothing remote is ever
// loaded into the view, pictures and style sheets included.
//
// The page's title and the address of the link under the pointer arrive by
// events, never as results: onTitleChanged after every page shown, a followed
// link included; onStatusChanged as the pointer enters a link (its address)
// and leaves it (the empty text).
class HTMLViewer
{
public:
    explicit HTMLViewer(QWidget *parent);
    ~HTMLViewer();
    HTMLViewer(const HTMLViewer &) = delete;
    HTMLViewer &operator=(const HTMLViewer &) = delete;

    QWidget *widget() const;
    QTextBrowser *browser() const;

    // Shows a local page; a file that cannot be read shows nothing.
    void LoadPage(const FolderItem &file);
    // The page in view, its path as it was loaded; empty before the first.
    QString currentPath() const;
    QString Title() const;

    // Links may load only the pages under this folder; with none set, only
    // those beside the page in view.
    void setLinkFolder(const FolderItem &folder);

    // Follows a link of the page in view as a click on it does: href is the
    // link's target as the page writes it.
    void followLink(const QString &href);

    // Selects the next place of text (letter case ignored) after the
    // selection, scrolled into view; false, the selection as it was, when
    // there is none after it.
    bool findNext(const QString &text);
    // The same from the top of the page.
    bool findFirst(const QString &text);

    bool hasSelection() const;
    void Copy();
    void SelectAll();

    std::function<void(const QString &title)> onTitleChanged;
    std::function<void(const QString &text)> onStatusChanged;

private:
    friend class ViewerBrowser;
    void linkClicked(const QUrl &url);
    bool mayShow(const QUrl &url) const;

    QPointer<ViewerBrowser> m_browser;
    QString m_linkFolder;
    QString m_currentPath;
};
