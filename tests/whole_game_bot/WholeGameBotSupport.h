// The whole game as a player plays it, from a fresh folder: the real start
// (the resource archive, the title, registration and sign-in against the
// stand-in servers) and then taps only, on what the screens show: the title's
// start button, the stories tapped through, the garden's tutorials followed,
// levels from the garden's next-level button played by the level bot, the
// quests bought on the notebook's quest page. Where the bot cannot go on it
// fails naming the screen and the node it waited for. A restart ends the game
// in-process and starts it again over the same folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/LoadingLayer.h"
#include "app/MyApp.h"
#include "app/StartAndUpdateScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/data/DailySignData.h"
#include "app/garden/popupview/FlowerSelectLayer.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/strel/StrelLoginBtn.h"
#include "app/strel/StrelLoginTip.h"
#include "tests/app/garden/ChapterBotSupport.h"
#include "velk/RODUZIVO.h"

namespace whole_game {

using chapter_bot::ChapterBot;

// The quest id prefixes of the chapters, in the order they open.
const std::vector<std::string> CHAPTERS = {"ch1_", "ch2_", "ch3_", "ch4_", "ch5_"};
constexpr float TICK_SEC = 1.f / 20.f;
// Longer than any screen takes to answer: past it the bot is stuck.
constexpr float WAIT_LIMIT_SEC = 120.f;
// Of game time, for one level and its retries.
constexpr float LEVEL_LIMIT_SEC = 3600.f;

/// The figures of a run.
struct RunFigures {
    int levelsPlayed = 0;
    int levelsWon = 0;
    int quests = 0;
    int restarts = 0;
    std::vector<double> toLevelMs;   // garden -> level switches, wall time
    std::vector<double> toGardenMs;  // level -> garden switches, wall time
};

inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

class WholeGameBot : public ChapterBot {
protected:
    void SetUp() override {
        ChapterBot::SetUp();
        useTheGamesFlowerOrder();
        velk::RODUZIVO::reset();
        // Nothing is known of the player yet: the title registers the install.
        record().setGameUUID("");
        throughPage = true;      // quests bought with the notebook's button and the card's Go
        starsFromLevels = true;  // every star won on the board
        m_began = std::chrono::steady_clock::now();
    }
    /// The chapter bot's stand-in for the flower order gives way to the game's own, which the
    /// guided first visit and the customers open.
    void useTheGamesFlowerOrder() {
        if (!playTutorials && !serveOrders) return;
        app::ModuleRegistry::getInstance().replacePopup(
            "FlowerSelectLayer", [](const engine::Value& params) { return app::FlowerSelectLayer::create(params); });
    }
    /// The tutorials are left to come and followed by taps (playTutorials), or marked seen.
    [[nodiscard]] bool tutorialsSeen() const override { return !playTutorials; }
    void TearDown() override {
        m_levelBot.reset();
        m_start.reset();
        ChapterBot::TearDown();
    }

    template <typename T>
    [[nodiscard]] std::shared_ptr<T> running() const {
        return std::dynamic_pointer_cast<T>(director->getRunningScene());
    }
    [[nodiscard]] std::string screenName() const {
        auto scene = director->getRunningScene();
        if (!scene) return "no scene";
        if (running<app::StartAndUpdateScene>()) return "the title";
        if (running<app::BattleScene>()) return "the level";
        if (running<app::GardenScene>()) return "the garden";
        if (running<app::LoadingScene>()) return "the loading screen";
        return scene->getName().empty() ? "an unnamed scene" : scene->getName();
    }

