/*
 * Runs a timed sequence on the popup's own actions: pause, bird animation with streamer bursts,
 * pause, then replacement by the quest book. create() checks the index and starts runAnimation(),
 * which queues the other steps. The hand-over hangs on the skeleton's completion, or on a fixed
 * delay when the skeleton did not load. Queued steps hold the popup weakly and do nothing once it
 * is gone. streamIndex carries over from one burst to the next, so neighbouring bursts take
 * successive colours.
 */
#include "app/garden/popupview/GardenUnlockBird.h"

#include <array>

#include "app/AdministrateFrame.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/effects/ColorSteamer.h"
#include "app/garden/story/GardenRandom.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"
#include "velk/VelkParticleBatchNode.h"
#include "velk/VelkParticleSystemQuad.h"

namespace app {

using engine::Value;

namespace {

// Shared by all the bursts; only the particle name, colour, angle and position vary between them.
constexpr ColorSteamer::Motion STREAMER_MOTION{
    .tweenExit = 1.f, .speed = 9000.f, .speedVar = 8000.f, .resist = 0.2f, .resistVar = 0.1f};

}  // namespace

// Maps the 1-based index to a table entry: 4 reads entry 3, "manual_bird_2". An index outside 1 to
// 5 falls back to the first name, so the array is never read out of bounds.
std::string GardenUnlockBird::skeletonName(int id) {
    static const std::array<const char*, 5> NAMES = {"manual_bird_1", "manual_bird_2", "manual_bird_3",
                                                     "manual_bird_2", "manual_bird_2"};
    return NAMES[static_cast<size_t>(id >= 1 && id <= 5 ? id - 1 : 0)];
}

// Returns null for an index outside 1 to 5, before any box is set up, so callers must check the
// result. The animation starts last because it needs the initialised node and a shared owner for
// its weak pointers.
std::shared_ptr<GardenUnlockBird> GardenUnlockBird::create(const Value& params) {
    auto popup = std::make_shared<GardenUnlockBird>();
    popup->id = static_cast<int>(params.get("id").asNumber());
    if (popup->id < 1 || popup->id > 5) {
        engine::logError("GardenUnlockBird: no manual bird ", popup->id);
        return nullptr;
    }
    popup->initNewBox({});
    if (popup->menu) popup->menu->setVisible(false);
    // The garden's generator where a garden stands (tests fix its seed).
    popup->streamIndex = GardenWorld::current() ? GardenRandom::getInstance().randomInt(1, 6) : 1;
    popup->runAnimation();
    return popup;
}

// Timeline with a skeleton: bird at 0.5 s, streamers at 1.5 s, book 1 s after the animation
// completes. Without one, the streamers still come at 1.5 s and the book at 2.5 s, since no
// completion event will arrive.
void GardenUnlockBird::runAnimation() {
    const std::string name = "manual/" + skeletonName(id);
    m_bird = velk::SpineCache::getInstance()->getSpine(name + ".json", "manual/final.atlas", "manual/final.pvr.ccz", 1.f);
    std::weak_ptr<GardenUnlockBird> weak = std::static_pointer_cast<GardenUnlockBird>(getSharedPtr());
    auto later = [this](float sec, std::function<void()> then) {
        runAction(engine::Sequence::create({engine::DelayTime::create(sec), engine::CallFunc::create(std::move(then))}));
    };
    if (!m_bird) {
        // Without its skeleton the bird is not shown; the streamers and the book still follow.
        engine::logError("GardenUnlockBird: no skeleton ", name);
        later(SHOW_DELAY_SEC + STREAMERS_DELAY_SEC, [weak] {
            if (auto self = weak.lock()) self->addColorSteamers();
        });
        later(SHOW_DELAY_SEC + STREAMERS_DELAY_SEC + HAND_OVER_DELAY_SEC, [weak] {
            if (auto self = weak.lock()) self->handOver();
        });
        return;
    }
    m_bird->setName("bird");
    // Hidden until its animation starts, so the still pose does not show during the first half
    // second.
    m_bird->setVisible(false);
    // Double speed applies to the skeleton only. The streamer delay runs on the popup, so one
    // second of waiting is two seconds of the bird's timeline.
    m_bird->setTimeScale(2.f);
    node->addChild(m_bird);
    // The popup owns the bird and the bird owns this listener; a strong capture here would keep
    // both alive for good.
    m_bird->setCompleteListener([weak](const velk::SkeletonEvent&) {
        auto self = weak.lock();
        if (!self) return;
        self->m_bird->setVisible(false);
        self->runAction(engine::Sequence::create({engine::DelayTime::create(HAND_OVER_DELAY_SEC),
                                                  engine::CallFunc::create([weak] {
                                                      if (auto s = weak.lock()) s->handOver();
                                                  })}));
    });
    later(SHOW_DELAY_SEC, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->m_bird->setVisible(true);
        // Played once, not looped: a loop would complete repeatedly and queue a hand-over each
        // time.
        self->m_bird->setAnimation(0, "run", false);
        self->runAction(engine::Sequence::create({engine::DelayTime::create(STREAMERS_DELAY_SEC),
                                                  engine::CallFunc::create([weak] {
                                                      if (auto s = weak.lock()) s->addColorSteamers();
                                                  })}));
    });
}

void GardenUnlockBird::addColorSteamers() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (const auto& [x, angle] : {std::pair{0.f, 65.f}, std::pair{width, 105.f}})
        for (const char* name : {"colorSteamerBlue", "colorSteamerRed", "colorSteamerGreen"})
            getParticle(name, {x, STREAMER_Y}, angle);
}

std::shared_ptr<velk::VelkParticleSystemQuad> GardenUnlockBird::getParticle(const std::string& name,
                                                                            const engine::Vec2& position, float angle) {
    // Advanced before use, so the modulo brings even a starting value of 6 inside the colour
    // table.
    streamIndex = (streamIndex + 1) % static_cast<int>(ColorSteamer::COLOURS.size());
    auto batch = ColorSteamer::burst(name, ColorSteamer::COLOURS[static_cast<size_t>(streamIndex)], angle,
                                     STREAMER_MOTION);
    batch->setName("streamer");
    batch->setPosition(position);
    addChild(batch, -1);
    return ColorSteamer::emitterOf(*batch);
}

// Both callers wait out their delay first. The transfer takes this popup as the one to replace,
// and unlockId tells the book which bird was unlocked.
void GardenUnlockBird::handOver() {
    Value params = Value::table();
    params.set("activation", true);
    params.set("unlockId", id);
    AdministrateFrame::getInstance()->transferBox(std::static_pointer_cast<PopupView>(getSharedPtr()), QUEST_BOOK,
                                                  params);
}

}  // namespace app
