// The developer's level browser: its set list from "nameMap.csv", the level
// grid of a set in the mode on show, a level started at once and the way back
// with the level's garden parameters.
#include "app/TempWorldMap.h"

#include <gtest/gtest.h>

#include "app/LoadingLayer.h"
#include "app/ModuleRegistry.h"
#include "app/SceneRoads.h"
#include "app/battlescene/BattleScene.h"
#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/utils/VelkDebug.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Scheduler.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "velk/GameConfig.h"

namespace {

using app::TempWorldMap;

using level_test::StandIn;

class TempWorldMapTest : public level_test::LevelSceneTest {
protected:
    // The base set-up runs first, because it provides the director and the search paths that the
    // lines below and the tests build on.
    void SetUp() override {
        LevelSceneTest::SetUp();
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
        // The scenes these tests switch among get empty profiles, so a switch has no resources to
        // wait for. A scene added to a test needs its entry here too.
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::START_SCENE, {}},
                                             {app::LoadingScene::GARDEN_SCENE, {}},
                                             {app::LoadingScene::BATTLE_SCENE, {}},
                                             {app::TEMP_WORLD_MAP_SCENE, {}}});
        app::ModuleRegistry::getInstance().replaceScene(app::LoadingScene::GARDEN_SCENE, [this](const engine::Value& args) {
            gardenArgs.push_back(args.get(1.0));
            return std::make_shared<StandIn>();
        });
    }
    // Call this before TempWorldMap::create, which already reads the name map and builds the set
    // list.
    void useSetFixtures() {
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/devtools/sets", true);
    }
    // Gives null while a scene of another type runs. Fetch it again after each switch, since a
    // pointer kept from before still holds the old browser.
    std::shared_ptr<TempWorldMap> browser() const {
        return std::dynamic_pointer_cast<TempWorldMap>(director->getRunningScene());
    }
    /// A tap on a button, 0.3 s after the last (the buttons' gap).
    void tap(const std::shared_ptr<app::UIButton>& button) {
        // In a helper, ASSERT_TRUE leaves only tap: a null button is recorded as a failure and the
        // calling test goes on.
        ASSERT_TRUE(button);
        advance(0.3f);
        EXPECT_TRUE(button->activate());
    }
    // Needs the browser to be the running scene, as the result of browser() is used unchecked.
    std::shared_ptr<app::UIButton> button(const std::string& name) const {
        return std::dynamic_pointer_cast<app::UIButton>(browser()->getChildByName(name));
    }
    static std::shared_ptr<app::UIButton> setButton(const TempWorldMap& map, const std::string& name) {
        for (const auto& b : map.setList().buttons())
            if (b->getName() == name) return b;
        return nullptr;
    }
    // Levels count from 1 and buttons from 0, so level 12 is buttons[11]. A level outside the
    // grid, such as 0 or 15 of 14, gives null, which tap reports.
    static std::shared_ptr<app::UIButton> levelButton(const TempWorldMap& map, int level) {
        const auto& buttons = map.levelGrid().buttons();
        return level >= 1 && level <= static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(level - 1)] : nullptr;
    }

    std::vector<engine::Value> gardenArgs;
};

