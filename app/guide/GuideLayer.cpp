// The overlay's steps, taps and ends; its parts are drawn in GuideLayerParts.cpp.
#include "app/guide/GuideLayer.h"

#include <algorithm>

#include "app/LoadingScene.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"

namespace app {

namespace {

constexpr uint8_t SKIP_BELOW_OPACITY = 10;  // a lighter mask shows no skip button
constexpr float SKIP_SCALE = 0.85f;
constexpr float SKIP_FROM_RIGHT = 100.f;
constexpr float SKIP_FROM_TOP = 70.f;
constexpr float SKIP_TEXT_SIZE = 32.f;
constexpr float SKIP_TEXT_RAISE = 11.f;
constexpr int STEP_WAIT_TAG = 4801;
constexpr int END_WAIT_TAG = 4802;

/// The pseudo-levels whose highlighted node is tapped for the player at the end.
bool activatesTarget(int level) {
    // 9918 is not in the list, although keepsGuideFlag covers it: its target is not tapped at the
    // end.
    static constexpr int LEVELS[] = {9915, 9916, 9917, 9919, 9920, 9931, 9932, 8001, 8002, 8003, 8004};
    return std::find(std::begin(LEVELS), std::end(LEVELS), level) != std::end(LEVELS);
}

/// The world-map guides whose end leaves the tutorial flag set for the map's next step.
bool keepsGuideFlag(int level) { return level >= 9915 && level <= 9920; }

const char* endName(GuideStep::End end) {
    switch (end) {
        case GuideStep::End::TapAnywhere: return "tapAnywhere";
        case GuideStep::End::TapModel: return "tapModel";
        case GuideStep::End::TapTarget: return "tapTarget";
        case GuideStep::End::DelayDel: return "delayDel";
        case GuideStep::End::GuideBoard: return "guideBoard";
        case GuideStep::End::None: break;
    }
    return "none";
}

// Tests in the node's own space, so its position, scale and rotation are accounted for. The whole
// content rectangle counts, edges included, whatever the picture shows there.
bool boxHolds(const engine::Node& node, const engine::Vec2& world) {
    const engine::Vec2 local = node.convertToNodeSpace(world);
    const engine::Size size = node.getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

std::shared_ptr<GuideLayer> GuideLayer::create(GuideEntryPtr entry, const GuideConfig& config,
                                               std::weak_ptr<engine::Node> battleBoard, EndCallback funCall,
                                               size_t firstStep) {
    // Refusing an empty entry here is what lets init clamp the first step to 1..size and
    // currentStep index without a check. Callers must be ready for nullptr.
    if (!entry || entry->action.empty()) {
        engine::logError("GuideLayer: an entry without steps cannot be shown (level ", config.level, ")");
        return nullptr;
    }
    auto layer = std::make_shared<GuideLayer>();
    layer->init(std::move(entry), config, std::move(battleBoard), std::move(funCall), firstStep);
    return layer;
}

GuideLayer::~GuideLayer() = default;

void GuideLayer::init(GuideEntryPtr entry, const GuideConfig& config, std::weak_ptr<engine::Node> battleBoard,
                      EndCallback funCall, size_t firstStep) {
    setName(NODE_NAME);
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    gameState().GUideCurrSate = "run";
    m_entry = std::move(entry);
    m_config = config;
    m_level = config.level;
    m_battleBoard = std::move(battleBoard);
    m_funCall = std::move(funCall);
    // Steps count from 1: on a three-step entry a firstStep of 0 begins at 1 and a firstStep of 9
    // at 3.
    m_index = std::clamp<size_t>(firstStep, 1, m_entry->action.size());
    m_touchEnable = true;
    gameState().GuideCurrIndex = static_cast<int>(m_index);
    // Needs the entry, configuration, level and index set above. It may already end the overlay as
    // skipped; there is no parent yet, so onCloseGuide then only marks it and onEnter removes it.
    chooseAction();

    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch->getLocation()); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);

