// Another garden in place of the own on the real scene: a friend's garden
// empties the view and shows no characters, starts its banish-pig game only
// for an owner with pigs, is a second world that never writes over the own
// model or saves, and the own garden comes back whole; the new player's first
// level; and the development helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AdministrateFrame.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/GardenQuestCardLayer.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/data/MapFactory.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/event/banishpig/BanishPigLayer.h"
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/utils/utils.h"
#include "engine/nodes/DrawNode.h"
#include "engine/ui/ScrollView.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "velk/GameConfig.h"

namespace garden_test {
namespace {

using engine::Value;

// The fixture saves hold a complete ch1_shop and shown characters, while friendsGarden() has that
// shop at "init" and no birds. The two gardens therefore differ in elements the tests can look up:
// e_clean for the own one, e_dirt for the friend's.
class GardenSceneOtherGardenTest : public GardenSceneTest {
protected:
    // The saves are written before any test enters the scene, because entry builds the view from
    // them.
    void SetUp() override {
        GardenSceneTest::SetUp();
        writeFixtureSaves();
    }
    static Value friendsGarden() {
        return Value::parseJsonOrThrow(R"({"quests": {"ch1_shop": {"state": "init"}}, "birds": {}})");
    }
    // Counts the direct children of the scroll container that are talk bubbles; the cast gives
    // null for anything else, which adds 0. Bubbles hang on the container and not on their
    // characters, so removing a character does not by itself prove its bubble is gone.
    [[nodiscard]] int bubbles(const app::GardenScene& scene) const {
        int n = 0;
        for (const auto& child : scene.getScrollView()->getContainer()->getChildren())
            n += std::dynamic_pointer_cast<app::BirdTalkBubble>(child) != nullptr;
        return n;
    }
    // Counts the layers really attached to the scene instead of trusting friendGardenEventLayer:
    // that field holds one pointer, so it could not show a second layer or one left behind after a
    // reset.
    [[nodiscard]] static size_t banishLayers(const app::GardenScene& scene) {
        size_t n = 0;
        for (const auto& child : scene.getChildren()) n += std::dynamic_pointer_cast<app::BanishPigLayer>(child) != nullptr;
        return n;
    }
    // A failing ASSERT returns from this helper alone, and the calling test would run on; the
    // checks after the call would then fail in turn.
    static void developmentBuild() {
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
    }
};

TEST_F(GardenSceneOtherGardenTest, AFriendsGardenEmptiesTheViewStartsItsGameAndTheOwnComesBackWhole) {
    auto scene = enterDirectly();
    // Taken before the first swap and compared after both swaps, so a write to the own save in
    // either direction shows up.
    const auto ownSave = app::GardenManager::loadQuestFromDB();
    // These preconditions give the later absence checks their meaning: without a character, a
    // clean shop and a bubble to begin with, an emptied view would look the same as one that never
    // had them.
    ASSERT_TRUE(character("reza"));
    ASSERT_TRUE(elements()->getElement("e_clean"));  // the own shop is clean
    ASSERT_GT(bubbles(*scene), 0);
    // Plain nodes stand in for leftover cards and quest effects, so a count of 0 after the swap
    // proves that the layers were cleared and were not just empty all along.
    scene->getCardLayer()->addChild(engine::Node::create());
    scene->getQuestEffectLayer()->addChild(engine::Node::create());
    int cancels = 0;
    scene->setBuildSelectCancel([&cancels] { ++cancels; });
    // The child named BUILD_SELECT stands for an open design strip. The swap has to close it
    // through the cancel callback, and exactly once, hence the counter and not a flag.
    auto strip = engine::Node::create();
    scene->addChild(strip, 100, app::GardenScene::BUILD_SELECT);

    // Owner and friend record must be in place before replaceGarden(), which starts the game
    // itself from the pig counts found for that owner.
    scene->setGardenOwnerUUID("friend-1");
    dealtFriends({{"friend-1", R"({"bigNum": 1})"}});
    auto* popups = app::AdministrateFrame::getInstance();
    ASSERT_TRUE(popups->newBox("GoldShop", scene->getMapUiNode()));
    // The second argument says whose garden comes in: false for another player's, true for the own
    // one, as in the call further down.
    scene->replaceGarden(friendsGarden(), false);
    EXPECT_FALSE(popups->hadBox("GoldShop")) << "no shop for the own wallet over a friend's garden";

    EXPECT_FALSE(character("reza")) << "a friend's garden shows no characters";
    EXPECT_EQ(bubbles(*scene), 0);
    EXPECT_TRUE(elements()->getElement("e_dirt")) << "the friend's shop is still dirty";
    EXPECT_FALSE(elements()->getElement("e_clean"));
    EXPECT_EQ(scene->getCardLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(scene->getQuestEffectLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(cancels, 1);
    ASSERT_TRUE(scene->getUI());
    EXPECT_FALSE(scene->getUI()->bookNoteBtn()->isVisible());
    EXPECT_FALSE(scene->getUI()->nextLevelBtn()->isVisible());
    ASSERT_EQ(banishLayers(*scene), 1u);
    auto game = std::dynamic_pointer_cast<app::BanishPigLayer>(scene->friendGardenEventLayer);
    ASSERT_TRUE(game);
    // The dealt count travels from the friend's record into the layer's config and on to the pigs:
    // bigNum 1 gives one flying pig.
    EXPECT_EQ(game->banishPigEventConfig.get("bigNum").asNumber(), 1);
    EXPECT_EQ(game->getFlyingPigCount(), 1);
    EXPECT_EQ(scene->friendGardenEventLayer->getParent(), scene.get());
    EXPECT_EQ(scene->friendGardenEventLayer->getLocalZOrder(), app::GardenScene::Z_FRIEND_EVENT);
    EXPECT_EQ(app::GardenManager::loadQuestFromDB(), ownSave) << "the friend's garden is not saved as the own";
    // A second world over the friend's records; the own garden model is left as it was.
    EXPECT_NE(&scene->world(), &scene->ownWorld());
    EXPECT_TRUE(scene->world().isCurrent());
    // getInstance() follows the current world, so during the visit it returns the friend's
    // manager. The fixture's garden pointer still reaches the own one, which must go on reporting
    // ch1_shop as complete although the friend's is at "init".
    EXPECT_NE(app::GardenManager::getInstance(), garden.get());
    EXPECT_FALSE(app::GardenManager::getInstance()->isMineGarden());
    EXPECT_TRUE(garden->isMineGarden());
    EXPECT_EQ(garden->getQuestById("ch1_shop")->value("state", ""), "complete");
    EXPECT_TRUE(app::MessageCenter::getInstance()->hasReceiver("GardenScene"));

    // The way back is fed from the own model in memory, which works because the visit left that
    // model alone.
    scene->replaceGarden(Value::fromJson(garden->getMyGardenData()), true);
    EXPECT_TRUE(scene->getUI()->bookNoteBtn()->isVisible());
    EXPECT_TRUE(scene->getUI()->nextLevelBtn()->isVisible());
    EXPECT_FALSE(scene->friendGardenEventLayer);
    EXPECT_EQ(banishLayers(*scene), 0u);
    // The test does not reset the owner itself, so the empty id shows that returning home clears
    // it; a later visit cannot pick up the former friend's pigs.
    EXPECT_EQ(scene->getGardenOwnerUUID(), "");
    EXPECT_EQ(&scene->world(), &scene->ownWorld());
    EXPECT_TRUE(scene->ownWorld().isCurrent());
    EXPECT_TRUE(character("reza"));
    EXPECT_TRUE(elements()->getElement("e_clean"));
    EXPECT_GT(bubbles(*scene), 0);
    EXPECT_EQ(app::GardenManager::loadQuestFromDB(), ownSave);
}

TEST_F(GardenSceneOtherGardenTest, TheGameStartsOnlyForAKnownOwnerWithPigsAndOneAtATime) {
    auto scene = enterDirectly();
    // friend-2 does have pigs, so the missing game below can be put down to the owner id that was
    // not set.
    dealtFriends({{"friend-2", R"({"littleNum": 2})"}});
    scene->replaceGarden(friendsGarden(), false);
    EXPECT_FALSE(scene->friendGardenEventLayer) << "no owner: no game";

    struct Case {
        const char* counts;
        bool starts;
    };
    // The starting case comes last on purpose: its game stays up for the one-at-a-time check after
    // the loop, and an earlier start would spoil the rounds that expect null. The rows cover
    // absent counts, counts of zero and a single kind of pig.
    for (const Case& c : {Case{"{}", false}, Case{R"({"bigNum": 0, "littleNum": 0})", false},
                          Case{R"({"littleNum": 2})", true}}) {
        SCOPED_TRACE(c.counts);
        // friend-9 has a pig in each round, so a lookup that took any friend instead of the owner
        // would start a game in the "{}" round and fail.
        dealtFriends({{"friend-2", c.counts}, {"friend-9", R"({"bigNum": 1})"}});
        scene->setGardenOwnerUUID("friend-2");
        scene->refreshFriendGardenEvent();
        EXPECT_EQ(scene->friendGardenEventLayer != nullptr, c.starts);
    }
    // Called again while the game of the last round is still up; whatever refresh does with it,
    // one layer may remain.
    scene->refreshFriendGardenEvent();
    EXPECT_EQ(banishLayers(*scene), 1u) << "one game at a time";
    scene->replaceGarden(Value::fromJson(garden->getMyGardenData()), true);
    EXPECT_EQ(banishLayers(*scene), 0u);
}

TEST_F(GardenSceneOtherGardenTest, ANewPlayersFirstLevelStartsOnceAndOnlyBeforeAnyLevelIsPassed) {
    auto scene = enterThroughSwitcher();
    ASSERT_TRUE(scene);
    auto& user = app::UserData::getInstance();
    startLevelsOf(5);
    // An accepted start leaves three traces: the map's level, the clicked level and the guide flag
    // that blocks a repeat.
    EXPECT_TRUE(scene->checkEnterLevel1());
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 1);
    EXPECT_EQ(user.getClickLevel(), 1);
    EXPECT_TRUE(user.getGuideSign(app::GardenScene::ENTER_LEVEL1_FLAG));
    EXPECT_FALSE(scene->checkEnterLevel1()) << "once";

    // Clearing the flag lifts the once-only guard, and the result for level 1 raises the top level
    // above 0. The flag must still be false afterwards, since a refused call may not set it.
    user.setGuideSign(app::GardenScene::ENTER_LEVEL1_FLAG, false);
    user.updateLevelStar(1, 3);
    ASSERT_GT(user.getCurrentTopLevel(), 0);
    EXPECT_FALSE(scene->checkEnterLevel1());
    EXPECT_FALSE(user.getGuideSign(app::GardenScene::ENTER_LEVEL1_FLAG));
}

TEST_F(GardenSceneOtherGardenTest, AFirstLevelTheSwitcherRefusesKeepsTheFlagUnset) {
    auto scene = enterThroughSwitcher();
    ASSERT_TRUE(scene);
    startLevelsOf(1);
    // The switcher takes one switch at a time, so this one makes it refuse the level. Had the flag
    // been set regardless, the first level would not be offered again.
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));  // a switch under way
    EXPECT_FALSE(scene->checkEnterLevel1());
    EXPECT_FALSE(app::UserData::getInstance().getGuideSign(app::GardenScene::ENTER_LEVEL1_FLAG));
}

TEST_F(GardenSceneOtherGardenTest, TheDevelopmentHelpersWorkInDevelopmentBuildsOnly) {
    auto scene = enterDirectly();
    const app::MapPoint from{5000, 6000}, to{5450, 6180};
    // Asked before developmentBuild(), since the override stays in force for the rest of the test.
    EXPECT_FALSE(scene->pathTest(from, to));
    EXPECT_FALSE(scene->testShadow());
    EXPECT_FALSE(scene->playTestScript("ch1_shop_complete"));
    EXPECT_FALSE(app::BirdActionManager::getInstance()->inStory);

    developmentBuild();
    // The same route is asked from the path finder directly, giving the expected step count and
    // end point. Note the mixed units: the start goes in as node coordinates, the goal as a map
    // point.
    auto path = app::PathfindManager::getInstance()->getPath(app::mapcoords::mapToNode(from), to);
    ASSERT_TRUE(path);
    ASSERT_FALSE(path->empty());
    auto marker = scene->pathTest(from, to);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->getParent(), scene->getTiledMapLayer().get());
    EXPECT_EQ(marker->getPosition(), app::mapcoords::mapToNode(from));
    // The marker needs PATH_TEST_STEP_SEC for each path point. With n points the two checks fall
    // 0.1 s before and 0.1 s after n steps, which pins the arrival without depending on an exact
    // frame.
    advance(app::GardenScene::PATH_TEST_STEP_SEC * static_cast<float>(path->size()) - 0.1f);
    EXPECT_NE(marker->getPosition(), path->back());
    advance(0.2f);
    EXPECT_EQ(marker->getPosition(), path->back());

