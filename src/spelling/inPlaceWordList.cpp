#include "spelling/inPlaceWordList.h"

#include <bit>
#include <limits>
#include <QChar>

namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Folding leaves ASCII as it is but for its capitals, so the words of an
// English list need no look-up in the Unicode tables.
char32_t folded(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return QChar::toCaseFolded(c);
}

// The code points of a text, a surrogate pair taken whole.
template <typename F> void forEachCodePoint(QStringView text, F &&f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        f(c);
    }
}

} // namespace

inPlaceWordList::inPlaceWordList(QString text) : m_text(std::move(text))
{
    // Offsets are stored in 32 bits; a text beyond that is no word list.
    if (m_text.size() >= qsizetype(std::numeric_limits<quint32>::max()))
        m_text.clear();
    const QStringView all(m_text);
    const char16_t *const p = all.utf16();
    const qsizetype n = all.size();
    qsizetype lines = 1;
    for (qsizetype i = 0; i < n; ++i)
        lines += p[i] == u'\r' || p[i] == u'\n' ? 1 : 0;
    // At most half full, so a search ends within a few slots.
    m_slots.assign(std::bit_ceil(size_t(lines) * 2), 0);
    // Each line's key ends at its first TAB; what follows is passed over.
    qsizetype start = 0;
    while (start <= n) {
        qsizetype i = start;
        while (i < n && p[i] != u'\t' && p[i] != u'\r' && p[i] != u'\n')
            ++i;
        insert(start, all.mid(start, i - start));
        while (i < n && p[i] != u'\r' && p[i] != u'\n')
            ++i;
        if (i + 1 < n && p[i] == u'\r' && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
}

QStringView inPlaceWordList::lineAt(quint32 slot) const
{
    const QStringView rest = QStringView(m_text).mid(slot - 1);
    qsizetype end = 0;
    while (end < rest.size() && !isLineEnd(rest.at(end)))
        ++end;
    return rest.left(end);
}

QStringView inPlaceWordList::keyAt(quint32 slot) const
{
    // The first field alone: a search looks at a line's key, never at the
    // rest of it, which in a phonetic index runs to hundreds of words.
    const QStringView rest = QStringView(m_text).mid(slot - 1);
    qsizetype end = 0;
    while (end < rest.size() && rest.at(end) != QLatin1Char('\t') && !isLineEnd(rest.at(end)))
        ++end;
    return rest.left(end);
}

void inPlaceWordList::insert(qsizetype lineStart, QStringView key)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = foldedHash(key) & mask;; i = (i + 1) & mask) {
        quint32 &slot = m_slots[i];
        if (slot == 0) {
            slot = quint32(lineStart + 1);
            ++m_lines;
            return;
        }
        if (foldedEqual(keyAt(slot), key)) {
            slot = quint32(lineStart + 1);
            return;
        }
    }
}

QStringView inPlaceWordList::find(QStringView key) const
{
    if (m_slots.empty())
        return {};
    const size_t mask = m_slots.size() - 1;
    for (size_t i = foldedHash(key) & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots[i];
        if (slot == 0)
            return {};
        if (foldedEqual(keyAt(slot), key)) {
            const QStringView line = lineAt(slot);
            return line.isNull() ? QStringView(u"") : line;
        }
    }
}

QStringView inPlaceWordList::firstField(QStringView line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.left(tab);
}

QStringView inPlaceWordList::secondField(QStringView line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {};
    const QStringView rest = line.mid(tab + 1);
    const qsizetype next = rest.indexOf(QLatin1Char('\t'));
    return next < 0 ? rest : rest.left(next);
}

bool inPlaceWordList::foldedEqual(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Folding keeps a code point in the same number of units, so equal texts
    // have equal lengths and can be compared unit by unit where they agree.
    const qsizetype n = a.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t x = a.at(i).unicode();
        char32_t y = b.at(i).unicode();
        if (x == y && !QChar::isHighSurrogate(x))
            continue;
        if (QChar::isHighSurrogate(x) && i + 1 < n) {
            x = QChar::surrogateToUcs4(char16_t(x), a.at(i + 1).unicode());
            y = QChar::isHighSurrogate(y) ? QChar::surrogateToUcs4(char16_t(y), b.at(i + 1).unicode()) : y;
            ++i;
        }
        if (folded(x) != folded(y))
            return false;
    }
    return true;
}

size_t inPlaceWordList::foldedHash(QStringView text)
{
    // FNV-1a over the folded code points.
    quint64 h = 14695981039346656037ull;
    forEachCodePoint(text, [&](char32_t c) {
        h ^= folded(c);
        h *= 1099511628211ull;
    });
    return size_t(h ^ (h >> 29));
}
