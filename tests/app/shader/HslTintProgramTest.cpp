// The building tint's colour table: grey texels, the lightness amount both
// ways, and hue shifts across the whole turn, past 240 degrees too.
#include <gtest/gtest.h>

#include "app/shader/HslTintProgram.h"
#include "engine/nodes/Node.h"

using app::shader::HslTintProgram;
using engine::Color4F;

namespace {

::testing::AssertionResult near(const Color4F& a, const Color4F& e) {
    // Each channel, alpha included, may differ by less than 0.001, which allows for float
    // rounding. A mismatch prints both colours.
    const float eps = 1e-3f;
    if (std::abs(a.r - e.r) < eps && std::abs(a.g - e.g) < eps && std::abs(a.b - e.b) < eps &&
        std::abs(a.a - e.a) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not ("
                                         << e.r << ", " << e.g << ", " << e.b << ", " << e.a << ")";
}

TEST(HslTintProgram, LightnessAmountOnGreyTexels) {
    struct Case {
        float dL;
        Color4F in, out;
    };
    // A positive amount multiplies by 1 + dL, so 0.5 * 1.3 = 0.65 and alpha 1 becomes 1.3. A
    // negative one also scales by 1 + dL, 0.4 * 0.5 = 0.2, but leaves alpha alone.
    const Case cases[] = {
        {0.f, {0.5f, 0.5f, 0.5f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}},        // unchanged
        {0.3f, {0.5f, 0.5f, 0.5f, 1.f}, {0.65f, 0.65f, 0.65f, 1.3f}},   // alpha raised too (clamped when drawn)
        {-0.5f, {0.4f, 0.4f, 0.4f, 0.8f}, {0.2f, 0.2f, 0.2f, 0.8f}},    // halved, alpha kept
        {0.3f, {0.5f, 0.5f, 0.5f, 0.05f}, {0.65f, 0.65f, 0.65f, 0.05f}},  // nearly clear: scaled, alpha kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dL);
        EXPECT_TRUE(near(HslTintProgram(0.f, 0.f, c.dL).shade(c.in), c.out));
    }
}

TEST(HslTintProgram, HueShiftsWrapAroundTheTurn) {
    const Color4F red{1.f, 0.f, 0.f, 1.f};
    // The hue follows from 60 * (0 - 0.2) / (1 - 0) = -12, which is 348 on the circle.
    const Color4F rose{1.f, 0.f, 0.2f, 1.f};  // hue 348
    struct Case {
        Color4F in;
        float dH;
        Color4F out;
    };
    // Shifts outside 0 to 360 must wrap: 480 gives the same green as 120, and -120 the same blue
    // as 240. The rose rows start at hue 348, so their unshifted hue already lies in the last part
    // of the circle.
    const Case cases[] = {
        {red, 0.f, red},
        {red, 120.f, {0.f, 1.f, 0.f, 1.f}},
        {red, 240.f, {0.f, 0.f, 1.f, 1.f}},
        {red, 270.f, {0.5f, 0.f, 1.f, 1.f}},
        {red, 300.f, {1.f, 0.f, 1.f, 1.f}},
        {red, 330.f, {1.f, 0.f, 0.5f, 1.f}},
        {red, 360.f, red},
        {red, 480.f, {0.f, 1.f, 0.f, 1.f}},
        {red, -120.f, {0.f, 0.f, 1.f, 1.f}},
        {rose, 0.f, rose},  // past 240 degrees, red stays
        {rose, 360.f, rose},
        {rose, 720.f, rose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dH);
        EXPECT_TRUE(near(HslTintProgram(c.dH, 0.f, 0.f).shade(c.in), c.out));
    }
}

TEST(HslTintProgram, SaturationShiftIsKeptInRange) {
    const Color4F red{1.f, 0.f, 0.f, 1.f};
    // Without saturation, red turns into the grey of its lightness, (1 + 0) / 2 = 0.5.
    EXPECT_TRUE(near(HslTintProgram(0.f, -1.f, 0.f).shade(red), {0.5f, 0.5f, 0.5f, 1.f}));
    // Red is already at full saturation, so adding 2 is held at 1 and changes nothing.
    EXPECT_TRUE(near(HslTintProgram(0.f, 2.f, 0.f).shade(red), red));
    // This texel has lightness 0.5 and saturation 0.5, and adding 0.5 brings it to pure red.
    EXPECT_TRUE(near(HslTintProgram(0.f, 0.5f, 0.f).shade({0.75f, 0.25f, 0.25f, 1.f}), {1.f, 0.f, 0.f, 1.f}));
}

TEST(HslTintProgram, SetOnANodeAsAColourProgramThatIgnoresTheNodeColour) {
    auto node = engine::Node::create();
    app::shader::setshaderHSL(*node, 30.f, 0.1f, 0.2f);
    const auto& program = node->getColorProgram();
    ASSERT_EQ(program.kind, engine::ColorProgram::Kind::Custom);
    // The node stores the program through its base type, so the cast proves the kind before the
    // settings are read.
    auto tint = std::dynamic_pointer_cast<const HslTintProgram>(program.custom);
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->dH(), 30.f);
    EXPECT_EQ(tint->dS(), 0.1f);
    EXPECT_EQ(tint->dL(), 0.2f);
    EXPECT_FALSE(tint->usesVertexColor());
    // Even equal settings must give a program with another id. The pointer held in tint keeps the
    // first program alive for the comparison.
    app::shader::setshaderHSL(*node, 30.f, 0.1f, 0.2f);
    EXPECT_NE(node->getColorProgram().custom->id(), tint->id()) << "new settings, new program";
}

}  // namespace
