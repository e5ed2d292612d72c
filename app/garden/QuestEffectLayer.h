// The one-off and lasting effects of quests and cut-scenes on the garden map:
// skeletal effect animations (sparkles, the repair cloud, fireworks) and
// particle effects from the named presets (ParticlePresets.h), with the
// chained firework bursts. Every effect stands at a map point and is named by
// the quest it belongs to, so that a quest's effects can be removed at once.
//
// Lifetimes: effects that play once remove themselves (skeletal 0.1 s after
// their animation completes, stockade ones 0.05 s; a particle batch once its
// emitters have finished); looping effects stay until their quest's effects
// are removed or the layer is emptied. The layer's event listeners end with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/Value.h"

namespace engine {
class EventListenerCustom;
}
namespace velk {
class SkeletonNode;
class VelkParticleSystemQuad;
}  // namespace velk

namespace app {

/// An effect of a story command or of a quest state's data.
struct QuestEffectRecord {
    std::string name{};
    std::string type{};      // "spine" for a skeletal effect
    float x = 0, y = 0;     // map point, y downward
    std::string animation{};
    std::string skin = "default";
    bool loop = false;      // `loop` 1: loops, or emits without end
    bool bottom = false;    // `bottom` 1: a stockade effect below the map objects
    std::string questId{};
    std::optional<engine::Vec2> pos{};  // createEffect: already a layer point

    /// From the untyped record; numbers may come as texts ("-1").
    static QuestEffectRecord fromValue(const engine::Value& record);
};

class QuestEffectLayer : public engine::Layer {
public:
    using Done = std::function<void()>;

    static constexpr int SCROLL_Z_ORDER = 999;
    static constexpr const char* EFFECT_FOLDER = "effect/garden/common/";
    static constexpr float EFFECT_TIME_SCALE = 2.f;
    static constexpr float REMOVE_AFTER_SEC = 0.1f;
    static constexpr float STOCKADE_REMOVE_AFTER_SEC = 0.05f;
    static constexpr float PARTICLE_STOP_SEC = 1.5f;

    static std::shared_ptr<QuestEffectLayer> create();
    ~QuestEffectLayer() override;

    /// A skeletal effect (or a stockade effect); `done` at once.
    void playEffect(const QuestEffectRecord& record, Done done = nullptr);
    /// A skeletal effect at `pos`; played once it stays in its last pose.
    void createEffect(const QuestEffectRecord& record);
    /// The name's sound, then the particle preset (or the "repair" composite); `done` at once.
    void playParticleEffect(const QuestEffectRecord& record, Done done = nullptr);
    /// One emitter of a preset in its own batch node on this layer; nullptr when its file is missing.
    std::shared_ptr<velk::VelkParticleSystemQuad> getParticle(const QuestEffectRecord& record);
    /// This layer's effects named by the quest: skeletons go at once, particle batches stop
    /// emitting and go 1.5 s later.
    void removeEffectByQuestId(const std::string& questId);
    /// This layer's first child of that name, at once.
    void removeEffectWithId(const std::string& name);

    /// (x + 3000, 12285 - y - 3048).
    [[nodiscard]] static engine::Vec2 layerPointOf(float mapX, float mapY);
    [[nodiscard]] const std::optional<engine::Vec2>& getFireworkPoint() const { return m_fireworkPoint; }
    [[nodiscard]] bool hasStoneEmitter() const { return !m_stoneEmitter.expired(); }

    QuestEffectLayer() = default;  // create() only

private:
    void listen();
    std::shared_ptr<velk::SkeletonNode> makeSkeleton(const std::string& name, const std::string& textureExtension,
                                                     const std::string& skin) const;
    void playStockade(const QuestEffectRecord& record, Done done);
    /// Raises `eventName` from the emitter after the preset's delay and runs `then` once, then.
    void onDeath(const std::shared_ptr<velk::VelkParticleSystemQuad>& emitter, const std::string& eventName,
                 float delaySec, std::function<void()> then);
    void startFireworkChain(const engine::Vec2& mapPoint, const std::shared_ptr<velk::VelkParticleSystemQuad>& burst);
    void onAnyParticleDeath();
    std::shared_ptr<velk::VelkParticleSystemQuad> makeStage(const std::string& preset, const engine::Vec2& mapPoint);

    std::weak_ptr<velk::VelkParticleSystemQuad> m_stoneEmitter;
    std::optional<engine::Vec2> m_fireworkPoint;  // map point of the last "fireworks"
    int m_trailCounter = 1;
    int m_chainCounter = 1;
    std::shared_ptr<engine::EventListenerCustom> m_deathListener;
    // One-shot listeners of the chained stages and the trails, by event name.
    std::map<std::string, std::shared_ptr<engine::EventListenerCustom>> m_stageListeners;
};

}  // namespace app
