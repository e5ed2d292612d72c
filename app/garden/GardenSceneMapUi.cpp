/*
 * Builds and runs the buttons and bars laid over the garden, and opens the popups behind them. The
 * first onEnter creates the controls, asks for automatic boxes and locks the two bottom buttons
 * for a moment. Taps pass through guards that look at the garden's state and then go to
 * AdministrateFrame or LoadingScene. Several pairs of methods hide and show overlapping groups of
 * controls, and m_hiddenByPopup keeps one of them from undoing what a popup hid. Callbacks hold
 * the HUD weakly, and timers are kept as handles that are stopped on exit.
 */
#include "app/garden/GardenSceneMapUi.h"

#include "app/Game.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/SettingBar.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/quest/GardenCharacters.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "velk/Shake.h"
#include "velk/SkeletonNode.h"

namespace app {

namespace {

constexpr float MAIN_CHARACTER_FADE_SEC = 0.5f;
constexpr float PULSE_UP_SCALE = 1.35f, PULSE_DOWN_SCALE = 0.8f;
constexpr float PULSE_STEP_SEC = 0.1f, PULSE_WAIT_SEC = 0.05f, PULSE_BACK_SEC = 0.08f;
constexpr float DOT_AT = 0.8f;  // the notebook dot, as a share of the button's size

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

}  // namespace

std::shared_ptr<GardenSceneMapUi> GardenSceneMapUi::create(GardenWorld& world, const engine::Value& params) {
    return std::make_shared<GardenSceneMapUi>(world, params);
}

// Only stores its arguments. The controls need shared_from_this(), which works only once
// make_shared has finished, so they are built in onEnter. The clock seeds the draws that decide
// when the notebook shakes.
GardenSceneMapUi::GardenSceneMapUi(GardenWorld& world, const engine::Value& params)
    : m_world(world), m_params(params), m_shakeDraws(static_cast<uint32_t>(utils::now())) {
    setName("mapUi");
}

// Timers are registered with the scheduler under this object's address, so none may outlive it.
// After onExit the handles are already -1 and these calls do nothing.
GardenSceneMapUi::~GardenSceneMapUi() {
    stopTimer(m_timers.value);
    stopTimer(m_timers.DailyBtnShakeValue);
    stopTimer(m_timers.HouseNodeShakeValue);
    stopTimer(m_timers.mailBtnValue);
}

void GardenSceneMapUi::onEnter() {
    engine::Node::onEnter();
    // A node can enter more than once; a second pass would add every control again.
    if (m_built) return;
    m_built = true;
    buildSettingsAndRoof();
    buildTopBarBox();
    buildPocket();
    showDaily();
    checkRaffle();
    checkDailyQuest();
    buildNoteBook();
    buildNextLevel();
    checkCustomer();

    // The options carry a key only when the scene's parameters ask for it. An album request
    // without a level falls back to level 1.
    engine::Value options = engine::Value::table();
    options.set("isInit", true);
    if (m_params.get("popDailymission").asBool()) options.set("popDailymission", true);
    if (m_params.get("popAlbum").asBool()) {
        options.set("popAlbum", true);
        options.set("level", m_params.get("level").isNil() ? engine::Value(1) : m_params.get("level"));
    }
    checkAutoBox(options);

    // Taps in the first second are lost.
    m_bookNoteBtn->setEnabled(false);
    m_nextLevelBtn->setEnabled(false);
    // Both buttons must exist by now, so buildNoteBook and buildNextLevel have to stay ahead of
    // this block.
    after(BUTTONS_LOCK_SEC, [this] {
        m_bookNoteBtn->setEnabled(true);
        m_nextLevelBtn->setEnabled(true);
    });
}

void GardenSceneMapUi::onExit() {
    stopTimer(m_timers.value);
    stopTimer(m_timers.DailyBtnShakeValue);
    stopTimer(m_timers.HouseNodeShakeValue);
    stopTimer(m_timers.mailBtnValue);
    engine::Node::onExit();
}

// ---- Building

void GardenSceneMapUi::buildSettingsAndRoof() {
    const engine::Size screen = screenSize();
    m_settingsBtn = engine::Sprite::create("#setting_btn.png");
    m_settingsBtn->setName("settingsBtn");
    m_settingsBtn->setPosition({screen.width - 120.f, screen.height - TOP_ROW_FROM_TOP});
    addChild(m_settingsBtn);
    auto listener = engine::EventListenerTouchOneByOne::create();
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    // The listener claims a touch only if onSettingsTouch opened the box. Since it swallows what
    // it claims, any other touch goes on to whatever lies below.
    listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        return self && touch && self->onSettingsTouch(touch->getLocation());
    };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                m_settingsBtn.get());

    m_roofBtn = makeButton("#checkRoof.png", {screen.width - 50.f, screen.height - TOP_ROW_FROM_TOP},
                           [this] { onRoofToggle(); });
}

