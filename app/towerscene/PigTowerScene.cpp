/*
 * Assembles the tower screen and decides which guide, popup or scene change happens on it. create
 * attaches the scene to the game and then runs build, which makes the scrolled map first, the HUD
 * second and the guide checks last, because the guides scroll the map and point at HUD parts. The
 * selected and top floors come from PiggyTowerData. Scroll offsets are in zoomed units, with 0 at
 * the bottom of the map and negative values further up. Delayed callbacks hold weak pointers, so
 * they do nothing once the scene is gone.
 */
#include "app/towerscene/PigTowerScene.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/SceneRoads.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/network/PublisherSdk.h"
#include "app/config/config.h"
#include "app/guide/GuideConfig.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/towerscene/TowerEntrySwitch.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "app/towerscene/TowerPopupSwitch.h"
#include "app/towerscene/popupview/TowerPopupModules.h"
#include "app/towerscene/popupview/PiggyTowerNetReLine.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "velk/RandomUtils.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {
constexpr const char* MUSIC = "map_mightymountain";
constexpr const char* AMBIENT = "amb_mightymountain_map";
constexpr const char* FLOOR_BOX_POPUP = "LevelRewardBox";
constexpr int HUD_Z = 1;  // above the map in the scene's layer
constexpr float SWITCH_PRESS_SEC = 0.5f;

/// A guide's data while it is due (always, when guides repeat).
GuideEntryPtr dueGuide(int guide) { return GuideData::getInstance().getGuideData(guide, 0, true); }

// A flag other than the two listed falls back to RGBA8888, the format setMap also restores after
// each tile.
engine::PixelFormat formatOf(int flag) {
    switch (flag) {
        case TowerLayout::FORMAT_RGBA4444: return engine::PixelFormat::RGBA4444;
        case TowerLayout::FORMAT_RGB565: return engine::PixelFormat::RGB565;
        default: return engine::PixelFormat::RGBA8888;
    }
}
}  // namespace

void registerTowerModules(ModuleRegistry& registry) {
    registry.registerScene(PigTowerScene::NAME, [](const engine::Value& args) {
        // The entry state is element 1 of the arguments. Only exactly 1 or 2 passes; a missing
        // value, 3 or 1.5 becomes 0, the state in which nothing moves.
        const auto state = args.get(1.0).asNumber(0);
        return PigTowerScene::create(state == 1 || state == 2 ? static_cast<int>(state) : 0,
                                     static_cast<uint32_t>(utils::now()));
    });
    registerTowerPopups(registry);
    registry.registerPopup(PiggyTowerNetReLine::MODULE,
                           [](const engine::Value& params) { return PiggyTowerNetReLine::create(params); });
}

std::shared_ptr<PigTowerScene> PigTowerScene::create(int state, uint32_t seed) {
    auto scene = std::make_shared<PigTowerScene>(seed);
    Game::current().attachScreen(scene, scene);
    // build calls shared_from_this, which works only once a shared_ptr owns the scene, so this
    // work cannot move into the constructor.
    scene->build(state);
    return scene;
}

PigTowerScene::PigTowerScene(uint32_t seed) : m_random(seed) { setName("PigTowerScene"); }

void PigTowerScene::build(int state) {
    AdministrateFrame::getInstance()->clear();
    auto layer = engine::Layer::create();
    addChild(layer);
    layer->addChild(createMapLayer(state));
    std::weak_ptr<PigTowerScene> weak = std::static_pointer_cast<PigTowerScene>(shared_from_this());
    // The HUD is owned by the scene and asks back through a weak pointer, which avoids a cycle. A
    // vanished scene counts as no guide playing.
    ui = TowerSceneUI::create([weak] {
        auto self = weak.lock();
        return self && self->isPlayGuide;
    });
    layer->addChild(ui, HUD_Z);

    PiggyTowerData& tower = PiggyTowerData::getInstance();
    // An entry gets either the floor box or the golden guide check, not both; the climb guide
    // below is checked in either case.
    if (tower.isOpenLevelBox()) {
        const int top = tower.getTopLevel();
        runAction(engine::Sequence::create(
            engine::DelayTime::create(BOX_DELAY_SEC), engine::CallFunc::create([weak, top] {
                auto self = weak.lock();
                if (!self || !self->buttonView) return;
                std::weak_ptr<TButtonView> map = self->buttonView;
                engine::Value params = engine::Value::table();
                params.set("level", top);
                // When the popup calls back, onCallBack refreshes the HUD labels and removes the
                // gift of that floor, provided the map still exists.
                params.set("callBack", PopupCallbacks::wrap([map, top] {
                               if (auto view = map.lock()) view->onCallBack(top);
                           }));
                AdministrateFrame::getInstance()->newBox(FLOOR_BOX_POPUP, self, params);
            })));
    } else {
        checkGuideForGolad();
    }
    checkGuideForUp();
}

