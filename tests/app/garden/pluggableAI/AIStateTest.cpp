// The action executor: a scene played on the main character action after
// action, each advancing when the executor's rule for its kind of action says,
// the characters it directs paused and resumed, and late or stray completions
// ignored.
#include <gtest/gtest.h>

#include "app/garden/pluggableAI/AIState.h"
#include "app/garden/pluggableAI/AIStateController.h"
#include "tests/app/garden/QuestTestSupport.h"
#include "tests/app/garden/pluggableAI/FakeStoryHost.h"

namespace garden_test {
namespace {

using app::ActionList;
using app::StoryAction;
using app::AIStateController;

class AIStateTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        stage = std::make_shared<FakeStoryHost>(scene);
        stage->place("reza");
        stage->place("lily");
        reza = std::make_unique<AIStateController>(rezaBird, nullptr, stage);
    }
    /// Hands `actions` to the main character as a story and starts it.
    void play(ActionList actions) {
        reza->createStateByActions(std::move(actions), true);
        reza->excuteState();
    }
    [[nodiscard]] size_t left() const { return reza->currentState() ? reza->currentState()->actionList().size() : 0; }

    std::shared_ptr<FakeStoryHost> stage;
    std::shared_ptr<FakeCharacter> rezaBird = std::make_shared<FakeCharacter>("reza");
    std::unique_ptr<AIStateController> reza;
};

TEST_F(AIStateTest, AQuestScenePlaysActionAfterActionAndEndsTheStory) {
    play({action("lily", "WalkToPoint", R"({"x": 10, "y": 20, "spawn": true})"),
          action("reza", "PlayAnimation", R"({"animation": "wave"})"),
          action("reza", "Wait", R"({"delay": "1"})"),
          action("reza", "StartDrama", R"({"id": "ch1_clean"})"),
          action("reza", "AddCheckPoint", R"({"event": "drama", "step": 2})"),
          action("reza", "ExcuteRepair", R"({"questId": "ch1_clean", "state": "complete", "auto": "false"})")});
    // The spawned walk and the animation start in the same call; the walk is not awaited.
    EXPECT_TRUE(stage->logged("walkToPoint lily"));
    EXPECT_TRUE(stage->logged("pause lily"));
    EXPECT_TRUE(stage->logged("playAnimation reza wave"));
    EXPECT_EQ(stage->pending.count("walkToPoint lily"), 0u);
    EXPECT_EQ(left(), 5u);

    ASSERT_TRUE(stage->complete("playAnimation reza wave"));
    EXPECT_EQ(left(), 4u);  // waiting 1 s on reza's action node
    advance(0.95f);
    EXPECT_FALSE(stage->logged("startDrama ch1_clean"));
    advance(0.1f);
    EXPECT_TRUE(stage->logged("startDrama ch1_clean"));

    // The checkpoint holds until the story engine releases it.
    EXPECT_EQ(reza->currentState()->actionList().front().name, "AddCheckPoint");
    advance(5.f);
    EXPECT_EQ(left(), 2u);
    reza->currentState()->doNextAction();
    EXPECT_TRUE(stage->logged("doRepair ch1_clean complete"));
    EXPECT_FALSE(stage->autoComplete);

    EXPECT_EQ(stage->storiesEnded, 0);
    ASSERT_TRUE(stage->complete("doRepair ch1_clean complete"));
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_EQ(reza->currentState(), nullptr);
    EXPECT_FALSE(reza->isMainThread());
    EXPECT_EQ(reza->power(), AIStateController::POWER_AFTER_STORY);
    EXPECT_TRUE(stage->logged("resume lily"));  // the character the scene directed goes back to its own life
}

