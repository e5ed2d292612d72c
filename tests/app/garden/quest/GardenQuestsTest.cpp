// The quest flow end to end on the real flow, executor and AI controller: a
// bought quest's story with its design choice, its recorded state and the next
// opening story; the timed quest's road; and the paths that must not leave the
// garden stuck in a story.
#include <gtest/gtest.h>

#include "app/data/UserData.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/TiledMapLayer.h"
#include "engine/io/JsonLimits.h"
#include "tests/app/garden/FakeQuestFlowHost.h"
#include "tests/app/garden/QuestTestSupport.h"

namespace garden_test {
namespace {

using app::GardenJson;
using app::GardenQuests;

// Runs the real GardenQuests against a host that logs the calls it gets. completeQuest asks the
// host for a story named after the quest and the state it leads to, the story's actions go to the
// controller of reza, and its ExcuteRepair action comes back into the flow, which opens the design
// choice or changes the quest's state. Tests drive this by finishing animations, answering the
// design choice and advancing time, then read the log, the garden's quests and the save file.
class GardenQuestsTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        stage = std::make_shared<FakeQuestFlowHost>(scene);
        for (const char* id : {"reza", "lily", "olivia"}) stage->place(id);
        // The host fills three separate parameters of the flow, so calls made through different
        // interfaces land in one log and can be checked together.
        flow = std::make_unique<GardenQuests>(*stage, *stage, *stage);
        reza = std::make_unique<app::AIStateController>(rezaBird, nullptr, stage);
        // These plain pointers close the circle between host, flow and controller, so they can be
        // set only after both objects exist.
        stage->flow = flow.get();
        stage->mainCharacter = reza.get();
        // The repair stands between an animation and a wait on purpose: the tests can stop before
        // it, look at the design choice, and see whether the rest of the story runs after the
        // answer.
        stage->storyFiles["ch1_clean_complete"] = {
            action("reza", "PlayAnimation", R"({"animation": "sweep"})"),
            action("reza", "ExcuteRepair", R"({"questId": "ch1_clean", "state": "complete"})"),
            action("lily", "Wait", R"({"delay": 1})")};
        stage->storyFiles["ch1_next_init"] = {action("reza", "Wait", R"({"delay": 0.5})")};
        stage->storyFiles["ch1_timer_start"] = {
            action("reza", "ExcuteRepair", R"({"questId": "ch1_timer", "state": "start"})")};
        // A story whose file is fine but whose quest gives the repair no step to go to;
        // ch1_nostory, in contrast, gets no entry here at all.
        stage->storyFiles["ch1_empty_complete"] = {
            action("reza", "ExcuteRepair", R"({"questId": "ch1_empty", "state": "complete"})"),
            action("reza", "Wait", R"({"delay": 1})")};
    }
    [[nodiscard]] int count(const std::string& call) const {
        // Compares whole entries, so the arguments belong to the text: a call logged with other
        // arguments is not counted.
        return static_cast<int>(std::count(stage->calls.begin(), stage->calls.end(), call));
    }
    [[nodiscard]] GardenJson savedQuest(const std::string& id) const {
        // Reads the file on disk and not the manager's memory, so it shows what was really saved.
        // A file that is absent or does not parse, or a quest that is not in it, gives an empty
        // value, and a comparison then fails instead of reading through nothing.
        auto text = engine::FileUtils::getInstance()->getStringFromFile(writable(app::GardenManager::QUEST_SAVE));
        auto json = text ? engine::parseJsonWithin<GardenJson>(*text) : std::nullopt;
        return json && json->contains(id) ? (*json)[id] : GardenJson();
    }

    // Declared before flow, and so destroyed after it: the flow is built on references to this
    // object.
    std::shared_ptr<FakeQuestFlowHost> stage;
    std::unique_ptr<GardenQuests> flow;
    std::shared_ptr<FakeCharacter> rezaBird = std::make_shared<FakeCharacter>("reza");
    std::unique_ptr<app::AIStateController> reza;
};