    auto shadow = scene->testShadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->getParent(), scene->getTiledMapLayer().get());
    const engine::Rect bounds = shadow->getShapesBounds();
    // Two opposite corners in map coordinates; the shadow's middle must lie halfway between them
    // after conversion. Averaging works whichever converted value is the larger.
    const engine::Vec2 low = app::mapcoords::mapToNode({6000, 6900}), high = app::mapcoords::mapToNode({6900, 6000});
    EXPECT_NEAR(bounds.getMidX(), (low.x + high.x) / 2, 1.f);
    EXPECT_NEAR(bounds.getMidY(), (low.y + high.y) / 2, 1.f);
    // A lower bound, 4 + 6 = 10, because an edge may take more than one triangle to draw.
    EXPECT_GE(shadow->getTriangleCount(), 4u + 6u) << "four shadow triangles and six edges";
    ASSERT_TRUE(scene->testShadow());
    int shadows = 0;
    for (const auto& child : scene->getTiledMapLayer()->getChildren()) shadows += child->getName() == "testShadow";
    EXPECT_EQ(shadows, 1) << "drawn again in place";

    EXPECT_FALSE(scene->playTestScript("no_such_story"));
    EXPECT_FALSE(app::BirdActionManager::getInstance()->inStory);
    const std::string folder = writable("scripts/");
    std::filesystem::create_directories(folder + "garden_script/storyPlay");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the story is looked up.
    std::ofstream(folder + "garden_script/storyPlay/test_story" + app::STORY_SCRIPT_EXTENSION)
        << "function RunScript()\n\tExcuteRepair(\"reza\", {questId = \"ch1_shop\", state = \"complete\"})\n"
        << "\tAddLastAction()\nend\n";
    // The search path is the folder above garden_script, so the story's relative path resolves
    // beneath it.
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    const std::string handedOver = "no main character to play the story";  // the fixture has none
    // Must stand before the successful call: it covers the unknown story above, and the same log
    // line is then the proof that test_story did reach the story engine.
    EXPECT_FALSE(log.contains(handedOver)) << "a missing story is never handed over";
    EXPECT_TRUE(scene->playTestScript("test_story"));
    EXPECT_TRUE(log.contains(handedOver));
}

}  // namespace
}  // namespace garden_test
