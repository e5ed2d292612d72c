// The hand-made tweens' curves (time t of d, from b by c) against their
// formulas: the camera's and the reward icons'.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/flyeffect/FlyingObj.h"
#include "app/garden/scene/GardenCamera.h"

namespace {

using Curve = std::function<float(float, float, float, float)>;

double sineInOut(double t, double b, double c, double d) { return b - c / 2 * (std::cos(M_PI * t / d) - 1); }
double cubicIn(double t, double b, double c, double d) { return c * std::pow(t / d, 3) + b; }
double sineIn(double t, double b, double c, double d) { return -c * std::cos(t / d * M_PI / 2) + c + b; }
double cubicOut(double t, double b, double c, double d) { return c * (std::pow(t / d - 1, 3) + 1) + b; }
double cubicInOut(double t, double b, double c, double d) {
    const double half = t / (d / 2);
    if (half < 1) return c / 2 * std::pow(half, 3) + b;
    return c / 2 * (std::pow(half - 2, 3) + 2) + b;
}

struct CurveCase {
    std::string name;
    Curve curve;
    std::function<double(double, double, double, double)> formula;
};

TEST(EaseCurvesTest, EachCurveFollowsItsFormulaAndEndsAtBPlusC) {
    const CurveCase cases[] = {
        {"camera sineEaseInOut", app::GardenCamera::sineEaseInOut, sineInOut},
        {"camera cubicEaseIn", app::GardenCamera::cubicEaseIn, cubicIn},
        {"camera sineIn", app::GardenCamera::sineIn, sineIn},
        {"icon sineEaseInOut", app::FlyingObj::sineEaseInOut, sineInOut},
        {"icon cubicEaseInOut", app::FlyingObj::cubicEaseInOut, cubicInOut},
        {"icon cubicEaseOut", app::FlyingObj::cubicEaseOut, cubicOut},
    };
    for (const auto& c : cases) {
        for (float t : {0.f, 0.3f, 1.f, 1.7f, 2.f})
            EXPECT_NEAR(c.curve(t, 10.f, -4.f, 2.f), c.formula(t, 10, -4, 2), 1e-5) << c.name << " at t " << t;
        EXPECT_FLOAT_EQ(c.curve(2.f, 10.f, -4.f, 2.f), 6.f) << c.name;
        EXPECT_FLOAT_EQ(c.curve(0.f, 10.f, -4.f, 2.f), 10.f) << c.name;
        // A tween of no length stands at its end instead of dividing by zero.
        EXPECT_FLOAT_EQ(c.curve(0.f, 10.f, -4.f, 0.f), 6.f) << c.name;
    }
    // The curves differ where they should: in against out, at a quarter of the way.
    EXPECT_LT(app::GardenCamera::cubicEaseIn(0.5f, 0, 1, 2), app::FlyingObj::cubicEaseOut(0.5f, 0, 1, 2));
}

}  // namespace
