/*
 * Drives the marker bird with timed action sequences: a tap goes through onClick, a won level
 * through move, afterSignCheck, unlockAndGuides and hop, each handing control on through a
 * callback. runSteps keeps one such sequence on the bird at a time. Callbacks that need the marker
 * hold it weakly, so they do nothing for it once it is gone, while the blockers live on the scene
 * and are handled without it. The flags isOpenChapter and dailyMission, set while unlocks and
 * tutorials are handled, decide whether a hop ends by opening the level-start panel.
 */
#include "app/mapscene/MovePanel.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameTables.h"
#include "app/LoadingScene.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/config/UnlockLevels.h"
#include "app/config/config.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/mapscene/MapSceneUI.h"
#include "app/mapscene/WorldLevelButton.h"
#include "app/mapscene/WorldMapHost.h"
#include "app/mapscene/WorldMapTables.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "velk/RandomUtils.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app::mapscene {

namespace {

using engine::FiniteTimeActionPtr;

// Marks the step sequence so that runSteps can replace it without stopping other actions on the
// bird, such as its scaling.
constexpr int HOP_ACTION_TAG = 0x3a01;
constexpr float PULSE_SCALE = 0.85f;
constexpr float PULSE_IN_SEC = 0.1f;
constexpr float PULSE_OUT_SEC = 0.2f;
constexpr const char* HATCHLING_FILE = "json/task_hatchling.json";
constexpr size_t HATCHLING_MAX_BYTES = size_t{256} << 10;

// Kept in the current game's tables rather than in a marker, so it outlasts any one marker.
struct RunState {
    bool isPlayGuideForTask = false;
    std::optional<engine::Value> hatchlings;  // the hatchling table, read on first use
};
RunState& runState() { return Game::current().tables().get<RunState>(); }

// True when the table has a non-empty entry under the level's decimal text, so level 12 looks up
// "12".
bool hasHatchlings(int level) {
    auto& state = runState();
    if (!state.hatchlings) {
        // The empty table goes in before the read, so a missing or malformed file is logged once
        // and then counts as having no entries, with no second attempt.
        state.hatchlings = engine::Value::table();
        std::string why;
        auto text = engine::FileUtils::getInstance()->getStringFromFile(HATCHLING_FILE);
        auto json = text ? engine::parseJsonWithin(*text, &why, {HATCHLING_MAX_BYTES, 4}) : std::nullopt;
        if (json && json->is_object())
            state.hatchlings = engine::Value::fromJson(*json);
        else
            engine::logError("MovePanel: ", HATCHLING_FILE, " does not read (", text ? why : "missing", ")");
    }
    const auto& entry = state.hatchlings->get(std::to_string(level));
    return entry.isTable() && !entry.textMembers().empty();
}

/// The feature that `level` unlocks ("UNLOCK_ARR"): a booster id, a feature's text, or nil.
engine::Value unlockFeature(int level) {
    // The first row for the level wins; later rows with the same level are not reached.
    for (const auto& row : UnlockLevels::rows())
        if (row.level == level) return row.key();
    return {};
}

}  // namespace

const MovePanel::IdleRecord& MovePanel::idleRecord() {
    static const IdleRecord record{{"stop_animation", "run1", "run2"}, {4, 1, 1}};
    return record;
}

// With weights 4, 1, 1 a roll of 4 leaves 0 and gives the first act, 5 leaves 1 then 0 and gives
// the second, and 6 gives the third. A roll above the sum falls through to the last act. `act`
// must have at least one entry, as each fallback indexes it.
const std::string& MovePanel::drawIdle(const IdleRecord& record, int roll) {
    // Weights that don't match the acts one to one are ignored, and the roll, clamped to 1..act
    // count, picks the act directly.
    if (record.chance.empty() || record.chance.size() != record.act.size())
        return record.act[static_cast<size_t>(std::clamp(roll, 1, static_cast<int>(record.act.size())) - 1)];
    int left = roll;
    for (size_t i = 0; i < record.chance.size(); ++i) {
        left -= record.chance[i];
        if (left <= 0) return record.act[i];
    }
    return record.act.back();
}

