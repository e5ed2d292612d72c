/*
 * Builds and runs the result screen of a won floor in two halves: a fixed panel with stars, scores
 * and buttons, and a bottom board whose content changes over time. create() reads and clamps the
 * parameters, then builds both halves. initChestData drives the board by picking showProcess or
 * showSingleRank; both go through slideIn, which sends the old content out as the new one arrives,
 * and a successful claim leads back through onClaimClosed to initChestData. Delayed steps check
 * m_shows and m_shownChest to see which entry is still up. m_leaving goes up in leave() or retry()
 * once the next scene or panel is accepted, and blocks a second exit.
 */
#include "app/battlescene/popupview/PiggyTowerWin.h"

#include <algorithm>
#include <cmath>

#include "app/LoadingScene.h"
#include "app/battlescene/popupview/PiggyTowerRank.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/common/ui/Widgets.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include <array>
#include "velk/RandomUtils.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{106, 59, 27, 255};
constexpr engine::Color4B DARK_RED{150, 20, 20, 255};
// Seconds from the build to the vibration of star 1, 2 and 3. showStar indexes this with the star
// number minus one, so the array must stay as long as the largest m_star that create allows.
constexpr std::array<float, 3> VIBRATE_AT{0.5f, 0.9f, 1.4f};
constexpr const char* TOWER_SCENE = "app.towerscene.PigTowerScene";

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

// Takes a rank only if it is a finite whole number from 1 up: 3 passes, while 0, 2.5, infinity and
// a value that is not a number give an empty result. The finite check comes before the floor
// comparison because infinity equals its own floor and would pass as whole.
std::optional<double> wholeRank(const Value& v) {
    const auto n = v.toNumber();
    if (!n || !std::isfinite(*n) || std::floor(*n) != *n || *n < 1) return std::nullopt;
    return n;
}
}  // namespace

// The order of the steps matters: the members are read first, the leaderboard is unpacked next
// because it uses m_floor, and the two halves of the screen are built last from those members.
std::shared_ptr<PiggyTowerWin> PiggyTowerWin::create(const Value& params) {
    // The layer must be owned by a shared_ptr before the init methods run, since they call
    // shared_from_this to make the weak pointers for their callbacks.
    auto layer = std::make_shared<PiggyTowerWin>();
    layer->setName(NAME);
    layer->setContentSize(screenSize());
    // Anything but a table is replaced by an empty one, so the reads below fall back to their
    // defaults: floor 1, top level 0, no stars, score 0.
    layer->m_params = params.isTable() ? params : Value::table();
    const Value& p = layer->m_params;
    // The clamp runs on the double before the cast, so a huge number cannot overflow the int. A
    // level of 20 becomes 15, 0 becomes 1, and 2.9 is cut to 2.
    layer->m_floor = static_cast<int>(std::clamp(p.get("level").asNumber(1), 1.0, 15.0));
    layer->m_topLevel = static_cast<int>(std::clamp(p.get("topLevel").asNumber(0), 0.0, 15.0));
    // The upper bound of 3 also protects showStar, which uses the star number as an index into
    // VIBRATE_AT.
    layer->m_star = static_cast<int>(std::clamp(p.get("star").asNumber(0), 0.0, 3.0));
    layer->m_oriScore = p.get("oriScore").asNumber(0);
    layer->m_topEst = p.get("topEst").isNil() ? Value(false) : p.get("topEst");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("chest.plist");
    layer->initLevelRankData();
    UserData& user = UserData::getInstance();
    // The life is added on creation, not on display, so each call of create for the same win would
    // add another one.
    user.setLife(user.getLife() + 1);
    layer->initUI();
    layer->initProcessBoard();
    return layer;
}

