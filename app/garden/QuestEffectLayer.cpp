/*
 * Shows quest effects on the garden map: skeleton animations, stockades and particle effects,
 * placed from map coordinates. playEffect and createEffect make skeletons, while
 * playParticleEffect goes through getParticle, which puts each emitter in a batch node of its own.
 * Apart from stockades, the nodes are named by quest id, and removeEffectByQuestId finds them by
 * it. Effects of several stages are chained by death events: onDeath keeps a one-shot listener in
 * m_stageListeners, and that listener starts the next stage. The layer must come from create,
 * which also registers the shared particle-death listener.
 */
#include "app/garden/QuestEffectLayer.h"

#include "app/garden/BirdActionManager.h"
#include "app/garden/GardenAudioConfig.h"
#include "app/garden/effects/ParticlePresets.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/render/TextureCache.h"
#include "velk/RandomUtils.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"
#include "velk/VelkParticleBatchNode.h"
#include "velk/VelkParticleSystemQuad.h"

namespace app {

namespace {

using engine::Value;

const engine::Vec2 MAP_OFFSET{3000.f, -3048.f};
constexpr int BATCH_CLEANUP_TAG = 40132;

float numberOf(const Value& v, float fallback = 0.f) {
    auto n = v.toNumber();
    return n ? static_cast<float>(*n) : fallback;
}

bool isOne(const Value& v) { return v.toNumber() == 1.0; }

void playSound(const std::optional<std::string>& id) {
    if (id) velk::SoundPlayer::getInstance()->playEffect(*id);
}

void removeAfter(const engine::Node::Ptr& node, float seconds) {
    node->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
}

bool isAppear(const std::string& animation) {
    return animation == "appear" || animation == "appear1" || animation == "appear2" || animation == "appear3";
}

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

QuestEffectRecord QuestEffectRecord::fromValue(const Value& record) {
    QuestEffectRecord r;
    r.name = record.get("name").asString();
    r.type = record.get("type").asString();
    r.x = numberOf(record.get("x"));
    r.y = numberOf(record.get("y"));
    r.animation = record.get("animation").asString();
    if (record.get("skin").isString()) r.skin = record.get("skin").asString();
    r.loop = isOne(record.get("loop"));
    r.bottom = isOne(record.get("bottom"));
    r.questId = record.get("questId").asString();
    const Value& pos = record.get("pos");
    if (pos.isTable()) r.pos = engine::Vec2(numberOf(pos.get("x")), numberOf(pos.get("y")));
    return r;
}

// listen needs shared_from_this, which works only once a shared_ptr owns the layer, so it cannot
// be called from the constructor.
std::shared_ptr<QuestEffectLayer> QuestEffectLayer::create() {
    auto layer = std::make_shared<QuestEffectLayer>();
    layer->listen();
    return layer;
}

QuestEffectLayer::~QuestEffectLayer() {
    auto* director = engine::Director::instanceIfAlive();
    if (!director || !director->getEventDispatcher()) return;
    if (m_deathListener) director->getEventDispatcher()->removeEventListener(m_deathListener);
    for (const auto& [name, listener] : m_stageListeners) director->getEventDispatcher()->removeEventListener(listener);
}

void QuestEffectLayer::listen() {
    std::weak_ptr<QuestEffectLayer> weak = std::static_pointer_cast<QuestEffectLayer>(shared_from_this());
    m_deathListener = dispatcher()->addCustomEventListener(velk::VelkParticleSystemQuad::PARTICLE_EVENT_DEATH,
                                                           [weak](engine::EventCustom*) {
                                                               if (auto self = weak.lock()) self->onAnyParticleDeath();
                                                           });
}

// Map y runs down and layer y runs up, so y is flipped before the offset is added: map point (100,
// 200) gives x 3100 and y MAP_HEIGHT - 200 - 3048.
engine::Vec2 QuestEffectLayer::layerPointOf(float mapX, float mapY) {
    return {mapX + MAP_OFFSET.x, mapcoords::MAP_HEIGHT - mapY + MAP_OFFSET.y};
}

// The json, atlas and texture share one base name; only the texture's extension differs between
// callers. The skeleton comes back with no parent, name or position, which are the caller's to
// set.
std::shared_ptr<velk::SkeletonNode> QuestEffectLayer::makeSkeleton(const std::string& name,
                                                                   const std::string& textureExtension,
                                                                   const std::string& skin) const {
    const std::string base = std::string(EFFECT_FOLDER) + name;
    auto skeleton = velk::SpineCache::getInstance()->getSpine(base + ".json", base + ".atlas", base + textureExtension);
    skeleton->setSkin(skin);
    skeleton->setTimeScale(EFFECT_TIME_SCALE);
    return skeleton;
}

// done is called as soon as the effect is on the layer, not when its animation ends, so a looping
// effect does not hold the caller up.
void QuestEffectLayer::playEffect(const QuestEffectRecord& record, Done done) {
    if (record.name.rfind("stockade", 0) == 0) {
        playStockade(record, std::move(done));
        return;
    }
    auto skeleton = makeSkeleton(record.name, ".pvr.ccz", record.skin);
    const bool started = skeleton->setAnimation(0, record.animation, record.loop) != nullptr;
    if (!record.loop) {
        // The skeleton owns this listener, so a shared pointer in it would keep the skeleton alive
        // for good.
        std::weak_ptr<velk::SkeletonNode> weak = skeleton;
        skeleton->setCompleteListener([weak](const velk::SkeletonEvent&) {
            if (auto node = weak.lock()) removeAfter(node, REMOVE_AFTER_SEC);
        });
        // A missing animation never completes: the effect goes as if it had played.
        if (!started) removeAfter(skeleton, REMOVE_AFTER_SEC);
    }
    skeleton->setName(record.questId);
    skeleton->setPosition(layerPointOf(record.x, record.y));
    addChild(skeleton);
    if (done) done();
    playSound(gardenAudioFor(record.name));
}

// Unlike playEffect it plays no sound and sets no removal, so even an effect that does not loop
// stays until it is taken off by name or quest id.
void QuestEffectLayer::createEffect(const QuestEffectRecord& record) {
    auto skeleton = makeSkeleton(record.name, ".pvr.ccz", record.skin);
    skeleton->setAnimation(0, record.animation, record.loop);
    skeleton->setName(record.questId);
    // pos is already a point in this layer and is used as it is; x and y are map coordinates and
    // are converted.
    skeleton->setPosition(record.pos.value_or(layerPointOf(record.x, record.y)));
    addChild(skeleton);
}

// A stockade is one skeleton per quest, name and parent: the first call makes it, and later calls
// find it and only change its animation.
void QuestEffectLayer::playStockade(const QuestEffectRecord& record, Done done) {
    engine::Node::Ptr parent = shared_from_this();
    engine::Vec2 point = layerPointOf(record.x, record.y);
    if (record.bottom) {
        if (auto back = TiledMapManager::getInstance()->getTileEffectsBLayer()) {
            parent = back;
            point = mapcoords::mapToNode({record.x, record.y});
        } else {
            engine::logWarning("QuestEffectLayer: no back-effects layer for ", record.name, "; shown above the map");
        }
    }
    // Quest "7" and "stockade2" give "7_stockade2". removeEffectByQuestId compares whole names, so
    // a call with "7" passes this node by.
    const std::string name = record.questId + "_" + record.name;
    auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(parent->getChildByName(name));
    if (!skeleton) {
        skeleton = makeSkeleton(record.name, ".png", record.skin);
        skeleton->setName(name);
        skeleton->setPosition(point);
        parent->addChild(skeleton);
    }
    if (isAppear(record.animation)) {
        // A reused skeleton may still carry the removal listener of an earlier closing animation,
        // which would take it off once this appearance completes.
        skeleton->setCompleteListener(nullptr);
        skeleton->setAnimation(0, record.animation, false);
        if (skeleton->hasAnimation("loop")) skeleton->addAnimation(0, "loop", true);
        else if (skeleton->hasAnimation("stop")) skeleton->addAnimation(0, "stop", true);
    } else {
        velk::SoundPlayer::getInstance()->playEffect("construction_completed");
        std::weak_ptr<velk::SkeletonNode> weak = skeleton;
        skeleton->setCompleteListener([weak](const velk::SkeletonEvent&) {
            if (auto node = weak.lock()) removeAfter(node, STOCKADE_REMOVE_AFTER_SEC);
        });
        if (!skeleton->setAnimation(0, record.animation, false)) removeAfter(skeleton, STOCKADE_REMOVE_AFTER_SEC);
    }
    if (done) done();
    playSound(gardenAudioFor(record.name));
}

void QuestEffectLayer::playParticleEffect(const QuestEffectRecord& record, Done done) {
    playSound(gardenAudioFor(record.name));
    if (record.name == "repair") {
        // A repair is three effects at one point, added in drawing order: repairDustSmall, the
        // skeleton, then repairDust over it. done is not handed to playEffect, so it is called
        // once, at the end.
        QuestEffectRecord part = record;
        part.name = "repairDustSmall";
        getParticle(part);
        part.name = "repair";
        part.skin = "default";
        part.animation = "run";
        playEffect(part);
        part.name = "repairDust";
        getParticle(part);
    } else {
        if (record.name == "fireworks") m_fireworkPoint = engine::Vec2(record.x, record.y);
        getParticle(record);
    }
    if (done) done();
}

// Gives the emitter its final texture before making its batch, and returns null with nothing added
// when the plist yields no emitter. A record with no preset uses its own name as the plist: "leaf"
// loads particle/leaf.plist.
std::shared_ptr<velk::VelkParticleSystemQuad> QuestEffectLayer::getParticle(const QuestEffectRecord& record) {
    const ParticlePreset* preset = findParticlePreset(record.name);
    const std::string plist = "particle/" + (preset && !preset->plist.empty() ? preset->plist : record.name) + ".plist";
    auto emitter = velk::VelkParticleSystemQuad::create(plist);
    if (!emitter) {
        engine::logWarning("QuestEffectLayer: no particle effect ", record.name, " (", plist, ")");
        return nullptr;
    }
    emitter->setAutoRemoveOnFinish(true);
    auto* random = velk::RandomUtils::getInstance();
    std::string texture;
    if (preset) {
        applyParticlePreset(*preset, *emitter);
        if (!preset->texturePrefix.empty())
            texture = "particle/" + preset->texturePrefix +
                      (preset->textureVariants > 0 ? std::to_string(random->randomInt(1, preset->textureVariants)) : "") +
                      ".png";
    }
    if (record.name == "leavesPopAvatar") {
        // The design option chosen in the running story.
        auto* story = BirdActionManager::getInstance();
        // Option 2 with a draw of 3 gives particle/leavesPopAvatar_2_3.png, in place of any
        // texture the preset chose; with no story manager the option is 1.
        const int option = story ? story->selectSkinId : 1;
        texture = "particle/leavesPopAvatar_" + std::to_string(option) + "_" + std::to_string(random->randomInt(1, 3)) +
                  ".png";
    }
    if (!texture.empty())
        if (auto image = engine::Director::getInstance()->getTextureCache()->addImage(texture)) emitter->setTexture(image);
    if (record.loop) emitter->setDuration(engine::ParticleSystem::DURATION_INFINITY);
    emitter->setPositionType(engine::ParticleSystem::PositionType::Relative);

    // A batch draws its children with one texture, so it is made only after the emitter has its
    // final one.
    auto batch = velk::VelkParticleBatchNode::createWithTexture(emitter->getTexture());
    batch->addChild(emitter);
    const engine::Vec2 point(record.x, record.y);
    // The batch stands at the effect's point and the emitter inside it at the origin, so positions
    // and moves given to the emitter below are offsets from that point.
    batch->setPosition(layerPointOf(record.x, record.y));
    batch->setName(record.questId);
    addChild(batch);
    // A finished emitter removes itself; its empty batch goes with it.
    std::weak_ptr<engine::Node> weakBatch = batch;
    engine::Action* cleanup = utils::scheduleSelf(
        batch,
        [weakBatch] {
            auto node = weakBatch.lock();
            if (node && node->getChildren().empty()) node->removeFromParent();
        },
        0.f);
    if (cleanup) cleanup->setTag(BATCH_CLEANUP_TAG);

    if (record.name == "fireworkPath") {
        // The trail starts up to 200 to either side and 300 to 700 below the target, then curves
        // to (0, 0) within 1 s. For dx 100 and dy -400 the control points are (50, -400) and (0,
        // -200), so it arrives going straight up.
        const float dx = static_cast<float>(random->randomInt(-200, 200));
        const float dy = static_cast<float>(random->randomInt(-700, -300));
        emitter->setPosition(dx, dy);
        emitter->runAction(engine::EaseSineOut::create(
            engine::BezierTo::create(1.f, {.endPosition = {0, 0}, .controlPoint1 = {dx / 2, dy}, .controlPoint2 = {0, dy / 2}})));
        std::weak_ptr<QuestEffectLayer> weak = std::static_pointer_cast<QuestEffectLayer>(shared_from_this());
        onDeath(emitter, "FIREWORK_PATH_DEATH" + std::to_string(m_trailCounter++), preset->deathDelay.value_or(1.04f),
                [weak, point] {
                    if (auto self = weak.lock())
                        self->playEffect({.name = "fireworks", .x = point.x, .y = point.y, .animation = "red"});
                });
    } else if (record.name == "rain" || record.name == "rainDown") {
        const bool down = record.name == "rainDown";
        emitter->setPosition(down ? engine::Vec2(-320, 50) : engine::Vec2(-500, -310));
        emitter->runAction(engine::MoveTo::create(down ? 0.9f : 1.5f, {0, 0}));
    } else if (record.name == "expolsionStone") {
        m_stoneEmitter = emitter;
    } else if (record.name == "fireworks") {
        startFireworkChain(point, emitter);
    } else if (record.name == "fireworksSec") {
        std::weak_ptr<QuestEffectLayer> weak = std::static_pointer_cast<QuestEffectLayer>(shared_from_this());
        onDeath(emitter, "SECOND_FIREWORK_DEATH" + std::to_string(m_chainCounter++), preset->deathDelay.value_or(0.3f),
                [weak, point] {
                    if (auto self = weak.lock()) self->makeStage("fireworksMini", point);
                });
    }
    return emitter;
}

// Arms the first link of the chain fireworks, fireworksSec, fireworksMini. Each stage is built by
// getParticle, which arms the death event for the one after it; fireworksMini arms none, so the
// chain ends there.
void QuestEffectLayer::startFireworkChain(const engine::Vec2& mapPoint,
                                          const std::shared_ptr<velk::VelkParticleSystemQuad>& burst) {
    // Each chain keeps its own point, so that overlapping fireworks burst where each began.
    std::weak_ptr<QuestEffectLayer> weak = std::static_pointer_cast<QuestEffectLayer>(shared_from_this());
    onDeath(burst, "FIREWORK_DEATH" + std::to_string(m_chainCounter++),
            findParticlePreset("fireworks")->deathDelay.value_or(0.3f), [weak, mapPoint] {
                if (auto self = weak.lock()) self->makeStage("fireworksSec", mapPoint);
            });
}

std::shared_ptr<velk::VelkParticleSystemQuad> QuestEffectLayer::makeStage(const std::string& preset,
                                                                          const engine::Vec2& mapPoint) {
    return getParticle({.name = preset, .x = mapPoint.x, .y = mapPoint.y});
}

// Sets the emitter to raise eventName and runs then once when it does. eventName must be unique
// among the stages still waiting, as it is the key in m_stageListeners; callers add a counter to
// it for that reason.
void QuestEffectLayer::onDeath(const std::shared_ptr<velk::VelkParticleSystemQuad>& emitter,
                               const std::string& eventName, float delaySec, std::function<void()> then) {
    emitter->setDeathEvent(eventName, delaySec);
    std::weak_ptr<QuestEffectLayer> weak = std::static_pointer_cast<QuestEffectLayer>(shared_from_this());
    m_stageListeners[eventName] =
        dispatcher()->addCustomEventListener(eventName, [weak, eventName, then = std::move(then)](engine::EventCustom*) {
            auto self = weak.lock();
            if (!self) return;
            auto it = self->m_stageListeners.find(eventName);
            if (it == self->m_stageListeners.end()) return;  // fired already
            // The entry is removed before then runs, because then can add a new stage to the same
            // map.
            dispatcher()->removeEventListener(it->second);
            self->m_stageListeners.erase(it);
            then();
        });
}

// The event is not tied to one emitter, so this does nothing unless a stone effect is waiting. The
// pointer is cleared first, so that later deaths, those of the new bursts included, do not break
// the same stone again.
void QuestEffectLayer::onAnyParticleDeath() {
    auto stone = m_stoneEmitter.lock();
    if (!stone) return;
    m_stoneEmitter.reset();
    auto batch = stone->getParent();
    const engine::Vec2 origin = batch ? batch->getPosition() : engine::Vec2();
    const std::vector<float> points = stone->getAllPoints();
    // Points come as a flat list of x, y pairs relative to the batch: with origin (3100, 500), the
    // values 10, 20, -5, 0 give bursts at (3110, 520) and (3095, 500). An odd last value is
    // dropped.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const engine::Vec2 at = origin + engine::Vec2(points[i], points[i + 1]);
        // getParticle places by map point; the burst's point is already in this layer.
        if (auto burst = makeStage("stoneBurst", {0, 0})) burst->getParent()->setPosition(at);
    }
}

void QuestEffectLayer::removeEffectByQuestId(const std::string& questId) {
    // A copy of the child list, since removing a child changes the layer's own list during the
    // walk.
    const auto children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const engine::Node::Ptr& child = *it;
        if (child->getName() != questId) continue;
        if (std::dynamic_pointer_cast<engine::ParticleBatchNode>(child)) {
            // stopSystem ends the emission only; particles already out get PARTICLE_STOP_SEC to
            // fade before the batch is removed. A skeleton goes at once.
            for (const auto& emitter : child->getChildren())
                if (auto system = std::dynamic_pointer_cast<engine::ParticleSystem>(emitter)) system->stopSystem();
            child->stopAllActionsByTag(BATCH_CLEANUP_TAG);  // it goes at its own time now
            removeAfter(child, PARTICLE_STOP_SEC);
        } else {
            child->removeFromParent();
        }
    }
}

void QuestEffectLayer::removeEffectWithId(const std::string& name) {
    if (auto child = getChildByName(name)) child->removeFromParent();
}

}  // namespace app