TEST_F(AIStateTest, EachActionAdvancesWhenItsRuleSays) {
    struct Case {
        const char* name;
        const char* options;
        const char* pendingOperation;  // the completion that advances; "" advances at once
        float delaySec;                // or: advances after this long (negative: not timed)
    };
    const std::vector<Case> cases = {
        {"SetCameraToPoint", R"({"x": 1, "y": 2})", "", -1},
        {"Wait", R"({"delay": 0})", "", 0},
        {"Wait", R"({"delay": 0.5})", "", 0.5f},
        {"MoveCameraToPoint", R"({"x": 1, "y": 2, "delay": 2.5})", "", 3},
        {"MoveCameraToPoint", R"({"x": 1, "y": 2, "delay": 0.4})", "", 0},
        {"WalkToPoint", R"({"x": 1, "y": 2, "delay": "1.5"})", "", 1.5f},
        {"WalkToPoint", R"({"x": 1, "y": 2})", "walkToPoint reza", -1},
        {"ShowText", R"({"text": "hi"})", "", -1},
        {"ShowText", R"({"text": "hi", "delay": 2})", "showText reza", -1},
        {"ShowDrama", "{}", "", -1},
        {"SetCameraScale", R"({"scale": 0.5})", "setCameraScale", -1},
        {"PlayBuildingEffect", R"({"effects": []})", "", -1},
        {"PlayBuildingEffect", R"({"effects": [{"id": "e_dirt"}]})", "playBuildEffects", -1},
        {"PlayBuildingEffect", R"({"effects": [{"id": "e_dirt"}], "delay": 1})", "", 1},
        {"PlayEffect", R"({"type": "spine", "delay": 1, "spawn": true})", "", -1},
        {"PlayEffect", R"({"type": "particle", "delay": 1})", "", 1},
        {"ShowBuildingEffect", R"({"id": ["e_dirt"]})", "showBuildingEffect", -1},
        {"setAsideSpine", R"({"spineName": "aside"})", "setAsideSpine", -1},
        {"ShowLetterInStory", "{}", "showLetter", -1},
        {"CallWindows", "{}", "callWindows", -1},
        {"SetBirdName", "{}", "updateShopName", -1},
        {"SetUserName", "{}", "updatePigName", -1},
        {"PlayAudio", R"({"id": "ding", "delay": 1})", "", 1},
        {"ShowRandomText", "{}", "", -1},
        {"NoSuchCommand", "{}", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.options);
        stage->pending.clear();
        play({action("reza", c.name, c.options), action("reza", "AddCheckPoint", R"({"event": "x"})")});
        if (*c.pendingOperation) {
            EXPECT_EQ(left(), 2u);
            ASSERT_TRUE(stage->complete(c.pendingOperation));
        } else if (c.delaySec >= 0) {
            EXPECT_EQ(left(), 2u);  // never within the same call, even for 0 s
            if (c.delaySec > 0) {
                advance(c.delaySec - 0.05f);
                EXPECT_EQ(left(), 2u);
            }
            advance(0.1f);
        }
        EXPECT_EQ(left(), 1u);
        reza->killCurrentState();
    }
}

TEST_F(AIStateTest, AnimationsLockTheAIAndStoreSkinsAsTheyName) {
    play({action("lily", "PlayAnimation", R"({"animation": "rattan_loop", "loop": 1, "skin": "apron"})"),
          action("lily", "PlayAnimation", R"({"animation": "wave", "skin": "default"})")});
    EXPECT_TRUE(garden->getIsBirdLock("lily"));
    EXPECT_EQ(garden->birds()["lily"]["skin"], "apron");
    EXPECT_TRUE(stage->logged("setBirdSkin lily apron"));
    ASSERT_TRUE(stage->complete("playAnimation lily rattan_loop"));
    EXPECT_FALSE(garden->getIsBirdLock("lily"));
    EXPECT_EQ(garden->birds()["lily"]["skin"], "apron");  // "default" keeps the current skin
    EXPECT_FALSE(stage->logged("setBirdSkin lily default"));
}

// The rest of a scene cut short by a quit, played again: only what lasts, at once, in order; a name
// entry still owed waits as in the scene. The story reports each action done.
TEST_F(AIStateTest, ASettledSceneDoesOnlyWhatItsActionsLeaveBehind) {
    play({action("lily", "WalkToPoint", R"({"x": 10, "y": 20, "settle": true})"),
          action("reza", "Wait", R"({"delay": 5, "settle": true})"),
          action("reza", "StartDrama", R"({"id": "ch1_clean", "settle": true})"),
          action("reza", "AddCheckPoint", R"({"event": "drama", "step": 2, "settle": true})"),
          action("lily", "ShowText", R"({"text": "hello", "delay": 2, "settle": true})"),
          action("lily", "PlayAnimation", R"({"animation": "wave", "skin": "apron", "settle": true})"),
          action("lily", "PlayAnimation", R"({"animation": "rattan_loop", "loop": 1, "delay": 3, "settle": true})"),
          action("reza", "SetBirdName", R"({"settle": true})"),
          action("lily", "RemoveBird", R"({"settle": true})")});
    EXPECT_TRUE(stage->logged("setBirdPoint lily 10,20"));
    EXPECT_FALSE(stage->logged("walkToPoint lily"));
    EXPECT_FALSE(stage->logged("startDrama ch1_clean"));
    EXPECT_FALSE(stage->logged("showText lily"));
    EXPECT_FALSE(stage->logged("playAnimation lily wave"));
    EXPECT_TRUE(stage->logged("setBirdSkin lily apron"));
    EXPECT_TRUE(stage->logged("playAnimation lily rattan_loop"));  // a loop is the look it leaves
    EXPECT_TRUE(garden->getIsBirdLock("lily"));
    EXPECT_EQ(stage->pending.count("playAnimation lily rattan_loop"), 0u);
    ASSERT_EQ(left(), 2u);  // the name entry waits for a name
    EXPECT_EQ(stage->advanced.size(), 7u);
    ASSERT_TRUE(stage->complete("updateShopName"));
    EXPECT_TRUE(stage->logged("removeBird lily"));
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_EQ(stage->advanced.back(), "RemoveBird");
    EXPECT_TRUE(stage->restAfter.empty());
}

