#include "engine/render/SpanRasterizer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// The floor of n / d for d > 0.
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// A texel coordinate along a span: numerator / area, stepped without dividing.
// Kept as a floor quotient and remainder. Below zero the clamp to texel 0 gives
// what C's truncation would, so the quotient is used as is.
template <typename Int>
struct Stepper {
    Int q = 0, r = 0, dq = 0, dr = 0, area = 1;
    void start(int64_t numerator, int64_t step, int64_t areaValue) {
        const int64_t q64 = floorDiv(numerator, areaValue), dq64 = floorDiv(step, areaValue);
        area = static_cast<Int>(areaValue);
        q = static_cast<Int>(q64);
        r = static_cast<Int>(numerator - q64 * areaValue);
        dq = static_cast<Int>(dq64);
        dr = static_cast<Int>(step - dq64 * areaValue);
    }
    void next() { add(dq, dr); }
    void prev() {
        q -= dq;
        r -= dr;
        if (r < 0) {
            r += area;
            --q;
        }
    }
    // Adds another step of the same denominator, given as its quotient and remainder.
    void add(Int stepQ, Int stepR) {
        q += stepQ;
        r += stepR;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
    template <typename To>
    [[nodiscard]] Stepper<To> as() const {
        return {static_cast<To>(q), static_cast<To>(r), static_cast<To>(dq), static_cast<To>(dr), static_cast<To>(area)};
    }
};

// Texels of a span are fetched into a buffer of this many, then tinted and blended together.
constexpr int64_t kRowChunk = 64;

// The nearest texel at each pixel centre, exactly as SDL's software path picks it.
// Everything the loop touches is a local, so that stores to the target cannot
// make the compiler reload it.
template <typename Int>
void nearestSpan(uint32_t* __restrict out, int64_t count, const Stepper<Int>& su, const Stepper<Int>& sv,
                 const SpanTexture& texture, const SpanTint& m, SpanBlend mode) {
    const uint8_t* __restrict rgba = texture.rgba;
    const std::ptrdiff_t width = texture.width;
    const Int maxU = static_cast<Int>(texture.width - 1), maxV = static_cast<Int>(texture.height - 1);
    const Int area = su.area, udq = su.dq, udr = su.dr, vdq = sv.dq, vdr = sv.dr;
    Int uq = su.q, ur = su.r, vq = sv.q, vr = sv.r;
    uint32_t texels[kRowChunk];
    for (int64_t done = 0; done < count; done += kRowChunk) {
        const int64_t n = std::min(kRowChunk, count - done);
        for (int64_t i = 0; i < n; ++i) {
            const Int tx = std::clamp(uq, Int{0}, maxU), ty = std::clamp(vq, Int{0}, maxV);
            std::memcpy(texels + i, rgba + (static_cast<std::ptrdiff_t>(ty) * width + tx) * 4, 4);
            uq += udq;
            ur += udr;
            const bool uWraps = ur >= area;
            ur -= uWraps ? area : Int{0};
            uq += uWraps;
            vq += vdq;
            vr += vdr;
            const bool vWraps = vr >= area;
            vr -= vWraps ? area : Int{0};
            vq += vWraps;
        }
        blendTexelRow(mode, out + done, texels, static_cast<size_t>(n), m);
    }
}

// The same texels from 32.32 fixed-point coordinates rounded up: a value n / area
// that is not whole lies at least 1 / area below the next whole one, so while the
// rounding gathered along the span stays under that, the floor is the exact one.
template <bool Clamped>
void fixedSpan(uint32_t* __restrict out, int64_t count, int64_t u, int64_t du, int64_t v, int64_t dv,
               const SpanTexture& texture, const SpanTint& m, SpanBlend mode) {
    const uint8_t* __restrict rgba = texture.rgba;
    const std::ptrdiff_t width = texture.width;
    const int64_t maxU = texture.width - 1, maxV = texture.height - 1;
    uint32_t texels[kRowChunk];
    for (int64_t done = 0; done < count; done += kRowChunk) {
        const int64_t n = std::min(kRowChunk, count - done);
        for (int64_t i = 0; i < n; ++i, u += du, v += dv) {
            int64_t tx = u >> 32, ty = v >> 32;
            if constexpr (Clamped) {
                tx = std::clamp<int64_t>(tx, 0, maxU);
                ty = std::clamp<int64_t>(ty, 0, maxV);
            }
            std::memcpy(texels + i, rgba + (ty * width + tx) * 4, 4);
        }
        blendTexelRow(mode, out + done, texels, static_cast<size_t>(n), m);
    }
}

// 32.32 steps of one triangle: each texel coordinate n / area rounded up.
struct FixedSteps {
    uint64_t area = 1, reciprocal = 0;  // reciprocal: 2^32 / area rounded up, 0 to divide instead
    int64_t du = 0, dv = 0;
    [[nodiscard]] int64_t fixed(int64_t q, int64_t r) const {
        const uint64_t fraction = reciprocal ? static_cast<uint64_t>(r) * reciprocal
                                             : ((static_cast<uint64_t>(r) << 32) + area - 1) / area;
        return q * (int64_t{1} << 32) + static_cast<int64_t>(fraction);
    }
};

void fixedSpan(uint32_t* out, int64_t count, const Stepper<int64_t>& u, const Stepper<int64_t>& v,
               const FixedSteps& steps, const SpanTexture& texture, const SpanTint& m, SpanBlend mode) {
    const int64_t fu = steps.fixed(u.q, u.r), fv = steps.fixed(v.q, v.r), du = steps.du, dv = steps.dv;
    // The span's ends inside the texture: so is every texel between them.
    const int64_t lastU = (fu + du * (count - 1)) >> 32, lastV = (fv + dv * (count - 1)) >> 32;
    const bool inside = u.q >= 0 && v.q >= 0 && u.q < texture.width && v.q < texture.height && lastU >= 0 &&
                        lastV >= 0 && lastU < texture.width && lastV < texture.height;
    if (inside) fixedSpan<false>(out, count, fu, du, fv, dv, texture, m, mode);
    else fixedSpan<true>(out, count, fu, du, fv, dv, texture, m, mode);
}

// Bilinear: the four texels around the coordinate (16.16, texel centres at whole values),
// weighted with premultiplied alpha so that transparent texels lend no colour.
template <SpanBlend Mode, bool Clamped, bool Tinted, bool Faded>
void bilinearSpan(uint32_t* __restrict out, int64_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                  const SpanTexture& texture, const SpanTint& m) {
    const uint8_t* __restrict rgba = texture.rgba;
    const std::ptrdiff_t width = texture.width;
    const int64_t maxU = texture.width - 1, maxV = texture.height - 1;
    for (int64_t i = 0; i < count; ++i, ++out, u += du, v += dv) {
        int64_t cu = u, cv = v;
        std::ptrdiff_t right = 4, down = width * 4;
        if constexpr (Clamped) {
            cu = std::clamp<int64_t>(u, 0, maxU << 16);
            cv = std::clamp<int64_t>(v, 0, maxV << 16);
            if ((cu >> 16) == maxU) right = 0;
            if ((cv >> 16) == maxV) down = 0;
        }
        const uint8_t* t00 = rgba + ((cv >> 16) * width + (cu >> 16)) * 4;
        const uint8_t* t[4] = {t00, t00 + right, t00 + down, t00 + down + right};
        const uint32_t fx = static_cast<uint32_t>(cu >> 8) & 0xff, fy = static_cast<uint32_t>(cv >> 8) & 0xff;
        const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
        uint32_t r = 0, g = 0, b = 0, a = 0;
        // Unrolled, so that the four texels and weights stay in registers.
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            uint32_t texel;  // bytes R, G, B, A
            std::memcpy(&texel, t[k], 4);
            const uint32_t wa = w[k] * (texel >> 24);  // weight * alpha, at most 65536 * 255
            r += (wa >> 8) * (texel & 0xff);
            g += (wa >> 8) * ((texel >> 8) & 0xff);
            b += (wa >> 8) * ((texel >> 16) & 0xff);
            a += wa;
        }
        // r, g, b carry 2^8 * 255 too many; a carries 2^16.
        uint32_t sa = (a + 32768) >> 16;
        uint32_t sr = div255(std::min(65025u, (r + 128) >> 8)), sg = div255(std::min(65025u, (g + 128) >> 8)),
                 sb = div255(std::min(65025u, (b + 128) >> 8));
        sr = std::min(sr, sa), sg = std::min(sg, sa), sb = std::min(sb, sa);
        if constexpr (Tinted) {
            sr = div255(sr * m.r);
            sg = div255(sg * m.g);
            sb = div255(sb * m.b);
        }
        if constexpr (Faded) {
            sa = div255(sa * m.a);
            sr = div255(sr * m.a);
            sg = div255(sg * m.a);
            sb = div255(sb * m.a);
        }
        blendPixel<Mode>(out, sr, sg, sb, sa, true);
    }
}

