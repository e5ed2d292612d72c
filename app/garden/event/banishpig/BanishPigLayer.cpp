/*
 * Lays a mini-game of flying pigs over a garden: a layer that blocks touches, a sky with drifting
 * clouds, and pigs at shuffled places. create() runs the set-up in order, and flyingPigCount then
 * governs the end: decreaseFlyingPigCount() takes it down to zero, and eventClear() updates the
 * friends panel, clears the scene's pointer and removes the layer. A layer that starts with no
 * pigs ends itself through onEnter(). The counts asked for stay in banishPigEventConfig, so the
 * end can tell whether there were pigs at all.
 */
#include "app/garden/event/banishpig/BanishPigLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/garden/GardenScene.h"
#include "app/garden/event/banishpig/BigFlyingPig.h"
#include "app/garden/event/banishpig/LittleFlyingPig.h"
#include "app/garden/story/GardenRandom.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

using Place = std::array<float, 2>;  // fractions of the screen width and height
// Four layouts of three places each. A pig takes places[k], so PLACES must not be larger than
// three.
constexpr std::array<std::array<Place, 3>, 4> PLACE_SETS = {{
    {{{0.57f, 0.75f}, {0.22f, 0.48f}, {0.76f, 0.22f}}},
    {{{0.45f, 0.75f}, {0.75f, 0.43f}, {0.30f, 0.22f}}},
    {{{0.25f, 0.75f}, {0.77f, 0.54f}, {0.50f, 0.22f}}},
    {{{0.75f, 0.75f}, {0.25f, 0.54f}, {0.55f, 0.22f}}},
}};

// Reads a count as 0 when it is missing, negative or not finite, and cuts off fractions: 2.9 gives
// 2. The cap of 99 comes before the cast, since casting a double too large for int is undefined.
int countOf(const engine::Value& counts, const char* key) {
    const double n = counts.get(key).asNumber(0);
    return std::isfinite(n) && n > 0 ? static_cast<int>(std::min(n, 99.0)) : 0;
}

}  // namespace

// The set-up runs here and not in a constructor, because initFlyingPigs() calls getSharedPtr(),
// which needs the shared owner to exist.
std::shared_ptr<BanishPigLayer> BanishPigLayer::create(const engine::Value& counts) {
    auto layer = std::make_shared<BanishPigLayer>();
    layer->setContentSize(engine::Director::getInstance()->getVisibleSize());
    layer->banishPigEventConfig = engine::Value::table();
    layer->banishPigEventConfig.set("bigNum", countOf(counts, "bigNum"));
    layer->banishPigEventConfig.set("littleNum", countOf(counts, "littleNum"));
    layer->addListener();
    layer->initCloudsLayer();
    layer->initFlyingPigs();
    return layer;
}

void BanishPigLayer::addListener() {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Takes each touch that reaches it, so one that misses the balloons does not go on to the
    // garden below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void BanishPigLayer::initCloudsLayer() {
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    cloudsLayer = engine::Node::create();
    cloudsLayer->setName("cloudsLayer");
    addChild(cloudsLayer, 0);
    auto sky = engine::Sprite::create("#banish_pig_sky_mask.png");
    sky->setName("sky");
    sky->setAnchorPoint({0.f, 0.f});
    const engine::Size skySize = sky->getContentSize();
    if (skySize.width > 0 && skySize.height > 0) sky->setScale(s.width / skySize.width, s.height / skySize.height);
    cloudsLayer->addChild(sky);
    createFloatingCloud("#banish_pig_cloud_2.png", -120.f, s.height - 150.f, 14.f);
    createFloatingCloud("#banish_pig_cloud_3.png", s.width - 400.f, s.height / 2.f + 150.f, 9.f);
    createFloatingCloud("#banish_pig_cloud_1.png", -100.f, 130.f, 20.f);
}

void BanishPigLayer::createFloatingCloud(const std::string& picture, float x, float y, float speed) {
    auto cloud = engine::Sprite::create(picture);
    cloud->setName("cloud");
    cloud->setAnchorPoint({0.f, 0.5f});
    cloud->setPosition(x, y);
    cloudsLayer->addChild(cloud, 1);
    std::weak_ptr<engine::Node> weak = cloud;
    const float screenWidth = engine::Director::getInstance()->getVisibleSize().width;
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(CLOUD_STEP_SEC, {speed, 0.f}), engine::CallFunc::create([weak, screenWidth] {
             // The anchor is on the left edge, so past screenWidth the whole cloud is out of
             // sight, and at minus its width it waits just outside the left edge. The test covers
             // the right side only, so speed has to be positive.
             auto node = weak.lock();
             if (node && node->getPositionX() > screenWidth)
                 node->setPositionX(-node->getContentSize().width);
         })})));
}