engine::Node::Ptr PigTowerScene::createMapLayer(int state) {
    SchedulerManager::getInstance()->starts();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    scrollView = engine::ScrollView::create(screen);
    scrollView->setInnerContainerSize({TowerLayout::mapWidth, TowerLayout::mapHeight});
    // Minimum and maximum are both set to this value, so the zoom is fixed. A map 1280 wide on a
    // screen 640 wide gets 0.5 and exactly fills the width. It has to be set before the starting
    // offset, because getLevelPos reads it back from the scroll view.
    const float zoom = screen.width / TowerLayout::mapWidth;
    scrollView->setMinScale(zoom);
    scrollView->setMaxScale(zoom);
    scrollView->setZoomScale(zoom);
    scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView->setPosition(0.f, 0.f);
    setMap();
    // The map's seed is drawn from the scene's generator, so one seed settles the picks of both.
    buttonView = TButtonView::create(state, scrollView, static_cast<uint32_t>(m_random()));
    scrollView->addChild(buttonView, MAP_Z);
    std::weak_ptr<TButtonView> weakMap = buttonView;
    // The raw this is used only after the weak pointer beside it shows that the scene still
    // exists. Clearing the flags makes the HUD's predicate report no guide and lets
    // checkGuideForDown run again.
    buttonView->onFirstFloorGuideTouched = [this, alive = std::weak_ptr<engine::Node>(shared_from_this())] {
        if (alive.expired()) return;
        isPlayGuide = false;
        isPlayGuideForDown = false;
    };
    // The map only scrolls vertically.
    scrollView->setScrollCallback([](engine::ScrollView& view) {
        const auto& content = view.getContainer();
        if (content->getPositionX() != 0.f) content->setPositionX(0.f);
    });
    // The callback above answers only to scrolling, so the starting x is set by hand.
    scrollView->getContainer()->setPositionX(0.f);
    setScrollViewOffset(getLevelPos(PiggyTowerData::getInstance().getClickLevel()));
    setSpine();
    return scrollView;
}

// The default pixel format is global state. It is set for one tile and put back at once, otherwise
// textures created later would inherit that tile's format.
void PigTowerScene::setMap() {
    for (const TowerLayout::Frame& row : TowerLayout::frame()) {
        engine::Texture2D::setDefaultPixelFormat(formatOf(row.format));
        auto tile = engine::Sprite::create(row.image);
        engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
        tile->setAnchorPoint({0.f, 0.f});
        tile->setPosition(row.position);
        scrollView->addChild(tile, row.z);
    }
}

void PigTowerScene::setSpine() {
    for (const TowerLayout::Animation& row : TowerLayout::animation()) {
        auto node = velk::SpineCache::getInstance()->getSpine(row.name + ".json", row.name + ".atlas",
                                                              row.name + ".pvr.ccz", row.scale);
        // An animation that cannot be loaded is left out, and the rest of the map still appears.
        if (!node) continue;
        if (!row.skin.empty()) node->setSkin(row.skin);
        node->setTimeScale(row.time);
        node->setRotation(row.rotation);
        if (!row.setName.empty()) node->setName(row.setName);
        // sX and sY are optional and each overrides one axis; without them the scale passed to
        // getSpine stands.
        if (row.sX) node->setScaleX(*row.sX);
        if (row.sY) node->setScaleY(*row.sY);
        setSpineAnim(node, row);
        node->setPosition(row.posX, row.posY);
        scrollView->addChild(node, row.z);
    }
}

