#include "text/FindReplaceModule.h"

#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "platform/StyledText.h"
#include "platform/textFunctions.h"
#include "text/textLoop.h"

#include <QElapsedTimer>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <vector>

namespace FindReplaceModule {

int doInStr(const QString &source, const QString &search)
{
    return doInStr(0, source, search);
}

int doInStr(int start, const QString &source, const QString &search)
{
    if (gCaseSensitive)
        return inStrCaseSensitive(start, source, search);
    return InStr(start, source, search);
}

int inStrCaseSensitive(int start, const QString &source, const QString &search)
{
    const int length = int(search.size());
    int candidate = InStr(start, source, search);
    while (candidate > 0) {
        if (QStringView(source).mid(candidate - 1, length) == QStringView(search))
            return candidate;
        candidate = InStr(candidate + length, source, search);
    }
    return 0;
}

void convertFindCodes(bool toCharacters)
{
    const QString paragraph = QStringLiteral("^p");
    const QString tab = QStringLiteral("^t");
    const QString cr(QChar(13));
    const QString tabCharacter(QChar(9));
    if (toCharacters) {
        gFind = ReplaceAll(gFind, paragraph, cr);
        gReplace = ReplaceAll(gReplace, paragraph, cr);
        gFind = ReplaceAll(gFind, tab, tabCharacter);
        gReplace = ReplaceAll(gReplace, tab, tabCharacter);
    } else {
        gFind = ReplaceAll(gFind, cr, paragraph);
        gReplace = ReplaceAll(gReplace, cr, paragraph);
        gFind = ReplaceAll(gFind, tabCharacter, tab);
        gReplace = ReplaceAll(gReplace, tabCharacter, tab);
    }
}

namespace {

// A text of more runs than this shows its progress unasked.
constexpr int kRunsShownUnasked = 101;
// How often the progress window hears of the work.
constexpr int kReportEvery = 25;
// Replacements appended between two looks at the Stop button.
constexpr size_t kBuildStepsPerCheck = 1024;

// One replace-all: the interactive form turns the events, honours Stop and
// may show progress; the quiet form does none of it.
class StyledReplaceAll
{
public:
    StyledReplaceAll(StyledText &styled, const QString &search, const QString &replacement, bool quiet,
                     bool showProgress)
        : m_styled(styled), m_search(search), m_replacement(replacement), m_quiet(quiet),
          m_askedForProgress(showProgress)
    {
    }

    int run()
    {
        const QString text = m_styled.Text();
        const int first = doInStr(text, m_search);
        if (first == 0)
            return 0;

        const int runs = m_styled.StyleRunCount();
        if (!m_quiet) {
            m_loop.emplace(nullptr);
            // A caller's own progress window keeps its title and stays up
            // after this call, so that its Stop still ends the caller's loop.
            const class progressWindow *shown = progressWindow::current();
            const bool callersWindow = shown && shown->inited;
            m_ownProgress = !callersWindow && (m_askedForProgress || runs > kRunsShownUnasked);
            if (m_ownProgress)
                progressWindow()->startProgress(QStringLiteral("Find and Replace"),
                                                QStringLiteral("Initializing..."),
                                                2 * (runs - 1) + CountFields(text, m_search));
        }

        std::vector<int> starts(size_t(std::max(runs, 0)));
        for (int i = 0; i < runs; ++i)
            starts[size_t(i)] = m_styled.StyleRunRange(i).StartPos;

        // The occurrences, left to right and never overlapping, exactly as
        // doInStr steps through the text.
        const int searchLength = int(m_search.size());
        std::vector<int> hits;
        for (int pos = first; pos > 0; pos = doInStr(pos + searchLength, text, m_search)) {
            hits.push_back(pos - 1);
            if (hits.size() % kReportEvery == 0)
                report(QStringLiteral("Found ") + QString::number(hits.size()), kReportEvery);
            if (stopRequested())
                return -1;
        }

        report(QStringLiteral("Calculating..."), 0);
        const std::vector<int> newStarts = shiftedStarts(starts, hits);
        if (stopRequested())
            return -1;

        report(QStringLiteral("Replacing..."), 0);
        const std::optional<QString> replaced = newText(text, hits);
        if (!replaced)
            return -1;

        // From here on nothing stops: the text changes in one assignment.
        m_styled = restyled(*replaced, newStarts);
        if (m_ownProgress) {
            if (class progressWindow *window = progressWindow::current())
                window->stopProgress();
        }
        return int(hits.size());
    }

private:
    // Each report repaints the window, so reports closer together than the
    // eye can follow are gathered into the next one that shows.
    void report(const QString &label, int increment)
    {
        if (!m_ownProgress)
            return;
        m_unreported += increment;
        if (m_sinceReport.isValid() && m_sinceReport.elapsed() < TextLoop::kYieldMilliseconds)
            return;
        if (class progressWindow *window = progressWindow::current())
            window->updateProgress(label, m_unreported);
        m_unreported = 0;
        m_sinceReport.start();
    }