// Turns the raw parameters into a leaderboard without touching a layer. If either table is
// missing, `present` stays false and the other fields stay empty; otherwise `present` is true even
// when the list has no rows or the own rank is unusable.
PiggyTowerWin::FloorRank PiggyTowerWin::readLevelRank(const Value& params) {
    FloorRank out;
    const Value& rows = params.get("levelRank");
    const Value& self = params.get("levelRankSelf");
    if (!rows.isTable() || !self.isTable()) return out;
    out.present = true;
    out.rankList = Value::array();
    // Rows count from 1. The limit applies to the rows kept, not to those looked at, so an entry
    // that is not a table is skipped without using up one of the 100 places.
    for (size_t i = 1; i <= rows.length() && out.rankList.length() < MAX_FLOOR_ROWS; ++i)
        if (rows.get(static_cast<double>(i)).isTable()) out.rankList.push(rows.get(static_cast<double>(i)));
    const auto score = self.get("score").toNumber();
    out.myInfo = Value::table();
    out.myInfo.set("name", "me");
    // A missing or non-finite score is stored as 0, so the own cell has a number to print.
    out.myInfo.set("score", score && std::isfinite(*score) ? *score : 0.0);
    out.myInfo.set("user", UserData::getInstance().getGameUUID());
    out.myRank = wholeRank(self.get("rank"));
    return out;
}

// Works on its own copy of the parameters and returns it. The three result keys are written
// whatever the reply holds, with false or an empty table for what is absent, so readers meet one
// known shape.
Value PiggyTowerWin::withReply(Value params, const Value& reply) {
    const Value& data = reply.get("data");
    const Value& top = data.get("topestScore");
    params.set("topEst", top.isNil() || (top.isBool() && !top.asBool()) ? Value(false) : top);
    params.set("levelRank", data.get("levelRank").isTable() ? data.get("levelRank") : Value::array());
    params.set("levelRankSelf", data.get("levelRankSelf").isTable() ? data.get("levelRankSelf") : Value::table());
    const Value& rankUp = data.get("rankUp");
    // The key is written only for a real rise, because showsRankRise looks only at whether
    // `rankData` exists. An `upRang` of 0 therefore must not store it.
    if (rankUp.isTable() && !rankUp.empty() && rankUp.get("upRang").asNumber() > 0) params.set("rankData", rankUp);
    return params;
}

void PiggyTowerWin::initLevelRankData() {
    FloorRank rank = readLevelRank(m_params);
    // Without a leaderboard m_rankList keeps its initial value, which showSingleRank turns away,
    // so the board never slides in an empty ranking.
    if (!rank.present) return;
    m_rankList = std::move(rank.rankList);
    m_myInfo = std::move(rank.myInfo);
    m_myRank = rank.myRank;
    auto& tower = PiggyTowerData::getInstance();
    // A smaller rank is better, hence the <=. With a limit of 3, ranks 1 to 3 mark this floor as
    // gold and rank 4 does not; an empty rank is ruled out first because it must not be
    // dereferenced.
    if (m_myRank && *m_myRank <= tower.goldLevelRank()) tower.setGoldLevel(m_floor);
}

void PiggyTowerWin::onEnter() {
    PopupView::onEnter();
    // The flag is up exactly between onEnter and onExit, so the two calls must stay paired.
    engine::UserDefault::getInstance()->setBoolForKey(PiggyTowerRank::WIN_LAYER_FLAG, true);
}

void PiggyTowerWin::onExit() {
    engine::UserDefault::getInstance()->setBoolForKey(PiggyTowerRank::WIN_LAYER_FLAG, false);
    auto* sound = velk::SoundPlayer::getInstance();
    // This silences every effect and the music, not just the star sounds started by this layer.
    sound->stopAllEffects();
    sound->stopBackgroundMusic();
    PopupView::onExit();
}

// m_content and m_panel have to exist before the show methods and initScoreData at the end, which
// add their nodes to the panel.
void PiggyTowerWin::initUI() {
    const engine::Size screen = screenSize();
    auto dim = engine::LayerColor::create({0, 0, 0, 100});
    dim->setName("dim");
    // The dim layer covers the screen below the content, so touches that miss a button stop here
    // and do not reach what lies underneath.
    swallowAllTouches(dim.get());
    addChild(dim, 0);
    m_content = engine::Node::create();
    m_content->setName("content");
    m_content->setPosition(screen.width / 2.f, screen.height / 2.f);
    addChild(m_content, 1);
    m_panel = engine::Node::create();
    m_panel->setName("panel");
    m_panel->setPositionY(60.f);
    m_content->addChild(m_panel, 1);
    if (auto spine = towerSpine("ui_win_piggyTower/succeed2")) {
        spine->setName("succeed");
        playThenLoop(*spine, "animation", "stop_loop");
        m_panel->addChild(spine, 0);
    }
    // The panel starts at scale 0 and so is invisible until the 0.05 second delay ends; it then
    // pops up to full size.
    m_panel->setScale(0.f);
    m_panel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.05f), engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.f))}));
    // The layer owns the button and the button owns its callback. A strong pointer in the callback
    // would close that circle and keep the layer alive for good.
    std::weak_ptr<PiggyTowerWin> weak = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    m_close = UIButton::create();
    m_close->setName("close");
    m_close->setNormalImage("#close_btn.png");
    m_close->getMenuItem()->setPosition(300.f, 200.f);
    m_close->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->close(false);
    });
    m_panel->addChild(m_close, 10);
    showStar(m_star);
    showBirds();
    showBtns();
    initScoreData();
}

