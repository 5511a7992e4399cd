/*
 * AVX2 path of PrefixSearch::Next. NextAvx2 picks a Scan instantiation by group count and
 * alternatives in use, and Scan tests 32 positions per step against the prepared Lanes: each
 * position's byte against every group's first byte, and the next two bytes, with bit 5 set,
 * against that group's alternatives. It returns the first candidate, or the position where too few
 * bytes remain, leaving the rest to Next.
 */
#include "Scan.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace brevitor::engine::scan {

namespace {

// Each Lanes row is 32 bytes and 32-byte aligned, so the aligned load applies.
inline __attribute__((target("avx2"))) __m256i Load(const std::uint8_t *bytes) {
    return _mm256_load_si256(reinterpret_cast<const __m256i *>(bytes));
}

template <int G, int A>
__attribute__((target("avx2"))) const std::uint8_t *Scan(const std::uint8_t *p, const std::uint8_t *limit,
                                                        const std::uint8_t *end, const PrefixSearch::Lanes &lanes) {
    const __m256i bit5 = _mm256_set1_epi8(0x20);
    // 32 positions need bytes up to p+33 for the third-byte test, hence 34 readable bytes.
    while (limit - p >= 32 && end - p >= 34) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i following[2] = {
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 1)), bit5),
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 2)), bit5)};
        __m256i hits = _mm256_setzero_si256();
#pragma GCC unroll 4
        for (int i = 0; i < G; ++i) {
            __m256i hit = _mm256_cmpeq_epi8(x, Load(lanes.first[i]));
#pragma GCC unroll 2
            for (int k = 0; k < 2; ++k) {
                // The any lane is all ones where any byte may follow, so the test then passes
                // whatever the alternatives give.
                __m256i one = Load(lanes.any[i][k]);
#pragma GCC unroll 8
                for (int a = 0; a < A; ++a)
                    one = _mm256_or_si256(one, _mm256_cmpeq_epi8(following[k], Load(lanes.next[i][k][a])));
                hit = _mm256_and_si256(hit, one);
            }
            hits = _mm256_or_si256(hits, hit);
        }
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
        // The lowest set bit marks the earliest candidate among the 32 positions.
        if (mask)
            return p + __builtin_ctz(mask);
        p += 32;
    }
    return p;
}

template <int A>
__attribute__((target("avx2"))) const std::uint8_t *ScanGroups(const std::uint8_t *p, const std::uint8_t *limit,
                                                              const std::uint8_t *end,
                                                              const PrefixSearch::Lanes &lanes, int groups) {
    switch (groups) {
    case 1: return Scan<1, A>(p, limit, end, lanes);
    case 2: return Scan<2, A>(p, limit, end, lanes);
    case 3: return Scan<3, A>(p, limit, end, lanes);
    default: return Scan<4, A>(p, limit, end, lanes);
    }
}

} // namespace

// The same test as NextSse2, 32 bytes at a time, with the loops unrolled for the usual sizes.
__attribute__((target("avx2"))) const std::uint8_t *
PrefixSearch::NextAvx2(const std::uint8_t *p, const std::uint8_t *limit, const std::uint8_t *end) const {
    // Unused alternative slots repeat the first one, so an A above width only adds repeated
    // compares.
    if (lanes_.width <= 2)
        return ScanGroups<2>(p, limit, end, lanes_, groupCount_);
    if (lanes_.width <= 4)
        return ScanGroups<4>(p, limit, end, lanes_, groupCount_);
    return ScanGroups<kMaxAlternatives>(p, limit, end, lanes_, groupCount_);
}

} // namespace brevitor::engine::scan
#endif
