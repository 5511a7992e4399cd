// Byte-level helpers shared by the passes: ASCII case folding, window tests and fast searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

} // namespace brevitor::engine::scan
