// Byte-level helpers shared by the passes: ASCII case folding, window tests and fast searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brevitor::engine::scan {

// Only 'A'-'Z' fold; every other byte (accented letters included) stays as it is.
inline std::uint8_t Fold(std::uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c | 0x20) : c; }

inline bool IsAsciiLetter(std::uint8_t c) { return static_cast<std::uint8_t>((c | 0x20) - 'a') < 26; }

// Space, tab, line feed, form feed, carriage return.
inline bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// True when the lower-case text stands at p: the bytes p .. p+len-1 exist below end and, folded, equal it.
inline bool Stands(const std::uint8_t *p, const std::uint8_t *end, std::string_view text) {
    if (static_cast<std::size_t>(end - p) < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Fold(p[i]) != static_cast<std::uint8_t>(text[i]))
            return false;
    return true;
}

// First byte in [p, end) equal to a or b; end when there is none.
inline const std::uint8_t *FindEither(const std::uint8_t *p, const std::uint8_t *end, std::uint8_t a,
                                      std::uint8_t b) {
    if (a == b) {
        const void *hit = std::memchr(p, a, static_cast<std::size_t>(end - p));
        return hit ? static_cast<const std::uint8_t *>(hit) : end;
    }
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(static_cast<char>(a));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    while (end - p >= 32) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const unsigned m0 = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x0, va), _mm_cmpeq_epi8(x0, vb))));
        const unsigned m1 = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x1, va), _mm_cmpeq_epi8(x1, vb))));
        const unsigned m = m0 | (m1 << 16);
        if (m)
            return p + __builtin_ctz(m);
        p += 32;
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b)
            return p;
    return end;
}

// First byte in [p, end) whose folded value is c (c is lower case); end when there is none.
inline const std::uint8_t *FindFolded(const std::uint8_t *p, const std::uint8_t *end, std::uint8_t c) {
    const std::uint8_t upper = (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 0x20) : c;
    return FindEither(p, end, c, upper);
}

// First position in [p, limit) where the lower-case text stands (it may reach up to end);
// limit when there is none.
inline const std::uint8_t *FindText(const std::uint8_t *p, const std::uint8_t *limit, const std::uint8_t *end,
                                    std::string_view text) {
    const std::uint8_t first = static_cast<std::uint8_t>(text[0]);
    while (p < limit) {
        p = FindFolded(p, limit, first);
        if (p == limit || Stands(p, end, text))
            return p;
        ++p;
    }
    return limit;
}

// Finds the next position that may start one of a few short texts, by up to their first three
// bytes. Texts are grouped by their first byte; a position is a candidate when its byte starts a
// group and the next two bytes, with bit 5 set (so both letter cases), are among the second and
// third bytes of that group's texts. That admits a few more positions than the texts themselves,
// so a hit is only a candidate, to be confirmed with Stands. Near the end of the document, where
// the following bytes are missing, the first byte alone makes a candidate.
class PrefixSearch {
public:
    static constexpr int kMaxGroups = 4;
    static constexpr int kMaxAlternatives = 8;

    // The bytes of the test, each repeated across a 32-byte lane for the vector code: per group
    // its first byte, the alternatives for each of the next two bytes (unused ones repeat the
    // first), and all ones where any byte may follow.
    struct Lanes {
        alignas(32) std::uint8_t first[kMaxGroups][32];
        alignas(32) std::uint8_t next[kMaxGroups][2][kMaxAlternatives][32];
        alignas(32) std::uint8_t any[kMaxGroups][2][32];
        int width = 1; // alternatives in use: the most of any group
    };

    void Add(std::string_view text) {
        const auto first = static_cast<std::uint8_t>(text[0]);
        Group *group = nullptr;
        for (int i = 0; i < groupCount_; ++i)
            if (groups_[i].first == first)
                group = &groups_[i];
        if (!group) {
            if (groupCount_ == kMaxGroups)
                throw std::length_error("too many texts to search for at once");
            group = &groups_[groupCount_++];
            group->first = first;
        }
        for (int k = 1; k < 3; ++k) {
            if (text.size() <= static_cast<std::size_t>(k)) {
                group->any[k - 1] = true; // a shorter text: any byte may follow
                continue;
            }
            const auto b = static_cast<std::uint8_t>(text[k] | 0x20);
            std::uint8_t *set = group->next[k - 1];
            int &count = group->nextCount[k - 1];
            bool known = false;
            for (int i = 0; i < count; ++i)
                known = known || set[i] == b;
            if (!known) {
                if (count == kMaxAlternatives)
                    throw std::length_error("too many texts to search for at once");
                set[count++] = b;
            }
        }
        FillLanes(*group);
    }

