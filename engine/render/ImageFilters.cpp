/*
 * Blurs RGBA pixels on the CPU by averaging taps along x and then along y, once per pass.
 * boxBlurPixels premultiplies the bytes into floats, asks tapOffsets once for the offsets both
 * axes share, runs blurAxis over the float buffer and converts back to straight alpha, so rounding
 * to bytes happens a single time at the end. boxBlur wraps that for a texture and marks the
 * result's key with a #blur suffix.
 */
#include "engine/render/ImageFilters.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Tap offsets, symmetric about zero (lround rounds halves away from zero on both sides).
std::vector<int> tapOffsets(float radius, int samples) {
    // With radius 10 and samples 2 the five taps are -10, -5, 0, 5 and 10; with samples of 10 or
    // more they are all 21 offsets. The caller has ruled out samples of 0, so n - 1 is at least 2
    // where it divides.
    int whole = static_cast<int>(std::floor(radius));
    if (samples >= whole) {
        std::vector<int> taps;
        for (int o = -whole; o <= whole; ++o) taps.push_back(o);
        return taps;
    }
    int n = 2 * samples + 1;
    std::vector<int> taps;
    for (int k = 0; k < n; ++k) taps.push_back(static_cast<int>(std::lround(-radius + 2.f * radius * k / (n - 1))));
    return taps;
}

// One separable pass along x (stride 1) or y (stride width) over premultiplied floats.
void blurAxis(std::vector<float>& px, int width, int height, bool alongX, const std::vector<int>& taps) {
    // A second buffer is written because a pixel's taps must read neighbours this pass has not
    // blurred yet.
    std::vector<float> out(px.size());
    const float weight = 1.f / static_cast<float>(taps.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int o : taps) {
                int sx = alongX ? std::clamp(x + o, 0, width - 1) : x;
                int sy = alongX ? y : std::clamp(y + o, 0, height - 1);
                const float* s = &px[(static_cast<size_t>(sy) * width + sx) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += s[c];
            }
            float* d = &out[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) d[c] = sum[c] * weight;
        }
    }
    px.swap(out);
}

}  // namespace

std::vector<uint8_t> boxBlurPixels(const std::vector<uint8_t>& rgba, int width, int height, float radius,
                                   int samples, int passes) {
    const size_t count = static_cast<size_t>(std::max(0, width)) * std::max(0, height);
    if (radius < 1.f || samples <= 0 || passes <= 0 || rgba.size() < count * 4) return rgba;
    std::vector<float> px(count * 4);
    for (size_t i = 0; i < count; ++i) {
        float a = rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c) px[i * 4 + c] = rgba[i * 4 + c] * a / 255.f;
        px[i * 4 + 3] = a;
    }
    std::vector<int> taps = tapOffsets(radius, samples);
    for (int p = 0; p < passes; ++p) {
        blurAxis(px, width, height, true, taps);
        blurAxis(px, width, height, false, taps);
    }
    std::vector<uint8_t> out(count * 4);
    auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (size_t i = 0; i < count; ++i) {
        float a = px[i * 4 + 3];
        // Undoes the premultiply: colour 200 at alpha 128 was stored as about 100.4 and comes back
        // as 200. Where the blurred alpha is 0 there is no colour to recover.
        for (int c = 0; c < 3; ++c) out[i * 4 + c] = a > 0.f ? toByte(px[i * 4 + c] * 255.f / a) : 0;
        out[i * 4 + 3] = toByte(a);
    }
    return out;
}

std::shared_ptr<Texture2D> boxBlur(const Texture2D& source, float radius, int samples, int passes) {
    return Texture2D::create(source.getPixelsWide(), source.getPixelsHigh(),
                             boxBlurPixels(source.getPixels(), source.getPixelsWide(), source.getPixelsHigh(),
                                           radius, samples, passes),
                             source.getKey() + "#blur");
}

}  // namespace engine
