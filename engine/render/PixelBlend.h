// The software renderer's per-pixel colour work for textured spans: a texel's tint
// and fade, and its blend onto the target, in SDL's 8-bit integer rounding.
// blendTexelRow() takes a row of texels already fetched and works four pixels at a
// time where the processor has SSE2 (always on x86-64); blendTexelRowPlain() is the
// same one pixel at a time, for other processors, and what the vector loop is held
// to byte for byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/Types.h"

namespace engine {

enum class SpanBlend { Blend, Add, Copy };  // SDL's BLEND, ADD and NONE

/// A draw's colour, multiplied into each texel (0..255 a channel, 255 leaves it as it is).
struct SpanTint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool color = false;  // a channel of r, g, b below 255
    bool alpha = false;  // a below 255
    [[nodiscard]] static SpanTint of(const Color4B& c) {
        return {c.r, c.g, c.b, c.a, (c.r & c.g & c.b) != 255, c.a != 255};
    }
};

/// x / 255 for 0 <= x <= 65025, as the integer division it stands for.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

/// One pixel: blends the source (premultiplied or straight alpha) over *out (ARGB8888).
template <SpanBlend Mode>
inline void blendPixel(uint32_t* out, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa, bool premultiplied) {
    if constexpr (Mode == SpanBlend::Copy) {
        if (premultiplied && sa != 0 && sa != 255) {
            sr = std::min(255u, (sr * 255 + sa / 2) / sa);
            sg = std::min(255u, (sg * 255 + sa / 2) / sa);
            sb = std::min(255u, (sb * 255 + sa / 2) / sa);
        }
        *out = (sa << 24) | (sr << 16) | (sg << 8) | sb;
        return;
    }
    if constexpr (Mode == SpanBlend::Blend) {
        if (sa == 0) return;
        if (sa == 255) {
            *out = 0xff000000u | (sr << 16) | (sg << 8) | sb;
            return;
        }
    }
    if (!premultiplied && sa < 255) {
        sr = div255(sr * sa);
        sg = div255(sg * sa);
        sb = div255(sb * sa);
    }
    const uint32_t dst = *out;
    uint32_t da = dst >> 24, dr = (dst >> 16) & 0xff, dg = (dst >> 8) & 0xff, db = dst & 0xff;
    if constexpr (Mode == SpanBlend::Blend) {
        const uint32_t keep = 255 - sa;
        dr = sr + div255(keep * dr);
        dg = sg + div255(keep * dg);
        db = sb + div255(keep * db);
        da = sa + div255(keep * da);
    } else {
        dr = std::min(255u, sr + dr);
        dg = std::min(255u, sg + dg);
        db = std::min(255u, sb + db);
    }
    *out = (da << 24) | (dr << 16) | (dg << 8) | db;
}

/// Tints `count` straight-alpha texels (bytes R, G, B, A, as Texture2D keeps them) and blends
/// them onto `out` (ARGB8888), texel i onto out[i].
void blendTexelRow(SpanBlend mode, uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& tint);
/// The same, one pixel at a time.
void blendTexelRowPlain(SpanBlend mode, uint32_t* out, const uint32_t* texels, size_t count, const SpanTint& tint);

}  // namespace engine
