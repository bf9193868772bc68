/*
 * Keeps characters and formatting in step: one string, and two parallel lists holding each run's
 * start and its attributes without text. A run's end is not stored; it is the next start, or the
 * text's length for the last run, so appends and edits work out positions before they change the
 * string. Starts never decrease, which the binary searches need. Range setters split runs at the
 * edges and restyle what lies between, while replaceText and insertStyledText rebuild the lists
 * around the edit and shift the later starts.
 */
#include "platform/StyledText.h"

#include "platform/RuntimeException.h"

#include <algorithm>
#include <optional>

void StyledText::setText(const QString &text)
{
    ::StyleRun style = m_runs->styles.empty() ? ::StyleRun() : m_runs->styles.front();
    m_text = text;
    // Even an empty text gets one run here, which is where its style is kept.
    m_runs->starts.assign(1, 0);
    m_runs->styles.assign(1, style);
}

::StyleRun StyledText::StyleRun(int index) const
{
    // Throws on a bad index before the lists are read.
    const Range range = StyleRunRange(index);
    return m_runs->styles[size_t(index)].withText(m_text.mid(range.StartPos, range.Length));
}

::StyleRun StyledText::StyleRunStyle(int index) const
{
    StyleRunRange(index); // the same bounds check
    return m_runs->styles[size_t(index)];
}

Range StyledText::StyleRunRange(int index) const
{
    if (index < 0 || index >= StyleRunCount())
        throw OutOfBoundsException(QStringLiteral("Style run %1 of %2").arg(index).arg(StyleRunCount()));
    const int start = m_runs->starts[size_t(index)];
    // An empty run gives length 0, since the next run starts where it does.
    return {start, runEnd(index) - start};
}

void StyledText::AppendStyleRun(const ::StyleRun &run)
{
    // The start is the length before the append, so this comes before the text grows.
    m_runs->starts.push_back(Length());
    m_runs->styles.push_back(run.withText(QString()));
    m_text.append(run.Text());
}

void StyledText::AppendStyledText(const StyledText &other)
{
    // The other text's starts count from its own beginning; this moves them behind the present
    // characters.
    const int offset = Length();
    m_text.append(other.m_text);
    for (int start : other.m_runs->starts)
        m_runs->starts.push_back(start + offset);
    m_runs->styles.insert(m_runs->styles.end(), other.m_runs->styles.begin(), other.m_runs->styles.end());
}

int StyledText::runEnd(int index) const
{
    return size_t(index) + 1 < m_runs->starts.size() ? m_runs->starts[size_t(index) + 1] : Length();
}

// With starts 0, 5, 5, 8 and pos 5, the search stops at the 8, index 3, and the answer is run 2;
// run 1 is empty and is passed over.
int StyledText::RunIndexAt(int pos) const
{
    if (pos < 0 || pos >= Length())
        return -1;
    // The last run starting at or before pos; an empty run there would end
    // where the next begins, which is after pos, so this run holds pos.
    const auto after = std::upper_bound(m_runs->starts.begin(), m_runs->starts.end(), pos);
    return int(after - m_runs->starts.begin()) - 1;
}

::StyleRun StyledText::styleAt(int pos) const
{
    if (m_runs->styles.empty())
        return {};
    // A negative position counts as 0. The index is then -1 only at or past the end, or in an
    // empty text.
    const int index = RunIndexAt(std::max(0, pos));
    return index >= 0 ? m_runs->styles[size_t(index)]
                      : (Length() == 0 ? m_runs->styles.front() : m_runs->styles.back());
}

// Makes a run begin at pos by giving the second half a copy of the attributes. Does nothing where
// a run already begins, or at the end of the text, so no empty run arises.
void StyledText::splitAt(int pos)
{
    const int index = RunIndexAt(pos);
    if (index < 0 || m_runs->starts[size_t(index)] == pos)
        return;
    m_runs->starts.insert(m_runs->starts.begin() + index + 1, pos);
    m_runs->styles.insert(m_runs->styles.begin() + index + 1, m_runs->styles[size_t(index)]);
}

