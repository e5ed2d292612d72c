// The quest model on the fixture chapters: loading, states with their stars
// and Bv, repair folding, the quest page's lists and the quest days.
#include <gtest/gtest.h>

#include "app/garden/MessageCenter.h"
#include "app/garden/base/ElementManager.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/app/garden/GardenModelTestSupport.h"

namespace garden_test {
namespace {

using Ids = std::vector<std::string>;

// Turns a JSON id list into plain strings through gardenIdText, so that a test can compare it with
// an Ids literal. The order is kept, so a comparison checks the order as well as the members.
Ids ids(const GardenJson& list) {
    Ids result;
    for (const auto& id : list) result.push_back(app::gardenIdText(id));
    return result;
}

// A card's id must be a string: get throws on another type instead of converting it, and the test
// fails.
Ids cardIds(const std::vector<GardenJson>& cards) {
    Ids result;
    for (const auto& card : cards) result.push_back(card["id"].get<std::string>());
    return result;
}

// Loading joins the chapters into one chain: ch2_a gets the last quest of chapter 1 as its
// prerequisite, and the depths below run on across the chapter border.
TEST_F(GardenModelTest, LoadingChainsTheChaptersAndNumbersDepthsAndProgress) {
    EXPECT_EQ(ids((*garden->getQuestById("ch2_a"))["require_quest"]), Ids{"ch1_d"});
    EXPECT_EQ(garden->lastQuests().at(1), Ids{"ch1_d"});
    EXPECT_EQ(garden->firstQuests().at(1), Ids{"ch1_a"});  // the init-scene quest is neither
    EXPECT_EQ(garden->lastQuests().at(2), Ids{"ch2_c"});
    EXPECT_TRUE(logged("chapter 3 is skipped"));

    // A depth is the longest way back to a quest without prerequisites. ch2_c needs ch2_a (4) and
    // also ch2_b, which itself needs ch2_a (so 5), and comes out at 6, not at the 5 of the shorter
    // way. An unknown id reads as 0, the same as a first quest, so a 0 does not prove that the
    // quest exists.
    const std::vector<std::pair<std::string, int>> depths = {
        {"ch1_a", 0}, {"ch1_b", 1}, {"ch1_d", 3}, {"ch2_a", 4}, {"ch2_c", 6}, {"no_quest", 0}};
    for (const auto& [id, depth] : depths) EXPECT_EQ(garden->getQuestDepth(id), depth) << id;

    // ch1_d and ch1_c continue a chain whose head ch1_b is not marked itself.
    const std::vector<std::tuple<std::string, int, int>> progress = {
        {"ch1_b", 1, 3}, {"ch1_c", 2, 3}, {"ch1_d", 3, 3}};
    // The numbers are place and length: ch1_b, ch1_c and ch1_d form one chain of three.
    for (const auto& [id, cur, total] : progress) {
        EXPECT_EQ((*garden->getQuestById(id))["curProgress"], cur) << id;
        EXPECT_EQ((*garden->getQuestById(id))["totalProgress"], total) << id;
    }
    // A quest outside such a chain has no progress key at all, so a reader has to test for the key
    // before using it.
    EXPECT_FALSE(garden->getQuestById("ch1_a")->contains("curProgress"));

    // Nothing is complete yet, so only the quest without a prerequisite can be triggered.
    EXPECT_EQ(garden->getAllTriggerQuestIds(), Ids{"ch1_a"});
    EXPECT_EQ(garden->dayQuestIds().at(1), (Ids{"ch1_a", "ch1_b"}));
    EXPECT_EQ(garden->dayQuestIds().at(3), Ids{"ch2_a"});
    EXPECT_EQ(garden->getCurResBuildingPart(), std::vector<int>{1});
    EXPECT_EQ(garden->getCurChapterId(), 1);

    // The AI files merge per bird and category; later texts replace earlier ones.
    EXPECT_EQ(garden->aiConfig()["reza"]["idle"].size(), 2u);
    EXPECT_EQ(garden->aiConfig()["reza"]["walk"].size(), 1u);
    EXPECT_TRUE(garden->aiConfig().contains("lily"));
    EXPECT_EQ(garden->texts()["shared"], "from chapter 2");
    EXPECT_EQ(garden->birds()["reza"]["isLock"], true);

    // The chapter is the whole number right after "ch": ch12_x gives 12, and ch3 needs no
    // underscore. A name that yields no positive number there, or lacks the prefix, falls back to
    // chapter 1.
    const std::vector<std::pair<std::string, int>> chapters = {
        {"ch12_x", 12}, {"ch3", 3}, {"chx_y", 1}, {"ch0_a", 1}, {"quest", 1}, {"ch-2_a", 1}};
    for (const auto& [id, chapter] : chapters) EXPECT_EQ(GardenManager::getChapterIdByQuestName(id), chapter) << id;
}

TEST_F(GardenModelTest, AChapterWhoseFilesAreMissingPassesTheChainToTheNextOne) {
    // Chapters 1 and 3 alone: chapter 3 waits for chapter 1's end, not for nothing.
    engine::FileUtils::getInstance()->setSearchPaths({std::string(TEST_FIXTURES_DIR) + "/garden/gap"});
    // The new garden has to come after the change of search path, or it would hold the usual
    // fixture chapters.
    plugNewGarden();
    EXPECT_EQ(ids((*garden->getQuestById("ch3_a"))["require_quest"]), Ids{"ch1_b"});
    EXPECT_EQ(garden->getAllTriggerQuestIds(), Ids{"ch1_a"});
    // ch1_b ends chapter 1 here, so completing it moves the current chapter from 1 straight to 3
    // and opens ch3_a.
    for (const char* id : {"ch1_a", "ch1_b"}) garden->updateQuestFinished(id, "complete", std::string("step_complete_0"));
    EXPECT_EQ(garden->getCurChapterId(), 3);
    EXPECT_EQ(garden->getAllTriggerQuestIds(), Ids{"ch3_a"});
}

// The first stage's goal is 100 Bv (json/vip_level.json): a quest whose reward brings the Bv to it
// tells the player that the stage can go up; one without a reward, or short of the goal, does not.
TEST_F(GardenModelTest, ARewardReachingTheStagesGoalShowsTheStageHint) {
    auto receiver = std::make_shared<RecordingReceiver>();
    gardenWorld().messages().RegisterMessageObject("GardenScene", receiver);
    auto& user = app::UserData::getInstance();
    ASSERT_EQ(user.getUserVipLevel(), 1);
    struct Case {
        const char* quest;
        double bvBefore;
        bool hint;
    };
    // ch1_c and ch1_d bring 50 Bv each and ch1_a brings 100: 0 + 50 stays under the goal, 50 + 50
    // meets it, 300 + 100 is past it. ch1_b starts on the goal itself, which shows that the hint
    // hangs on a reward and not on the Bv alone. Each quest appears once, as the cases share one
    // garden and a complete quest credits nothing again.
    const std::vector<Case> cases = {
        {"ch1_c", 0, false},   // 50 short of the goal
        {"ch1_d", 50, true},   // exactly the goal
        {"ch1_b", 100, false}, // no reward
        {"ch1_a", 300, true},  // past the goal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        // Overwrites what the case before credited. The quests are completed out of order, ch1_c
        // before ch1_a, which works because updateQuestFinished does not ask for prerequisites.
        user.setCurrentBv(c.bvBefore);
        // The receiver keeps its messages across the cases, so each case compares with the count
        // taken just before its own quest.
        const int hints = receiver->count("ShowTips");
        garden->updateQuestFinished(c.quest, "complete", std::string("step_complete_0"));
        EXPECT_EQ(receiver->count("ShowTips"), hints + (c.hint ? 1 : 0));
        if (c.hint) { EXPECT_EQ(receiver->last("ShowTips")->get("text").asString(), "YOU CAN UPDATE YOUR STAGE!!!"); }
    }
}

TEST_F(GardenModelTest, LeavingInitChargesTheStarsAndCreditsTheBvOnce) {
    auto receiver = std::make_shared<RecordingReceiver>();
    auto& scene = *receiver;
    gardenWorld().messages().RegisterMessageObject("GardenScene", receiver);
    auto& user = app::UserData::getInstance();
    user.updateLevelStar(1, 3);
    // The record may already hold Bv, so the credit is checked as a difference from this value.
    const double bv = user.getCurrentBv();
    // The numbers below rest on these 4 stars: ch1_a costs 1 and ch1_b costs 2, which makes 3 used
    // and 4 - 3 = 1 left.
    ASSERT_EQ(garden->getStarNum(), 4);

    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    EXPECT_EQ(state("ch1_a"), "complete");
    EXPECT_EQ(GardenManager::getUseStarNum(), 1);
    EXPECT_EQ(user.getCurrentBv(), bv + 100);
    EXPECT_TRUE(garden->isHaveOwnRepairStep("ch1_a", "step_complete_0"));
    EXPECT_EQ(garden->lastQuestId, "ch1_a");
    EXPECT_EQ(garden->lastCompleteQuestId, "ch1_a");
    EXPECT_EQ(scene.count("UpdateVipLevel"), 1);

    // Once complete, the same report charges and credits nothing more.
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    EXPECT_EQ(GardenManager::getUseStarNum(), 1);
    EXPECT_EQ(user.getCurrentBv(), bv + 100);

    // A quest without a reward charges its stars and leaves the Bv and the stage hint alone.
    const int hints = scene.count("ShowTips");
    garden->updateQuestFinished("ch1_b", "complete", std::string("step_complete_0"));
    EXPECT_EQ(GardenManager::getUseStarNum(), 3);
    EXPECT_EQ(user.getCurrentBv(), bv + 100);
    EXPECT_EQ(scene.count("ShowTips"), hints);
    EXPECT_EQ(garden->getStarNum(), 1);
    EXPECT_EQ(garden->getQuestCurrentprogress(), 100);
    EXPECT_EQ(garden->getAllTriggerQuestIds(), Ids{"ch1_c"});

    // updateUseStarNum stores a total and does not add to it. With 10 used, 4 - 10 would be -6 and
    // getStarNum stops at 0; a total of -4 reads back as 0, where adding would have left 3 + 10 -
    // 4 = 9.
    GardenManager::updateUseStarNum(10);
    EXPECT_EQ(garden->getStarNum(), 0);  // never negative
    GardenManager::updateUseStarNum(-4);
    EXPECT_EQ(GardenManager::getUseStarNum(), 0);

    garden->updateQuestFinished("no_quest", "complete", std::nullopt);  // ignored
    EXPECT_FALSE(garden->isQuestFinished("no_quest"));
    EXPECT_TRUE(logged("Warnning:Quest-no_quest is can not find!"));
}

// A timed quest passes through start and finish between init and complete. Start repeats the
// repair of init and finish that of complete, so the repaired look arrives with finish.
TEST_F(GardenModelTest, ATimedQuestShowsItsInitLookWhileStartedAndCountsDown) {
    garden->loadGardenData(GardenJson::object(), true);
    const GardenJson& timed = *garden->getQuestById("ch2_b");
    EXPECT_EQ(timed["state_start"]["repair"], timed["state_init"]["repair"]);
    EXPECT_EQ(timed["state_finish"]["repair"], timed["state_complete"]["repair"]);

    garden->updateQuestFinished("ch2_b", "start", std::string("step_complete_0"));
    // The quest has just started, so its full 60 seconds are left. After 61 seconds the rest may
    // be 0 or negative; both count as run out.
    EXPECT_DOUBLE_EQ(garden->getQuestDoingTime("ch2_b"), 60);
    advance(61.f, 1.f);
    EXPECT_LE(garden->getQuestDoingTime("ch2_b"), 0);
    garden->updateQuestFinished("ch2_b", "finish", std::string("step_complete_0"));
    EXPECT_EQ(garden->getQuestById("ch2_b")->value("s_time", 0LL), readWritable(GardenManager::QUEST_SAVE)["ch2_b"]["s_time"]);
}

// Folding moves what a completed later quest adds into the repair of an earlier one: ch2_b's
// elements go to the steps of ch1_d_repair, and its own list is left empty. The second round loads
// the same save again to show that nothing is folded in twice.
TEST_F(GardenModelTest, RepairFoldingIsTheSameAfterEveryLoad) {
    gardenWorld().elements().initData();
    for (int load = 1; load <= 2; ++load) {
        loadSave(R"({"ch2_b": {"state": "complete"}})");
        // The lamp of the same tinyname takes the old one's place; the chair step gains the rug.
        EXPECT_EQ(ids(garden->repairs()["ch1_d_repair"]["step_complete_0"]["add"]), Ids{"e_lamp_new"}) << load;
        EXPECT_EQ(ids(garden->repairs()["ch1_d_repair"]["step_complete_1"]["add"]), (Ids{"e_chair", "e_rug"})) << load;
        EXPECT_TRUE(garden->repairs()["ch2_b_repair"]["step_complete_0"]["add"].empty()) << load;
    }
}

TEST_F(GardenModelTest, TheQuestPageSlidesNewQuestsInWithTheFinishedCardBeforeThem) {
    // ch1_a is complete but has no draw_effect, so its finished card is still due. That card fills
    // the new list, while ch1_b, which it unlocked, stands in the old list for now.
    loadSave(R"({"ch1_a": {"state": "complete"}})");
    auto lists = garden->getShowTaskDatas();
    EXPECT_EQ(cardIds(lists.oldCards), Ids{"ch1_b"});
    ASSERT_EQ(cardIds(lists.newCards), Ids{"ch1_a"});
    EXPECT_EQ(lists.newCards[0]["finish"], true);

    // Marks the finished card as drawn and ch1_b as shown, which is why the next call gives ch1_b
    // alone as the new card.
    garden->setShowTaskComplete();
    EXPECT_EQ((*garden->getQuestById("ch1_a"))["draw_effect"], 1);
    EXPECT_EQ((*garden->getQuestById("ch1_b"))["show"], 1);
    EXPECT_EQ(readWritable(GardenManager::QUEST_SAVE)["ch1_b"]["show"], 1);  // an "init" quest with show 1 is saved
    EXPECT_EQ(garden->syncQueue().getSaveQuery().size(), 4u);  // each quest and its empty record

    lists = garden->getShowTaskDatas();
    EXPECT_TRUE(lists.oldCards.empty());
    EXPECT_EQ(cardIds(lists.newCards), Ids{"ch1_b"});
    EXPECT_EQ(lists.newCards[0]["finish"], false);
}

TEST_F(GardenModelTest, AQuestOfTwoPrerequisitesSlidesInWithTheOneThatLastLeftInit) {
    // Chapter 1 is marked as already shown, so its quests bring no cards, and only ch2_a and ch2_b
    // can be the finished card.
    const std::string chapterOneDone =
        R"("ch1_a": {"state": "complete", "draw_effect": 1, "show": 1}, "ch1_b": {"state": "complete", "draw_effect": 1, "show": 1},
           "ch1_c": {"state": "complete", "draw_effect": 1, "show": 1}, "ch1_d": {"state": "complete", "draw_effect": 1, "show": 1})";
    loadSave("{" + chapterOneDone + R"(, "ch2_a": {"state": "complete", "show": 1}, "ch2_b": {"state": "complete", "show": 1}})");
    for (const std::string last : {"", "ch2_b"}) {
        // ch2_c requires both quests, but only one finished card comes with it, and lastQuestId
        // decides which. Both rounds can use one save because getShowTaskDatas itself marks
        // nothing as shown.
        garden->lastQuestId = last;
        auto lists = garden->getShowTaskDatas();
        EXPECT_EQ(cardIds(lists.oldCards), Ids{"ch2_c"});
        EXPECT_EQ(cardIds(lists.newCards), Ids{last.empty() ? "ch2_a" : "ch2_b"});
    }
}

TEST_F(GardenModelTest, NewlyUnlockedQuestsWithoutAFinishedCardShowAsKnownAndStayUnshown) {
    // With draw_effect 1 the finished card is no longer due, so ch1_b goes into the new list at
    // once instead of waiting in the old one.
    loadSave(R"({"ch1_a": {"state": "complete", "draw_effect": 1}})");
    auto lists = garden->getShowTaskDatas();
    EXPECT_TRUE(lists.oldCards.empty());
    EXPECT_EQ(cardIds(lists.newCards), Ids{"ch1_b"});
    garden->setShowTaskComplete();
    // show becomes 1 only when a finished card came before the quest; here it stays 0.
    EXPECT_EQ((*garden->getQuestById("ch1_b"))["show"], 0);
}

// The tuples read day, quests done and quests in the day. Day 1 holds ch1_a and ch1_b, so one
// complete quest gives 1 of 2.
TEST_F(GardenModelTest, QuestDaysWaitForTheGiftOfTheDayBefore) {
    loadSave(R"({"ch1_a": {"state": "complete"}})");
    auto progress = garden->getQuestDayProgress();
    EXPECT_EQ(std::make_tuple(progress.day, progress.curProgress, progress.totalProgress), std::make_tuple(1, 1, 2));

    // A load keeps the states its save does not name: ch1_a is still complete from the first one,
    // so the count is 2 of 2. The day stays at 1 until its gift is recorded.
    loadSave(R"({"ch1_b": {"state": "complete"}})");
    progress = garden->getQuestDayProgress();
    EXPECT_EQ(std::make_tuple(progress.day, progress.curProgress, progress.totalProgress), std::make_tuple(1, 2, 2));
    app::UserData::getInstance().setDayGift(1);
    progress = garden->getQuestDayProgress();
    EXPECT_EQ(std::make_tuple(progress.day, progress.curProgress, progress.totalProgress), std::make_tuple(2, 0, 2));

    // Day 3 holds the single quest ch2_a, hence 1 of 1. All of chapter 1 is complete now, so the
    // current chapter is 2.
    loadSave(R"({"ch1_c": {"state": "complete"}, "ch1_d": {"state": "complete"}, "ch2_a": {"state": "complete"}})");
    progress = garden->getQuestDayProgress();
    EXPECT_EQ(std::make_tuple(progress.day, progress.curProgress, progress.totalProgress), std::make_tuple(3, 1, 1));
    EXPECT_EQ(garden->getCurChapterId(), 2);
}

}  // namespace
}  // namespace garden_test
