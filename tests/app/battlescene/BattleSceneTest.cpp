// The level scene: its set-up and placement, what it makes of the board's
// reports (the moves, the five-moves hint, the targets), the tutorials' hooks,
// the back key, the way back to the garden, its music, and a level whose board
// does not load.
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/battlescene/BattleScene.h"
#include "app/garden/GardenManager.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/LoadingLayer.h"
#include "app/ModuleRegistry.h"
#include "app/SceneRoads.h"
#include "app/battlescene/BattleUI.h"
#include "app/battlescene/BottomLayer.h"
#include "app/battlescene/TopLayer.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"

namespace {

using app::BattleScene;

using level_test::StandIn;

class BattleSceneTest : public level_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // Stand-ins for the scenes the level leaves for, keeping their arguments.
        for (const char* name : {app::LoadingScene::GARDEN_SCENE, app::TEMP_WORLD_MAP_SCENE})
            app::ModuleRegistry::getInstance().replaceScene(name, [this, name](const engine::Value& args) {
                // Arguments are numbered from 1, so this is the first one handed to the scene, the
                // table the tests look into later.
                left.push_back({name, args.get(1.0)});
                auto stand = std::make_shared<StandIn>();
                stand->setName(name);
                return stand;
            });
        // These boxes keep what they were opened with, which lets a test read the flags and press
        // a button by calling its callback.
        testing_support::registerRecordingBoxes({"ExitTipPanel", "TipBox", "ChapterPreparePanel"});
        app::UserData::getInstance().updateLevelStar(40, 1);  // both boosters unlocked
    }
    void finishSwitch() { level_test::finishSwitch(*this); }
    // Fetched through the HUD's bottom bar, so it is the very button that the hint shakes and the
    // tutorial points at.
    static std::shared_ptr<app::UIButton> booster(BattleScene& scene, int id) {
        return scene.world().battleUI()->bottomLayer()->button(id);
    }

    struct Left {
        std::string scene;
        engine::Value params;
    };
    // Departures in order. Tests that leave several times clear it on each pass so that a size of
    // 1 keeps its meaning.
    std::vector<Left> left;
};

TEST_F(BattleSceneTest, TheSceneHoldsItsLevelsPartsAndPlacesTheBoardRightOfTheHud) {
    auto scene = runLevel(12);  // 9 x 9: as tall as 837 points
    auto& world = scene->world();
    ASSERT_TRUE(world.battleBoard()->isLoaded());
    EXPECT_EQ(world.battleBoard()->getParent(), world.battleBoardNode().get());
    EXPECT_EQ(world.settingLayer()->getParent(), world.battleUI().get());
    ASSERT_TRUE(scene->getChildByName(BattleScene::PROP_NODE));
    EXPECT_EQ(scene->bg()->getLocalZOrder(), 0);
    EXPECT_EQ(world.battleBoardNode()->getLocalZOrder(), 1);

    // The wider side is brought to 700 points: 700 / 837 is about 0.836. Half the scaled board is
    // then 350, which puts the origin at 834 - 350 = 484 across and 375 - 350 = 25 up.
    const float scale = 700.f / (9 * 93.f);
    EXPECT_FLOAT_EQ(scene->boardScale(), scale);
    const engine::Vec2 origin = scene->boardOrigin();
    EXPECT_NEAR(origin.x + 9 * 93.f * scale / 2, 1334.f - 500.f, 0.01f);
    EXPECT_NEAR(origin.y + 9 * 93.f * scale / 2, 375.f, 0.01f);
    // The tutorials' cell centres are the board's own.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{4, 2}, std::pair{8, 8}}) {
        // The scene works out cell centres on its own, so they are held against the board's. The
        // two corners show a wrong scale or offset, and cell (4, 2), with unequal coordinates,
        // would show swapped axes.
        const engine::Vec2 mine = scene->getGridPos(x, y), board = world.battleBoard()->getCellWorldCentre(x, y);
        EXPECT_NEAR(mine.x, board.x, 0.01f);
        EXPECT_NEAR(mine.y, board.y, 0.01f);
    }

    // The play record and the level in progress.
    EXPECT_EQ(world.play().useSteps, 25);
    EXPECT_EQ(scene->getStepNumber(), 25) << "moves left count from the start";
    EXPECT_EQ(world.play().gotTargets.size(), 4u);
    // The level in progress is kept in the user record; a board that fails to load sets it back to
    // 0.
    EXPECT_EQ(app::UserData::getInstance().getLevelCommand().get("level").asNumber(), 12);
    EXPECT_EQ(app::UserData::getInstance().getBattleType(), "normal");
    EXPECT_EQ(trackerEvents("level_start").size(), 1u);
    EXPECT_EQ(trackerEvents("level_start")[0]["params"]["level"], 12);
    EXPECT_EQ(app::runningLevelScene(), scene.get());
}

