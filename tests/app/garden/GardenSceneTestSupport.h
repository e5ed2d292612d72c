// The garden scene on the fixture chapter of tests/fixtures/garden/scene: the
// garden model plugged with fakes of the seams the scene reaches (the game
// server), an element host for the scenes' worlds that
// makes fake characters, empty resource profiles for the switcher, and
// helpers to write the garden saves and to enter the garden.
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/data/DataClock.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "app/garden/base/ElementHost.h"
#include "app/garden/base/ElementManager.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"

namespace garden_test {

/// Every building part loaded; characters are fakes.
class SceneElementHost : public app::ElementHost {
public:
    [[nodiscard]] int getOpenChapterId() const override { return 1; }
    [[nodiscard]] bool checkBuildLoad(const std::string&) const override { return true; }
    [[nodiscard]] std::shared_ptr<app::GardenCharacter> createBird(const std::string&) override {
        return std::make_shared<testing_support::FakeCharacter>();
    }
    bool runBuildEffect(const std::string&, const std::vector<std::shared_ptr<app::BaseElement>>&,
                        std::function<void()>) override {
        return false;
    }
};

/// A whole game in the fixture garden (a test registered on the stand-in): the game's clock runs with
/// the frames, the fixture's chapter on the search path, empty scene profiles, garden scenes the
/// switcher builds with the fixture's element host, and a fresh garden model plugged in beside the
/// game's other seams; returns that model.
inline std::shared_ptr<app::GardenManager> useFixtureGarden(app::Game& game) {
    app::data::clock::setSourceForTests(nullptr);
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/scene", true);
    app::utils::setLanguage("en");
    app::LoadingScene::setSceneProfiles({{app::LoadingScene::START_SCENE, {}},
                                         {app::LoadingScene::GARDEN_SCENE, {}},
                                         {app::LoadingScene::BATTLE_SCENE, {}}});
    app::GardenManager::setIsFirstEnterGarden(false);
    game.modules().replaceScene(app::LoadingScene::GARDEN_SCENE, [](const engine::Value& args) {
        return app::GardenScene::create(args.get(1.0), [](app::GardenWorld& world) {
            world.elements().setHost(std::make_shared<SceneElementHost>());
        });
    });
    auto garden = std::make_shared<app::GardenManager>();
    auto seams = game.seams();
    seams.gardenModel = garden;
    game.plugSeams(std::move(seams));
    garden->init();
    return garden;
}

class GardenSceneTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/scene", true);
        app::utils::setLanguage("en");
        app::UserData::getInstance().setGameUUID("account-a");
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::START_SCENE, {}},
                                             {app::LoadingScene::GARDEN_SCENE, {}},
                                             {app::LoadingScene::BATTLE_SCENE, {}}});
        app::GardenManager::setIsFirstEnterGarden(false);
        // Garden scenes the switcher builds get the fixture's host too.
        game().modules().replaceScene(app::LoadingScene::GARDEN_SCENE, [this](const engine::Value& args) {
            return app::GardenScene::create(args.get(1.0), prepareWorld());
        });
        plug();
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }

    /// A fresh garden model and the fakes, plugged and loaded.
    void plug() {
        garden = std::make_shared<app::GardenManager>();
        game().plugSeams({.gameServer = server, .gardenModel = garden});
        garden->init();
    }
    /// What each new garden scene's world gets first: the element host of the test (none: the game's).
    [[nodiscard]] app::GardenScene::WorldPreparation prepareWorld() const {
        return [host = elementHost](app::GardenWorld& world) {
            if (host) world.elements().setHost(host);
        };
    }
    void writeSave(const char* name, const std::string& json) const { std::ofstream(writable(name)) << json; }
    /// Saved friends with dealt pig counts ({accountId: counts JSON}), dealt now.
    static void dealtFriends(const std::vector<std::pair<std::string, std::string>>& counts) {
        engine::Value list = engine::Value::array();
        for (const auto& [id, cfg] : counts) {
            engine::Value f = engine::Value::table();
            f.set("accountId", id);
            f.set("name", "name of " + id);
            f.set("avatarImg", "#avatar_2.png");
            f.set("level", 7);
            f.set("banishPigCfg", engine::Value::parseJsonOrThrow(cfg));
            list.push(std::move(f));
        }
        app::UserData::getInstance().setBanishPigDeal(list, app::utils::now());
    }
    /// The fixture's own garden: every chapter-1 quest in a saved state.
    void writeFixtureSaves() const {
        writeSave(app::GardenManager::QUEST_SAVE, R"({
            "ch1_setup": {"state": "init"},
            "ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1},
            "ch1_decor": {"state": "complete", "step": "opt_b", "initStoryPlay": 1},
            "ch1_sign": {"state": "init", "initStoryPlay": 1},
            "ch1_timed": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1}})");
    }
    /// Switches into the garden from the running scene and lets the curtain finish.
    std::shared_ptr<app::GardenScene> enterThroughSwitcher(const engine::Value& args = engine::Value::array()) {
        EXPECT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE, args));
        advance(3.f);
        return std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
    }
    /// A garden scene run at once (no curtain).
    std::shared_ptr<app::GardenScene> enterDirectly(const engine::Value& params = {}) {
        auto garden = app::GardenScene::create(params, prepareWorld());
        director->replaceScene(garden);
        step(0.f);
        return garden;
    }
    /// The level-file locator on the fixture level sets, at that level of the default set.
    static void startLevelsOf(int level) {
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels", true);
        app::MapFactory::getInstance()->init();
        app::MapFactory::getInstance()->setLevel(level);
    }
    static app::ElementManager* elements() { return app::ElementManager::getInstance(); }
    static std::shared_ptr<testing_support::FakeCharacter> character(const std::string& id) {
        return std::dynamic_pointer_cast<testing_support::FakeCharacter>(elements()->getElement(id));
    }

    engine::LogCapture log;  // the fixture has no art and only one chapter
    std::shared_ptr<testing_support::FakeGameServer> server = std::make_shared<testing_support::FakeGameServer>();
    std::shared_ptr<app::GardenManager> garden;
    /// The element host of the scenes' worlds; nullptr for the game's own.
    std::shared_ptr<app::ElementHost> elementHost = std::make_shared<SceneElementHost>();
};

}  // namespace garden_test
