#include "velk/SkeletonNode.h"

#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"

namespace velk {

std::shared_ptr<SkeletonNode> SkeletonNode::create(std::shared_ptr<const SkeletonData> data, const std::string& file,
                                                   float scale) {
    return std::make_shared<SkeletonNode>(PrivateTag{}, std::move(data), file, scale);
}

SkeletonNode::SkeletonNode(PrivateTag, std::shared_ptr<const SkeletonData> data, const std::string& file, float scale)
    : m_data(std::move(data)), m_file(file), m_skeletonScale(scale) {
    m_label = m_data ? m_data->shortName : skeletonShortName(file);
    float x = -DEFAULT_SIZE.width / 2, y = 0.f;
    engine::Size size = DEFAULT_SIZE;
    if (m_data && m_data->hasBounds) {
        x = m_data->x;
        y = m_data->y;
        size = {m_data->width, m_data->height};
    }
    // The anchor lands on the skeleton origin, so positions, scale and rotation are about it.
    setContentSize(size * scale);
    setAnchorPoint({-x / size.width, -y / size.height});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

const SkeletonAnimationData* SkeletonNode::findAnimation(const std::string& name) const {
    if (m_data) return m_data->findAnimation(name);
    auto it = m_defaultAnimations.find(name);
    if (it == m_defaultAnimations.end())
        it = m_defaultAnimations.emplace(name, SkeletonAnimationData{name, DEFAULT_ANIMATION_SEC, {}}).first;
    return &it->second;
}

float SkeletonNode::getAnimationDuration(const std::string& name) const {
    const auto* anim = findAnimation(name);
    return anim ? anim->duration : 0.f;
}

std::vector<std::string> SkeletonNode::getAnimationNames() const {
    std::vector<std::string> names;
    if (m_data)
        for (const auto& [name, anim] : m_data->animations) names.push_back(name);
    return names;
}

const SkeletonAnimationData* SkeletonNode::lookup(const std::string& name, const char* caller) const {
    const auto* anim = findAnimation(name);
    if (!anim) engine::logError("skeleton ", m_file, ": ", caller, " found no animation '", name, "'");
    return anim;
}

SkeletonNode::EntryPtr SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    const auto* anim = lookup(name, "setAnimation");
    return anim ? m_state.setAnimation(track, *anim, loop) : nullptr;
}

SkeletonNode::EntryPtr SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delaySec) {
    const auto* anim = lookup(name, "addAnimation");
    return anim ? m_state.addAnimation(track, *anim, loop, delaySec) : nullptr;
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float durationSec) {
    if (!hasAnimation(from) || !hasAnimation(to)) {
        engine::logWarning("skeleton ", m_file, ": setMix names a missing animation ('", from, "', '", to, "')");
        return;
    }
    m_state.setMix(from, to, durationSec);
}

bool SkeletonNode::setSkin(const std::string& name) {
    if (m_data && !m_data->hasSkin(name)) {
        engine::logError("skeleton ", m_file, ": no skin '", name, "'");
        return false;
    }
    m_skin = name;
    return true;
}

void SkeletonNode::setFlippedX(bool flipped) { setScaleX(std::fabs(getScaleX()) * (flipped ? -1.f : 1.f)); }
void SkeletonNode::setFlippedY(bool flipped) { setScaleY(std::fabs(getScaleY()) * (flipped ? -1.f : 1.f)); }

void SkeletonNode::registerSpineEventHandler(Listener listener, SkeletonEventType type) {
    if (listener) m_listeners[type] = std::move(listener);
    else m_listeners.erase(type);
}

void SkeletonNode::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();  // again after a cleanup, when the node comes back
}

void SkeletonNode::update(float dt) {
    auto self = shared_from_this();  // a listener may remove this node
    m_state.update(dt * m_timeScale);
    dispatchEvents();
}

void SkeletonNode::dispatchEvents() {
    // Listeners may set animations, which queue more events; those go out in the same
    // round. The bound stops two listeners that keep restarting each other.
    for (int round = 0; round < 64 && m_state.hasPendingEvents(); ++round) {
        for (const auto& ev : m_state.takeEvents()) {
            auto it = m_listeners.find(ev.type);
            if (it == m_listeners.end()) continue;
            Listener listener = it->second;  // it may replace itself
            engine::guardedCall("skeleton listener", [&] { listener(ev); });
        }
    }
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    const engine::Size& size = getContentSize();
    engine::Color4B color(getDisplayedColor(), getDisplayedOpacity());
    engine::Vertex corners[4] = {
        {transform.apply({0.f, 0.f}), {0.f, 1.f}, color},
        {transform.apply({size.width, 0.f}), {1.f, 1.f}, color},
        {transform.apply({0.f, size.height}), {0.f, 0.f}, color},
        {transform.apply({size.width, size.height}), {1.f, 0.f}, color},
    };
    renderer.drawPlaceholder(corners, m_label);
}

}  // namespace velk
