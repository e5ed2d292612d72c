/*
 * Plays one of three celebrations on a full-screen node, chosen by an id string. open() vets the
 * id and picks a parent, create() reads the parameters, and build() starts the matching show
 * method. From there the stages drive each other through delayed actions and skeleton listeners
 * rather than a per-frame update. Those callbacks hold only weak handles, so a pending one does
 * nothing once the panel is gone. The continue button and the new-zone timer both lead to
 * finish(), whose m_finished flag lets the end run once and tells late callbacks to stop.
 */
#include "app/garden/popupview/GardenRewardPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/data/GardenEventRewards.h"
#include "app/garden/effects/ColorSteamer.h"
#include "app/garden/story/GardenRandom.h"
#include "app/language/Language.h"
#include "app/network/ServerCommands.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "velk/SpineCache.h"
#include "velk/VelkParticleBatchNode.h"

namespace app {

using engine::Value;

namespace {

// The skeleton, atlas and picture must share one base path: "new_region/work" loads work.json,
// work.atlas and work.png from new_region.
std::shared_ptr<velk::SkeletonNode> spine(const std::string& name) {
    return velk::SpineCache::getInstance()->getSpine(name + ".json", name + ".atlas", name + ".png", 1.f);
}

engine::Vec2 screenCentre() {
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    return {s.width / 2.f, s.height / 2.f};
}

}  // namespace

// Builds the panel but attaches it to nothing; that is left to the caller. A rewardId that isn't a
// string leaves the member's default in place, and without a standing garden the confetti starts
// from colour 0.
std::shared_ptr<GardenRewardPanel> GardenRewardPanel::create(const Value& params) {
    auto panel = std::make_shared<GardenRewardPanel>();
    panel->m_id = params.get("id").asString();
    if (params.get("rewardId").isString()) panel->m_rewardId = params.get("rewardId").asString();
    panel->m_callBack = params.get("callBack");
    // The garden's generator where a garden stands (tests fix its seed).
    if (GardenWorld::current())
        panel->m_colour = GardenRandom::getInstance().randomInt(0, static_cast<int>(ColorSteamer::COLOURS.size()) - 1);
    // Kept out of the constructor because the show methods call getSharedPtr() for their weak
    // handles, which needs a shared_ptr that already owns the panel.
    panel->build();
    return panel;
}

std::shared_ptr<GardenRewardPanel> GardenRewardPanel::open(const Value& params) {
    const std::string id = params.get("id").asString();
    // Checked before anything is built, so an unknown id leaves no half-made overlay in the scene.
    // create() called directly has no such check: build() then logs the error and the panel stays
    // empty, without dark layer or touch listener.
    if (id != "fixZone" && id != "newZone" && id != "newDay") {
        engine::logError("GardenRewardPanel: no celebration \"", id, "\"");
        return nullptr;
    }
    auto scene = engine::Director::getInstance()->getRunningScene();
    engine::Node::Ptr parent = scene;
    // Over the HUD while it shows; a HUD hidden for a story would hide the celebration with it.
    if (id == "fixZone")
        if (auto screen = Game::current().runningScreen(); screen && screen->getMapUiNode() && screen->getMapUiNode()->isVisible())
            parent = screen->getMapUiNode();
    if (!parent) return nullptr;
    auto panel = create(params);
    parent->addChild(panel, Z_ORDER);
    return panel;
}

void GardenRewardPanel::build() {
    setName("GardenRewardPanel");
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    if (m_id == "fixZone") showCelebrateFixZone();
    else if (m_id == "newZone") showCelebrateNewZone();
    else if (m_id == "newDay") showCelebrateNewDay();
    else engine::logError("GardenRewardPanel: no celebration \"", m_id, "\"");
}

// Each variant calls this first. The dark layer sits at z 0, and the rest stacks over it: confetti
// 3, bird light 4, banner and gift box 5, tiles and birds 6 to 7, button 10.
void GardenRewardPanel::addListener() {
    auto dark = engine::LayerColor::create(engine::Color4B{0, 0, 0, DARK_OPACITY});
    dark->setName("dark");
    addChild(dark, 0);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; together with swallowing, that keeps it from listeners
    // further down. The listener is tied to the panel's place in the scene graph, so the continue
    // button, a child drawn above it, can still be tapped.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GardenRewardPanel::showCelebrateNewZone() {
    addListener();
    showDescAnim(Variant::NewZone, true);
    showItemAnim();
}

void GardenRewardPanel::showCelebrateFixZone() {
    addListener();
    addColorSteamers();
    std::weak_ptr<GardenRewardPanel> weak = std::static_pointer_cast<GardenRewardPanel>(getSharedPtr());
    // The confetti starts at once and the banner, birds and button follow together 0.6 s later.
    // The action belongs to the panel, so a strong handle in its callback would make the panel own
    // itself until the action ended.
    runAction(engine::Sequence::create({engine::DelayTime::create(FIX_ZONE_BANNER_DELAY_SEC),
                                        engine::CallFunc::create([weak] {
                                            auto self = weak.lock();
                                            if (!self) return;
                                            self->showDescAnim(Variant::FixZone, false);
                                            self->showBirdAnim();
                                            self->showContinueBtn("Garden_Continue");
                                        })}));
}

void GardenRewardPanel::showCelebrateNewDay() {
    addListener();
    showDescAnim(Variant::NewDay, false);
    showItemAnim();
}

// A second call replaces the banner already standing.
void GardenRewardPanel::showDescAnim(Variant variant, bool closeWhenDone) {
    static constexpr std::array<const char*, 3> SKINS = {"zone_completed", "New_Zone_Unlocked", "new_day"};
    if (m_banner) m_banner->removeFromParent();
    m_banner = spine(SPINE);
    m_banner->setName("banner");
    // Variant values start at 1 and the array at 0, hence the subtraction: NewZone is 2 and takes
    // entry 1, "New_Zone_Unlocked". A new variant needs its skin at the matching place.
    m_banner->setSkin(SKINS[static_cast<size_t>(variant) - 1]);
    m_banner->setTimeScale(2.f);
    m_banner->setPosition(screenCentre());
    addChild(m_banner, 5);
    std::weak_ptr<GardenRewardPanel> weak = std::static_pointer_cast<GardenRewardPanel>(getSharedPtr());
    // The listener is set before the animation starts, and the animation doesn't loop, so
    // completion is reported once. FixZone passes through both branches untouched, since its
    // button goes up alongside the banner.
    m_banner->setCompleteListener([weak, variant, closeWhenDone](const velk::SkeletonEvent&) {
        auto self = weak.lock();
        if (!self || self->m_finished) return;
        if (closeWhenDone) {
            self->runAction(engine::Sequence::create({engine::DelayTime::create(NEW_ZONE_END_DELAY_SEC),
                                                      engine::CallFunc::create([weak] {
                                                          if (auto panel = weak.lock()) panel->finish();
                                                      })}));
        } else if (variant == Variant::NewDay && !self->m_continue) {
            // Its only way out would be the switched-off gift display: a button ends it instead.
            self->showContinueBtn("Garden_Continue");
        }
    });
    m_banner->setAnimation(0, "animation", false);
}

void GardenRewardPanel::showItemAnim() {
    if (!GIFT_SHOWN) return;
    showGiftBox();
}

// Shares the banner's z but is added after it and stands 100 points under the centre.
void GardenRewardPanel::showGiftBox() {
    const engine::Vec2 c = screenCentre();
    auto box = spine(GIFT_SPINE);
    box->setName("giftBox");
    box->setTimeScale(2.f);
    box->setPosition(c.x, c.y - GIFT_DROP);
    addChild(box, 5);
    std::weak_ptr<GardenRewardPanel> weak = std::static_pointer_cast<GardenRewardPanel>(getSharedPtr());
    box->setEventListener([weak](const velk::SkeletonEvent& event) {
        auto self = weak.lock();
        // m_finished is tested here and again after the delay, because the overlay can end during
        // those 0.35 s; the second test keeps a finished panel from showing tiles or crediting the
        // row.
        if (!self || self->m_finished || event.eventName != "gift") return;
        self->runAction(engine::Sequence::create({engine::DelayTime::create(GIFT_DETAIL_DELAY_SEC),
                                                  engine::CallFunc::create([weak] {
                                                      auto panel = weak.lock();
                                                      if (!panel || panel->m_finished) return;
                                                      panel->showItemDetail();
                                                      panel->updateRewardDetail();
                                                  })}));
    });
    box->setAnimation(0, "run", false);
}

void GardenRewardPanel::showItemDetail() {
    const Value row = GardenEventRewards::get().unlockChapter(m_rewardId);
    // Without a row there are no tiles and no claim button from here.
    if (!row.isTable()) return;
    const engine::Vec2 c = screenCentre();
    struct Tile {
        const char* item;
        const char* picture;
        float scale;
        float dx;
    };
    static constexpr std::array<Tile, 2> TILES = {Tile{"1279", "#reward_06.png", 0.8f, -110.f},
                                                  Tile{"1280", "#reward_08.png", 0.85f, 110.f}};
    int k = 0;
    for (const Tile& tile : TILES) {
        // An item the row doesn't list as a number gets no tile. The other keeps its own offset,
        // so a lone tile stands 110 points off centre.
        if (!row.get(tile.item).isNumber()) continue;
        auto bg = engine::Sprite::create("#reward_item_bg.png");
        bg->setName(std::string("tile") + tile.item);
        bg->setPosition(c.x + tile.dx, c.y - 20.f);
        addChild(bg, 6);
        auto light = spine("itembg_light/skeleton");
        light->setSkin("yellow");
        light->setScale(0.8f);
        light->setTimeScale(2.f);
        light->setPosition(bg->getContentSize().width / 2.f, bg->getContentSize().height / 2.f);
        // The negative z puts the glow behind the tile's own background; the picture (1) and the
        // amount (2) go in front.
        bg->addChild(light, -1);
        light->setAnimation(0, "light", true);
        auto picture = engine::Sprite::create(tile.picture);
        picture->setScale(tile.scale);
        picture->setPosition(bg->getContentSize().width / 2.f, bg->getContentSize().height / 2.f);
        bg->addChild(picture, 1);
        auto badge = utils::labelParams(Value::numberToText(row.get(tile.item).asNumber()), 30.f,
                                        engine::Color4B{255, 255, 255, 255}, {bg->getContentSize().width / 2.f, 10.f}, bg);
        badge.z = 2;
        utils::createLabel(badge)->setName("amount");
        bg->setScale(0.f);
        bg->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(k) * 0.14f),
             engine::EaseBounceOut::create(engine::ScaleTo::create(0.25f, 1.f))}));
        // Counts only tiles really shown, so a skipped one leaves no gap in the stagger: the first
        // starts at 0 s, the second at 0.14 s.
        ++k;
    }
    std::weak_ptr<GardenRewardPanel> weak = std::static_pointer_cast<GardenRewardPanel>(getSharedPtr());
    // The second tile settles at 0.14 + 0.25 = 0.39 s, just before the button comes at 0.4 s.
    // Lengthening the stagger or the bounce means raising this delay too. A button already up is
    // kept, with its caption.
    runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::CallFunc::create([weak] {
                                            if (auto self = weak.lock(); self && !self->m_continue)
                                                self->showContinueBtn("Garden_Claim");
                                        })}));
}