// Adds for each earned star a shadow, the star itself, a timed burst and, on iOS, a vibration.
// With 0 stars the loop adds nothing.
void PiggyTowerWin::showStar(int stars) {
    const bool ios = velk::VelkDevice::getPlatform() == "ios";
    for (int i = 1; i <= stars; ++i) {
        const std::string n = std::to_string(i);
        // Stars 1, 2 and 3 stand at x -110, 0 and 110.
        const float x = -110.f + 110.f * static_cast<float>(i - 1);
        for (const std::string& base : {"ui_win/starshadow_" + n, "ui_win/star_" + n}) {
            auto star = towerSpine(base, 1.f, 1.f);
            if (!star) continue;
            // Cuts the seven characters of "ui_win/", so "ui_win/star_2" gives the node name
            // "star_2".
            star->setName(base.substr(7));
            star->setPosition(x, 150.f);
            star->setAnimation(0, "star", false);
            // The star's number is passed as the delay, so the stars go into "run" one after
            // another and then stay in "loop".
            star->addAnimation(0, "run", false, static_cast<float>(i));
            star->addAnimation(0, "loop", true);
            // Only the star gets the listener. Its shadow plays the same animations and would
            // otherwise sound the effect a second time.
            if (base.find("shadow") == std::string::npos)
                star->setStartListener([n](const velk::SkeletonEvent& e) {
                    // The listener hears the start of every queued animation, so the name check
                    // keeps the sound to "run".
                    if (e.animation == "run") velk::SoundPlayer::getInstance()->playEffect("get_star_" + n);
                });
            m_panel->addChild(star, base.find("shadow") == std::string::npos ? 3 : 2);
        }
        // The bursts come at 0.56, 1.01 and 1.46 seconds. Capturing `this` is possible because the
        // delay is an action of this very layer.
        later(0.56f + 0.45f * static_cast<float>(i - 1), [this, i, x] {
            if (auto burst = towerSpine("ui_win/star" + std::to_string(i), 0.8f, 1.f)) {
                burst->setName("burst" + std::to_string(i));
                burst->setPosition(x, 230.f);
                burst->setAnimation(0, "run", false);
                m_panel->addChild(burst, 4);
            }
        });
        if (ios) later(VIBRATE_AT[static_cast<size_t>(i - 1)], [] { velk::VelkDevice::vibrate(300, 4); });
    }
}

void PiggyTowerWin::showBirds() {
    m_bird = velk::RandomUtils::getInstance()->randomInt(1, 12);
    // Draws 1 to 3 give blue, 4 to 7 yellow and higher ones red, so the colours are not equally
    // likely. The number itself stays in m_bird.
    const char* colour = m_bird <= 3 ? "blue" : (m_bird <= 7 ? "yellow" : "red");
    if (auto bird = towerSpine(std::string("ui_win/") + colour, 0.8f, 1.f)) {
        bird->setName("bird");
        bird->setAnimation(0, "run", true);
        bird->setPosition(-250.f, -60.f);
        m_panel->addChild(bird, 5);
    }
}

void PiggyTowerWin::showBtns() {
    std::weak_ptr<PiggyTowerWin> weak = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    m_retry = UIButton::create();
    m_retry->setName("retry");
    m_retry->setNormalImage("#retry_btn.png");
    m_retry->getMenuItem()->setPosition(-120.f, -170.f);
    m_retry->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->retry();
    });
    m_panel->addChild(m_retry, 10);
    m_next = UIButton::create();
    m_next->setName("next");
    m_next->setNormalImage("#win_next_btn.png");
    m_next->getMenuItem()->setPosition(120.f, -170.f);
    m_next->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->close(true);
    });
    m_panel->addChild(m_next, 10);
}