// Applies set to every run in the range. With 20 characters, starts 0 and 10, and a range of 8
// from 4, the splits give 0, 4, 10, 12 and the runs at 4 and 10 are changed. Equal neighbours are
// not merged afterwards.
template <typename Setter> void StyledText::setAttribute(int start, int length, Setter set)
{
    if (length <= 0)
        return;
    if (m_text.isEmpty()) {
        // A text that never had a run needs one to hold the style.
        if (m_runs->styles.empty()) {
            m_runs->starts.push_back(0);
            m_runs->styles.emplace_back();
        }
        for (::StyleRun &style : m_runs->styles)
            set(style);
        return;
    }
    const int from = std::max(0, start);
    // Added in 64 bits, so a huge length meaning "to the end" cannot overflow.
    const int to = int(std::min<qint64>(qint64(start) + length, Length()));
    if (from >= to)
        return;
    splitAt(from);
    splitAt(to);
    // Looked up after both splits, because they shift the indexes.
    const auto first =
        std::lower_bound(m_runs->starts.begin(), m_runs->starts.end(), from) - m_runs->starts.begin();
    for (size_t i = size_t(first); i < m_runs->starts.size() && m_runs->starts[i] < to; ++i)
        set(m_runs->styles[i]);
}

void StyledText::setBold(int start, int length, bool value)
{
    setAttribute(start, length, [value](::StyleRun &s) { s.setBold(value); });
}

void StyledText::setItalic(int start, int length, bool value)
{
    setAttribute(start, length, [value](::StyleRun &s) { s.setItalic(value); });
}

void StyledText::setUnderline(int start, int length, bool value)
{
    setAttribute(start, length, [value](::StyleRun &s) { s.setUnderline(value); });
}

void StyledText::setFont(int start, int length, const QString &value)
{
    setAttribute(start, length, [&value](::StyleRun &s) { s.setFont(value); });
}

void StyledText::setSize(int start, int length, int value)
{
    setAttribute(start, length, [value](::StyleRun &s) { s.setSize(value); });
}

void StyledText::setTextColor(int start, int length, const Color &value)
{
    setAttribute(start, length, [&value](::StyleRun &s) { s.setTextColor(value); });
}

