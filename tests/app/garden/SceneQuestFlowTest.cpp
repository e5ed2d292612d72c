// The quest flow plugged into a real garden scene: the entry's trigger check,
// the timed-quest watch living as long as the scene, the development switch
// that advances a quest on entry, and an opening or a completion story that
// cannot be played leaving the garden idle rather than in a story.
#include <gtest/gtest.h>

#include "app/garden/BirdActionManager.h"
#include "app/garden/SceneQuestFlow.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "velk/GameConfig.h"

namespace garden_test {
namespace {

class SceneQuestFlowTest : public GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        game().plugSeams({.gameServer = server,
                          .gardenModel = garden,
                          .levelPlay = levels,
                          .gardenQuestFlow = quests,
                          .gardenEffects = effects,
                          .gardenHud = hud});
        writeFixtureSaves();
    }
    [[nodiscard]] bool inStory() const { return app::BirdActionManager::getInstance()->inStory; }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : log.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<app::SceneQuestFlow> quests = std::make_shared<app::SceneQuestFlow>();
};

TEST_F(SceneQuestFlowTest, AnEntryWhoseOpeningCannotPlayEndsIdleWithTheTimedWatchRunning) {
    writeSave(app::GardenManager::QUEST_SAVE, R"({"ch1_shop": {"state": "complete", "step": "step_complete_0"},
        "ch1_sign": {"state": "init"}})");
    auto scene = enterDirectly();
    // ch1_sign's opening has no script and no main character to play on: it is tried once, and the
    // garden idles instead of trying it again and again.
    EXPECT_FALSE(inStory());
    int tries = 0;
    for (const auto& line : log.lines()) tries += line.find("\"ch1_sign_init\" cannot be played") != std::string::npos;
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(garden->getQuestById("ch1_sign")->value("state", ""), "init");

    // The timed quest started now finishes on the scene's own watch.
    garden->updateQuestFinished("ch1_timed", "start", std::string("step_complete_0"));
    advance(61.f, 0.5f);
    EXPECT_EQ(garden->getQuestById("ch1_timed")->value("state", ""), "finish");
}

TEST_F(SceneQuestFlowTest, TheQuestSwitchAdvancesItsQuestOnEntryAndAMissingStoryEndsCleanly) {
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.gardenQuestToDo", "ch1_sign"));
    auto scene = enterDirectly();
    EXPECT_TRUE(logged("gardenQuestToDo advances ch1_sign"));
    EXPECT_TRUE(logged("the story \"\" of ch1_sign cannot be played"));  // ch1_sign's completion has no story
    EXPECT_FALSE(inStory());
    scene->completeQuest("no_such_quest");  // an unknown quest changes nothing
    EXPECT_FALSE(inStory());
}

}  // namespace
}  // namespace garden_test
