/*
 * Turns requests from stories and the AI into skeleton animations and action sequences. A walk
 * goes from walkToPoint, which finds the path and the pace, to doWalk, which builds one sequence
 * on the skeleton. Delays of playAnimation run on m_actionNode instead, so a new walk does not
 * cancel them. A one-shot animation without a delay parks its callback in m_funcArr, where the
 * skeleton's complete or end event finds it. Behaviour calls are passed to m_stateController and
 * do nothing once it has been cleared.
 */
#include "app/garden/bird/BirdBase.h"

#include <array>
#include <cmath>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenAudioConfig.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/pluggableAI/StoryOnlyAIController.h"
#include "app/language/Language.h"
#include "app/utils/utils_garden.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Log.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

// facingOf relies on this order: indices 4 to 6 are the ones that face right.
constexpr std::array<const char*, 8> DIRECTIONS = {"DL", "L_", "UL", "U_", "UR", "R_", "DR", "D_"};

// A missing key gives an empty string, and a value that is not a string goes through gardenIdText,
// so an id may also be stored as a number.
std::string textField(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return "";
    return it->is_string() ? it->get<std::string>() : gardenIdText(*it);
}

}  // namespace

// Names without a known prefix count as left: "DR_walk" matches index 6 and faces right, while
// "role_straight_..." matches nothing.
std::string BirdBase::facingOf(const std::string& animation) {
    const std::string prefix = animation.substr(0, 2);
    for (size_t i = 0; i < DIRECTIONS.size(); ++i) {
        if (prefix != DIRECTIONS[i]) continue;
        return (i >= 4 && i <= 6) ? "right" : "left";  // UR, R_, DR
    }
    return "left";
}

// The vertical direction decides first and the side is added to it: from (0, 0) to (45, 20) gives
// "UR_walk", straight up gives "U_walk". A step that does not move at all gives "DL_walk".
std::string BirdBase::walkAnimationOf(const engine::Vec2& prev, const engine::Vec2& p) {
    const char* side = p.x > prev.x ? "R" : p.x < prev.x ? "L" : "";
    if (p.y > prev.y) return std::string("U") + side + "_walk";
    if (p.y < prev.y) return std::string("D") + side + "_walk";
    // Level steps use the lower diagonals: "L_" and "R_" are never walked.
    return p.x > prev.x ? "DR_walk" : "DL_walk";
}

std::shared_ptr<BirdBase> BirdBase::create(const GardenJson& config, CharacterAIFactory* ai) {
    return make<BirdBase>(config, ai);
}

// This work needs weakSelf, so it runs after make has put the object into a shared_ptr, not in the
// constructor. initConfig can already read the record, but what it writes to m_name or m_standName
// is overwritten below. Both names must be set before createSpine, which picks the skin and the
// first animation by them.
void BirdBase::init(const GardenJson& config, CharacterAIFactory* ai) {
    m_config = config;
    m_actionDelay = 0.f;
    initConfig();
    m_name = textField(m_config, "id");
    m_standName = textField(m_config, "standName");
    m_actionNode = engine::Node::create();
    addChild(m_actionNode);
    createSpine();
    listenToSpine();

    engine::Value aiConfig;
    if (const auto* garden = GardenManager::getInstance(); garden && garden->aiConfig().contains(m_name))
        aiConfig = engine::Value::fromJson(garden->aiConfig().at(m_name));
    if (ai) m_stateController = ai->createController(weakSelf(), aiConfig);
    // Covers both a missing factory and a factory that returns no controller, so a finished
    // character starts out with one.
    if (!m_stateController) m_stateController = std::make_shared<StoryOnlyAIController>();
}

void BirdBase::createSpine() {
    const ResourceEntry entry = utils::getBirdSpineConfig(textField(m_config, "spine") + ".json");
    m_spine = velk::SpineCache::getInstance()->getSpine(entry.arg(0), entry.arg(1), entry.arg(2), 1.f);
    if (auto scale = getConfigScale()) m_spine->setScale(*scale);
    m_spine->setSkin("default");
    if (m_name == "reza") m_spine->setSkin("apron");
    else if (m_name == "pig") m_spine->setSkin("noshoe");
    m_spine->setTimeScale(SPINE_TIME_SCALE);
    m_spine->setPosition(0.f, 0.f);
    if (!m_standName.empty()) m_spine->setAnimation(0, m_standName, true);
    addChild(m_spine);
    m_dirFace = "left";
    m_funcArr.clear();
}

