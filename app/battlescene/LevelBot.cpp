/*
 * Plays the game one small step per scheduler tick. tick() lets a garden tutorial go first, counts
 * a level's end, then turns to an open popup, and after that to the board, the garden or the tower
 * map. Buttons and cells are pressed by touches sent through the event dispatcher, while some
 * popups are closed by direct calls. No step waits inside a call: one that isn't ready returns,
 * and the next tick looks again. The two start functions at the end read the switches and keep
 * their bots in the game's tables.
 */
#include "app/battlescene/LevelBot.h"

#include <charconv>
#include <optional>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/GameTables.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelWorld.h"
#include "app/battlescene/popupview/ExitTipPanel.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/common/ui/SettingBar.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/popupview/ChestRewardPanel.h"
#include "app/towerscene/popupview/LevelRewardBox.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GuideLayer.h"
#include "velk/SkeletonNode.h"
#include "app/utils/GameClock.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

constexpr const char* TICK_KEY = "levelBot";

void tapAt(const engine::Vec2& at) {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(0, at);
    events->handleTouchEnded(0, at);
}

// The middle is taken in the node's own space and then converted, so the place of its parents is
// accounted for: an 80 by 40 node is hit at its local (40, 20).
void tapNode(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    tapAt(node.convertToWorldSpace({size.width / 2, size.height / 2}));
}

/// Whether `top` is drawn over `under`: their z orders compared where their branches of the
/// scene part (an equal z drawn in the order the nodes were added).
bool drawnOver(const engine::Node& top, const engine::Node& under) {
    auto branch = [](const engine::Node& node) {
        std::vector<const engine::Node*> chain;
        for (const engine::Node* at = &node; at; at = at->getParent()) chain.insert(chain.begin(), at);
        return chain;
    };
    const auto a = branch(top), b = branch(under);
    // Shared ancestors are skipped and the first pair that differs decides. For a popup inside a
    // HUD of z 5 and an overlay of z 9 on the same scene, 5 is compared with 9, whatever z the
    // popup has inside the HUD.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (a[i]->getLocalZOrder() != b[i]->getLocalZOrder()) return a[i]->getLocalZOrder() > b[i]->getLocalZOrder();
        return a[i]->getOrderOfArrival() > b[i]->getOrderOfArrival();
    }
    return a.size() > b.size();  // a node is drawn over its parent
}

struct SwitchedBot {
    std::unique_ptr<LevelBot> bot;
    bool asked = false;
};

}  // namespace

LevelBot::LevelBot(Options options) : m_options(std::move(options)) {
    if (!m_options.advanceClock)
        m_options.advanceClock = [](double seconds) { Game::current().clock().moveAhead(seconds); };
    // The callback holds a plain `this`, so the bot must stay at its address and its destructor
    // has to take the callback off the scheduler, by the same key and target.
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { tick(); }, this, TICK_SEC, false,
                                                              TICK_KEY);
}

LevelBot::~LevelBot() {
    if (auto* director = engine::Director::getInstance()) director->getScheduler()->unschedule(TICK_KEY, this);
}

void LevelBot::tick() {
    if (done() && m_winTapped) return;
    // Nothing while a switch is under way, to its curtain's end.
    if (LoadingScene::getInstance()->isLoading()) return;
    if (auto curtain = LoadingLayer::current(); curtain && curtain->getParent()) return;
    auto running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    if (followGardenGuide(*running)) return;
    if (auto* level = dynamic_cast<BattleScene*>(running.get())) {
        // A new scene object starts a new play, so the per-scene flags are reset. `m_plays` counts
        // finished plays, hence the + 1: before the first end, `giveUp` is asked about play 1. It
        // isn't asked about a scene already over when first seen.
        if (m_scene.lock() != running) {
            m_scene = running;
            m_sceneCounted = false;
            m_winTapped = false;
            m_givingUp = !level->hasEnded() && m_options.giveUp && m_options.giveUp(m_plays + 1);
        }
        // Counted before the popups: a lost level's retry panel stands over it at once.
        countEnd(*level);
        if (done()) {
            // The last win panel stays; in the tower, behind the rank rise, the floor result.
            auto* frame = AdministrateFrame::getInstance();
            if (!frame->getTab().empty() && frame->getTab().front() == "PiggyTowerRank")
                if (auto rise = std::dynamic_pointer_cast<PopupView>(running->getChildByName("PiggyTowerRank")))
                    rise->onClose();
            return;
        }
        if (onPopup()) return;
        onLevel(*level);
        return;
    }
    if (done()) return;
    if (onPopup()) return;
    if (running->getName() == "GardenScene") onGarden();
    else if (dynamic_cast<PigTowerScene*>(running.get())) onTower();
    else m_towerWait = 0;
}

