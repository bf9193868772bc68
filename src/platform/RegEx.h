#pragma once

#include "platform/RegExMatch.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <optional>

struct RegExOptions
{
    bool CaseSensitive = false;
    bool Greedy = true; // false: every quantifier takes as little as it can
    bool ReplaceAllMatches = false;
    // false: ^ and $ also match at every line end (CR, LF or CR LF) inside the target.
    bool TreatTargetAsOneLine = false;
    bool DotMatchAll = false; // true: "." also matches CR and LF
};

// A regular expression in the Perl dialect, matched over whole characters with Unicode letter classes.
// The replacement pattern takes \0..\9 or $0..$9 for the whole match and its groups ($& for the whole
// match too), \\ and \$ for the characters themselves, and \t, \r, \n for TAB, CR and LF. A search pattern
// that does not compile throws RuntimeException from Search and Replace.
class RegEx
{
public:
    QString SearchPattern() const { return m_searchPattern; }
    void setSearchPattern(const QString &pattern) { m_searchPattern = pattern; }
    QString ReplacementPattern() const { return m_replacementPattern; }
    void setReplacementPattern(const QString &pattern) { m_replacementPattern = pattern; }
    RegExOptions &Options() { return m_options; }
    const RegExOptions &Options() const { return m_options; }

    // The first match at or after startPos (a 0-based QString position), or none.
    std::optional<RegExMatch> Search(const QString &target, int startPos = 0);
    // The next match in the last target, after the last match; an empty match moves on by one character,
    // so a loop over Search() ends.
    std::optional<RegExMatch> Search();

    // Told, before the result grows, how many characters it will then take, the storage it
    // moves out of included; a caller that keeps to a budget throws from it, so nothing
    // that large is ever made.
    using GrowthCheck = std::function<void(qsizetype characters)>;

    // The target with the first match at or after startPos replaced, or every match with
    // ReplaceAllMatches; unchanged when nothing matches.
    QString Replace(const QString &target, int startPos = 0, const GrowthCheck &beforeGrowth = {});

private:
    const QRegularExpression &compiled();
    // Appends the replacement for match to out.
    void expandInto(QString &out, const QRegularExpressionMatch &match,
                    const GrowthCheck &beforeGrowth) const;

    QString m_searchPattern;
    QString m_replacementPattern;
    RegExOptions m_options;

    QRegularExpression m_compiled;
    QString m_compiledPattern;
    QRegularExpression::PatternOptions m_compiledOptions;
    bool m_isCompiled = false;

    QString m_lastTarget;
    qsizetype m_nextStart = -1; // -1: no search to go on with
};
