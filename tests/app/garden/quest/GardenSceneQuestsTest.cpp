// The quest flow of a real garden scene's world: the entry's trigger check,
// the timed-quest watch living as long as the scene, the development switches
// that advance a quest and choose the house-debug chapter on entry, and an
// opening or a completion story that
// cannot be played leaving the garden idle rather than in a story.
#include <gtest/gtest.h>

#include "app/garden/BirdActionManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/HouseMontageLayer.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/TimeQuestUILayer.h"
#include "app/AdministrateFrame.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/bird/BirdBase.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/ScrollView.h"
#include "app/garden/pluggableAI/StoryActionHost.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "velk/GameConfig.h"

namespace garden_test {
namespace {

// Each test enters a real garden scene through enterDirectly() on saves written beforehand, drives
// it by story calls, messages or taps, and moves time only with advance(). A test that needs other
// quest states writes QUEST_SAVE again before entering, because the scene takes its quests from
// the saves at entry. Results are read from the quest data, the scene's direct children and the
// captured log.
class GardenSceneQuestsTest : public GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        writeFixtureSaves();
    }
    [[nodiscard]] bool inStory() const { return app::BirdActionManager::getInstance()->inStory; }
    // Searches the whole captured log, so a line from an earlier entry in the same test also
    // matches; a caller that enters several times needs a part that differs each time.
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : log.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Both the type and the exact local z order must match, and only direct children are searched.
    // Gives the first match or null, so callers assert on it before use. The parent itself must
    // not be null.
    template <class T>
    static std::shared_ptr<T> childOf(const engine::Node::Ptr& parent, int z) {
        for (const auto& child : parent->getChildren())
            if (auto found = std::dynamic_pointer_cast<T>(child); found && child->getLocalZOrder() == z) return found;
        return nullptr;
    }
    [[nodiscard]] static int childrenAt(const engine::Node::Ptr& parent, int z) {
        int n = 0;
        // The comparison adds 1 or 0, so the sum is the number of direct children at exactly that
        // z.
        for (const auto& child : parent->getChildren()) n += child->getLocalZOrder() == z;
        return n;
    }
};

/// Takes the story's checkpoint messages in place of the story record.
struct CheckPointRecorder : app::MessageReceiver {
    // Keeps event and step joined by a space, in order of arrival: event "blackscreen" with step 1
    // becomes "blackscreen 1". Other messages are dropped.
    void checkMessage(const std::string& message, const engine::Value& data) override {
        if (message == "CheckPoint") steps.push_back(data.get("event").asString() + " " + data.get("step").asString());
    }
    std::vector<std::string> steps;
};

// The repair waits for the player here: doRepair opens the strip and returns, and its callback
// runs after onConfirm. The save gives ch1_decor initStoryPlay 1, so no opening is left to be
// tried at entry.
TEST_F(GardenSceneQuestsTest, AStoryDesignChoiceOpensTheStripAndItsSecondOptionCompletesTheRepair) {
    writeSave(app::GardenManager::QUEST_SAVE, R"({"ch1_shop": {"state": "complete", "step": "step_complete_0",
        "initStoryPlay": 1}, "ch1_decor": {"state": "init", "initStoryPlay": 1}})");
    auto scene = enterDirectly();
    // Read after entry, so the later check is on the one star this repair spends and not on an
    // absolute count.
    const int starsBefore = app::GardenManager::getUseStarNum();
    int done = 0;
    // A counter rather than a flag, so a callback run twice would fail the check for 1.
    scene->storyScene().doRepair("ch1_decor", "complete", [&done] { ++done; });
    auto strip = childOf<app::BuildingSelectLayer>(scene, app::BuildingSelectLayer::SCENE_Z_ORDER);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->getOptions().size(), 2u);
    EXPECT_EQ(done, 0);
    // Slot 2 leads to step opt_b and selectSkinId 2 below. The tap already puts e_rug on the map,
    // before anything is confirmed.
    strip->onSlotTapped(2);
    EXPECT_TRUE(elements()->getElement("e_rug"));  // the preview reached the scene
    strip->onConfirm();
    advance(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(garden->getQuestById("ch1_decor")->value("state", ""), "complete");
    EXPECT_EQ(garden->getQuestById("ch1_decor")->value("step", ""), "opt_b");
    EXPECT_EQ(app::BirdActionManager::getInstance()->selectSkinId, 2);
    EXPECT_EQ(app::GardenManager::getUseStarNum(), starsBefore + 1);
    // The completion must also be queued for the server save, not just changed in memory.
    EXPECT_NE(garden->syncQueue().getSaveQuery().dump().find("ch1_decor"), std::string::npos);
    EXPECT_FALSE(childOf<app::BuildingSelectLayer>(scene, app::BuildingSelectLayer::SCENE_Z_ORDER));
}