TEST_F(GardenQuestsTest, GoPlaysTheStoryAppliesTheChosenDesignAndOpensTheNextQuest) {
    auto& user = app::UserData::getInstance();
    const double bv = user.getCurrentBv();
    flow->completeQuest("ch1_clean");
    EXPECT_TRUE(stage->inStory);
    EXPECT_TRUE(stage->logged("runStoryScript ch1_clean_complete"));
    EXPECT_TRUE(stage->logged("setBirdPoint reza 4000,6000"));  // the quest's places come before its story
    EXPECT_TRUE(stage->logged("setCamera"));
    EXPECT_EQ(app::GardenManager::getUseStarNum(), 0);  // nothing is charged before the repair

    // The story stands still until the host reports the animation as finished; only then does its
    // next action, the repair, ask for a design.
    ASSERT_TRUE(stage->complete("playAnimation reza sweep"));
    ASSERT_TRUE(stage->logged("openDesignChoice"));
    EXPECT_EQ(stage->designParams.get("select_step").asString(), "step_complete_0");
    EXPECT_EQ(stage->designParams.get("repair").get("id").asString(), "ch1_clean_repair");
    EXPECT_EQ(stage->designParams.get("repair").get("questId").asString(), "ch1_clean");
    // An open design choice changes nothing yet: the quest stays at init until the player answers.
    EXPECT_EQ(state("ch1_clean"), "init");

    // Picks another step than the preselected step_complete_0, so the checks below can tell the
    // player's choice from the default.
    stage->designOk("step_complete_1");
    // The number is one more than the step's: step_complete_1 gives 2.
    EXPECT_EQ(stage->selectSkinId, 2);
    EXPECT_TRUE(stage->logged("initRepair ch1_clean step_complete_1"));
    EXPECT_EQ(state("ch1_clean"), "complete");
    EXPECT_EQ((*garden->getQuestById("ch1_clean"))["step"], "step_complete_1");
    EXPECT_EQ(app::GardenManager::getUseStarNum(), 2);
    EXPECT_EQ(user.getCurrentBv(), bv + 100);
    // State, stars, save file and sync queue are read with no advance after the answer, so the
    // repair has to store its result at once, while the story still has its last action to run.
    EXPECT_EQ(savedQuest("ch1_clean")["state"], "complete");
    EXPECT_NE(garden->syncQueue().getSaveQuery().dump().find("ch1_clean"), std::string::npos);
    // The 1 s wait of lily is still to come, so the story has not ended although the quest is
    // complete.
    EXPECT_EQ(stage->storiesEnded, 0);

    // The rest of the story, then its end leads to the next quest's opening story.
    advance(1.05f);
    // The 1.05 s cover that wait. Ending the first story and starting the next quest's opening
    // story happen within the same advance, which is why inStory is true again.
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_TRUE(stage->logged("runStoryScript ch1_next_init"));
    EXPECT_TRUE(stage->playInitAtHandOver);
    EXPECT_TRUE(stage->inStory);
    EXPECT_EQ(stage->questId, "ch1_next");

    // Just past the 0.5 s wait, the opening story's one action.
    advance(0.55f);
    EXPECT_EQ(stage->storiesEnded, 2);
    // Playing the opening is recorded in a field of its own; the quest's state stays at init,
    // because the player has yet to do the quest.
    EXPECT_EQ((*garden->getQuestById("ch1_next"))["initStoryPlay"], 1);
    EXPECT_EQ(state("ch1_next"), "init");
    EXPECT_TRUE(stage->logged("mainCharacterIdle"));
    EXPECT_FALSE(stage->inStory);
    EXPECT_EQ(count("showUIWhenStoryPlayEnd"), 1);  // the trigger check gives the controls back
    // Carries the clock past the 0.25 s after the story's end.
    advance(0.3f);
    // And the story end 0.25 s later; the first end's came while the opening story ran, so did nothing.
    EXPECT_EQ(count("showUIWhenStoryPlayEnd"), 2);
    EXPECT_EQ(flow->currentQuestId(), "");

    // The opening story never triggers again.
    flow->checkTriggerStory();
    // The recorded initStoryPlay keeps the check from choosing this story again, so the count
    // stays at the one run from above.
    EXPECT_EQ(count("runStoryScript ch1_next_init"), 1);
}