void BirdBase::listenToSpine() {
    // The skeleton belongs to this character and holds these listeners; a strong handle in them
    // would form a cycle and neither would ever be freed.
    auto self = weakSelf();
    auto pending = [self](const velk::SkeletonEvent& event) {
        if (auto bird = self.lock()) bird->runPendingCallback(event);
    };
    m_spine->setCompleteListener(pending);
    m_spine->setEndListener(pending);
    m_spine->setStartListener([self](const velk::SkeletonEvent& event) {
        if (auto bird = self.lock()) bird->m_dirFace = facingOf(event.animation);
    });
}

// Complete and end events both lead here. Whichever comes first for the awaited play removes the
// entry, so the other finds nothing and the callback runs once. The end event also covers a play
// that is cut off by another animation.
void BirdBase::runPendingCallback(const velk::SkeletonEvent& event) {
    auto it = m_funcArr.find(event.animation);
    if (it == m_funcArr.end()) return;
    // An earlier play of the same name that ends now is not the one the callback waits for.
    const auto& entry = it->second.entry;
    if (entry && entry->getCompletedLoops() == 0 && !entry->hasEnded()) return;
    // Moved out and erased before the call, because the callback may play the same animation again
    // and store a new entry under this name.
    Callback callback = std::move(it->second.callback);
    m_funcArr.erase(it);
    if (callback) callback();
}

std::weak_ptr<BirdBase> BirdBase::weakSelf() { return std::static_pointer_cast<BirdBase>(shared_from_this()); }

std::optional<float> BirdBase::getConfigScale() const {
    auto it = m_config.find("scale");
    if (it == m_config.end() || !it->is_number()) return std::nullopt;
    return it->get<float>();
}

// Writes to the garden's live bird table, not to m_config, which is a copy. The contains test
// keeps operator[] from adding a record for a character the table does not list.
void BirdBase::storeSavedPos(const MapPoint& point) const {
    auto* garden = GardenManager::getInstance();
    if (!garden || !garden->birds().contains(m_name)) return;
    garden->birds()[m_name]["pos"] = {{"x", point.x}, {"y", point.y}};
}

// ---- placing and walking ----

void BirdBase::setPoint(const MapPoint& point, Callback callback) {
    storeSavedPos(point);
    const engine::Vec2 target = mapcoords::mapToNode(point);
    if (!callback) {
        m_spine->setPosition(target);
        return;
    }
    // The jump happens while the skeleton is faded out. The callback comes after about 0.71 s (0.2
    // + 0.01 + 0.5), though the saved position has already changed. Stopping the skeleton's
    // actions, as doWalk does, drops it.
    m_spine->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::MoveTo::create(0.01f, target),
                                                engine::FadeIn::create(0.5f), engine::CallFunc::create(std::move(callback))));
}

std::optional<std::vector<engine::Vec2>> BirdBase::getAstarWalkPosArray(const engine::Vec2& from,
                                                                      const MapPoint& to) const {
    return PathfindManager::getInstance()->getPath(from, to);
}

void BirdBase::walkToPoint(const engine::Value& options, Callback callback) {
    double speed = options.get("speed").asNumber(100.0);
    // Negated so that NaN, which fails every comparison, is caught along with zero and negative
    // speeds. Speed 200 gives factor 0.5, so a step takes 14/60 s instead of 28/60 s.
    if (!(speed > 0)) speed = 100.0;  // a zero or unreadable speed walks at the normal pace
    float factor = static_cast<float>(100.0 / speed);
    const MapPoint goal{static_cast<float>(options.get("x").asNumber()), static_cast<float>(options.get("y").asNumber())};
    auto path = getAstarWalkPosArray(getCurPoint(), goal);
    // Without a path the walk is not an error: the points stay empty and doWalk calls back at
    // once, so a waiting story goes on.
    if (!path && Game::current().runState().IsOpenHouseDebug) {
        engine::Value tip = engine::Value::table();
        tip.set("text", Language::getLocalString("GardenWalk_CannotReach"));
        MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", tip);
    }

    // `straight` and `skin` count only when `animation` is given; without it this is a plain walk.
    std::optional<WalkVariant> variant;
    const std::string animation = options.get("animation").asString();
    if (!animation.empty()) {
        const std::string skin = options.get("skin").asString();
        variant = WalkVariant{animation, options.get("straight").asNumber() == 1, skin.empty() ? "default" : skin};
    }
    std::vector<engine::Vec2> points = path.value_or(std::vector<engine::Vec2>{});
    if (variant && variant->straight && !points.empty()) {
        // Scales one step's time to the whole distance: 300 px between the first and last path
        // point is 6 steps, so at speed 100 the single move takes 6 * 28/60 = 2.8 s. It must be
        // measured before the path is cut down to its goal.
        factor *= (points.back() - points.front()).length() / STRAIGHT_STEP_PX;
        points = {points.back()};
    }
    doWalk(points, std::move(callback), factor, variant);
}