// Picks one of four behaviours: no names leaves the node without an animation, a list plays its
// names backwards one after another, a single name loops, and a single name with randomX also
// rerolls mirroring and visibility after each loop. The listeners hold the node weakly because the
// node itself keeps them.
void PigTowerScene::setSpineAnim(const std::shared_ptr<velk::SkeletonNode>& node, const TowerLayout::Animation& row) {
    if (row.run.empty()) return;
    std::weak_ptr<velk::SkeletonNode> weak = node;
    if (row.runIsList) {
        // From the last entry back to the first, then from the last again.
        auto index = std::make_shared<size_t>(row.run.size() - 1);
        node->setAnimation(0, row.run[*index], false);
        // The index is shared so that it survives from one completion to the next. Three names
        // play as 2, 1, 0, 2 and so on. The early return for an empty list keeps size() - 1 from
        // wrapping around.
        node->setCompleteListener([weak, index, run = row.run](const velk::SkeletonEvent&) {
            auto self = weak.lock();
            if (!self) return;
            *index = *index == 0 ? run.size() - 1 : *index - 1;
            self->setAnimation(0, run[*index], false);
        });
        return;
    }
    const std::string name = row.run.front();
    node->setAnimation(0, name, true);
    if (row.randomX) {
        node->setCompleteListener([weak, this, alive = std::weak_ptr<engine::Node>(shared_from_this())](
                                      const velk::SkeletonEvent&) {
            auto self = weak.lock();
            if (!self || alive.expired()) return;
            // Two separate draws give four equally likely results, so the figure is hidden after
            // about half of its loops.
            std::bernoulli_distribution coin(0.5);
            self->setScaleX(coin(m_random) ? 1.f : -1.f);
            self->setVisible(coin(m_random));
        });
    } else {
        node->setCompleteListener([weak, name](const velk::SkeletonEvent&) {
            if (auto self = weak.lock()) self->setAnimation(0, name, true);
        });
    }
}

// The floor's y is put at mid-screen, then clamped so that nothing beyond the map shows. With a
// screen 1000 high, a map 3000 high and zoom 0.5 the range is -500 to 0: a floor at y 1600 gives
// 500 - 800 = -300, one at y 200 gives 400 and is held at 0. Floor 0 is treated as floor 1. The
// zoomed map must be at least as tall as the screen, since std::clamp needs its lower bound not to
// exceed the upper.
engine::Vec2 PigTowerScene::getLevelPos(int floor) const {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const auto& levels = TowerLevelLayout::levels();
    const int capped = std::clamp(floor, 1, TowerLevelLayout::floorCount());
    const TowerLevelLayout::Level& row = levels[static_cast<size_t>(capped - 1)];
    const float zoom = scrollView ? scrollView->getZoomScale() : 1.f;
    const float y = std::clamp(screen.height / 2.f - row.y * zoom, screen.height - TowerLayout::mapHeight * zoom, 0.f);
    // The map is held at x 0 (it fills the width).
    return {0.f, y};
}

// The target gets the same limits as in getLevelPos. done is the last step of the sequence, about
// 1.8 s after the call, and does not run if there is no scroll view or the content's actions are
// stopped first.
void PigTowerScene::moveToForPosY(float y, std::function<void()> done) {
    if (!scrollView) return;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float zoom = scrollView->getZoomScale();
    const float target = std::clamp(y, screen.height - TowerLayout::mapHeight * zoom, 0.f);
    const auto& content = scrollView->getContainer();
    std::vector<engine::FiniteTimeActionPtr> steps{
        engine::DelayTime::create(GUIDE_SCROLL_DELAY_SEC),
        engine::EaseSineInOut::create(
            engine::MoveTo::create(GUIDE_SCROLL_SEC, {content->getPositionX(), target}))};
    if (done) steps.push_back(engine::CallFunc::create(std::move(done)));
    content->runAction(engine::Sequence::create(steps));
}

engine::Vec2 PigTowerScene::getScrollViewOffset() const {
    return scrollView ? scrollView->getContentOffset() : engine::Vec2();
}

void PigTowerScene::setScrollViewOffset(const engine::Vec2& offset) {
    if (scrollView) scrollView->setContentOffset(offset);
}

