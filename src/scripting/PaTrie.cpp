/*
 * Holds words in a vector sorted by case-folded text, which addKey() keeps in order and the
 * lookups search by halves. The spelling added first is the one handed out.
 */
#include "scripting/PaTrie.h"

#include <algorithm>

namespace {

bool foldedLess(const QString &a, const QString &b)
{
    return a < b;
}

} // namespace

void PaTrie::addKey(const QString &word)
{
    const QString folded = word.toCaseFolded();
    const auto at =
        std::lower_bound(m_words.begin(), m_words.end(), folded,
                         [](const Entry &e, const QString &f) { return foldedLess(e.folded, f); });
    if (at != m_words.end() && at->folded == folded)
        return;
    m_words.insert(at, Entry{folded, word});
}

bool PaTrie::contains(const QString &word) const
{
    const QString folded = word.toCaseFolded();
    const auto at =
        std::lower_bound(m_words.begin(), m_words.end(), folded,
                         [](const Entry &e, const QString &f) { return foldedLess(e.folded, f); });
    return at != m_words.end() && at->folded == folded;
}

QStringList PaTrie::wordsForPrefix(const QString &prefix, QString &longestCommonPrefix) const
{
    longestCommonPrefix.clear();
    const QString folded = prefix.toCaseFolded();
    // The prefix sorts at or before each word it begins, so the run starts here; an empty prefix
    // yields every word.
    auto at = std::lower_bound(m_words.begin(), m_words.end(), folded,
                               [](const Entry &e, const QString &f) { return foldedLess(e.folded, f); });
    QStringList words;
    const Entry *first = nullptr;
    qsizetype common = 0;
    for (; at != m_words.end() && at->folded.startsWith(folded); ++at) {
        if (!first) {
            first = &*at;
            common = at->folded.size();
        } else {
            // The shared length can only shrink. For "getsect", "getSectionList" starts it at 14
            // and "getSectionText" cuts it to 10, giving "getSection".
            qsizetype k = 0;
            while (k < common && k < at->folded.size() && first->folded.at(k) == at->folded.at(k))
                ++k;
            common = k;
        }
        words.append(at->word);
    }
    if (first)
        longestCommonPrefix = first->word.left(common);
    return words;
}
