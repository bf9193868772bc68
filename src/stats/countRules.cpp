#include "stats/countRules.h"

#include <cmath>
#include <limits>

namespace countRules {

namespace {

constexpr char16_t kLineEnd = 13;
constexpr int kDefaultWordsPerPage = 250;

bool isPeriod(char16_t c)
{
    // Question and exclamation marks end sentences as periods do.
    return c == u'.' || c == u'?' || c == u'!';
}

// Three halvings of a run of n line ends (each joining pairs, left to right).
int joinedLineEnds(int n)
{
    for (int pass = 0; pass < 3; ++pass)
        n = (n + 1) / 2;
    return n;
}

// Three passes turning each "..." of a run of n periods into one.
int joinedPeriods(int n)
{
    for (int pass = 0; pass < 3; ++pass)
        n -= 2 * (n / 3);
    return n;
}

// One more than the blanks and line ends that separate words, once runs of
// blanks are one blank, runs of line ends are joined in three halving
// passes and each " - " (found left to right, not overlapping) is a blank.
int words(QStringView t)
{
    if (t.isEmpty())
        return 0;
    qint64 blanks = 0;
    qint64 lineEnds = 0;
    int lineEndRun = 0;
    bool lastBlank = false;
    // How much of " - " the blank-collapsed text has just shown: 0 none,
    // 1 the blank, 2 the blank and the hyphen.
    int dash = 0;
    for (const QChar ch : t) {
        const char16_t c = ch.unicode();
        if (c == kLineEnd) {
            ++lineEndRun;
        } else if (lineEndRun > 0) {
            lineEnds += joinedLineEnds(lineEndRun);
            lineEndRun = 0;
        }
        if (c == u' ') {
            if (lastBlank)
                continue; // part of a run that is one blank
            lastBlank = true;
            ++blanks;
            if (dash == 2) {
                // " - " becomes " ": one blank fewer, and the search goes on
                // after the whole match.
                --blanks;
                dash = 0;
            } else {
                dash = 1;
            }
            continue;
        }
        lastBlank = false;
        dash = (dash == 1 && c == u'-') ? 2 : 0;
    }
    if (lineEndRun > 0)
        lineEnds += joinedLineEnds(lineEndRun);
    const qint64 n = 1 + blanks + lineEnds;
    return int(qMin<qint64>(n, std::numeric_limits<int>::max()));
}

// One more than the periods left once "?" and "!" are periods, each ". . ."
// (left to right, not overlapping) is one period, and each run of periods
// has had "..." joined into "." in three passes.
int sentences(QStringView t)
{
    if (t.isEmpty())
        return 0;
    const qsizetype n = t.size();
    const auto at = [t](qsizetype i) {
        const char16_t c = t.at(i).unicode();
        return isPeriod(c) ? u'.' : c;
    };
    qint64 periods = 0;
    int run = 0;
    const auto take = [&](char16_t c) {
        if (c == u'.') {
            ++run;
        } else if (run > 0) {
            periods += joinedPeriods(run);
            run = 0;
        }
    };
    for (qsizetype i = 0; i < n;) {
        if (i + 4 < n && at(i) == u'.' && at(i + 1) == u' ' && at(i + 2) == u'.' && at(i + 3) == u' ' &&
            at(i + 4) == u'.') {
            take(u'.');
            i += 5;
        } else {
            take(at(i));
            ++i;
        }
    }
    take(0);
    const qint64 result = 1 + periods;
    return int(qMin<qint64>(result, std::numeric_limits<int>::max()));
}

int paragraphs(QStringView t)
{
    if (t.isEmpty())
        return 0;
    return int(1 + t.count(QChar(kLineEnd)));
}

} // namespace

Kind kindOf(QStringView name)
{
    if (name.compare(u"C", Qt::CaseInsensitive) == 0)
        return Kind::Characters;
    if (name.compare(u"L", Qt::CaseInsensitive) == 0)
        return Kind::Paragraphs;
    if (name.compare(u"QW", Qt::CaseInsensitive) == 0)
        return Kind::QuickWords;
    if (name.compare(u"W", Qt::CaseInsensitive) == 0)
        return Kind::Words;
    if (name.compare(u"S", Qt::CaseInsensitive) == 0)
        return Kind::Sentences;
    return Kind::Unknown;
}

QStringView trimmed(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    return text.sliced(from, to - from);
}

int codePoints(QStringView text)
{
    qsizetype pairs = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            ++pairs;
            ++i;
        }
    }
    return int(n - pairs);
}

int count(Kind kind, QStringView text)
{
    switch (kind) {
    case Kind::Characters:
        return codePoints(trimmed(text));
    case Kind::Paragraphs:
        return paragraphs(trimmed(text));
    case Kind::QuickWords:
        return codePoints(text) / 6;
    case Kind::Words:
        return words(trimmed(text));
    case Kind::Sentences:
        return sentences(trimmed(text));
    case Kind::Unknown:
        break;
    }
    return 0;
}

int pageEstimate(int words, int wordsPerPage)
{
    if (wordsPerPage < 1)
        wordsPerPage = kDefaultWordsPerPage;
    if (words <= 0)
        return 0;
    return int(std::ceil(double(words) / double(wordsPerPage)));
}

} // namespace countRules
