/*
 * Shows one skeleton: starts animations by name, passes their events to listeners and draws the
 * posed picture. Each update advances the animation state by the scaled frame time and then hands
 * out the queued events, so listeners run after the state has moved on. Drawing changes none of
 * this; it reads track 0, works out every bone's transform and places the slots' pictures on them.
 * Without skeleton data, lookups invent animations of a fixed length, so playback and events go
 * the same way, and a placeholder is drawn.
 */
#include "velk/SkeletonNode.h"

#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace velk {

std::shared_ptr<SkeletonNode> SkeletonNode::create(std::shared_ptr<const SkeletonData> data, const std::string& file,
                                                   float scale) {
    // make_shared needs a public constructor, so the private tag type points callers here instead.
    // The node has to be owned by a shared_ptr, because update calls shared_from_this.
    return std::make_shared<SkeletonNode>(PrivateTag{}, std::move(data), file, scale);
}

SkeletonNode::SkeletonNode(PrivateTag, std::shared_ptr<const SkeletonData> data, const std::string& file, float scale)
    : m_data(std::move(data)), m_file(file), m_skeletonScale(scale) {
    // The data parameter has been moved from by now, so the body reads m_data.
    m_label = m_data ? m_data->shortName : skeletonShortName(file);
    float x = -DEFAULT_SIZE.width / 2, y = 0.f;
    engine::Size size = DEFAULT_SIZE;
    if (m_data && m_data->hasBounds) {
        x = m_data->x;
        y = m_data->y;
        size = {m_data->width, m_data->height};
    }
    // This is the lower left corner of the bounds, measured from the skeleton origin; drawSkeleton
    // subtracts it to get node coordinates.
    m_origin = {x, y};
    // The anchor lands on the skeleton origin, so positions, scale and rotation are about it.
    setContentSize(size * scale);
    // The anchor is a fraction of the size, so the scale cancels out. The default box has x = -50
    // and width 100, which gives (0.5, 0), the bottom centre. The division is sound because
    // hasBounds requires both sizes to be above 0.
    setAnchorPoint({-x / size.width, -y / size.height});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

const SkeletonAnimationData* SkeletonNode::findAnimation(const std::string& name) const {
    if (m_data) return m_data->findAnimation(name);
    auto it = m_defaultAnimations.find(name);
    // Even a plain query such as hasAnimation adds an entry here, which is why the map is mutable.
    // Asking again for the same name returns the same object.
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
    // Invented animations are not listed, although findAnimation would return them.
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
    // Without data both checks succeed, since findAnimation makes up any name.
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

// Built from the absolute value, so the call sets a side rather than toggling it: flipping twice
// to true at scale 2 gives -2 both times.
void SkeletonNode::setFlippedX(bool flipped) { setScaleX(std::fabs(getScaleX()) * (flipped ? -1.f : 1.f)); }
void SkeletonNode::setFlippedY(bool flipped) { setScaleY(std::fabs(getScaleY()) * (flipped ? -1.f : 1.f)); }

void SkeletonNode::registerSpineEventHandler(Listener listener, SkeletonEventType type) {
    // An empty function is never stored, so dispatchEvents can call whatever it finds.
    if (listener) m_listeners[type] = std::move(listener);
    else m_listeners.erase(type);
}

void SkeletonNode::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();  // again after a cleanup, when the node comes back
}

void SkeletonNode::update(float dt) {
    auto self = shared_from_this();  // a listener may remove this node
    // A time scale of 0 stops the advance, but the events still waiting go out below.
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
            // The copy keeps the function alive while it runs, even if it removes its own map
            // entry. The lookup is done per event, so a replacement already applies to the next
            // event.
            Listener listener = it->second;  // it may replace itself
            engine::guardedCall("skeleton listener", [&] { listener(ev); });
        }
    }
}

void SkeletonNode::setPicture(std::shared_ptr<const SkeletonAtlas> atlas, std::shared_ptr<engine::Texture2D> texture) {
    m_atlas = std::move(atlas);
    m_texture = std::move(texture);
}

namespace {

// A 2x2 matrix in rows (a b / c d) plus an offset, mapping a bone's own coordinates to skeleton
// space. The default is the identity.
struct BoneWorld {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    [[nodiscard]] engine::Vec2 apply(float px, float py) const { return {a * px + b * py + x, c * px + d * py + y}; }
};

/// The keys' value at `time`: held before the first and after the last, linear between.
void sample(const std::vector<SkeletonBoneKey>& keys, float time, float& a, float& b) {
    // The outputs stay untouched, so the caller must preset them to values that change nothing.
    if (keys.empty()) return;
    if (time <= keys.front().time) {
        a = keys.front().a, b = keys.front().b;
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not earlier than the time. With keys of 10 at 0 s and 30 at 2 s,
        // a time of 0.5 s gives t = 0.25 and the value 15.
        if (time > keys[i].time) continue;
        const auto& k0 = keys[i - 1];
        const auto& k1 = keys[i];
        const float span = k1.time - k0.time;
        const float t = span > 0 ? (time - k0.time) / span : 1.f;
        a = k0.a + (k1.a - k0.a) * t;
        b = k0.b + (k1.b - k0.b) * t;
        return;
    }
    a = keys.back().a, b = keys.back().b;
}

constexpr float kDegrees = 3.14159265358979f / 180.f;

}  // namespace

