/*
 * Finds a needle in UTF-16 text without regard to case. The FoldedFinder constructor folds the
 * needle and lists the characters that can stand at its two ends. matchesIn then scans for
 * positions where both ends fit, comparing the middle through the fold table, and a sink drops
 * overlaps and stops at the wanted count. On x86 the scan runs in blocks of 16 or 8 positions,
 * handing what is left to the next narrower scan. Needles with surrogates, or with too many
 * variants at an end, go through Qt's own search instead.
 */
#include "scriptengine/scriptTextSearch.h"

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QV_SEARCH_X86 1
#endif

namespace {

// Simple case folding of every 16-bit character, and for each folded character
// the others that fold to it ("k", "K" and the Kelvin sign), built once.
struct FoldTables
{
    // Indexed by the character itself, so folding is one array read.
    std::vector<char16_t> fold;
    std::vector<std::pair<char16_t, char16_t>> sources; // (folded, original), sorted

    FoldTables() : fold(0x10000)
    {
        // The counter is wider than 16 bits, since a char16_t would wrap to 0 and never reach the
        // bound.
        for (uint c = 0; c < 0x10000; ++c) {
            const char16_t f = QChar(char16_t(c)).toCaseFolded().unicode();
            fold[c] = f;
            if (f != c)
                sources.emplace_back(f, char16_t(c));
        }
        // variantsOf does a binary search and then reads neighbours, so pairs with the same folded
        // character must lie together.
        std::sort(sources.begin(), sources.end());
    }
};

const FoldTables &tables()
{
    // Filled on first use and shared by every finder.
    static const FoldTables t;
    return t;
}

// Fills out with the characters folding to f; false when there are more than four.
bool variantsOf(char16_t f, char16_t (&out)[4])
{
    const auto &src = tables().sources;
    int n = 0;
    out[n++] = f;
    // Pairing f with 0 finds the first entry for f. For "k" the result is k, K, the Kelvin sign,
    // and k again as filler. The argument must already be folded, since the table is keyed by
    // folded characters.
    auto it = std::lower_bound(src.begin(), src.end(), std::make_pair(f, char16_t(0)));
    for (; it != src.end() && it->first == f; ++it) {
        if (n == 4)
            return false;
        out[n++] = it->second;
    }
    // Spare slots repeat f, so the scans can compare against four values without a count.
    for (int k = n; k < 4; ++k)
        out[k] = out[0];
    return true;
}

inline bool matchesAt(const char16_t *at, const char16_t *folded, qsizetype m, const char16_t *fold)
{
    // Compares just the middle, from 1 to m - 2, because callers have already tested both ends.
    // With one or two characters the loop does not run and the answer is true.
    for (qsizetype k = 1; k + 1 < m; ++k)
        if (fold[at[k]] != folded[k])
            return false;
    return true;
}

inline bool isOneOf(char16_t c, const char16_t (&v)[4])
{
    return c == v[0] || c == v[1] || c == v[2] || c == v[3];
}

// Refers to the finder's arrays and the shared fold table without owning them, so it must not
// outlive the finder.
struct Pattern
{
    qsizetype m;
    const char16_t (&first)[4];
    const char16_t (&last)[4];
    const char16_t *folded;
    const char16_t *fold;
};

// Candidates are positions whose first and last characters fold right; only
// they are compared in full. Each match goes to sink, which returns false to stop.
template <class Sink>
bool scanScalar(const char16_t *s, qsizetype from, qsizetype end, const Pattern &p, Sink &sink)
{
    // Reads up to s[end - 1 + m - 1], so end must leave room for a whole needle. The result is
    // false when the sink asked to stop.
    for (qsizetype i = from; i < end; ++i)
        if (isOneOf(s[i], p.first) && isOneOf(s[i + p.m - 1], p.last) &&
            matchesAt(s + i, p.folded, p.m, p.fold))
            if (!sink(i))
                return false;
    return true;
}

#ifdef QV_SEARCH_X86
// Each candidate is two mask bits (one UTF-16 unit); the full compare
// decides, and the sink may stop the scan.
template <class Sink>
bool checkCandidates(unsigned mask, const char16_t *s, qsizetype i, const Pattern &p, Sink &sink)
{
    while (mask) {
        // Lowest bits come first, so the sink gets positions in rising order, which its overlap
        // test relies on. A mask of 0x30 has its lowest bit at 4, giving position i + 2, and then
        // both bits are cleared.
        const int bit = __builtin_ctz(mask);
        const qsizetype at = i + (bit >> 1);
        if (matchesAt(s + at, p.folded, p.m, p.fold) && !sink(at))
            return false;
        mask &= ~(3u << bit);
    }
    return true;
}

template <class Sink>
bool scanSse2(const char16_t *s, qsizetype from, qsizetype end, const Pattern &p, Sink &sink)
{
    __m128i f[4], l[4];
    for (int k = 0; k < 4; ++k) {
        f[k] = _mm_set1_epi16(short(p.first[k]));
        l[k] = _mm_set1_epi16(short(p.last[k]));
    }
    qsizetype i = from;
    // The whole block must start before end; then the second load, m - 1 further on, stays within
    // the text too.
    for (; i + 8 <= end; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        // Shifted by m - 1, so each lane of b holds the last character of the candidate whose
        // first character is in the same lane of a.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + p.m - 1));
        const __m128i ea = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, f[0]), _mm_cmpeq_epi16(a, f[1])),
                                        _mm_or_si128(_mm_cmpeq_epi16(a, f[2]), _mm_cmpeq_epi16(a, f[3])));
        const __m128i eb = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(b, l[0]), _mm_cmpeq_epi16(b, l[1])),
                                        _mm_or_si128(_mm_cmpeq_epi16(b, l[2]), _mm_cmpeq_epi16(b, l[3])));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(ea, eb)));
        if (!checkCandidates(mask, s, i, p, sink))
            return false;
    }
    // Fewer than eight starts are left, and these are tested one by one.
    return scanScalar(s, i, end, p, sink);
}