    /// One frame of the bot's time; the record's clock moves with it. A switch under way is timed
    /// from the frame it starts to the frame its scene stands.
    void tick() {
        const int from = sceneKind();
        const auto began = std::chrono::steady_clock::now();
        step(TICK_SEC);
        now += TICK_SEC;
        // A switch loads its scene's art on the loader's threads.
        if (app::LoadingScene::getInstance()->isLoading()) {
            EXPECT_TRUE(pumpUntil([] { return !app::LoadingScene::getInstance()->isLoading(); }))
                << "a switch never loaded";
        }
        // A switch is timed from the last frame of the scene left to the frame the next one stands.
        const int to = sceneKind();
        if (from && to != from) {
            m_switchFrom = from;
            m_switchBegan = began;
        }
        if (m_switchFrom == 2 && to == 1) {
            figures.toLevelMs.push_back(msSince(m_switchBegan));
            m_switchFrom = 0;
        } else if (m_switchFrom == 1 && to == 2) {
            figures.toGardenMs.push_back(msSince(m_switchBegan));
            m_switchFrom = 0;
        }
    }
    /// 1: a level stands, 2: a built garden, 0: anything else (the loading screen).
    [[nodiscard]] int sceneKind() const {
        if (running<app::BattleScene>()) return 1;
        auto garden = running<app::GardenScene>();
        return garden && garden->isBuilt() ? 2 : 0;
    }
    static double msSince(std::chrono::steady_clock::time_point began) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    }
    /// Ticks until `done`; a failure names the screen and what the bot waited for.
    bool waitFor(const std::string& what, const std::function<bool()>& done, float limitSec = WAIT_LIMIT_SEC) {
        for (float t = 0.f; t < limitSec; t += TICK_SEC) {
            if (done()) return true;
            tick();
            // What the game waits for off the frame (the servers, the unpacking) takes wall time.
            for (int i = 0; i < 5 && !done(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                step(0.f);
            }
        }
        if (done()) return true;
        ADD_FAILURE() << "stuck on " << screenName() << ": waited " << limitSec << " s for " << what;
        return false;
    }
    /// A tap on the button as a finger gives it, once its tap gap has passed.
    bool tapButton(const std::string& what, const std::shared_ptr<app::UIButton>& button) {
        if (!button || !button->isVisible() || !button->isEnabled() || !button->getMenuItem()) {
            ADD_FAILURE() << "on " << screenName() << ": " << what << " is not there to tap";
            return false;
        }
        now += 0.5;  // the record's clock, which the buttons' tap gap reads
        const double lastTap = app::Game::current().lastButtonTap();
        if (!testing_support::tapNode(*button->getMenuItem()) || app::Game::current().lastButtonTap() == lastTap) {
            std::string hidden;
            for (const engine::Node* node = button.get(); node; node = node->getParent())
                if (!node->isVisible()) hidden += " " + (node->getName().empty() ? std::string("(unnamed)") : node->getName());
            ADD_FAILURE() << "on " << screenName() << ": " << what << " took no tap (" << stateText()
                          << (hidden.empty() ? "" : "; hidden:" + hidden) << ")";
            return false;
        }
        return true;
    }

    /// The game started as the platform starts it, up to its title, whose start button is
    /// tapped once it shows; then into the garden and through whatever its entry plays.
    void launch() {
        m_levelBot.reset();
        m_start.reset();
        m_start = std::make_unique<app::MyApp>();
        m_start->run();
        std::shared_ptr<app::StartAndUpdateScene> title;
        ASSERT_TRUE(waitFor("the title's start button (" + std::string(app::StartAndUpdateScene::LOGIN_BUTTON_NAME) +
                                ")",
                            [&] {
                                title = running<app::StartAndUpdateScene>();
                                if (!title || !title->loginButton()) return false;
                                const auto& start = title->loginButton()->logoutBtn;
                                return start && start->isVisible() && start->isEnabled();
                            }));
        advance(0.5f);
        // The sign-in's notice stands over the title until its OK.
        if (auto tip = garden_test::findNode<app::strel::StrelLoginTip>(title)) {
            ASSERT_TRUE(tapButton("the sign-in notice's OK", tip->okMenu));
            ASSERT_TRUE(waitFor("the sign-in notice to close", [&] {
                return !garden_test::findNode<app::strel::StrelLoginTip>(director->getRunningScene());
            }));
        }
        ASSERT_TRUE(tapButton("the start button", title->loginButton()->logoutBtn));
        title.reset();
        ASSERT_NO_FATAL_FAILURE(reachGarden("the garden after the title"));
    }
    /// The garden stands, its curtain gone, and its entry's story, tutorials and boxes are answered.
    void reachGarden(const std::string& what) {
        ASSERT_TRUE(waitFor(what, [&] {
            auto scene = running<app::GardenScene>();
            auto curtain = app::LoadingLayer::current();
            return scene && scene->isBuilt() && (!curtain || !curtain->getParent());
        }));
        ASSERT_NO_FATAL_FAILURE(settleGarden(what));
    }
    /// Until the garden is idle: a story is tapped through, a tutorial step followed, a box answered.
    void settleGarden(const std::string& what) {
        for (int calm = 0, rounds = 0; calm < 20; ++rounds) {
            ASSERT_LT(rounds, 20000) << "on " << screenName() << ": the garden never came to rest after " << what
                                     << " (" << stateText() << ")";
            if (inStory()) {
                // A tutorial may stand over the story and wait for its tap: followed first.
                if (!followGuide() && !playStory(what, [&] { return guideUp(); })) {
                    ASSERT_FALSE(inStory()) << "the story of " << what << " stalled";
                }
                calm = 0;
                continue;
            }
            if (dialogueUp()) {
                // A talk outside a story (a card's, a visitor's): tapped through a line a second.
                testing_support::tapPoint({667.f, 375.f});
                for (int i = 0; i < 20; ++i) tick();
                calm = 0;
                continue;
            }
            if (running<app::BattleScene>()) {
                ASSERT_NO_FATAL_FAILURE(playLevelHere());  // a tutorial's road into a level
                calm = 0;
                continue;
            }
            if (followGuide()) {
                calm = 0;
                continue;
            }
            if (answerGardenBox()) {
                calm = 0;
                continue;
            }
            if (!app::AdministrateFrame::getInstance()->getTab().empty()) {
                ASSERT_NO_FATAL_FAILURE(answerBoxes());
                calm = 0;
                continue;
            }
            tick();
            ++calm;
        }
    }
    /// The box on top answered as a player answers it, when the road plays it: a flower order
    /// filled, the daily sign-in claimed, a gift collected. False for any other box.
    bool answerGardenBox() {
        const auto& tab = app::AdministrateFrame::getInstance()->getTab();
        if (tab.empty()) return false;
        auto scene = director->getRunningScene();
        if (tab.front() == "GetGiftPanel" && (serveOrders || signDaily || playTutorials)) {
            collectGift();
            return true;
        }
        if (tab.front() == "FlowerSelectLayer" && (serveOrders || playTutorials)) {
            if (auto order = garden_test::findNode<app::FlowerSelectLayer>(scene)) {
                fillOrder(*order);
                return true;
            }
        }
        if (tab.front() == app::MixDailySignPanel::NAME && signDaily) {
            if (auto sign = garden_test::findNode<app::MixDailySignPanel>(scene)) {
                answerDailySign(*sign);
                return true;
            }
        }
        return false;
    }
    /// The gift box opened, tapped once it stands, and left to close.
    void collectGift() {
        auto gift = garden_test::findNode<app::GetGiftPanel>(director->getRunningScene());
        if (!gift) return tick();
        for (int i = 0; i < 100 && !gift->isReady(); ++i) tick();
        ASSERT_TRUE(gift->isReady()) << "the gift box never opened";
        now += 0.5;
        testing_support::tapPoint({667.f, 375.f});
        EXPECT_TRUE(gift->isCollected());
        for (float t = 0; t < app::GetGiftPanel::CURRENCY_CLOSE_DELAY_SEC + 0.5f; t += TICK_SEC) tick();
        ++giftsCollected;
    }
    /// Shown on the screen: the node and every parent visible.
    [[nodiscard]] static bool shows(const engine::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }
    /// A flower order: each ordered flower tapped in the stock row, then OK; an order the stock
    /// cannot fill is closed (the customer leaves in her time).
    void fillOrder(app::FlowerSelectLayer& order) {
        const auto& handed = order.param.get("collectedFlower");
        for (const auto& [id, count] : order.customerFlowerConfig) {
            if (handed.get(id).asInt(0) >= count) continue;
            const int flower = std::stoi(id);
            if (app::UserData::getInstance().getItemAmount(engine::Value(double(flower))) < count) {
                if (order.btnClose && shows(order.btnClose.get())) tapButton("the order's cancel", order.btnClose);
                else ADD_FAILURE() << "the guided order lacks flower " << id;
                for (int i = 0; i < 20; ++i) tick();
                return;
            }
            tapButton("flower " + id + " of the order", order.flowerButton(flower));
            for (int i = 0; i < 10; ++i) tick();
            return;
        }
        if (order.btnAgree && shows(order.btnAgree.get())) {
            tapButton("the order's OK", order.btnAgree);
            ++ordersFilled;
        }
        for (int i = 0; i < 10; ++i) tick();
    }
    /// The daily sign-in: today's cell tapped once a day (the grant comes in the gift box,
    /// after which the panel comes back), then the panel closed.
    void answerDailySign(app::MixDailySignPanel& sign) {
        for (float t = 0; t < 1.f; t += TICK_SEC) tick();  // its show
        auto& days = app::DailySignData::getInstance();
        for (int day = 1; day <= app::MixDailySignPanel::DAYS && !days.getIsDailySign(); ++day) {
            auto cell = sign.dayCell(day);
            if (!cell || !cell->isEnabled() || !shows(cell.get())) continue;
            now += 0.5;
            ASSERT_TRUE(testing_support::tapNode(*cell->getMenuItem())) << "today's sign-in cell";
            ASSERT_TRUE(waitFor("the sign-in's grant", [&] {
                const auto& tab = app::AdministrateFrame::getInstance()->getTab();
                return tab.empty() || tab.front() != app::MixDailySignPanel::NAME;
            }));
            if (days.getIsDailySign()) ++dailySigns;
            return;
        }
        now += 0.5;
        app::AdministrateFrame::getInstance()->onKeyback();
        for (int i = 0; i < 20; ++i) tick();
    }
    /// A garden story runs (the garden's world stands, and its story plays).
    [[nodiscard]] static bool inStory() {
        auto* story = app::BirdActionManager::getInstance();
        return story && story->inStory;
    }
    [[nodiscard]] std::shared_ptr<app::GardenGuideLayer> guideLayer() const {
        auto scene = director->getRunningScene();
        auto overlay = scene ? std::dynamic_pointer_cast<app::GardenGuideLayer>(
                                   scene->getChildByName(app::GardenGuideLayer::NODE_NAME))
                             : nullptr;
        return overlay && !overlay->hasFinished() ? overlay : nullptr;
    }
    /// The dialogue overlay stands over the garden.
    [[nodiscard]] static bool dialogueUp() {
        auto* dramas = app::DramaMgr::getInstance();
        auto overlay = dramas ? dramas->getStoryLayer() : nullptr;
        return overlay && overlay->getParent();
    }
    /// What stands over the screen, for a failure.
    [[nodiscard]] std::string stateText() const {
        std::string text = inStory() ? "a story runs" : "no story";
        if (dialogueUp()) text += ", the dialogue overlay stands";
        if (garden && garden->isOpenBuilSelectLayer()) text += ", the design strip is marked open";
        if (auto guide = guideLayer())
            text += ", tutorial " + guide->tag() + " at step " + std::to_string(guide->currentStep()) + " of " +
                    std::to_string(guide->guideSteps()) + (guide->holeRect() ? " with its hole" : "") +
                    (guide->isTouchEnable() ? "" : " not touchable");
        const auto& tab = app::AdministrateFrame::getInstance()->getTab();
        for (const auto& box : tab) text += ", box " + box;
        return text;
    }
    [[nodiscard]] bool guideUp() const { return guideLayer() != nullptr; }
    /// Taps what a garden tutorial waits for: anywhere, or its hole once the hand shows. False
    /// when none runs.
    bool followGuide() {
        auto overlay = guideLayer();
        if (!overlay) return false;
        const auto hole = overlay->holeRect();
        if (overlay->touchType() == 1 || !hole) {
            testing_support::tapPoint({4.f, 4.f});
        } else if (const auto& hand = overlay->fingerNode(); !hand || hand->isVisible() || ++m_handWaits > 40) {
            // A step without a hand (its hole over the dialogue) takes the tap all the same.
            m_handWaits = 0;
            now += 0.5;
            testing_support::tapPoint({hole->origin.x + hole->size.width / 2, hole->origin.y + hole->size.height / 2});
            ++guideTaps;
        }
        for (int i = 0; i < 10; ++i) tick();
        return true;
    }

    /// One level won from the idle garden: its next-level button, the level-start panel's Play
    /// and the board played by the level bot (retries and out-of-lives waits included), then the
    /// win panel tapped back to the garden.
    void winOneLevel() {
        auto scene = running<app::GardenScene>();
        ASSERT_TRUE(scene && scene->getUI()) << "on " << screenName() << ": the garden's HUD";
        ASSERT_TRUE(tapButton("the next-level button", scene->getUI()->nextLevelBtn()));
        ASSERT_TRUE(waitFor("the level-start panel (" + std::string(app::ChapterPreparePanel::NAME) + ", " + stateText() + ")", [&] {
            return scene->findChildRecursive(app::ChapterPreparePanel::NAME) != nullptr;
        }));
        scene.reset();
        ASSERT_NO_FATAL_FAILURE(playLevelHere());
    }
    /// The level the panel or a tutorial started, played by the level bot until won (retries and
    /// out-of-lives waits included), then the win panel tapped back to the garden.
    void playLevelHere() {
        app::LevelBot::Options options;
        options.wins = 1;
        options.advanceClock = [this](double seconds) { now += seconds; };  // lives come back on the clock
        m_levelBot = std::make_unique<app::LevelBot>(std::move(options));
        for (float t = 0.f; !m_levelBot->done() && t < LEVEL_LIMIT_SEC; t += TICK_SEC) tick();
        ASSERT_TRUE(m_levelBot->done()) << "level " << app::UserData::getInstance().getCurrentLevel()
                                        << " was not won in " << m_levelBot->plays() << " plays";
        figures.levelsPlayed += m_levelBot->plays();
        ++figures.levelsWon;
        m_levelBot.reset();
        std::shared_ptr<engine::Node> panel;
        ASSERT_TRUE(waitFor("the win panel (" + std::string(app::BattleScene::WIN_LAYER) + ")", [&] {
            auto level = running<app::BattleScene>();
            panel = level ? level->getChildByName(app::BattleScene::WIN_LAYER) : nullptr;
            return panel != nullptr;
        }));
        advance(3.f);  // its show
        now += 0.5;
        const engine::Size screen = director->getVisibleSize();
        testing_support::tapPoint({screen.width / 2, screen.height / 2});
        panel.reset();
        ASSERT_NO_FATAL_FAILURE(reachGarden("the garden after a won level"));
    }

    /// Levels won until `stars` are at hand, at least one (a player goes to play between quests).
    void winLevelsFor(int stars) {
        for (bool first = true; first || garden->getStarNum() < stars; first = false)
            ASSERT_NO_FATAL_FAILURE(winOneLevel());
    }

    /// The game ends in-process and starts again over the same folder; nothing earned is lost
    /// and nothing granted twice.
    void restartHere() {
        auto& before = app::UserData::getInstance();
        const int top = before.getCurrentTopLevel(), stars = before.getCurrentStar();
        const int spent = garden->getStarNum();
        const std::string shop = before.getShopName();
        m_levelBot.reset();
        m_start.reset();
        director->replaceScene(engine::Scene::create());
        step(0.f);
        restartOverTheSameFolder();
        useTheGamesFlowerOrder();
        ++figures.restarts;
        ASSERT_NO_FATAL_FAILURE(launch());
        auto& after = app::UserData::getInstance();
        EXPECT_EQ(after.getCurrentTopLevel(), top) << "the levels won survive a restart";
        EXPECT_EQ(after.getCurrentStar(), stars) << "the stars won survive a restart";
        EXPECT_EQ(garden->getStarNum(), spent) << "the stars at hand survive a restart";
        EXPECT_EQ(after.getShopName(), shop);
    }

    /// The road's quests from the one offered now until chapter `last` (from 1) is done, or
    /// `maxQuests` are played: each paid
    /// for by levels won before it, bought on the quest page and played to its end; the game
    /// restarts after the quests numbered in `restartAfter`.
    void playRoad(size_t last, const std::vector<int>& restartAfter, size_t maxQuests = SIZE_MAX) {
        while (played.size() < maxQuests) {
            ASSERT_NO_FATAL_FAILURE(settleGarden("the garden"));
            if (garden->getAllTriggerQuestIds().empty()) return;
            std::string questId;
            const size_t before = chapter;
            ASSERT_NO_FATAL_FAILURE(nextOnRoad(CHAPTERS, chapter, played.size(), questId));
            if (chapter >= last) {
                chapter = before;  // the next chapter has opened: this road ends here
                return;
            }
            SCOPED_TRACE(questId);
            const int cost = quest(questId).value("star", 0);
            ASSERT_NO_FATAL_FAILURE(winLevelsFor(cost));
            // The garden's entry may have played the quest on a tutorial's road already.
            if (quest(questId).value("state", std::string()) != "complete") {
                auto scene = running<app::GardenScene>();
                ASSERT_TRUE(scene);
                const int starsBefore = garden->getStarNum();
                ASSERT_NO_FATAL_FAILURE(playQuest(*scene, questId, withDesigns));
                EXPECT_EQ(garden->getStarNum(), starsBefore - cost) << "Go spent the quest's stars";
            }
            played.push_back(questId);
            ++figures.quests;
            if (std::find(restartAfter.begin(), restartAfter.end(), int(played.size())) != restartAfter.end()) {
                ASSERT_NO_FATAL_FAILURE(restartHere());
            }
        }
    }

    /// The lines logged at error level.
    [[nodiscard]] std::vector<std::string> errorLines() const {
        std::vector<std::string> errors;
        for (const auto& line : loggedLines())
            if (line.find("error:") != std::string::npos || line.find("[error]") != std::string::npos)
                errors.push_back(line);
        return errors;
    }
    /// The benchmark-style summary of the run.
    void printFigures(const std::string& run) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_began).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto errors = errorLines();
        std::cout << "[ whole game ] " << run << ": " << figures.levelsWon << " levels won in " << figures.levelsPlayed
                  << " plays, " << figures.quests << " quests, " << gameDays() << " game days, " << figures.restarts
                  << " restarts, " << errors.size() << " [error] lines, " << seconds << " s, peak memory "
                  << usage.ru_maxrss / 1024 << " MB, median switch garden->level " << median(figures.toLevelMs)
                  << " ms (" << figures.toLevelMs.size() << "), level->garden " << median(figures.toGardenMs) << " ms ("
                  << figures.toGardenMs.size() << ")" << std::endl;
        RecordProperty("seconds", std::to_string(seconds));
    }
    /// Game days the run saw: the record's clock from its start.
    [[nodiscard]] int gameDays() const { return 1 + int((now - START_SEC) / 86400.0); }

    // What the road takes beyond levels and quests; each set before SetUp (in the run's constructor).
    bool playTutorials = false;  // every tutorial followed as it comes, none marked seen
    bool signDaily = false;      // the daily sign-in claimed as it shows
    bool serveOrders = false;    // customers' flower orders filled from the stock
    int dailySigns = 0;
    int ordersFilled = 0;

    RunFigures figures;
    std::vector<std::string> played;
    std::set<std::string> withDesigns;
    size_t chapter = 0;
    int guideTaps = 0;

private:
    std::unique_ptr<app::MyApp> m_start;
    std::unique_ptr<app::LevelBot> m_levelBot;
    std::chrono::steady_clock::time_point m_began;
    std::chrono::steady_clock::time_point m_switchBegan;
    int m_switchFrom = 0;
    int m_handWaits = 0;  // looks at a tutorial step whose hand has not shown  // 1: from a level, 2: from the garden
};

}  // namespace whole_game