TEST_F(BattleSceneTest, AWideScreenScalesTheBoardByItsHeightAndLiftsIt) {
    // Has to come before runLevel, because the scene takes its scale and origin from the screen as
    // it is set up.
    director->setFrameSize({2200, 1000});
    const float height = director->getVisibleSize().height;
    auto scene = runLevel(2);  // 8 x 8: 744 points, taller than the 700 of the area
    // Fits the 744 points into 700 and then follows the screen height. For a visible height of 750
    // that would be about 0.941 * 0.9 = 0.847.
    const float scale = 700.f / 744.f * (height / 750.f * 0.9f);
    EXPECT_FLOAT_EQ(scene->boardScale(), scale);
    // The scaled board is centred in the visible height first and then raised by the lift, so the
    // lift itself is not scaled.
    EXPECT_NEAR(scene->boardOrigin().y, (height - 8 * 93.f * scale) / 2 + BattleScene::WIDE_LIFT, 0.01f);
}

TEST_F(BattleSceneTest, TheFiveMovesHintShakesTheSingleBoosterOnceInTheScenesLife) {
    auto scene = runLevel(2);
    passCard();
    auto single = booster(*scene, app::USER_PROP_SINGLE);
    scene->setStepNumber("6");
    EXPECT_FALSE(scene->hintStarted());
    // Five is the limit: 6 leaves the hint off and 5 starts it.
    scene->setStepNumber("5");
    ASSERT_TRUE(single->getActionByTag(app::BottomLayer::HINT_ACTION_TAG));
    int shakes = 0;
    for (int i = 0; i < 10; ++i) {
        advance(BattleScene::HINT_INTERVAL_SEC);
        // Adds 1 when a shake is running at the end of this interval and 0 when not. At 70 in 100
        // about seven of the ten are expected, and the bounds accept 3 to 9.
        shakes += single->getActionByTag(BattleScene::HINT_SHAKE_TAG) != nullptr;
    }
    EXPECT_GT(shakes, 2);
    EXPECT_LT(shakes, 10) << "about 70 in 100 intervals shake";

    const engine::Vec2 rest = single->getPosition();
    // Going above five stops the hint, and the button must be left where it stood and not
    // displaced by a shake that was cut off.
    scene->setStepNumber("6");  // bought moves
    EXPECT_FALSE(single->getActionByTag(app::BottomLayer::HINT_ACTION_TAG));
    EXPECT_EQ(single->getPosition(), rest);
    scene->setStepNumber("5");
    EXPECT_FALSE(single->getActionByTag(app::BottomLayer::HINT_ACTION_TAG)) << "once in the scene's life";
    EXPECT_EQ(userLogsWithCode(8005), 1) << "sent once, from the second report on";
}

TEST_F(BattleSceneTest, TheHintLooksForTheWaterCannonWithAnEggTargetAndPassesOverABoosterOffTheBar) {
    auto scene = runLevel(3);  // an egg target; the water cannon is not on the bar
    // With an egg target the hint wants the water cannon, and there is no falling back on another
    // booster when it is missing from the bar.
    EXPECT_EQ(scene->hintButton(), nullptr);
    scene->setStepNumber("5");
    // The hint counts as started even with no button to shake, so its one chance in the scene's
    // life is used up here too.
    EXPECT_TRUE(scene->hintStarted());
    EXPECT_FALSE(booster(*scene, app::USER_PROP_SINGLE)->getActionByTag(app::BottomLayer::HINT_ACTION_TAG));
}

TEST_F(BattleSceneTest, AfterTheWinTheHudStillCountsTheMovesDownButTheSceneKeepsItsMovesLeft) {
    auto scene = runLevel(2);
    passCard();
    scene->setStepNumber("9");
    send("WIN");
    // Three moves would start the hint during play. After the win the number goes to the HUD label
    // alone: the scene keeps the 9 and no hint begins.
    scene->setStepNumber("3");
    EXPECT_EQ(scene->getStepNumber(), 9);
    EXPECT_EQ(scene->world().battleUI()->topLayer()->step1()->getString(), "3");
    EXPECT_FALSE(scene->hintStarted());
}