// The attribute lets this function use AVX2 while the rest is built for plainer processors, so it
// may be called only after haveAvx2 has said yes.
template <class Sink>
__attribute__((target("avx2"))) bool scanAvx2(const char16_t *s, qsizetype from, qsizetype end,
                                              const Pattern &p, Sink &sink)
{
    __m256i f[4], l[4];
    for (int k = 0; k < 4; ++k) {
        f[k] = _mm256_set1_epi16(short(p.first[k]));
        l[k] = _mm256_set1_epi16(short(p.last[k]));
    }
    qsizetype i = from;
    for (; i + 16 <= end; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i + p.m - 1));
        const __m256i ea =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(a, f[0]), _mm256_cmpeq_epi16(a, f[1])),
                            _mm256_or_si256(_mm256_cmpeq_epi16(a, f[2]), _mm256_cmpeq_epi16(a, f[3])));
        const __m256i eb =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(b, l[0]), _mm256_cmpeq_epi16(b, l[1])),
                            _mm256_or_si256(_mm256_cmpeq_epi16(b, l[2]), _mm256_cmpeq_epi16(b, l[3])));
        unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(ea, eb)));
        if (!checkCandidates(mask, s, i, p, sink))
            return false;
    }
    return scanSse2(s, i, end, p, sink);
}

bool haveAvx2()
{
    // The processor is asked once and the answer kept.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

template <class Sink>
void scan(const char16_t *s, qsizetype from, qsizetype end, const Pattern &p, Sink &sink)
{
#ifdef QV_SEARCH_X86
    if (haveAvx2())
        scanAvx2(s, from, end, p, sink);
    else
        scanSse2(s, from, end, p, sink);
#else
    scanScalar(s, from, end, p, sink);
#endif
}

} // namespace

FoldedFinder::FoldedFinder(QStringView needle) : needle_(needle.toString())
{
    const auto &fold = tables().fold;
    folded_.resize(needle_.size());
    for (qsizetype k = 0; k < needle_.size(); ++k) {
        const char16_t c = needle_[k].unicode();
        if (QChar::isSurrogate(c))
            general_ = true;
        folded_[k] = QChar(fold[c]);
    }
    // An empty needle has no front or back to look up; matchesIn returns before the arrays would
    // be used.
    if (!general_ && !needle_.isEmpty())
        general_ =
            !variantsOf(folded_.front().unicode(), first_) || !variantsOf(folded_.back().unicode(), last_);
}

qsizetype FoldedFinder::indexIn(QStringView text, qsizetype from, qsizetype to) const
{
    // Stays -1 when matchesIn writes nothing.
    qsizetype found = -1;
    matchesIn(text, from, to, &found, 1);
    return found;
}

int FoldedFinder::matchesIn(QStringView text, qsizetype from, qsizetype to, qsizetype *out, int max) const
{
    const qsizetype m = needle_.size();
    if (from < 0)
        from = 0;
    // With 10 characters of text and a needle of 3, the last start is 7 and end is 8. A needle
    // longer than the text gives an end of 0 or less, so the check below returns 0.
    const qsizetype end = std::min(to, text.size() - m + 1); // starts before end
    if (from >= end || m == 0 || max < 1)
        return 0;
    int count = 0;
    if (general_) {
        // Cut where a match at the last permitted start would end, so the search does not run on
        // through the rest of a long text.
        const QStringView window = text.left(end + m - 1);
        for (qsizetype at;
             count < max && (at = window.indexOf(needle_, from, Qt::CaseInsensitive)) >= 0 && at < end;
             from = at + m)
            out[count++] = at;
        return count;
    }
    const Pattern pattern{m, first_, last_, reinterpret_cast<const char16_t *>(folded_.utf16()),
                          tables().fold.data()};
    qsizetype next = from;
    // The scans also report overlapping matches. For "aa" in "aaaa" they offer 0, 1 and 2: 0 is
    // taken and next becomes 2, 1 is skipped, 2 is taken. Returning false once max is reached
    // keeps the writes within out.
    auto sink = [&](qsizetype at) {
        if (at < next)
            return true;
        out[count++] = at;
        next = at + m;
        return count < max;
    };
    scan(text.utf16(), from, end, pattern, sink);
    return count;
}