// Touching edges count as meeting, and x is ignored. With scale 0.5 a b reaching from 150 to 250
// becomes 75 to 125, which meets an a from 0 to 100.
bool PigTowerScene::rectIntersectsRect(const engine::Rect& a, const engine::Rect& b, float scale) {
    return !(a.origin.y > b.getMaxY() * scale) && !(a.getMaxY() < b.origin.y * scale);
}

void PigTowerScene::onEnter() {
    engine::Scene::onEnter();
    // Later entries run only the base class; the curtain, the music and the switched button press
    // belong to the first one.
    if (m_entered) return;
    m_entered = true;
    if (auto curtain = LoadingLayer::current(); curtain && curtain->getParent())
        curtain->takeOverAndFinish(shared_from_this(), {}, Z_CURTAIN);
    auto* sound = velk::SoundPlayer::getInstance();
    sound->playBackgroundMusic(MUSIC);
    sound->playBackgroundMusic(AMBIENT, true);
    if (const std::string press = takeSwitchedHudButton(); !press.empty() && ui) {
        // The trophy and test buttons stand only when asked for.
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        if (press == TowerSceneUI::TROPHY_BUTTON) ui->showTrophyBtn(screen.width - 65.f, 0.7f * screen.height - 250.f);
        if (press == TowerSceneUI::TEST_BUTTON) ui->testBox();
        std::weak_ptr<TowerSceneUI> weakUi = ui;
        std::weak_ptr<engine::Scene> weak = std::static_pointer_cast<engine::Scene>(shared_from_this());
        // Once the curtain has gone.
        scheduleOnce([weakUi, weak, press](float) {
            // The button is looked up by name when the timer fires, since the HUD may be gone by
            // then. A missing button, or a child that is no UIButton, ends the press quietly.
            auto hud = weakUi.lock();
            auto button = hud ? std::dynamic_pointer_cast<UIButton>(hud->getChildByName(press)) : nullptr;
            if (!button) return;
            button->activate();
            if (press == TowerSceneUI::TEST_BUTTON) pressSwitchedLauncherButton(weak.lock());
        }, SWITCH_PRESS_SEC, "towerEntryPress");
    }
}

void PigTowerScene::onExit() {
    if (ui) ui->onExit();
    engine::Scene::onExit();
}

// The order is one of precedence: a showing guide swallows the key, then the popup manager may
// consume it, then the publisher's exit dialog is used if there is one, and only after that does
// the game's own exit popup open.
void PigTowerScene::onKeyback() {
    if (UserData::getInstance().isShowGuide) return;
    if (AdministrateFrame::getInstance()->onKeyback()) return;
    if (network::PublisherSdk::hasExitDialog()) {
        network::PublisherSdk::strelExit();
        return;
    }
    AdministrateFrame::getInstance()->newBox("ExitGameTip", shared_from_this());
}

// The level argument is not used: the battle takes the selected floor, raised to 1 when that is
// lower. The factory is switched to the tower set first, so that setLevel applies to tower levels.
bool PigTowerScene::runBattleScene(int) {
    auto* levels = MapFactory::getInstance();
    levels->init(std::nullopt, "tower");
    levels->setLevel(std::max(PiggyTowerData::getInstance().getClickLevel(), 1));
    return switchToCurrentLevel("PigTowerScene");
}

bool PigTowerScene::runGardenScene(const engine::Value&) {
    PiggyTowerData::getInstance().updateForceRankSign(true);
    // The factory is shared, and tower battles switch it to the tower set, so it is put back to
    // the normal one before leaving.
    MapFactory::getInstance()->init(std::nullopt, "normal");
    return LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
}

bool PigTowerScene::runPigTowerScene() {
    // A fresh tower, as the garden's entry makes it.
    MapFactory::getInstance()->init(std::nullopt, "tower");
    const int floor = std::max(PiggyTowerData::getInstance().getClickLevel(), 1);
    // The first element is the entry state read by the builder in registerTowerModules; 0 brings
    // the scene up with nothing moving.
    return LoadingScene::getInstance()->replaceScene(NAME, engine::Value::list({engine::Value(0), engine::Value(floor)}));
}

void PigTowerScene::hideLoading() { hideSceneWaitOverlay(*this); }

void PigTowerScene::updateHpBar(int lives) {
    if (auto bar = getHpBar()) bar->updateHP(lives);
}

