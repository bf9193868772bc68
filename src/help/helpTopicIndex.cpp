/*
 * Keeps the pages in a vector and, beside it, a hash from case-folded title to position, so
 * finding a title needs no walk through the pages. Adding and clearing change both together.
 */
#include "help/helpTopicIndex.h"

#include "platform/RuntimeException.h"

void helpTopicIndex::clear()
{
    m_pages.clear();
    m_positions.clear();
    m_holdsSearchTexts = true;
}

void helpTopicIndex::releaseSearchTexts()
{
    for (Page &page : m_pages)
        page.searchText = QString();
    m_holdsSearchTexts = false;
}

void helpTopicIndex::setSearchText(int position, const QString &searchText)
{
    if (position < 0 || position >= Count())
        throw OutOfBoundsException(QStringLiteral("No help page at position %1").arg(position));
    m_pages[size_t(position)].searchText = searchText;
}

QString helpTopicIndex::add(const QString &title, const FolderItem &file, bool indent,
                            const QString &searchText)
{
    QString unique = title;
    // Counts up until the folded title is free: with "Setup" and "setup (2)" present, "SETUP"
    // becomes "SETUP (3)".
    for (int n = 2; m_positions.contains(unique.toCaseFolded()); ++n)
        unique = title + QStringLiteral(" (%1)").arg(n);
    // Count() is still the size before push_back, which is the new page's position, so the insert
    // comes first.
    m_positions.insert(unique.toCaseFolded(), Count());
    m_pages.push_back(Page{unique, file, indent, searchText});
    return unique;
}

const helpTopicIndex::Page &helpTopicIndex::page(int position) const
{
    if (position < 0 || position >= Count())
        throw OutOfBoundsException(QStringLiteral("No help page at position %1").arg(position));
    return m_pages[size_t(position)];
}

int helpTopicIndex::indexOf(const QString &title) const
{
    return m_positions.value(title.toCaseFolded(), -1);
}
