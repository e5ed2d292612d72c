/*
 * Checks the easing curves behind ease() in three ways. A table of hand-worked points pins the
 * value of each curve at chosen times, a list of kinds is run through the two ends, and pairs of
 * curves are compared with each other by symmetry. The last two need no expected values, so they
 * also catch a wrong branch at times the table does not sample. The tests share nothing but the
 * constant tables and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Easing.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265358979323846f;

struct Point {
    EaseKind kind;
    // The rate for In, Out and InOut, and the period for the elastic kinds. An elastic period of 0
    // must give the same value as 0.3, which the two ElasticOut rows compare.
    float param;
    float t;
    float expected;
    const char* name;
};

// Values worked out by hand from the textbook formulas.
const Point kPoints[] = {
    {EaseKind::Linear, 0, 0.3f, 0.3f, "linear"},
    {EaseKind::In, 2, 0.5f, 0.25f, "in rate 2"},
    {EaseKind::Out, 2, 0.5f, std::sqrt(0.5f), "out rate 2"},
    {EaseKind::InOut, 3, 0.25f, 0.0625f, "in-out rate 3, first half"},
    {EaseKind::InOut, 3, 0.75f, 0.9375f, "in-out rate 3, second half"},
    {EaseKind::SineIn, 0, 0.5f, 1.f - std::cos(kPi / 4), "sine in"},
    {EaseKind::SineOut, 0, 0.5f, std::sin(kPi / 4), "sine out"},
    {EaseKind::SineInOut, 0, 0.25f, 0.5f * (1.f - std::cos(kPi / 4)), "sine in-out"},
    {EaseKind::QuadraticIn, 0, 0.5f, 0.25f, "quadratic in"},
    {EaseKind::QuadraticOut, 0, 0.5f, 0.75f, "quadratic out"},
    {EaseKind::QuadraticInOut, 0, 0.25f, 0.125f, "quadratic in-out"},
    {EaseKind::CubicIn, 0, 0.5f, 0.125f, "cubic in"},
    {EaseKind::CubicOut, 0, 0.5f, 0.875f, "cubic out"},
    {EaseKind::CubicInOut, 0, 0.25f, 0.0625f, "cubic in-out"},
    {EaseKind::QuarticIn, 0, 0.5f, 0.0625f, "quartic in"},
    {EaseKind::QuarticOut, 0, 0.5f, 0.9375f, "quartic out"},
    {EaseKind::QuarticInOut, 0, 0.25f, 0.03125f, "quartic in-out"},
    {EaseKind::ExponentialIn, 0, 0.5f, 1.f / 32, "exponential in"},
    {EaseKind::ExponentialOut, 0, 0.5f, 1.f - 1.f / 32, "exponential out"},
    {EaseKind::ExponentialInOut, 0, 0.25f, 1.f / 64, "exponential in-out"},
    {EaseKind::BackIn, 0, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f), "back in dips below 0"},
    {EaseKind::BackOut, 0, 0.5f, 1.f + 0.25f * (1.70158f - 2.70158f * 0.5f), "back out passes 1"},
    {EaseKind::BackInOut, 0, 0.5f, 0.5f, "back in-out"},
    {EaseKind::ElasticIn, 0.3f, 0.5f, -1.f / 64, "elastic in"},
    {EaseKind::ElasticOut, 0.3f, 0.5f, 1.f + 1.f / 64, "elastic out"},
    {EaseKind::ElasticOut, 0.f, 0.5f, 1.f + 1.f / 64, "elastic out, default period"},
    {EaseKind::ElasticInOut, 0.3f, 0.5f, 0.5f, "elastic in-out"},
    {EaseKind::BounceIn, 0, 0.5f, 0.234375f, "bounce in"},
    {EaseKind::BounceOut, 0, 0.5f, 0.765625f, "bounce out"},
    {EaseKind::BounceOut, 0, 0.2f, 7.5625f * 0.04f, "bounce out, first arc"},
    {EaseKind::BounceInOut, 0, 0.25f, 0.5f * 0.234375f, "bounce in-out"},
};

// C++ cannot list the values of an enum, so a new kind has to be added here by hand; otherwise the
// endpoint test passes without trying it.
constexpr EaseKind kAllKinds[] = {
    EaseKind::Linear,         EaseKind::In,          EaseKind::Out,          EaseKind::InOut,
    EaseKind::SineIn,         EaseKind::SineOut,     EaseKind::SineInOut,    EaseKind::QuadraticIn,
    EaseKind::QuadraticOut,   EaseKind::QuadraticInOut, EaseKind::CubicIn,   EaseKind::CubicOut,
    EaseKind::CubicInOut,     EaseKind::QuarticIn,   EaseKind::QuarticOut,   EaseKind::QuarticInOut,
    EaseKind::ExponentialIn, EaseKind::ExponentialOut, EaseKind::ExponentialInOut,
    EaseKind::BackIn,         EaseKind::BackOut,     EaseKind::BackInOut,    EaseKind::ElasticIn,
    EaseKind::ElasticOut,     EaseKind::ElasticInOut, EaseKind::BounceIn,    EaseKind::BounceOut,
    EaseKind::BounceInOut,
};
}  // namespace

TEST(EasingTest, CurvesMatchTheirFormulas) {
    for (const Point& p : kPoints) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(ease(p.kind, p.t, p.param), p.expected, 1e-5f);
    }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (EaseKind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Exact on purpose: the plain exponential-in formula 2^(10(t - 1)) gives 1/1024 at t = 0,
        // so a curve that merely follows its formula to the end fails here.
        EXPECT_EQ(ease(kind, 0.f, 2.f), 0.f);
        EXPECT_EQ(ease(kind, 1.f, 2.f), 1.f);
        // Continuous into the ends: no jump just inside them.
        EXPECT_NEAR(ease(kind, 1e-6f, 2.f), 0.f, 2e-3f);
        // The 2e-3 margin leaves room for steep but correct curves. With rate 2, Out is the square
        // root of t, so t = 1e-6 already gives 0.001, and exponential in starts near 0.00098.
        EXPECT_NEAR(ease(kind, 1.f - 1e-6f, 2.f), 1.f, 2e-3f);
    }
}

TEST(EasingTest, InOutCurvesAreSymmetricAndInIsTheMirrorOfOut) {
    const EaseKind inOut[] = {EaseKind::InOut, EaseKind::SineInOut, EaseKind::QuadraticInOut, EaseKind::CubicInOut,
                              EaseKind::ExponentialInOut, EaseKind::BackInOut, EaseKind::BounceInOut};
    const EaseKind mirrored[] = {EaseKind::SineIn, EaseKind::QuadraticIn, EaseKind::CubicIn, EaseKind::ExponentialIn,
                                 EaseKind::BackIn, EaseKind::BounceIn};
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f}) {
        for (EaseKind kind : inOut) {
            SCOPED_TRACE(testing::Message() << "in-out " << static_cast<int>(kind) << " at " << t);
            // Point symmetry about (0.5, 0.5): what the first half leaves out, the second half
            // adds. Since t and 1 - t fall on opposite sides of 0.5, each check runs both branches
            // of the curve.
            EXPECT_NEAR(ease(kind, t, 2.5f) + ease(kind, 1.f - t, 2.5f), 1.f, 1e-5f);
        }
        for (EaseKind kind : mirrored) {
            SCOPED_TRACE(testing::Message() << "mirror " << static_cast<int>(kind) << " at " << t);
            EXPECT_EQ(reverseEase(reverseEase(kind)), kind);
            // For example, quadratic in at 0.3 is 0.09, while quadratic out at 0.7 is 0.91, and 1
            // - 0.91 is 0.09 again.
            EXPECT_NEAR(ease(kind, t), 1.f - ease(reverseEase(kind), 1.f - t), 1e-5f);
        }
    }
}
