/*
 * Moves the player's marker between floors and can open a floor's level-start panel when the move
 * ends. Taps and the unlock animation both go through setClickMove, which stores the selected
 * floor in PiggyTowerData and passes a list of steps to runWalk; setAnim turns that list into one
 * sequence, run on the photo under WALK_TAG. Popups go through openOnScene, which holds them until
 * onEnter while the marker is not on a running scene. init has to come before a move, since
 * without the photo there is nothing to walk.
 */
#include "app/towerscene/TMovePanel.h"

#include <cstdlib>

#include "app/AdministrateFrame.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/TowerLevelButton.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {
constexpr const char* UNLOCK_SOUND = "ui_nextlevel_unlocked";
constexpr const char* STAR_MARK_ANIM = "change_animation";
constexpr const char* STAR_MARK_EVENT = "change";
}  // namespace

std::shared_ptr<TMovePanel> TMovePanel::create(const std::vector<engine::Vec2>& avatars) {
    auto panel = std::make_shared<TMovePanel>();
    panel->avatarsData = avatars;
    return panel;
}

void TMovePanel::init() {
    bird = PhotoBox::create("#user_avatar.png", 2);
    // The marker's frame stands upright on the photo.
    bird->box->setRotation(90.f);
    bird->box->setPosition(bird->box->getPosition() - engine::Vec2(5.f, 5.f));
    const std::string uid = UserData::getInstance().getUserId();
    char* end = nullptr;
    const long long id = std::strtoll(uid.c_str(), &end, 10);
    // strtoll stops at the first character that is no digit, so an id such as "12a" leaves `end`
    // on the "a" and the picture given to create stays. An empty id needs its own test, because
    // there `end` already points at the terminator.
    if (!uid.empty() && end && *end == '\0') bird->updateImg(FriendsData::getAvatarPathByID(id));
    addChild(bird);
}

engine::Vec2 TMovePanel::floorPoint(int floor) const {
    // Indexed by the floor itself, not floor - 1: a list of 16 points serves floors 0 to 15. A
    // floor outside the list yields the origin.
    if (floor >= 0 && static_cast<size_t>(floor) < avatarsData.size()) return avatarsData[static_cast<size_t>(floor)];
    return {};
}

void TMovePanel::openOnScene(const std::string& name, const engine::Value& params) {
    // While the tower is being built the running scene is still the one it replaces.
    if (!isRunning() || !getScene()) {
        m_heldPopups.emplace_back(name, params);
        return;
    }
    AdministrateFrame::getInstance()->newBox(name, getScene()->shared_from_this(), params);
}

std::weak_ptr<TMovePanel> TMovePanel::self() { return std::static_pointer_cast<TMovePanel>(shared_from_this()); }

void TMovePanel::onEnter() {
    engine::Node::onEnter();
    // Moved out before the loop, because openOnScene can append to m_heldPopups again and would
    // then change the list being walked.
    auto held = std::move(m_heldPopups);
    m_heldPopups.clear();
    for (const auto& [name, params] : held) openOnScene(name, params);
}

void TMovePanel::openLevelStart(int floor) {
    openOnScene(LEVEL_START_PANEL, engine::Value::list({engine::Value(floor), engine::Value(false)}));
}

engine::FiniteTimeActionPtr TMovePanel::setAnim(const std::vector<TowerMoveStep>& steps) const {
    std::vector<engine::FiniteTimeActionPtr> actions;
    for (const TowerMoveStep& step : steps) {
        switch (step.kind) {
            case TowerMoveStep::Kind::delay: actions.push_back(engine::DelayTime::create(step.seconds)); break;
            case TowerMoveStep::Kind::moveTo: actions.push_back(engine::MoveTo::create(step.seconds, step.point)); break;
            case TowerMoveStep::Kind::scaleTo:
                actions.push_back(engine::ScaleTo::create(step.seconds, step.scale));
                break;
            case TowerMoveStep::Kind::call:
                // An empty function is left out; a list with nothing else in it gives nullptr, and
                // runWalk starts nothing.
                if (step.call) actions.push_back(engine::CallFunc::create(step.call));
                break;
            case TowerMoveStep::Kind::other: break;
        }
    }
    if (actions.empty()) return nullptr;
    return engine::Sequence::create(actions);
}

void TMovePanel::runWalk(const std::vector<TowerMoveStep>& steps) {
    if (!bird) return;
    // Dropping the old sequence also drops its closing call, so the panel of the floor it was
    // heading for does not open later.
    bird->stopActionByTag(WALK_TAG);
    auto walk = setAnim(steps);
    if (!walk) return;
    walk->setTag(WALK_TAG);
    bird->runAction(walk);
}