TEST_F(BattleSceneTest, PigsOutOfBubblesMarkTheBubblesComplete) {
    auto scene = runLevel(5);  // pigs 3, bubbles 4
    // A reference into the play record, so the later setTargets calls show through it without
    // fetching it again. Entry 0 is the pigs and entry 1 the bubbles.
    const auto& got = scene->world().play().gotTargets;
    // The third number of the pig report names the bubbles as related. With 2 of 3 pigs the
    // bubbles stay open.
    scene->setTargets({{app::BLOCK_TYPE_PIG, 2, app::BLOCK_TYPE_BUBBLE, 0}, {app::BLOCK_TYPE_BUBBLE, 1, app::BLOCK_TYPE_PIG, 0}});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].value, 2);
    EXPECT_EQ(got[1].isComplete, 0);
    // The third pig completes its target and marks the bubbles complete as well, though 1 of 4 was
    // collected. Their value keeps its 1, since this report does not mention them.
    scene->setTargets({{app::BLOCK_TYPE_PIG, 3, app::BLOCK_TYPE_BUBBLE, 0}});
    EXPECT_EQ(got[1].isComplete, 1);
    EXPECT_EQ(got[1].value, 1);
    // Without the relation nothing is marked.
    auto plain = runLevel(5);
    plain->setTargets({{app::BLOCK_TYPE_PIG, 3, 0, 0}, {app::BLOCK_TYPE_BUBBLE, 1, 0, 0}});
    EXPECT_EQ(plain->world().play().gotTargets[1].isComplete, 0);
}

TEST_F(BattleSceneTest, TheBackKeyWaitsForTutorialsGoesToPopupsThenTheSettingsThenAsksToQuit) {
    auto scene = runLevel(2);
    passCard();
    auto& user = app::UserData::getInstance();
    const auto& bar = scene->world().settingLayer();

    // While a tutorial shows, the key does nothing at all: neither the settings nor the quit panel
    // may open.
    user.isShowGuide = true;
    scene->onKeyback();
    EXPECT_FALSE(bar->showSettingItems());
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ExitTipPanel"));
    user.isShowGuide = false;

    // An open popup takes the key for itself. It closes, and the same press must not go on to ask
    // about quitting.
    app::AdministrateFrame::getInstance()->newBox("TipBox", scene);
    scene->onKeyback();
    advance(1.f);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("TipBox"));
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ExitTipPanel"));

    // Opens the settings items, so the next press of the key closes them; with nothing left open,
    // the press after that reaches the quit panel.
    bar->settingCallback();
    scene->onKeyback();
    EXPECT_FALSE(bar->showSettingItems());

    scene->onKeyback();
    // The cast gives null when the box is missing or of another kind, and the ASSERT then stops
    // the test before its parameters are read. Parameter 1 is the callback for quitting, parameter
    // 2 the dig flag.
    auto exit = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("ExitTipPanel"));
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->params.get(2.0).asBool()) << "not a dig level";
    // Quitting a normal level ends it as a fail: the retry panel follows.
    EXPECT_TRUE(app::PopupCallbacks::call(exit->params.get(1.0), engine::Value::table()));
    // The retry panel follows after this delay, and the extra 0.05 s carries the clock past it.
    advance(BattleScene::FAIL_LEAVE_SEC + 0.05f);
    auto retry = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("ChapterPreparePanel"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->params.get("isRetry").asBool());
    // The player is still on the level: the panel opens over this scene and no switch was made.
    EXPECT_TRUE(left.empty());
}

TEST_F(BattleSceneTest, QuittingADigLevelReturnsToTheDigMission) {
    auto scene = runLevel(1, "dig");
    scene->onKeyback();
    auto exit = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("ExitTipPanel"));
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->params.get(2.0).asBool());
    EXPECT_EQ(app::UserData::getInstance().getBattleType(), "dig");
    EXPECT_TRUE(app::UserData::getInstance().showNextlevel);
    // Quitting a dig level skips the retry panel and leaves directly, so the departure can be read
    // as soon as the switch is finished.
    app::PopupCallbacks::call(exit->params.get(1.0), engine::Value::table());
    finishSwitch();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].params.get("popDailymission").asBool());
}