void GardenRewardPanel::updateRewardDetail() {
    network::ServerCommands::getGardenEventReward(
        Value(m_rewardId), [](const Value&) { engine::logInfo("GardenRewardPanel: reward sent"); },
        [](const Value& reply) { engine::logWarning("GardenRewardPanel: reward not taken: ", reply.toJsonText()); });
    // Reads the same row as the tiles, so the amounts shown and credited agree. The top bar is
    // refreshed afterwards to pick up the new totals.
    creditRewardItems(GardenEventRewards::get().unlockChapter(m_rewardId));
    if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
}

void GardenRewardPanel::showBirdAnim() {
    const engine::Vec2 c = screenCentre();
    auto light = spine("complete_region/nr_light");
    light->setName("birdLight");
    light->setPosition(c);
    addChild(light, 4);
    light->setAnimation(0, "run", true);
    struct Bird {
        const char* name;
        float dx;
        int z;
    };
    // The middle bird has the higher z and overlaps its neighbours. All three loop until the
    // overlay is removed.
    for (const Bird& b : {Bird{"complete_region/nr_yellow", -160.f, 6}, Bird{"complete_region/nr_red", 0.f, 7},
                          Bird{"complete_region/nr_black", 160.f, 6}}) {
        auto bird = spine(b.name);
        bird->setName(b.name);
        bird->setSkin("default");
        bird->setTimeScale(2.f);
        bird->setPosition(c.x + b.dx, c.y);
        addChild(bird, b.z);
        bird->setAnimation(0, "run", true);
    }
}

