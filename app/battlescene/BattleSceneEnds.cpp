// The level scene's ends: the win by mode, the out-of-moves offer, the fail
// and the quit, and the result each sends. The members are BattleScene's; they
// live here to keep the scene's set-up apart from its ends.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/data/piggyTowerData.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/BattleUI.h"
#include "app/battlescene/BottomLayer.h"
#include "app/battlescene/LevelResult.h"
#include "app/battlescene/popupview/GameWinPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/PropResUtils.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/config/taskUtils.h"
#include "app/data/DailyMissionData.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/io/JsonLimits.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/actions/Sequence.h"
#include "velk/GameTracker.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

namespace {

// Copies the record's goals into a list of {id, count} tables in the record's order. This is what
// the popups get as "targets", next to the progress that gotTargetsValue lists under "gotTargets".
Value targetsValue(const LevelData& record) {
    Value list = Value::array();
    for (const auto& goal : record.targets()) {
        Value entry = Value::table();
        entry.set("id", goal.id);
        entry.set("count", static_cast<double>(goal.count));
        list.push(std::move(entry));
    }
    return list;
}

// Turns the board's last target reports into plain tables. It reads the play record and not the
// board, so the list is only as fresh as the last setTargets report.
Value gotTargetsValue(const std::vector<TargetReport>& reports) {
    Value list = Value::array();
    for (const auto& report : reports) {
        Value entry = Value::table();
        entry.set("id", report.id);
        entry.set("value", report.value);
        entry.set("relateId", report.relateId);
        entry.set("isComplete", report.isComplete);
        list.push(std::move(entry));
    }
    return list;
}

// Looks a count up under the id's decimal text and drops the fraction before printing: a count of
// 2 becomes "2", where std::to_string on the double would give "2.000000".
std::string countText(const Value& counts, int id) {
    return std::to_string(static_cast<long long>(counts.get(std::to_string(id)).asNumber()));
}

/// The hatchlings a first pass of `level` gives (kind -> count), in file order.
std::vector<std::pair<int, double>> hatchlingsOf(int level) {
    std::vector<std::pair<int, double>> out;
    // A missing file, a file that is not an object and a level without an entry all give an empty
    // list, which recordNormalWin takes as "no animation, show the panel now".
    const auto json = utils::json2lua(TaskBook::HATCHLING_FILE);
    if (!json || !json->is_object()) return out;
    const auto entry = json->find(std::to_string(level));
    if (entry == json->end() || !entry->is_object()) return out;
    for (const auto& [kind, count] : entry->items()) {
        // Entries with a count that is not a number, or is zero or less, are skipped, as are kinds
        // whose key does not read as a number. The caller can credit whatever is returned without
        // checking it.
        if (!count.is_number() || count.get<double>() <= 0) continue;
        auto id = Value::textToNumber(kind);
        if (id) out.emplace_back(static_cast<int>(*id), count.get<double>());
    }
    return out;
}

}  // namespace

// --- The result info --------------------------------------------------------------------------