// Adds the floor score, the first pass bonus and the star bonus. With 500, 100 and 60 the total is
// 660. initScoreData prints the same three parts, so a change here must be matched there.
double PiggyTowerWin::getScores() const {
    auto& tower = PiggyTowerData::getInstance();
    return m_oriScore + tower.getFirstPassScoreByLevel(m_floor) + tower.getStarScoreByLevel(m_floor, m_star);
}

void PiggyTowerWin::initScoreData() {
    auto& tower = PiggyTowerData::getInstance();
    auto scores = engine::Node::create();
    scores->setName("scores");
    scores->setPosition(60.f, 60.f);
    m_panel->addChild(scores, 6);
    // The caption ends at x -10 and the value begins at x 10, so the gap between them stays 20
    // wide however long either text gets.
    auto line = [&](const std::string& name, const std::string& caption, double value, float y) {
        auto c = utils::labelParams(caption, 26.f, BROWN, {-10.f, y}, scores);
        c.anchor = engine::Vec2{1.f, 0.5f};
        utils::createLabel(c)->setName(name + "Caption");
        auto v = utils::labelParams(numberText(value), 26.f, BROWN, {10.f, y}, scores);
        v.anchor = engine::Vec2{0.f, 0.5f};
        utils::createLabel(v)->setName(name);
    };
    line("oriScore", Language::getLocalString("PiggyTowerWin_0001"), m_oriScore, 60.f);
    line("firstPass", Language::getLocalString("PiggyTowerWin_0002"), tower.getFirstPassScoreByLevel(m_floor), 25.f);
    auto plate = engine::Node::create();
    plate->setName("starPlate");
    plate->setPosition(-60.f, -10.f);
    scores->addChild(plate);
    for (int i = 1; i <= m_star; ++i) {
        auto s = engine::Sprite::create("#piggy_levelupdate_star_" + std::to_string(i) + ".png");
        s->setName("star" + std::to_string(i));
        // The small stars stand at x -40, -10 and 20 on the plate.
        s->setPosition(-40.f + 30.f * static_cast<float>(i - 1), 0.f);
        plate->addChild(s);
    }
    auto bonus = utils::labelParams(numberText(tower.getStarScoreByLevel(m_floor, m_star)), 26.f, BROWN, {10.f, -10.f},
                                    scores);
    bonus.anchor = engine::Vec2{0.f, 0.5f};
    utils::createLabel(bonus)->setName("starBonus");
    utils::createLabel(utils::labelParams(Language::getLocalString("PiggyTowerWin_0003"), 26.f, BROWN, {0.f, -45.f},
                                          scores))
        ->setName("totalCaption");
    auto total = utils::createLabel(utils::labelParams(numberText(getScores()), 60.f, DARK_RED, {0.f, -95.f}, scores));
    total->setName("total");
    total->setRotation(-5.f);
    // create turns a missing `topEst` into false, so the tag appears only when the parameters
    // carry a truthy value.
    if (m_topEst.isTruthy()) {
        auto tag = engine::Sprite::create("#piggyUpdateLevel_tipBg.png");
        tag->setName("topScore");
        tag->setPosition(120.f, -95.f);
        scores->addChild(tag, 2);
    }
}

void PiggyTowerWin::showLoad() {
    // Removing a standing overlay first means repeated calls do not stack several of them.
    hideLoad();
    showSceneWaitOverlay(*this, 100);
}

void PiggyTowerWin::hideLoad() { hideSceneWaitOverlay(*this); }

// Raises the empty board at once and fills it only when the task list arrives. If checkTower is
// false nothing is requested and the board stays empty.
void PiggyTowerWin::initProcessBoard() {
    const engine::Size screen = screenSize();
    m_rankBg = engine::Sprite::create("#user_list_bg_new.png");
    m_rankBg->setName("rankBg");
    const float h = m_rankBg->getContentSize().height;
    // With its centre at -h/2 the board lies just below the screen. For a height of 200 it rises
    // from y -100 to 175, which puts its lower edge at 75.
    m_rankBg->setPosition(screen.width / 2.f, -h / 2.f);
    addChild(m_rankBg, 2);
    m_rankBg->runAction(engine::Sequence::create(
        {engine::DelayTime::create(BOARD_RISE_DELAY_SEC),
         engine::MoveTo::create(BOARD_RISE_SEC, {screen.width / 2.f, BOARD_BOTTOM + h / 2.f})}));
    auto& tower = PiggyTowerData::getInstance();
    if (!tower.checkTower()) return;
    showLoad();
    std::weak_ptr<PiggyTowerWin> weak = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    tower.getTaskList([weak](bool ok, const Value&) {
        auto self = weak.lock();
        // The reply may come after the layer is freed, taken off its parent or on its way out; in
        // those cases neither the overlay nor the board is touched.
        if (!self || !self->getParent() || self->m_leaving) return;
        self->hideLoad();
        // A failed request still clears the overlay above, but leaves the board empty.
        if (ok) self->initChestData();
    });
}

