#include "platform/RegEx.h"

#include "platform/RuntimeException.h"

namespace {

// Text in this system breaks paragraphs with CR, so every line end counts as one for ^, $ and ".".
constexpr QLatin1StringView kLineEnds("(*ANYCRLF)");

// A start inside a surrogate pair moves to the pair's end: matches begin on whole characters.
qsizetype startIn(const QString &target, qsizetype start)
{
    start = std::clamp<qsizetype>(start, 0, target.size());
    if (start > 0 && start < target.size() && target[start].isLowSurrogate() &&
        target[start - 1].isHighSurrogate())
        ++start;
    return start;
}

} // namespace

const QRegularExpression &RegEx::compiled()
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!m_options.CaseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (!m_options.Greedy)
        options |= QRegularExpression::InvertedGreedinessOption;
    if (!m_options.TreatTargetAsOneLine)
        options |= QRegularExpression::MultilineOption;
    if (m_options.DotMatchAll)
        options |= QRegularExpression::DotMatchesEverythingOption;

    if (!m_isCompiled || options != m_compiledOptions || m_searchPattern != m_compiledPattern) {
        m_compiled = QRegularExpression(kLineEnds + m_searchPattern, options);
        m_compiledPattern = m_searchPattern;
        m_compiledOptions = options;
        m_isCompiled = true;
    }
    if (!m_compiled.isValid()) {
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
    if (match.capturedLength() == 0)
        m_nextStart =
            m_nextStart < m_lastTarget.size() ? startIn(m_lastTarget, m_nextStart + 1) : m_nextStart + 1;
    return RegExMatch(std::move(match), m_lastTarget);
}

QString RegEx::Replace(const QString &target, int startPos)
{
    const QRegularExpression &re = compiled();
    const qsizetype start = startIn(target, startPos);
    if (!m_options.ReplaceAllMatches) {
        const QRegularExpressionMatch match = re.match(target, start);
        if (!match.hasMatch())
            return target;
        return target.first(match.capturedStart()) + expand(match) + target.sliced(match.capturedEnd());
    }
    QString out;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(target, start);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out.append(QStringView(target).sliced(done, match.capturedStart() - done));
        out.append(expand(match));
        done = match.capturedEnd();
    }
    out.append(QStringView(target).sliced(done));
    return out;
}

QString RegEx::expand(const QRegularExpressionMatch &match) const
{
    const QString &p = m_replacementPattern;
    QString out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if ((c != u'\\' && c != u'$') || i + 1 == p.size()) {
            out.append(c);
            continue;
        }
        const QChar next = p[i + 1];
        if (next >= u'0' && next <= u'9') {
            out.append(match.captured(next.unicode() - u'0'));
        } else if (c == u'$' && next == u'&') {
            out.append(match.captured(0));
        } else if (c == u'\\' && (next == u'\\' || next == u'$')) {
            out.append(next);
        } else if (c == u'\\' && next == u't') {
            out.append(u'\t');
        } else if (c == u'\\' && next == u'r') {
            out.append(u'\r');
        } else if (c == u'\\' && next == u'n') {
            out.append(u'\n');
        } else {
            out.append(c);
            continue;
        }
        ++i;
    }
    return out;
}