TEST_F(GardenSceneQuestsTest, AStoryPlaysItsDesignChoiceAndItsBlackScreenOnTheGardensMainCharacter) {
    // The game's own characters and their AI, acting through the scene's world.
    elementHost = nullptr;  // the game's own host: the real characters
    writeSave(app::GardenManager::QUEST_SAVE, R"({"ch1_shop": {"state": "complete", "step": "step_complete_0",
        "initStoryPlay": 1}, "ch1_decor": {"state": "init", "initStoryPlay": 1}})");
    auto scene = enterDirectly();
    ASSERT_TRUE(app::G_Dovaz());
    const int starsBefore = app::GardenManager::getUseStarNum();
    auto& story = *app::BirdActionManager::getInstance();
    // Builds the options table an action takes, from key and value pairs.
    auto options = [](std::initializer_list<std::pair<const char*, engine::Value>> pairs) {
        engine::Value data = engine::Value::table();
        for (const auto& [key, value] : pairs) data.set(key, value);
        return data;
    };
    // The story is put together by hand, so the flag and quest id that mark one as running are set
    // here before the actions are queued.
    story.inStory = true;
    story.questId = "ch1_decor";
    // The actions run in the order they are added. The repair holds the queue until the strip is
    // confirmed, then the wipe starts, and the two checkpoints hold the story until the wipe
    // reports steps 2 and 3.
    story.addAction("reza", "ExcuteRepair", options({{"questId", "ch1_decor"}, {"state", "complete"}}));
    story.addAction("reza", "BlackScreen", options({{"stayTime", 1.0}}));
    story.addAction("reza", "AddCheckPoint", options({{"event", "blackscreen"}, {"step", 2.0}}));
    story.addAction("reza", "AddCheckPoint", options({{"event", "blackscreen"}, {"step", 3.0}}));
    story.startBirdAction("reza");

    auto strip = childOf<app::BuildingSelectLayer>(scene, app::BuildingSelectLayer::SCENE_Z_ORDER);
    ASSERT_TRUE(strip);
    strip->onSlotTapped(2);
    strip->onConfirm();
    advance(0.1f);
    EXPECT_EQ(garden->getQuestById("ch1_decor")->value("step", ""), "opt_b");
    EXPECT_EQ(garden->getQuestById("ch1_decor")->value("state", ""), "complete");
    EXPECT_EQ(app::GardenManager::getUseStarNum(), starsBefore + 1);
    EXPECT_NE(garden->syncQueue().getSaveQuery().dump().find("ch1_decor"), std::string::npos);
    // Reads the save file back from disk, since the checks above would pass on quest data that was
    // changed only in memory.
    auto saved = engine::FileUtils::getInstance()->getStringFromFile(writable(app::GardenManager::QUEST_SAVE));
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("opt_b"), std::string::npos);

    // The wipe is on; the story waits for its second and third phases.
    ASSERT_TRUE(childOf<app::HouseMontageLayer>(scene, app::HouseMontageLayer::STORY_Z_ORDER));
    // With a stayTime of 2 the wipe test below sees phase 2 between 2.65 and 2.75 s and phase 3 by
    // 3.5 s. A stayTime of 1 brings these to about 1.7 s and 2.5 s. At most 1.6 s have gone by
    // here, so the screen is still held; the next second takes it to 2.6 s, past the end.
    advance(1.5f);
    EXPECT_TRUE(story.isInStory());  // black, held
    advance(1.0f);
    EXPECT_FALSE(story.isInStory());  // opened again: the last checkpoint went and the story ended
}