TEST_F(GardenQuestsTest, ClosingTheStripKeepsTheQuestAndEndsTheStory) {
    flow->completeQuest("ch1_clean");
    stage->complete("playAnimation reza sweep");
    stage->designCancel();
    EXPECT_EQ(state("ch1_clean"), "init");
    // A quest that was not complete goes back to its initial look, step_init_0, whichever design
    // was on offer.
    EXPECT_TRUE(stage->logged("initRepair ch1_clean step_init_0"));
    // The main character's state is dropped so that the actions still queued behind the repair are
    // not carried out.
    EXPECT_TRUE(stage->logged("killMainCharacterState"));
    // The end is reported during the cancel itself, without any time passing.
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_FALSE(stage->inStory);
    // Twice the 1 s wait that was left in the story: if the wait had survived the cancel, a second
    // story end would be counted here.
    advance(2.f);
    EXPECT_EQ(stage->storiesEnded, 1);  // the rest of the story does not run
    EXPECT_TRUE(stage->logged("mainCharacterIdle"));
}

TEST_F(GardenQuestsTest, AStoryThatCannotBePlayedEndsCleanly) {
    struct Case {
        const char* quest;
        const char* logPart;
    };
    for (const Case& c : {Case{"ch1_nostory", "cannot be played"}, Case{"ch1_empty", "has no step"}}) {
        SCOPED_TRACE(c.quest);
        // The counter runs on over both cases, so the check is for one more end than before and
        // not for a fixed number.
        const int ended = stage->storiesEnded;
        flow->completeQuest(c.quest);
        EXPECT_EQ(stage->storiesEnded, ended + 1);
        EXPECT_FALSE(stage->inStory);
        // With no state left on the controller, a later story can start on it; the quest keeps
        // init and can be tried again.
        EXPECT_EQ(reza->currentState(), nullptr);
        EXPECT_EQ(state(c.quest), "init");
        EXPECT_TRUE(logged(c.logPart));
    }
    // An opening story without its file still records the quest's opening, once.
    stage->storyFiles.erase("ch1_next_init");
    // Completes the quest straight in the manager, without a story, which leaves ch1_next as the
    // quest whose opening is due.
    garden->updateQuestFinished("ch1_clean", "complete", std::string("step_complete_0"));
    flow->checkTriggerStory();
    EXPECT_TRUE(logged("opening story \"ch1_next_init\" cannot be played"));
    // The opening counts as played even though nothing was shown. If it did not, the trigger check
    // would meet the same unplayable story each time.
    EXPECT_EQ((*garden->getQuestById("ch1_next"))["initStoryPlay"], 1);
    EXPECT_FALSE(stage->inStory);
}

TEST_F(GardenQuestsTest, AnOpeningStoryThatCannotBeHandedOverIsNotRetriedInALoop) {
    garden->updateQuestFinished("ch1_clean", "complete", std::string("step_complete_0"));
    // From here the host turns the opening story down when it is handed over, although its file is
    // there.
    stage->refuseHandOver = true;
    flow->checkTriggerStory();
    // One try within the check: after the refusal the flow sends the main character to idle and
    // leaves the story, instead of checking again at once.
    EXPECT_EQ(count("runStoryScript ch1_next_init"), 1);
    EXPECT_TRUE(stage->logged("mainCharacterIdle"));
    EXPECT_FALSE(stage->inStory);
    stage->refuseHandOver = false;
    flow->checkTriggerStory();  // a later check tries it again
    EXPECT_EQ(count("runStoryScript ch1_next_init"), 2);
}

TEST_F(GardenQuestsTest, ATimedQuestStartsFinishesFromThePageAndCompletes) {
    auto receiver = std::make_shared<RecordingReceiver>();
    // Registered under the name the messages are addressed to, and before the first step, so that
    // the counts below start from 0.
    app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
    flow->completeQuest("ch1_timer");
    EXPECT_TRUE(stage->logged("runStoryScript ch1_timer_start"));
    // No advance is needed, since the start story holds nothing but the repair. The quest now goes
    // init, start, finish, complete, with one completeQuest call for each of the three moves.
    EXPECT_EQ(state("ch1_timer"), "start");
    EXPECT_TRUE((*garden->getQuestById("ch1_timer")).contains("s_time"));
    EXPECT_TRUE(stage->logged("initRepair ch1_timer step_complete_0"));
    EXPECT_EQ(receiver->count("UpdateTimeQuest"), 1);  // the trigger check after the start story
    EXPECT_EQ(flow->firstTimeQuestId(), "");

    flow->completeQuest("ch1_timer");  // "Go" while it runs: finished at once, without a story
    EXPECT_EQ(state("ch1_timer"), "finish");
    EXPECT_EQ(receiver->count("UpdateTimeQuest"), 2);

    // Added only now, because the third call is the one that needs it.
    stage->storyFiles["ch1_timer_complete"] = {
        action("reza", "ExcuteRepair", R"({"questId": "ch1_timer", "state": "complete"})")};
    flow->completeQuest("ch1_timer");
    EXPECT_EQ(state("ch1_timer"), "complete");
    // No design was answered here, and the quest completes on its first step.
    EXPECT_EQ((*garden->getQuestById("ch1_timer"))["step"], "step_complete_0");
}