TEST_F(AIStateTest, AHiddenCharacterIsShownAndAnUnknownOneIsSkipped) {
    play({action("kiko", "ShowText", R"({"text": "hello"})"), action("ghost", "WalkToPoint", R"({"x": 1})"),
          action("", "PlayAnimation", R"({"animation": "UL_look", "skin": "apron"})"),
          action("", "SetBirdToPoint", R"({"x": 1, "y": 2})"), action("reza", "AddCheckPoint", R"({"event": "x"})")});
    EXPECT_TRUE(stage->logged("addBird kiko"));
    EXPECT_TRUE(stage->logged("pause kiko"));
    EXPECT_FALSE(stage->logged("walkToPoint ghost"));
    EXPECT_TRUE(logged("WalkToPoint for ghost is skipped"));
    // A character command without a character is skipped the same way, and stores no skin for nobody.
    EXPECT_FALSE(stage->logged("playAnimation  UL_look"));
    EXPECT_TRUE(logged("PlayAnimation names no character and is skipped"));
    EXPECT_TRUE(logged("SetBirdToPoint names no character and is skipped"));
    EXPECT_FALSE(app::GardenManager::getInstance()->birds().contains(""));
    EXPECT_EQ(left(), 1u);
}

TEST_F(AIStateTest, ExitStoryEndsTheList) {
    play({action("reza", "ExitStory"), action("reza", "Wait", R"({"delay": 1})")});
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_EQ(reza->currentState(), nullptr);
}

TEST_F(AIStateTest, ARepairOfAnUnknownQuestDoesNotHoldTheStory) {
    stage->questId = "no_such_quest";
    play({action("reza", "ExcuteRepair", R"({"state": "complete"})")});
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_TRUE(logged("ExcuteRepair names no quest"));
}

TEST_F(AIStateTest, ADestroyedStateIgnoresLateAndStrayCompletions) {
    play({action("reza", "WalkToPoint", R"({"x": 1, "y": 2})"), action("reza", "Wait", R"({"delay": 1})"),
          action("reza", "AddCheckPoint", R"({"event": "x"})")});
    auto walkDone = stage->pending["walkToPoint reza"];
    walkDone();
    EXPECT_EQ(left(), 2u);
    walkDone();  // a second report of the same walk belongs to a head already gone
    EXPECT_EQ(left(), 2u);

    auto state = reza->currentState();
    reza->killCurrentState();
    EXPECT_TRUE(stage->logged("fastFinish reza"));
    EXPECT_TRUE(state->actionList().empty());
    EXPECT_EQ(state->stateController(), nullptr);
    advance(2.f);  // the Wait's timer was stopped with the character
    EXPECT_EQ(stage->storiesEnded, 0);
}

TEST_F(AIStateTest, EffectsCarryTheStorysQuest) {
    stage->questId = "ch1_clean";
    play({action("reza", "PlayEffect", R"({"type": "spine"})"), action("reza", "PlayEffect", R"({"type": "fire"})"),
          action("reza", "DarkNight"), action("reza", "ClearFog", R"({"area_id": "0.2"})")});
    EXPECT_TRUE(stage->logged("playQuestEffect ch1_clean"));
    EXPECT_TRUE(stage->logged("playParticleEffect ch1_clean"));
    EXPECT_TRUE(stage->logged("shadyGradient 1"));
    EXPECT_TRUE(stage->logged("unlockFogArea 1"));
    EXPECT_EQ(stage->storiesEnded, 1);
}

}  // namespace
}  // namespace garden_test