std::shared_ptr<TopBarBox> GardenSceneMapUi::makeTopBarBox() const {
    std::vector<int> slots{TOP_BAR_ITEM_HP, TOP_BAR_ITEM_DIAMOND, TOP_BAR_ITEM_GOLD, TOP_BAR_ITEM_STAR};
    auto* garden = m_world.model();
    // The extra slot goes to the front, giving five slots instead of four. The choice is made when
    // the bar is created, which is why updateTopBarBox builds a new bar rather than changing the
    // old one.
    if (garden && garden->isQuestFinished(QUEST_NAME_SHOW_BV)) slots.insert(slots.begin(), TOP_BAR_ITEM_BV);
    return TopBarBox::create(slots, true);
}

void GardenSceneMapUi::buildTopBarBox() {
    m_topBarBox = makeTopBarBox();
    if (m_topBarBox) addChild(m_topBarBox);
}

void GardenSceneMapUi::buildPocket() {
    const engine::Size screen = screenSize();
    // The screen and its HUD are looked up at the time of the tap; if either is gone, the tap does
    // nothing.
    m_pocket = makeSoundButton("#pocket.png", {screen.width - 190.f, screen.height - TOP_ROW_FROM_TOP}, [] {
        auto screen = Game::current().runningScreen();
        auto hud = screen ? screen->getMapUiNode() : nullptr;
        if (hud) AdministrateFrame::getInstance()->newBox(POCKET_BOX, hud);
    });
}

void GardenSceneMapUi::buildNoteBook() {
    m_bookNoteBtn = makeButton("#house_notebook.png", {80.f, BOTTOM_Y}, [this] { onNoteBookTapped(); });
    m_bookNoteBtn->setName("bookNoteBtn");
    auto item = m_bookNoteBtn->getMenuItem();
    m_bookNoteSignDot = engine::Sprite::create("#house_attention.png");
    // The dot sits at 0.8 of the item's width and height, so an item of 100 by 100 has it at (80,
    // 80). It hangs on the item and not on its image, so the scale pulse of the image leaves it
    // alone.
    const engine::Size size = item->getContentSize();
    m_bookNoteSignDot->setPosition({size.width * DOT_AT, size.height * DOT_AT});
    item->addChild(m_bookNoteSignDot);
}

void GardenSceneMapUi::buildNextLevel() {
    const engine::Size screen = screenSize();
    m_nextLevelBtn = makeButton("#house_next_level.png", {screen.width - 80.f, BOTTOM_Y}, [this] { onNextLevelTapped(); });
    m_nextLevelBtn->setName("nextLevelBtn");
    // The label shows the level after the highest one reached: a top of 41 reads "42".
    const int top = m_world.user().getCurrentTopLevel();
    auto item = m_nextLevelBtn->getMenuItem();
    const engine::Size size = item->getContentSize();
    utils::LabelParams label = utils::labelParams(std::to_string(top + 1), NEXT_LEVEL_LABEL_SIZE,
                                                  engine::Color4B{255, 255, 255, 255},
                                                  {size.width / 2, size.height / 2}, item);
    label.anchor = engine::Vec2{0.5f, 0.5f};
    m_nextLevelLabel = utils::createLabel(label);
    // The text is top + 1, so 98 still gives the two digits of "99", while 99 gives "100" and
    // needs the smaller scale.
    if (top > 98) m_nextLevelLabel->setScale(NEXT_LEVEL_LONG_SCALE);
}