std::shared_ptr<MovePanel> MovePanel::create() {
    auto marker = std::make_shared<MovePanel>();
    marker->panel = velk::SpineCache::getInstance()->getSpine(BIRD_JSON, BIRD_ATLAS, BIRD_PNG, BIRD_SCALE);
    marker->panel->setTimeScale(2.f);
    marker->addChild(marker->panel);
    // The bird starts on the stored click level, so that must be set before the marker is built.
    marker->setPanelPos(UserData::getInstance().getClickLevel());
    marker->startIdle();
    addBlocker(START_BLOCKER);
    auto blockerOff = engine::Sequence::create(
        {engine::DelayTime::create(START_BLOCK_SEC), engine::CallFunc::create([] { removeBlocker(START_BLOCKER); })});
    // On the scene: the blocker goes after 0.2 s even when the marker goes first.
    if (auto s = scene()) s->runAction(blockerOff);
    return marker;
}

// Works only while a shared_ptr owns the marker, which create() ensures through make_shared.
std::weak_ptr<MovePanel> MovePanel::weakSelf() { return std::static_pointer_cast<MovePanel>(shared_from_this()); }

bool MovePanel::isPlayGuideForTask() { return runState().isPlayGuideForTask; }

// Without a level layout the result is just the offset, (0, 9).
engine::Vec2 MovePanel::levelPoint(int level) {
    const auto* levels = WorldMapTables::levelLayout();
    const engine::Vec2 at = levels ? levels->position(level) : engine::Vec2();
    return at + engine::Vec2(0.f, BIRD_OFFSET);
}

engine::Node::Ptr MovePanel::scene() { return engine::Director::getInstance()->getRunningScene(); }

std::shared_ptr<WorldMapHost> MovePanel::host() { return std::dynamic_pointer_cast<WorldMapHost>(scene()); }

// At most one blocker per tag: a second request leaves the first in place, so a replaced sequence
// and its successor can share one. The tag is also the z order, which puts the start blocker above
// the move blocker.
void MovePanel::addBlocker(int tag) {
    auto s = scene();
    if (!s || s->getChildByTag(tag)) return;
    const auto size = engine::Director::getInstance()->getVisibleSize();
    auto layer = engine::LayerColor::create({0, 0, 0, 0}, size.width, size.height);
    layer->setTag(tag);
    swallowAllTouches(layer.get());
    s->addChild(layer, tag);
}

void MovePanel::removeBlocker(int tag) {
    if (auto s = scene()) s->removeChildByTag(tag);
}

void MovePanel::setPanelPos(int level) { setPanelPos(levelPoint(level)); }

void MovePanel::setPanelPos(engine::Vec2 point) { panel->setPosition(point); }

void MovePanel::setBirdScale(const std::shared_ptr<WorldLevelButton>& button) {
    if (button) panel->setScale(button->getScale());
}

// The idle never loops. Each animation plays once, and its completion draws and queues the next,
// so the chain lasts as long as this listener stays set.
void MovePanel::startIdle() {
    const auto& record = idleRecord();
    // The bird stores the listener, so a strong pointer captured in it would keep the bird alive
    // through itself.
    std::weak_ptr<velk::SkeletonNode> weak = panel;
    panel->setCompleteListener([weak](const velk::SkeletonEvent& event) {
        auto bird = weak.lock();
        if (!bird || event.loop) return;
        const auto& idle = idleRecord();
        const int sum = std::accumulate(idle.chance.begin(), idle.chance.end(), 0);
        // The roll's upper bound must match what drawIdle expects: the sum of the weights, here 6,
        // or the number of acts when there are no weights.
        const int high = idle.chance.empty() ? static_cast<int>(idle.act.size()) : sum;
        bird->addAnimation(0, drawIdle(idle, velk::RandomUtils::getInstance()->randomInt(1, high)), false);
    });
    panel->setAnimation(0, record.act.front(), false);
}