// Needs data, atlas and texture, all used without a check; draw calls it only when hasPicture is
// true.
void SkeletonNode::drawSkeleton(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    const SkeletonAnimationData* anim = nullptr;
    float time = 0.f;
    if (auto entry = m_state.getCurrent(0)) {
        anim = m_data->findAnimation(entry->getAnimationName());
        time = entry->getTrackTime();
        const float duration = entry->getDuration();
        // The track time keeps growing, so it is brought into the animation here. With a length of
        // 2 s, a track time of 5 s becomes 1 s in a loop and 2 s, the final pose, in a single
        // play.
        if (duration > 0.f) time = entry->isLoop() ? std::fmod(time, duration) : std::min(time, duration);
    }
    // Bones come parents first (the reader checks each parent is listed before its child).
    std::map<std::string, BoneWorld> world;
    for (const auto& bone : m_data->bones) {
        float x = bone.x, y = bone.y, rotation = bone.rotation, sx = bone.scaleX, sy = bone.scaleY;
        if (anim) {
            if (auto t = anim->bones.find(bone.name); t != anim->bones.end()) {
                // Neutral starting values: 0 for what is added, 1 for what is multiplied.
                float r = 0, unused = 0, tx = 0, ty = 0, kx = 1, ky = 1;
                sample(t->second.rotate, time, r, unused);
                sample(t->second.translate, time, tx, ty);
                sample(t->second.scale, time, kx, ky);
                rotation += r, x += tx, y += ty, sx *= kx, sy *= ky;
            }
        }
        const float cs = std::cos(rotation * kDegrees), sn = std::sin(rotation * kDegrees);
        // Scales first, then rotates, then moves. With 90 degrees and scaleX 2, the point (1, 0)
        // lands at (0, 2) before the offset.
        BoneWorld local{cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
        auto parent = world.find(bone.parent);
        // Root bones end up here: their parent is the empty name, which no bone may have. Their
        // local transform already is the world one.
        if (parent == world.end()) {
            world[bone.name] = local;
            continue;
        }
        const BoneWorld& p = parent->second;
        // Parent times local: the matrices are multiplied, and the bone's offset goes through the
        // parent's matrix before the parent's offset is added.
        world[bone.name] = {p.a * local.a + p.b * local.c, p.a * local.b + p.b * local.d,
                            p.c * local.a + p.d * local.c, p.c * local.b + p.d * local.d,
                            p.a * x + p.b * y + p.x,       p.c * x + p.d * y + p.y};
    }
    const engine::Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const float texW = static_cast<float>(m_texture->getPixelsWide());
    const float texH = static_cast<float>(m_texture->getPixelsHigh());
    for (const auto& slot : m_data->slots) {
        // The setup attachment stands until the first key's time is reached; after that the last
        // key reached decides.
        std::string name = slot.attachment;
        if (anim) {
            if (auto keys = anim->attachments.find(slot.name); keys != anim->attachments.end())
                for (const auto& key : keys->second)
                    if (key.time <= time) name = key.name;
        }
        if (name.empty()) continue;
        const SkeletonAttachmentData* att = m_data->findAttachment(m_skin, slot.name, name);
        if (!att) continue;
        const SkeletonAtlasRegion* region = m_atlas->find(att->region());
        auto bone = world.find(slot.bone);
        // A picture missing from the atlas leaves out only this slot; the others are still drawn.
        if (!region || bone == world.end()) continue;
        const float cs = std::cos(att->rotation * kDegrees), sn = std::sin(att->rotation * kDegrees);
        const float hw = att->width / 2 * att->scaleX, hh = att->height / 2 * att->scaleY;
        // Corners bottom-left, bottom-right, top-left, top-right, and their texels.
        const float cx[4] = {-hw, hw, -hw, hw}, cy[4] = {-hh, -hh, hh, hh};
        const float u0 = region->x / texW, u1 = (region->x + region->width) / texW;
        // The v coordinate grows downwards in the texture, so the bottom corners take v1, the
        // larger value.
        const float v0 = region->y / texH, v1 = (region->y + region->height) / texH;
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
        engine::Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            // The corner is turned about the attachment's centre and then shifted within the
            // bone's space; the bone's transform follows.
            const float lx = cx[i] * cs - cy[i] * sn + att->x, ly = cx[i] * sn + cy[i] * cs + att->y;
            const engine::Vec2 p = bone->second.apply(lx, ly);
            // From file units to node coordinates, which start at the lower left of the bounds.
            // With an origin x of -50 and scale 2, skeleton x = 0 becomes 100, the spot the anchor
            // marks.
            const engine::Vec2 node{(p.x - m_origin.x) * m_skeletonScale, (p.y - m_origin.y) * m_skeletonScale};
            corners[i] = {transform.apply(node), {us[i], vs[i]}, color};
        }
        renderer.drawQuad(m_texture.get(), corners, engine::BlendFunc::NORMAL);
    }
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    if (hasPicture()) {
        drawSkeleton(renderer, transform);
        return;
    }
    // The content size already includes the skeleton scale, so it is not applied again here.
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
