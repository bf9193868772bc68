// Finding text regardless of letter case, as the text built-ins do: one pass
// over the text, comparing case-folded characters in place, never a folded
// copy of the text.
#pragma once

#include <QString>
#include <QStringView>

class FoldedFinder
{
public:
    // An empty needle matches nowhere.
    explicit FoldedFinder(QStringView needle);

    qsizetype size() const { return needle_.size(); }
    // The first match starting at or after from and before to (a match may end past to); -1 when none.
    qsizetype indexIn(QStringView text, qsizetype from, qsizetype to) const;
    qsizetype indexIn(QStringView text, qsizetype from = 0) const { return indexIn(text, from, text.size()); }
    // Up to max matches that start in [from, to), left to right and none
    // overlapping the one before, into out; how many were found.
    int matchesIn(QStringView text, qsizetype from, qsizetype to, qsizetype *out, int max) const;

private:
    QString needle_; // as given
    QString folded_; // each character case-folded
    // The characters that fold to the first and to the last folded character, repeated to fill four.
    char16_t first_[4] = {};
    char16_t last_[4] = {};
    bool general_ = false; // characters outside the 16-bit plane: the slow, general search
};