// Relies on the listener from startIdle, without which the bird would stay still after the jump.
void MovePanel::queueIdle() {
    // The completion of the jump draws the next idle animation.
    panel->setAnimation(0, JUMP_ANIMATION, false);
}

// Doesn't use the idle weights: "stop_animation" comes up one time in three here, against four in
// six from drawIdle.
std::string MovePanel::getRandomAnimationName() {
    static const std::vector<std::string> names = {"run1", "run2", "stop_animation"};
    return velk::RandomUtils::getInstance()->pick(names);
}

// Nothing is added until the returned action runs. It captures only the tag, so it doesn't depend
// on the marker's lifetime.
FiniteTimeActionPtr MovePanel::createLayer(int tag) {
    return engine::CallFunc::create([tag] { addBlocker(tag); });
}

FiniteTimeActionPtr MovePanel::removeLayer(int tag) {
    return engine::CallFunc::create([tag] { removeBlocker(tag); });
}

// Common end of the sequences that may open a level-start panel. The panel goes on the host's
// interface node, or on the running scene when there is no host or it has no such node.
FiniteTimeActionPtr MovePanel::endStep(int level, bool flag) {
    auto weak = weakSelf();
    return engine::CallFunc::create([weak, level, flag] {
        // Comes before the marker check, so touches are freed even when the marker has gone.
        removeBlocker(MOVE_BLOCKER);
        auto self = weak.lock();
        if (!self) return;
        if (self->isOpenChapter) {
            auto h = host();
            engine::Node::Ptr parent = h ? h->ui() : nullptr;
            if (!parent) parent = scene();
            AdministrateFrame::getInstance()->newBox(LEVEL_START_PANEL, parent,
                                                     engine::Value::list({engine::Value(level), engine::Value(flag)}));
        }
        // A false value suppresses a single panel: this end step skips it and the next one opens
        // it again.
        self->isOpenChapter = true;
    });
}

// Only builds the steps; the caller has to run them. The end step comes 0.528 s after the start
// (0.128 + 0.2 + 0.2).
std::vector<FiniteTimeActionPtr> MovePanel::setAn(engine::Vec2 point, int level, bool flag) {
    return {createLayer(), engine::DelayTime::create(STEP_DELAY_SEC), engine::MoveTo::create(MOVE_SEC, point),
            engine::DelayTime::create(SETTLE_SEC), endStep(level, flag)};
}

// Stops the earlier sequence before the new one takes the tag. A sequence cut short never reaches
// its own blocker removal, so each list passed here must end with endStep or removeLayer.
void MovePanel::runSteps(std::vector<FiniteTimeActionPtr> steps) {
    panel->stopActionByTag(HOP_ACTION_TAG);
    auto sequence = engine::Sequence::create(steps);
    sequence->setTag(HOP_ACTION_TAG);
    panel->runAction(sequence);
}

void MovePanel::pulse(const std::shared_ptr<WorldLevelButton>& button, float delaySec) {
    if (!button || !button->bg) return;
    // Read at the call, before the delay: a background at scale 1 shrinks to 0.85 in 0.1 s and
    // returns to 1 in 0.2 s.
    const float scale = button->bg->getScale();
    button->bg->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delaySec),
         engine::EaseExponentialInOut::create(engine::ScaleTo::create(PULSE_IN_SEC, scale * PULSE_SCALE)),
         engine::EaseExponentialInOut::create(engine::ScaleTo::create(PULSE_OUT_SEC, scale))}));
}

