// The game's particle emitter: the engine's particle system plus an exit tween,
// a mirrored look, and a death event.
//
// Exit tween: once the emitter stops emitting (its duration is over, or
// stopSystem()), its live particles shrink and fade out over the tween exit
// duration; the size and alpha tween types choose the curves (see
// easeForTweenType). A duration of 0 (the default) leaves them as they are.
//
// Death event: a custom event raised once on the director's event dispatcher.
// By default it is PARTICLE_EVENT_DEATH, raised when emission stops (particles
// may still be live then, so listeners can read getAllPoints()); setDeathEvent
// replaces it with a named event raised a given time after the emitter starts.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Easing.h"
#include "engine/nodes/ParticleSystem.h"

namespace velk {

class VelkParticleSystemQuad : public engine::ParticleSystem {
public:
    static constexpr const char* PARTICLE_EVENT_DEATH = "PARTICLE_EVENT_DEATH";

    /// From a particle property-list file (nullptr, logged, when unreadable).
    static std::shared_ptr<VelkParticleSystemQuad> create(const std::string& plistFile);
    static std::shared_ptr<VelkParticleSystemQuad> createWithTotalParticles(int totalParticles);

    /// Seconds the live particles take to shrink and fade once emission stops (0: off).
    void setTweenExitDuration(float seconds) { m_tweenExit = std::max(0.f, seconds); }
    [[nodiscard]] float getTweenExitDuration() const { return m_tweenExit; }
    /// Curve numbers, see easeForTweenType.
    void setSizeTweenType(int type) { m_sizeTween = type; }
    [[nodiscard]] int getSizeTweenType() const { return m_sizeTween; }
    void setAlphaTweenType(int type) { m_alphaTween = type; }
    [[nodiscard]] int getAlphaTweenType() const { return m_alphaTween; }
    /// Mirrors each particle's image left to right.
    void flipSize(bool flipped) { m_flipped = flipped; }
    [[nodiscard]] bool isSizeFlipped() const { return m_flipped; }
    /// The resisting force: a drag, the share of its velocity (0..1) a particle loses every
    /// 1/60 s (see ParticleSystem::setDrag), and its variance. A fast burst under it slows to a
    /// drift within a few hundred points instead of leaving the screen.
    void setResistForceFX(float force) { setDrag(force); }
    void setResistForceFXVar(float variance) { setDragVar(variance); }
    [[nodiscard]] float getResistForceFX() const { return getDrag(); }
    [[nodiscard]] float getResistForceFXVar() const { return getDragVar(); }

    /// Raises `eventName` once, `seconds` after the emitter starts (or after this call when
    /// it runs already), instead of PARTICLE_EVENT_DEATH at the end of emission.
    void setDeathEvent(const std::string& eventName, float seconds);
    [[nodiscard]] const std::string& getDeathEventName() const { return m_deathEvent; }

    /// The live particles' centres in the parent's space: x1, y1, x2, y2, ...
    [[nodiscard]] std::vector<float> getAllPoints() const;

    /// The eased progress for a tween type: 0 linear; then in, out and in-out triples of
    /// sine (1-3), quadratic (4-6), cubic (7-9), quartic (10-12), quintic (13-15),
    /// exponential (16-18), circular (19-21), elastic (22-24), back (25-27), bounce (28-30).
    /// Other numbers are linear.
    [[nodiscard]] static float easeForTweenType(int type, float t);

    /// The quads drawn now, with the exit tween and mirroring applied (world points).
    void appendTweenedQuads(const engine::AffineTransform& transform, std::vector<engine::Vertex>& vertices,
                            std::vector<uint16_t>& indices) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

private:
    void raiseDeathEvent();

    float m_tweenExit = 0.f;
    int m_sizeTween = 0;
    int m_alphaTween = 0;
    bool m_flipped = false;
    float m_exitElapsed = 0.f;  // seconds since emission stopped

    std::string m_deathEvent = PARTICLE_EVENT_DEATH;
    float m_deathDelay = -1.f;  // < 0: raise at the end of emission
    float m_runElapsed = 0.f;
    bool m_deathRaised = false;
};

}  // namespace velk
