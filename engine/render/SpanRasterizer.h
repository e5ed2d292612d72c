// The software renderer's own rasteriser for textured triangles of one colour
// (turned and scaled sprites): each row's span is solved from the edge equations
// and the texture stepped along it, instead of testing every pixel of the bounding
// box with two divides a pixel. The result is SDL's software renderer's, pixel for
// pixel: the same integer vertices and fill rule, the same texel at each pixel
// centre, the same 8-bit colour modulation and blending.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/PixelBlend.h"
#include "engine/Types.h"

namespace engine {

/// A 32-bit ARGB pixel buffer (SDL_PIXELFORMAT_ARGB8888) and the rectangle that may be written.
struct SpanTarget {
    uint32_t* pixels = nullptr;
    int pitchPixels = 0;  // pixels from one row to the next
    int originX = 0, originY = 0;  // the target pixel that pixels[0] holds
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // target pixels that may be written
};

/// One corner: its target pixel position (y down) and texture coordinate (0..1 across the texture).
struct SpanVertex {
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
};

/// An RGBA texture (bytes R, G, B, A; rows from the top), as Texture2D keeps it.
struct SpanTexture {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    bool linear = false;  // bilinear filtering; else the nearest texel, as SDL's software path draws
};

/// Draws one triangle with `texture` mapped through the corners' coordinates and
/// its colour multiplied by `color`.
void drawTexturedTriangle(const SpanTarget& target, const SpanVertex& a, const SpanVertex& b, const SpanVertex& c,
                          const SpanTexture& texture, const Color4B& color, SpanBlend blend);

/// Draws `count / 3` triangles (corners in threes) of one texture, colour and blend in one pass.
void drawTexturedTriangles(const SpanTarget& target, const SpanVertex* corners, size_t count,
                           const SpanTexture& texture, const Color4B& color, SpanBlend blend);

/// The same with a colour for each triangle (`colors[t]` for corners 3t..3t+2), as particles
/// of one texture that fade each at its own pace.
void drawTexturedTriangles(const SpanTarget& target, const SpanVertex* corners, size_t count,
                           const SpanTexture& texture, const Color4B* colors, SpanBlend blend);

}  // namespace engine
