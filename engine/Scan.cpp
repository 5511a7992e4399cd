#include "Scan.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace brevitor::engine::scan {

// The same test as NextSse2, 32 bytes at a time.
__attribute__((target("avx2"))) const std::uint8_t *
PrefixSearch::NextAvx2(const std::uint8_t *p, const std::uint8_t *limit, const std::uint8_t *end) const {
    const __m256i bit5 = _mm256_set1_epi8(0x20);
    while (limit - p >= 32 && end - p >= 34) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i y = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 1)), bit5);
        const __m256i z = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 2)), bit5);
        __m256i hits = _mm256_setzero_si256();
        for (int i = 0; i < groupCount_; ++i) {
            const Group &g = groups_[i];
            __m256i hit = _mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(g.first)));
            const __m256i *following[2] = {&y, &z};
            for (int k = 0; k < 2; ++k) {
                if (g.any[k])
                    continue;
                __m256i one = _mm256_setzero_si256();
                for (int a = 0; a < g.nextCount[k]; ++a)
                    one = _mm256_or_si256(
                        one, _mm256_cmpeq_epi8(*following[k], _mm256_set1_epi8(static_cast<char>(g.next[k][a]))));
                hit = _mm256_and_si256(hit, one);
            }
            hits = _mm256_or_si256(hits, hit);
        }
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
        if (mask)
            return p + __builtin_ctz(mask);
        p += 32;
    }
    return p;
}

} // namespace brevitor::engine::scan
#endif
