// The level scene on the fixture level set of tests/fixtures/levels/scene
// ("Default"): the locator on it, empty resource profiles for the switcher,
// the English texts, a seeded random source, and helpers to build a level's
// scene, play its target card, send the board's events and read what the
// level wrote (daily quests, analytics, user logs, sounds).
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/data/LogData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "velk/GameTracker.h"
#include "velk/RandomUtils.h"
#include "velk/SoundPlayer.h"
#include "velk/match3/Board.h"

namespace level_test {

/// The target card's length without pre-level boosters, in seconds.
inline constexpr float CARD_SEC =
    app::BattleBoard::CARD_DELAY_SEC + app::BattleBoard::CARD_IN_SEC + app::BattleBoard::CARD_STAY_SEC +
    app::BattleBoard::CARD_OUT_SEC;

/// Lets a switch that was asked for run to its next scene: the curtain's fade-in, the loads
/// (the skeletons load on a worker thread), the curtain's end.
template <typename Fixture>
void finishSwitch(Fixture& test) {
    test.advance(1.2f);
    EXPECT_TRUE(test.pump([] { return !app::LoadingScene::getInstance()->isLoading(); }));
    test.advance(2.f);
}

// A scene the level leaves for: it takes the curtain over and finishes it, as every scene does.
class StandIn : public engine::Scene {
public:
    void onEnter() override {
        engine::Scene::onEnter();
        if (auto curtain = app::LoadingLayer::current(); curtain && curtain->getParent())
            curtain->takeOverAndFinish(shared_from_this(), nullptr);
    }
};

/// The analytics events of that name in the tracker's file, in order.
inline std::vector<nlohmann::json> trackerEventsIn(const std::string& file, const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("name", "") == name) out.push_back(json);
    }
    return out;
}

class LevelSceneTest : public testing_support::AppTest {
public:
    using AppTest::advance;
    bool pump(const std::function<bool()>& done) { return pumpUntil(done); }

protected:
    void SetUp() override {
        AppTest::SetUp();
        useLevelFixtures();
    }

public:
    /// The fixture level set, the English texts, empty scene profiles, a seeded random source
    /// and the level's sounds (for fixtures that derive from another test base).
    static void useLevelFixtures() {
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels/scene", true);
        testing_support::useEnglishTexts();
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::START_SCENE, {}},
                                             {app::LoadingScene::GARDEN_SCENE, {}},
                                             {app::LoadingScene::BATTLE_SCENE, {}}});
        app::MapFactory::getInstance()->init();
        velk::RandomUtils::getInstance()->setSeed(7);
        loadSounds();
    }
    /// A sound table with the level's music and effects (their files are not there: silent).
    static void loadSounds() {
        nlohmann::json audio = nlohmann::json::object();
        for (const char* id : {"ingame_mightymountain", "amb_mightymountain_ingame", "ingame_beach", "ingame_desert",
                               "ingame_magic_swamp", "ingame_pigcity", "ingame_garden", "ingame_christmasvillage",
                               "ingame_space"})
            audio[id] = {"music", 1, 1, "", 0, 0, 0, {std::string("audio/") + id + ".ogg"}};
        for (const char* id : {"ui_show_target", "ui_hide_target", "bt_item_target_comp", "common_click", "common_menu"})
            audio[id] = {"effect", 1, 0, "", 0.5, 0, 0, {std::string("audio/") + id + ".ogg"}};
        ASSERT_TRUE(velk::SoundPlayer::getInstance()->init(nlohmann::json{{"audio", audio}}.dump(), false, false));
    }
    static void send(const std::string& name, const std::string& data = {}) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }

protected:
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }

    /// The fixture set's record of `level` in `mode`, the locator left on it.
    static app::LevelData record(int level, const std::string& mode = "normal") {
        auto* levels = app::MapFactory::getInstance();
        levels->setMapMode(mode);
        levels->setLevel(level);
        auto found = levels->getLevelData();
        EXPECT_TRUE(found) << "no fixture level " << level;
        return found ? *found : app::LevelData();
    }
    /// The level's scene run at once (no curtain): its target card begins.
    std::shared_ptr<app::BattleScene> runLevel(int level, const std::string& mode = "normal") {
        auto scene = app::BattleScene::create(record(level, mode));
        director->replaceScene(scene);
        step(0.f);
        return scene;
    }
    /// Plays the card to its end and lets the board's start play back.
    void passCard(float waits = 0.f) { advance(CARD_SEC + waits + 0.05f); }
    static bool started(const app::BattleBoard& board) {
        return board.model() && board.model()->status() == velk::match3::Status::Playing;
    }
    static double dailyQuest(int id) { return app::UserData::getInstance().getDailyQuestData(id); }
    static int userLogsWithCode(double code) {
        int n = 0;
        for (const auto& [key, action] : app::LogData::getInstance().getUserLogEntries().textMembers())
            if (action.get(3).asNumber() == code) ++n;
        return n;
    }
    /// The analytics events of that name, in order.
    [[nodiscard]] std::vector<nlohmann::json> trackerEvents(const std::string& name) const {
        return trackerEventsIn(writable(velk::GameTracker::FILE_NAME), name);
    }
    /// How often the sound effect `id` was started (or refused while switched off).
    static int soundsOf(const std::string& id) {
        int n = 0;
        for (const auto& r : velk::SoundPlayer::getInstance()->getRecord())
            n += r.id == id && (r.kind == velk::SoundPlayer::RecordKind::EffectStarted ||
                                r.kind == velk::SoundPlayer::RecordKind::Refused);
        return n;
    }

    engine::LogCapture log;
};

}  // namespace level_test