void BirdBase::doWalk(const std::vector<engine::Vec2>& points, Callback callback, float speedFactor,
                      const std::optional<WalkVariant>& variant) {
    // Returns before anything is stopped, so an empty path leaves a running walk as it is.
    if (points.empty()) {
        if (callback) callback();
        return;
    }
    // Ends an earlier walk, or the fade of setPoint, without its callback. The fade may have
    // stopped halfway, hence the full opacity.
    m_spine->stopAllActions();
    m_spine->setOpacity(255);
    if (variant) m_spine->setSkin(variant->skin);

    const float stepSec = STEP_SEC * speedFactor;
    auto self = weakSelf();
    // The steps add up to the walk's length: three points at speed 100 take 8/60 + 3 * 28/60 +
    // 0.25, about 1.78 s, before the stand pose and the callback.
    std::vector<engine::FiniteTimeActionPtr> steps = {engine::DelayTime::create(WALK_LEAD_IN_SEC)};
    engine::Vec2 prev = m_spine->getPosition();
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 p = points[i];
        storeSavedPos(mapcoords::nodeToMap(p));  // the record holds the goal as soon as the walk begins
        if (variant && variant->straight) {
            m_spine->setAnimation(0, "role_straight_" + variant->animation, true);
            steps.push_back(engine::MoveTo::create(stepSec, p));
            // One move is the whole straight walk; walkToPoint has already reduced the points to
            // the goal.
            break;
        }
        std::string name = walkAnimationOf(prev, p);
        // Appended at the end so that the direction prefix stays in front for facingOf, as in
        // "DR_walk_" plus the variant's animation.
        if (variant) name += "_" + variant->animation;
        // Turns the character and starts its legs during the lead-in, before the first move.
        if (i == 0) m_spine->setAnimation(0, name, false);
        steps.push_back(engine::CallFunc::create([self, name] {
            if (auto bird = self.lock()) bird->playWalk(name);
        }));
        steps.push_back(engine::MoveTo::create(stepSec, p));
        // Queues a looped copy behind the single play, so that the legs have something to play
        // until the next step or the stand pose takes over.
        steps.push_back(engine::CallFunc::create([self, name] {
            if (auto bird = self.lock()) bird->m_spine->addAnimation(0, name, true);
        }));
        prev = p;
    }
    steps.push_back(engine::DelayTime::create(WALK_TAIL_SEC));
    if (!m_standName.empty()) {
        steps.push_back(engine::CallFunc::create([self] {
            if (auto bird = self.lock()) bird->runStandAnimate();
        }));
    }
    // Comes after the stand pose; the other way round, the stand pose would replace an animation
    // started by the callback.
    if (callback) steps.push_back(engine::CallFunc::create(std::move(callback)));
    m_spine->runAction(engine::Sequence::create(steps));
}

// Steps in the same direction queue up and flow on, while a turn restarts at once: after DR, DR,
// UR the second DR is queued and UR cuts in. m_walkAnimName is kept after the walk, so a later
// walk that starts in the last direction queues too.
void BirdBase::playWalk(const std::string& name) {
    if (name == m_walkAnimName) {
        m_spine->addAnimation(0, name, false);
        return;
    }
    m_spine->setAnimation(0, name, false);
    m_walkAnimName = name;
}

// ---- animation and talk ----

void BirdBase::playAnimation(const engine::Value& options, Callback callback) {
    const std::string animation = options.get("animation").asString();
    if (auto sound = gardenAudioFor(animation)) velk::SoundPlayer::getInstance()->playEffect(*sound);
    // Rounds to the nearest whole number first, so 0.6 loops while 0 and 2 play once.
    const bool looping = std::floor(options.get("loop").asNumber() + 0.5) == 1;
    auto entry = m_spine->setAnimation(0, animation, looping);
    if (!looping && !m_standName.empty()) m_spine->addAnimation(0, m_standName, true);

    if (options.has("delay")) {
        if (!callback) return;
        auto alive = weakSelf();
        // With a delay the callback depends on this timer alone, not on the end of the animation.
        m_actionNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(roundedDelaySec(options.get("delay")))),
            engine::CallFunc::create([alive, callback = std::move(callback)] {
                if (!alive.expired()) callback();
            })));
        return;
    }
    // A looping play has no last round to wait for, so its callback also runs right away.
    if (looping || !entry) {
        // A missing animation would never complete: nobody must wait for it.
        if (callback) callback();
        return;
    }
    // One entry is kept per animation name: a later play of that name replaces the callback still
    // stored.
    m_funcArr[animation] = PendingCallback{entry, std::move(callback)};
}