// The closed-tower test comes before the selection changes, so a refused tap leaves both marker
// and selected floor as they were. With `placeOnly` the marker jumps to the floor and no panel
// opens.
void TMovePanel::setClickMove(int floor, bool placeOnly, const std::vector<TowerMoveStep>* steps) {
    PiggyTowerData& tower = PiggyTowerData::getInstance();
    // Only taps meet the closed tower; the first placement always stands.
    if (!placeOnly && !tower.checkTower()) {
        engine::Value params = engine::Value::table();
        params.set("isHide", true);
        params.set("tipDesc", CLOSED_TIP);
        openOnScene("TipBox", params);
        return;
    }
    if (!bird) return;
    const engine::Vec2 point = floorPoint(floor);
    // Also met during a walk, as the selection changes when the walk starts. From floor 3, a tap
    // on 5 selects 5; a second tap on 5 before arrival stops the walk, puts the marker on 5 and
    // opens the panel at once, so it opens once and not twice.
    if (floor == tower.getClickLevel()) {
        bird->stopActionByTag(WALK_TAG);
        bird->setPosition(point);
        if (placeOnly) return;
        openLevelStart(floor);
        return;
    }
    tower.setClickLevel(floor);
    if (placeOnly) {
        bird->stopActionByTag(WALK_TAG);
        bird->setPosition(point);
        return;
    }
    // runWalk builds its actions before it returns, so the caller's list may be a local variable.
    if (steps) {
        runWalk(*steps);
        return;
    }
    // The panel opens 0.2 + 0.18 + 0.5 = 0.88 seconds after the tap. The call holds the marker
    // weakly because the marker owns the photo that runs it; a strong pointer would close a cycle.
    runWalk({TowerMoveStep::delay(WALK_DELAY_SEC), TowerMoveStep::moveTo(WALK_SEC, point),
             TowerMoveStep::delay(PANEL_DELAY_SEC), TowerMoveStep::callFunc([weak = self(), floor] {
                 if (auto marker = weak.lock()) marker->openLevelStart(floor);
             })});
}

void TMovePanel::setAutoMove(int state) {
    if (state != 1 && state != 2) return;
    PiggyTowerData& tower = PiggyTowerData::getInstance();
    // A selection below 1 counts as floor 1, so the walk has a floor to start from.
    const int passed = tower.getClickLevel() >= 1 ? tower.getClickLevel() : 1;
    if (auto button = floorButton ? floorButton(passed) : nullptr) button->playStarsAnim();
    if (bird) bird->setPosition(floorPoint(passed));
    const int next = tower.getNextLevel();
    auto nextButton = floorButton ? floorButton(next) : nullptr;
    if (next == passed || !tower.checkTower()) {
        // The top floor: nothing to unlock, its panel opens at once; a closed tower only shows its tip.
        setClickMove(next, false);
        return;
    }
    // Shown locked first, so that the change to the normal background is seen when the marker
    // arrives.
    if (nextButton) nextButton->toLockBg();
    std::weak_ptr<TowerLevelButton> weakButton = nextButton;
    std::vector<TowerMoveStep> steps{
        TowerMoveStep::delay(PANEL_DELAY_SEC), TowerMoveStep::moveTo(WALK_SEC, floorPoint(next)),
        TowerMoveStep::callFunc([weakButton] {
            auto button = weakButton.lock();
            velk::SoundPlayer::getInstance()->playEffect(UNLOCK_SOUND);
            if (!button) return;
            auto mark = velk::SpineCache::getInstance()->getSpine("level_mark/star.json", "level_mark/star.atlas",
                                                                  "level_mark/star.png", 1.f);
            // Without the star animation no event would arrive to unlock the button, so its
            // background changes right away.
            if (!mark) {
                button->toNormalBg();
                return;
            }
            mark->setTimeScale(STAR_MARK_TIME_SCALE);
            mark->setAnimation(0, STAR_MARK_ANIM, false);
            // The background changes at the animation's own "change" event, not at its end. The
            // pointer is weak since the button owns the mark that keeps this listener.
            mark->setEventListener([weakButton](const velk::SkeletonEvent& event) {
                if (event.eventName != STAR_MARK_EVENT) return;
                if (auto b = weakButton.lock()) b->toNormalBg();
            });
            button->addChild(mark);
        }),
        TowerMoveStep::delay(UNLOCK_PANEL_SEC)};
    // State 1 opens the panel after 0.5 + 0.18 + 2 = 2.68 seconds; state 2 runs the same walk and
    // ends without one.
    if (state == 1)
        steps.push_back(TowerMoveStep::callFunc([weak = self(), next] {
            if (auto marker = weak.lock()) marker->openLevelStart(next);
        }));
    setClickMove(next, false, &steps);
}

void TMovePanel::setClickEvent() {
    listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

}  // namespace app