// Works out which runs stay, which go and which are new before touching the lists. Replacing
// characters 2 to 4 of a ten-character text with starts 0 and 5 by three characters of another
// style gives starts 0, 2, 5, 6.
void StyledText::replaceText(int start, int length, const QString &text, const ::StyleRun &style)
{
    const int from = std::clamp(start, 0, Length());
    const int to = int(std::clamp<qint64>(qint64(from) + std::max(0, length), from, Length()));
    const int added = int(text.size());
    const int shift = added - (to - from);
    const ::StyleRun inserted = style.withText(QString());
    const size_t count = m_runs->starts.size();

    // Runs beginning before the edit stay; the one the edit begins in is cut
    // short by whatever start follows it.
    const size_t kept =
        size_t(std::lower_bound(m_runs->starts.begin(), m_runs->starts.end(), from) - m_runs->starts.begin());
    // The first run reaching past the edit; everything from it on survives.
    size_t survivor = kept > 0 ? kept - 1 : 0;
    // The scan begins one run back, because the run holding the start of the edit may also reach
    // past its end.
    while (survivor < count && runEnd(int(survivor)) <= to)
        ++survivor;

    std::vector<int> midStarts;
    std::vector<::StyleRun> midStyles;
    std::optional<::StyleRun> back;
    if (kept > 0)
        back = m_runs->styles[kept - 1];
    // With no new characters, or a run before them in the same style, no run is added; that run
    // simply grows.
    if (added > 0 && !(back && back->sameStyle(inserted))) {
        midStarts.push_back(from);
        midStyles.push_back(inserted);
        back = inserted;
    }
    size_t tail = survivor;
    if (survivor < count) {
        // At the seam, equal styles join.
        const bool joins = back && back->sameStyle(m_runs->styles[survivor]);
        if (survivor + 1 == kept) {
            // The run the edit began in goes on after it.
            if (!joins) {
                // The rest of a run cut in two starts right after the inserted characters.
                midStarts.push_back(to + shift);
                midStyles.push_back(m_runs->styles[survivor]);
            }
            tail = survivor + 1;
        } else if (joins) {
            tail = survivor + 1;
        }
    }
    const size_t first = std::max(kept, std::min(tail, count));
    // A survivor that began inside the replaced span is first raised to its end. Replacing 2 to 6
    // by one character moves a start of 4 to 6 - 3 = 3.
    for (size_t i = first; i < count; ++i)
        m_runs->starts[i] = std::max(m_runs->starts[i], to) + shift;
    const auto eraseTo = std::max(kept, tail);
    m_runs->starts.erase(m_runs->starts.begin() + kept, m_runs->starts.begin() + eraseTo);
    m_runs->styles.erase(m_runs->styles.begin() + kept, m_runs->styles.begin() + eraseTo);
    m_runs->starts.insert(m_runs->starts.begin() + kept, midStarts.begin(), midStarts.end());
    m_runs->styles.insert(m_runs->styles.begin() + kept, std::make_move_iterator(midStyles.begin()),
                          std::make_move_iterator(midStyles.end()));
    // When no run is left, an empty one keeps the given style for later text.
    if (m_runs->starts.empty()) {
        m_runs->starts.push_back(0);
        m_runs->styles.push_back(inserted);
    }
    // Comes last because runEnd above measures the last run by the old length.
    m_text.replace(from, to - from, text);
}

void StyledText::insertStyledText(int pos, const StyledText &other)
{
    if (other.m_runs->starts.empty())
        return;
    const int at = std::clamp(pos, 0, Length());
    // An empty text gives up its own runs, so its style does not linger as an empty run before the
    // inserted ones.
    if (m_runs->starts.empty() || (m_text.isEmpty() && at == 0)) {
        m_runs->starts.clear();
        m_runs->styles.clear();
    } else {
        splitAt(at);
    }
    const auto index =
        std::lower_bound(m_runs->starts.begin(), m_runs->starts.end(), at) - m_runs->starts.begin();
    // Empty runs at pos stay before the inserted ones.
    auto first = m_runs->starts.begin() + index;
    while (first != m_runs->starts.end() && *first == at && runEnd(int(first - m_runs->starts.begin())) == at)
        ++first;
    const auto k = first - m_runs->starts.begin();
    const int added = other.Length();
    // Starts from k on move right before the new ones go in, so the inserted starts are not
    // shifted twice.
    for (auto it = m_runs->starts.begin() + k; it != m_runs->starts.end(); ++it)
        *it += added;
    std::vector<int> shifted;
    shifted.reserve(other.m_runs->starts.size());
    for (int start : other.m_runs->starts)
        shifted.push_back(start + at);
    m_runs->starts.insert(m_runs->starts.begin() + k, shifted.begin(), shifted.end());
    m_runs->styles.insert(m_runs->styles.begin() + k, other.m_runs->styles.begin(),
                          other.m_runs->styles.end());
    m_text.insert(at, other.m_text);
}

bool StyledText::operator==(const StyledText &other) const
{
    if (m_text != other.m_text || m_runs->starts != other.m_runs->starts)
        return false;
    // Equal starts mean equally many runs, so one index serves both lists.
    for (size_t i = 0; i < m_runs->styles.size(); ++i) {
        if (!m_runs->styles[i].sameStyle(other.m_runs->styles[i]))
            return false;
    }
    return true;
}