TEST_F(BattleSceneTest, TheWayBackLeadsToTheLevelBrowserUnderHouseDebugAndOpensTheAlbumAfterAnAlbumLevel) {
    struct Case {
        const char* name;
        const char* mode;
        bool houseDebug;
        const char* scene;
        bool popAlbum;
    } const cases[] = {{"normal", "normal", false, app::LoadingScene::GARDEN_SCENE, false},
                       {"house debug", "normal", true, app::TEMP_WORLD_MAP_SCENE, false},
                       {"album", "album", false, app::LoadingScene::GARDEN_SCENE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        left.clear();
        // A global switch, set on every pass so that the album row does not inherit the true of
        // the row before it.
        app::gameState().IsOpenHouseDebug = c.houseDebug;
        auto scene = runLevel(1, c.mode);
        engine::Value params = engine::Value::table();
        params.set("isNormalWin", false);
        scene->runGardenScene(params);
        finishSwitch();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].scene, c.scene);
        // These arguments belong to the garden. The way to the level browser is checked by its
        // scene name alone.
        if (!c.houseDebug) {
            EXPECT_EQ(left[0].params.get("popAlbum").asBool(), c.popAlbum);
            // After an album level its number, here 1, goes along with the request to open the
            // album; after a normal level it is 0.
            EXPECT_EQ(left[0].params.get("level").asNumber(), c.popAlbum ? 1 : 0);
            // Leaving an album level also puts the map factory's mode back, or the next level
            // would be looked up as an album one.
            EXPECT_EQ(app::MapFactory::getInstance()->getMode(), "normal");
        }
    }
}

TEST_F(BattleSceneTest, EachChapterHasItsMusic) {
    const std::vector<std::vector<std::string>> music = {
        {"ingame_mightymountain", "amb_mightymountain_ingame"}, {"ingame_beach"}, {"ingame_desert"},
        {"ingame_magic_swamp"}, {"ingame_pigcity"}, {"ingame_garden"}, {"ingame_christmasvillage"}, {"ingame_space"}};
    for (size_t i = 0; i < music.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Chapters count from 1 and the table from 0. The second value is an ambient track and may
        // be null, so it joins the list just when it is there; in this table that is chapter 1.
        const auto [track, ambient] = app::BattleScene::musicOf(static_cast<int>(i + 1));
        std::vector<std::string> tracks{track};
        if (ambient) tracks.emplace_back(ambient);
        EXPECT_EQ(tracks, music[i]);
    }

    // The level plays the music of the garden model's current chapter.
    auto garden = std::make_shared<app::GardenManager>();
    // The garden model must be plugged in before the level runs, since the scene picks background
    // and music from its current chapter while it is set up.
    game().plugSeams({.gardenModel = garden});
    auto* sound = velk::SoundPlayer::getInstance();
    // Drops whatever was played earlier, so the tracks collected below belong to this level.
    sound->clearRecord();
    auto scene = runLevel(2);
    EXPECT_EQ(scene->bgIndex(), garden->getCurChapterId());
    advance(0.1f);  // an ambient follows its main track, at once for one of unknown length
    std::vector<std::string> started;
    for (const auto& r : sound->getRecord())
        if (r.kind == velk::SoundPlayer::RecordKind::MusicStarted) started.push_back(r.id);
    EXPECT_EQ(started, music[static_cast<size_t>(garden->getCurChapterId() - 1)]);
}

TEST_F(BattleSceneTest, ALevelTutorialIsAskedForWhenPlayStartsButNotOnDigOrAlbumLevels) {
    auto& guides = app::GardenGuideManager::getInstance();
    auto scene = runLevel(7);
    // The tutorial is asked for when play starts, so before the card has gone there would be no
    // layer to find.
    passCard();
    auto shown = guides.getCurrentGuideLayer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tag(), "level_7");
    EXPECT_EQ(shown->getParent(), scene.get());
    auto single = booster(*scene, app::USER_PROP_SINGLE);
    // A node's position is relative to its parent, while the tutorial points in world coordinates,
    // so the button's place is converted before comparing.
    const engine::Vec2 at = single->getParent()->convertToWorldSpace(single->getPosition());
    const auto& second = shown->config().actions.at(1);
    // Both places are optional. They are checked here because the next two lines read through
    // them.
    ASSERT_TRUE(second.holePos && second.fingerPos);
    EXPECT_NEAR(second.holePos->x, at.x, 1e-3);
    EXPECT_NEAR(second.fingerPos->y, at.y, 1e-3);

    for (const char* mode : {"dig", "album"}) {
        SCOPED_TRACE(mode);
        auto other = runLevel(1, mode);
        passCard();
        // Shows that play has begun, the moment a tutorial would be asked for; without this the
        // missing layer below could just mean it was too early.
        EXPECT_TRUE(level_test::LevelSceneTest::started(*other->world().battleBoard()));
        EXPECT_FALSE(other->getChildByName(app::GardenGuideLayer::NODE_NAME));
        EXPECT_FALSE(guides.getGuideStatus());
    }
}