// False tells the caller that there is no HUD to refresh.
bool PigTowerScene::updateDiamondIcon() {
    if (!ui) return false;
    ui->updateDiamondLabel();
    return true;
}

bool PigTowerScene::updateGoldIcon() {
    if (!ui) return false;
    ui->updateGoldLabel();
    return true;
}

void PigTowerScene::setHpEnabled(bool flag) {
    if (auto bar = getHpBar()) bar->setBarEnabled(flag);
}

void PigTowerScene::goldCoinAnimation() {
    if (ui) ui->goldCoinAnimation();
}

void PigTowerScene::diamondCoinAnimation() {
    if (ui) ui->diamondCoinAnimation();
}

// The guide is looked up afresh, so one that is no longer due adds nothing.
void PigTowerScene::addGuideLayer(int guide) {
    auto data = dueGuide(guide);
    if (!data) return;
    GuideConfig config;
    config.level = guide;
    config.scale = 1.f;
    if (auto layer = GuideLayer::create(data, config)) addChild(layer, Z_GUIDE);
}

// Three conditions must hold: the guide is due, an entry marked isGuideOne finds the top floor
// still at 0, and the last scene was not a battle.
void PigTowerScene::checkGuideForUp() {
    auto data = dueGuide(CLIMB_GUIDE);
    if (!data) return;
    if (PiggyTowerData::getInstance().getTopLevel() != 0 && data->isGuideOne) return;
    // Coming back from a floor the player has seen the tower already.
    if (UserData::getInstance().getLastScene() == LoadingScene::BATTLE_SCENE) return;
    isPlayGuide = true;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float zoom = scrollView ? scrollView->getZoomScale() : 1.f;
    // This is the lowest offset allowed and shows the top of the map: a zoomed height of 1500 on a
    // screen 1000 high gives -500.
    moveToForPosY(-(TowerLayout::mapHeight * zoom - screen.height));
    // Step 3 points at a HUD node that exists only at run time, so the target is filled in here,
    // before addGuideLayer builds the layer.
    if (auto* last = data->step(3); last && ui) last->showTarget = ui->explain;
    addGuideLayer(CLIMB_GUIDE);
}

void PigTowerScene::checkGuideForDown() {
    // A repeated call while the guide runs must not add a second blocking layer or a second
    // scroll.
    if (isPlayGuideForDown) return;
    auto data = dueGuide(FIRST_FLOOR_GUIDE);
    if (!data || (PiggyTowerData::getInstance().getTopLevel() != 0 && data->isGuideOne)) {
        // The climb guide ends here: home works again.
        isPlayGuide = false;
        return;
    }
    isPlayGuide = true;
    isPlayGuideForDown = true;
    // The layer is fully transparent and serves to swallow touches, so the player cannot drag the
    // map or press a floor during the scroll. The callback removes it once the map has reached
    // offset 0, the bottom.
    colorLayer = engine::LayerColor::create({0, 0, 0, 0});
    swallowAllTouches(colorLayer.get());
    addChild(colorLayer, Z_GUIDE_BLOCK);
    std::weak_ptr<PigTowerScene> weak = std::static_pointer_cast<PigTowerScene>(shared_from_this());
    moveToForPosY(0.f, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->colorLayer) self->colorLayer->removeFromParent();
        self->colorLayer = nullptr;
        self->showFirstFloorGuide();
    });
}