// Compares `level` with the stored click level but doesn't store it. The caller must therefore
// store the new level after this call, or the bird would be taken as already there and would not
// move.
void MovePanel::onClick(const std::shared_ptr<WorldLevelButton>& button, int level) {
    if (!button) return;
    const engine::Vec2 target = button->getPosition() + engine::Vec2(0.f, BIRD_OFFSET);
    std::vector<FiniteTimeActionPtr> steps = {createLayer()};
    if (level != UserData::getInstance().getClickLevel()) {
        steps.push_back(engine::DelayTime::create(STEP_DELAY_SEC));
        steps.push_back(engine::MoveTo::create(MOVE_SEC, target));
        steps.push_back(engine::DelayTime::create(SETTLE_SEC));
        queueIdle();
        // Runs beside the step sequence, not in it, so the scaling starts at once while the move
        // waits 0.128 s.
        panel->runAction(engine::EaseSineInOut::create(engine::ScaleTo::create(MOVE_SEC, button->getScale())));
        velk::SoundPlayer::getInstance()->playEffect(JUMP_SOUND);
    }
    // For the level -10 only the blocker is lifted; no panel opens and isOpenChapter keeps its
    // value.
    steps.push_back(level != NO_PANEL_LEVEL ? endStep(level, false) : removeLayer());
    runSteps(std::move(steps));
    pulse(button, TAP_PULSE_DELAY_SEC);
}

// Uses the same blocker and end step as a tap but leaves the bird where it is.
void MovePanel::openLevel(int mode) {
    const int level = UserData::getInstance().getClickLevel();
    runSteps({createLayer(), engine::DelayTime::create(STEP_DELAY_SEC), endStep(level, mode == 3)});
}

// `done` runs at once, inside this call, when the calendar isn't due; otherwise it is handed to
// showDailySign after 0.1 s. Callers must cope with both.
void MovePanel::checkDailySignShowAfterBattle(std::function<void()> done) {
    auto& user = UserData::getInstance();
    // The current level has already advanced by now, so 4 means that level 3 was just won.
    const bool due = user.getCurrentLevel() == SIGN_LEVEL && !user.getDailySign() &&
                     user.getLastScene() == LoadingScene::BATTLE_SCENE;
    if (!due || DailySignData::getInstance().getDailySignTimes() <= 0) {
        if (done) done();
        return;
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(SIGN_DELAY_SEC), engine::CallFunc::create([done] {
                                            DailySignData::getInstance().showDailySign(done);
                                        })}));
}

// Expects the current level to be advanced already. With current level 8 the bird is put on 7 and
// the click level becomes 8, or stays at 7 when there is no next button.
void MovePanel::move(bool open, const std::shared_ptr<WorldLevelButton>& next,
                     const std::shared_ptr<WorldLevelButton>& passed, const engine::Node::Ptr& popupParent) {
    auto& user = UserData::getInstance();
    if (passed) passed->setEnabled(true, WorldLevelButton::PASSED_MODE);
    const int current = user.getCurrentLevel();
    const int passedLevel = current - 1;
    user.setClickLevel(next ? current : passedLevel);
    // Puts the bird back on the won level so that the later hop has a distance to cover.
    setPanelPos(passedLevel);
    auto weak = weakSelf();
    checkDailySignShowAfterBattle([weak, open, next, passed, popupParent] {
        if (auto self = weak.lock()) self->afterSignCheck(open, next, passed, popupParent);
    });
}

// Waits 0.9 s, then lets the host play the hatchling reward if the top level has one. The unlock
// step is passed to the host as a continuation, so the hop then depends on the host calling it; in
// other cases it runs directly.
void MovePanel::afterSignCheck(bool open, std::shared_ptr<WorldLevelButton> next,
                               std::shared_ptr<WorldLevelButton> passed, engine::Node::Ptr popupParent) {
    auto weak = weakSelf();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(HATCHLING_WAIT_SEC), engine::CallFunc::create([weak, open, next, passed, popupParent] {
             auto self = weak.lock();
             if (!self) return;
             auto step4 = [weak, open, next, popupParent] {
                 if (auto s = weak.lock()) s->unlockAndGuides(open, next, popupParent);
             };
             auto h = host();
             if (h && hasHatchlings(UserData::getInstance().getCurrentTopLevel()))
                 h->runHatchling(passed, step4);
             else
                 step4();
         })}));
}