// Deals with the front entry of the tab; true means the tick is used up, even when nothing was
// pressed, so the caller must not act on the scene behind it.
bool LevelBot::onPopup() {
    auto* frame = AdministrateFrame::getInstance();
    if (frame->getTab().empty()) return false;
    auto running = engine::Director::getInstance()->getRunningScene();
    const std::string name = frame->getTab().front();
    // The garden's HUD opens its entry popups over itself, not on the scene.
    auto popup = std::dynamic_pointer_cast<PopupView>(running->findChildRecursive(name));
    if (!popup) return true;  // still coming, or going: wait
    if (m_options.answer && m_options.answer(*popup)) return true;
    if (auto exit = std::dynamic_pointer_cast<ExitTipPanel>(popup)) {
        // Asked on the way out: Quit when giving up, else go on playing.
        if (!m_givingUp) exit->onGoOn();
        else if (const auto& quit = exit->quitButton();
                 quit && quit->isEnabled() && exit->getNumberOfRunningActions() == 0)
            tapNode(*quit->getMenuItem());
        return true;
    }
    auto& user = UserData::getInstance();
    if (auto panel = std::dynamic_pointer_cast<ChapterPreparePanel>(popup)) {
        if (panel->isPlaying()) return true;
        const bool retry = dynamic_cast<BattleScene*>(running.get()) != nullptr;
        // The first loss makes the count 1, and three lost retries make it 4, which is above 3, so
        // the bot goes back. The reset gives the next visit a full set of tries.
        if (retry && m_failsOfLevel > RETRIES) {
            engine::logInfo("level bot: level ", panel->index(), " lost ", m_failsOfLevel, " times; back to the garden");
            m_failsOfLevel = 0;
            panel->onClose();
            return true;
        }
        if (user.getLife() <= 0 && !user.isGameInUnlimitTime()) {
            // The life time is divided by 1000 because the clock takes seconds; the extra second
            // carries it past the end of the interval. Play is left to a later tick, which looks
            // at the lives afresh.
            m_options.advanceClock(ONE_LIFE_TIME / 1000.0 + 1);
            user.setLife(user.getLife());  // the record counts the regenerated life in
            return true;
        }
        if (const auto& play = panel->playButton(); play && play->isEnabled()) tapNode(*play->getMenuItem());
        return true;
    }
    // Claims are collected: the floor result's chest and a floor box that can be taken.
    if (auto chest = std::dynamic_pointer_cast<ChestRewardPanel>(popup); chest && chest->collectButton()) {
        if (popup->getNumberOfRunningActions() == 0) tapNode(*chest->collectButton()->getMenuItem());
        return true;
    }
    // A box that can't be taken falls through to the closing below, as does a chest panel without
    // a collect button.
    if (auto box = std::dynamic_pointer_cast<LevelRewardBox>(popup); box && box->canGet() && box->button()) {
        if (popup->getNumberOfRunningActions() == 0) tapNode(*box->button()->getMenuItem());
        return true;
    }
    // The out-of-moves offer is declined, like every popup the bot does not play.
    popup->onClose();
    return true;
}

void LevelBot::countEnd(BattleScene& scene) {
    if (!scene.hasEnded() || m_sceneCounted) return;
    m_sceneCounted = true;
    ++m_plays;
    if (scene.isGameWin()) {
        ++m_wins;
        m_failsOfLevel = 0;
    } else {
        ++m_fails;
        const int level = scene.world().mode().level;
        // Losses are counted per level in a row: losing level 12 twice and then level 13 gives 1,
        // 2, 1.
        m_failsOfLevel = level == m_failedLevel ? m_failsOfLevel + 1 : 1;
        m_failedLevel = level;
    }
}

