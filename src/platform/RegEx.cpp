/*
 * Compiles the search pattern on demand, walks a target match by match and builds replaced text.
 * Both forms of Search and Replace get their expression from compiled(), which rebuilds it only
 * after a change. Search with a target stores the target and a start, and the form without
 * arguments goes on from there; Replace leaves that stored search alone.
 */
#include "platform/RegEx.h"

#include "platform/RuntimeException.h"

namespace {

// Text in this system breaks paragraphs with CR, so every line end counts as one for ^, $ and ".".
constexpr QLatin1StringView kLineEnds("(*ANYCRLF)");

// A start inside a surrogate pair moves to the pair's end: matches begin on whole characters.
qsizetype startIn(const QString &target, qsizetype start)
{
    // A negative start becomes 0 and one past the end becomes the end, where an empty match is
    // still possible.
    start = std::clamp<qsizetype>(start, 0, target.size());
    if (start > 0 && start < target.size() && target[start].isLowSurrogate() &&
        target[start - 1].isHighSurrogate())
        ++start;
    return start;
}

// Appends piece to out, its storage grown by doubling as QString grows it, each
// growth told first to beforeGrowth with the old storage and the new together.
void appendGrowing(QString &out, QStringView piece, const RegEx::GrowthCheck &beforeGrowth)
{
    const qsizetype needed = out.size() + piece.size();
    if (beforeGrowth && needed > out.capacity()) {
        // Doubling alone may not hold a long piece. With 8 characters in a capacity of 10 and a
        // piece of 5, needed is 13, grown is 20 and the check hears 30.
        const qsizetype grown = std::max(needed, out.capacity() * 2);
        beforeGrowth(out.capacity() + grown);
        out.reserve(grown);
    }
    out.append(piece);
}

} // namespace

const QRegularExpression &RegEx::compiled()
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!m_options.CaseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    // This inverts each quantifier: with Greedy off, "a*" takes little and "a*?" takes much.
    if (!m_options.Greedy)
        options |= QRegularExpression::InvertedGreedinessOption;
    if (!m_options.TreatTargetAsOneLine)
        options |= QRegularExpression::MultilineOption;
    if (m_options.DotMatchAll)
        options |= QRegularExpression::DotMatchesEverythingOption;

    // Options() hands out a reference, so a change to an option goes unannounced; comparing on
    // each use catches it.
    if (!m_isCompiled || options != m_compiledOptions || m_searchPattern != m_compiledPattern) {
        m_compiled = QRegularExpression(kLineEnds + m_searchPattern, options);
        m_compiledPattern = m_searchPattern;
        m_compiledOptions = options;
        m_isCompiled = true;
    }
    if (!m_compiled.isValid()) {
        // The offset Qt reports counts the ten characters of kLineEnds too. An error at 12 becomes
        // 2 and is shown as character 3.
        const qsizetype offset = std::max<qsizetype>(0, m_compiled.patternErrorOffset() - kLineEnds.size());
        throw RuntimeException(QStringLiteral("The search pattern \"%1\" is not valid: %2 (at character %3).")
                                   .arg(m_searchPattern, m_compiled.errorString())
                                   .arg(offset + 1));
    }
    return m_compiled;
}

std::optional<RegExMatch> RegEx::Search(const QString &target, int startPos)
{
    m_lastTarget = target;
    m_nextStart = startIn(target, startPos);
    return Search();
}

std::optional<RegExMatch> RegEx::Search()
{
    const QRegularExpression &re = compiled();
    // -1 means no search to go on with, and size + 1 is left by an empty match at the end. A start
    // equal to the size is still tried.
    if (m_nextStart < 0 || m_nextStart > m_lastTarget.size()) {
        m_nextStart = -1;
        return std::nullopt;
    }
    QRegularExpressionMatch match = re.match(m_lastTarget, m_nextStart);
    if (!match.hasMatch()) {
        m_nextStart = -1;
        return std::nullopt;
    }
    m_nextStart = match.capturedEnd();
    // Without this step an empty match would be found again at the same place. At the end of the
    // target startIn is passed by, as it would clamp size + 1 back to size.
    if (match.capturedLength() == 0)
        m_nextStart =
            m_nextStart < m_lastTarget.size() ? startIn(m_lastTarget, m_nextStart + 1) : m_nextStart + 1;
    return RegExMatch(std::move(match), m_lastTarget);
}

QString RegEx::Replace(const QString &target, int startPos, const GrowthCheck &beforeGrowth)
{
    const QRegularExpression &re = compiled();
    const qsizetype start = startIn(target, startPos);
    QString out;
    // The end of the text already dealt with. It begins at 0, not at start, so the text before
    // start is copied too.
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(target, start);
    bool matched = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        matched = true;
        appendGrowing(out, QStringView(target).sliced(done, match.capturedStart() - done), beforeGrowth);
        expandInto(out, match, beforeGrowth);
        done = match.capturedEnd();
        if (!m_options.ReplaceAllMatches)
            break;
    }
    // No match means nothing was built, so beforeGrowth is not called either.
    if (!matched)
        return target;
    appendGrowing(out, QStringView(target).sliced(done), beforeGrowth);
    return out;
}

void RegEx::expandInto(QString &out, const QRegularExpressionMatch &match,
                       const GrowthCheck &beforeGrowth) const
{
    const QString &p = m_replacementPattern;
    const auto append = [&](QStringView piece) { appendGrowing(out, piece, beforeGrowth); };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        // A "\" or "$" that ends the pattern has nothing to mark and is copied as it is.
        if ((c != u'\\' && c != u'$') || i + 1 == p.size()) {
            append(QStringView(p).sliced(i, 1));
            continue;
        }
        const QChar next = p[i + 1];
        // Only one digit is read: "$12" is group 1 followed by "2". A group the pattern lacks adds
        // nothing.
        if (next >= u'0' && next <= u'9') {
            append(match.capturedView(next.unicode() - u'0'));
        } else if (c == u'$' && next == u'&') {
            append(match.capturedView(0));
        } else if (c == u'\\' && (next == u'\\' || next == u'$')) {
            append(QStringView(p).sliced(i + 1, 1));
        } else if (c == u'\\' && next == u't') {
            append(u"\t");
        } else if (c == u'\\' && next == u'r') {
            append(u"\r");
        } else if (c == u'\\' && next == u'n') {
            append(u"\n");
        } else {
            // Only the marker is copied; the next character gets its own round, so "$$1" gives "$"
            // and then group 1.
            append(QStringView(p).sliced(i, 1));
            continue;
        }
        ++i;
    }
}