Value BattleScene::getUpdateInfo() {
    // Not a plain getter: outside dig mode a call raises the level's play count, and in any mode
    // it writes a log entry. It also reads the pre-level boosters, the exit screen and the
    // objective flag from the user data, so callers set those before the call and clear them after
    // it.
    auto& user = UserData::getInstance();
    const auto& mode = m_world->mode();
    const auto& play = m_world->play();
    const auto& board = m_world->battleBoard();
    const int purchases = play.useAddSteps;

    Value passData = Value::table();
    // The bought moves are taken off again, five for each purchase, so the figure can go below
    // zero: 3 moves left after one purchase give 3 - 5 = -2.
    passData.set("step", play.leftSteps - MOVES_A_PURCHASE * purchases);
    passData.set("map_version", Value::textToNumber(play.mapVersion).value_or(0));
    // Held at zero or above, in case the clock reads earlier than the recorded start.
    passData.set("duration", std::max(0.0, user.getPlayGameTime() - play.startTime));
    passData.set("map_name", user.getMapName());
    if (mode.digMode) {
        // The default for a dig level that was played to its end; quitLevel overwrites it with
        // true before sending.
        passData.set("giveUp", false);
    } else {
        // The count is raised before it is read, so the number sent includes the play that is just
        // ending.
        user.updateLevelCounts(mode.level);
        passData.set("counts", user.getLevelCounts(mode.level));
        passData.set("difficult", std::to_string(m_world->modeConfig().levelDiff()));
    }

    // The bar's boosters, with the pre-level ones and the bought moves.
    Value useProp = m_world->battleUI()->bottomLayer()->getUseProp();
    if (!useProp.isTable()) useProp = Value::table();
    // Each pre-level booster is marked with 1 whatever number is stored for it, and the mark
    // replaces a bar count under the same id.
    for (const auto& [id, n] : user.getCurrentPreProp().textMembers()) useProp.set(id, 1);
    // Marks that moves were bought, not how many times: two purchases still give 1. The number of
    // moves bought goes into the log below.
    if (purchases > 0) useProp.set(std::to_string(USER_PROP_ADDFIVESTEP), 1);
    // The removed elements are passed on only from a won board. A lost or abandoned level, or one
    // without a board, sends an empty table.
    const Value del = board && board->isGameWin() ? board->delElements() : Value::table();

    Value info = Value::table();
    info.set("passData", passData);
    info.set("useProp", useProp);
    info.set("del", del);

    const Value& bar = m_world->battleUI()->bottomLayer()->getUseProp();
    const int untilShuffles = board ? board->getUntileShuffles() : 0;
    // useSteps serves as the level's move limit here, so moves used are the limit plus the bought
    // moves less what is left: a limit of 20, one purchase and 2 left give 20 + 5 - 2 = 23.
    const int movesUsed = play.useSteps + MOVES_A_PURCHASE * purchases - play.leftSteps;
    // Moves added on top of the limit: five for each purchase, and three more when the board
    // reports its three-step addition. One purchase with that addition gives 8.
    const int modMove = MOVES_A_PURCHASE * purchases + (board && board->isAddThreeStep() ? 3 : 0);
    // Both sums run over all targets together, so the log shows overall progress and not which
    // target fell short.
    int targets = 0, got = 0;
    for (const auto& goal : m_world->modeConfig().targets()) targets += static_cast<int>(goal.count);
    for (const auto& report : play.gotTargets) got += static_cast<int>(report.value);
    // The parse is told not to throw, so booster text it cannot read becomes a discarded value and
    // not an exception in the middle of the level's end.
    nlohmann::json end = {
        {"myuseProp", nlohmann::json::parse(useProp.toJsonText(), nullptr, false)},
        {"targets", targets},
        {"gotTargets", got},
        {"useSteps", play.useSteps},
        {"modMove", modMove},
        {"score", play.score},
        {"star", isGameWin() ? getStar() : 0},
        {"shuffles", board ? board->getShuffles() : 0},
        {"unShuffles", play.useSteps - untilShuffles},
        {"comboMax", board ? board->getComboMax() : 0},
        {"unstep", untilShuffles},
        {"matches", std::to_string(movesUsed)},
        {"moves_used", std::to_string(movesUsed)},
        {"slingshot_used", countText(bar, USER_PROP_SINGLE)},
        {"twister_used", countText(bar, USER_PROP_REFRESH)},
        {"v_rocket_used", countText(bar, USER_PROP_COLUMN)},
        {"h_rocket_used", countText(bar, USER_PROP_ROW)},
        {"laserGun_used", countText(bar, USER_PROP_COLOR)},
        {"moves3_used", countText(bar, USER_PROP_ADDSTEP)},
        {"bomb_used", user.getPrePropByID(USER_PROP_ADDBOMB)},
        {"moves_limit", play.useSteps},
        {"exit_screen", user.getExitScreen()},
        {"objective_cleared", user.getObjCleared()},
        {"move_left", play.leftSteps},
        {"moves_bought", MOVES_A_PURCHASE * purchases},
        {"move_extra", MOVES_A_PURCHASE * purchases},
        {"level", mode.level},
    };
    velk::GameTracker::logFirebaseEvent("level_end", end.dump(), 321);
    return info;
}

// --- The win ----------------------------------------------------------------------------------