// Replaces any earlier button, so at most one stands; callers that want to keep the first test
// m_continue themselves.
std::shared_ptr<UIButton> GardenRewardPanel::showContinueBtn(const std::string& caption) {
    if (m_continue) m_continue->removeFromParent();
    const engine::Vec2 c = screenCentre();
    std::weak_ptr<GardenRewardPanel> weak = std::static_pointer_cast<GardenRewardPanel>(getSharedPtr());
    m_continue = utils::createButton("#house_recBtn.png", {c.x, c.y - CONTINUE_BUTTON_DROP}, [weak] {
        if (auto self = weak.lock()) self->finish();
    }, getSharedPtr());
    m_continue->setName("continueBtn");
    // 380 under the centre leaves half the button below a 750-point screen: it stays whole.
    const float half = m_continue->getMenuItem()->getContentSize().height / 2.f;
    // Placed a second time because the height is known only once the button exists. On a 750-point
    // screen the centre is 375 and 375 - 380 = -5, so a button 100 high goes to 50 + 20 = 70; on a
    // 1136-point screen 568 - 380 = 188 stands.
    m_continue->setItemPosition(c.x, std::max(c.y - CONTINUE_BUTTON_DROP, half + 20.f));
    m_continue->setLocalZOrder(10);
    utils::setButtonText(m_continue, Language::getLocalString(caption.c_str()), 48.f, "green");
    return m_continue;
}

