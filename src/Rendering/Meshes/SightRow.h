// Sixteen cells of a row at once: which of them let sight through. The flood
// fill of the section connectivity asks this for every row of a section, so
// it compares the values in one SSE2 register where it can. The block table
// decides what blocks sight; a test holds this against the table for every
// value, so a new block kind that lets sight through must be added here too.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "World/BlockTable.h"

namespace kw {

static_assert(BLOCK_ENTITY == 254 && BLOCK_DOOR == 255, "the row test takes 254 and up for entity cells");

// Bit z set where the 16 cells of a row do not block sight.
inline uint16_t openCells(const uint8_t* row) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i air = _mm_cmpeq_epi8(v, _mm_setzero_si128());
    const __m128i fence = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(BLOCK_FENCE)));
    // 254 and 255 (entity cells and doors): the unsigned maximum with 254 is the value itself.
    const __m128i entity = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(BLOCK_ENTITY))), v);
    return static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(air, fence), entity)));
#else
    uint16_t bits = 0;
    for (int z = 0; z < 16; ++z)
        if (!blocksSight(row[z])) bits = static_cast<uint16_t>(bits | (1u << z));
    return bits;
#endif
}

}  // namespace kw
