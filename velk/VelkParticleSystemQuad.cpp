/*
 * Runs a particle emitter with an exit tween, a mirrored look and one death event. update advances
 * the engine's particles first, then two clocks, the time since the start and the time since
 * emission stopped, and then decides whether the event is due. Drawing, alone or from a batch
 * node, goes through appendTweenedQuads, which lets the engine build the quads and then reshapes
 * them by the second clock.
 */
#include "velk/VelkParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleBatchNode.h"

namespace velk {
namespace {

float circIn(float t) { return 1.f - std::sqrt(std::max(0.f, 1.f - t * t)); }
float circOut(float t) { return std::sqrt(std::max(0.f, 1.f - (t - 1.f) * (t - 1.f))); }

}  // namespace

std::shared_ptr<VelkParticleSystemQuad> VelkParticleSystemQuad::create(const std::string& plistFile) {
    auto system = std::make_shared<VelkParticleSystemQuad>();
    if (!system->initWithFile(plistFile)) return nullptr;
    return system;
}

std::shared_ptr<VelkParticleSystemQuad> VelkParticleSystemQuad::createWithTotalParticles(int totalParticles) {
    auto system = std::make_shared<VelkParticleSystemQuad>();
    system->setTotalParticles(totalParticles);
    return system;
}

// Splits the number into a curve family and a direction: type 20 gives family 19 / 3 = 6 and way
// 19 % 3 = 1, the circular ease out.
float VelkParticleSystemQuad::easeForTweenType(int type, float t) {
    using engine::EaseKind;
    t = std::clamp(t, 0.f, 1.f);
    if (type <= 0 || type > 30) return t;
    int family = (type - 1) / 3, way = (type - 1) % 3;  // way: 0 in, 1 out, 2 in-out
    auto pick = [&](EaseKind in, EaseKind out, EaseKind inOut, float param = 0.f) {
        return engine::ease(way == 0 ? in : way == 1 ? out : inOut, t, param);
    };
    switch (family) {
        case 0: return pick(EaseKind::SineIn, EaseKind::SineOut, EaseKind::SineInOut);
        case 1: return pick(EaseKind::QuadraticIn, EaseKind::QuadraticOut, EaseKind::QuadraticInOut);
        case 2: return pick(EaseKind::CubicIn, EaseKind::CubicOut, EaseKind::CubicInOut);
        case 3: return pick(EaseKind::In, EaseKind::Out, EaseKind::InOut, 4.f);
        case 4: return pick(EaseKind::In, EaseKind::Out, EaseKind::InOut, 5.f);
        case 5: return pick(EaseKind::ExponentialIn, EaseKind::ExponentialOut, EaseKind::ExponentialInOut);
        case 6:
            if (way == 0) return circIn(t);
            if (way == 1) return circOut(t);
            // Two half-size curves joined in the middle: just below t = 0.5 the first nears 0.5,
            // and at 0.5 the second starts from exactly that.
            return t < 0.5f ? circIn(2.f * t) / 2.f : 0.5f + circOut(2.f * t - 1.f) / 2.f;
        case 7: return pick(EaseKind::ElasticIn, EaseKind::ElasticOut, EaseKind::ElasticInOut);
        case 8: return pick(EaseKind::BackIn, EaseKind::BackOut, EaseKind::BackInOut);
        default: return pick(EaseKind::BounceIn, EaseKind::BounceOut, EaseKind::BounceInOut);
    }
}

// Arms the event again even if one was raised before. A negative time counts as 0, because a delay
// below 0 means the end of emission.
void VelkParticleSystemQuad::setDeathEvent(const std::string& eventName, float seconds) {
    m_deathEvent = eventName;
    m_deathDelay = std::max(0.f, seconds);
    m_deathRaised = false;
    if (isRunning()) m_runElapsed = 0.f;
}

void VelkParticleSystemQuad::onEnter() {
    ParticleSystem::onEnter();
    m_runElapsed = 0.f;
}

void VelkParticleSystemQuad::raiseDeathEvent() {
    if (m_deathRaised || m_deathEvent.empty()) return;
    // Set before the dispatch, so a listener that comes back here raises nothing twice, and one
    // that calls setDeathEvent keeps its new event armed.
    m_deathRaised = true;
    auto* director = engine::Director::getInstance();
    if (director && director->getEventDispatcher()) director->getEventDispatcher()->dispatchCustomEvent(m_deathEvent);
}

void VelkParticleSystemQuad::update(float dt) {
    // A listener may remove this node; keep it alive to the end of the call.
    auto self = shared_from_this();
    bool wasActive = isActive();
    ParticleSystem::update(dt);
    m_runElapsed += dt;
    // The step in which emission stops sets the clock to 0, so the tween starts from full size;
    // later steps add dt.
    if (!isActive()) m_exitElapsed = wasActive ? 0.f : m_exitElapsed + dt;
    else m_exitElapsed = 0.f;
    if (m_deathDelay >= 0.f) {
        if (m_runElapsed >= m_deathDelay) raiseDeathEvent();
    } else if (!isActive()) {
        raiseDeathEvent();
    }
}

void VelkParticleSystemQuad::appendTweenedQuads(const engine::AffineTransform& transform,
                                                std::vector<engine::Vertex>& vertices,
                                                std::vector<uint16_t>& indices) const {
    // The lists may already hold other systems' quads; only those from here on are changed.
    size_t first = vertices.size();
    appendQuads(transform, vertices, indices);
    float sizeScale = 1.f, alphaScale = 1.f;
    if (m_tweenExit > 0.f && !isActive()) {
        float t = std::min(1.f, m_exitElapsed / m_tweenExit);
        // Back and elastic curves leave 0..1, so the size may overshoot, while alpha is clamped to
        // fit its byte. Halfway through a linear exit both are 0.5.
        sizeScale = 1.f - easeForTweenType(m_sizeTween, t);
        alphaScale = std::clamp(1.f - easeForTweenType(m_alphaTween, t), 0.f, 1.f);
    }
    if (sizeScale == 1.f && alphaScale == 1.f && !m_flipped) return;
    for (size_t q = first; q + 4 <= vertices.size(); q += 4) {
        engine::Vertex* v = &vertices[q];
        // Corners 0 and 3 are opposite, so their mean is the centre; it is taken before the loop
        // moves them.
        engine::Vec2 centre = (v[0].position + v[3].position) / 2.f;
        for (int i = 0; i < 4; ++i) {
            v[i].position = centre + (v[i].position - centre) * sizeScale;
            v[i].color.a = static_cast<uint8_t>(std::lround(v[i].color.a * alphaScale));
            if (m_flipped) v[i].texCoord.x = 1.f - v[i].texCoord.x;
        }
    }
}

// Uses the quads without the tween, as scaling about the centre does not move it. Four vertices
// give one x and one y, hence half as many floats as vertices.
std::vector<float> VelkParticleSystemQuad::getAllPoints() const {
    std::vector<engine::Vertex> vertices;
    std::vector<uint16_t> indices;
    appendQuads(getNodeToWorldTransform(), vertices, indices);
    engine::AffineTransform toParent =
        getParent() ? getParent()->getWorldToNodeTransform() : engine::AffineTransform::IDENTITY;
    std::vector<float> points;
    points.reserve(vertices.size() / 2);
    for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
        engine::Vec2 p = toParent.apply((vertices[q].position + vertices[q + 3].position) / 2.f);
        points.push_back(p.x);
        points.push_back(p.y);
    }
    return points;
}

void VelkParticleSystemQuad::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    // Inside a batch node the batch draws every system's quads.
    if (getParticleCount() == 0 || dynamic_cast<engine::ParticleBatchNode*>(getParent())) return;
    std::vector<engine::Vertex> vertices;
    std::vector<uint16_t> indices;
    appendTweenedQuads(transform, vertices, indices);
    if (!indices.empty()) renderer.drawTriangles(getTexture().get(), vertices, indices, getBlendFunc());
}

}  // namespace velk