// Shows the first task not yet collected. If chests 1 and 2 are collected and 3 is not, chest 3
// comes up; if all are collected the leaderboard does; an empty task list changes nothing.
void PiggyTowerWin::initChestData() {
    const auto& tasks = PiggyTowerData::getInstance().taskData();
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].isGet) continue;
        // Chest numbers start at 1, which matches the picture names and leaves 0 free to mean that
        // no chest is shown.
        showProcess(tasks[i], static_cast<int>(i + 1));
        return;
    }
    if (!tasks.empty()) showSingleRank();
}

engine::Node::Ptr PiggyTowerWin::clipNode() const { return m_pair; }

// Detaches the current entry from m_pair at once and lets it animate away by itself, so a new
// entry can be set up during the slide.
void PiggyTowerWin::slideOut() {
    if (!m_pair) return;
    auto old = m_pair;
    m_pair.reset();
    // The new name keeps the leaving node apart from the new "clipNode", as both are children of
    // the board for a moment.
    old->setName("clipNodeOut");
    if (auto content = old->getChildByName("bgNode")) {
        content->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::MoveBy::create(SLIDE_OUT_SEC, {-m_rankBg->getContentSize().width, 0.f}),
                                    engine::FadeOut::create(SLIDE_OUT_SEC)}),
             engine::CallFunc::create([old] { old->removeFromParent(); })}));
    } else {
        old->removeFromParent();
    }
}

// Returns an empty container that is already moving in; the caller fills it afterwards. The old
// entry is sent out first because m_pair is overwritten here.
engine::Node::Ptr PiggyTowerWin::slideIn() {
    slideOut();
    const engine::Size size = m_rankBg->getContentSize();
    // The clip has the size of the board, so content that is still outside its edges during a
    // slide is not drawn.
    auto clip = engine::ClippingRectangleNode::create({0.f, 0.f, size.width, size.height});
    clip->setName("clipNode");
    m_rankBg->addChild(clip, 1);
    auto content = engine::Node::create();
    content->setName("bgNode");
    content->setScale(0.9f);
    content->setPosition(size.width, 0.f);
    content->setOpacity(0);
    // The container draws nothing itself. Cascading passes its opacity on to the labels and
    // sprites, without which the fade would not show.
    content->setCascadeOpacityEnabled(true);
    clip->addChild(content);
    // At scale 0.9 the 5 percent offset centres the content: on a board 600 wide it runs from 30
    // to 570.
    content->runAction(engine::EaseSineInOut::create(engine::Spawn::create(
        {engine::MoveTo::create(SLIDE_IN_SEC, {size.width * 0.05f, size.height * 0.05f}),
         engine::FadeIn::create(SLIDE_IN_SEC)})));
    m_pair = clip;
    return content;
}

