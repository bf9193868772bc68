#include "platform/StyledText.h"

#include "platform/RuntimeException.h"

#include <algorithm>
#include <optional>

void StyledText::setText(const QString &text)
{
    ::StyleRun style = m_styles.empty() ? ::StyleRun() : m_styles.front();
    m_text = text;
    m_starts.assign(1, 0);
    m_styles.assign(1, style);
}

::StyleRun StyledText::StyleRun(int index) const
{
    const Range range = StyleRunRange(index);
    return m_styles[size_t(index)].withText(m_text.mid(range.StartPos, range.Length));
}

::StyleRun StyledText::StyleRunStyle(int index) const
{
    StyleRunRange(index); // the same bounds check
    return m_styles[size_t(index)];
}

Range StyledText::StyleRunRange(int index) const
{
    if (index < 0 || index >= StyleRunCount())
        throw OutOfBoundsException(QStringLiteral("Style run %1 of %2").arg(index).arg(StyleRunCount()));
    const int start = m_starts[size_t(index)];
    return {start, runEnd(index) - start};
}

void StyledText::AppendStyleRun(const ::StyleRun &run)
{
    m_starts.push_back(Length());
    m_styles.push_back(run.withText(QString()));
    m_text.append(run.Text());
}

void StyledText::AppendStyledText(const StyledText &other)
{
    const int offset = Length();
    m_text.append(other.m_text);
    for (int start : other.m_starts)
        m_starts.push_back(start + offset);
    m_styles.insert(m_styles.end(), other.m_styles.begin(), other.m_styles.end());
}

int StyledText::runEnd(int index) const
{
    return size_t(index) + 1 < m_starts.size() ? m_starts[size_t(index) + 1] : Length();
}

int StyledText::RunIndexAt(int pos) const
{
    if (pos < 0 || pos >= Length())
        return -1;
    // The last run starting at or before pos; an empty run there would end
    // where the next begins, which is after pos, so this run holds pos.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    return int(after - m_starts.begin()) - 1;
}

::StyleRun StyledText::styleAt(int pos) const
{
    if (m_styles.empty())
        return {};
    const int index = RunIndexAt(std::max(0, pos));
    return index >= 0 ? m_styles[size_t(index)] : (Length() == 0 ? m_styles.front() : m_styles.back());
}

void StyledText::splitAt(int pos)
{
    const int index = RunIndexAt(pos);
    if (index < 0 || m_starts[size_t(index)] == pos)
        return;
    m_starts.insert(m_starts.begin() + index + 1, pos);
    m_styles.insert(m_styles.begin() + index + 1, m_styles[size_t(index)]);
}

template <typename Setter> void StyledText::setAttribute(int start, int length, Setter set)
{
    if (length <= 0)
        return;
    if (m_text.isEmpty()) {
        if (m_styles.empty()) {
            m_starts.push_back(0);
            m_styles.emplace_back();
        }
        for (::StyleRun &style : m_styles)
            set(style);
        return;
    }
    const int from = std::max(0, start);
    const int to = int(std::min<qint64>(qint64(start) + length, Length()));
    if (from >= to)
        return;
    splitAt(from);
    splitAt(to);
    const auto first = std::lower_bound(m_starts.begin(), m_starts.end(), from) - m_starts.begin();
    for (size_t i = size_t(first); i < m_starts.size() && m_starts[i] < to; ++i)
        set(m_styles[i]);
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

void StyledText::replaceText(int start, int length, const QString &text, const ::StyleRun &style)
{
    const int from = std::clamp(start, 0, Length());
    const int to = int(std::clamp<qint64>(qint64(from) + std::max(0, length), from, Length()));
    const int added = int(text.size());
    const int shift = added - (to - from);
    const ::StyleRun inserted = style.withText(QString());
    const size_t count = m_starts.size();

    // Runs beginning before the edit stay; the one the edit begins in is cut
    // short by whatever start follows it.
    const size_t kept = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), from) - m_starts.begin());
    // The first run reaching past the edit; everything from it on survives.
    size_t survivor = kept > 0 ? kept - 1 : 0;
    while (survivor < count && runEnd(int(survivor)) <= to)
        ++survivor;

    std::vector<int> midStarts;
    std::vector<::StyleRun> midStyles;
    std::optional<::StyleRun> back;
    if (kept > 0)
        back = m_styles[kept - 1];
    if (added > 0 && !(back && back->sameStyle(inserted))) {
        midStarts.push_back(from);
        midStyles.push_back(inserted);
        back = inserted;
    }
    size_t tail = survivor;
    if (survivor < count) {
        // At the seam, equal styles join.
        const bool joins = back && back->sameStyle(m_styles[survivor]);
        if (survivor + 1 == kept) {
            // The run the edit began in goes on after it.
            if (!joins) {
                midStarts.push_back(to + shift);
                midStyles.push_back(m_styles[survivor]);
            }
            tail = survivor + 1;
        } else if (joins) {
            tail = survivor + 1;
        }
    }
    const size_t first = std::max(kept, std::min(tail, count));
    for (size_t i = first; i < count; ++i)
        m_starts[i] = std::max(m_starts[i], to) + shift;
    const auto eraseTo = std::max(kept, tail);
    m_starts.erase(m_starts.begin() + kept, m_starts.begin() + eraseTo);
    m_styles.erase(m_styles.begin() + kept, m_styles.begin() + eraseTo);
    m_starts.insert(m_starts.begin() + kept, midStarts.begin(), midStarts.end());
    m_styles.insert(m_styles.begin() + kept, std::make_move_iterator(midStyles.begin()),
                    std::make_move_iterator(midStyles.end()));
    if (m_starts.empty()) {
        m_starts.push_back(0);
        m_styles.push_back(inserted);
    }
    m_text.replace(from, to - from, text);
}

void StyledText::insertStyledText(int pos, const StyledText &other)
{
    if (other.m_starts.empty())
        return;
    const int at = std::clamp(pos, 0, Length());
    if (m_starts.empty() || (m_text.isEmpty() && at == 0)) {
        m_starts.clear();
        m_styles.clear();
    } else {
        splitAt(at);
    }
    const auto index = std::lower_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin();
    // Empty runs at pos stay before the inserted ones.
    auto first = m_starts.begin() + index;
    while (first != m_starts.end() && *first == at && runEnd(int(first - m_starts.begin())) == at)
        ++first;
    const auto k = first - m_starts.begin();
    const int added = other.Length();
    for (auto it = m_starts.begin() + k; it != m_starts.end(); ++it)
        *it += added;
    std::vector<int> shifted;
    shifted.reserve(other.m_starts.size());
    for (int start : other.m_starts)
        shifted.push_back(start + at);
    m_starts.insert(m_starts.begin() + k, shifted.begin(), shifted.end());
    m_styles.insert(m_styles.begin() + k, other.m_styles.begin(), other.m_styles.end());
    m_text.insert(at, other.m_text);
}

bool StyledText::operator==(const StyledText &other) const
{
    if (m_text != other.m_text || m_starts != other.m_starts)
        return false;
    for (size_t i = 0; i < m_styles.size(); ++i) {
        if (!m_styles[i].sameStyle(other.m_styles[i]))
            return false;
    }
    return true;
}
