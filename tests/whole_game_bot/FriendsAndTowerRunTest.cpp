// The friends-and-tower run: what no road of the game reaches, opened by its two
// development switches (gardenFriends, towerEntry) on a fresh folder, and from
// there played by taps only. The tower's entry lands the new player in the pig
// tower: its climb guide followed, floor 1 won on the board, then the record's
// clock moved past the season's end, the closed floor's tip and the ended
// season's leaderboard answered, and home. In the garden the friends strip is
// opened, the friend furthest on visited and left by the strip's home button.
// No frame may draw a placeholder. Some 4 to 6 s on a quiet machine.
#include <atomic>
#include <map>

#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/data/PiggyTowerTables.h"
#include "app/data/piggyTowerData.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "app/guide/GuideLayer.h"
#include "app/mapscene/popupview/TipBox.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TButtonView.h"
#include "app/towerscene/TowerLevelButton.h"
#include "app/towerscene/TowerSceneUI.h"
#include "app/towerscene/popupview/ChestRewardPanel.h"
#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"
#include "app/utils/VelkLabelTTF.h"
#include "devserver/SeedFriends.h"
#include "devserver/TowerCommands.h"
#include "engine/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/TableView.h"
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using namespace whole_game;
using app::PigTowerScene;
using app::PiggyTowerData;

/// Counts the placeholders each screen draws, by the missing picture's name.
class PlaceholderWatch : public engine::NullRenderer {
public:
    explicit PlaceholderWatch(std::function<std::string()> screen) : m_screen(std::move(screen)) {}
    void drawPlaceholder(const engine::Vertex (&corners)[4], const std::string& label) override {
        ++drawn[m_screen() + ": " + label];
        NullRenderer::drawPlaceholder(corners, label);
    }
    std::map<std::string, int> drawn;

private:
    std::function<std::string()> m_screen;
};

class FriendsAndTowerRun : public WholeGameBot {
protected:
    void configureServer(devserver::GameServerOptions& options) override {
        // The stand-in as the game's own start makes it: the tower's seasons and tasks, the
        // seeded friends, and the game's clock.
        if (auto checklist = app::PiggyTowerTables::loadChecklist())
            for (const auto& [season, entry] : *checklist) options.towerSeasons.push_back(season);
        const auto text = engine::FileUtils::getInstance()->getStringFromFile(app::PiggyTowerTables::TASK_FILE);
        std::string error;
        if (text) options.towerTasks = app::PiggyTowerTables::readBounded(*text, &error).value_or(engine::Value::table());
        options.seedFriends = devserver::builtInSeedFriends();
        m_serverClock = static_cast<int64_t>(now);
        options.clock = [this] { return m_serverClock.load(); };
    }
    void SetUp() override {
        WholeGameBot::SetUp();
        auto& config = velk::GameConfig::getInstance();
        for (const char* key : {"switches.isDebugHotUpdate", "switches.gardenFriends", "switches.towerEntry"})
            ASSERT_FALSE(config.setOverride(key, "true")) << key;
        auto watch = std::make_unique<PlaceholderWatch>([this] { return screenName(); });
        m_watch = watch.get();
        director->setRenderer(std::move(watch));
        director->getScheduler()->scheduleUpdate([this](float) { followClock(); }, &m_serverClock, 0, false);
    }
    void TearDown() override {
        director->getScheduler()->unscheduleUpdate(&m_serverClock);
        WholeGameBot::TearDown();
    }
    void followClock() { m_serverClock = static_cast<int64_t>(now); }

    /// A tap on a node a player sees, once the buttons' tap gap has passed.
    bool tapSeen(const std::string& what, const engine::Node::Ptr& node) {
        if (!node || !node->isVisible()) {
            ADD_FAILURE() << "on " << screenName() << ": " << what << " is not there to tap";
            return false;
        }
        now += 0.5;
        if (!testing_support::tapNode(*node)) {
            ADD_FAILURE() << "on " << screenName() << ": " << what << " took no tap (" << stateText() << ")";
            return false;
        }
        return true;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }

    // ---- The tower