// Slides in one chest task and then takes one of two paths: a reached task fills its bar and opens
// the claim popup, an unreached one fills its bar and later gives way to the leaderboard.
void PiggyTowerWin::showProcess(const TowerChestTask& task, int position) {
    auto content = slideIn();
    m_shows = "progress";
    // The delayed switch to the leaderboard compares this number, so it does nothing if another
    // entry has taken the board.
    m_shownChest = position;
    const engine::Size size = m_rankBg->getContentSize();
    const std::string text = chestDescText(task.desc, task.descNum);
    auto desc = utils::labelParams(text, 28.f, BROWN, {size.width * 0.45f, size.height * 0.7f}, content);
    desc.maxLineWidth = size.width * 0.6f;
    utils::createLabel(desc)->setName("desc");
    auto bar = createBar(task);
    bar->setPosition(size.width * 0.45f, size.height * 0.35f);
    content->addChild(bar, 1);
    const std::string n = std::to_string(position);
    m_chestIcon = engine::Sprite::create("#chest_gray_" + n + ".png");
    m_chestIcon->setName("chest");
    m_chestIcon->setScale(0.55f);
    m_chestIcon->setPosition(size.width * 0.85f, size.height * 0.5f);
    content->addChild(m_chestIcon, 2);
    // A target of 0 gives an empty bar and avoids a division by zero. 3 of 4 gives 0.75, and 7 of
    // 5 is held at 1.
    const float fraction =
        task.target > 0 ? static_cast<float>(std::clamp(task.complete / task.target, 0.0, 1.0)) : 0.f;
    std::weak_ptr<PiggyTowerWin> weak = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    if (task.isReach) {
        // The callbacks run much later than this call, so they hold a copy; `task` is a reference
        // into the list of the tower data.
        const TowerChestTask claim = task;
        updateProgress(fraction, [weak, claim, position, n] {
            auto self = weak.lock();
            if (!self || self->m_leaving) return;
            // The gray chest turns into the closed one only when the fill has ended.
            if (self->m_chestIcon) self->m_chestIcon->setTexture("#chest_close_" + n + ".png");
            self->later(CLAIM_DELAY_SEC, [weak, claim, position] {
                auto me = weak.lock();
                if (!me || me->m_leaving) return;
                Value params = Value::table();
                params.set("canCollect", true);
                params.set("idx", position);
                params.set("rewardType", claim.rewardType);
                params.set("callBack", PopupCallbacks::wrapWithArgument([weak, position](const Value& result) {
                               if (auto layer = weak.lock()) layer->onClaimClosed(position, result);
                           }));
                auto scene = engine::Director::getInstance()->getRunningScene();
                // If the popup does not open, its callback will not report back, so the claim is
                // ended here with an empty value, which counts as not claimed.
                if (!AdministrateFrame::getInstance()->newBox(CLAIM_POPUP, scene, params))
                    me->onClaimClosed(position, Value());
            });
        });
        return;
    }
    updateProgress(fraction, {});
    // The wait starts together with the fill. The fill takes at most FILL_SEC, the same 1.5
    // seconds, so the bar has reached its end before the board changes.
    later(RANK_AFTER_SEC, [weak, position] {
        auto self = weak.lock();
        if (!self || self->m_shownChest != position || self->m_shows != "progress") return;
        // Without rows the progress entry simply stays on the board.
        if (self->m_rankList.isTable() && self->m_rankList.length() > 0) self->showSingleRank();
    });
}

// Builds the bar at 0 percent and keeps its moving part in m_fill, which updateProgress needs. The
// label shows the raw numbers, so it can read 7/5 while the bar stops at full.
engine::Node::Ptr PiggyTowerWin::createBar(const TowerChestTask& task) {
    auto bar = engine::Node::create();
    bar->setName("bar");
    auto bg = engine::Sprite::create("#task_bar_bg.png");
    bar->addChild(bg, 0);
    m_fill = engine::ProgressTimer::create(engine::Sprite::create("#task_bar.png"));
    m_fill->setName("fill");
    m_fill->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate in x alone make the bar grow from left to
    // right.
    m_fill->setMidpoint({0.f, 0.5f});
    m_fill->setBarChangeRate({1.f, 0.f});
    m_fill->setPercentage(0.f);
    bar->addChild(m_fill, 1);
    utils::createLabel(utils::labelParams(numberText(task.complete) + "/" + numberText(task.target), 24.f, WHITE, {},
                                          bar))
        ->setName("count");
    return bar;
}

// Fills at a constant speed, so a half full bar takes 0.75 seconds. `done` runs after the fill and
// may be empty. createBar must have been called first.
void PiggyTowerWin::updateProgress(float fraction, const std::function<void()>& done) {
    const float sec = fraction * FILL_SEC;
    std::vector<engine::FiniteTimeActionPtr> steps{engine::ProgressFromTo::create(sec, 0.f, fraction * 100.f)};
    if (done) steps.push_back(engine::CallFunc::create(done));
    m_fill->runAction(engine::Sequence::create(steps));
}