void BattleScene::onGameWin(const Value& paramsIn) {
    // m_ended is the latch shared by the win, the fail and the quit: whichever comes first sets
    // it, and later reports return here. It is set before any other work, so a report that arrives
    // during the win's own steps is ignored too.
    if (m_ended) return;
    m_ended = true;
    const auto& mode = m_world->mode();
    Value params = paramsIn.isTable() ? paramsIn : Value::table();
    params.set("level", mode.level);
    if (mode.towerMode) {
        // In the tower the level is the floor the player picked, so it replaces the record's
        // level; onPiggyGameWin reads "level" as the floor.
        params.set("level", Game::current().piggyTower().getClickLevel());
        onPiggyGameWin(params);
        return;
    }
    if (mode.digMode) {
        onGameWinShow(params);
        return;
    }
    auto& user = UserData::getInstance();
    // A first pass is a win on or beyond the player's current level: with current level 40,
    // winning 40 counts and replaying 12 does not. It is worked out before the result is sent and
    // decides both the hatchlings and the last argument of LevelResult::submit. Dig and tower wins
    // have returned by now and leave it false.
    m_isUpdateNew = user.getCurrentLevel() <= mode.level;
    onGameWinShow(params);
}

void BattleScene::onGameWinShow(const Value& paramsIn) {
    auto& user = UserData::getInstance();
    const auto& mode = m_world->mode();
    // These two go first because getUpdateInfo, called further down this path, logs both values.
    user.setObjCleared(1);
    user.setExitScreen("completed");
    Value params = paramsIn;
    // The board's own score wins; the play record's score stands in when the report carries none.
    const double score = params.get("score").asNumber(m_world->play().score);
    // The bonus is rounded down before the fixed pass reward is added, so a bonus of 4.7 pays
    // GOLD_PASS_LEVEL + 4.
    const double bonus = std::floor(user.getWinGoldIcon());
    Value rewards = Value::table();
    rewards.set(std::to_string(USER_COIN_SILVER), bonus + GOLD_PASS_LEVEL);
    params.set("score", score);
    params.set("rewards", rewards);
    params.set("level", params.get("level").asNumber(mode.level));
    params.set("star", getStar());

    if (mode.digMode) {
        const Value info = getUpdateInfo();
        // The 0 has to be in place before the result is sent: the callback in
        // digModeUpdateBattleInfo moves the state on to 2 only if it still finds 0.
        DailyMissionData::getInstance().setLoadComplete(0);
        digModeUpdateBattleInfo(params, info);
        // Added after the result has gone out, because only the dig result popup needs it.
        params.set("gotTargets", gotTargetsValue(m_world->play().gotTargets));
        if (!AdministrateFrame::getInstance()->newBox(DIG_WIN_POPUP, shared_from_this(), params))
            engine::logError("BattleScene: the dig result did not open");
        return;
    }
    recordNormalWin(params);
}

void BattleScene::recordNormalWin(const Value& params) {
    auto& user = UserData::getInstance();
    const auto& mode = m_world->mode();
    user.updateDailyQuestData(DAILY_QUEST_ID_PASS_LEVEL_TWICE);
    user.updateDailyQuestData(DAILY_QUEST_ID_PASS_LEVEL_5_TIMES);
    // The boosters are still listed at this point; cleanCurrentPreProp below empties them, so this
    // check cannot move after it.
    if (!user.getCurrentPreProp().textMembers().empty())
        user.updateDailyQuestData(DAILY_QUEST_ID_USE_PRE_PROP_PASS_LEVEL);

    // Recorded now, before any animation: a crash from here on keeps the win.
    auto panel = GameWinPanel::create(params, mode.albumMode);
    // Must run before cleanCurrentPreProp, since it reads the pre-level boosters for both the
    // result and the log.
    const Value info = getUpdateInfo();
    // An album win is noted in the user data only and does not go through updateBattleInfo; any
    // other win is submitted with state 1.
    if (mode.albumMode) user.updateAlbumLevel(mode.level);
    else updateBattleInfo(1, params, info);
    user.cleanCurrentPreProp();

    // The decltype expression is just an empty list of the type hatchlingsOf returns. Replays and
    // album levels take it, so a hatchling is given for a first pass only.
    const auto hatchlings = m_isUpdateNew && !mode.albumMode ? hatchlingsOf(mode.level) : decltype(hatchlingsOf(0)){};
    if (hatchlings.empty()) {
        showWinPanel(panel);
        return;
    }
    // All hatchlings are credited before the animation starts, so cutting it short loses none.
    // Only the first one's figure is played, even when the level gives several kinds.
    for (const auto& [id, n] : hatchlings) user.addHatchlingById(id, n);
    // The scene is held weakly because this callback ends up stored in the scene's own child
    // nodes, and a strong pointer would make the scene keep itself alive. The panel is held
    // strongly: until showWinPanel adds it, it has no parent to own it.
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(shared_from_this());
    playHatchlingAnimation(hatchlings.front().first, [weak, panel] {
        if (auto self = weak.lock()) self->showWinPanel(panel);
    });
}