// The pieces hang on floor 1's button and so move with the map. The names hand, labelBg and bird
// are a contract with TButtonView: its touch listener recognises the guide by the child named bird
// and removes all three by name, so a rename must be made in both places.
void PigTowerScene::showFirstFloorGuide() {
    auto data = dueGuide(FIRST_FLOOR_GUIDE);
    const GuideStep* step = data ? data->step(1) : nullptr;
    auto floor = buttonView ? buttonView->floorButton(1) : nullptr;
    if (!step || !floor) return;
    if (auto spine = velk::SpineCache::getInstance()->getSpine("hand/skeleton.json", "hand/skeleton.atlas",
                                                               "hand/skeleton.png", 1.f)) {
        spine->setAnimation(0, "run", true);
        spine->setTimeScale(2.f);
        spine->setName("hand");
        floor->addChild(spine, Z_GUIDE_MARK);
        hand = spine;
    }

    // A value of -1 mirrors the bubble, and its child label would be mirrored too. Scaling the
    // label by -1 as well cancels that, since -1 times -1 is 1.
    const float flipped = static_cast<float>(step->flipped.value_or(1));
    auto bubble = engine::Sprite::create(GuideLayer::TALK_BOX);
    bubble->setName("labelBg");
    bubble->setPosition(step->offset_x.value_or(0.f), GUIDE_TEXT_Y);
    floor->addChild(bubble, Z_GUIDE_MARK);
    const engine::Size size = bubble->getContentSize();
    auto text = utils::labelParams(Language::getLocalString(step->text),
                                   static_cast<float>(step->textSize.value_or(GUIDE_TEXT_SIZE)), engine::Color4B{COLOR_GUIDE_BATTLE.r, COLOR_GUIDE_BATTLE.g, COLOR_GUIDE_BATTLE.b, 255},
                                   {size.width / 2.f, size.height / 2.f}, bubble);
    text.anchor = engine::Vec2{0.5f, 0.5f};
    text.align = engine::TextHAlignment::CENTER;
    text.maxLineWidth = size.width * 0.85f;
    auto label = utils::createLabel(text);
    label->setScaleX(flipped);
    const float side = flipped > 0.f ? 1.f : -1.f;
    // The bubble grows from nothing to 1.1 and settles at 1, taking 0.15 s for each part; side
    // keeps the mirroring throughout.
    bubble->setScale(0.f);
    bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(GUIDE_POP_SEC, 1.1f * side, 1.1f),
                                               engine::ScaleTo::create(GUIDE_POP_SEC, side, 1.f)));

    if (step->talkBird) {
        auto bird = velk::SpineCache::getInstance()->getSpine("guideBird/skeleton.json", "guideBird/skeleton.atlas",
                                                              "guideBird/skeleton.png", 1.f);
        if (bird) {
            bird->setTimeScale(2.f);
            bird->setName("bird");
            bird->setScaleX(flipped);
            bird->setAnimation(0, "in", false);
            bird->addAnimation(0, "stop_animation", true);
            std::weak_ptr<velk::SkeletonNode> weakBird = bird;
            // After each finished stop_animation loop a draw of 81 to 100, one chance in five,
            // starts a single run, whose end returns to the loop. The end of "in" needs no branch,
            // because stop_animation is already queued behind it.
            bird->setCompleteListener([weakBird](const velk::SkeletonEvent& event) {
                auto self = weakBird.lock();
                if (!self) return;
                if (event.animation == "run") {
                    self->setAnimation(0, "stop_animation", true);
                } else if (event.animation == "stop_animation" &&
                           velk::RandomUtils::getInstance()->randomInt(1, 100) > GUIDE_BIRD_RUN_ABOVE) {
                    self->setAnimation(0, "run", false);
                }
            });
            const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
            // The bird slides in from the right, from the screen's width to 300, or from the left,
            // from -300 to 0. Being a child of the floor button, it is placed in that button's
            // coordinates.
            const bool fromRight = step->textDir == "light";
            bird->setPosition(fromRight ? screen.width : -300.f, GUIDE_TEXT_Y);
            bird->runAction(engine::MoveTo::create(GUIDE_BIRD_SEC, {fromRight ? 300.f : 0.f, GUIDE_TEXT_Y}));
            floor->addChild(bird, Z_GUIDE_MARK);
        }
    }
    velk::SoundPlayer::getInstance()->playEffect(GuideLayer::POPUP_SOUND);
}

// The top floor must have reached the floor count, so the popup waits until the whole tower is
// passed.
void PigTowerScene::checkGuideForShow() {
    if (!dueGuide(PASSED_GUIDE) || PiggyTowerData::getInstance().getTopLevel() < TowerLevelLayout::floorCount()) return;
    // Marked done only once its popup really stands.
    if (AdministrateFrame::getInstance()->newBox(PASSED_GUIDE_POPUP, shared_from_this()))
        GuideData::getInstance().addFinishForID(PASSED_GUIDE, 0, true);
}

void PigTowerScene::checkGuideForGolad() {
    if (!dueGuide(GOLDEN_GUIDE) || !PiggyTowerData::getInstance().isHaveGoldLevel()) return;
    addGuideLayer(GOLDEN_GUIDE);
}

}  // namespace app
