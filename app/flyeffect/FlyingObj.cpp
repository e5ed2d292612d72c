/*
 * Moves an icon by counting frames: update ignores its time step, and each movePath2 call is one
 * step. initDate must come before addEnterFrame, which draws the random numbers and starts the
 * updates. m_T divides the path into the burst and an equally long flight, and the burst's last
 * position, m_L, is where the flight begins.
 */
#include "app/flyeffect/FlyingObj.h"

#include <algorithm>
#include <cmath>

#include "app/utils/EaseCurves.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

void FlyingObj::loadSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"diamondCoin", "goldCoin", "money"}) {
        const std::string plist = std::string(sheet) + ".plist";
        if (!frames->isSpriteFramesWithFileLoaded(plist)) frames->addSpriteFramesWithFile(plist, std::string(sheet) + ".png");
    }
}

std::vector<std::string> FlyingObj::numberedFrames(const std::string& prefix, int count) {
    std::vector<std::string> frames;
    for (int i = 1; i <= count; ++i) frames.push_back(prefix + std::to_string(i) + ".png");
    return frames;
}

void FlyingObj::playFrames(const std::vector<std::string>& frames, float delaySec) {
    if (frames.empty()) return;
    setSpriteFrame(frames.front());
    auto animation = engine::Animation::create();
    for (const auto& name : frames) animation->addSpriteFrameWithName(name);
    if (animation->getFrames().empty()) return;
    animation->setDelayPerUnit(delaySec);
    runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

void FlyingObj::initDate(const engine::Vec2& target, Arrived arrived) {
    m_target = target;
    m_onArrival = std::move(arrived);
    setVisible(false);
    setScale(1.f);
}

void FlyingObj::addEnterFrame(const Random& random) {
    setVisible(true);
    setScale(START_SCALE);
    m_i = 1;
    m_T = BURST_FRAMES;
    const float angle = random(0.f, 6.28f);
    const float speed = random(1.5f, 9.5f);
    m_dx = speed * std::sin(angle);
    m_dy = speed * std::cos(angle);
    m_z = random(0.8f, 0.95f);
    m_g = random(0.01f, 0.06f);
    scheduleUpdate();
}

void FlyingObj::update(float) { movePath2(); }

void FlyingObj::movePath2() {
    if (m_arrived) return;
    if (m_i <= m_T) {
        setScale(std::min(getScale() + m_g, BURST_MAX_SCALE));
        setPosition(getPosition() + engine::Vec2{m_dx, m_dy});
        m_dx *= m_z;
        m_dy *= m_z;
        // Once the sideways speed is below 0.1 this frame becomes the burst's last, which also
        // shortens the flight: a burst ended at frame 25 flies from 26 to 50.
        if (std::abs(m_dx) < 0.1f) m_T = m_i;
        if (m_i == m_T) m_L = getPosition();
    } else {
        const float T = static_cast<float>(m_T);
        setScale(std::min(getScale() + 0.2f / T, 1.f));
        // With T = 40, frame 60 gives t = 0.5^3 = 0.125: the icon has covered 12.5% of the way
        // across but sqrt(0.125), about 35%, of the way up. Frame 80 gives t = 1, the target
        // itself.
        const float t = std::pow((m_i - T) / T, 3.f);
        setPosition(m_L.x + (m_target.x - m_L.x) * t, m_L.y + (m_target.y - m_L.y) * std::sqrt(t));
    }
    ++m_i;
    if (m_i >= 2 * m_T - FADE_FRAMES) {
        m_opacity = std::max(0.f, m_opacity - FADE_PER_FRAME);
        setOpacity(static_cast<uint8_t>(m_opacity));
    }
    if (m_i > 2 * m_T) arrive();
}

float FlyingObj::sineEaseInOut(float t, float b, float c, float d) {
    return easeFrom(engine::EaseKind::SineInOut, t, b, c, d);
}

float FlyingObj::cubicEaseInOut(float t, float b, float c, float d) {
    return easeFrom(engine::EaseKind::CubicInOut, t, b, c, d);
}

float FlyingObj::cubicEaseOut(float t, float b, float c, float d) {
    return easeFrom(engine::EaseKind::CubicOut, t, b, c, d);
}

void FlyingObj::arrive() {
    // The flag makes later movePath2 calls do nothing. The callback comes last because it may
    // remove the layer that holds this icon.
    m_arrived = true;
    unscheduleUpdate();
    setVisible(false);
    if (m_onArrival) m_onArrival();
}

}  // namespace app