TEST_F(GardenQuestsTest, AStoryEndAfterALevelPlaysTheLevelReaction) {
    // Makes the host report a lost level.
    stage->normalWin = false;
    flow->checkTriggerStory();
    EXPECT_TRUE(stage->logged("mainCharacterLevelAction lost"));
    EXPECT_FALSE(stage->logged("mainCharacterIdle"));
    // The result is used up by the first check, so the second one finds no level to react to and
    // falls back to idle.
    flow->checkTriggerStory();
    EXPECT_TRUE(stage->logged("mainCharacterIdle"));
}

TEST_F(GardenQuestsTest, TheGuidedVisitNeverLowersTheFlowersHeld) {
    auto& user = app::UserData::getInstance();
    // More than the tutorial's 3, so an amount simply set to 3 would show up as a loss.
    user.updateItemAmount(13001, 5);
    stage->oliviaPoint = engine::Vec2(100, 200);
    // Lets the host accept this guide; openVisit also needs the place of olivia set above, as the
    // last check shows.
    stage->guidesThatStart.insert("newbie_guide_visitor_olivia_start");
    EXPECT_TRUE(flow->openVisit());
    // Runs the guide's step by hand, as the host keeps it without calling it. Flowers are raised
    // to 3 where fewer are held: 13003 ends at 3, while the 5 of 13001 stay 5.
    stage->guideSteps.at("newbie_guide_visitor_olivia_start 1")();
    EXPECT_EQ(user.getItemAmount(13001), 5);
    EXPECT_EQ(user.getItemAmount(13003), 3);
    EXPECT_TRUE(stage->flowerOrder.get("isGuide").asBool());

    stage->oliviaPoint.reset();
    EXPECT_FALSE(flow->openVisit());  // without olivia on the map no tutorial starts
}

}  // namespace
}  // namespace garden_test

