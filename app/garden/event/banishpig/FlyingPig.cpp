/*
 * Runs a pig from its setup to its removal. init hangs the balloons, adds the pig's skeleton and
 * starts the aim hint, which picks its place from the list of balloon tags that initBalloons
 * filled. The fall shows the reward and asks the server for it, lowers the friend's count, then
 * plays "die"; the end of that animation leads to the pig's removal and to the layer's count.
 * Callbacks that may outlive the pig hold it weakly, and the layer is held weakly too.
 */
#include "app/garden/event/banishpig/FlyingPig.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/GardenScene.h"
#include "app/garden/data/GardenEventRewards.h"
#include "app/garden/event/banishpig/BanishPigLayer.h"
#include "app/garden/event/banishpig/BigBalloon.h"
#include "app/garden/event/banishpig/LittleBalloon.h"
#include "app/garden/story/GardenRandom.h"
#include "app/network/ServerCommands.h"
#include "app/garden/data/GardenFriendsData.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

PigPicture PigPicture::of(const std::string& file, const char* resting, const char* scared, float x, float y) {
    PigPicture p;
    p.pigSpineJson = file + ".json";
    p.pigSpineAtlas = file + ".atlas";
    p.pigSpinePic = file + ".png";
    p.pigSpineAnim = resting;
    p.pigSpineScareAnim = scared;
    p.pigPosX = x;
    p.pigPosY = y;
    return p;
}

// Call this only on a pig owned by a shared_ptr, since the steps below take one from getSharedPtr.
// The balloons come before the aim hint because its first position is drawn from their tags.
void FlyingPig::init(float x, float y, const std::shared_ptr<BanishPigLayer>& layer, std::vector<BalloonEntry> balloons,
                     const PigPicture& settings) {
    posX = x;
    posY = y;
    eventLayer = layer;
    configBalloons = std::move(balloons);
    picture = settings;
    balloonCount = static_cast<int>(configBalloons.size());
    setPosition(posX, posY);
    initBalloons();
    initPig();
    // The two moves are relative and cancel out, so the pig is back at its starting height every 2
    // s and does not drift.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(BOB_SEC, {0.f, BOB_PX}), engine::MoveBy::create(BOB_SEC, {0.f, -BOB_PX})})));
    initAim();
}

void FlyingPig::initBalloons() {
    auto self = std::static_pointer_cast<FlyingPig>(getSharedPtr());
    for (size_t i = 0; i < configBalloons.size(); ++i) {
        const BalloonEntry& entry = configBalloons[i];
        std::shared_ptr<Balloon> balloon;
        if (entry.balloonType == 0) balloon = LittleBalloon::create(entry, self);
        else balloon = BigBalloon::create(entry, self);
        // Tags start at 1 and follow the configuration order. The same number finds the child and
        // stands in balloonTagList, so a removed balloon leaves the other tags valid.
        const int tag = static_cast<int>(i + 1);
        balloon->setName("balloon" + std::to_string(tag));
        addChild(balloon, 1, tag);
        balloonTagList.push_back(tag);
    }
}

void FlyingPig::initPig() {
    pigSpine = velk::SpineCache::getInstance()->getSpine(picture.pigSpineJson, picture.pigSpineAtlas,
                                                         picture.pigSpinePic, picture.pigSpineScale);
    pigSpine->setName("pigSpine");
    pigSpine->setTimeScale(2.f);
    pigSpine->setPosition(picture.pigPosX, picture.pigPosY);
    pigSpine->setRotation(picture.pigRotation);
    addChild(pigSpine, 2);
    pigSpine->setAnimation(0, picture.pigSpineAnim, picture.pigSpineLoop);
}

void FlyingPig::initAim() {
    aimSpine = velk::SpineCache::getInstance()->getSpine("effect/pig_balloon/aim/aim.json",
                                                         "effect/pig_balloon/aim/aim.atlas",
                                                         "effect/pig_balloon/aim/aim.png", 1.f);
    aimSpine->setName("aimSpine");
    aimSpine->setTimeScale(2.f);
    addChild(aimSpine, 3);
    aimSpine->setAnimation(0, "aim", true);
    randomAimPos();
    aimRunningTime = 0;
    touchlessTime = -1;
    std::weak_ptr<FlyingPig> weak = std::static_pointer_cast<FlyingPig>(getSharedPtr());
    // The pig owns this timer, so a strong capture would make a cycle that keeps the pig alive.
    schedule([weak](float) {
        if (auto self = weak.lock()) self->updateAim();
    }, AIM_TICK_SEC, AIM_TIMER);
}

// Two counters take turns, and -1 marks the one at rest. A hint starting at 0 is hidden on tick
// 15; touchlessTime then runs from 0 and brings the hint back on tick 50, so an undisturbed cycle
// lasts 1.5 + 5 = 6.5 s.
void FlyingPig::updateAim() {
    if (aimRunningTime >= 0) {
        if (++aimRunningTime >= AIM_SHOW_TICKS) {
            aimSpine->setVisible(false);
            aimRunningTime = -1;
            touchlessTime = 0;
        }
        return;
    }
    if (++touchlessTime >= AIM_TOUCHLESS_TICKS) {
        // The hint moves while still hidden, so it does not show at its old place first.
        randomAimPos();
        aimSpine->setVisible(true);
        aimRunningTime = 0;
        touchlessTime = -1;
    }
}

void FlyingPig::removeTagInBalloonTagList(int tag) {
    balloonTagList.erase(std::remove(balloonTagList.begin(), balloonTagList.end(), tag), balloonTagList.end());
}

