// A particle emitter: gravity mode (particles fly with speed, gravity, radial
// and tangential acceleration) or radius mode (particles circle the source
// while their radius changes), with the usual settings and their variances.
// Particles draw as textured quads (plain squares without a texture).
//
// Deterministic: each system has its own random engine; setSeed() in tests.
// The system updates itself every frame while it is in the running scene.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;
class ParticleBatchNode;

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };
    /// Free: particles stay where they were emitted in the world; Relative: they follow
    /// the emitter's parent; Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;

    /// An empty system for up to `totalParticles` particles, to be set up by hand.
    static std::shared_ptr<ParticleSystem> createWithTotalParticles(int totalParticles);
    /// A system from a particle property-list file (nullptr, logged, when unreadable).
    static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
    ParticleSystem();
    /// Sets this system up from a particle file (for subclasses made first); false (logged) when unreadable.
    bool initWithFile(const std::string& plistFile) { return loadFromPropertyList(plistFile); }

    // Emission
    /// The most particles one system holds; a file asking for more is cut to this.
    static constexpr int MAX_TOTAL_PARTICLES = 10000;
    /// The largest embedded image a particle file may unpack to.
    static constexpr size_t MAX_IMAGE_BYTES = size_t{16} << 20;
    /// Clamped to 0..MAX_TOTAL_PARTICLES.
    void setTotalParticles(int count);
    [[nodiscard]] int getTotalParticles() const { return m_totalParticles; }
    [[nodiscard]] int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    void setDuration(float seconds) { m_duration = seconds; }
    [[nodiscard]] float getDuration() const { return m_duration; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    [[nodiscard]] float getEmissionRate() const { return m_emissionRate; }
    void setEmitterMode(Mode mode) { m_mode = mode; }
    [[nodiscard]] Mode getEmitterMode() const { return m_mode; }
    void setPositionType(PositionType type) { m_positionType = type; }
    [[nodiscard]] PositionType getPositionType() const { return m_positionType; }
    void setSourcePosition(const Vec2& p) { m_sourcePosition = p; }
    void setPosVar(const Vec2& v) { m_posVar = v; }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    // Particle life, direction and look
    void setLife(float s) { m_life = s; }
    void setLifeVar(float s) { m_lifeVar = s; }
    void setAngle(float degrees) { m_angle = degrees; }
    void setAngleVar(float degrees) { m_angleVar = degrees; }
    void setStartSize(float size) { m_startSize = size; }
    void setStartSizeVar(float size) { m_startSizeVar = size; }
    void setEndSize(float size) { m_endSize = size; }
    void setEndSizeVar(float size) { m_endSizeVar = size; }
    void setStartSpin(float degrees) { m_startSpin = degrees; }
    void setStartSpinVar(float degrees) { m_startSpinVar = degrees; }
    void setEndSpin(float degrees) { m_endSpin = degrees; }
    void setEndSpinVar(float degrees) { m_endSpinVar = degrees; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }

    // Gravity mode
    void setGravity(const Vec2& g) { m_gravity = g; }
    void setSpeed(float s) { m_speed = s; }
    void setSpeedVar(float s) { m_speedVar = s; }
    void setRadialAccel(float a) { m_radialAccel = a; }
    void setRadialAccelVar(float a) { m_radialAccelVar = a; }
    void setTangentialAccel(float a) { m_tangentialAccel = a; }
    void setTangentialAccelVar(float a) { m_tangentialAccelVar = a; }
    void setRotationIsDir(bool on) { m_rotationIsDir = on; }
    /// Drag: the share of its velocity (0..1) a particle loses every 1/60 s, whatever the
    /// frame rate, and its variance; 0 (the default) leaves the motion undamped.
    void setDrag(float share) { m_drag = share; }
    void setDragVar(float share) { m_dragVar = share; }
    [[nodiscard]] float getDrag() const { return m_drag; }
    [[nodiscard]] float getDragVar() const { return m_dragVar; }

    // Radius mode
    void setStartRadius(float r) { m_startRadius = r; }
    void setStartRadiusVar(float r) { m_startRadiusVar = r; }
    void setEndRadius(float r) { m_endRadius = r; }
    void setEndRadiusVar(float r) { m_endRadiusVar = r; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    void setRotatePerSecondVar(float degrees) { m_rotatePerSecondVar = degrees; }

    void setTexture(const std::shared_ptr<Texture2D>& texture) { m_texture = texture; }
    [[nodiscard]] const std::shared_ptr<Texture2D>& getTexture() const { return m_texture; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    /// Seeds this system's random engine (tests, replays).
    void setSeed(uint32_t seed) { m_random.seed(seed); }

    // Running
    void resetSystem();  // starts emitting again, dropping live particles
    void stopSystem();   // stops emitting; live particles finish their lives
    [[nodiscard]] bool isActive() const { return m_active; }
    /// Advances the particles by `dt` (called every frame while running).
    void update(float dt) override;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    /// Appends this system's particle quads (world points) to `vertices`/`indices`.
    void appendQuads(const AffineTransform& transform, std::vector<Vertex>& vertices,
                     std::vector<uint16_t>& indices) const;

private:
    struct Particle {
        Vec2 position;       // relative to the emission origin below
        Vec2 origin;         // where the emitter was, in the space of the position type
        Color4F color;
        Color4F deltaColor;
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 direction;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        float dragRate = 0.f;  // the velocity decays as exp(-dragRate * t)
        // radius mode
        float angle = 0.f;
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    bool loadFromPropertyList(const std::string& plistFile);
    void addParticle();
    [[nodiscard]] float randomMinus1To1();
    [[nodiscard]] Color4F randomColor(const Color4F& base, const Color4F& variance);
    [[nodiscard]] Vec2 emitterOrigin() const;

    std::vector<Particle> m_particles;
    int m_totalParticles = 0;
    float m_duration = DURATION_INFINITY;
    float m_emissionRate = 0.f;
    double m_emitCounter = 0.0;  // double, as the action clocks: long runs of small steps stay exact
    double m_elapsed = 0.0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    Mode m_mode = Mode::Gravity;
    PositionType m_positionType = PositionType::Free;
    Vec2 m_sourcePosition;
    Vec2 m_posVar;

    float m_life = 0.f, m_lifeVar = 0.f;
    float m_angle = 0.f, m_angleVar = 0.f;
    float m_startSize = 0.f, m_startSizeVar = 0.f, m_endSize = 0.f, m_endSizeVar = 0.f;
    float m_startSpin = 0.f, m_startSpinVar = 0.f, m_endSpin = 0.f, m_endSpinVar = 0.f;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};

    Vec2 m_gravity;
    float m_speed = 0.f, m_speedVar = 0.f;
    float m_radialAccel = 0.f, m_radialAccelVar = 0.f;
    float m_tangentialAccel = 0.f, m_tangentialAccelVar = 0.f;
    bool m_rotationIsDir = false;
    float m_drag = 0.f, m_dragVar = 0.f;

    float m_startRadius = 0.f, m_startRadiusVar = 0.f, m_endRadius = 0.f, m_endRadiusVar = 0.f;
    float m_rotatePerSecond = 0.f, m_rotatePerSecondVar = 0.f;

    std::shared_ptr<Texture2D> m_texture;
    BlendFunc m_blend = BlendFunc::NORMAL;
    std::mt19937 m_random{5489u};
};

}  // namespace engine