namespace garden_test {
namespace {

// Adds real map elements to the quest flow, so a test can see buildings and characters come and go
// and not just the calls in the log. A test calls buildMap itself before it uses elements().
class GardenQuestsMapTest : public GardenQuestsTest {
protected:
    /// A character standing on the map with a tap rectangle around the node point (x, y).
    engine::Vec2 standing(const std::string& id, float x, float y) {
        auto bird = std::dynamic_pointer_cast<TestBird>(elements()->createBird(id));
        bird->position = {x, y};
        bird->touchRect = {x - 50, y, 100, 150};
        elements()->updateElementZOrder();
        // A point 50 above the feet lies well inside the rectangle: for (1000, 1000) it spans 950
        // to 1050 by 1000 to 1150, and the tap falls on (1000, 1050). It is returned in world
        // coordinates, which is what onSingleClick takes.
        return bird->getParent()->convertToWorldSpace({x, y + 50});
    }
};

TEST_F(GardenQuestsMapTest, APreviewedOptionGoesAndWhatItRemovedComesBackWhenTheStripCloses) {
    buildMap();
    // Has to be there beforehand, since the preview of an option takes it away and the cancel must
    // bring it back.
    ASSERT_TRUE(elements()->createElement("e_dirt"));
    flow->completeQuest("ch1_clean");
    stage->complete("playAnimation reza sweep");
    // Previews an option without answering the choice: the map changes at once, while the quest's
    // state does not.
    flow->selectRepair("ch1_clean_repair", "step_complete_1");
    EXPECT_EQ(flow->lastPreviewStep(), "step_complete_1");
    EXPECT_FALSE(elements()->getElement("e_dirt"));
    EXPECT_TRUE(elements()->getElement("e_table_b"));
    EXPECT_TRUE(stage->logged("playBuildEffect dynamicChange"));
    flow->selectRepair("ch1_clean_repair", "step_complete_2");
    EXPECT_FALSE(elements()->getElement("e_table_b"));  // the option previewed before goes
    EXPECT_TRUE(elements()->getElement("e_table_c"));

    // Undoes both sides of the preview, the piece that was added and the one that was removed.
    stage->designCancel();
    EXPECT_FALSE(elements()->getElement("e_table_c"));
    EXPECT_TRUE(elements()->getElement("e_dirt"));
    EXPECT_EQ(state("ch1_clean"), "init");
}

// A long press on a completed quest's building, or the furniture overlay naming it, opens the
// quest's design strip (which charges for the designs not owned): another design keeps the quest
// complete with that step, owned; closing the strip puts the quest's own design back. A building
// that carries no quest opens nothing.
TEST_F(GardenQuestsMapTest, TheDesignOfACompletedQuestChangesByLongPressOrFurnitureAndItsCancelPutsItBack) {
    struct Case {
        const char* what;
        const char* element;
        bool longPress;            // else "ChooseFurniture"
        std::string chosen;        // "" closes the strip
    };
    const std::vector<Case> cases = {
        {"a long press and another design", "e_table_b", true, "step_complete_2"},
        {"the furniture overlay and a cancel", "e_table_b", false, ""},
        {"a building of no quest", "e_dirt", false, ""},
    };
    buildMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the quest back to its own design, because the first case leaves it on
        // step_complete_2.
        garden->updateQuestFinished("ch1_clean", "complete", std::string("step_complete_1"));
        // Clears what an earlier case left on the map, so the element named by the case is the
        // only one of the three standing.
        for (const char* id : {"e_table_b", "e_table_c", "e_dirt"})
            if (elements()->getElement(id)) elements()->removeElement(id);
        ASSERT_TRUE(elements()->createElement(c.element));
        // Null in the case of e_dirt, as no e_table_b stands then; the branch below uses that to
        // expect no design strip.
        auto bound = std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("e_table_b"));
        // Ties the building to its quest and step. The long press and the overlay name just a
        // place or an element, so this link is how the flow finds the quest.
        if (bound) bound->bindQuestInfo("ch1_clean", "step_complete_1");
        stage->calls.clear();
        // A known starting value: it must become 3 when step_complete_2 is chosen and stay 1 after
        // a cancel.
        garden->selectAvatar = 1;

        if (c.longPress) {
            flow->checkMessage("LongClick", engine::Value::parseJsonOrThrow("{}"));  // on empty ground
            EXPECT_FALSE(stage->logged("openDesignChoice"));
            // Inside the building's tap rectangle, above its anchor at the map point (200, 200).
            auto layer = app::TiledMapManager::getInstance()->getElementLayer();
            // Lifts the point 50 above the anchor to land on the building, then converts it to
            // world coordinates for the message.
            const engine::Vec2 on =
                layer->convertToWorldSpace(app::mapcoords::mapToNode(app::MapPoint{200, 200}) + engine::Vec2(0, 50));
            engine::Value pos = engine::Value::table();
            pos.set("x", on.x);
            pos.set("y", on.y);
            engine::Value data = engine::Value::table();
            data.set("pos", pos);
            flow->checkMessage("LongClick", data);
        } else {
            engine::Value data = engine::Value::table();
            data.set("bid", c.element);
            flow->checkMessage("ChooseFurniture", data);
        }
        if (!bound || std::string(c.element) != "e_table_b") {
            EXPECT_FALSE(stage->logged("openDesignChoice"));
            continue;
        }
        ASSERT_TRUE(stage->logged("openDesignChoice"));
        EXPECT_TRUE(stage->logged("hideBtnWhenSelectBuilding"));
        // Marks a choice opened from a finished building. In contrast to a story's choice, which
        // starts at step_complete_0, the preselected step is the one the quest has now.
        EXPECT_TRUE(stage->designParams.get("fromDesign").asBool());
        EXPECT_EQ(stage->designParams.get("select_step").asString(), "step_complete_1");
        EXPECT_EQ(stage->designParams.get("repair").get("questId").asString(), "ch1_clean");
        EXPECT_EQ(stage->designParams.get("repair").get("id").asString(), "ch1_clean_repair");

