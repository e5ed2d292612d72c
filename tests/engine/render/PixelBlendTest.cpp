// The four-pixels-at-a-time blend against the plain one-pixel loop: the same bytes
// for every edge of SDL's integer rounding (alpha 0 and 255, fades, channels at 0 and
// 255, targets opaque and clear), and rows whose length is not a multiple of four.
#include "engine/render/PixelBlend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs blendTexelRow and blendTexelRowPlain over the same rows and demands equal pixels, then
// holds both to hand-worked results, so the two cannot agree on a wrong blend unnoticed. edgeRows
// builds the shared input from these nine levels: 9 x 9 pairs of alpha and channel, doubled to 162
// pixels. A blend writes into its target row, so each test works on copies of the targets and
// keeps the originals for comparison.
constexpr uint32_t kLevels[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};

// Texels hold red in the lowest byte, targets hold blue there. For red 200, green 10, blue 30 and
// alpha 255 a texel is 0xff1e0ac8 and a target 0xffc80a1e, so a blend that forgets to swap the two
// channels shows at once.
uint32_t texelRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }
uint32_t pixelArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Texels and targets from every pair of edge levels, the colour channels spread apart.
struct Rows {
    // Parallel arrays: texels[i] is drawn onto targets[i], so both must grow together.
    std::vector<uint32_t> texels, targets;
};
Rows edgeRows() {
    Rows rows;
    for (uint32_t a : kLevels)
        for (uint32_t c : kLevels) {
            // The channels differ so that a mix-up between them is visible: level 254 gives red
            // 254, green 1 and blue 1778 & 0xff = 242. In this first half an opaque texel meets a
            // target of alpha 0.
            rows.texels.push_back(texelRgba(c, 255 - c, (c * 7) & 0xff, a));
            rows.targets.push_back(pixelArgb(255 - a, (c * 13) & 0xff, c, 255 - c));
        }
    // Every texel over every kind of target: shift the targets by a prime against the texels.
    const size_t n = rows.texels.size();
    // n is taken before the loop because the loop grows both arrays. With n = 81, which shares no
    // factor with 31, the shifted index visits each target once: texel 0 meets target 5, texel 1
    // target 36.
    for (size_t i = 0; i < n; ++i) {
        rows.texels.push_back(rows.texels[i]);
        rows.targets.push_back(rows.targets[(i * 31 + 5) % n]);
    }
    return rows;
}

std::string name(SpanBlend mode) {
    return mode == SpanBlend::Blend ? "blend" : mode == SpanBlend::Add ? "add" : "copy";
}

}  // namespace

TEST(PixelBlendTest, VectorRowGivesThePlainLoopsBytesForEveryEdgeOfTheRounding) {
    const Rows rows = edgeRows();
    const std::vector<Color4B> tints = {
        {255, 255, 255, 255}, {255, 255, 255, 0},   {255, 255, 255, 1}, {255, 255, 255, 128}, {255, 255, 255, 254},
        {0, 0, 0, 255},       {0, 128, 255, 255},   {1, 254, 127, 200}, {255, 0, 255, 0},     {128, 128, 128, 128}};
    // Three modes, ten tints and 162 pixels give 4860 comparisons.
    for (SpanBlend mode : {SpanBlend::Blend, SpanBlend::Add, SpanBlend::Copy})
        for (const Color4B& color : tints) {
            const SpanTint tint = SpanTint::of(color);
            std::vector<uint32_t> plain = rows.targets, vector = rows.targets;
            blendTexelRowPlain(mode, plain.data(), rows.texels.data(), rows.texels.size(), tint);
            blendTexelRow(mode, vector.data(), rows.texels.data(), rows.texels.size(), tint);
            for (size_t i = 0; i < plain.size(); ++i) {
                SCOPED_TRACE(name(mode) + " tint " + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                             std::to_string(color.b) + "," + std::to_string(color.a) + " pixel " + std::to_string(i));
                // The assertion ends the test at the first differing pixel, so one fault in the
                // rounding does not fill the log with thousands of failures.
                ASSERT_EQ(vector[i], plain[i]) << std::hex << "texel " << rows.texels[i] << " over " << rows.targets[i];
            }
        }
}