TEST_F(GardenSceneQuestsTest, ClosingTheStoryStripEndsTheStoryWithoutCompletingTheRepair) {
    writeSave(app::GardenManager::QUEST_SAVE, R"({"ch1_shop": {"state": "complete", "step": "step_complete_0",
        "initStoryPlay": 1}, "ch1_decor": {"state": "init", "initStoryPlay": 1}})");
    auto scene = enterDirectly();
    // Set by hand, as doRepair is called directly. Without it the inStory() check at the end would
    // pass even if closing the strip did nothing.
    app::BirdActionManager::getInstance()->inStory = true;
    int done = 0;
    scene->storyScene().doRepair("ch1_decor", "complete", [&done] { ++done; });
    auto strip = childOf<app::BuildingSelectLayer>(scene, app::BuildingSelectLayer::SCENE_Z_ORDER);
    ASSERT_TRUE(strip);
    // Closing is not a choice: the repair's callback must stay uncalled, the story flag must drop
    // and the quest must keep its init state.
    strip->closeWithoutSelectBuilding();
    advance(0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(inStory());
    EXPECT_EQ(garden->getQuestById("ch1_decor")->value("state", ""), "init");
}

TEST_F(GardenSceneQuestsTest, StoryOperationsAndGardenMessagesReachTheScene) {
    auto scene = enterDirectly();
    app::StoryScene* story = &scene->storyScene();
    story->shadyGradient(1.0);
    EXPECT_EQ(childrenAt(scene, app::GardenSceneStoryOps::DARKEN_Z), 1);
    advance(3.1f);
    EXPECT_EQ(childrenAt(scene, app::GardenSceneStoryOps::DARKEN_Z), 0);  // in, hold, out, gone

    // The lambda is called on the spot, only to build the message's table inside the argument.
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", [] {
        engine::Value tip = engine::Value::table();
        tip.set("text", "hello");
        return tip;
    }());
    EXPECT_EQ(childrenAt(scene, app::GardenSceneStoryOps::TIPS_Z), 1);

    int narrated = 0;
    engine::Value aside = engine::Value::table();
    aside.set("spineName", "aside_part1");
    aside.set("spineAni", "animation");
    story->setAsideSpine(aside, [&narrated] { ++narrated; });
    EXPECT_EQ(childrenAt(scene, app::GardenSceneStoryOps::NARRATION_Z), 1);

    engine::Value cake = engine::Value::table();
    cake.set("animationStr", "CakeAnimation");
    story->writeAnimation(cake);
    // Asserted first, so that the empty cut-in after RemoveCakeAnim shows a removal and not a
    // cut-in that never opened.
    ASSERT_TRUE(scene->storyOps().getCutIn());
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "RemoveCakeAnim", "");
    EXPECT_FALSE(scene->storyOps().getCutIn());
}

TEST_F(GardenSceneQuestsTest, CharactersBuildEffectsAndCashReachTheScene) {
    writeFixtureSaves();
    auto scene = enterDirectly();
    app::StoryScene* story = &scene->storyScene();
    ASSERT_TRUE(elements()->getElement("lily"));
    engine::Value hidden = engine::Value::table();
    // The flag is passed as the text "false", not as a boolean. The empty table used further down
    // makes the role visible again.
    hidden.set("visible", "false");
    story->setRoleVisible("lily", hidden);
    // The default of -1 is neither hidden (0) nor shown (1), so a missing "show" entry fails both
    // kinds of check.
    EXPECT_EQ(garden->birds()["lily"].value("show", -1), 0);
    story->setRoleVisible("lily", engine::Value::table());
    EXPECT_EQ(garden->birds()["lily"].value("show", -1), 1);
    // "show" was brought back to 1 just above, so the 0 found afterwards comes from the removal.
    // The element itself is looked for only after some frames have run.
    story->removeBird("lily");
    advance(0.2f);
    EXPECT_FALSE(elements()->getElement("lily"));
    EXPECT_EQ(garden->birds()["lily"].value("show", -1), 0);

    ASSERT_TRUE(elements()->getElement("e_fence"));
    // Script-style arrays, with the first element at index 1. Each entry names one effect and a
    // list of the building ids it applies to.
    engine::Value entries = engine::Value::array();
    entries.set(1.0, [] {
        engine::Value entry = engine::Value::table();
        entry.set("effect", "dynamicDisappear");
        engine::Value ids = engine::Value::array();
        ids.set(1.0, "e_fence");
        entry.set("id", ids);
        return entry;
    }());
    int effectsDone = 0;
    story->playBuildEffects(entries, [&effectsDone] { ++effectsDone; });
    // The callback must wait for the effect: 0 right after the call, exactly 1 once 3 s have
    // passed.
    EXPECT_EQ(effectsDone, 0);
    advance(3.f);
    EXPECT_EQ(effectsDone, 1);

    engine::Value point = engine::Value::table();
    point.set("x", 4000.0);
    point.set("y", 6000.0);
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "MoneyStatus", point);
    EXPECT_EQ(childrenAt(scene, 60000), 1);  // the cash flight
}