// Creates the button without an action and then sets the touch function itself. The callers'
// lambdas capture a bare `this`, so the weak check before `tap` is what keeps them from running on
// a destroyed HUD.
std::shared_ptr<UIButton> GardenSceneMapUi::makeButton(const std::string& image, const engine::Vec2& position,
                                                       std::function<void()> tap) {
    auto button = makeSoundButton(image, position, nullptr);
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    button->setTouchFunc([weak, tap = std::move(tap)](int, const std::shared_ptr<UIButtonItem>&) {
        if (weak.lock() && tap) tap();
    }, false);
    return button;
}

std::shared_ptr<UIButton> GardenSceneMapUi::makeSoundButton(const std::string& image, const engine::Vec2& position,
                                                            std::function<void()> tap) {
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    return utils::createButton(image, position, [weak, tap = std::move(tap)] {
        if (weak.lock() && tap) tap();
    }, shared_from_this());
}

// The delay is an action of this node, not a timer, so it has no handle to stop.
void GardenSceneMapUi::after(float delaySec, std::function<void()> fn) {
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    runAction(engine::Sequence::create(engine::DelayTime::create(delaySec), engine::CallFunc::create([weak, fn] {
                                           if (weak.lock()) fn();
                                       })));
}

std::shared_ptr<PopupView> GardenSceneMapUi::openBox(const std::string& name, const engine::Value& params) {
    return AdministrateFrame::getInstance()->newBox(name, shared_from_this(), params);
}

// Each timer gets a new number that becomes part of its scheduler key, for example "hudTimer3" for
// handle 3. That lets several timers run on the same target and be stopped one by one.
int GardenSceneMapUi::startTimer(float intervalSec, std::function<void()> tick) {
    const int handle = ++m_nextTimer;
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    engine::Director::getInstance()->getScheduler()->schedule(
        [weak, tick = std::move(tick)](float) {
            if (weak.lock()) tick();
        },
        this, intervalSec, false, "hudTimer" + std::to_string(handle));
    return handle;
}

// The handle is taken by reference and set to -1, the mark for no timer, so stopping twice is
// harmless. The director is asked for only if it is still alive, because the destructor may run
// during shutdown.
void GardenSceneMapUi::stopTimer(int& handle) {
    if (handle == -1) return;
    if (auto* director = engine::Director::instanceIfAlive())
        if (auto* scheduler = director->getScheduler()) scheduler->unschedule("hudTimer" + std::to_string(handle), this);
    handle = -1;
}

// ---- Taps

void GardenSceneMapUi::onRoofToggle() {
    // The switch by hand turns AutoChangeArea off. The state is changed even when there is no
    // scene, in which case only the roofs are left as they are.
    auto& state = gameState();
    state.AutoChangeArea = false;
    state.ShowMaskArea = !state.ShowMaskArea;
    if (auto* scene = m_world.scene()) scene->roof().setByRoofButton(state.ShowMaskArea);
}

// Returns true when the touch was used. It is refused while the HUD or the button is hidden, while
// the build selection is open, and in a friend's garden.
bool GardenSceneMapUi::onSettingsTouch(const engine::Vec2& worldPoint) {
    if (!m_settingsBtn || !isVisible() || !m_settingsBtn->isVisible()) return false;
    auto* garden = m_world.model();
    if (!garden || garden->isOpenBuilSelectLayer() || !garden->isMineGarden()) return false;
    // A bounding box is given in the parent's coordinates, so the touch point is converted with
    // the parent and not with the button.
    auto parent = m_settingsBtn->getParent();
    if (!parent || !m_settingsBtn->getBoundingBox().containsPoint(parent->convertToNodeSpace(worldPoint))) return false;
    openBox(SETTING_BOX);
    return true;
}