// The steps i in [0, count) where 0 <= start + step * i < limit, as [lo, hi).
void insideSteps(int64_t start, int64_t step, int64_t limit, int64_t count, int64_t& lo, int64_t& hi) {
    if (step == 0) {
        lo = 0;
        hi = start >= 0 && start < limit ? count : 0;
    } else if (step > 0) {
        lo = start >= 0 ? 0 : (-start + step - 1) / step;
        hi = start >= limit ? 0 : (limit - start + step - 1) / step;
    } else {
        const int64_t back = -step;
        hi = start < 0 ? 0 : start / back + 1;
        lo = start < limit ? 0 : (start - limit) / back + 1;
    }
    lo = std::clamp<int64_t>(lo, 0, count);
    hi = std::clamp<int64_t>(hi, lo, count);
}

template <SpanBlend Mode, bool Tinted, bool Faded>
void bilinearSpan(uint32_t* out, int64_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                  const SpanTexture& texture, const SpanTint& m) {
    // A turned sprite's spans begin and end on its texture's edges: only the pixels whose
    // texel or its right and lower neighbours fall outside need the clamped loop.
    const int64_t limitU = int64_t{texture.width - 1} << 16, limitV = int64_t{texture.height - 1} << 16;
    int64_t loU, hiU, loV, hiV;
    insideSteps(u, du, limitU, count, loU, hiU);
    insideSteps(v, dv, limitV, count, loV, hiV);
    const int64_t lo = std::max(loU, loV), hi = std::max(lo, std::min(hiU, hiV));
    if (lo > 0) bilinearSpan<Mode, true, Tinted, Faded>(out, lo, u, v, du, dv, texture, m);
    if (hi > lo)
        bilinearSpan<Mode, false, Tinted, Faded>(out + lo, hi - lo, u + du * lo, v + dv * lo, du, dv, texture, m);
    if (count > hi) bilinearSpan<Mode, true, Tinted, Faded>(out + hi, count - hi, u + du * hi, v + dv * hi, du, dv, texture, m);
}