TEST_F(GardenSceneQuestsTest, ABlackScreenReportsItsThreePhasesAsCheckPoints) {
    auto scene = enterDirectly();
    auto recorder = std::make_shared<CheckPointRecorder>();
    // Registered before the wipe starts, so that the first phase cannot be missed.
    app::MessageCenter::getInstance()->RegisterMessageObject("BirdActionManager", recorder);
    engine::Value options = engine::Value::table();
    options.set("stayTime", 2.0);
    scene->storyScene().blackScreen(options);
    auto wipe = childOf<app::HouseMontageLayer>(scene, app::HouseMontageLayer::STORY_Z_ORDER);
    ASSERT_TRUE(wipe);
    // Timeline for a stayTime of 2: nothing at 0.65 s, phase 1 by 0.75 s, still one step at 2.65
    // s, phase 2 by 2.75 s, and phase 3 with the layer gone by 3.5 s. The first two phases
    // therefore lie about stayTime apart.
    advance(0.65f);
    EXPECT_TRUE(recorder->steps.empty());
    advance(0.1f);
    EXPECT_EQ(recorder->steps, std::vector<std::string>{"blackscreen 1"});
    advance(1.9f);
    EXPECT_EQ(recorder->steps.size(), 1u);
    advance(0.1f);
    EXPECT_EQ(recorder->steps.size(), 2u);
    advance(0.75f);
    EXPECT_EQ(recorder->steps, (std::vector<std::string>{"blackscreen 1", "blackscreen 2", "blackscreen 3"}));
    EXPECT_FALSE(childOf<app::HouseMontageLayer>(scene, app::HouseMontageLayer::STORY_Z_ORDER));
}

TEST_F(GardenSceneQuestsTest, AnEntryWhoseOpeningCannotPlayEndsIdleWithTheTimedWatchRunning) {
    // ch1_sign has no initStoryPlay here, so its opening is still due and the entry tries it.
    writeSave(app::GardenManager::QUEST_SAVE, R"({"ch1_shop": {"state": "complete", "step": "step_complete_0"},
        "ch1_sign": {"state": "init"}})");
    auto scene = enterDirectly();
    // ch1_sign's opening has no script and no main character to play on: it is tried once, and the
    // garden idles instead of trying it again and again.
    EXPECT_FALSE(inStory());
    int tries = 0;
    // Counts the lines instead of using logged(), which could not tell one try from many.
    for (const auto& line : log.lines()) tries += line.find("\"ch1_sign_init\" cannot be played") != std::string::npos;
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(garden->getQuestById("ch1_sign")->value("state", ""), "init");

    // The timed quest started now finishes on the scene's own watch.
    garden->updateQuestFinished("ch1_timed", "start", std::string("step_complete_0"));
    // Nothing in the test calls the timed check; only the scene's own job can move the quest to
    // "finish" as the clock runs in half-second steps.
    advance(61.f, 0.5f);
    EXPECT_EQ(garden->getQuestById("ch1_timed")->value("state", ""), "finish");
}

TEST_F(GardenSceneQuestsTest, AQuestWithoutItsStoryEndsCleanlyAndAnUnknownQuestChangesNothing) {
    auto scene = enterDirectly();
    scene->completeQuest("ch1_sign");
    // The log line shows that the completion story was really tried; inStory() alone would also be
    // false if completeQuest had done nothing.
    EXPECT_TRUE(logged("the story \"\" of ch1_sign cannot be played"));  // ch1_sign's completion has no story
    EXPECT_FALSE(inStory());
    scene->completeQuest("no_such_quest");
    EXPECT_FALSE(inStory());
}

