// A skeleton on screen: plays the animations of its skeleton data by name on
// tracks, and tells listeners when an animation starts, is interrupted, ends,
// completes (every loop) and when a named event of the file comes up.
//
// Time: the node advances on the director's clock (its per-frame update runs
// while it is in a running scene and not paused), scaled by setTimeScale.
// Listeners run on the main thread inside Director::step, each through the
// error boundary; they may set animations or remove the node.
//
// Drawing: with data, an atlas and its page's texture (setPicture), the node draws
// each slot's region attachment in slot order, posed by the current animation of
// track 0 (bone rotation, translation and scale keys, linear between keys; slot
// attachment switches). Without skeleton data (the file is missing or unreadable)
// the node still works: every animation name exists and lasts
// DEFAULT_ANIMATION_SEC, every skin is accepted, and it draws a placeholder box of
// DEFAULT_SIZE, as it does with data but no picture.
//
// Placement: the skeleton origin sits on the node's position (the anchor point
// is set to it); the content size is the file's skeleton bounds times the scale.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "velk/SkeletonAnimationState.h"
#include "velk/SkeletonAtlas.h"
#include "velk/SkeletonData.h"

namespace velk {

class SkeletonNode : public engine::Node {
public:
    /// Length of every animation of a skeleton without data.
    static constexpr float DEFAULT_ANIMATION_SEC = 1.f;
    /// Bounds of a skeleton whose file gives none (origin at the bottom centre).
    static constexpr engine::Size DEFAULT_SIZE{100.f, 100.f};

    using Listener = std::function<void(const SkeletonEvent&)>;
    using EntryPtr = SkeletonAnimationState::EntryPtr;

    /// `data` may be null (see above); `file` names the skeleton in logs and the placeholder.
    static std::shared_ptr<SkeletonNode> create(std::shared_ptr<const SkeletonData> data, const std::string& file,
                                                float scale = 1.f);

    // Animations
    /// Plays `name` on `track` now, replacing what played there. nullptr (logged) when the
    /// skeleton has no such animation; the track is then left as it was.
    EntryPtr setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the track's last entry (delay rules: SkeletonAnimationState).
    /// nullptr (logged) when the animation is missing.
    EntryPtr addAnimation(int track, const std::string& name, bool loop, float delaySec = 0.f);
    [[nodiscard]] EntryPtr getCurrent(int track = 0) const { return m_state.getCurrent(track); }
    void clearTrack(int track = 0) { m_state.clearTrack(track); }
    void clearTracks() { m_state.clearTracks(); }
    /// Cross-fade length between two animations (seconds).
    void setMix(const std::string& from, const std::string& to, float durationSec);
    void setDefaultMix(float durationSec) { m_state.setDefaultMix(durationSec); }

    /// nullptr when the skeleton has no such animation (never, without data).
    [[nodiscard]] const SkeletonAnimationData* findAnimation(const std::string& name) const;
    [[nodiscard]] bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    /// Seconds; 0 for a missing animation.
    [[nodiscard]] float getAnimationDuration(const std::string& name) const;
    /// The file's animation names, sorted (empty without data).
    [[nodiscard]] std::vector<std::string> getAnimationNames() const;

    /// Multiplies the time the animations advance by (1 by default; 0 holds them).
    void setTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

    /// false (logged) when the skeleton has no such skin; the skin is then unchanged.
    bool setSkin(const std::string& name);
    [[nodiscard]] const std::string& getSkin() const { return m_skin; }

    /// Mirrors the node by the sign of its scale.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    [[nodiscard]] bool isFlippedX() const { return getScaleX() < 0.f; }
    [[nodiscard]] bool isFlippedY() const { return getScaleY() < 0.f; }

    // Listeners: one per kind, a new one replaces the old; nullptr removes it.
    void setStartListener(Listener listener) { registerSpineEventHandler(std::move(listener), SkeletonEventType::Start); }
    void setInterruptListener(Listener listener) {
        registerSpineEventHandler(std::move(listener), SkeletonEventType::Interrupt);
    }
    void setEndListener(Listener listener) { registerSpineEventHandler(std::move(listener), SkeletonEventType::End); }
    /// Each completion: once for a single play, at every turn of a loop.
    void setCompleteListener(Listener listener) {
        registerSpineEventHandler(std::move(listener), SkeletonEventType::Complete);
    }
    /// Named events of the file, with their int, float and string values.
    void setEventListener(Listener listener) { registerSpineEventHandler(std::move(listener), SkeletonEventType::Event); }
    void registerSpineEventHandler(Listener listener, SkeletonEventType type);

    // The data
    /// The atlas and its page's texture; either may be null (the node then draws a placeholder).
    void setPicture(std::shared_ptr<const SkeletonAtlas> atlas, std::shared_ptr<engine::Texture2D> texture);
    /// True when the node draws its skeleton rather than a placeholder.
    [[nodiscard]] bool hasPicture() const { return m_data && m_atlas && m_texture; }
    [[nodiscard]] bool hasSkeletonData() const { return m_data != nullptr; }
    [[nodiscard]] const std::shared_ptr<const SkeletonData>& getSkeletonData() const { return m_data; }
    [[nodiscard]] const std::string& getFile() const { return m_file; }
    [[nodiscard]] float getSkeletonScale() const { return m_skeletonScale; }

    void onEnter() override;
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

private:
    struct PrivateTag {};

public:
    SkeletonNode(PrivateTag, std::shared_ptr<const SkeletonData> data, const std::string& file, float scale);

private:
    const SkeletonAnimationData* lookup(const std::string& name, const char* caller) const;
    void drawSkeleton(engine::Renderer& renderer, const engine::AffineTransform& transform);
    void dispatchEvents();

    std::shared_ptr<const SkeletonData> m_data;  // shared with the cache and other nodes of the file
    std::string m_file;
    std::string m_label;  // drawn on the placeholder
    std::shared_ptr<const SkeletonAtlas> m_atlas;      // shared with the cache
    std::shared_ptr<engine::Texture2D> m_texture;      // the atlas page, held by the texture cache too
    engine::Vec2 m_origin;                             // the skeleton origin in the file's units, from its bounds
    float m_skeletonScale = 1.f;
    float m_timeScale = 1.f;
    std::string m_skin = "default";
    SkeletonAnimationState m_state;
    // Without data, animations are made up on first use; map nodes keep their address.
    mutable std::map<std::string, SkeletonAnimationData> m_defaultAnimations;
    std::map<SkeletonEventType, Listener> m_listeners;
};

}  // namespace velk