void BanishPigLayer::initFlyingPigs() {
    int big = banishPigEventConfig.get("bigNum").asInt(0);
    int little = banishPigEventConfig.get("littleNum").asInt(0);
    if (big + little > PLACES) {
        engine::logWarning("BanishPigLayer: ", big, " big and ", little, " little pigs for ", PLACES,
                           " places; the rest stay away");
        // Big pigs are served first: on three places, 2 big and 4 little become 2 big and 1
        // little.
        big = std::min(big, PLACES);
        little = std::min(little, PLACES - big);
    }
    // Drawn from the garden's generator where the game reseeds from the wall clock.
    auto& random = GardenRandom::getInstance();
    random.reseed();
    m_placeSet = random.randomInt(1, 4);
    std::array<Place, 3> places = PLACE_SETS[static_cast<size_t>(m_placeSet - 1)];
    // Shuffles by swapping place i with one from i to 3: the first round draws from 1..3, the
    // second from 2..3, and the third place is what is left.
    for (int i = 1; i <= 2; ++i) {
        random.reseed();
        const int j = random.randomInt(i, 3);
        std::swap(places[static_cast<size_t>(i - 1)], places[static_cast<size_t>(j - 1)]);
    }
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    auto self = std::static_pointer_cast<BanishPigLayer>(getSharedPtr());
    for (int k = 0; k < big + little; ++k) {
        const float x = places[static_cast<size_t>(k)][0] * s.width;
        const float y = places[static_cast<size_t>(k)][1] * s.height;
        engine::Node::Ptr pig;
        if (k < big) pig = BigFlyingPig::create(x, y, self);
        else pig = LittleFlyingPig::create(x, y, self);
        addChild(pig, 2 + k);
    }
    flyingPigCount = big + little;
}

void BanishPigLayer::onEnter() {
    engine::Layer::onEnter();
    if (flyingPigCount != 0) return;
    // A game without pigs would never end.
    std::weak_ptr<BanishPigLayer> weak = std::static_pointer_cast<BanishPigLayer>(getSharedPtr());
    // The action lets onEnter() return before the layer is taken out of its parent.
    runAction(engine::CallFunc::create([weak] {
        if (auto self = weak.lock()) self->eventClear();
    }));
}

void BanishPigLayer::decreaseFlyingPigCount() {
    if (flyingPigCount > 0) --flyingPigCount;
    if (flyingPigCount == 0) eventClear();
}

std::string BanishPigLayer::ownerAccount() const {
    const auto* scene = dynamic_cast<const GardenScene*>(getParent());
    return scene ? scene->getGardenOwnerUUID() : std::string();
}

// Ends the event once; m_cleared turns further calls away, such as a decrease that finds the count
// already at 0.
void BanishPigLayer::eventClear() {
    if (m_cleared) return;
    m_cleared = true;
    // Keeps the layer alive to the end of the method, as clearing the scene's pointer and leaving
    // the parent may each drop an owner.
    auto self = getSharedPtr();
    const std::string owner = ownerAccount();
    // The friends panel is told only when there were pigs and none is left, not for a layer that
    // began empty or is cleared early.
    if (flyingPigCount == 0 && banishPigEventConfig.get("bigNum").asInt(0) + banishPigEventConfig.get("littleNum").asInt(0) > 0) {
        const auto* scene = dynamic_cast<const GardenScene*>(getParent());
        if (auto strip = scene ? scene->getFriendsPanelLayer() : nullptr) {
            strip->updateFriendsEventInfo_BanishPig();
            strip->hideFriendGardenEventDot(owner);
        }
    }
    if (auto* scene = dynamic_cast<GardenScene*>(getParent()); scene && scene->friendGardenEventLayer.get() == this)
        scene->friendGardenEventLayer = nullptr;
    removeFromParent();
}

void BanishPigLayer::onExit() {
    engine::logDebug("BanishPigLayer: leaves the scene");
    engine::Layer::onExit();
}

}  // namespace app