void GardenRewardPanel::addColorSteamers() {
    for (const char* name : {"colorSteamerBlue", "colorSteamerRed", "colorSteamerGreen"}) getParticle(name, 90.f);
}

// Each call uses the current colour and moves on to the next, wrapping at the end, so the three
// bursts of a fixed zone take consecutive colours. With a list of five and m_colour at 4, this
// burst takes entry 4 and the next takes entry 0.
std::shared_ptr<velk::VelkParticleSystemQuad> GardenRewardPanel::getParticle(const std::string& name, float angle) {
    const std::string colour = ColorSteamer::COLOURS[static_cast<size_t>(m_colour) % ColorSteamer::COLOURS.size()];
    m_colour = (m_colour + 1) % static_cast<int>(ColorSteamer::COLOURS.size());
    auto batch = ColorSteamer::burst(name, colour, angle,
                                     {.tweenExit = 0.8f, .speed = 2000.f, .speedVar = 500.f, .resist = 0.09f,
                                      .resistVar = 0.05f});
    auto emitter = ColorSteamer::emitterOf(*batch);
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    batch->setName("confetti");
    emitter->setPosition(s.width / 2.f, CONFETTI_Y);
    // The batch is what joins the panel, while the position is set on the emitter inside it, which
    // is also what the caller gets back.
    addChild(batch, 3);
    return emitter;
}

void GardenRewardPanel::finish() {
    if (m_finished) return;
    // Set before the callback runs, so a callback that calls finish() again returns at once
    // instead of calling itself without end. The overlay is still attached during the callback and
    // is removed after it.
    m_finished = true;
    auto self = getSharedPtr();  // the callback may drop the last other handle
    PopupCallbacks::call(m_callBack);
    removeFromParent();
}

}  // namespace app