void BattleScene::showWinPanel(const std::shared_ptr<engine::Node>& panel) {
    // A panel that already has a parent is left alone, so a second call cannot add it twice.
    if (!panel || panel->getParent()) return;
    addChild(panel, Z_WIN_LAYER);
    panel->setName(WIN_LAYER);  // the panel plays the win's sound as it enters
}

void BattleScene::playHatchlingAnimation(int hatchlingId, std::function<void()> then) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(screen.width / 2, screen.height / 2);
    auto files = PropResUtils::getHatchlingAnimInGame(hatchlingId);
    // A kind without animation files of its own borrows the figure of DEFAULT_HATCHLING.
    if (!files) files = PropResUtils::getHatchlingAnimInGame(DEFAULT_HATCHLING);
    auto* cache = velk::SpineCache::getInstance();
    auto figure = files ? cache->getSpine(files->json, files->atlas, files->texture, 1.3f)
                        : cache->getSpine("", "", "", 1.3f);
    auto light = cache->getSpine("hatchling/skeleton_light.json", "hatchling/skeleton_light.atlas",
                                 "hatchling/skeleton_light.png", 1.3f);
    auto dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 35});
    for (const auto& spine : {figure, light}) {
        spine->setPosition(centre);
        // Both skeletons run at double speed, so a clip authored at 4 seconds takes 2 on screen.
        spine->setTimeScale(2.f);
    }
    figure->setName("hatchlingFigure");
    light->setName("hatchlingLight");
    dim->setName("hatchlingDim");
    addChild(figure, HATCHLING_FIGURE_Z);
    addChild(light, HATCHLING_LIGHT_Z);
    addChild(dim, HATCHLING_DIM_Z);
    velk::SoundPlayer::getInstance()->playEffect("ui_hatchling_unlocked");
    // The dimming takes 0.5 + 2.7 + 0.3 = 3.5 seconds in all. The fallback at the end of this
    // method waits for the same sum, so a change to one sequence has to be made in the other.
    dim->runAction(engine::Sequence::create(engine::FadeTo::create(HATCHLING_DIM_IN_SEC, 140),
                                            engine::DelayTime::create(HATCHLING_DIM_STAY_SEC),
                                            engine::FadeTo::create(HATCHLING_DIM_OUT_SEC, 0)));
    // The streamer starts on a timer of its own, and the board is held weakly so that the pending
    // action neither keeps it alive nor touches it once it is gone.
    std::weak_ptr<BattleBoard> board = m_world->battleBoard();
    runAction(engine::Sequence::create(engine::DelayTime::create(HATCHLING_STREAMER_SEC),
                                       engine::CallFunc::create([board] {
                                           if (auto b = board.lock()) b->showHatchlingStreamer();
                                       })));

    // The flag lives on the heap because `end` is copied into the listener and possibly into an
    // action as well; all copies must see the same flag for `then` to run no more than once.
    auto finished = std::make_shared<bool>(false);
    // The figure stores a listener that contains `end`. Strong pointers in it would tie the figure
    // to itself, and it would never be freed.
    std::weak_ptr<engine::Node> weakFigure = figure, weakLight = light, weakDim = dim;
    auto end = [finished, weakFigure, weakLight, weakDim, then = std::move(then)] {
        // The flag is raised before anything else happens, so a repeated or nested call stops
        // here.
        if (std::exchange(*finished, true)) return;
        // The nodes are hidden and stay attached to the scene: this can be running inside the
        // figure's own listener, where removing the figure could destroy it in mid-call.
        for (const auto& weak : {weakFigure, weakLight, weakDim})
            if (auto node = weak.lock()) node->setVisible(false);
        if (then) then();
    };
    // Attached before the figure's animation is started below, so its completion cannot be missed.
    figure->setCompleteListener([end](const velk::SkeletonEvent&) { end(); });
    light->setAnimation(0, "run", false);
    // A figure without its skeleton still ends, when the dim layer's fade has run.
    if (!figure->setAnimation(0, "run", false))
        dim->runAction(engine::Sequence::create(
            engine::DelayTime::create(HATCHLING_DIM_IN_SEC + HATCHLING_DIM_STAY_SEC + HATCHLING_DIM_OUT_SEC),
            engine::CallFunc::create(end)));
}