    // Comes after the first step is shown, because the button depends on the opacity of that
    // step's mask.
    addCloseGuideBtn();
    network::ServerDot::dotGuide(m_level);
}

const GuideStep& GuideLayer::currentStep() const { return m_entry->action[m_index - 1]; }

engine::Vec2 GuideLayer::getGridPos(const engine::Vec2& cell) const { return m_config.cellCentre(cell); }

// --- Steps ------------------------------------------------------------------------------------

bool GuideLayer::lacksWhatItNeeds(const GuideStep& step) const {
    using At = GuideStep::Hand::At;
    // A hand aimed at neither a cell nor a button takes its place from the highlighted node, so it
    // needs a live target even when the step does not end by tapping it.
    const bool targetHand = step.handPos && step.handPos->at != At::Cell && step.handPos->at != At::Button;
    if ((step.disappearType == GuideStep::End::TapTarget || targetHand) && step.showTarget.expired()) {
        engine::logError("GuideLayer: step ", m_index, " of level ", m_level, " ends by ", endName(step.disappearType),
                         " but its raiser gave no target; the tutorial ends as skipped");
        return true;
    }
    const bool cellHand = step.handPos && step.handPos->at == At::Cell;
    if ((!step.posVec.empty() || cellHand) && !m_config.hasBoard()) {
        engine::logError("GuideLayer: step ", m_index, " of level ", m_level,
                         " points at board cells but no board was given; the tutorial ends as skipped");
        return true;
    }
    return false;
}

void GuideLayer::chooseAction() {
    const GuideStep& step = currentStep();
    // Copied from the step before anything can return early: the touch rules read the end type,
    // and the leave action of endGuide reads whether the target stays.
    m_isActivateRemove = step.isActivateRemove;
    m_disappearType = step.disappearType;
    if (lacksWhatItNeeds(step)) {
        onCloseGuide();
        return;
    }
    showParts(step);
    addBoard(step);
    playSound(step);
}

void GuideLayer::showParts(const GuideStep& step) {
    updateClippingNode(step);
    addBird(step);
    addHand(step);
    addArrow(step);
    addGuideArrow(step);
    showActionTarget(step);
}

void GuideLayer::clickBalloons() {
    if (m_ended) return;
    showParts(currentStep());
    playSound(currentStep());
}

void GuideLayer::showTapLayer() { clickBalloons(); }

void GuideLayer::playSound(const GuideStep&) {
    // The tutorials play no voice: showing a step leaves the sound alone.
}

void GuideLayer::stopSound() {
    // No voice is ever held (soundId stays 0).
}

// --- Taps -------------------------------------------------------------------------------------

std::vector<std::shared_ptr<engine::Sprite>> GuideLayer::advancingHoles() const {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (const auto& hole : m_holes)
        if (!hole.assist && hole.sprite->isVisible()) out.push_back(hole.sprite);
    return out;
}

bool GuideLayer::onTouchBegan(const engine::Vec2& world) {
    // During a nextDelay wait the step has already advanced: a touch there would reach the board
    // through an invisible overlay and break the next step's cells, so it is swallowed.
    if (!m_touchEnable || m_waiting || m_ended) return true;
    switch (m_disappearType) {
        case GuideStep::End::TapModel:
            // advancingHoles returns its own list of shared pointers, so delCurrentGuide can
            // rebuild m_holes for the next step while this loop still holds the old pictures.
            for (const auto& hole : advancingHoles()) {
                if (!boxHolds(*hole, world)) continue;
                delCurrentGuide();
                return false;  // the board below makes the move
            }
            return true;
        case GuideStep::End::TapTarget:
            if (m_showTarget && boxHolds(*m_showTarget, world)) {
                delCurrentGuide();
                return false;
            }
            return true;
        case GuideStep::End::TapAnywhere:
            delCurrentGuide();
            return true;
        // Taps do not advance these steps, they are only swallowed. An info board step moves on
        // when its confirm button calls delCurrentGuide.
        case GuideStep::End::GuideBoard:
        case GuideStep::End::DelayDel:
        case GuideStep::End::None:
            return true;
    }
    return true;
}

// Two ways on: without nextDelay the step changes within this call; with it the parts fade out,
// the overlay waits invisibly and the step changes from the action's callback. A further call
// during the wait starts no second one.
void GuideLayer::delCurrentGuide() {
    if (m_ended) return;
    const GuideStep& step = currentStep();
    if (step.nextDelay) {
        if (!m_waiting) {
            m_waiting = true;
            for (const auto& child : std::vector<engine::Node::Ptr>(getChildren()))
                child->runAction(engine::FadeTo::create(FADE_SEC, 0));
            // Stops the overlay's own actions, not the fades just started on its children. It has
            // to come before the wait is run below, or it would cancel that too.
            stopAllActions();
            removeBird();
            // The callback holds the overlay weakly: the overlay owns the action, so a strong
            // pointer would keep it alive through itself, and it may be gone when the wait is
            // over.
            std::weak_ptr<engine::Node> weak = weak_from_this();
            auto back = engine::CallFunc::create([weak] {
                auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
                if (!self) return;
                for (const auto& child : std::vector<engine::Node::Ptr>(self->getChildren()))
                    child->runAction(engine::FadeTo::create(FADE_SEC, 255));
                // While this stays set onTouchBegan swallows every touch, so the new step could
                // not be tapped.
                self->m_waiting = false;
                self->changeStep();
            });
            auto wait = engine::Sequence::create(engine::DelayTime::create(*step.nextDelay), back);
            wait->setTag(STEP_WAIT_TAG);
            runAction(wait);
        }
    } else {
        // Runs before the step changes, so that actions the next step starts on the overlay are
        // not stopped with the old ones.
        stopAllActions();
        changeStep();
    }
    // Matches the skip button to the mask as it now is. After endGuide has set the mask's opacity
    // to 0, this call takes the button away.
    addCloseGuideBtn();
}

void GuideLayer::changeStep() {
    const GuideStep* second = m_entry->step(2);
    // An item list on the second step makes that step data for GuideData::getItemGuide, not
    // something to show. Such an entry therefore ends after its first step, even with more steps
    // behind it.
    const bool itemTrigger = second && !second->itemIds.empty();
    if (m_index < m_entry->action.size() && !itemTrigger) {
        ++m_index;
        gameState().GuideCurrIndex = static_cast<int>(m_index);
        chooseAction();
        return;
    }
    endGuide();
}

// --- The end ----------------------------------------------------------------------------------

void GuideLayer::endGuide() {
    // Ending runs once, and not after a skip. m_ended is set before the parts go, so a later
    // delCurrentGuide returns at once.
    if (m_ended || m_skipped) return;
    m_ended = true;
    gameState().GuideCurrIndex = 1;
    m_touchEnable = false;
    if (m_bgLayer) m_bgLayer->setOpacity(0);
    if (m_targetCopy) m_targetCopy->setOpacity(0);
    // Read before removeBird. It picks the wait below: 0.8 s when there was a bird to leave the
    // screen, otherwise 0.2 s.
    const bool birdShown = m_talkBird != nullptr;
    removeHand();
    removeBoard();
    removeGuideArrow();
    removeTalkBox();
    removeBird();
    stopSound();

    const GuideStep* second = m_entry->step(2);
    auto& guides = GuideData::getInstance();
    // Three outcomes. A continuation is handed to the running level scene and no finish is written
    // here. An entry without an item list stops the guide state and is finished: level 12 sets
    // "guide100120". An entry with an item list does neither, so its own flag stays unset and
    // getItemGuide can still find it due when the item appears.
    if (second && !second->continueToGuide.isNil()) {
        if (UserData::getInstance().getCurrentScene() == LoadingScene::BATTLE_SCENE)
            if (auto* level = runningLevelScene()) level->checkGuide(second->continueToGuide);
    } else if (!second || second->itemIds.empty()) {
        gameState().GUideCurrSate = "stop";
        // isMulisGuide on the second step acts as `force`: the flag is written even when the table
        // has no entry for this level's id.
        guides.addFinishForID(m_level, 0, second && second->isMulisGuide);
    }

    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto leave = engine::CallFunc::create([weak] {
        // The locked pointer keeps the overlay alive to the end of this callback, past its own
        // removal from the parent.
        auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
        if (!self) return;
        // The order matters: the target is tapped while it still stands in the overlay, then the
        // raiser is told, and then the target is taken out unless the last step set
        // isActivateRemove. The overlay goes last.
        if (activatesTarget(self->m_level)) self->activateTarget();
        if (self->m_funCall) self->m_funCall();
        if (!self->m_isActivateRemove) self->removeActionTarget();
        self->removeFromParent();
    });
    auto wait = engine::Sequence::create(engine::DelayTime::create(birdShown ? END_WAIT_BIRD_SEC : END_WAIT_SEC), leave);
    wait->setTag(END_WAIT_TAG);
    runAction(wait);
}

void GuideLayer::addCloseGuideBtn() {
    // Level 1 cannot be skipped. The opacity test is strict: a mask at 10 keeps the button, one at
    // 9 loses it.
    const bool hide = m_level == 1 || m_skip || !m_bgLayer || m_bgLayer->getOpacity() < SKIP_BELOW_OPACITY;
    if (hide) {
        removeCloseGuideBtn();
        return;
    }
    // Called after every delCurrentGuide, so a button already on screen is kept and not built
    // twice.
    if (m_closeBtn) return;
    const engine::Size screen = getContentSize();
    m_closeBtn = UIButton::create();
    m_closeBtn->setName("closeBtn");
    m_closeBtn->setNormalImage(SKIP_PICTURE);
    m_closeBtn->setScale(SKIP_SCALE);
    const engine::Size size = m_closeBtn->getMenuItem()->getContentSize();
    const std::string text = Language::getLocalString("GuideLayer_00002");
    utils::LabelParams label;
    label.text = text;
    label.size = SKIP_TEXT_SIZE;
    label.x = size.width / 2;
    label.y = size.height / 2 + SKIP_TEXT_RAISE;
    label.anchor = engine::Vec2{0.5f, 0.5f};
    label.align = engine::TextHAlignment::CENTER;
    m_closeBtn->updateLabel(label);
    // The button's node is scaled about its origin: place the node so that the item lands where
    // the skip button belongs.
    m_closeBtn->setPosition(screen.width - SKIP_FROM_RIGHT, screen.height - SKIP_FROM_TOP);
    // The button is a child of the overlay, so a strong pointer in its tap handler would be a
    // cycle that keeps both alive.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    m_closeBtn->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = std::static_pointer_cast<GuideLayer>(weak.lock())) self->onCloseGuide();
    });
    addChild(m_closeBtn, Z_SKIP);
}