void BirdBase::showText(const engine::Value& options, Callback callback) {
    if (!m_talkBubble) {
        engine::logError("BirdBase: ", m_name, " has no talk bubble");
        if (callback) callback();
        return;
    }
    // With a delay the bubble takes over the callback; without one the callback runs as soon as
    // the bubble has been told to show, so the caller does not wait for the text.
    if (options.has("delay")) {
        m_talkBubble->showTalkBubble(options, std::move(callback));
        return;
    }
    m_talkBubble->showTalkBubble(options);
    if (callback) callback();
}

void BirdBase::setTalkBubble(const std::shared_ptr<BirdTalkBubble>& bubble) {
    m_talkBubble = bubble;
    // The character owns the bubble, and the bubble is handed only a weak handle back.
    if (bubble) bubble->setBird(weakSelf());
}

void BirdBase::setTalkBubble(const engine::Node::Ptr& bubble) {
    auto talk = std::dynamic_pointer_cast<BirdTalkBubble>(bubble);
    // Null passes and clears the bubble, while a node of another type leaves the present one in
    // place.
    if (bubble && !talk) {
        engine::logError("BirdBase: ", m_name, " was given a bubble that is not a talk bubble");
        return;
    }
    setTalkBubble(talk);
}

void BirdBase::setSkin(const std::string& skin) { m_spine->setSkin(skin); }

void BirdBase::runStandAnimate() {
    if (!m_standName.empty()) m_spine->setAnimation(0, m_standName, true);
}

// Walks and setPoint run on the skeleton and delays on m_actionNode, so stopping this node's own
// actions alone would not reach them. m_funcArr is not cleared: the callback of a one-shot play
// can still run when that play's end event arrives.
void BirdBase::fastFinishCurrentBehaviuor() {
    if (!m_standName.empty()) m_spine->setAnimation(0, m_standName, false);
    stopAllActions();
    m_actionNode->stopAllActions();
    m_spine->stopAllActions();
    if (m_talkBubble) m_talkBubble->exitChat();
}

// ---- where it stands ----

engine::Vec2 BirdBase::getCurPoint() const { return m_spine->getPosition(); }

std::vector<engine::Rect> BirdBase::getTouchRects() const {
    std::vector<engine::Rect> rects;
    auto list = m_config.find("rectArr");
    if (!isVisible() || list == m_config.end() || !list->is_array()) return rects;
    const engine::Vec2 feet = getCurPoint();
    for (const auto& r : *list) {
        if (!r.is_object()) continue;
        auto number = [&r](const char* key) {
            auto it = r.find(key);
            return it != r.end() && it->is_number() ? it->get<float>() : 0.f;
        };
        // The record's y is the top edge, the Rect's is the bottom one. With feet at (500, 300), a
        // record of x -40, y 120, width 80 and height 120 gives (460, 300, 80, 120). Fields that
        // are missing or not numbers count as 0.
        const float height = number("height");
        rects.push_back({feet.x + number("x"), feet.y + number("y") - height, number("width"), height});
    }
    return rects;
}

engine::Vec2 BirdBase::getRegionLeftPos() const { return getCurPoint() - engine::Vec2(REGION_HALF_WIDTH, 0.f); }

engine::Vec2 BirdBase::getRegionRightPos() const { return getCurPoint() + engine::Vec2(REGION_HALF_WIDTH, 0.f); }

// ---- its AI ----

void BirdBase::pauseBehaviour() {
    // The controller is null after clearStateController, which is why each forwarding method here
    // tests it.
    if (m_stateController) m_stateController->pause();
}

void BirdBase::resumeBehaviour() {
    if (m_stateController) m_stateController->resume();
}

void BirdBase::doRandomAction() {
    if (m_stateController) m_stateController->randomState();
}

void BirdBase::doCustomerAction(bool coming) {
    if (m_stateController) m_stateController->doCustomerAction(coming);
}

void BirdBase::doLevelAction(bool won) {
    if (m_stateController) m_stateController->levelAI(won);
}

void BirdBase::killCurrentState() {
    if (m_stateController) m_stateController->killCurrentState();
}

void BirdBase::createStateByActions(ActionList actions, bool mainThread) {
    if (!m_stateController) return;
    // The state has to be in place before excuteState, which starts the controller's current one.
    m_stateController->createStateByActions(std::move(actions), mainThread);
    m_stateController->excuteState();
}

ActionList* BirdBase::getCurActionList() {
    CharacterState* state = getCurState();
    // Points into the current state, so the list must not be used after that state is gone.
    return state ? &state->actionList() : nullptr;
}

CharacterState* BirdBase::getCurState() { return m_stateController ? m_stateController->getCurState() : nullptr; }

}  // namespace app