void FlyingPig::randomAimPos() {
    if (balloonTagList.empty() || !aimSpine) return;
    auto& random = GardenRandom::getInstance();
    random.reseed();
    // The draw is over positions in the list, not over tags: with tags {2, 4} left the range is 0
    // to 1, and the pick is then looked up as a child tag.
    const int pick = random.randomInt(0, static_cast<int>(balloonTagList.size()) - 1);
    auto balloon = std::dynamic_pointer_cast<Balloon>(getChildByTag(balloonTagList[static_cast<size_t>(pick)]));
    if (balloon) aimSpine->setPosition(balloon->hitCentreInPig());
}

// Swings to 3 degrees, to -3 and back upright in 0.2 s. The middle turn covers 6 degrees and gets
// twice the time, which keeps the speed even.
void FlyingPig::shakeFlyingPig() {
    runAction(engine::Sequence::create({engine::RotateTo::create(0.05f, 3.f), engine::RotateTo::create(0.1f, -3.f),
                                        engine::RotateTo::create(0.05f, 0.f)}));
}

void FlyingPig::scarePig() {
    // During the fall a new animation on track 0 would replace "die", and the pig's removal waits
    // for "die" to complete.
    if (!pigSpine || m_falling) return;
    pigSpine->setAnimation(0, picture.pigSpineScareAnim, false);
    pigSpine->addAnimation(0, picture.pigSpineAnim, true);
}

void FlyingPig::fall(const char* reward) {
    if (m_falling) return;
    m_falling = true;
    // addReward must come first: it sets rewardId, from which removeEventPigInServer tells the
    // kind of pig and without which it returns early.
    addReward(reward);
    removeEventPigInServer();
    aimSpine->setVisible(false);
    std::weak_ptr<FlyingPig> weak = std::static_pointer_cast<FlyingPig>(getSharedPtr());
    pigSpine->setCompleteListener([weak](const velk::SkeletonEvent& event) {
        auto self = weak.lock();
        // The listener hears other animations of this skeleton as well, so only "die" may start
        // the removal.
        if (!self || event.animation != "die") return;
        self->runAction(engine::Sequence::create({engine::DelayTime::create(REMOVE_DELAY_SEC),
                                                  engine::CallFunc::create([weak] {
                                                      if (auto pig = weak.lock()) pig->removePigSelf();
                                                  })}));
    });
    pigSpine->setAnimation(0, "die", false);
}

void FlyingPig::addReward(const std::string& id) {
    // Set before the table lookup, so a pig without a reward entry still leaves the friend's
    // count.
    rewardId = id;
    const auto& table = GardenEventRewards::get();
    const Value entry = table.banishPig(id);
    if (!entry.isTable()) {
        engine::logError("FlyingPig: no banishPig reward \"", id, "\" in ", GardenEventRewards::FILE,
                         "; the pig falls without one");
        return;
    }
    const double gold = entry.get("1280").asNumber(0);
    const double diamonds = entry.get("1279").asNumber(0);
    // Only one burst flies: gold wins if both amounts are set, and an entry with neither still
    // shows a gold burst for 0. The burst does not wait for the server; the credit below does, and
    // it takes the whole entry.
    if (gold > 0) showFlyingResource("gold", static_cast<int>(gold));
    else if (diamonds > 0) showFlyingResource("diamond", static_cast<int>(diamonds));
    else showFlyingResource("gold", 0);
    // The reply may come after the pig and the layer are gone: it holds the game only.
    std::weak_ptr<void> game = Game::current().aliveHandle();
    network::ServerCommands::getGardenEventReward(
        Value(id),
        [game, entry](const Value&) {
            if (game.expired()) return;
            creditRewardItems(entry);
            if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
        },
        [game, id](const Value& reply) {
            if (!game.expired()) engine::logWarning("FlyingPig: reward ", id, " not given: ", reply.toJsonText());
        });
}

void FlyingPig::showFlyingResource(const std::string& type, int amount) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    // The 200 added gives even an amount of 0 ten icons; an amount of 50 gives 250 / 20 = 12.5,
    // cut to 12.
    const int icons = static_cast<int>(std::floor((amount + 200) / 20.0));
    auto burst = ResourceFlying::create({s.width * 0.8f, s.height}, type, icons, [] {}, [] {});
    burst->setName("rewardFlying");
    burst->setScale(2.4f);
    scene->addChild(burst, 60000);
    // The burst is a child of the scene, so the pig's position, which is relative to its parent,
    // is converted to world space.
    burst->setPosition(getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition());
    burst->start();
}

void FlyingPig::removeEventPigInServer() {
    if (rewardId.empty()) return;
    const int kind = rewardId == LITTLE_REWARD ? 1 : 2;
    // The owner's account is read through the layer, so the count can only be lowered while the
    // layer exists; without it nothing is sent.
    auto layer = eventLayer.lock();
    const std::string owner = layer ? layer->ownerAccount() : std::string();
    if (owner.empty()) return;
    GardenFriendsData::getInstance().deleteBanishPig(owner, kind);
}

void FlyingPig::removePigSelf() {
    // This reference keeps the pig alive until the method ends, even if the parent held the last
    // one. The layer hears of it after the removal, because a count of 0 ends the game.
    auto self = getSharedPtr();
    auto layer = eventLayer.lock();
    removeFromParent();
    if (layer) layer->decreaseFlyingPigCount();
}

void FlyingPig::onExit() {
    unschedule(AIM_TIMER);
    engine::Node::onExit();
}

}  // namespace app