// Reached from the popup's callback or directly when the popup could not open. Only a boolean true
// counts as claimed; any other value leaves the entry in place and starts no next one.
void PiggyTowerWin::onClaimClosed(int position, const Value& result) {
    if (m_leaving || !getParent()) return;
    const bool claimed = result.isBool() && result.asBool();
    const std::string n = std::to_string(position);
    // A claim that failed (or never ran) shows the closed chest, not an open one.
    if (m_chestIcon && m_shownChest == position)
        m_chestIcon->setTexture(claimed ? "#chest_open_" + n + ".png" : "#chest_close_" + n + ".png");
    if (!claimed) return;
    std::weak_ptr<PiggyTowerWin> weak = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    later(NEXT_ENTRY_SEC, [weak] {
        // Goes through the task list again, so the board moves on to the next chest only if the
        // tower data has marked this one as collected by then.
        if (auto self = weak.lock()) self->initChestData();
    });
}

// 1000 is still printed as a number; 1001 is the first to become "1000+".
std::string PiggyTowerWin::ownRankText(const std::optional<double>& rank) {
    if (!rank) return "-";
    if (*rank > 1000) return "1000+";
    return numberText(*rank);
}

// Slides in the own cell on the left and a horizontal table of the rows beside it. With no rows it
// returns before slideIn, so the current entry is not sent away for nothing.
void PiggyTowerWin::showSingleRank() {
    if (!m_rankList.isTable() || m_rankList.length() == 0) return;
    auto content = slideIn();
    m_shows = "rank";
    // Chest numbers start at 1, so 0 matches no waiting progress timer.
    m_shownChest = 0;
    const engine::Size size = m_rankBg->getContentSize();
    auto mine = showMyRank();
    mine->setPosition(size.width * 0.1f, size.height * 0.45f);
    content->addChild(mine, 1);
    const engine::Size view{size.width * 0.65f, CELL_HEIGHT};
    std::weak_ptr<PiggyTowerWin> weak = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    engine::TableView::DataSource source;
    // The layer holds the table and the table holds these functions, so they keep weak pointers;
    // once the layer is gone the table reports no cells.
    source.numberOfCells = [weak](engine::TableView&) -> size_t {
        auto self = weak.lock();
        return self ? self->m_rankList.length() : 0;
    };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return engine::Size{CELL_WIDTH, CELL_HEIGHT}; };
    source.cellAtIndex = [weak](engine::TableView& table, size_t idx) {
        auto cell = table.dequeueCell();
        if (!cell) cell = engine::TableViewCell::create();
        // A cell taken from the queue still carries its former row, which would show through under
        // the new one.
        cell->removeAllChildren();
        // The table counts from 0 and the rows from 1, so idx 0 shows row 1 with "NO.1".
        if (auto self = weak.lock())
            cell->addChild(self->genUserNode(self->m_rankList.get(static_cast<double>(idx + 1)), static_cast<int>(idx + 1)));
        return cell;
    };
    m_table = engine::TableView::create(std::move(source), view);
    m_table->setName("rankTable");
    m_table->setDirection(engine::ScrollView::Direction::Horizontal);
    m_table->setPosition(size.width * 0.25f, (size.height - CELL_HEIGHT) / 2.f);
    content->addChild(m_table, 1);
    m_table->reloadData();
}

// Uses m_myInfo and m_myRank, not the player's row in the list, so it also works for a player who
// is not among the listed rows.
engine::Node::Ptr PiggyTowerWin::showMyRank() {
    auto cell = engine::Node::create();
    cell->setName("myRank");
    auto photo = PhotoBox::create(ownAvatar());
    photo->setName("photo");
    photo->setPositionY(20.f);
    cell->addChild(photo);
    utils::createLabel(utils::labelParams("NO." + ownRankText(m_myRank), 22.f, BROWN, {0.f, 80.f}, cell))
        ->setName("rank");
    utils::createLabel(utils::labelParams("me", 22.f, BROWN, {0.f, -45.f}, cell))->setName("name");
    utils::createLabel(utils::labelParams(numberText(m_myInfo.get("score").asNumber(0)), 22.f, BROWN, {0.f, -70.f}, cell))
        ->setName("score");
    auto divider = engine::Sprite::create("#rank_line.png");
    divider->setName("divider");
    divider->setPositionX(90.f);
    cell->addChild(divider);
    return cell;
}

