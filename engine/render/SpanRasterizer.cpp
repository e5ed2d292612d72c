#include "engine/render/SpanRasterizer.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// Positions are whole pixels with one fractional bit, so that pixel centres are exact.
constexpr int kFixedBits = 1;

struct Point {
    int64_t x = 0, y = 0;
};

int64_t cross(const Point& a, const Point& b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left fill rule: a pixel centre on a shared edge belongs to one triangle only.
bool isTopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Floor and ceiling of n / d for d > 0.
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t ceilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// A texel coordinate along a span: numerator / area, stepped without dividing.
// Kept as a floor quotient and remainder; value() truncates toward zero as C does.
struct Stepper {
    int64_t q = 0, r = 0, dq = 0, dr = 0, area = 1;
    void start(int64_t numerator, int64_t step, int64_t areaValue) {
        area = areaValue;
        q = floorDiv(numerator, area);
        r = numerator - q * area;
        dq = floorDiv(step, area);
        dr = step - dq * area;
    }
    void next() {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
    [[nodiscard]] int value() const { return static_cast<int>(q < 0 && r != 0 ? q + 1 : q); }
};

// x / 255 for 0 <= x <= 65025, as the integer division it stands for.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

}  // namespace

void drawTexturedTriangle(const SpanTarget& target, const SpanVertex& a, const SpanVertex& b, const SpanVertex& c,
                          const SpanTexture& texture, const Color4B& color, SpanBlend blend) {
    if (!target.pixels || !texture.rgba || texture.width <= 0 || texture.height <= 0) return;
    const SpanVertex* in[3] = {&a, &b, &c};
    Point d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        // Truncated to whole pixels, and to texels across (size - 1), as SDL's software renderer takes them.
        d[i] = {static_cast<int64_t>(static_cast<int>(in[i]->x)) << kFixedBits,
                static_cast<int64_t>(static_cast<int>(in[i]->y)) << kFixedBits};
        s[i] = {static_cast<int>(in[i]->u * static_cast<float>(texture.width - 1)),
                static_cast<int>(in[i]->v * static_cast<float>(texture.height - 1))};
    }
    int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area *= sign;
    const int64_t bias[3] = {isTopLeft(d[1], d[2], clockwise) ? 0 : -1, isTopLeft(d[2], d[0], clockwise) ? 0 : -1,
                             isTopLeft(d[0], d[1], clockwise) ? 0 : -1};

    // Pixels whose centre lies in the vertices' bounds, within the clip.
    int64_t minX = std::min({d[0].x, d[1].x, d[2].x}) >> kFixedBits;
    int64_t maxX = std::max({d[0].x, d[1].x, d[2].x}) >> kFixedBits;
    int64_t minY = std::min({d[0].y, d[1].y, d[2].y}) >> kFixedBits;
    int64_t maxY = std::max({d[0].y, d[1].y, d[2].y}) >> kFixedBits;
    minX = std::max<int64_t>(minX, target.clipX);
    minY = std::max<int64_t>(minY, target.clipY);
    maxX = std::min<int64_t>(maxX, static_cast<int64_t>(target.clipX) + target.clipW);
    maxY = std::min<int64_t>(maxY, static_cast<int64_t>(target.clipY) + target.clipH);
    if (minX >= maxX || minY >= maxY) return;

    // Each edge function w_i is linear: w_i(px, py) = base_i + ex_i * px + ey_i * py in fixed point,
    // one pixel to the right adds ex_i << kFixedBits.
    const Point* edge[3][2] = {{&d[1], &d[2]}, {&d[2], &d[0]}, {&d[0], &d[1]}};
    int64_t ex[3], ey[3], base[3];
    for (int i = 0; i < 3; ++i) {
        const Point& p = *edge[i][0];
        const Point& q = *edge[i][1];
        ex[i] = -(q.y - p.y) * sign;
        ey[i] = (q.x - p.x) * sign;
        base[i] = ((q.y - p.y) * p.x - (q.x - p.x) * p.y) * sign;
    }
    const int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
    const int64_t pixelStep = int64_t{1} << kFixedBits;
    const int64_t stepU = (ex[0] * s20x + ex[1] * s21x) * pixelStep;
    const int64_t stepV = (ex[0] * s20y + ex[1] * s21y) * pixelStep;

    const uint32_t mr = color.r, mg = color.g, mb = color.b, ma = color.a;
    const bool modColor = (mr & mg & mb) != 255, modAlpha = ma != 255;
    const int maxU = texture.width - 1, maxV = texture.height - 1;

    for (int64_t row = minY; row < maxY; ++row) {
        const int64_t py = (row << kFixedBits) + pixelStep / 2;
        // Solve w_i(px) + bias_i >= 0 for the first and last column of this row.
        int64_t col0 = minX, col1 = maxX;  // [col0, col1)
        bool empty = false;
        for (int i = 0; i < 3 && !empty; ++i) {
            // w_i at column x: k + m * x, with px = 2x + 1
            const int64_t m = ex[i] * pixelStep;
            const int64_t k = base[i] + ey[i] * py + ex[i] * (pixelStep / 2) + bias[i];
            if (m == 0) {
                if (k < 0) empty = true;
            } else if (m > 0) {
                col0 = std::max(col0, ceilDiv(-k, m));
            } else {
                col1 = std::min(col1, floorDiv(k, -m) + 1);
            }
        }
        if (empty || col0 >= col1) continue;

        const int64_t px = (col0 << kFixedBits) + pixelStep / 2;
        // The fill rule's bias decides coverage only; texels come from the unbiased weights.
        const int64_t w0 = base[0] + ex[0] * px + ey[0] * py;
        const int64_t w1 = base[1] + ex[1] * px + ey[1] * py;
        Stepper u, v;
        u.start(w0 * s20x + w1 * s21x + s[2].x * area, stepU, area);
        v.start(w0 * s20y + w1 * s21y + s[2].y * area, stepV, area);
        uint32_t* out = target.pixels + (row - target.originY) * target.pitchPixels + (col0 - target.originX);
        for (int64_t col = col0; col < col1; ++col, ++out, u.next(), v.next()) {
            const int tx = std::clamp(u.value(), 0, maxU);
            const int ty = std::clamp(v.value(), 0, maxV);
            const uint8_t* texel = texture.rgba + (static_cast<std::ptrdiff_t>(ty) * texture.width + tx) * 4;
            uint32_t sr = texel[0], sg = texel[1], sb = texel[2], sa = texel[3];
            if (modColor) {
                sr = div255(sr * mr);
                sg = div255(sg * mg);
                sb = div255(sb * mb);
            }
            if (modAlpha) sa = div255(sa * ma);
            if (blend == SpanBlend::Copy) {
                *out = (sa << 24) | (sr << 16) | (sg << 8) | sb;
                continue;
            }
            if (sa == 0 && blend == SpanBlend::Blend) continue;
            if (sa < 255) {
                sr = div255(sr * sa);
                sg = div255(sg * sa);
                sb = div255(sb * sa);
            }
            const uint32_t dst = *out;
            uint32_t da = dst >> 24, dr = (dst >> 16) & 0xff, dg = (dst >> 8) & 0xff, db = dst & 0xff;
            if (blend == SpanBlend::Blend) {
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
    }
}

}  // namespace engine