// Makes at most one step in the level. The order matters: an ended level is settled first, then a
// board tutorial takes the tick, tap or no tap, and only then comes a give-up step or a move.
void LevelBot::onLevel(BattleScene& scene) {
    if (scene.hasEnded() && scene.world().mode().towerMode) {
        // The floor result: Next once its board shows the floor's leaderboard (or has waited long).
        auto win = std::dynamic_pointer_cast<PiggyTowerWin>(scene.getChildByName(BattleScene::TOWER_WIN_LAYER));
        if (!win || done() || m_winTapped) return;
        // The counter moves only while the board isn't at "rank"; at the 80th such tick, about 8
        // seconds at 0.1 each, Next is pressed anyway.
        if (win->boardShows() != "rank" && ++m_resultWait < RESULT_WAIT_TICKS) return;
        m_winTapped = true;
        m_resultWait = 0;
        if (const auto& next = win->nextButton()) tapNode(*next->getMenuItem());
        return;
    }
    if (scene.hasEnded()) {
        if (auto win = scene.getChildByName(BattleScene::WIN_LAYER); win && !done() && !m_winTapped) {
            m_winTapped = true;
            const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
            tapAt({screen.width / 2, screen.height / 2});
        }
        return;
    }
    if (auto overlay = std::dynamic_pointer_cast<GuideLayer>(scene.getChildByName(GuideLayer::NODE_NAME))) {
        tapGuideStep(*overlay);
        return;
    }
    const auto& board = scene.world().battleBoard();
    const auto* model = board ? board->model() : nullptr;
    // A move is chosen only while the model is in play and the board's playback is idle, so the
    // tap meets a settled board.
    if (!model || model->status() != velk::match3::Status::Playing || !board->isPlaybackIdle()) return;
    if (m_givingUp) return giveUpStep(scene);
    std::vector<velk::match3::Move> moves;
    model->legalMoves(moves);
    if (moves.empty()) return;
    const auto move = moves[m_policy.choose(*model, moves)];
    // Cells are numbered row by row over the whole board, while the centre is asked for by rows
    // counted from the view's top. With 9 columns and a view top of 2, cell 40 is column 4, row 4,
    // so y is 2.
    const int x = move.cell % model->cols(), y = move.cell / model->cols() - model->viewTop();
    tapAt(board->getCellWorldCentre(x, y));
}

// Chooses the tap by the way the step ends. A step whose hole, target or enabled button isn't
// there gets no tap and returns false, so it can be asked again on a later tick.
bool LevelBot::tapGuideStep(GuideLayer& overlay) {
    // A tutorial step: the tap it waits for.
    if (overlay.hasEnded() || !overlay.isTouchEnable() || overlay.isWaiting()) return false;
    using End = GuideStep::End;
    switch (overlay.disappearType()) {
        case End::TapModel:
            if (const auto holes = overlay.advancingHoles(); !holes.empty()) {
                tapNode(*holes.front());
                return true;
            }
            break;
        case End::TapTarget:
            if (const auto target = overlay.showTarget()) {
                tapNode(*target);
                return true;
            }
            break;
        case End::TapAnywhere: {
            const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
            tapAt({screen.width / 2, screen.height / 2});
            return true;
        }
        case End::GuideBoard:
        case End::DelayDel:
            if (const auto& confirm = overlay.delayNode(); confirm && confirm->isEnabled()) {
                tapNode(*confirm->getMenuItem());
                return true;
            }
            break;
        case End::None:
            break;  // it ends by itself
    }
    return false;
}

// Spread over several ticks: first the gear unfolds the strip, then home is tapped once it is at
// rest, and the exit box is answered in onPopup().
void LevelBot::giveUpStep(BattleScene& scene) {
    const auto& bar = scene.world().settingLayer();
    if (!bar || !bar->settingBtn()) return;
    if (!bar->showSettingItems()) {
        tapNode(*bar->settingBtn());
        return;
    }
    // Home, once the unfolding strip has grown it into its slot.
    const auto& home = bar->quitBtn();
    if (!home || !home->isEnabled() || home->getNumberOfRunningActions() > 0) return;
    const auto& item = home->getMenuItem();
    if (item->getNumberOfRunningActions() > 0) return;
    const engine::Size size = item->getContentSize();
    const engine::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
    if (item->hitTest(centre)) tapAt(centre);
}