// `position` is the row's place in m_rankList from 1. It is printed as the rank and also picks the
// picture for other players; the row's own fields supply only the name and the score.
engine::Node::Ptr PiggyTowerWin::genUserNode(const Value& row, int position) {
    auto node = engine::Node::create();
    node->setName("user");
    node->setPosition(CELL_WIDTH / 2.f, CELL_HEIGHT / 2.f);
    const bool own = isOwnRow(row);
    auto photo = PhotoBox::create(own ? ownAvatar() : FriendsData::getLocalAvatar(position));
    photo->setName("photo");
    photo->setPositionY(25.f);
    node->addChild(photo);
    auto no = utils::labelParams("NO." + std::to_string(position), 20.f, BROWN, {-55.f, 85.f}, node);
    no.anchor = engine::Vec2{0.f, 0.5f};
    utils::createLabel(no)->setName("rank");
    utils::createLabel(utils::labelParams(own ? "me" : cutName(row.get("name").asString()), 20.f, BROWN, {0.f, -45.f}, node))
        ->setName("name");
    utils::createLabel(utils::labelParams(numberText(row.get("score").asNumber(0)), 20.f, BROWN, {0.f, -70.f}, node))
        ->setName("score");
    return node;
}

// Starts from the button's state and lets later rules override it. On floor 5 with an old top of
// 4, next gives 1 and close gives 2 if the tower data now reports 5 and has more floors; on floor
// 4 both give 0.
int PiggyTowerWin::entryState(bool next) const {
    auto& tower = PiggyTowerData::getInstance();
    int state = next ? 1 : 2;
    // On a first pass of a gold floor this guide condition gives the next button the same state as
    // close. The check below comes after it and can still turn the result into 0.
    if (GuideData::getInstance().getGuideData(TUTORIAL_GOLDEN, 0, true) && m_topLevel < m_floor &&
        tower.getGoldLevel(m_floor))
        state = 2;
    // A floor passed before, the last floor, or a report the server refused (the model undid it).
    if (m_floor <= m_topLevel || m_floor >= tower.getPiggyTowerTopLevel() || tower.getTopLevel() < m_floor) state = 0;
    return state;
}

void PiggyTowerWin::close(bool next) { leave(entryState(next)); }

void PiggyTowerWin::leave(int state) {
    // Button presses and onClose can both arrive here, and the flag stops a second scene change.
    if (m_leaving) return;
    auto* frame = AdministrateFrame::getInstance();
    // Opened by the launcher: the layer stands on the popup stack and leaves it first.
    if (frame->hadBox(NAME) || frame->hadBox(MODULE))
        frame->removeBox(std::static_pointer_cast<PiggyTowerWin>(shared_from_this()));
    if (!LoadingScene::getInstance()->replaceScene(TOWER_SCENE, Value::list({state, m_floor}))) return;
    // Set only after the scene change was accepted, so a refused one does not block later calls.
    m_leaving = true;
}

// Opens the start panel on the same parent first and removes this layer only afterwards, so the
// player is never left without either; if the panel cannot open, the normal way back to the tower
// is taken.
void PiggyTowerWin::retry() {
    if (m_leaving) return;
    auto parent = getParent() ? getParent()->shared_from_this() : nullptr;
    auto* frame = AdministrateFrame::getInstance();
    // Asked before the panel opens, so the answer describes the popup stack as it was with this
    // layer on it.
    const bool managed = frame->hadBox(NAME) || frame->hadBox(MODULE);
    if (!parent || !frame->newBox("ChapterPreparePanel", parent, Value::list({m_floor, false}))) {
        close(false);
        return;
    }
    m_leaving = true;
    // Removal can drop the last outside owner, so this pointer keeps the layer alive until the
    // method ends.
    auto self = std::static_pointer_cast<PiggyTowerWin>(shared_from_this());
    // A layer on the popup stack has to leave through the frame to keep the stack in step; one
    // added as a plain child is just removed from its parent.
    if (managed) frame->removeBox(self);
    else removeFromParent();
}

// The delay belongs to this layer's own actions and not to a global timer. Callbacks that can run
// after m_leaving is set have to check that flag themselves.
void PiggyTowerWin::later(float delaySec, std::function<void()> fn) {
    runAction(engine::Sequence::create({engine::DelayTime::create(delaySec), engine::CallFunc::create(std::move(fn))}));
}

}  // namespace app
