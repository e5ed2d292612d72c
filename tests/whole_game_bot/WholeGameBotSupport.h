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
#include <atomic>
#include <cmath>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/LoadingLayer.h"
#include "app/MyApp.h"
#include "app/StartAndUpdateScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/battlescene/popupview/BuyStepPanel.h"
#include "app/battlescene/popupview/ItemShop.h"
#include "app/config/prop.h"
#include "app/garden/popupview/RefillLivesPanel.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/DailySignData.h"
#include "app/garden/popupview/FlowerSelectLayer.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/strel/StrelLoginBtn.h"
#include "app/strel/StrelLoginTip.h"
#include "app/utils/utils.h"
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
    int levelsLost = 0;
    int livesWaited = 0;  // the refill box waited out on the clock
    int purchasesRefused = 0;
    int quests = 0;
    int restarts = 0;
    std::map<int, int> playsByLevel;  // level -> plays until won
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
        // The stand-in grants the shipped Bv stages' rewards (its fixture read the small test table).
        if (auto stages = app::utils::json2lua("json/vip_level.json")) server->setBvStages(engine::Value::fromJson(*stages));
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
    /// The stand-in keeps the record's clock, so its days turn with the game's.
    void configureServer(devserver::GameServerOptions& options) override {
        m_serverClock = static_cast<int64_t>(now);
        options.clock = [this] { return m_serverClock.load(); };
    }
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
        m_serverClock = static_cast<int64_t>(now);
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
    /// tapped once it shows; then into the garden and through whatever its entry plays (unless
    /// not `settle`: a development switch may lead elsewhere).
    void launch(bool settle = true) {
        startApp();
        ASSERT_NO_FATAL_FAILURE(enterFromTitle(settle));
    }
    /// On the title: its start button tapped once it shows (the sign-in's notice answered),
    /// then into the garden (unless not `settle`).
    void enterFromTitle(bool settle = true) {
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
        if (settle) {
            ASSERT_NO_FATAL_FAILURE(reachGarden("the garden after the title"));
        }
    }
    /// The garden stands, its curtain gone, and its entry's story, tutorials and boxes are answered.
    void reachGarden(const std::string& what) {
        ASSERT_TRUE(waitFor(what, [&] {
            auto scene = running<app::GardenScene>();
            auto curtain = app::LoadingLayer::current();
            return scene && scene->isBuilt() && (!curtain || !curtain->getParent());
        }));
        const std::string day = app::utils::getToday();
        m_visitBusy = m_visitOffered = m_signButtonTapped = false;
        ASSERT_NO_FATAL_FAILURE(settleGarden(what));
        // The bot stood in the garden that day when the visit offered the sign-in or showed
        // nothing else (any other box or tutorial takes the visit's turn before the sign-in).
        if (app::DailySignData::getInstance().getIsDailySignUnlock() && (m_visitOffered || !m_visitBusy))
            gardenDays.insert(day);
    }
    /// Until the garden is idle: a story is tapped through, a tutorial step followed, a box answered.
    void settleGarden(const std::string& what) {
        for (int calm = 0, rounds = 0; calm < 20; ++rounds) {
            ASSERT_LT(rounds, 20000) << "on " << screenName() << ": the garden never came to rest after " << what
                                     << " (" << stateText() << ")";
            if (inStory()) {
                m_visitBusy = true;
                // A tutorial may stand over the story and wait for its tap: followed first.
                if (!followGuide() && !playStory(what, [&] { return guideUp(); })) {
                    ASSERT_FALSE(inStory()) << "the story of " << what << " stalled";
                }
                calm = 0;
                continue;
            }
            if (dialogueUp()) {
                m_visitBusy = true;
                // A talk outside a story (a card's, a visitor's): tapped through a line a second.
                testing_support::tapPoint({667.f, 375.f});
                for (int i = 0; i < 20; ++i) tick();
                calm = 0;
                continue;
            }
            if (running<app::BattleScene>()) {
                ASSERT_NO_FATAL_FAILURE(playLevelHere());  // a tutorial's road into a level
                m_visitBusy = true;
                calm = 0;
                continue;
            }
            if (followGuide()) {
                m_visitBusy = true;
                calm = 0;
                continue;
            }
            if (answerGardenBox()) {
                calm = 0;
                continue;
            }
            if (!app::AdministrateFrame::getInstance()->getTab().empty()) {
                m_visitBusy = true;
                ASSERT_NO_FATAL_FAILURE(answerBoxes());
                calm = 0;
                continue;
            }
            if (tapSignButton()) {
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
                m_visitBusy = true;
                fillOrder(*order);
                return true;
            }
        }
        if (tab.front() == app::MixDailySignPanel::NAME && signDaily) {
            if (auto sign = garden_test::findNode<app::MixDailySignPanel>(scene)) {
                m_visitOffered = true;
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
    /// cannot fill is closed.
    void fillOrder(app::FlowerSelectLayer& order) {
        const auto& handed = order.param.get("collectedFlower");
        for (const auto& [id, count] : order.customerFlowerConfig) {
            if (handed.get(id).asInt(0) >= count) continue;
            const int flower = std::stoi(id);
            if (app::UserData::getInstance().getItemAmount(engine::Value(double(flower))) < count) {
                ASSERT_TRUE(order.btnClose && shows(order.btnClose.get())) << "an order short of flower " << id;
                tapButton("the order's cancel", order.btnClose);
            } else {
                tapButton("flower " + id + " of the order", order.flowerButton(flower));
            }
            for (int i = 0; i < 10; ++i) tick();
            return;
        }
        if (order.btnAgree && shows(order.btnAgree.get())) {
            tapButton("the order's OK", order.btnAgree);
            ++ordersFilled;
        }
        for (int i = 0; i < 10; ++i) tick();
    }
    /// The daily sign-in as it shows: today's cell of the seven days, then the shop's daily
    /// reward on its tab when that is open (each grant comes in the gift box, after which the
    /// panel comes back), then the panel closed.
    void answerDailySign(app::MixDailySignPanel& sign) {
        using Part = app::DailyRewardPart;
        for (float t = 0; t < 1.f; t += TICK_SEC) tick();  // its show
        auto& days = app::DailySignData::getInstance();
        auto claimWith = [&](const std::shared_ptr<app::UIButton>& button, const std::string& what) {
            now += 0.5;
            EXPECT_TRUE(testing_support::tapNode(*button->getMenuItem())) << what;
            EXPECT_TRUE(waitFor("the grant of " + what, [&] {
                const auto& tab = app::AdministrateFrame::getInstance()->getTab();
                return tab.empty() || tab.front() != app::MixDailySignPanel::NAME;
            }));
        };
        auto showTab = [&](Part part) {
            if (shows(sign.page(part).get())) return true;
            if (auto tab = sign.tab(part)) tapButton("a tab of the daily rewards", tab);
            for (int i = 0; i < 10; ++i) tick();
            return false;
        };
        if (sign.page(Part::Common) && !days.getIsDailySign()) {
            if (!showTab(Part::Common)) return;
            for (int day = 1; day <= app::MixDailySignPanel::DAYS; ++day) {
                auto cell = sign.dayCell(day);
                if (!cell || !cell->isEnabled() || !shows(cell.get())) continue;
                claimWith(cell, "today's sign-in");
                if (days.getIsDailySign()) ++signsByDay[app::utils::getToday()];
                return;
            }
        }
        if (sign.page(Part::Bv) && !days.getIsBvDailySign() && !m_bvDailyAsked) {
            if (!showTab(Part::Bv)) return;
            if (auto collect = sign.collectButton(); collect && collect->isEnabled() && shows(collect.get())) {
                m_bvDailyAsked = true;  // once a panel: a refusal is not asked again
                claimWith(collect, "the shop's daily reward");
                return;
            }
        }
        m_bvDailyAsked = false;
        now += 0.5;
        app::AdministrateFrame::getInstance()->onKeyback();
        for (int i = 0; i < 20; ++i) tick();
    }
    /// The HUD's sign-in button, tapped once a visit while today's sign-in is not taken (it stays
    /// when its box was closed unclaimed) and no wait overlay stands over the HUD.
    bool tapSignButton() {
        if (!signDaily || m_signButtonTapped || app::DailySignData::getInstance().getIsDailySign()) return false;
        auto scene = running<app::GardenScene>();
        auto* hud = scene ? scene->getUI() : nullptr;
        auto button = hud ? hud->btnMixDailySign() : nullptr;
        if (!button || !button->isEnabled() || !shows(button.get()) || garden_test::findNode<app::TipLoading>(scene)) return false;
        m_signButtonTapped = m_visitOffered = true;
        tapButton("the sign-in button", button);
        for (int i = 0; i < 10; ++i) tick();
        return true;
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
        if (loseEvery > 0) options.giveUp = [this](int) { return giveUpThisPlay(); };
        options.answer = [this](app::PopupView& popup) { return answerInLevel(popup); };
        m_levelBot = std::make_unique<app::LevelBot>(std::move(options));
        const int level = app::UserData::getInstance().getCurrentLevel();
        for (float t = 0.f; !m_levelBot->done() && t < LEVEL_LIMIT_SEC; t += TICK_SEC) {
            tick();
            checkPurchase();
        }
        figures.levelsLost += m_levelBot->fails();
        ASSERT_TRUE(m_levelBot->done()) << "level " << app::UserData::getInstance().getCurrentLevel()
                                        << " was not won in " << m_levelBot->plays() << " plays (on " << screenName()
                                        << ", " << stateText()
                                        << (m_purchase ? ", waiting for the purchase of " + m_purchase->what : "") << ")";
        figures.levelsPlayed += m_levelBot->plays();
        figures.playsByLevel[level] += m_levelBot->plays();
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

    /// Every loseEvery-th play is given up, and from every drainEvery-th play on, plays are given
    /// up until the lives run out (never more than the level bot's retries of one level in a row,
    /// after which it would leave for the garden).
    bool giveUpThisPlay() {
        ++m_playsSeen;
        if (drainEvery > 0 && m_playsSeen % drainEvery == 0) m_draining = true;
        const int level = app::UserData::getInstance().getCurrentLevel();
        if (level != m_lostLevel) m_lostLevel = level, m_lostInARow = 0;
        const bool lose = (m_draining || m_playsSeen % loseEvery == 0) && m_lostInARow < app::LevelBot::RETRIES;
        m_lostInARow = lose ? m_lostInARow + 1 : 0;
        return lose;
    }
    /// What the bot answers itself over a level and its start panel (the level bot plays the
    /// rest): out of lives, Play opens the refill box, where lives are bought once (after the
    /// booster and the moves, when the diamonds allow) and else waited for on the clock; a
    /// booster bought once in the booster shop from the panel, and moves once in the
    /// out-of-moves offer (buyInLevels).
    bool answerInLevel(app::PopupView& popup) {
        auto& user = app::UserData::getInstance();
        const bool noLife = user.getLife() <= 0 && !user.isGameInUnlimitTime();
        if (popup.getNumberOfRunningActions() > 0) return true;  // its show
        if (auto* panel = dynamic_cast<app::ChapterPreparePanel*>(&popup)) {
            if (panel->isPlaying()) return false;
            // The shop is looked at again once the diamonds pay for what it asked.
            if (buyInLevels && !m_purchase && boostersBought == 0 &&
                user.getDiamondCoin() >= m_boosterPrice && openBoosterShop(*panel))
                return true;
            if (!takeOutOfLives || !noLife) return false;
            m_draining = false;
            // Out of lives Play opens the refill box, as for a player.
            if (const auto& play = panel->playButton(); play && play->isEnabled()) tapInLevel(*play);
            return true;
        }
        if (auto* refill = dynamic_cast<app::RefillLivesPanel*>(&popup)) {
            if (!takeOutOfLives) return false;
            // The box fills the lives at the tap and closes itself once the stand-in has answered.
            if (m_purchase && buying(popup)) return true;
            if (!noLife) {
                if (&popup == m_refillSeen) ++figures.livesWaited;
                m_refillSeen = nullptr;
                popup.onClose();  // its way back is the level's panel again
                return true;
            }
            if (m_purchase) return false;  // another purchase's reply comes first
            // Bought once the booster and the moves are: what the run earns in diamonds varies
            // with the boards, and in a lean run the lives would leave nothing for those two.
            const bool othersBought = !buyInLevels || (boostersBought > 0 && movesBought > 0);
            if (livesBought == 0 && othersBought && user.getDiamondCoin() >= app::RefillLivesPanel::PRICE) {
                expectPurchase(popup, "lives", "FlowerShopReward/BuyLifes", app::RefillLivesPanel::PRICE);
                if (tapInLevel(*refill->refillButton())) ++livesBought;
                else m_purchase.reset();
                return true;
            }
            // Waited out: the box's countdown brings the next life on the clock.
            m_refillSeen = &popup;
            now += 30.0;
            return true;
        }
        if (auto* shop = dynamic_cast<app::ItemShop*>(&popup)) {
            if (!buyInLevels) return false;
            if (m_purchase) return buying(popup);
            m_boosterPrice = shop->price();
            if (boostersBought == 0 && user.getDiamondCoin() >= shop->price()) {
                expectPurchase(popup, "a booster", "shop/buy", shop->price());
                if (tapInLevel(*shop->buyButton())) ++boostersBought;
                else m_purchase.reset();
            } else {
                popup.onClose();
            }
            return true;
        }
        if (auto* offer = dynamic_cast<app::BuyStepPanel*>(&popup)) {
            if (m_purchase) return buying(popup);  // its reply comes
            if (!buyInLevels || movesBought > 0) return false;
            if (!offer->price() || user.getDiamondCoin() < *offer->price()) return false;
            expectPurchase(popup, "moves", "shop/buy", *offer->price());
            if (tapInLevel(*offer->buyButton())) ++movesBought;
            else m_purchase.reset();
            return true;
        }
        return false;
    }
    /// The booster shop opened from the panel: the first unlocked booster, ticked for the level
    /// while some are owned (the level spends it), its shop opened once none is left.
    bool openBoosterShop(app::ChapterPreparePanel& panel) {
        const auto& preview = app::Prop::getInstance().preview();
        for (size_t i = 0; i < preview.size(); ++i) {
            const int id = preview[i].id;
            auto button = panel.itemButton(id);
            if (!button || !app::ChapterPreparePanel::itemIsLock(id)) continue;
            if (app::UserData::getInstance().getItemAmount(engine::Value(double(id))) > 0) {
                if (i < panel.itemSelects().size() && panel.itemSelects()[i]) return false;
                tapInLevel(*button);
                return true;
            }
            m_boosterId = id;
            tapInLevel(*button);
            return true;
        }
        return false;
    }
    /// True when the button took the tap (a tap in a popup's show is dropped).
    bool tapInLevel(const app::UIButton& button) {
        now += 0.5;  // the buttons' tap gap
        const double lastTap = app::Game::current().lastButtonTap();
        return button.getMenuItem() && testing_support::tapNode(*button.getMenuItem()) &&
               app::Game::current().lastButtonTap() != lastTap;
    }
    /// A purchase under way: what it costs and where the stand-in records it.
    struct Purchase {
        std::string what, command;
        double price = 0, diamondsBefore = 0, boostersBefore = 0;
        size_t receivedBefore = 0;
        std::weak_ptr<engine::Node> from;  // the popup that buys
        double since = 0;
    };
    void expectPurchase(app::PopupView& from, const std::string& what, const std::string& command, double price) {
        auto& user = app::UserData::getInstance();
        m_purchase = Purchase{what, command, price, user.getDiamondCoin(),
                              user.getItemAmount(engine::Value(double(m_boosterId))),
                              server->receivedActions(command).size(), from.getSharedPtr(), now};
    }
    /// The purchase under way is the one `popup` made. One the stand-in refused leaves its popup
    /// standing (the store placeholder over it): past PURCHASE_WAIT_SEC it is let go, and the
    /// level bot closes what stands.
    [[nodiscard]] bool buying(const app::PopupView& popup) {
        if (!m_purchase || m_purchase->from.lock().get() != &popup) return false;
        if (now - m_purchase->since < PURCHASE_WAIT_SEC) return true;
        refusePurchase();
        return false;
    }
    void refusePurchase() {
        ++figures.purchasesRefused;
        auto& user = app::UserData::getInstance();
        const auto onServer = server->userRecord(user.getGameUUID());
        std::cout << "[ whole game ] the stand-in refused " << m_purchase->what << " (the player holds "
                  << user.getDiamondCoin() << " diamonds, the stand-in "
                  << (onServer ? onServer->get("userInfo").get("gold_coin").asNumber() : -1) << ", "
                  << user.getSyncCommandList().size() << " commands queued)" << std::endl;
        if (m_purchase->what == "lives") --livesBought;
        else if (m_purchase->what == "a booster") --boostersBought;
        else --movesBought;
        m_purchase.reset();
    }
    /// Once the purchase's popup has gone: the diamonds paid once, the stand-in asked once.
    void checkPurchase() {
        if (!m_purchase) return;
        if (auto from = m_purchase->from.lock(); from && from->getParent()) return;
        auto& user = app::UserData::getInstance();
        EXPECT_EQ(server->receivedActions(m_purchase->command).size(), m_purchase->receivedBefore + 1)
            << m_purchase->what << " reached the stand-in once";
        // Refused (nothing paid): tried again on a later occasion.
        if (user.getDiamondCoin() == m_purchase->diamondsBefore) return refusePurchase();
        const Purchase bought = *m_purchase;
        m_purchase.reset();
        const auto onServer = server->userRecord(user.getGameUUID());
        EXPECT_EQ(user.getDiamondCoin(), bought.diamondsBefore - bought.price)
            << bought.what << " paid once (the stand-in holds "
            << (onServer ? onServer->get("userInfo").get("gold_coin").asNumber() : -1) << " diamonds, "
            << user.getSyncCommandList().size() << " commands queued)";
        if (bought.what == "a booster") {
            EXPECT_GT(user.getItemAmount(engine::Value(double(m_boosterId))), bought.boostersBefore) << "the booster came";
        }
        if (bought.what == "lives") {
            EXPECT_EQ(user.getLife(), user.getUserMaxLife()) << "every life came";
        }
    }

    /// Levels won until `stars` are at hand, at least one (a player goes to play between quests).
    void winLevelsFor(int stars) {
        for (bool first = true; first || garden->getStarNum() < stars; first = false)
            ASSERT_NO_FATAL_FAILURE(winOneLevel());
    }

    /// The game started as the platform starts it, nothing tapped yet.
    void startApp() {
        m_levelBot.reset();
        m_start.reset();
        m_start = std::make_unique<app::MyApp>();
        m_start->run();
    }
    /// The game ends in-process, and a new process over the same folder is ready to start.
    void endGame() {
        m_levelBot.reset();
        m_start.reset();
        director->replaceScene(engine::Scene::create());
        step(0.f);
        restartOverTheSameFolder();
        useTheGamesFlowerOrder();
        onNewProcess();
    }
    /// Called once a new process stands, before its start: a run's own settings of the game.
    virtual void onNewProcess() {}
    /// The game ends in-process and starts again over the same folder; nothing earned is lost
    /// and nothing granted twice.
    void restartHere(bool nextMorning = false) {
        auto& before = app::UserData::getInstance();
        const int top = before.getCurrentTopLevel(), stars = before.getCurrentStar();
        const int spent = garden->getStarNum();
        const std::string shop = before.getShopName();
        endGame();
        ++figures.restarts;
        // Started again the next morning (UTC), as after a night away.
        if (nextMorning) now = (std::floor(now / 86400.0) + 1.0) * 86400.0 + 9 * 3600.0;
        m_serverClock = static_cast<int64_t>(now);  // the login's day is the morning's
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
                // A tutorial the quest's end raised is followed first: it comes on that end only.
                if (playTutorials) {
                    ASSERT_NO_FATAL_FAILURE(settleGarden("the garden before a restart"));
                }
                const bool nextDay = std::find(nextDayAfter.begin(), nextDayAfter.end(), int(played.size())) !=
                                     nextDayAfter.end();
                ASSERT_NO_FATAL_FAILURE(restartHere(nextDay));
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
                  << " plays (" << figures.levelsLost << " lost, " << figures.livesWaited << " waits for a life), "
                  << figures.quests << " quests, " << gameDays() << " game days, " << figures.restarts
                  << " restarts, " << figures.purchasesRefused << " purchases refused, " << errors.size()
                  << " [error] lines, " << seconds << " s, peak memory "
                  << usage.ru_maxrss / 1024 << " MB, median switch garden->level " << median(figures.toLevelMs)
                  << " ms (" << figures.toLevelMs.size() << "), level->garden " << median(figures.toGardenMs) << " ms ("
                  << figures.toGardenMs.size() << ")" << std::endl;
        RecordProperty("seconds", std::to_string(seconds));
    }
    /// Game days the run saw: the UTC dates of the record's clock from its start.
    [[nodiscard]] int gameDays() const { return 1 + int(std::floor(now / 86400.0) - std::floor(START_SEC / 86400.0)); }

    // What the road takes beyond levels and quests; each set before SetUp (in the run's constructor).
    bool playTutorials = false;  // every tutorial followed as it comes, none marked seen
    bool signDaily = false;      // the daily sign-in claimed as it shows
    bool serveOrders = false;    // flower orders filled from the stock (the guided first visit's)
    std::vector<int> nextDayAfter;  // the restarts after these quests start the next morning
    int loseEvery = 0;            // every n-th play given up on purpose (0: none)
    int drainEvery = 0;           // from every n-th play, plays given up until no life is left
    bool takeOutOfLives = false;  // out of lives: the refill box, lives waited for or bought once
    bool buyInLevels = false;     // a booster bought in its shop and moves in the offer, once each
    std::map<std::string, int> signsByDay;  // the game's day key -> sign-ins claimed
    [[nodiscard]] int dailySigns() const {
        int all = 0;
        for (const auto& [day, signs] : signsByDay) all += signs;
        return all;
    }
    std::set<std::string> gardenDays;       // the days the bot stood in the garden, the sign-in open
    int ordersFilled = 0;
    int livesBought = 0;
    int boostersBought = 0;
    int movesBought = 0;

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
    static constexpr double PURCHASE_WAIT_SEC = 60.0;  // of game time, for a purchase's reply
    int m_handWaits = 0;
    bool m_visitBusy = false;         // a box or a tutorial showed on this garden visit
    bool m_visitOffered = false;      // the sign-in showed on it
    bool m_signButtonTapped = false;  // its button, once a visit
    std::atomic<int64_t> m_serverClock{0};  // the stand-in's now, read on its thread
    int m_playsSeen = 0;
    bool m_bvDailyAsked = false;
    bool m_draining = false;  // plays given up until the lives are out
    int m_lostLevel = 0, m_lostInARow = 0;
    int m_boosterId = 0;
    double m_boosterPrice = 0;  // what the booster shop asked
    const app::PopupView* m_refillSeen = nullptr;  // the refill box being waited out
    std::optional<Purchase> m_purchase;  // looks at a tutorial step whose hand has not shown  // 1: from a level, 2: from the garden
};

}  // namespace whole_game