template <SpanBlend Mode>
void bilinearSpan(uint32_t* out, int64_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                  const SpanTexture& texture, const SpanTint& m) {
    if (m.color && m.alpha) bilinearSpan<Mode, true, true>(out, count, u, v, du, dv, texture, m);
    else if (m.color) bilinearSpan<Mode, true, false>(out, count, u, v, du, dv, texture, m);
    else if (m.alpha) bilinearSpan<Mode, false, true>(out, count, u, v, du, dv, texture, m);
    else bilinearSpan<Mode, false, false>(out, count, u, v, du, dv, texture, m);
}

template <SpanBlend Mode>
void triangle(const SpanTarget& target, const SpanVertex& a, const SpanVertex& b, const SpanVertex& c,
              const SpanTexture& texture, const SpanTint& mod) {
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
    // Sprite-sized triangles step in 32 bits: area times the texture's size stays well inside.
    const int64_t reach = std::max<int64_t>(texture.width, texture.height) + 2;
    const bool narrow = area < (int64_t{1} << 28) / reach;
    // 32.32 steps are exact while the widest span times the area stays under 2^32; the
    // reciprocal's rounding (under area units) must fit beside it.
    const int64_t widest = maxX - minX + 2;
    const bool fixedPoint = narrow && widest * area < (int64_t{1} << 32);
    FixedSteps steps;
    if (fixedPoint) {
        // The steps are divided exactly (their rounding gathers along the span); the starts
        // may take the reciprocal.
        steps.area = static_cast<uint64_t>(area);
        Stepper<int64_t> step;
        step.start(0, stepU, area);
        steps.du = steps.fixed(step.dq, step.dr);
        step.start(0, stepV, area);
        steps.dv = steps.fixed(step.dq, step.dr);
        if ((widest + area) * area < (int64_t{1} << 32))
            steps.reciprocal = ((uint64_t{1} << 32) + steps.area - 1) / steps.area;
    }
    // 16.16 steps need the area's products to stay inside 64 bits.
    const bool linear =
        texture.linear && texture.width <= (1 << 14) && texture.height <= (1 << 14) && area < (int64_t{1} << 32);
    const int64_t stepU16 = linear ? floorDiv(stepU * 65536, area) : 0;
    const int64_t stepV16 = linear ? floorDiv(stepV * 65536, area) : 0;

    // Each row's span bounds and first texel follow from the last row's by adding steps
    // (quotient and remainder), so a row costs no divide.
    // Edge i at column x: w_i + bias_i = k + m * x, with px = 2x + 1; a row adds dk to k.
    // Its bound is floor(k / |m|) (m > 0: the first column is minus it; m < 0: the last one).
    Stepper<int64_t> bound[3];
    int64_t flatK[3] = {0, 0, 0}, m[3], dk[3];
    const int64_t py0 = (minY << kFixedBits) + pixelStep / 2;
    for (int i = 0; i < 3; ++i) {
        m[i] = ex[i] * pixelStep;
        dk[i] = ey[i] * pixelStep;
        const int64_t k = base[i] + ey[i] * py0 + ex[i] * (pixelStep / 2) + bias[i];
        if (m[i] == 0) flatK[i] = k;
        else bound[i].start(k, dk[i], m[i] > 0 ? m[i] : -m[i]);
    }
    // The texel numerators: one column adds stepU, one row rowU.
    Stepper<int64_t> rowU, rowV, u, v;
    rowU.start(0, (ey[0] * s20x + ey[1] * s21x) * pixelStep, area);
    rowV.start(0, (ey[0] * s20y + ey[1] * s21y) * pixelStep, area);
    bool tracking = false;
    int64_t trackedCol = 0;

    for (int64_t row = minY; row < maxY; ++row) {
        if (row > minY) {
            for (int i = 0; i < 3; ++i) {
                if (m[i] == 0) flatK[i] += dk[i];
                else bound[i].next();
            }
            if (tracking) {
                u.add(rowU.dq, rowU.dr);
                v.add(rowV.dq, rowV.dr);
            }
        }
        int64_t col0 = minX, col1 = maxX;  // [col0, col1)
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            if (m[i] == 0) empty = empty || flatK[i] < 0;
            else if (m[i] > 0) col0 = std::max(col0, -bound[i].q);
            else col1 = std::min(col1, bound[i].q + 1);
        }
        if (empty || col0 >= col1) continue;

        // The fill rule's bias decides coverage only; texels come from the unbiased weights.
        const int64_t shift = col0 - trackedCol;
        if (!tracking || shift > 16 || shift < -16) {
            const int64_t px = (col0 << kFixedBits) + pixelStep / 2, py = (row << kFixedBits) + pixelStep / 2;
            const int64_t w0 = base[0] + ex[0] * px + ey[0] * py;
            const int64_t w1 = base[1] + ex[1] * px + ey[1] * py;
            u.start(w0 * s20x + w1 * s21x + s[2].x * area, stepU, area);
            v.start(w0 * s20y + w1 * s21y + s[2].y * area, stepV, area);
            tracking = true;
        } else {
            for (int64_t k = 0; k < shift; ++k) u.next(), v.next();
            for (int64_t k = 0; k > shift; --k) u.prev(), v.prev();
        }
        trackedCol = col0;
        uint32_t* out = target.pixels + (row - target.originY) * target.pitchPixels + (col0 - target.originX);
        if (linear) {
            // 16.16 coordinates from the exact ones: whole texels, then the remainder's fraction.
            const int64_t fu = u.q * 65536 + u.r * 65536 / area, fv = v.q * 65536 + v.r * 65536 / area;
            bilinearSpan<Mode>(out, col1 - col0, fu, fv, stepU16, stepV16, texture, mod);
        } else if (fixedPoint) {
            fixedSpan(out, col1 - col0, u, v, steps, texture, mod, Mode);
        } else if (narrow) {
            nearestSpan<int32_t>(out, col1 - col0, u.as<int32_t>(), v.as<int32_t>(), texture, mod, Mode);
        } else {
            nearestSpan<int64_t>(out, col1 - col0, u, v, texture, mod, Mode);
        }
    }
}