        if (!c.chosen.empty()) {
            stage->designOk(c.chosen);
            EXPECT_TRUE(stage->logged("initRepair ch1_clean " + c.chosen));
            EXPECT_EQ(garden->selectAvatar, 3);
            EXPECT_TRUE(stage->logged("changeAvatarOfAll ch1_clean"));
        } else {
            stage->designCancel();
            EXPECT_FALSE(elements()->getElement("e_table_b"));  // every design's pieces go, ...
            EXPECT_TRUE(stage->logged("initRepair ch1_clean step_complete_1"));  // ... its own come back
            EXPECT_EQ(garden->selectAvatar, 1);
        }
        const std::string step = c.chosen.empty() ? "step_complete_1" : c.chosen;
        EXPECT_EQ(state("ch1_clean"), "complete");
        EXPECT_EQ((*garden->getQuestById("ch1_clean"))["step"], step);
        // A step that is not in own_steps reads as 0, so 1 proves that the design was stored as
        // owned; after a cancel this is the quest's own step_complete_1.
        EXPECT_EQ(savedQuest("ch1_clean")["own_steps"].value(step, 0), 1);
        EXPECT_TRUE(stage->logged("showBtnWhenSelectBuilding"));
    }
}

TEST_F(GardenQuestsMapTest, EveryGardenMessageReachesItsHandler) {
    buildMap();
    // Only lily is put on the map, which makes the message for kiko the case of a character who is
    // not there.
    standing("lily", 1000, 1000);
    struct Case {
        const char* message;
        const char* data;
        const char* call;  // "" when nothing may happen
    };
    const std::vector<Case> cases = {
        {"ShowTips", R"({"text": "It's Enough"})", "showTips It's Enough"},
        {"ShowTips", "{}", ""},
        {"ShakeBtn", "{}", "shakeScaleNoteBook"},
        {"CloseQuestPanel", "{}", "showBtnWhenCloseQuestPanel"},
        {"HideBtn", "{}", "hideBtnWhenPopupview"},
        {"ShowBtn", "{}", ""},
        {"ExitDrama", "{}", "clearAllTalkBubble"},
        {"BirdDramaTalkStart", R"({"birdId": "lily"})", "clearAllTalkBubble"},
        {"BirdDramaTalkStart", R"({"birdId": "kiko"})", ""},  // not on the map
        {"MoneyStatus", R"({"x": 10, "y": 20})", "playCashAnimation"},
        {"RemoveCakeAnim", "{}", "removeCakeAnim"},
        {"UnloadImage", R"({"id": "e_dirt"})", "addToUnloadList"},
        {"ShowQuestCard", R"({"card": [{"taskIcon": "ch1_clean"}]})", "showQuestCard"},
        {"UpdateTimeQuest", "{}", "updateTimeQuestView 0 0"},
        {"SelectBuilding", R"({"repairId": "ch1_clean_repair", "step": "step_complete_0"})",
         "playBuildEffect dynamicChange"},
        {"HideQuestCard", "{}", ""},
        {"ShowNewArea", "{}", ""},
        {"NoSuchMessage", "{}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.data);
        stage->calls.clear();
        flow->checkMessage(c.message, engine::Value::parseJsonOrThrow(c.data));
        // A named call has to be in the log, whereas an empty one demands a log with nothing in
        // it; this covers messages without their text, without their character or with an unknown
        // name.
        if (*c.call) {
            EXPECT_TRUE(stage->logged(c.call));
        } else {
            EXPECT_TRUE(stage->calls.empty());
        }
    }
    // The same message cleared her bubble in the table above, so the mark set here is what makes
    // the difference.
    stage->talkingInDrama.insert("lily");
    stage->calls.clear();
    flow->checkMessage("BirdDramaTalkStart", engine::Value::parseJsonOrThrow(R"({"birdId": "lily"})"));
    EXPECT_TRUE(stage->calls.empty());  // her bubble shows a line of the dialogue: it stays
}

TEST_F(GardenQuestsMapTest, TapsReachCustomersAndCharactersOutsideStoriesOnly) {
    buildMap();
    const engine::Vec2 onLily = standing("lily", 1000, 1000);
    const engine::Vec2 onOlivia = standing("olivia", 3000, 1000);

    flow->onSingleClick(onLily);
    EXPECT_TRUE(stage->logged("tapCharacter lily"));
    flow->onSingleClick(onOlivia);
    // A tap on olivia opens her flower order instead of the ordinary reaction that lily gives.
    EXPECT_TRUE(stage->logged("openFlowerOrder olivia"));
    EXPECT_FALSE(stage->logged("tapCharacter olivia"));

    stage->calls.clear();
    // The same two points are tapped again, so the story alone explains why nothing is logged.
    stage->inStory = true;
    flow->onSingleClick(onLily);
    flow->onSingleClick(onOlivia);
    EXPECT_TRUE(stage->calls.empty());
    stage->inStory = false;
    flow->onSingleClick(engine::Vec2(1, 1));  // empty ground
    EXPECT_TRUE(stage->calls.empty());
}

}  // namespace
}  // namespace garden_test