// --- The tower's win --------------------------------------------------------------------------

void BattleScene::onPiggyGameWin(const Value& paramsIn) {
    auto* tower = &Game::current().piggyTower();
    // The loading cover stays up until the tower answers; the reply callback takes it down on
    // success and on failure alike.
    showLoading();
    Value params = paramsIn;
    const int floor = static_cast<int>(params.get("level").asNumber(1));
    // Kept within 0 to 3 before it is used to look up the star bonus.
    const int star = std::clamp(getStar(), 0, 3);
    const double score = params.get("score").asNumber(m_world->play().score);
    // Read before the result is sent, so the result screens get the top level as it stood before
    // this win.
    params.set("topLevel", tower->getTopLevel());
    params.set("star", star);
    params.set("oriScore", score);
    // The score sent and shown includes the bonuses, while "oriScore" keeps the board's own: 1000
    // on the board with a first-pass bonus of 300 and a star bonus of 50 give 1350 and 1000.
    params.set("score", score + tower->getFirstPassScoreByLevel(floor) + tower->getStarScoreByLevel(floor, star));
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(shared_from_this());
    submitPiggyTowerInfo(1, params, [weak, params](bool ok, const Value& reply) mutable {
        auto self = weak.lock();
        if (!self) return;
        self->hideLoading();
        // A failed send still shows the player a result, built from the local values alone; the
        // rank screen is skipped because it depends on the reply.
        if (!ok) {
            self->showPiggyWinBox(params);
            return;
        }
        // The reply is merged in first, since showsRankRise decides from the merged values whether
        // the rank screen comes before the result box.
        params = PiggyTowerWin::withReply(std::move(params), reply);
        if (PiggyTowerWin::showsRankRise(params)) self->showPiggyWinRank(params);
        else self->showPiggyWinBox(params);
    });
}

void BattleScene::submitPiggyTowerInfo(double state, Value params, std::function<void(bool, const Value&)> done) {
    auto& user = UserData::getInstance();
    user.setLevelCommand(0, 0, Value::table());
    // Gathers the result info itself, so it has to run while the pre-level boosters are still
    // recorded; onGameFail clears them only after this call.
    const Value info = getUpdateInfo();
    Game::current().piggyTower().levelUpdate(static_cast<int>(state), static_cast<int>(params.get("level").asNumber(1)), params.get("score").asNumber(),
                       params.get("star").asNumber(), info.get("useProp"), info.get("del"), info.get("passData"),
                       std::move(done));
}

void BattleScene::showPiggyWinRank(Value params) {
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(shared_from_this());
    const Value shown = params;
    // Runs when the rank popup closes, or straight away if it never opened: it waits 0.1 seconds
    // and then shows the result box. The scene is looked up again after the delay, because the
    // inner callback belongs to an action that the scene itself holds.
    auto later = [weak, shown] {
        auto self = weak.lock();
        if (!self) return;
        self->runAction(engine::Sequence::create(engine::DelayTime::create(TOWER_RANK_GAP_SEC),
                                                 engine::CallFunc::create([weak, shown] {
                                                     if (auto again = weak.lock()) again->showPiggyWinBox(shown);
                                                 })));
    };
    params.set("callBack", PopupCallbacks::wrap(later));
    // A rank rise that cannot open still leads to the result, as its close would.
    if (!AdministrateFrame::getInstance()->newBox(TOWER_RANK_POPUP, shared_from_this(), params)) later();
}