// `colors` holds one colour for every triangle, or one for them all (`perTriangle` false).
template <SpanBlend Mode>
void triangles(const SpanTarget& target, const SpanVertex* corners, size_t count, const SpanTexture& texture,
               const Color4B* colors, bool perTriangle) {
    SpanTint mod = SpanTint::of(colors[0]);
    for (size_t t = 0; t + 2 < count; t += 3) {
        if (perTriangle && t > 0 && !(colors[t / 3] == colors[t / 3 - 1])) mod = SpanTint::of(colors[t / 3]);
        triangle<Mode>(target, corners[t], corners[t + 1], corners[t + 2], texture, mod);
    }
}

void drawAll(const SpanTarget& target, const SpanVertex* corners, size_t count, const SpanTexture& texture,
             const Color4B* colors, bool perTriangle, SpanBlend blend) {
    if (!target.pixels || !texture.rgba || texture.width <= 0 || texture.height <= 0 || !corners || !colors) return;
    switch (blend) {
        case SpanBlend::Blend: triangles<SpanBlend::Blend>(target, corners, count, texture, colors, perTriangle); break;
        case SpanBlend::Add: triangles<SpanBlend::Add>(target, corners, count, texture, colors, perTriangle); break;
        case SpanBlend::Copy: triangles<SpanBlend::Copy>(target, corners, count, texture, colors, perTriangle); break;
    }
}

}  // namespace

void drawTexturedTriangles(const SpanTarget& target, const SpanVertex* corners, size_t count,
                           const SpanTexture& texture, const Color4B& color, SpanBlend blend) {
    drawAll(target, corners, count, texture, &color, false, blend);
}

void drawTexturedTriangles(const SpanTarget& target, const SpanVertex* corners, size_t count,
                           const SpanTexture& texture, const Color4B* colors, SpanBlend blend) {
    if (count >= 3) drawAll(target, corners, count, texture, colors, true, blend);
}

void drawTexturedTriangle(const SpanTarget& target, const SpanVertex& a, const SpanVertex& b, const SpanVertex& c,
                          const SpanTexture& texture, const Color4B& color, SpanBlend blend) {
    const SpanVertex corners[3] = {a, b, c};
    drawTexturedTriangles(target, corners, 3, texture, color, blend);
}

}  // namespace engine