// When no entry is due it returns false and changes nothing.
bool MovePanel::startGuide(int guide, const engine::Node::Ptr& target) {
    auto entry = GuideData::getInstance().getGuideData(guide, 0, true);
    if (!entry) return false;
    runState().isPlayGuideForTask = true;
    // The target is set on the first step before the guide layer is created from the entry.
    if (auto* first = entry->step(1)) first->showTarget = target;
    GuideConfig config;
    config.level = guide;
    config.scale = 1.f;
    if (auto s = scene())
        if (auto layer = GuideLayer::create(entry, config)) s->addChild(layer, GUIDE_Z);
    // Makes the next end step skip the level-start panel, so the hop doesn't open it over the
    // tutorial. This is why the guide is started before the hop.
    isOpenChapter = false;
    return true;
}

// Each branch leads to the hop. An ordinary feature passes it to the unlock notice as a callback,
// "dailytask" starts a tutorial instead of a notice, and with no feature the house tutorial may
// start first.
void MovePanel::unlockAndGuides(bool open, std::shared_ptr<WorldLevelButton> next, engine::Node::Ptr popupParent) {
    auto& user = UserData::getInstance();
    const engine::Value feature = unlockFeature(user.getCurrentLevel());
    auto weak = weakSelf();
    auto hopNow = [weak, open, next] {
        if (auto self = weak.lock()) self->hop(open, next);
    };
    auto ui = MapSceneUI::ofRunningScene();
    if (!feature.isNil()) {
        // Makes hop end by lifting the blocker alone, even when `open` is set. The type check
        // comes first because a feature can also be a booster id.
        if (feature.isString() && feature.asString() == "dailyMission") dailyMission = true;
        if (!(feature.isString() && feature.asString() == "dailytask")) {
            const auto params = engine::Value::list({feature, PopupCallbacks::wrap(hopNow)});
            // A refused notice must not drop the hop: the bird would stay off the selected level.
            if (!popupParent || !AdministrateFrame::getInstance()->newBox(UNLOCK_PANEL, popupParent, params)) hopNow();
            return;
        }
        startGuide(TASK_GUIDE, ui ? ui->btnMission : nullptr);
        hopNow();
        return;
    }
    if (user.getCurrentTopLevel() == HOUSE_BUILDING_SHOW) startGuide(HOUSE_GUIDE, ui ? ui->houseBtn.node : nullptr);
    hopNow();
}

// The bird lands and settles 1.428 s after the start (0.1 + 0.8 + 0.128 + 0.2 + 0.2). If the panel
// is to open, it follows 1 s later, with the blocker up until then.
void MovePanel::hop(bool open, const std::shared_ptr<WorldLevelButton>& next) {
    if (!next) return;
    pulse(next, HOP_PULSE_DELAY_SEC);
    const int current = UserData::getInstance().getCurrentLevel();
    // Taken from the level layout, not from the button's position as in onClick.
    const engine::Vec2 target = levelPoint(current);
    auto weak = weakSelf();
    // The button may go away during the waits; then the aim is skipped but the sound still plays.
    std::weak_ptr<WorldLevelButton> weakNext = next;
    std::vector<FiniteTimeActionPtr> steps = {
        engine::DelayTime::create(HOP_DELAY_SEC), createLayer(), engine::CallFunc::create([weakNext] {
            if (auto button = weakNext.lock()) button->playAim();
            velk::SoundPlayer::getInstance()->playEffect(UNLOCK_SOUND);
        }),
        engine::DelayTime::create(JUMP_WAIT_SEC), engine::CallFunc::create([weak] {
            velk::SoundPlayer::getInstance()->playEffect(JUMP_SOUND);
            if (auto self = weak.lock()) self->queueIdle();
        }),
        engine::DelayTime::create(STEP_DELAY_SEC),
        engine::Spawn::create({engine::MoveTo::create(MOVE_SEC, target),
                               engine::EaseSineInOut::create(engine::ScaleTo::create(MOVE_SEC, HOP_SCALE))}),
        engine::DelayTime::create(SETTLE_SEC)};
    if (open && !dailyMission) {
        steps.push_back(engine::DelayTime::create(OPEN_WAIT_SEC));
        steps.push_back(endStep(current, false));
    } else {
        steps.push_back(removeLayer());
    }
    // Replaces any step sequence still running from a tap.
    runSteps(std::move(steps));
}

}  // namespace app::mapscene