// The guard against an open build selection is here and not in popNoteBook, so code that calls
// popNoteBook directly is not held back by it. onNextLevelTapped and goNextLevel are split the
// same way.
void GardenSceneMapUi::onNoteBookTapped() {
    auto* garden = m_world.model();
    if (garden && garden->isOpenBuilSelectLayer()) return;
    popNoteBook();
}

void GardenSceneMapUi::onNextLevelTapped() {
    auto* garden = m_world.model();
    if (garden && garden->isOpenBuilSelectLayer()) return;
    goNextLevel();
}

// ---- Hiding and showing

void GardenSceneMapUi::setChainButtonsVisible(bool visible) {
    // A button of this group that does not exist is a null entry and is skipped.
    for (const auto& button : {m_btnRaffle, m_btnDaily, m_btnDailyQuest})
        if (button) button->setVisible(visible);
}

// A false flag means the popup leaves the HUD alone. Otherwise m_hiddenByPopup is set, which makes
// showUIBtns leave the notebook and next-level buttons hidden until showBtnWhenClosePopupview
// clears it.
void GardenSceneMapUi::hideBtnWhenPopupview(bool flag) {
    if (!flag) return;
    m_hiddenByPopup = true;
    if (m_bookNoteBtn) m_bookNoteBtn->setVisible(false);
    if (m_nextLevelBtn) m_nextLevelBtn->setVisible(false);
    if (m_topBarBox) m_topBarBox->setVisible(false);
    setChainButtonsVisible(false);
}

void GardenSceneMapUi::showBtnWhenClosePopupview(bool flag) {
    if (!flag) return;
    m_hiddenByPopup = false;
    if (m_bookNoteBtn) m_bookNoteBtn->setVisible(true);
    if (m_nextLevelBtn) m_nextLevelBtn->setVisible(true);
    if (m_topBarBox) m_topBarBox->setVisible(true);
    setChainButtonsVisible(true);
    // Comes last: if this opens another box that hides the buttons, nothing after it shows them
    // again.
    checkAutoBox(engine::Value(true));
}

// Leaves m_hiddenByPopup, the top bar and the raffle and daily buttons untouched, so hiding for
// this reason and hiding for a popup stay separate.
void GardenSceneMapUi::hideUIBtns() {
    for (const auto& button : {m_furnitureBtn, m_bookNoteBtn, m_nextLevelBtn})
        if (button) button->setVisible(false);
    if (m_settingBar) m_settingBar->setVisible(false);
}

void GardenSceneMapUi::showUIBtns() {
    if (m_furnitureBtn) m_furnitureBtn->setVisible(true);
    // While popups hide them (the end of the entering story check comes after the entry's box),
    // the notebook and the next-level button wait for the last popup to close.
    if (!m_hiddenByPopup)
        for (const auto& button : {m_bookNoteBtn, m_nextLevelBtn})
            if (button) button->setVisible(true);
    if (m_settingBar) m_settingBar->setVisible(true);
}

void GardenSceneMapUi::hideTopBarBox() {
    if (m_topBarBox) m_topBarBox->playHideAnimation();
}

void GardenSceneMapUi::showTopBarBox() {
    if (m_topBarBox) m_topBarBox->playShowAnimation();
}

void GardenSceneMapUi::updateTopBarBox() {
    if (!m_topBarBox) return;
    // Visibility and position are read before the old bar goes and are given to the new one, so a
    // bar hidden by a popup does not reappear through an update.
    const bool visible = m_topBarBox->isVisible();
    const engine::Vec2 position = m_topBarBox->getPosition();
    m_topBarBox->removeFromParent();
    m_topBarBox = makeTopBarBox();
    if (!m_topBarBox) return;
    m_topBarBox->setVisible(visible);
    m_topBarBox->setPosition(position);
    addChild(m_topBarBox);
}