    bool stopRequested() { return m_loop && m_loop->yieldShouldStop(); }

    // Where each run starts in the new text. A run moves by the length change
    // of every occurrence that starts before it or exactly at its first
    // character, so a longer replacement at a run's start lends its first
    // added characters to the run before. A shorter one never pulls a run's
    // start back before the replacement that covers it: only the
    // occurrences are restyled.
    std::vector<int> shiftedStarts(const std::vector<int> &starts, const std::vector<int> &hits)
    {
        const int searchLength = int(m_search.size());
        const int delta = int(m_replacement.size()) - searchLength;
        std::vector<int> moved(starts.size());
        size_t counted = 0;
        for (size_t i = 1; i < starts.size(); ++i) {
            const int start = starts[i];
            while (counted < hits.size() && hits[counted] <= start)
                ++counted;
            int shifted = start + delta * int(counted);
            if (delta < 0 && counted > 0) {
                const int cover = hits[counted - 1];
                if (start < cover + searchLength)
                    shifted = std::max(shifted, cover + delta * int(counted - 1));
            }
            moved[i] = std::max(shifted, moved[i - 1]);
        }
        return moved;
    }

    // The new text in one pass; none when the user stopped meanwhile.
    std::optional<QString> newText(const QString &text, const std::vector<int> &hits)
    {
        const qsizetype searchLength = m_search.size();
        QString result;
        result.reserve(text.size() + qsizetype(hits.size()) * (m_replacement.size() - searchLength));
        const QStringView source(text);
        qsizetype from = 0;
        for (size_t k = 0; k < hits.size(); ++k) {
            result.append(source.mid(from, hits[k] - from));
            result.append(m_replacement);
            from = hits[k] + searchLength;
            if ((k + 1) % kBuildStepsPerCheck == 0 && stopRequested())
                return std::nullopt;
        }
        result.append(source.mid(from));
        if (stopRequested())
            return std::nullopt;
        return result;
    }

    // The saved runs laid over their new ranges of a text built afresh; a
    // run left with no characters is gone. A start that the shift put
    // between the halves of a surrogate pair goes back to the pair's start:
    // a run lends no half character to the run before it.
    StyledText restyled(const QString &text, const std::vector<int> &newStarts)
    {
        StyledText fresh;
        const int runs = int(newStarts.size());
        const int length = int(text.size());
        auto startOf = [&](int run) {
            return run < runs ? int(characterStartIndex(text, std::min(newStarts[size_t(run)], length)))
                              : length;
        };
        for (int i = 0; i < runs; ++i) {
            if (i % kReportEvery == 0)
                report(QStringLiteral("Finalizing... ") + QString::number(i), kReportEvery);
            const int from = startOf(i);
            const int to = startOf(i + 1);
            if (to > from)
                fresh.AppendStyleRun(m_styled.StyleRun(i).withText(text.mid(from, to - from)));
        }
        if (fresh.StyleRunCount() == 0) {
            // Everything went: the empty text keeps the first run's style.
            if (runs > 0)
                fresh.AppendStyleRun(m_styled.StyleRun(0).withText(text));
            else
                fresh.setText(text);
        }
        return fresh;
    }

    StyledText &m_styled;
    const QString &m_search;
    const QString &m_replacement;
    const bool m_quiet;
    const bool m_askedForProgress;
    bool m_ownProgress = false;
    QElapsedTimer m_sinceReport;
    int m_unreported = 0;
    std::optional<TextLoop> m_loop;
};

} // namespace

int fastFindReplace(StyledText &styled, const QString &search, const QString &replacement,
                    const QString &plainText, bool showProgress)
{
    Q_UNUSED(plainText)
    return StyledReplaceAll(styled, search, replacement, false, showProgress).run();
}

int fastFindReplaceQuietly(StyledText &styled, const QString &search, const QString &replacement)
{
    return StyledReplaceAll(styled, search, replacement, true, false).run();
}

} // namespace FindReplaceModule
