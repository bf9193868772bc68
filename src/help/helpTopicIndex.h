#pragma once

#include "platform/FolderItem.h"

#include <QHash>
#include <QString>
#include <vector>

// The pages of one help folder in the order the folder walk met them. Each
// page is one record, so its title, file, place in the topic tree and search
// text can never come apart; titles are unique without regard to case, a
// repeated one being listed as "Title (2)", "Title (3)" and so on.
class helpTopicIndex
{
public:
    struct Page
    {
        QString title;
        FolderItem file;
        // A child of the nearest earlier page that is not a child.
        bool indent = false;
        // The page's text without its tags, case-folded once here so that
        // the search, which ignores case, compares plain characters.
        QString searchText;
    };

    void clear();
    // Adds the page under title, or under the first free "title (n)" when a
    // page already has that title; returns the title it was given.
    QString add(const QString &title, const FolderItem &file, bool indent, const QString &searchText);

    int Count() const { return int(m_pages.size()); }
    // Throws OutOfBoundsException outside 0...Count - 1.
    const Page &page(int position) const;
    // The position of the page of that title, compared without regard to
    // case; -1 when no page has it.
    int indexOf(const QString &title) const;

    // The search texts are what the index costs; they can be let go while
    // no one searches and filled again, page by page, when one does.
    bool holdsSearchTexts() const { return m_holdsSearchTexts; }
    void releaseSearchTexts();
    void setSearchText(int position, const QString &searchText);
    void searchTextsHeld() { m_holdsSearchTexts = true; }

private:
    std::vector<Page> m_pages;
    QHash<QString, int> m_positions;
    bool m_holdsSearchTexts = true;
};