TEST(PixelBlendTest, RowsOfAnyLengthBlendEveryPixelAndNoMore) {
    const Rows rows = edgeRows();
    const SpanTint fade = SpanTint::of({255, 255, 255, 128});
    // Lengths 1 to 3 are remainder only, 4 and 8 are whole groups of four, 5 to 7 and 9 are both,
    // and 0 must touch nothing. The buffers hold 12 pixels, which leaves at least three past the
    // row to check.
    for (size_t count = 0; count <= 9; ++count) {
        SCOPED_TRACE("count " + std::to_string(count));
        std::vector<uint32_t> plain(rows.targets.begin(), rows.targets.begin() + 12), vector = plain;
        // Texels 40 to 48 have alpha 128 or 129, so under the half fade the pixels are really
        // mixed and a skipped one would show.
        blendTexelRowPlain(SpanBlend::Blend, plain.data(), rows.texels.data() + 40, count, fade);
        blendTexelRow(SpanBlend::Blend, vector.data(), rows.texels.data() + 40, count, fade);
        EXPECT_EQ(vector, plain);
        // Past the row the target is as it was.
        for (size_t i = count; i < plain.size(); ++i) EXPECT_EQ(vector[i], rows.targets[i]);
    }
}

TEST(PixelBlendTest, PlainLoopKeepsToTheIntegerBlend) {
    struct Case {
        const char* what;
        uint32_t texel, target;
        Color4B tint;
        SpanBlend mode;
        uint32_t expected;
    };
    // In the last case 100 + 200 and 200 + 100 both reach 300 and stop at 255, 7 + 0 stays 7 and
    // the target's alpha of 90 is kept.
    const Case cases[] = {
        {"clear texel leaves the target", texelRgba(200, 10, 30, 0), pixelArgb(77, 1, 2, 3), {255, 255, 255, 255},
         SpanBlend::Blend, pixelArgb(77, 1, 2, 3)},
        {"opaque texel replaces it", texelRgba(200, 10, 30, 255), pixelArgb(77, 1, 2, 3), {255, 255, 255, 255},
         SpanBlend::Blend, pixelArgb(255, 200, 10, 30)},
        {"a fade to 0 draws nothing", texelRgba(200, 10, 30, 255), pixelArgb(255, 1, 2, 3), {255, 255, 255, 0},
         SpanBlend::Blend, pixelArgb(255, 1, 2, 3)},
        // 255 * 128 / 255 = 128 alpha: 200 * 128 / 255 = 100, 100 * 127 / 255 = 49.
        {"half faded over grey", texelRgba(200, 0, 255, 255), pixelArgb(255, 100, 100, 100), {255, 255, 255, 128},
         SpanBlend::Blend, pixelArgb(255, 100 + 49, 0 + 49, 128 + 49)},
        {"tint halves a channel", texelRgba(255, 255, 255, 255), pixelArgb(255, 0, 0, 0), {128, 255, 0, 255},
         SpanBlend::Blend, pixelArgb(255, 128, 255, 0)},
        {"add saturates and keeps the target's alpha", texelRgba(200, 100, 0, 255), pixelArgb(90, 100, 200, 7),
         {255, 255, 255, 255}, SpanBlend::Add, pixelArgb(90, 255, 255, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both functions must meet the same expected value. A count of 1 also takes the
        // four-at-a-time version through its remainder alone.
        for (auto row : {blendTexelRowPlain, blendTexelRow}) {
            uint32_t out = c.target;
            row(c.mode, &out, &c.texel, 1, SpanTint::of(c.tint));
            EXPECT_EQ(out, c.expected) << std::hex << out;
        }
    }
}