void GardenSceneMapUi::setBuildSelectButtonsVisible(bool visible) {
    if (m_bookNoteBtn) m_bookNoteBtn->setVisible(visible);
    if (m_nextLevelBtn) m_nextLevelBtn->setVisible(visible);
}

void GardenSceneMapUi::showBtnWhenCloseQuestPanel() {
    if (m_bookNoteBtn) m_bookNoteBtn->setVisible(true);
    if (m_nextLevelBtn) m_nextLevelBtn->setVisible(true);
    if (m_topBarBox) m_topBarBox->setVisible(true);
    bringBackMainCharacter();
}

void GardenSceneMapUi::hideBtnWhenOpenQuestPanel() {
    if (m_bookNoteBtn) m_bookNoteBtn->setVisible(false);
    if (m_nextLevelBtn) m_nextLevelBtn->setVisible(false);
    stopMainCharacter();
}

// Hides the main character while the quest panel is open without removing it. The skeleton is
// paused and made fully transparent, and the story's action node is paused, so both can go on from
// where they stopped. bringBackMainCharacter is the counterpart; without a main character both
// return before touching the action node.
void GardenSceneMapUi::stopMainCharacter() {
    auto bird = std::dynamic_pointer_cast<BirdBase>(m_world.characters().mainCharacter());
    if (!bird) return;
    if (auto bubble = bird->getTalkBubble()) bubble->exitChat();
    if (const auto& spine = bird->getSpine()) {
        spine->pause();
        spine->setOpacity(0);
    }
    if (auto node = m_world.story()->getActionNode()) node->pause();
}

void GardenSceneMapUi::bringBackMainCharacter() {
    auto bird = std::dynamic_pointer_cast<BirdBase>(m_world.characters().mainCharacter());
    if (!bird) return;
    if (const auto& spine = bird->getSpine()) {
        // The fade starts from the opacity of 0 that stopMainCharacter left. The resume that
        // follows lifts its pause on the skeleton.
        spine->runAction(engine::FadeIn::create(MAIN_CHARACTER_FADE_SEC));
        spine->resume();
    }
    if (auto node = m_world.story()->getActionNode()) node->resume();
}

// ---- The notebook and the next level

std::shared_ptr<PopupView> GardenSceneMapUi::popNoteBook(const engine::Value& options) {
    // Ends the endless loop that shakeBookNoteBookBt put on the button: once the notebook is
    // opened there is nothing left to draw attention to.
    if (m_bookNoteBtn) m_bookNoteBtn->stopAllActions();
    auto box = openBox(NOTEBOOK_BOX, options);
    // Held weakly: closeNoteBook closes the box if it still exists and does nothing if it was
    // closed some other way.
    m_extraFunctionPanel = box;
    return box;
}

void GardenSceneMapUi::closeNoteBook() {
    if (auto box = m_extraFunctionPanel.lock()) box->onClose();
}

// Below MaxMapUnlock it offers the next level, so a top of 12 opens the start box with the list
// {13}; in house debug mode it goes to the world map instead. At the limit or above it loads the
// garden scene again. The result is null whenever the scene is replaced, so callers must check it.
std::shared_ptr<PopupView> GardenSceneMapUi::goNextLevel() {
    const int top = m_world.user().getCurrentTopLevel();
    if (top < MaxMapUnlock) {
        if (gameState().IsOpenHouseDebug) {
            LoadingScene::getInstance()->replaceScene(WORLD_MAP_SCENE);
            return nullptr;
        }
        return openBox(LEVEL_START_BOX, engine::Value::list({engine::Value(top + 1)}));
    }
    LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
    return nullptr;
}

void GardenSceneMapUi::showDailyMissionBox() { openBox(DAILY_MISSION_BOX); }

int GardenSceneMapUi::drawShake() {
    // Both ends count, so there are SHAKE_DRAW_MAX + 1 equally likely results.
    return std::uniform_int_distribution<int>(0, SHAKE_DRAW_MAX)(m_shakeDraws);
}

