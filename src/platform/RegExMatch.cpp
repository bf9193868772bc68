/*
 * Answers for one match by subexpression index. The accessors that take an index go through check
 * first, and the byte position is counted over the copy of the target held with the match.
 */
#include "platform/RegExMatch.h"

#include "platform/RuntimeException.h"

#include <QRegularExpression>

RegExMatch::RegExMatch(QRegularExpressionMatch match, QString target)
    : m_match(std::move(match)), m_target(std::move(target))
{
}

void RegExMatch::check(int index) const
{
    if (index < 0 || index >= SubExpressionCount())
        throw OutOfBoundsException(
            QStringLiteral("Subexpression %1 of a match with %2.").arg(index).arg(SubExpressionCount()));
}

int RegExMatch::SubExpressionCount() const
{
    // Counted from the pattern, not the match, so trailing groups that took no part still have an
    // index.
    return m_match.regularExpression().captureCount() + 1;
}

QString RegExMatch::SubExpressionString(int index) const
{
    check(index);
    return m_match.captured(index);
}

int RegExMatch::SubExpressionStart(int index) const
{
    check(index);
    return int(m_match.capturedStart(index));
}

int RegExMatch::SubExpressionLength(int index) const
{
    check(index);
    return int(m_match.capturedLength(index));
}

int RegExMatch::SubExpressionStartB(int index) const
{
    const int start = SubExpressionStart(index);
    // A group that took no part keeps its -1.
    if (start < 0)
        return start;
    // Counts as QString::toUtf8 encodes: a pair is four bytes, a lone surrogate the three of U+FFFD.
    int bytes = 0;
    // For a start of 2 in "é€" this adds 2 and 3, giving byte 5.
    for (int i = 0; i < start; ++i) {
        const char16_t c = m_target[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < start &&
                 QChar::isLowSurrogate(m_target[i + 1].unicode())) {
            // Both halves are counted here, so the low one is skipped.
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}
