/*
 * Maps linear progress to eased progress with pure functions that keep no state. The public entry
 * pins both ends, replaces an unusable parameter and hands over to one switch over the curve
 * kinds, which leans on helpers for the bounce and elastic shapes. Back and elastic curves leave
 * the range 0 to 1 on the way, so callers must accept such values.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of the same steepness (7.5625 is 2.75 squared), each reaching 1 where it meets
// the next. Their low points are 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies and
// gives 0.765625.
float bounceTime(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The swing grows with t. The quarter-period shift s puts the sine at -1 when t = 1, so the result
// there is exactly 1. The period is a divisor and must not be zero; ease() sees to that.
float elasticIn(float t, float period) {
    float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}

float elasticOut(float t, float period) {
    float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}

float curve(EaseKind kind, float t, float param) {
    switch (kind) {
        case EaseKind::Linear: return t;
        case EaseKind::In: return std::pow(t, param);
        // This is the inverse of In rather than its mirror: with rate 2, t = 0.25 gives 0.5, where
        // a mirrored curve would give 0.4375.
        case EaseKind::Out: return std::pow(t, 1.f / param);
        case EaseKind::InOut:
            // Doubling t gives each half its own 0 to 1 run. With rate 2, t = 0.25 gives 0.125 and
            // t = 0.75 gives 0.875; both halves meet at 0.5.
            t *= 2.f;
            if (t < 1.f) return 0.5f * std::pow(t, param);
            return 1.f - 0.5f * std::pow(2.f - t, param);
        case EaseKind::SineIn: return 1.f - std::cos(t * kPi / 2.f);
        case EaseKind::SineOut: return std::sin(t * kPi / 2.f);
        case EaseKind::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.f);
        case EaseKind::QuadraticIn: return t * t;
        case EaseKind::QuadraticOut: return -t * (t - 2.f);
        case EaseKind::QuadraticInOut:
            t *= 2.f;
            if (t < 1.f) return 0.5f * t * t;
            t -= 1.f;
            return -0.5f * (t * (t - 2.f) - 1.f);
        case EaseKind::CubicIn: return t * t * t;
        case EaseKind::CubicOut:
            t -= 1.f;
            return t * t * t + 1.f;
        case EaseKind::CubicInOut:
            t *= 2.f;
            if (t < 1.f) return 0.5f * t * t * t;
            t -= 2.f;
            return 0.5f * (t * t * t + 2.f);
        case EaseKind::QuarticIn: return t * t * t * t;
        case EaseKind::QuarticOut:
            t -= 1.f;
            // A fourth power loses the sign of t - 1, so it is subtracted from 1, whereas the
            // cubic keeps the sign and is added.
            return 1.f - t * t * t * t;
        case EaseKind::QuarticInOut:
            t *= 2.f;
            if (t < 1.f) return 0.5f * t * t * t * t;
            t -= 2.f;
            return 1.f - 0.5f * t * t * t * t;
        // The mirror of ExponentialOut. The often-copied form subtracts 0.001,
        // which leaves an eased move 0.1% short of its end.
        case EaseKind::ExponentialIn: return std::pow(2.f, 10.f * (t - 1.f));
        // At t = 1 the formula itself gives 1 - 2^-10, about 0.999; the exact end comes from the
        // pinning in ease().
        case EaseKind::ExponentialOut: return 1.f - std::pow(2.f, -10.f * t);
        case EaseKind::ExponentialInOut:
            if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * (t * 2.f - 1.f));
            return 0.5f * (2.f - std::pow(2.f, -10.f * (t * 2.f - 1.f)));
        // Dips to about -0.1 near t = 0.42 before rising to 1.
        case EaseKind::BackIn: {
            const float o = kBackOvershoot;
            return t * t * ((o + 1.f) * t - o);
        }
        case EaseKind::BackOut: {
            const float o = kBackOvershoot;
            t -= 1.f;
            return t * t * ((o + 1.f) * t + o) + 1.f;
        }
        case EaseKind::BackInOut: {
            // Each half is drawn at half height, so the larger overshoot keeps the dip at about
            // 0.1.
            const float o = kBackOvershoot * 1.525f;
            t *= 2.f;
            if (t < 1.f) return t * t * ((o + 1.f) * t - o) / 2.f;
            t -= 2.f;
            return t * t * ((o + 1.f) * t + o) / 2.f + 1.f;
        }
        case EaseKind::ElasticIn: return elasticIn(t, param);
        case EaseKind::ElasticOut: return elasticOut(t, param);
        case EaseKind::ElasticInOut: {
            // Halves of the in and out curves, with the period stretched by 1.5 as classic engines do.
            float period = param * 1.5f;
            float s = period / 4.f;
            t = t * 2.f - 1.f;
            if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
            return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) * 0.5f + 1.f;
        }
        case EaseKind::BounceIn: return 1.f - bounceTime(1.f - t);
        case EaseKind::BounceOut: return bounceTime(t);
        case EaseKind::BounceInOut:
            if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
            return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
    }
    // A kind that no case matches eases linearly.
    return t;
}
}  // namespace

float ease(EaseKind kind, float t, float param) {
    // Every curve passes through (0,0) and (1,1); pin the ends so rounding cannot move them.
    if (t == 0.f || t == 1.f) return t;
    switch (easeParamOf(kind)) {
        case EaseParam::Rate:
            // A rate of 1 makes the curve linear, and Out divides by the rate, so zero cannot be
            // let through.
            if (param <= 0.f) param = 1.f;
            break;
        case EaseParam::Period:
            if (param <= 0.f) param = kDefaultElasticPeriod;
            break;
        case EaseParam::None: break;
    }
    return curve(kind, t, param);
}

}  // namespace engine
