// The easing curves, written once: every ease action and any game code that
// shapes its own tween reads them from here.
//
// Each curve maps progress t (0..1) to eased progress; all give exactly 0 at
// t = 0 and exactly 1 at t = 1, so an eased action ends where it should.
// Back and elastic curves leave 0..1 in between.
#pragma once

namespace engine {

enum class EaseKind {
    Linear,
    In,     // t^rate
    Out,    // t^(1/rate)
    InOut,  // rate-power in, then out
    SineIn,
    SineOut,
    SineInOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,   // parameter: period
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

/// What the curve's parameter means.
enum class EaseParam { None, Rate, Period };

[[nodiscard]] constexpr EaseParam easeParamOf(EaseKind kind) {
    switch (kind) {
        case EaseKind::In:
        case EaseKind::Out:
        case EaseKind::InOut: return EaseParam::Rate;
        case EaseKind::ElasticIn:
        case EaseKind::ElasticOut:
        case EaseKind::ElasticInOut: return EaseParam::Period;
        default: return EaseParam::None;
    }
}

/// The default elastic period.
inline constexpr float kDefaultElasticPeriod = 0.3f;

/// The eased progress for `t`. `param` is the rate (In/Out/InOut) or the period
/// (elastic; <= 0 means the default); other curves ignore it.
[[nodiscard]] float ease(EaseKind kind, float t, float param = 0.f);

/// The curve of the reversed action: In <-> Out, InOut stays.
[[nodiscard]] constexpr EaseKind reverseEase(EaseKind kind) {
    switch (kind) {
        case EaseKind::In: return EaseKind::Out;
        case EaseKind::Out: return EaseKind::In;
        case EaseKind::SineIn: return EaseKind::SineOut;
        case EaseKind::SineOut: return EaseKind::SineIn;
        case EaseKind::QuadraticIn: return EaseKind::QuadraticOut;
        case EaseKind::QuadraticOut: return EaseKind::QuadraticIn;
        case EaseKind::CubicIn: return EaseKind::CubicOut;
        case EaseKind::CubicOut: return EaseKind::CubicIn;
        case EaseKind::QuarticIn: return EaseKind::QuarticOut;
        case EaseKind::QuarticOut: return EaseKind::QuarticIn;
        case EaseKind::ExponentialIn: return EaseKind::ExponentialOut;
        case EaseKind::ExponentialOut: return EaseKind::ExponentialIn;
        case EaseKind::BackIn: return EaseKind::BackOut;
        case EaseKind::BackOut: return EaseKind::BackIn;
        case EaseKind::ElasticIn: return EaseKind::ElasticOut;
        case EaseKind::ElasticOut: return EaseKind::ElasticIn;
        case EaseKind::BounceIn: return EaseKind::BounceOut;
        case EaseKind::BounceOut: return EaseKind::BounceIn;
        default: return kind;
    }
}

}  // namespace engine