// The chapter switch stands in for the house-debug chapter choice: the run's first entry turns the
// mode on and chooses the chapter, so the chapters before it load complete; a later entry leaves
// the mode as the console set it, and a number that names no chapter changes nothing.
TEST_F(GardenSceneQuestsTest, TheChapterSwitchChoosesTheHouseDebugChapterAtTheRunsFirstEntry) {
    auto& config = velk::GameConfig::getInstance();
    ASSERT_FALSE(config.setOverride("switches.gardenChapter", "2"));
    // isDebugHotUpdate is not switched on yet, so the override is ignored and chapter 1 stays
    // selected.
    enterDirectly();
    EXPECT_FALSE(app::gameState().IsOpenHouseDebug) << "only a development build takes the switch";
    EXPECT_EQ(app::GardenManager::getSelectChapterId(), 1);

    ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
    // Below the range, above it, not a whole number, and not a number at all.
    for (const char* wrong : {"0", "6", "1.5", "two"}) {
        // The switch is looked at only while this flag is clear. Without the reset, later rounds
        // would skip it and their log line would be missing.
        app::gameState().gardenChapterChosen = false;
        ASSERT_FALSE(config.setOverride("switches.gardenChapter", wrong));
        enterDirectly();
        EXPECT_FALSE(app::gameState().IsOpenHouseDebug) << wrong;
        EXPECT_TRUE(logged(std::string("gardenChapter names no chapter: ") + wrong));
    }
    app::gameState().gardenChapterChosen = false;
    ASSERT_FALSE(config.setOverride("switches.gardenChapter", "2"));
    auto chosen = enterDirectly();
    EXPECT_TRUE(app::gameState().IsOpenHouseDebug);
    // The chosen chapter is there to be looked at: the debug row starts hidden, its Hide shows it.
    for (float t = 0; t < 10.f && !chosen->isBuilt(); t += 0.1f) advance(0.1f);
    auto hide = std::dynamic_pointer_cast<app::UIButton>(chosen->getChildByName("Hide"));
    ASSERT_TRUE(hide && chosen->getChildByName("Reset Data"));
    EXPECT_TRUE(hide->isVisible());
    EXPECT_FALSE(chosen->getChildByName("Reset Data")->isVisible());
    ASSERT_TRUE(hide->activate());
    EXPECT_TRUE(chosen->getChildByName("Reset Data")->isVisible());
    EXPECT_EQ(app::GardenManager::getSelectChapterId(), 2);
    // The choice is also stored under its key; the default of 0 makes a missing key fail.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GARDEN_SELECT_CHAPTERID", 0), 2);
    for (const char* id : {"ch1_shop", "ch1_sign"}) {
        EXPECT_EQ(garden->getQuestById(id)->value("state", ""), "complete") << id;
        EXPECT_EQ(garden->getQuestById(id)->value("initStoryPlay", 0), 1) << id;
    }

    // The override still says "2", but gardenChapterChosen is no longer reset, so the next entry
    // must not turn the mode back on.
    app::gameState().toggleOpenHouseDebug();  // the console's "debug"
    enterDirectly();
    EXPECT_FALSE(app::gameState().IsOpenHouseDebug);
}

TEST_F(GardenSceneQuestsTest, ASpeedUpOfferReachesTheSwitchedOffTimedQuestLayerWhichShowsNothing) {
    auto scene = enterDirectly();
    auto& flowOfScene = *scene->world().quests();
    ASSERT_TRUE(scene->getTimeQuestUILayer());
    // The layer sits in the scroll view's container, not on the scene, so it moves with the map.
    EXPECT_EQ(scene->getTimeQuestUILayer()->getParent(), scene->getScrollView()->getContainer().get());
    EXPECT_EQ(scene->getTimeQuestUILayer()->getLocalZOrder(), app::GardenScene::Z_TIME_QUEST_UI);
    // The id has to be in place before checkTriggerStory(), the call that goes looking for an
    // offer to make.
    flowOfScene.setFirstTimeQuestId("ch1_timed");
    flowOfScene.checkTriggerStory();
    advance(1.5f);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox(app::TimeQuestUILayer::SPEED_UP_BOX));
    EXPECT_EQ(scene->getTimeQuestUILayer()->getChildrenCount(), 0u) << "no timer, no container";
    EXPECT_TRUE(scene->getTimeQuestUILayer()->startUI().empty());
}

}  // namespace
}  // namespace garden_test