    // First candidate in [p, limit), reading following bytes below end; limit when there is none.
    const std::uint8_t *Next(const std::uint8_t *p, const std::uint8_t *limit, const std::uint8_t *end) const {
        // The vector code stops at a candidate, or where too few bytes are left for it.
#if defined(__x86_64__) && defined(__GNUC__)
        if (HasAvx2()) {
            p = NextAvx2(p, limit, end);
            if (limit - p >= 32 && end - p >= 34)
                return p;
        } else
#endif
#if defined(__SSE2__)
        {
            p = NextSse2(p, limit, end);
            if (limit - p >= 16 && end - p >= 18)
                return p;
        }
#endif
        for (; p < limit; ++p)
            if (Matches(p, end))
                return p;
        return limit;
    }

private:
    struct Group {
        std::uint8_t first = 0;
        std::uint8_t next[2][kMaxAlternatives] = {};
        int nextCount[2] = {0, 0};
        bool any[2] = {false, false};
    };

    void FillLanes(const Group &g) {
        const auto i = static_cast<std::size_t>(&g - groups_);
        std::memset(lanes_.first[i], g.first, 32);
        for (int k = 0; k < 2; ++k) {
            std::memset(lanes_.any[i][k], g.any[k] || g.nextCount[k] == 0 ? 0xff : 0, 32);
            for (int a = 0; a < kMaxAlternatives; ++a)
                std::memset(lanes_.next[i][k][a], g.next[k][a < g.nextCount[k] ? a : 0], 32);
            lanes_.width = g.nextCount[k] > lanes_.width ? g.nextCount[k] : lanes_.width;
        }
    }

    bool Matches(const std::uint8_t *p, const std::uint8_t *end) const {
        for (int i = 0; i < groupCount_; ++i) {
            const Group &g = groups_[i];
            if (*p != g.first)
                continue;
            bool all = true;
            for (int k = 0; k < 2 && p + k + 1 < end; ++k) {
                if (g.any[k])
                    continue;
                const auto b = static_cast<std::uint8_t>(p[k + 1] | 0x20);
                bool one = false;
                for (int a = 0; a < g.nextCount[k]; ++a)
                    one = one || g.next[k][a] == b;
                all = all && one;
            }
            if (all)
                return true;
        }
        return false;
    }

#if defined(__SSE2__)
    // Returns the first candidate found 16 bytes at a time, or the position where the rest must be
    // looked at byte by byte.
    const std::uint8_t *NextSse2(const std::uint8_t *p, const std::uint8_t *limit, const std::uint8_t *end) const {
        const __m128i bit5 = _mm_set1_epi8(0x20);
        while (limit - p >= 16 && end - p >= 18) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i y = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1)), bit5);
            const __m128i z = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 2)), bit5);
            __m128i hits = _mm_setzero_si128();
            for (int i = 0; i < groupCount_; ++i) {
                const Group &g = groups_[i];
                __m128i hit = _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(g.first)));
                const __m128i *following[2] = {&y, &z};
                for (int k = 0; k < 2; ++k) {
                    if (g.any[k])
                        continue;
                    __m128i one = _mm_setzero_si128();
                    for (int a = 0; a < g.nextCount[k]; ++a)
                        one = _mm_or_si128(one, _mm_cmpeq_epi8(*following[k], _mm_set1_epi8(static_cast<char>(g.next[k][a]))));
                    hit = _mm_and_si128(hit, one);
                }
                hits = _mm_or_si128(hits, hit);
            }
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (mask)
                return p + __builtin_ctz(mask);
            p += 16;
        }
        return p;
    }
#endif

#if defined(__x86_64__) && defined(__GNUC__)
    static bool HasAvx2() {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }

    __attribute__((target("avx2"))) const std::uint8_t *NextAvx2(const std::uint8_t *p, const std::uint8_t *limit,
                                                                const std::uint8_t *end) const;
#endif

    Group groups_[kMaxGroups];
    int groupCount_ = 0;
    Lanes lanes_;
};

} // namespace brevitor::engine::scan