void BattleScene::showPiggyWinBox(const Value& params) {
    auto layer = ModuleRegistry::getInstance().createPopup(TOWER_WIN_LAYER, params);
    if (!layer) {
        // The win is recorded already: the tower shows it, as after any floor it cannot replay.
        engine::logError("BattleScene: the tower's win layer is not there; back to the tower");
        // The floor is at least 1, so the tower is never asked to open on floor 0 when no floor
        // has been picked.
        const int floor = std::max(PiggyTowerData::getInstance().getClickLevel(), 1);
        runAction(engine::Sequence::create(engine::DelayTime::create(FAIL_LEAVE_SEC), engine::CallFunc::create([floor] {
            LoadingScene::getInstance()->replaceScene(TOWER_SCENE, Value::list({0, floor}));
        })));
        return;
    }
    layer->setName(TOWER_WIN_LAYER);
    addChild(layer, Z_WIN_LAYER);
}

// --- Out of moves -----------------------------------------------------------------------------

void BattleScene::onStepEmpty(const Value& paramsIn) {
    // m_ended is only checked here, not set: the level stays undecided while the offer is open.
    // Buying leads to continueGame, and declining leads to showDigEndEffect or onGameFail, all of
    // which return at once if the latch is already set.
    if (m_ended || isGameWin()) return;
    const auto& mode = m_world->mode();
    const auto& play = m_world->play();
    Value params = Value::table();
    params.set("score", paramsIn.get("score").asNumber(100));
    params.set("level", mode.level);
    params.set("targets", targetsValue(m_world->modeConfig()));
    params.set("gotTargets", gotTargetsValue(play.gotTargets));
    params.set("digMode", mode.digMode);
    // Counts which offer this is, starting one higher once the first-buy flag is gone: with no
    // purchases it is 1 or 2, and after one purchase 2 or 3.
    params.set("times", play.useAddSteps + (play.isFirstBuyStep ? 1 : 2));
    if (paramsIn.get("checkPro").isTruthy()) params.set("checkPro", true);
    if (mode.digMode) velk::SoundPlayer::getInstance()->playEffect("ui_buystep_panel");
    else params.set("needPayerDiscount", true);
    if (AdministrateFrame::getInstance()->newBox(BUY_STEP_POPUP, shared_from_this(), params)) return;
    // No offer can show: the level ends as if it were declined.
    engine::logWarning("BattleScene: the out-of-moves offer did not open; the level ends");
    // A dig level is finished by the board and still ends as a win with whatever was collected;
    // any other level is lost.
    if (mode.digMode) showDigEndEffect();
    else onGameFail(params);
}

void BattleScene::continueGame(int moves) {
    if (m_ended) return;
    // Purchases are counted here, not moves. The result figures multiply this count by
    // MOVES_A_PURCHASE, so each purchase is reckoned as five moves whatever `moves` says.
    ++m_world->play().useAddSteps;
    m_world->battleBoard()->continueGame(moves);
}

void BattleScene::showDigEndEffect() {
    // The latch is left open on purpose of the flow that follows: the board's dig end comes back
    // through onGameWin, which would ignore it if m_ended were already set.
    if (m_ended) return;
    m_world->battleBoard()->gameEndEffectForDig();
}

// --- Fail and quit ----------------------------------------------------------------------------