void GuideLayer::removeCloseGuideBtn() {
    if (!m_closeBtn) return;
    m_closeBtn->removeFromParent();
    m_closeBtn = nullptr;
}

// Ends at once, with no closing wait, no call of funCall and no tap on the target. It writes the
// finish without `force`, so an id outside the table leaves no flag. m_skipped makes a second call
// do nothing and keeps endGuide from running afterwards.
void GuideLayer::onCloseGuide() {
    if (m_skipped) return;
    m_skipped = true;
    m_touchEnable = false;
    GuideData::getInstance().addFinishForID(m_level, 0);
    UserData::getInstance().isShowGuide = false;
    gameState().GUideCurrSate = "stop";
    stopSound();
    // Done before the overlay leaves its parent, because the highlighted node belongs to the
    // raiser and would otherwise go with it.
    removeActionTarget();
    if (getParent()) removeFromParent();
    else m_abandon = true;  // still being made: it leaves as soon as it is added
}

// --- Enter and exit ---------------------------------------------------------------------------

void GuideLayer::onEnter() {
    engine::Layer::onEnter();
    UserData::getInstance().isShowGuide = true;
    // A step that could not be shown during init: the flag set just above is taken back, and
    // removal is left to an action so that the node does not leave its parent in the middle of
    // entering.
    if (m_abandon) {
        UserData::getInstance().isShowGuide = false;
        runAction(engine::RemoveSelf::create());
    }
}

void GuideLayer::onExit() {
    engine::Layer::onExit();
    // With the mask pointer cleared, addCloseGuideBtn treats the overlay as having no mask and
    // shows no button.
    m_clippingNode = nullptr;
    m_bgLayer = nullptr;
    m_modelNode = nullptr;
    m_holes.clear();
    // The flag survives only a map guide that ran to its end: 9917 ended by its last step leaves
    // it true, while 9917 skipped, or removed before its end, clears it, as does any level outside
    // 9915..9920.
    if (!(keepsGuideFlag(m_level) && m_ended && !m_skipped)) UserData::getInstance().isShowGuide = false;
}

}  // namespace app