void GardenSceneMapUi::mayShakeNoteBook() {
    // The chance of a shake is SHAKE_BELOW out of SHAKE_DRAW_MAX + 1. If those were 3 and 9, the
    // draws 0, 1 and 2 out of ten would shake.
    if (!m_bookNoteBtn || drawShake() >= SHAKE_BELOW) return;
    // The place before the shake is put back when it ends, so that offsets cannot add up over many
    // shakes and move the button away.
    const engine::Vec2 before = m_bookNoteBtn->getPosition();
    std::weak_ptr<UIButton> button = m_bookNoteBtn;
    m_bookNoteBtn->runAction(engine::Sequence::create(velk::Shake::create(SHAKE_SEC, SHAKE_STRENGTH),
                                                      engine::CallFunc::create([button, before] {
                                                          if (auto held = button.lock()) held->setPosition(before);
                                                      })));
}

void GardenSceneMapUi::shakeBookNoteBookBt() {
    if (!m_bookNoteBtn) return;
    // Clears an earlier loop first, so repeated calls do not stack loops and raise the rate of
    // shakes.
    m_bookNoteBtn->stopAllActions();
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    // Each round draws first and waits afterwards, so the first shake can come at once. The HUD is
    // held weakly because it owns the button and the button owns this action; a strong pointer
    // would close the circle and keep all three alive.
    auto loop = engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([weak] {
            if (auto self = weak.lock()) self->mayShakeNoteBook();
        }),
        engine::DelayTime::create(SHAKE_WAIT_SEC)));
    loop->setTag(NOTEBOOK_SHAKE_TAG);
    m_bookNoteBtn->runAction(loop);
}

// Plays one pulse on the button's image: up to 1.35, down to 0.8 and back to 1, in 0.1 + 0.05 +
// 0.1 + 0.05 + 0.08 = 0.38 seconds. The last step must end at 1, or the image would keep a wrong
// size.
void GardenSceneMapUi::shakeScaleBookNoteBookBtn() {
    if (!m_bookNoteBtn) return;
    m_bookNoteBtn->stopAllActions();
    auto image = m_bookNoteBtn->getMenuItem()->getNormalImage();
    if (!image) return;
    image->runAction(engine::Sequence::create(
        engine::ScaleTo::create(PULSE_STEP_SEC, PULSE_UP_SCALE), engine::DelayTime::create(PULSE_WAIT_SEC),
        engine::ScaleTo::create(PULSE_STEP_SEC, PULSE_DOWN_SCALE), engine::DelayTime::create(PULSE_WAIT_SEC),
        engine::ScaleTo::create(PULSE_BACK_SEC, 1.f)));
}

// Shows the reward panel for the new-zone window in the middle of a story. The story waits for
// `next`, so every way out has to call it or hand it to the panel: another window name, no running
// scene, an unregistered panel and a panel that was not built all continue the story.
void GardenSceneMapUi::callWindows(const engine::Value& data, std::function<void()> next) {
    if (data.get("name").asString() != NEW_ZONE_WINDOW) {
        if (next) next();
        return;
    }
    auto& registry = Game::current().modules();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !registry.hasNode(REWARD_PANEL)) {
        engine::logWarning("GardenSceneMapUi: no ", REWARD_PANEL, " for \"", NEW_ZONE_WINDOW, "\"; the story goes on");
        if (next) next();
        return;
    }
    engine::Value params = engine::Value::table();
    params.set("id", "newZone");
    params.set("rewardId", "unlock_01");
    // `next` is moved into the wrapped value and must not be used after this. That is why the
    // failure branch below calls `callBack` instead.
    const engine::Value callBack = PopupCallbacks::wrap(std::move(next));
    params.set("callBack", callBack);
    if (auto panel = registry.createNode(REWARD_PANEL, params))
        scene->addChild(panel, GardenRewardPanel::Z_ORDER);
    else
        PopupCallbacks::call(callBack);  // a panel that failed to build must not hold the story
}

}  // namespace app
