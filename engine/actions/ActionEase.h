// Ease actions: run an interval action with its progress reshaped by one of the
// curves in Easing.h. EaseIn/EaseOut/EaseInOut take a rate, the elastic ones a
// period (0.3 by default), the rest nothing:
//
//     node->runAction(EaseBackOut::create(MoveTo::create(0.4f, {100, 0})));
//
// The reverse eases the reversed action with the mirrored curve (In <-> Out).
#pragma once

#include <memory>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }
    [[nodiscard]] EaseKind getEaseKind() const { return m_kind; }
    /// The rate or period; 0 for curves without one.
    [[nodiscard]] float getEaseParam() const { return m_param; }

    /// The ease of any kind (the typed classes below are the usual way in).
    static std::shared_ptr<ActionEase> create(EaseKind kind, const std::shared_ptr<ActionInterval>& action,
                                              float param = 0.f);

protected:
    ActionEase() = default;
    void init(EaseKind kind, const std::shared_ptr<ActionInterval>& action, float param);

    std::shared_ptr<ActionInterval> m_inner;
    EaseKind m_kind = EaseKind::Linear;
    float m_param = 0.f;
};

/// One class per curve, so that callers name the ease they mean.
template <EaseKind K>
class Ease final : public ActionEase {
public:
    static std::shared_ptr<Ease> create(const std::shared_ptr<ActionInterval>& action)
        requires(easeParamOf(K) == EaseParam::None)
    {
        return make(action, 0.f);
    }
    static std::shared_ptr<Ease> create(const std::shared_ptr<ActionInterval>& action, float rate)
        requires(easeParamOf(K) == EaseParam::Rate)
    {
        return make(action, rate);
    }
    static std::shared_ptr<Ease> create(const std::shared_ptr<ActionInterval>& action,
                                        float period = kDefaultElasticPeriod)
        requires(easeParamOf(K) == EaseParam::Period)
    {
        return make(action, period);
    }

    [[nodiscard]] std::shared_ptr<Action> clone() const override {
        return make(m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->clone()) : nullptr, m_param);
    }
    [[nodiscard]] std::shared_ptr<Action> reverse() const override {
        auto r = m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->reverse()) : nullptr;
        return r ? Ease<reverseEase(K)>::make(r, m_param) : nullptr;
    }

private:
    template <EaseKind>
    friend class Ease;

    static std::shared_ptr<Ease> make(const std::shared_ptr<ActionInterval>& action, float param) {
        auto a = std::shared_ptr<Ease>(new Ease());
        a->init(K, action, param);
        return a;
    }
};

using EaseIn = Ease<EaseKind::In>;
using EaseOut = Ease<EaseKind::Out>;
using EaseInOut = Ease<EaseKind::InOut>;
using EaseSineIn = Ease<EaseKind::SineIn>;
using EaseSineOut = Ease<EaseKind::SineOut>;
using EaseSineInOut = Ease<EaseKind::SineInOut>;
using EaseQuadraticActionIn = Ease<EaseKind::QuadraticIn>;
using EaseQuadraticActionOut = Ease<EaseKind::QuadraticOut>;
using EaseQuadraticActionInOut = Ease<EaseKind::QuadraticInOut>;
using EaseCubicActionIn = Ease<EaseKind::CubicIn>;
using EaseCubicActionOut = Ease<EaseKind::CubicOut>;
using EaseCubicActionInOut = Ease<EaseKind::CubicInOut>;
using EaseQuarticActionIn = Ease<EaseKind::QuarticIn>;
using EaseQuarticActionOut = Ease<EaseKind::QuarticOut>;
using EaseQuarticActionInOut = Ease<EaseKind::QuarticInOut>;
using EaseExponentialIn = Ease<EaseKind::ExponentialIn>;
using EaseExponentialOut = Ease<EaseKind::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseKind::ExponentialInOut>;
using EaseBackIn = Ease<EaseKind::BackIn>;
using EaseBackOut = Ease<EaseKind::BackOut>;
using EaseBackInOut = Ease<EaseKind::BackInOut>;
using EaseElasticIn = Ease<EaseKind::ElasticIn>;
using EaseElasticOut = Ease<EaseKind::ElasticOut>;
using EaseElasticInOut = Ease<EaseKind::ElasticInOut>;
using EaseBounceIn = Ease<EaseKind::BounceIn>;
using EaseBounceOut = Ease<EaseKind::BounceOut>;
using EaseBounceInOut = Ease<EaseKind::BounceInOut>;

}  // namespace engine