    [[nodiscard]] std::shared_ptr<PigTowerScene> tower() const {
        if (app::LoadingScene::getInstance()->isLoading()) return nullptr;
        auto scene = running<PigTowerScene>();
        auto curtain = app::LoadingLayer::current();
        return scene && (!curtain || !curtain->getParent()) ? scene : nullptr;
    }
    [[nodiscard]] std::shared_ptr<app::GuideLayer> towerGuide() const {
        auto scene = running<PigTowerScene>();
        auto overlay =
            scene ? std::dynamic_pointer_cast<app::GuideLayer>(scene->getChildByName(app::GuideLayer::NODE_NAME)) : nullptr;
        return overlay && !overlay->hasEnded() ? overlay : nullptr;
    }
    /// The popup on top of the stack, as it stands on the running scene.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> topBox(const std::string& name) const {
        const auto& tab = app::AdministrateFrame::getInstance()->getTab();
        auto scene = director->getRunningScene();
        if (tab.empty() || tab.front() != name || !scene) return nullptr;
        auto box = std::dynamic_pointer_cast<T>(scene->findChildRecursive(name));
        return box && box->getNumberOfRunningActions() == 0 ? box : nullptr;
    }
    /// A tap on floor `n`'s button where the map shows it.
    bool tapFloor(int n) {
        auto scene = tower();
        auto button = scene ? scene->buttonView->floorButton(n) : nullptr;
        if (!button) {
            ADD_FAILURE() << "on " << screenName() << ": floor " << n << "'s button";
            return false;
        }
        const engine::Rect& rect = button->getRect();
        now += 0.5;
        testing_support::tapPoint(scene->buttonView->convertToWorldSpace(
            {rect.origin.x + rect.size.width / 2.f, rect.origin.y + rect.size.height / 2.f}));
        return true;
    }
    /// The climb guide's steps tapped as they ask; its end opens the rules, which are closed;
    /// then floor 1 touched under the first-floor guide's hand, which opens its level-start panel.
    void followTheClimbGuide() {
        ASSERT_TRUE(waitFor("the tower's climb guide (9932)", [&] { return towerGuide() != nullptr; }));
        for (int taps = 0; towerGuide(); ++taps) {
            ASSERT_LT(taps, 200) << "the climb guide never ended";
            app::LevelBot::tapGuideStep(*towerGuide());
            ticks(10);
        }
        std::shared_ptr<app::PopupBox> rules;
        ASSERT_TRUE(waitFor("the rules (ExplainPanel)", [&] { return (rules = topBox<app::PopupBox>("ExplainPanel")) != nullptr; }));
        ASSERT_TRUE(tapSeen("the rules' close", rules->close));
        rules.reset();
        ASSERT_TRUE(waitFor("the first-floor guide's hand on floor 1", [&] {
            auto scene = tower();
            return scene && !scene->colorLayer && scene->buttonView->floorButton(1)->getChildByName("hand");
        }));
        ASSERT_TRUE(tapFloor(1));
        ASSERT_TRUE(waitFor("floor 1's level-start panel", [&] {
            return topBox<engine::Node>(app::ChapterPreparePanel::NAME) != nullptr;
        }));
    }
    /// The floor whose panel stands played by the level bot until won; the floor's result
    /// answered with Next, which brings the tower back.
    void winTheFloor() {
        app::LevelBot::Options options;
        options.wins = 1;
        options.advanceClock = [this](double seconds) { now += seconds; };
        app::LevelBot bot(std::move(options));
        for (float t = 0.f; !bot.done() && t < LEVEL_LIMIT_SEC; t += TICK_SEC) tick();
        ASSERT_TRUE(bot.done()) << "floor 1 was not won in " << bot.plays() << " plays";
        figures.levelsPlayed += bot.plays();
        ++figures.levelsWon;
        std::shared_ptr<app::PiggyTowerWin> result;
        ASSERT_TRUE(waitFor("the floor's result (PiggyTowerWin) with its Next and the floor's leaderboard", [&] {
            auto level = running<app::BattleScene>();
            result = level ? std::dynamic_pointer_cast<app::PiggyTowerWin>(level->getChildByName(app::PiggyTowerWin::NAME))
                           : nullptr;
            if (!result) return false;
            // The result's claims come first: a chest's reward collected.
            if (auto chest = topBox<app::ChestRewardPanel>("ChestRewardPanel"); chest && chest->collectButton()) {
                tapButton("the chest's collect", chest->collectButton());
                return false;
            }
            return app::AdministrateFrame::getInstance()->getTab().empty() && result->boardShows() == "rank" &&
                   result->nextButton() && result->nextButton()->isVisible() && result->nextButton()->isEnabled();
        }));
        ASSERT_TRUE(tapButton("the floor result's Next", result->nextButton()));
        result.reset();
        ASSERT_TRUE(waitFor("the tower after the floor", [&] { return tower() != nullptr; }));
    }
    /// Until the tower stands idle: a guide's steps tapped, a box closed with its close.
    void settleTower(const std::string& what) {
        for (int calm = 0, rounds = 0; calm < 80; ++rounds) {
            ASSERT_LT(rounds, 4000) << "on " << screenName() << ": the tower never came to rest after " << what << " ("
                                    << stateText() << ")";
            ASSERT_TRUE(tower() || !running<PigTowerScene>()) << what;
            if (auto guide = towerGuide()) {
                app::LevelBot::tapGuideStep(*guide);
                ticks(10);
                calm = 0;
                continue;
            }
            const auto& tab = app::AdministrateFrame::getInstance()->getTab();
            if (!tab.empty()) {
                if (auto box = topBox<app::PopupBox>(tab.front()); box && box->close && box->close->isVisible()) {
                    ASSERT_TRUE(tapSeen(tab.front() + "'s close", box->close));
                }
                ticks(10);
                calm = 0;
                continue;
            }
            tick();
            ++calm;
        }
    }
    /// Past the season's end on the record's clock: the countdown stands at zero, a floor's tap
    /// shows the closed tip, and the leaderboard shows the ended season's podium with the
    /// player's own result; each answered.
    void endTheSeason() {
        auto& season = PiggyTowerData::getInstance();
        ASSERT_GT(season.getCloseTime(), 0.0) << "the season is open";
        now += season.getCloseTime() + 60.0;
        followClock();
        ticks(30);
        auto scene = tower();
        ASSERT_TRUE(scene);
        EXPECT_FALSE(season.checkTower());
        EXPECT_EQ(scene->ui->timeLabel->getString(), "00m 00s");

        ASSERT_TRUE(tapFloor(season.getClickLevel()));
        std::shared_ptr<app::TipBox> tip;
        ASSERT_TRUE(waitFor("the closed tower's tip (TipBox)", [&] { return (tip = topBox<app::TipBox>("TipBox")) != nullptr; }));
        EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox(app::ChapterPreparePanel::NAME));
        ASSERT_TRUE(tapButton("the tip's OK", tip->okButton()));
        tip.reset();
        ASSERT_TRUE(waitFor("the tip to close", [] { return app::AdministrateFrame::getInstance()->getTab().empty(); }));

        ASSERT_TRUE(tapSeen("the HUD's leaderboard button", scene->ui->rank));
        std::shared_ptr<app::TowerLeaderBoardPanel> board;
        engine::Node::Ptr podium;
        ASSERT_TRUE(waitFor("the ended season's podium on the leaderboard", [&] {
            board = topBox<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
            podium = board ? board->findChildRecursive("podium") : nullptr;
            return podium != nullptr;
        }));
        for (int place = 1; place <= 3; ++place) {
            auto name = std::dynamic_pointer_cast<engine::Label>(podium->findChildRecursive("place" + std::to_string(place))
                                                                     ->getChildByName("name"));
            ASSERT_TRUE(name) << "place " << place;
            EXPECT_FALSE(name->getString().empty()) << "place " << place;
        }
        auto plate = board->findChildRecursive("mePlate");
        ASSERT_TRUE(plate);
        auto rank = std::dynamic_pointer_cast<engine::Label>(plate->getChildByName("rank"));
        ASSERT_TRUE(rank);
        EXPECT_NE(rank->getString(), "0") << "the player stands ranked in the ended season";
        ASSERT_TRUE(tapSeen("the leaderboard's close", board->close));
        board.reset();
        podium.reset();
        ASSERT_TRUE(waitFor("the leaderboard to close", [] { return app::AdministrateFrame::getInstance()->getTab().empty(); }));
    }

    // ---- Friends' gardens

    [[nodiscard]] std::shared_ptr<app::GardenFriendsPanel> strip() const {
        auto scene = running<app::GardenScene>();
        return scene ? scene->getFriendsPanelLayer() : nullptr;
    }
    /// The friend furthest on (the last listed) whose cell shows no pig dot: a garden with
    /// nothing over it.
    [[nodiscard]] int quietFriend() const {
        auto panel = strip();
        for (int i = static_cast<int>(panel->anonFriendsList().length()) - 1; i >= 0; --i) {
            auto cell = panel->tableView()->cellAtIndex(static_cast<size_t>(i));
            auto content = cell ? cell->getChildByTag(app::GardenFriendsPanel::USER_CELLTAG) : nullptr;
            auto dot = content ? content->getChildByTag(app::GardenFriendsPanel::DOT_TAG) : nullptr;
            if (content && (!dot || !dot->isVisible())) return i;
        }
        return -1;
    }
    /// The strip up, the boxes a late entry chain opens answered first; the friends button
    /// tapped when the strip is down.
    void openTheStrip() {
        auto scene = running<app::GardenScene>();
        ASSERT_TRUE(scene && scene->getUILayer());
        auto stripUp = [&] {
            auto panel = strip();
            return panel && panel->clickNode() && panel->clickNode()->isVisible() && panel->canDoOperation() &&
                   panel->canTouchCell() && panel->anonFriendsList().length() > 0;
        };
        auto boxes = [] { return !app::AdministrateFrame::getInstance()->getTab().empty(); };
        for (int round = 0; boxes() || !stripUp(); ++round) {
            ASSERT_LT(round, 5) << "on " << screenName() << ": the friends strip never stood (" << stateText() << ")";
            if (boxes()) {
                ASSERT_NO_FATAL_FAILURE(answerBoxes());
                continue;
            }
            auto button = scene->getUILayer()->friendListBtn();
            ASSERT_TRUE(waitFor("the friends button", [&] { return button->isVisible() && button->isEnabled(); }));
            ASSERT_TRUE(tapButton("the friends button", button));
            waitFor("the friends strip", [&] { return stripUp() || boxes(); });
        }
    }
    void visitAFriend() {
        auto scene = running<app::GardenScene>();
        ASSERT_TRUE(scene && scene->getUILayer());
        ASSERT_NO_FATAL_FAILURE(openTheStrip());
        const int cell = quietFriend();
        ASSERT_GE(cell, 0) << "every friend has pigs over the garden";
        const std::string accountId =
            strip()->anonFriendsList().get(static_cast<double>(cell + 1)).get("accountId").asString();
        for (int attempt = 1;; ++attempt) {
            auto content = strip()->tableView()->cellAtIndex(static_cast<size_t>(cell))->getChildByTag(
                app::GardenFriendsPanel::USER_CELLTAG);
            ASSERT_TRUE(tapSeen("friend " + std::to_string(cell + 1) + "'s cell", content->getChildByName("cellBg")));
            // The friend's garden and the sheets of its parts come in their own (wall) time, under
            // the wait overlay; a loaded machine takes longer.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (scene->getChildByName(app::GardenScene::WAIT_LAYER) && std::chrono::steady_clock::now() < deadline) {
                step(0.f);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ASSERT_FALSE(scene->getChildByName(app::GardenScene::WAIT_LAYER))
                << "on " << screenName() << ": the visit's wait overlay stood 120 s";
            if (app::AdministrateFrame::getInstance()->getTab().empty()) break;
            // A box came over the strip (a late box of the entry, a request's warning): answered,
            // and the friend tapped again, as a player would.
            ASSERT_LT(attempt, 3) << "on " << screenName() << ": the visit was stopped three times (" << stateText()
                                  << ")";
            ASSERT_NO_FATAL_FAILURE(openTheStrip());
        }
        ASSERT_TRUE(waitFor("the friend's garden behind the iris", [&] {
            auto shown = running<app::GardenScene>();
            return shown && shown->getGardenOwnerUUID() == accountId && !shown->getChildByName("friendVisitWipe") &&
                   strip()->canTouchCell();
        }));
        ticks(20);
        EXPECT_FALSE(app::GardenManager::getInstance()->isMineGarden());
        EXPECT_TRUE(scene->getUILayer()->friendAvatarPanel()->isVisible()) << "the friend's header";
        EXPECT_GT(app::ElementManager::getInstance()->getAllElement().size(), 0u) << "the friend's garden stands";
        if (!app::AdministrateFrame::getInstance()->getTab().empty()) {
            ASSERT_NO_FATAL_FAILURE(answerBoxes());
        }
        // The strip lays its buttons out again once the visit stands; a box answered over it
        // folds it (the friends button then stands in its place), and it is opened again.
        auto homeShows = [&] {
            const auto home = strip()->panelHomeBtn();
            if (!home || !home->isEnabled()) return false;
            for (const engine::Node* node = home.get(); node; node = node->getParent())
                if (!node->isVisible()) return false;
            return true;
        };
        auto folded = [&] {
            const auto button = scene->getUILayer()->friendListBtn();
            return button && button->isVisible() && button->isEnabled() && !strip()->clickNode()->isVisible();
        };
        ASSERT_TRUE(waitFor("the strip's home button or the friends button to show",
                            [&] { return homeShows() || folded(); }));
        if (!homeShows()) ASSERT_NO_FATAL_FAILURE(openTheStrip());
        ASSERT_TRUE(waitFor("the strip's home button to show", homeShows));
        ASSERT_TRUE(tapButton("the strip's home button", strip()->panelHomeBtn()));
        ASSERT_TRUE(waitFor("the own garden behind the iris", [&] {
            auto shown = running<app::GardenScene>();
            return shown && shown->getGardenOwnerUUID().empty() && !shown->getChildByName("friendHomeWipe") &&
                   strip()->canTouchCell();
        }));
        EXPECT_TRUE(app::GardenManager::getInstance()->isMineGarden());
        ASSERT_NO_FATAL_FAILURE(settleGarden("the own garden after the visit"));
    }

    PlaceholderWatch* m_watch = nullptr;
    std::atomic<int64_t> m_serverClock{0};
};

