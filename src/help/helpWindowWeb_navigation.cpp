/*
 * Builds the topic list from the page index and keeps the list and the viewer on the same page.
 * helpInit fills the index first and the list from it; after that a chosen row loads its page, and
 * a page reached by a link selects its row. m_dontChange breaks that circle: it is set while the
 * list follows the viewer, so topicsList_Change does not load the page again.
 */
#include "help/helpWindowWeb.h"

#include "core/brixLibrary.h"
#include "platform/EditField.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QFileInfo>

void helpWindowWeb::helpShow(const std::optional<FolderItem> &folder)
{
    if (!m_inited) {
        // Without an existing folder nothing is shown and m_inited stays false, so a later call
        // can still build the index.
        if (!folder || !folder->Exists() || !folder->Directory())
            return;
        helpInit(*folder);
    }
    Show();
}

void helpWindowWeb::helpInit(const FolderItem &folder)
{
    if (!folder.Exists())
        return;
    m_pages.clear();
    m_pageByPath.clear();
    m_walked.clear();
    m_indexedBytes = 0;
    findEdit->setText(QString());
    // Find is offered from the start; an empty text says it is on no page.
    findButton->setEnabled(true);
    hViewer->setLinkFolder(folder);
    helpProcessFolder(folder, true);
    m_walked.clear();
    helpDisplayTopics();
    if (topicsList->ListCount() > 0)
        topicsList->setListIndex(0);
    m_inited = true;
}

void helpWindowWeb::helpDisplayTopics()
{
    topicsList->DeleteAllRows();
    const int count = m_pages.Count();
    for (int i = 0; i < count; ++i) {
        const helpTopicIndex::Page &page = m_pages.page(i);
        if (page.indent)
            continue;
        // Pages A, B, C and D with B and C indented give a folder A and a row D; B and C wait for
        // topicsList_ExpandRow.
        if (i + 1 < count && m_pages.page(i + 1).indent)
            topicsList->AddFolder(page.title);
        else
            topicsList->AddRow(page.title);
    }
}

void helpWindowWeb::topicsList_ExpandRow(int row)
{
    const int p = helpReturnIndex(topicsList->List(row));
    if (p < 0)
        return;
    for (int i = p + 1; i < m_pages.Count() && m_pages.page(i).indent; ++i)
        topicsList->AddRow(m_pages.page(i).title);
}

void helpWindowWeb::topicsList_Change()
{
    if (!m_dontChange)
        helpShowTopic(topicsList->Text());
    m_dontChange = false;
}

void helpWindowWeb::topicsList_DoubleClick()
{
    const int row = topicsList->ListIndex();
    if (row >= 0 && topicsList->RowIsFolder(row))
        topicsList->setExpanded(row, !topicsList->Expanded(row));
}

void helpWindowWeb::helpShowTopic(const QString &title)
{
    const int p = helpReturnIndex(title);
    if (p >= 0)
        hViewer->LoadPage(m_pages.page(p).file);
}

void helpWindowWeb::hViewer_TitleChanged(const QString &title)
{
    // A link of the page before is no link of this one.
    status->setText(QString());
    m_dontChange = true;
    // The list names a page by its index title, which for an untitled page or
    // a repeated title is not the page's own; the file in view decides.
    const int p = m_pageByPath.value(QFileInfo(hViewer->currentPath()).canonicalFilePath(), -1);
    if (p >= 0) {
        helpSelectTopic(m_pages.page(p).title);
        return;
    }
    helpSelectTopic(title);
}

void helpWindowWeb::helpSelectTopic(const QString &title)
{
    // An unknown title leaves the selection alone, but the flag must still be cleared or the
    // user's next choice would load nothing.
    if (helpReturnIndex(title) < 0) {
        m_dontChange = false;
        return;
    }
    int opened = -1;
    int r = 0;
    while (r < topicsList->ListCount()) {
        const bool collapsedFolder = topicsList->RowIsFolder(r) && !topicsList->Expanded(r);
        if (topicsList->List(r).compare(title, Qt::CaseInsensitive) == 0) {
            topicsList->setListIndex(r);
            break;
        }
        // The search opens one folder at a time. With collapsed folders A and B in rows 0 and 1
        // and the title under B, A is opened and its pages are compared; at B, A is closed again,
        // which puts B back in row 1, where the walk resumes and opens it.
        if (collapsedFolder && opened < 0) {
            opened = r;
            topicsList->setExpanded(r, true);
            ++r;
        } else if (collapsedFolder) {
            topicsList->setExpanded(opened, false);
            r = opened + 1;
            opened = -1;
        } else {
            ++r;
        }
    }
    m_dontChange = false;
}

void helpWindowWeb::hViewer_StatusChanged(const QString &text)
{
    QString line;
    // "guide/Big%20Page.html" is shown as the file "Big Page.html"; a text without a slash clears
    // the line.
    if (contains(text, QStringLiteral("/"))) {
        QString s = text;
        s.replace(QLatin1String("%20"), QLatin1String(" "));
        line =
            QStringLiteral("Go to file \"") + s.mid(s.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char('"');
    }
    status->setText(line);
    status->Refresh();
}

bool helpWindowWeb::Event_KeyDown(const QString &key)
{
    // While the find field has the focus, no key moves the list.
    if (m_findHasFocus)
        return false;
    const int r = topicsList->ListIndex();
    if (r == -1)
        return true;
    if (key.size() != 1)
        return false;
    const int last = topicsList->ListCount() - 1;
    switch (key.at(0).unicode()) {
    case 29:
        if (topicsList->RowIsFolder(r) && !topicsList->Expanded(r))
            topicsList->setExpanded(r, true);
        return true;
    case 28:
        if (topicsList->RowIsFolder(r) && topicsList->Expanded(r))
            topicsList->setExpanded(r, false);
        return true;
    // The list wraps: from row 0 this goes to the last row, and 31 goes from the last row to row
    // 0.
    case 30:
        topicsList->setListIndex(r == 0 ? last : r - 1);
        return true;
    case 31:
        topicsList->setListIndex(r == last ? 0 : r + 1);
        return true;
    default:
        return false;
    }
}