TEST_F(BattleSceneTest, TheSettingsBarWorksBeforeTheFirstMoveAndClearsTheTutorialStateWord) {
    app::GardenGuideManager::getInstance().completeGuide("level_2");  // its tutorial would take the taps
    auto scene = runLevel(2);
    passCard();
    // Set after play has started, so the word is there when the tap comes and its disappearance
    // can be laid to opening the settings.
    app::gameState().GUideCurrSate = "run";
    const auto& bar = scene->world().settingLayer();
    testing_support::tapPoint(bar->settingBtn()->getPosition());
    EXPECT_TRUE(bar->showSettingItems());
    EXPECT_EQ(app::gameState().GUideCurrSate, "");
}

TEST_F(BattleSceneTest, TheBackgroundChangesOnATapOfTheMovesBoxWithItsSwitch) {
    // The override is in place before the scene runs, and anything but an empty answer from it
    // stops the test.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isChangeBG", "true"));
    app::GardenGuideManager::getInstance().completeGuide("level_2");  // its tutorial would take the taps
    auto scene = runLevel(2);
    passCard();
    const auto& box = scene->world().battleUI()->topLayer()->stepBg();
    // Seven taps go once round the backgrounds: 2 up to 7, then back to 1. An index beyond 7 must
    // not occur.
    for (int expected : {2, 3, 4, 5, 6, 7, 1}) {
        advance(0.25f);
        testing_support::tapNode(*box);
        EXPECT_EQ(scene->bgIndex(), expected);
    }
}

TEST_F(BattleSceneTest, ABoardThatDoesNotLoadLeavesAtOnceAndGivesBackWhatTheStartSpent) {
    auto& user = app::UserData::getInstance();
    auto& state = app::gameState();
    state.selectMoves = state.selectBomb = state.selectWaterCannon = 1;
    for (int id : {app::USER_PROP_ADDSTEP, app::USER_PROP_ADDBOMB, app::USER_PROP_COLUMN}) user.updateItemAmount(id, 2);
    // The amount after the start panel took its life. Giving it back makes 3, and the flag on the
    // next line is what tells the scene that there is one to return.
    user.setLife(2);
    state.lifeSpentForLevel = true;  // the start panel took one
    // This level's board does not load, so its boosters, life and level in progress are all undone
    // during set-up, before the switch is finished.
    auto scene = runLevel(13);
    EXPECT_FALSE(scene->world().battleBoard()->isLoaded());
    for (int id : {app::USER_PROP_ADDSTEP, app::USER_PROP_ADDBOMB, app::USER_PROP_COLUMN}) EXPECT_EQ(user.getItemAmount(id), 2);
    EXPECT_TRUE(user.getCurrentPreProp().textMembers().empty());
    EXPECT_EQ(user.getLevelCommand().get("level").asNumber(), 0);
    EXPECT_EQ(user.getLife(), 3);
    EXPECT_FALSE(state.lifeSpentForLevel);
    finishSwitch();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].scene, app::LoadingScene::GARDEN_SCENE);
    // Checked for its type as well, because a parameter that was never set could also read as
    // false.
    EXPECT_TRUE(left[0].params.get("isNormalWin").isBool());
    EXPECT_FALSE(left[0].params.get("isNormalWin").asBool());
    EXPECT_TRUE(log.contains("did not load"));

    // A level that loads keeps the start panel's life.
    state.lifeSpentForLevel = true;
    runLevel(2);
    // Still the 3 from the refund above: a level that loads returns nothing. It clears the flag
    // all the same, so this life cannot be given back later.
    EXPECT_EQ(user.getLife(), 3);
    EXPECT_FALSE(state.lifeSpentForLevel);
}

TEST_F(BattleSceneTest, TheRecordHandedToTheSceneKeepsTheLevelFilesOwnJson) {
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels", true);
    std::string why;
    const auto file = app::MapFactory::readLevelFile("flower3/common/map-1.json", why);
    ASSERT_TRUE(file);
    // Makes sure the fixture still contains a null, the detail that the comparison of the two
    // texts below is meant to carry through.
    ASSERT_NE(file->toJson().find("null"), std::string::npos);
    ASSERT_TRUE(app::switchToLevel(*file));
    // What is handed over is the record table, yet the text that comes back equals the file's own,
    // so the link from record to file has survived the handover.
    EXPECT_EQ(app::takeLevelRecord(file->record()).toJson(), file->toJson());
    // Any other table is a record of its own, without a file behind it.
    engine::Value table = engine::Value::table();
    table.set("step", 9);
    const app::LevelData bare = app::takeLevelRecord(table);
    EXPECT_EQ(bare.step(), 9);
    // The text is built from the table's single member, with no defaults added and nothing left
    // over from the file taken just before.
    EXPECT_EQ(bare.toJson(), R"({"step":9})");
}

}  // namespace