TEST_F(FriendsAndTowerRun, AFriendsGardenAndATowerSeasonFromTheirSwitchesByTapsOnly) {
    // The tower's entry switch takes the new player from the garden into the tower.
    ASSERT_NO_FATAL_FAILURE(launch(false));
    ASSERT_TRUE(waitFor("the pig tower (" + std::string(PigTowerScene::NAME) + ")", [&] { return tower() != nullptr; }));
    const std::string season = PiggyTowerData::getInstance().getCheckListPhase();
    ASSERT_FALSE(season.empty());
    ASSERT_NO_FATAL_FAILURE(followTheClimbGuide());
    ASSERT_NO_FATAL_FAILURE(winTheFloor());
    EXPECT_EQ(PiggyTowerData::getInstance().getTopLevel(), 1);
    const int64_t number = (m_serverClock.load() - devserver::TOWER_FIRST_MONDAY) / devserver::TOWER_WEEK_SEC;
    ASSERT_TRUE(pumpUntil([&] { return server->towerFloors(record().getGameUUID(), number).size() == 1; })) << "the stand-in holds floor 1";
    // The map unlocks floor 2 (and may open its panel, or a guide): the player answers it.
    ASSERT_NO_FATAL_FAILURE(settleTower("the tower after floor 1"));
    ASSERT_NO_FATAL_FAILURE(endTheSeason());
    ASSERT_TRUE(tapButton("the tower's home button", tower()->ui->home));
    ASSERT_NO_FATAL_FAILURE(reachGarden("the garden after the tower"));

    ASSERT_NO_FATAL_FAILURE(visitAFriend());
    printFigures("friends and tower");
    EXPECT_EQ(m_watch->drawn, (std::map<std::string, int>{})) << "placeholders drawn";
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "an [error] line is a fault";
}

}  // namespace
