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
    std::vector<char16_t> fold;
    std::vector<std::pair<char16_t, char16_t>> sources; // (folded, original), sorted

    FoldTables() : fold(0x10000)
    {
        for (uint c = 0; c < 0x10000; ++c) {
            const char16_t f = QChar(char16_t(c)).toCaseFolded().unicode();
            fold[c] = f;
            if (f != c)
                sources.emplace_back(f, char16_t(c));
        }
        std::sort(sources.begin(), sources.end());
    }
};

const FoldTables &tables()
{
    static const FoldTables t;
    return t;
}

// Fills out with the characters folding to f; false when there are more than four.
bool variantsOf(char16_t f, char16_t (&out)[4])
{
    const auto &src = tables().sources;
    int n = 0;
    out[n++] = f;
    auto it = std::lower_bound(src.begin(), src.end(), std::make_pair(f, char16_t(0)));
    for (; it != src.end() && it->first == f; ++it) {
        if (n == 4)
            return false;
        out[n++] = it->second;
    }
    for (int k = n; k < 4; ++k)
        out[k] = out[0];
    return true;
}

inline bool matchesAt(const char16_t *at, const char16_t *folded, qsizetype m, const char16_t *fold)
{
    for (qsizetype k = 1; k + 1 < m; ++k)
        if (fold[at[k]] != folded[k])
            return false;
    return true;
}

inline bool isOneOf(char16_t c, const char16_t (&v)[4])
{
    return c == v[0] || c == v[1] || c == v[2] || c == v[3];
}

// Candidates are positions whose first and last characters fold right; only
// they are compared in full.
qsizetype scanScalar(const char16_t *s, qsizetype from, qsizetype end, qsizetype m,
                     const char16_t (&first)[4], const char16_t (&last)[4], const char16_t *folded,
                     const char16_t *fold)
{
    for (qsizetype i = from; i < end; ++i)
        if (isOneOf(s[i], first) && isOneOf(s[i + m - 1], last) && matchesAt(s + i, folded, m, fold))
            return i;
    return -1;
}

#ifdef QV_SEARCH_X86
qsizetype scanSse2(const char16_t *s, qsizetype from, qsizetype end, qsizetype m, const char16_t (&first)[4],
                   const char16_t (&last)[4], const char16_t *folded, const char16_t *fold)
{
    __m128i f[4], l[4];
    for (int k = 0; k < 4; ++k) {
        f[k] = _mm_set1_epi16(short(first[k]));
        l[k] = _mm_set1_epi16(short(last[k]));
    }
    qsizetype i = from;
    for (; i + 8 <= end; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + m - 1));
        const __m128i ea = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, f[0]), _mm_cmpeq_epi16(a, f[1])),
                                        _mm_or_si128(_mm_cmpeq_epi16(a, f[2]), _mm_cmpeq_epi16(a, f[3])));
        const __m128i eb = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(b, l[0]), _mm_cmpeq_epi16(b, l[1])),
                                        _mm_or_si128(_mm_cmpeq_epi16(b, l[2]), _mm_cmpeq_epi16(b, l[3])));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(ea, eb)));
        while (mask) {
            const qsizetype at = i + (__builtin_ctz(mask) >> 1);
            if (matchesAt(s + at, folded, m, fold))
                return at;
            mask &= ~(3u << (__builtin_ctz(mask) & ~1));
        }
    }
    return scanScalar(s, i, end, m, first, last, folded, fold);
}

__attribute__((target("avx2"))) qsizetype scanAvx2(const char16_t *s, qsizetype from, qsizetype end,
                                                   qsizetype m, const char16_t (&first)[4],
                                                   const char16_t (&last)[4], const char16_t *folded,
                                                   const char16_t *fold)
{
    __m256i f[4], l[4];
    for (int k = 0; k < 4; ++k) {
        f[k] = _mm256_set1_epi16(short(first[k]));
        l[k] = _mm256_set1_epi16(short(last[k]));
    }
    qsizetype i = from;
    for (; i + 16 <= end; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i + m - 1));
        const __m256i ea =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(a, f[0]), _mm256_cmpeq_epi16(a, f[1])),
                            _mm256_or_si256(_mm256_cmpeq_epi16(a, f[2]), _mm256_cmpeq_epi16(a, f[3])));
        const __m256i eb =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(b, l[0]), _mm256_cmpeq_epi16(b, l[1])),
                            _mm256_or_si256(_mm256_cmpeq_epi16(b, l[2]), _mm256_cmpeq_epi16(b, l[3])));
        unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(ea, eb)));
        while (mask) {
            const qsizetype at = i + (__builtin_ctz(mask) >> 1);
            if (matchesAt(s + at, folded, m, fold))
                return at;
            mask &= ~(3u << (__builtin_ctz(mask) & ~1));
        }
    }
    return scanSse2(s, i, end, m, first, last, folded, fold);
}

bool haveAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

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
    if (!general_ && !needle_.isEmpty())
        general_ =
            !variantsOf(folded_.front().unicode(), first_) || !variantsOf(folded_.back().unicode(), last_);
}

qsizetype FoldedFinder::indexIn(QStringView text, qsizetype from, qsizetype to) const
{
    const qsizetype m = needle_.size();
    if (from < 0)
        from = 0;
    const qsizetype end = std::min(to, text.size() - m + 1); // starts before end
    if (from >= end)
        return m == 0 && from <= text.size() && from <= to ? from : -1;
    if (m == 0)
        return from;
    if (general_) {
        const qsizetype at = text.left(end + m - 1).indexOf(needle_, from, Qt::CaseInsensitive);
        return at >= 0 && at < end ? at : -1;
    }
    const char16_t *s = text.utf16();
    const auto *folded = reinterpret_cast<const char16_t *>(folded_.utf16());
    const char16_t *fold = tables().fold.data();
#ifdef QV_SEARCH_X86
    if (haveAvx2())
        return scanAvx2(s, from, end, m, first_, last_, folded, fold);
    return scanSse2(s, from, end, m, first_, last_, folded, fold);
#else
    return scanScalar(s, from, end, m, first_, last_, folded, fold);
#endif
}
