#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The completion words of a script window. Words are kept once, in order of
// their lower-case form, so the words of a prefix are one run found by two
// binary searches and each keystroke costs a walk of that run alone.
class PaTrie
{
public:
    // A word already held (in any letter case) is not added again.
    void addKey(const QString &word);
    bool contains(const QString &word) const;
    int count() const { return int(m_words.size()); }
    // The held words that begin with prefix (letter case ignored), in order,
    // and in longestCommonPrefix the longest start they all share, in the
    // letter case of the first of them.
    QStringList wordsForPrefix(const QString &prefix, QString &longestCommonPrefix) const;

private:
    struct Entry
    {
        QString folded;
        QString word;
    };
    std::vector<Entry> m_words;
};