namespace garden_test {
namespace {

TEST_F(GardenQuestsTest, TheTimedQuestsStartOffersItsSpeedUpAfterTheTriggerCheck) {
    flow->completeQuest("ch1_timer");
    ASSERT_EQ(state("ch1_timer"), "start");
    EXPECT_EQ(count("showSpeedConfirmBox ch1_timer true"), 0);
    // The start story ends inside completeQuest, so the delay runs from there: nothing 0.05 s
    // before its end, one offer 0.05 s after it.
    advance(app::GardenQuests::SPEED_CONFIRM_DELAY_SEC - 0.05f);
    EXPECT_EQ(count("showSpeedConfirmBox ch1_timer true"), 0);
    advance(0.1f);
    EXPECT_EQ(count("showSpeedConfirmBox ch1_timer true"), 1);
    // The quest is still running, and a further check must not bring the offer back.
    flow->checkTriggerStory();
    advance(1.f);
    EXPECT_EQ(count("showSpeedConfirmBox ch1_timer true"), 1) << "offered once, at the start";
}

TEST_F(GardenQuestsTest, TheFirstQuestIsAdvancedUntilItIsComplete) {
    stage->storyFiles["ch1_opening_remarks_complete"] = {
        action("reza", "ExcuteRepair", R"({"questId": "ch1_opening_remarks", "state": "complete"})")};
    flow->checkDoFirstQuest();
    EXPECT_TRUE(stage->logged("runStoryScript ch1_opening_remarks_complete"));
    advance(0.1f);
    ASSERT_EQ(state("ch1_opening_remarks"), "complete");
    // Emptied so that the second check is judged by its own calls and not by the story already
    // logged.
    stage->calls.clear();
    flow->checkDoFirstQuest();
    EXPECT_FALSE(stage->logged("runStoryScript ch1_opening_remarks_complete"));
}

TEST_F(GardenQuestsTest, AreaQuestsAreFinishedWhenEveryOneIsComplete) {
    // An empty list counts as finished, as no quest in it is open.
    EXPECT_TRUE(flow->checkFinishAreaQuests({}));
    EXPECT_FALSE(flow->checkFinishAreaQuests({"ch1_clean", "ch1_timer"}));
    garden->updateQuestFinished("ch1_clean", "complete", std::string("step_complete_0"));
    EXPECT_FALSE(flow->checkFinishAreaQuests({"ch1_clean", "ch1_timer"}));
    EXPECT_TRUE(flow->checkFinishAreaQuests({"ch1_clean"}));
    // An id the garden does not know counts as not complete, so one wrong id keeps its area
    // unfinished even when the rest is done.
    EXPECT_FALSE(flow->checkFinishAreaQuests({"ch1_clean", "no_quest"}));
}

TEST_F(GardenQuestsTest, AnAvatarStoryQueuesItsPlacesAndCommandsWithoutStartingAStory) {
    flow->playAvatarStory("ch1_clean", "ch1_next_init");
    std::vector<std::string> names;
    for (const auto& queued : stage->queue) names.push_back(queued.name);
    // The quest's places come before the story's own actions, the order a played story keeps too,
    // so that bird and camera stand right when the first action runs.
    EXPECT_EQ(names, (std::vector<std::string>{"SetBirdToPoint", "SetCameraToPoint", "Wait"}));
    EXPECT_EQ(stage->queue.front().data.get("x").asNumber(), 4000);
    EXPECT_FALSE(stage->inStory);
    // The commands are left in the queue: the call neither starts them nor finishes what the main
    // character is doing.
    EXPECT_FALSE(stage->logged("startBirdAction"));
    EXPECT_FALSE(stage->logged("fastFinishMainCharacter"));

    stage->queue.clear();
    flow->playAvatarStory("ch1_next", "no_such_story");  // no places, no file: nothing queued
    EXPECT_TRUE(stage->queue.empty());
    EXPECT_FALSE(stage->inStory);
}

}  // namespace
}  // namespace garden_test