TEST_F(TempWorldMapTest, TheNameMapListsItsSetsInFileOrder) {
    struct Case {
        const char* text;
        // The leading "begin" is not a set, and a trailing comma adds no empty name: "begin,A,B,"
        // and "begin,A,B" both give A and B.
        std::vector<std::string> names;
    } const cases[] = {{"begin,A,B,", {"A", "B"}}, {"begin,", {}}, {"begin,A,B", {"A", "B"}}, {"begin", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round overwrites the same file, so readNameMap has to read it anew; a remembered
        // first text would fail the second case.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(c.text, writable("names/nameMap.csv")));
        engine::FileUtils::getInstance()->addSearchPath(writable("names/"), true);
        EXPECT_EQ(TempWorldMap::readNameMap(), c.names);
    }
}

TEST_F(TempWorldMapTest, AnUnreadableDescriptorEndsTheSetListEvenBeforeASoundOne) {
    useSetFixtures();
    auto map = TempWorldMap::create(engine::Value::array());
    EXPECT_EQ(map->mapData(), (std::vector<std::string>{"Good", "Broken", "Third"}));
    // All three names are kept in mapData, but the buttons stop at "Broken", so "Third" gets none
    // although it could be read.
    ASSERT_EQ(map->setList().size(), 1);
    EXPECT_EQ(map->setList().buttons()[0]->getName(), "Good");
}

TEST_F(TempWorldMapTest, TheModeButtonLeavesTheGridAndTheNextChoiceUsesTheNewMode) {
    useSetFixtures();
    director->replaceScene(TempWorldMap::create(engine::Value::array()));
    // The step lets the director take up the new scene, so that browser() finds it.
    step(0.f);
    auto map = browser();
    ASSERT_TRUE(map);
    tap(setButton(*map, "Good"));
    EXPECT_EQ(map->levelGrid().size(), 3);
    EXPECT_EQ(map->mapLabel()->getString(), "Good");
    tap(button("mode"));
    EXPECT_EQ(map->mapMode(), "dig");
    EXPECT_EQ(map->levelGrid().size(), 3);  // not rebuilt
    tap(setButton(*map, "Good"));
    EXPECT_EQ(map->levelGrid().size(), 12);  // "12", a text
    EXPECT_EQ(map->maxLevel(), 12);
    // A nil count reads as 0 levels, not as an error.
    EXPECT_EQ(TempWorldMap::countOf(engine::Value()), 0);
}

TEST_F(TempWorldMapTest, UnderHouseDebugTheGardenRoadLeadsHereAndALevelStartsAndComesBack) {
    app::VelkDebug::run("debug");
    // The debug command sets this flag, and with it switchToGarden opens the browser in place of
    // the garden.
    ASSERT_TRUE(app::gameState().IsOpenHouseDebug);
    ASSERT_TRUE(app::switchToGarden(engine::Value()));  // the title's play road
    level_test::finishSwitch(*this);
    auto map = browser();
    ASSERT_TRUE(map);
    ASSERT_TRUE(setButton(*map, "Default"));
    tap(setButton(*map, "Default"));
    EXPECT_EQ(map->levelGrid().size(), 14);
    tap(levelButton(*map, 12));
    level_test::finishSwitch(*this);
    auto level = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
    ASSERT_TRUE(level);
    // The tapped level has to reach both the map factory and the player record.
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 12);
    EXPECT_EQ(app::UserData::getInstance().getClickLevel(), 12);

    // A recognisable parameter, followed from the level through the browser to the garden.
    engine::Value params = engine::Value::table();
    params.set("isNormalWin", true);
    level->runGardenScene(params);
    level_test::finishSwitch(*this);
    map = browser();
    ASSERT_TRUE(map);
    // Two garden roads have been taken by now, the title's and the level's, and both ended in the
    // browser.
    EXPECT_TRUE(gardenArgs.empty());
    tap(button("GardenScene"));
    level_test::finishSwitch(*this);
    ASSERT_EQ(gardenArgs.size(), 1u);
    // The browser kept the level's parameters and handed them on when its own garden button was
    // pressed.
    EXPECT_TRUE(gardenArgs[0].get("isNormalWin").asBool());
}

TEST_F(TempWorldMapTest, AccelerateFiveRunsTheWholeGameFasterUntilBrake) {
    director->replaceScene(TempWorldMap::create(engine::Value::array()));
    step(0.f);
    tap(button("ACCE-5"));
    // The scale sits on the director's scheduler, so it reaches whatever that scheduler drives.
    // The wait inside tap comes before the press and still runs at normal speed.
    EXPECT_EQ(director->getScheduler()->getTimeScale(), 5.f);
    app::VelkDebug::run("brake");
    EXPECT_EQ(director->getScheduler()->getTimeScale(), 1.f);
}

}  // namespace
