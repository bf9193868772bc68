#pragma once

#include <QRegularExpressionMatch>
#include <QString>

// One match of a RegEx. Subexpression 0 is the whole match, 1 and on the parenthesised groups of the
// pattern in order. A group that took no part in the match gives "" and start -1; an index beyond the
// groups throws OutOfBoundsException.
class RegExMatch
{
public:
    int SubExpressionCount() const; // the groups of the pattern, plus one for the whole match
    QString SubExpressionString(int index) const;
    int SubExpressionStart(int index) const;  // 0-based position in the target, as QString indexes it
    int SubExpressionStartB(int index) const; // 0-based position in the target's UTF-8 bytes
    int SubExpressionLength(int index) const; // in QString units

private:
    RegExMatch(QRegularExpressionMatch match, QString target);
    void check(int index) const;

    QRegularExpressionMatch m_match;
    QString m_target;

    friend class RegEx;
};
