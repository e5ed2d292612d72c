/*
 * Writes small story scripts, plays or parses them, and checks the action lists that come out. A
 * played scene becomes a queue handed to the main character, who has to exist first; depending on
 * the scene, a repair and a closing checkpoint are added on the way. Checkpoints then hold the
 * story until a matching event and step are reported, and the end of the story goes out as a
 * StoryFinished message. Behaviour scripts skip the queue: they are read as a list for one
 * character. The story manager is reached through a shared accessor, so quest id, type and story
 * state are set before a scene is played.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/garden/DramaMgr.h"
#include "app/garden/StoryPlayFunc.h"
#include "tests/app/garden/StoryTestSupport.h"

namespace garden_test {
namespace {

using app::ActionList;
using engine::Value;

class StoryRunTest : public StoryTest {};

// Each case plays one scene body and compares the action names handed over. The order counts: the
// added repair comes after the script's own actions, and the added drama barrier after the repair.
TEST_F(StoryRunTest, BuildsTheQueueThatTheMainCharacterPlays) {
    struct Case {
        const char* what;
        std::string body;
        bool init;
        std::vector<std::string> names;  // what the main character is handed
        std::string lastStep;            // step of the last checkpoint, "" when it does not matter
    };
    // The barrier waits for the step after the drama's last one: "four" has 4 steps, so its
    // checkpoint carries 5. A script's own "end" checkpoint keeps its step 9 and no second one is
    // added. For a drama without steps, the drama checkpoint is left out, as nothing would ever
    // release it, while the blackscreen one stays.
    const std::vector<Case> cases = {
        {"opening scene gets the init repair and the drama's end barrier",
         "\tWalkToPoint(\"reza\", {x = \"4430\", y = \"5850\"})\n\tStartDrama(\"reza\", {id = \"four\"})\n", true,
         {"WalkToPoint", "StartDrama", "ExcuteRepair", "AddCheckPoint"}, "5"},
        {"completion scene gets no repair", "\tStartDrama(\"reza\", {id = \"four\"})\n", false,
         {"StartDrama", "AddCheckPoint"}, "5"},
        {"an end marker stops the automatic barrier",
         "\tStartDrama(\"reza\", {id = \"four\"})\n\tAddCheckPoint(\"reza\", {event = \"drama\", step = \"9\", info = \"end\"})\n",
         false, {"StartDrama", "AddCheckPoint"}, "9"},
        {"a scene with a repair keeps its own", "\tExcuteRepair(\"reza\", {questId = \"q\", state = \"complete\"})\n", true,
         {"ExcuteRepair"}, ""},
        {"a drama without steps holds nothing",
         "\tStartDrama(\"reza\", {id = \"missing\"})\n\tAddCheckPoint(\"reza\", {event = \"drama\", step = \"2\"})\n"
         "\tAddCheckPoint(\"reza\", {event = \"blackscreen\", step = \"1\"})\n",
         false, {"StartDrama", "AddCheckPoint"}, "1"},
    };
    plug(true);
    makeDovaz();
    // Only "four" is given steps; "missing" is left out on purpose for the last case.
    giveDramas({{"four", 4}});
    for (const auto& c : cases) {
        // The same script name is rewritten for each case, so this also relies on a scene being
        // read anew whenever it is played.
        writeScript("storyPlay/case_init", c.body);
        // Set before playing, because the added repair carries the quest id in its data, as
        // checked after the loop.
        story().questId = "ch1_case";
        playScene("case_init", c.init);
        const ActionList& handed = dovazAI().handed.back();
        EXPECT_EQ(names(handed), c.names) << c.what;
        EXPECT_TRUE(dovazAI().mainThread.back()) << c.what;
        // The queue is handed over, not shared: nothing may be left in it for the next scene.
        EXPECT_TRUE(story().actionQueue().empty()) << c.what;
        if (!c.lastStep.empty()) { EXPECT_EQ(handed.back().data.get("step").asString(), c.lastStep) << c.what; }
    }
    // The init repair records the quest's opening; the scene's state follows the first repair.
    writeScript("storyPlay/case_init", "\tWait(\"reza\", {delay = \"1\"})\n");
    playScene("case_init", true);
    // The last action of the newest hand-over. This scene has no drama, so no barrier follows the
    // added repair.
    const auto& repair = dovazAI().handed.back().back();
    EXPECT_EQ(repair.data.get("state"), Value("init"));
    EXPECT_EQ(repair.data.get("questId"), Value("ch1_case"));
    EXPECT_EQ(story().storyState, "init");
    EXPECT_TRUE(log.contains("drama \"missing\" has no steps"));
}

// Spawn is not queued itself; it marks earlier actions. With len 3 over walk, checkpoint,
// animation, text, the text is the unmarked last one, the animation is marked, the checkpoint is
// passed over without being counted, and the walk is marked. Len 1 therefore marks nothing, and a
// len beyond the start of the list stops there. In the 2.5 case, AddBird, which has no data table
// of its own, is still marked.
TEST_F(StoryRunTest, SpawnMarksTheActionsBeforeTheLastOnePassingOverCheckpoints) {
    struct Case {
        std::string body;
        std::vector<bool> spawned;  // per queued action
    };
    const std::vector<Case> cases = {
        {"\tWalkToPoint(\"a\", {})\n\tAddCheckPoint(\"reza\", {})\n\tPlayAnimation(\"b\", {})\n\tShowText(\"c\", {})\n"
         "\tSpawn(\"reza\", {len = \"3\"})\n",
         {true, false, true, false}},
        {"\tWalkToPoint(\"a\", {})\n\tAddCheckPoint(\"reza\", {})\n\tWalkToPoint(\"b\", {})\n\tSpawn(\"reza\", {len = \"2\"})\n",
         {true, false, false}},
        {"\tWalkToPoint(\"a\", {})\n\tWalkToPoint(\"b\", {})\n\tSpawn(\"reza\", {len = \"1\"})\n", {false, false}},
        {"\tWalkToPoint(\"a\", {})\n\tSpawn(\"reza\", {len = \"4\"})\n", {false}},
        {"\tAddBird(\"a\")\n\tWait(\"reza\", {})\n\tSpawn(\"reza\", {len = \"2.5\"})\n", {true, false}},
    };
    for (const auto& c : cases) {
        writeScript("logic/spawn", c.body);
        ActionList list = story().getActionListByStoryId("reza", "spawn");
        // The sizes must agree before the loop indexes the expected flags by the list's positions.
        ASSERT_EQ(list.size(), c.spawned.size()) << c.body;
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].data.get("spawn").asBool(), c.spawned[i]) << c.body << " action " << i;
    }
}

// In a converting command, a top-level text that reads as a number becomes one; an empty text or
// "true" stays text. Code that reads these values must therefore expect either kind, depending on
// the command and the depth.
TEST_F(StoryRunTest, ConvertsTopLevelNumbersOnlyForTheCommandsThatDo) {
    writeScript("logic/convert",
                "\tWalkToPoint(\"reza\", {x = \"3307.5\", y = \"-22\", delay = \"0\", skin = \"\", auto = \"true\"})\n"
                "\tPlayBuildingEffect(\"reza\", {effects = {{effect = \"dynamicDrop\", id = {\"1_104\",}, delay = \"0.4\"},},"
                " delay = 0.3})\n"
                "\tPlayAudio(\"reza\", {id = \"carpet\", delay = \"0\"})\n"
                "\tShowText(\"reza\", {text = \"BirdText_not_in_any_table\"})\n"
                "\tAddBird(\"lily\")\n");
    ActionList list = story().getActionListByStoryId("reza", "convert");
    ASSERT_EQ(list.size(), 5u);
    const Value& walk = list[0].data;
    EXPECT_EQ(walk.get("x"), Value(3307.5));
    EXPECT_EQ(walk.get("y"), Value(-22));
    EXPECT_EQ(walk.get("delay"), Value(0));
    EXPECT_EQ(walk.get("skin"), Value(""));
    EXPECT_EQ(walk.get("auto"), Value("true"));
    const Value& effect = list[1].data;
    EXPECT_EQ(effect.get("delay"), Value(0.3));
    // List items are counted from 1, so this is the script's only effect.
    EXPECT_EQ(effect.get("effects").get(1).get("delay"), Value("0.4"));  // list items stay texts
    EXPECT_EQ(list[2].data.get("delay"), Value("0"));                    // PlayAudio converts nothing
    EXPECT_EQ(list[3].data.get("text"), Value("BirdText_not_in_any_table"));  // a missing key shows itself
    EXPECT_TRUE(list[4].data.isNil());
}

// Halves go up, not to the nearest even number: 2.5 gives 3 and 0.5 gives 1. A nil value or a text
// that is no number counts as no delay.
TEST(StoryDelayTest, RoundsToWholeSecondsHalvesUp) {
    const std::vector<std::pair<Value, double>> cases = {
        {Value("0.4"), 0}, {Value("2.5"), 3}, {Value("2.4"), 2}, {Value(1.2), 1}, {Value("0.5"), 1},
        {Value("0.02"), 0}, {Value(), 0},     {Value("soon"), 0},
    };
    for (const auto& [delay, seconds] : cases) EXPECT_EQ(app::roundedDelaySec(delay), seconds) << delay.asString();
}

// The packaged scene has to be played first, since the written script hides it from then on. The
// second hand-over is the Wait alone, so the scripts are replaced and not merged.
TEST_F(StoryRunTest, TheUpdateFolderScriptReplacesThePackagedOne) {
    plug(true);
    makeDovaz();
    playScene("ch1_fix_the_steps_complete");
    EXPECT_EQ(dovazAI().handed.back().front().name, "SetBirdToPoint");  // the packaged scene

    writeScript("storyPlay/ch1_fix_the_steps_complete", "\tWait(\"reza\", {delay = \"1\"})\n");
    playScene("ch1_fix_the_steps_complete");
    EXPECT_EQ(names(dovazAI().handed.back()), std::vector<std::string>{"Wait"});
}

// One unknown command refuses the whole scene: even the valid Wait before it is not handed over.
// The story still ends with its message, so listeners are not left waiting.
TEST_F(StoryRunTest, ARefusedSceneEndsTheStoryCleanly) {
    plug(true);
    makeDovaz();
    writeScript("storyPlay/broken_complete", "\tWait(\"reza\", {delay = \"1\"})\n\tos_execute(\"rm -rf /\")\n");
    playScene("broken_complete");
    EXPECT_FALSE(story().isInStory());
    EXPECT_TRUE(story().actionQueue().empty());
    EXPECT_TRUE(dovazAI().handed.empty());
    EXPECT_EQ(receiver->count("StoryFinished"), 1);
    EXPECT_TRUE(log.contains("broken_complete.story:3:"));
}

// A report must match both event and step. A match at the head is removed and lets the state go
// on; a match further back is only removed, so it no longer holds when the list gets there.
TEST_F(StoryRunTest, CheckpointsAreReleasedAtTheHeadAndDroppedFurtherBack) {
    plug(true);
    makeDovaz();
    writeScript("storyPlay/checks_complete",
                "\tAddCheckPoint(\"reza\", {event = \"drama\", step = \"1\"})\n"
                "\tAddCheckPoint(\"reza\", {event = \"drama\", step = \"2\"})\n"
                "\tWait(\"reza\", {delay = \"1\"})\n"
                "\tAddCheckPoint(\"reza\", {event = \"drama\", step = \"2\"})\n"
                "\tAddCheckPoint(\"reza\", {event = \"blackscreen\", step = \"3\"})\n");
    playScene("checks_complete");
    auto& state = *dovazAI().state;
    // Three drama checkpoints, a Wait and a blackscreen one; without a StartDrama no barrier is
    // added.
    ASSERT_EQ(state.list.size(), 5u);

    checkPoint("drama", Value("2"));  // text against the number 2: the first match only, not at the head
    EXPECT_EQ(state.list.size(), 4u);
    EXPECT_EQ(state.advanced, 0);
    // After the drop the list is step 1, Wait, step 2, blackscreen 3, so index 2 is the later of
    // the two equal checkpoints, untouched.
    EXPECT_EQ(state.list[2].data.get("step"), Value(2));

    checkPoint("drama", Value(7));  // matches nothing
    // Step 1 is waiting at the head, but under the event "drama", so the step alone does not
    // release it.
    checkPoint("other", Value(1));
    EXPECT_EQ(state.list.size(), 4u);

    checkPoint("drama", Value(1));  // at the head: the state goes on
    EXPECT_EQ(state.advanced, 1);
    EXPECT_EQ(names(state.list), (std::vector<std::string>{"Wait", "AddCheckPoint", "AddCheckPoint"}));

    // Drops the remaining drama checkpoint without a step being reported; checkpoints of other
    // events stay.
    app::MessageCenter::getInstance()->SendMessage("BirdActionManager", "IgnoreDrama");
    EXPECT_EQ(names(state.list), (std::vector<std::string>{"Wait", "AddCheckPoint"}));
    EXPECT_EQ(state.list[1].data.get("event"), Value("blackscreen"));
}

// The drama has 4 steps, so the barrier waits for 5: reporting steps 1 to 4 must leave the story
// running, and only the fifth report ends it.
TEST_F(StoryRunTest, TheStoryEndsOnlyAfterTheDialogueReportsItsLastStep) {
    plug(false);  // the story-only controller plays the scene
    auto dovaz = makeDovaz();
    giveDramas({{"ch1_fix_the_steps", 4}});
    story().type = "story";
    playScene("ch1_fix_the_steps_complete");
    EXPECT_FALSE(gardenWorld().dramas().isRunning());  // nothing plays a drama before the executor
    for (int step = 1; step <= 4; ++step) {
        checkPoint("drama", Value(step));
        EXPECT_TRUE(story().isInStory()) << step;
    }
    checkPoint("drama", Value(5));
    EXPECT_FALSE(story().isInStory());
    EXPECT_EQ(receiver->count("StoryFinished"), 1);
    EXPECT_EQ(receiver->count("HideQuestCard"), 1);
    // The main character is left without a state, so nothing of the story goes on acting on it.
    EXPECT_EQ(dovaz->getCurState(), nullptr);
    story().exitStoryPlay();  // a second end does nothing
    EXPECT_EQ(receiver->count("StoryFinished"), 1);
}

// Two separate ways to have nothing to play. The first has to run before makeDovaz, while there is
// no main character; the message count adds up over both.
TEST_F(StoryRunTest, AnEmptySceneOrNoMainCharacterEndsTheStoryAtOnce) {
    plug(false);
    writeScript("storyPlay/empty_complete", "");
    playScene("empty_complete");  // no main character yet
    EXPECT_FALSE(story().isInStory());
    EXPECT_EQ(receiver->count("StoryFinished"), 1);

    makeDovaz();
    playScene("empty_complete");
    EXPECT_FALSE(story().isInStory());
    EXPECT_EQ(receiver->count("StoryFinished"), 2);
}

// A line with an empty character name belongs to everyone, so lily gets her walk and the shared
// Wait. The main character, reza, gets all four lines, including those of the others.
TEST_F(StoryRunTest, ABehaviourScriptShowsEachCharacterItsOwnLines) {
    writeScript("logic/ch1/chat",
                "\tShowText(\"reza\", {text = \"a\"})\n\tWalkToPoint(\"lily\", {x = \"1\", y = \"2\"})\n"
                "\tWait(\"\", {delay = \"1\"})\n\tPlayAnimation(\"kiko\", {animation = \"D_wave\"})\n");
    EXPECT_EQ(names(story().getActionListByStoryId("lily", "ch1/chat")),
              (std::vector<std::string>{"WalkToPoint", "Wait"}));
    EXPECT_EQ(story().getActionListByStoryId("reza", "ch1/chat").size(), 4u);
    EXPECT_TRUE(story().getActionListByStoryId("lily", "no_such_script").empty());
    // A name that leads out of the script folder is refused and logged, and the caller gets an
    // empty list, as it does for a script that does not exist.
    EXPECT_TRUE(story().getActionListByStoryId("lily", "../../../etc/passwd").empty());
    EXPECT_TRUE(log.contains("refused the script name"));
}

}  // namespace
}  // namespace garden_test