void BattleScene::onGameFail(const Value& paramsIn) {
    if (m_ended) return;
    m_ended = true;
    auto& user = UserData::getInstance();
    const auto& mode = m_world->mode();
    Value params = paramsIn.isTable() ? paramsIn : Value::table();
    // Parameters that are not a table mean the level was left and not lost, as when quitLevel
    // calls; "state" records that.
    if (!paramsIn.isTable()) params.set("state", true);
    params.set("score", params.get("score").asNumber(m_world->play().score));
    params.set("level", mode.level);
    params.set("star", 0);
    params.set("targets", targetsValue(m_world->modeConfig()));
    params.set("gotTargets", gotTargetsValue(m_world->play().gotTargets));
    // Taken before the pre-level boosters are cleared below, because they are part of the result.
    const Value info = getUpdateInfo();
    int floor = 1;
    if (mode.towerMode) {
        floor = Game::current().piggyTower().getClickLevel();
        params.set("level", floor);
    } else {
        user.updateLevelDiffFailCount(mode.level);
    }
    // Moves still on the counter mean the player left, which is sent as state 2 in tower mode too.
    // With none left it is a real loss, state 0, sent to the tower or to the game server according
    // to the mode.
    if (m_world->play().leftSteps != 0) {
        m_isBreak = true;
        updateBattleInfo(2, params, info);
    } else if (mode.towerMode) {
        submitPiggyTowerInfo(0, params, {});
    } else {
        updateBattleInfo(0, params, info);
    }
    user.cleanCurrentPreProp();
    velk::SoundPlayer::getInstance()->playEffect("game_over");
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(shared_from_this());
    // The mode flag and the floor are copied for the delayed callback, so it does not have to
    // reach into the world's data when it runs.
    const bool tower = mode.towerMode;
    runAction(engine::Sequence::create(engine::DelayTime::create(FAIL_LEAVE_SEC),
                                       engine::CallFunc::create([weak, tower, floor] {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           if (tower) LoadingScene::getInstance()->replaceScene(
                                                   TOWER_SCENE, Value::list({0, floor}));
                                           else self->openRetry();
                                       })));
}

void BattleScene::openRetry() {
    Value params = Value::table();
    params.set("isRetry", true);
    // If the panel opens, the scene stays underneath and the player's choice there decides what
    // follows. Otherwise the garden is the way out, so the player is not left on a finished level.
    if (AdministrateFrame::getInstance()->newBox(RETRY_POPUP, shared_from_this(), params)) return;
    engine::logWarning("BattleScene: the retry panel did not open; back to the garden");
    Value garden = Value::table();
    garden.set("isNormalWin", false);
    runGardenScene(garden);
}

void BattleScene::quitLevel() {
    // Leaving a normal, album or tower level is handled as a fail without parameters. The latch
    // must not be set before this call, or onGameFail would return without sending anything.
    if (!m_world->mode().digMode) {
        onGameFail(Value());
        return;
    }
    if (m_ended) return;
    m_ended = true;
    Value info = getUpdateInfo();
    // The pass data is taken out, changed and put back, so the change reaches `info` whether or
    // not get() hands out a copy.
    Value passData = info.get("passData");
    passData.set("giveUp", true);
    info.set("passData", passData);
    Value params = Value::table();
    // Giving up a dig level sends a score of 0, whatever was earned on the board.
    params.set("score", 0);
    digModeUpdateBattleInfo(params, info);
    Value garden = Value::table();
    garden.set("popDailymission", true);
    runGardenScene(garden);
}

// --- The results ------------------------------------------------------------------------------

void BattleScene::updateBattleInfo(double state, const Value& params, const Value& info) {
    // The states used by the callers are 1 for a win, 0 for a loss with no moves left and 2 for
    // leaving with moves remaining. Params without a rewards table, as on a fail, send an empty
    // one. The last argument is true only for a won first pass.
    LevelResult::submit(state, static_cast<int>(params.get("level").asNumber(m_world->mode().level)),
                        params.get("score").asNumber(), params.get("star").asNumber(), info.get("useProp"),
                        info.get("del"), info.get("passData"),
                        params.get("rewards").isTable() ? params.get("rewards") : Value::table(),
                        state == 1 && m_isUpdateNew);
}

void BattleScene::digModeUpdateBattleInfo(const Value& params, const Value& info) {
    // The callback captures nothing from the scene and works on the shared mission data, so it can
    // still run after quitLevel has moved on to the garden.
    LevelResult::submitDig(info.get("useProp"), params.get("score").asNumber(), info.get("passData"), [] {
        auto& mission = DailyMissionData::getInstance();
        // Only a state of 0 is moved on to 2; any other value is left as it is, so a late reply
        // does not overwrite it.
        if (mission.getLoadComplete() == 0) mission.setLoadComplete(2);
    });
}

}  // namespace app
