#include "engine/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

template <SpanBlend Mode, bool Tinted>
void plainRow(uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& m) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t texel = texels[i];
        uint32_t sr = texel & 0xff, sg = (texel >> 8) & 0xff, sb = (texel >> 16) & 0xff, sa = texel >> 24;
        if constexpr (Tinted) {
            // A fade alone (particles, fading sprites) leaves the colour channels as they are.
            if (m.color) {
                sr = div255(sr * m.r);
                sg = div255(sg * m.g);
                sb = div255(sb * m.b);
            }
            sa = div255(sa * m.a);
        }
        blendPixel<Mode>(out + i, sr, sg, sb, sa, false);
    }
}

template <SpanBlend Mode>
void plainRow(uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& m) {
    if (m.color || m.alpha) plainRow<Mode, true>(out, texels, count, m);
    else plainRow<Mode, false>(out, texels, count, m);
}

#if defined(__SSE2__)

// x / 255 in each 16-bit lane (x <= 65025): the scalar div255's multiply and shift.
inline __m128i div255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

// Texels hold R, G, B, A; the target B, G, R, A. Swaps lanes 0 and 2 of both pixels.
inline __m128i swapRedBlue(__m128i x) {
    constexpr int order = _MM_SHUFFLE(3, 0, 1, 2);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, order), order);
}

inline __m128i broadcastAlpha(__m128i x) {
    constexpr int order = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, order), order);
}

// Two pixels in 16-bit lanes (B, G, R, A each): the straight source tinted and premultiplied.
// Branchless where the plain loop tests: alpha 255 and alpha 0 come out of the same
// arithmetic exactly (x * 255 / 255 is x), so the results are the plain loop's.
template <bool Tinted>
inline __m128i premultiplied(__m128i s, __m128i tint, __m128i colourLanes, __m128i alphaOne) {
    if constexpr (Tinted) s = div255x8(_mm_mullo_epi16(s, tint));
    const __m128i alpha = broadcastAlpha(s);
    return div255x8(_mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaOne)));
}

template <SpanBlend Mode, bool Tinted>
void vectorRow(uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& m) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaOne = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const auto r = static_cast<short>(m.color ? m.r : 255), g = static_cast<short>(m.color ? m.g : 255),
               b = static_cast<short>(m.color ? m.b : 255), a = static_cast<short>(m.a);
    const __m128i tint = _mm_set_epi16(a, r, g, b, a, r, g, b);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i sLo = premultiplied<Tinted>(swapRedBlue(_mm_unpacklo_epi8(t, zero)), tint, colourLanes, alphaOne);
        const __m128i sHi = premultiplied<Tinted>(swapRedBlue(_mm_unpackhi_epi8(t, zero)), tint, colourLanes, alphaOne);
        __m128i result;
        if constexpr (Mode == SpanBlend::Blend) {
            const __m128i keepLo = _mm_sub_epi16(full, broadcastAlpha(sLo));
            const __m128i keepHi = _mm_sub_epi16(full, broadcastAlpha(sHi));
            const __m128i lo = _mm_add_epi16(sLo, div255x8(_mm_mullo_epi16(keepLo, _mm_unpacklo_epi8(d, zero))));
            const __m128i hi = _mm_add_epi16(sHi, div255x8(_mm_mullo_epi16(keepHi, _mm_unpackhi_epi8(d, zero))));
            result = _mm_packus_epi16(lo, hi);
        } else {
            // Add: the colours saturate, the target keeps its alpha.
            const __m128i s = _mm_packus_epi16(_mm_and_si128(sLo, colourLanes), _mm_and_si128(sHi, colourLanes));
            result = _mm_adds_epu8(s, d);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
    }
    plainRow<Mode, Tinted>(out + i, texels + i, count - i, m);
}

template <SpanBlend Mode>
void vectorRow(uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& m) {
    if (m.color || m.alpha) vectorRow<Mode, true>(out, texels, count, m);
    else vectorRow<Mode, false>(out, texels, count, m);
}

#endif

}  // namespace

void blendTexelRowPlain(SpanBlend mode, uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& tint) {
    switch (mode) {
        case SpanBlend::Blend: plainRow<SpanBlend::Blend>(out, texels, count, tint); break;
        case SpanBlend::Add: plainRow<SpanBlend::Add>(out, texels, count, tint); break;
        case SpanBlend::Copy: plainRow<SpanBlend::Copy>(out, texels, count, tint); break;
    }
}

void blendTexelRow(SpanBlend mode, uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& tint) {
#if defined(__SSE2__)
    switch (mode) {
        case SpanBlend::Blend: vectorRow<SpanBlend::Blend>(out, texels, count, tint); return;
        case SpanBlend::Add: vectorRow<SpanBlend::Add>(out, texels, count, tint); return;
        case SpanBlend::Copy: break;  // a plain store a pixel: nothing to gain
    }
#endif
    blendTexelRowPlain(mode, out, texels, count, tint);
}

}  // namespace engine