// Needs 30 ticks that get this far, about 3 seconds; ticks spent on popups don't count, but they
// don't reset the wait either.
void LevelBot::onTower() {
    // The map opens the next floor's panel itself after an unlock; otherwise the bot does.
    if (++m_towerWait < TOWER_WAIT_TICKS) return;
    m_towerWait = 0;
    auto running = engine::Director::getInstance()->getRunningScene();
    engine::Value params = engine::Value::array();
    params.set(1.0, PiggyTowerData::getInstance().getClickLevel());
    AdministrateFrame::getInstance()->newBox(ChapterPreparePanel::NAME, running, params);
}

// True means the tutorial has the tick, even when it is only being waited for, so tick() touches
// nothing else; false lets the tick go on.
bool LevelBot::followGardenGuide(engine::Node& running) {
    auto overlay = std::dynamic_pointer_cast<GardenGuideLayer>(running.getChildByName(GardenGuideLayer::NODE_NAME));
    if (!overlay || overlay->hasFinished()) return false;
    // Popups stand over the tutorials' layer unless a tutorial is raised above them: a popup
    // over the overlay (the refill box the level panel's Play tutorial led to) takes the taps.
    const auto& tab = AdministrateFrame::getInstance()->getTab();
    if (!tab.empty())
        if (auto popup = running.findChildRecursive(tab.front()); popup && drawnOver(*popup, *overlay)) return false;
    // A step waits for its tap: anywhere, or in its hole once the hand shows.
    if (overlay->touchType() == 1) {
        tapAt({4.f, 4.f});
        return true;
    }
    const auto hole = overlay->holeRect();
    if (!hole) {
        tapAt({4.f, 4.f});
        return true;
    }
    // While the hand exists but is hidden, the tick is used up without a tap. Once it shows, a
    // hole at (100, 50) of 40 by 20 is tapped at (120, 60).
    if (const auto& hand = overlay->fingerNode(); hand && !hand->isVisible()) return true;
    tapAt({hole->origin.x + hole->size.width / 2, hole->origin.y + hole->size.height / 2});
    return true;
}

void LevelBot::onGarden() {
    auto running = engine::Director::getInstance()->getRunningScene();
    engine::Value params = engine::Value::array();
    params.set(1.0, UserData::getInstance().getCurrentLevel());
    AdministrateFrame::getInstance()->newBox(ChapterPreparePanel::NAME, running, params);
}

namespace {

/// The switch's whole count from 1, or nothing (logged when it is malformed).
std::optional<int> switchedCount(const char* name, const std::string& text) {
    if (text.empty() || !velk::AppGameConfig::GetIsDebugHotUpdate()) return std::nullopt;
    int count = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The whole text must be the number: "12" gives 12, while "12x", " 3", "0" and a value too
    // large for an int are logged and ignored.
    if (ec != std::errc() || end != text.data() + text.size() || count < 1) {
        engine::logWarning(name, ": not a number from 1: ", text, "; ignored");
        return std::nullopt;
    }
    return count;
}

// A type apart from SwitchedBot, since the tables are asked by type: each switch thus has its own
// bot and its own `asked`.
struct SwitchedTowerBot {
    std::unique_ptr<LevelBot> bot;
    bool asked = false;
};

}  // namespace

void startSwitchedLevelBot() {
    auto& state = Game::current().tables().get<SwitchedBot>();
    if (state.asked) return;
    // Set before the switch is read, so a malformed value is logged once and repeated calls do
    // nothing.
    state.asked = true;
    const auto wins = switchedCount("levelBot", velk::AppGameConfig::GetLevelBot());
    if (!wins) return;
    LevelBot::Options options;
    options.wins = *wins;
    engine::logInfo("level bot: plays until ", *wins, " levels are won");
    state.bot = std::make_unique<LevelBot>(std::move(options));
}

void startSwitchedTowerBot() {
    auto& state = Game::current().tables().get<SwitchedTowerBot>();
    if (state.asked) return;
    state.asked = true;
    const auto floors = switchedCount("towerBot", velk::AppGameConfig::GetTowerBot());
    if (!floors) return;
    LevelBot::Options options;
    // A won floor goes through countEnd() like any won level, so the wanted floors are simply the
    // wanted wins.
    options.wins = *floors;
    engine::logInfo("tower bot: plays until ", *floors, " floors are won");
    state.bot = std::make_unique<LevelBot>(std::move(options));
}

}  // namespace app
