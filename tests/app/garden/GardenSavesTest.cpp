// The garden's saves and its own server queue against a fake game server: what
// survives a restart, what a damaged file is read as, when the queue sends, what
// the merged request holds and when records leave it, the account a queue
// belongs to, and the pull of a first entry.
#include <gtest/gtest.h>

#include <functional>

#include "app/config/config.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/story/StoryRecord.h"
#include "tests/app/garden/GardenModelTestSupport.h"
#include "velk/GameConfig.h"

namespace garden_test {
namespace {

using app::GardenSyncQueue;
using Ids = std::vector<std::string>;

// Keeps the order of the merged request and any repeats, so comparing the result with a fixed list
// checks that each quest appears once and in its place.
Ids questIds(const GardenJson& merged) {
    Ids ids;
    for (const auto& quest : merged["quests"]) ids.push_back(quest["questId"].get<std::string>());
    return ids;
}

// The fake server fails every request here because `online` starts false, so what the second
// garden knows can come only from the files. The quests cost 3 stars together; the pull test below
// counts 1 for ch1_a alone, which leaves 2 for ch1_b.
TEST_F(GardenModelTest, QuestStatesSurviveARestart) {
    app::UserData::getInstance().updateLevelStar(1, 3);
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    garden->updateQuestFinished("ch1_b", "complete", std::string("step_complete_0"));
    const GardenJson save = readWritable(GardenManager::QUEST_SAVE);
    EXPECT_EQ(save.size(), 2u);  // only quests that progressed
    EXPECT_EQ(save["ch1_a"]["own_steps"]["step_complete_0"], 1);

    restartWithNewGarden();
    garden->loadLocalSave();
    EXPECT_EQ(state("ch1_a"), "complete");
    EXPECT_EQ(state("ch1_b"), "complete");
    // A quest without an entry in the save falls back to its configured state.
    EXPECT_EQ(state("ch1_c"), "init");
    EXPECT_EQ(GardenManager::getUseStarNum(), 3);

    // Used stars found 0 on the own garden's load are rebuilt from the complete quests.
    GardenManager::updateUseStarNum(0);
    garden->loadLocalSave();
    EXPECT_EQ(GardenManager::getUseStarNum(), 3);
}

// Each garden save cut in half (as by a crash in the middle of a copy) is kept aside, never
// overwritten, and its previous generation is read in its place.
TEST_F(GardenModelTest, ADamagedSaveIsKeptAsideAndItsPreviousGenerationRead) {
    // The lambdas reach `garden` through the fixture, not through a copy of the pointer. After a
    // restart the same `read` therefore asks the new garden.
    struct SaveCase {
        const char* file;
        std::function<void(int)> change;   // the n-th change, saved (n = 1, 2)
        std::function<GardenJson()> read;  // what its owner reads back
    };
    // Reduces the quest save to its quest ids: one id after the first change, two after the
    // second. That is enough to tell the two generations apart.
    const auto questKeys = [](const GardenJson& save) {
        GardenJson keys = GardenJson::array();
        for (auto it = save.begin(); it != save.end(); ++it) keys.push_back(it.key());
        return keys;
    };
    // The rows run in order on the same writable files, so later rows find what earlier ones
    // saved. The queue row uses ch1_c and ch1_d because the quest row has already completed ch1_a
    // and ch1_b.
    const std::vector<SaveCase> cases = {
        {GardenManager::QUEST_SAVE,
         [&](int n) { garden->updateQuestFinished(n == 1 ? "ch1_a" : "ch1_b", "complete", std::string("step_complete_0")); },
         [&] { return questKeys(GardenManager::loadQuestFromDB()); }},
        {GardenManager::BIRD_SAVE,
         [&](int n) {
             // x is 10 after the first change and 20 after the second, so reading 10 after the
             // damage means the previous generation was used.
             garden->birds()["lily"]["pos"] = {{"x", 10 * n}, {"y", 7}};
             garden->saveBirdDataToDB();
         },
         [&] { return GardenManager::loadBirdDataFromDB()["lily"]["pos"]["x"]; }},
        {GardenSyncQueue::QUEUE_FILE,
         [&](int n) { garden->updateQuestFinished(n == 1 ? "ch1_c" : "ch1_d", "complete", std::string("step_complete_0")); },
         [&] { return GardenJson(garden->syncQueue().getSaveQuery().size()); }},
        {app::GardenManualData::FILE_NAME,
         [&](int n) {
             // Same scheme as the bird: exp is 100, then 200, and 100 must come back.
             garden->manualData().row(1)->exp = 100 * n;
             garden->manualData().saveData();
         },
         [&] {
             // A new album loaded from the file, so the value comes from disk and not from the
             // rows the manager holds in memory.
             app::GardenManualData album;
             album.loadData();
             return GardenJson(album.row(1)->exp);
         }},
        {app::StoryRecord::FILE_NAME,
         [&](int n) {
             app::StoryRecord record;
             record.scene = "scene_" + std::to_string(n);
             // No readable record gives an empty scene name, which differs from the expected
             // "scene_1" and fails the comparison.
             record.write();
         },
         [&] { return GardenJson(app::StoryRecord::read().value_or(app::StoryRecord{}).scene); }},
    };
    for (const auto& save : cases) {
        SCOPED_TRACE(save.file);
        save.change(1);
        // Taken from the running code and not written as a constant: the queue's length, for one,
        // depends on what the earlier rows left queued.
        const GardenJson afterFirstChange = save.read();
        save.change(2);
        // If both changes read back alike, the check after the restart would pass even when no
        // previous generation was used.
        ASSERT_NE(save.read(), afterFirstChange);
        auto text = engine::FileUtils::getInstance()->getStringFromFile(writable(save.file));
        // An empty JSON object or array is two characters long, so a longer text shows that the
        // save holds something worth cutting.
        ASSERT_TRUE(text && text->size() > 2);
        // The first half of a JSON object or array lacks its closing bracket, so it cannot be
        // parsed.
        const std::string cut = text->substr(0, text->size() / 2);
        // Written straight into the file, past the owner's own saving, so the previous generation
        // stays as the second change left it.
        writeWritable(save.file, cut);

        restartWithNewGarden();
        EXPECT_EQ(save.read(), afterFirstChange);
        // The damaged text must be kept byte for byte under the new name, not a repaired or
        // shortened form of it.
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable(std::string(save.file) + ".unreadable.1")),
                  cut);
        EXPECT_TRUE(logged("used the previous generation"));
        // Cleared so that the next row has to log the fallback itself and cannot pass on this
        // row's message.
        logs->clear();
    }
}

// What a garden entry does with a scene the story record says a quit cut short: before its repair
// the cast goes back to where the scene found it; after it (also when only the quest's save tells,
// the quit coming between the two saves) the rest is played; another account's scene is dropped.
TEST_F(GardenModelTest, AnEntrySettlesTheSceneTheStoryRecordHoldsByWhereItWasCut) {
    // One row is one moment of the quit. `castBack` and `restPlays` are never both true: a scene
    // is either undone or finished, and a foreign one is neither.
    struct Case {
        const char* what;
        const char* account;
        bool repairSaved;  // the quest's save holds the scene's repair
        bool castBack;
        bool restPlays;
    };
    // The order of the rows matters because the files outlive the restarts. The second row saves
    // ch1_a as complete; run before the first, it would make that scene look already repaired.
    const std::vector<Case> cases = {
        {"before its repair", "account-a", false, true, false},
        {"between the repair's save and the record's", "account-a", true, false, true},
        {"of another account", "account-b", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartWithNewGarden();
        auto& story = *gardenWorld().story();  // the new game's garden
        garden->loadLocalSave();
        app::StoryRecord record;
        record.account = c.account;
        record.scene = "ch1_a_complete";
        record.questId = "ch1_a";
        // The quest as it was before the repair. The second row completes ch1_a in the quest save
        // but leaves this record alone, which is just what a quit between the two saves leaves
        // behind.
        record.repair = app::StoryRecord::RepairBefore{"ch1_a", "init", 0};
        // Where the scene found lily: (1, 2). The bird save written below puts her at (5, 6), so
        // the x read back, 1 or 5, tells whether the cast was returned.
        record.cast["lily"] = {{"pos", {{"x", 1}, {"y", 2}}}, {"show", 1}, {"skin", "default"}};
        // The steps that had not been played at the quit, in playing order, with the repair among
        // them.
        record.rest = {{"lily", "SetBirdToPoint", engine::Value::parseJson(R"({"x": 5, "y": 6})").value},
                       {"reza", "ExcuteRepair", engine::Value::parseJson(R"({"questId": "ch1_a"})").value},
                       {"lily", "RemoveBird", engine::Value()}};
        record.write();
        garden->birds()["lily"]["pos"] = {{"x", 5}, {"y", 6}};
        garden->saveBirdDataToDB();
        if (c.repairSaved) garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
        // Drops the messages of the setup, so the check on the log below sees just what settling
        // the scene writes.
        logs->clear();

        story.inStory = true;  // of a garden that has gone
        story.restoreInterruptedScene();
        EXPECT_FALSE(story.inStory);
        // Read from the saved file, so a cast put back in memory alone would not pass.
        EXPECT_EQ(GardenManager::loadBirdDataFromDB()["lily"]["pos"]["x"], c.castBack ? 1 : 5);
        // Without a main character the rest cannot play: it is logged and the story ends.
        EXPECT_EQ(story.resumeInterruptedScene(), c.restPlays);
        EXPECT_EQ(logged("cut short after its repair"), c.restPlays);
        // The record goes in all three cases. Left behind, it would be settled again at the next
        // entry.
        EXPECT_FALSE(app::StoryRecord::read());
    }
}

// A change of a quest queues two records and tries to send. Three failed tries leave 3 x 2 = 6
// records; the fourth change adds two more, and all eight go out as one request.
TEST_F(GardenModelTest, OfflineChangesWaitAndGoOutMergedAtTheNextChangeOnline) {
    garden->loadLocalSave();
    // Gives ch1_a an older record in the queue, so the merge has to choose between "init" and
    // "complete".
    garden->updateQuestFinished("ch1_a", "init", std::nullopt);  // the init scene: reward 0
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    garden->updateQuestFinished("ch1_b", "complete", std::string("step_complete_0"));
    EXPECT_EQ(submitted.size(), 3u);  // each tried, each failed
    EXPECT_EQ(garden->syncQueue().getSaveQuery().size(), 6u);
    // The failed reply must release the queue. If it stayed in submit, the later changes would
    // wait behind a request that is already over.
    EXPECT_FALSE(garden->syncQueue().isInSubmit());

    // From here the fake server holds its replies until the test answers, so a request stays in
    // flight.
    online = true;
    submitted.clear();
    garden->updateQuestFinished("ch1_c", "complete", std::string("step_complete_0"));
    ASSERT_EQ(submitted.size(), 1u);
    const GardenJson& merged = submitted[0];
    // Four quest records give three entries, in the order in which the quests were first queued.
    EXPECT_EQ(questIds(merged), (Ids{"ch1_a", "ch1_b", "ch1_c"}));
    EXPECT_EQ(merged["quests"][0]["state"], "complete");  // the latest record of each quest
    EXPECT_EQ(merged["quests"][1]["step"], "step_complete_0");
    // The request carries the steps as JSON text, while the quest save holds them as an object.
    EXPECT_EQ(merged["quests"][0]["own_steps"], "{\"step_complete_0\":1}");
    // The amount of the last queued reward record, not a sum over the records.
    EXPECT_EQ(merged["reward_amount"], 50);
    EXPECT_TRUE(merged["birds"].empty());
    // `uuid` marks whose record it is inside the queue and is left out of the request.
    EXPECT_FALSE(merged["quests"][0].contains("uuid"));

    // A change made while the request flies stays for the next one; the sent records leave.
    garden->updateQuestFinished("ch1_d", "complete", std::string("step_complete_1"));
    EXPECT_EQ(submitted.size(), 1u);
    answerSuccess();
    const GardenJson left = garden->syncQueue().getSaveQuery();
    // Of ten records the eight that were sent are gone. Emptying the whole queue on success would
    // lose the change to ch1_d.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]["questId"], "ch1_d");
    // The reply starts no further request: the fake would hold its answer and the queue would
    // still be in submit. The two records wait for the next occasion.
    EXPECT_FALSE(garden->syncQueue().isInSubmit());
}

// A failed request removes nothing. The fake server and its `submitted` list outlive the restart,
// so the list is cleared before loading the own garden sends the queue again.
TEST_F(GardenModelTest, AFailedRequestKeepsTheQueueAndARestartSendsIt) {
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    EXPECT_EQ(garden->syncQueue().getSaveQuery().size(), 2u);

    restartWithNewGarden();
    online = true;
    submitted.clear();
    garden->loadLocalSave();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(questIds(submitted[0]), Ids{"ch1_a"});
    answerSuccess();
    EXPECT_TRUE(garden->syncQueue().getSaveQuery().empty());
}

TEST_F(GardenModelTest, BirdRecordsQueueOnlyChangesAndWaitForTenOrAQuest) {
    online = true;
    garden->saveBirdDataToDB();  // the first save on a device has nothing to compare
    EXPECT_TRUE(garden->syncQueue().getSaveQuery().empty());

    // Both positions differ from the saved one, so both count as changes; the second replaces the
    // queued record of the same bird.
    for (int x : {50, 60}) {
        garden->birds()["lily"]["pos"] = {{"x", x}, {"y", 7}};
        garden->saveBirdDataToDB();
    }
    GardenJson queue = garden->syncQueue().getSaveQuery();
    ASSERT_EQ(queue.size(), 1u);  // moved twice, queued once
    EXPECT_EQ(queue[0]["pos"], "{\"x\":60,\"y\":7}");
    // The server is reachable, yet a single bird record does not start a request. The local save
    // checked next is written at once and does not wait for the sending.
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(readWritable(GardenManager::BIRD_SAVE)["lily"]["pos"]["x"], 60);

    // A quest change sends straight away and takes the waiting bird record with it.
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0]["birds"][0]["birdId"], "lily");
}

TEST_F(GardenModelTest, MergingDropsEmptyRecordsAndKeepsTheLastReward) {
    const GardenJson queue = GardenJson::parse(R"([
        {"questId": "q1", "state": "start"}, {"reward_amount": 30}, {"birdId": "b", "pos": "{}"},
        {"questId": "q2", "state": "init"}, {}, {"questId": "q1", "state": "complete"}, {"reward_amount": 0}])");
    // Works on the given records alone, without server or files. q1 keeps its first place but
    // takes its later state, and the empty record adds nothing.
    const GardenJson merged = GardenSyncQueue::mergeServerQuery(queue);
    EXPECT_EQ(questIds(merged), (Ids{"q1", "q2"}));
    EXPECT_EQ(merged["quests"][0]["state"], "complete");
    EXPECT_EQ(merged["birds"].size(), 1u);
    // A last reward of 0 counts as a value and replaces the earlier 30. With no reward record at
    // all the field becomes an empty object, as the next check shows.
    EXPECT_EQ(merged["reward_amount"], 0);
    EXPECT_EQ(GardenSyncQueue::mergeServerQuery(GardenJson::parse(R"([{}])"))["reward_amount"], GardenJson::object());
}

TEST_F(GardenModelTest, TheQueueOfAnotherAccountIsSetAsideNotSent) {
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    // The account changes under a running garden, without a restart, so the queue has to compare
    // owners when it is used and not just when it is loaded.
    app::UserData::getInstance().setGameUUID("account-b");
    online = true;
    submitted.clear();
    garden->updateQuestFinished("ch1_b", "complete", std::string("step_complete_0"));
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(questIds(submitted[0]), Ids{"ch1_b"});
    EXPECT_TRUE(logged("another account set aside"));
    const GardenJson aside = readWritable(GardenSyncQueue::SET_ASIDE_FILE);
    // Both records of the change to ch1_a move to the other file and keep their `uuid`, so their
    // owner can still be told.
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside[0]["questId"], "ch1_a");
    EXPECT_EQ(aside[0]["uuid"], "account-a");
    answerSuccess();
    EXPECT_TRUE(readWritable(GardenSyncQueue::QUEUE_FILE).empty());
}

TEST_F(GardenModelTest, TheDesktopPlatformAndTheHouseDebugSendNothingAndKeepTheQueue) {
    online = true;
    // One obstacle at a time: first the platform is "mac" with the debug flag off, then "android"
    // with the flag on. Each must hold back the request by itself.
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "mac" : "house debug");
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("platform", desktop ? "mac" : "android"));
        app::gameState().IsOpenHouseDebug = !desktop;
        submitted.clear();
        garden->updateQuestFinished(desktop ? "ch1_a" : "ch1_b", "complete", std::string("step_complete_0"));
        EXPECT_TRUE(submitted.empty());
    }
    EXPECT_EQ(garden->syncQueue().getSaveQuery().size(), 4u);
    // The last pass left the platform at "android", so with the flag off nothing blocks the
    // resend, and both held changes go out together.
    app::gameState().IsOpenHouseDebug = false;
    garden->syncQueue().resend();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(questIds(submitted[0]), (Ids{"ch1_a", "ch1_b"}));
}

TEST_F(GardenModelTest, SignedOutNothingIsSentAndNothingQueuedIsLost) {
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    app::UserData::getInstance().setGameUUID("");
    // With the server reachable, the missing account is the one thing that can stop the request.
    online = true;
    submitted.clear();
    garden->updateQuestFinished("ch1_b", "complete", std::string("step_complete_0"));
    EXPECT_TRUE(submitted.empty());
    // Read from the file: two records of account-a and two made while signed out.
    EXPECT_EQ(readWritable(GardenSyncQueue::QUEUE_FILE).size(), 4u);
    app::UserData::getInstance().setGameUUID("account-a");
    garden->syncQueue().resend();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(questIds(submitted[0]), Ids{"ch1_a"});  // made signed out: not this account's to send
}

TEST_F(GardenModelTest, APullRewritesTheSavesAndTheGardenLoadsFromThem) {
    GardenManager::updateUseStarNum(9);
    // ch1_d is complete on the device but missing from the server's reply. The pull must replace
    // the save, not merge into it.
    writeWritable(GardenManager::QUEST_SAVE, R"({"ch1_d": {"state": "complete"}})");
    std::string askedFor;
    // Answers within the call, so `entered` is already set when `pullGardenData` returns.
    server->onPullAllGardenData = [&](const std::string& account, app::ServerReply ok, app::ServerReply) {
        askedFor = account;
        // `own_steps` and `pos` come as JSON text and `initStoryPlay` as a string; the saves must
        // hold an object and a number instead. The second quest has no id and the second bird an
        // unreadable place.
        ok(engine::Value::parseJson(R"({"data": {
            "quests": [{"questId": "ch1_a", "state": "complete", "step": "step_complete_0", "show": 1,
                        "draw_effect": 1, "own_steps": "{\"step_complete_0\":1}", "initStoryPlay": "1"},
                       {"state": "complete"}],
            "birds": [{"birdId": "lily", "pos": "{\"x\":5,\"y\":6}", "show": 0},
                      {"birdId": "reza", "pos": "not json", "show": 1}]}})").value);
    };
    // Empty until the callback runs, which keeps "never called" apart from "called with false".
    std::optional<bool> entered;
    garden->pullGardenData([&](bool ok) { entered = ok; });
    EXPECT_EQ(askedFor, "account-a");
    EXPECT_EQ(entered, true);
    EXPECT_EQ(GardenManager::getUseStarNum(), 0);
    const GardenJson quests = readWritable(GardenManager::QUEST_SAVE);
    // Neither the entry without a `questId` nor the old ch1_d is in the new save.
    EXPECT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests["ch1_a"]["own_steps"]["step_complete_0"], 1);
    EXPECT_EQ(quests["ch1_a"]["initStoryPlay"], 1);
    const GardenJson birds = readWritable(GardenManager::BIRD_SAVE);
    EXPECT_EQ(birds["lily"]["pos"]["x"], 5);
    EXPECT_EQ(birds["reza"]["pos"]["x"], 10);  // not JSON: the configured place

    restartWithNewGarden();
    garden->loadLocalSave();
    EXPECT_EQ(state("ch1_a"), "complete");
    EXPECT_EQ(state("ch1_d"), "init");
    // The pull set the used stars to 0, so the load counts them again from the complete quests:
    // ch1_a gives 1.
    EXPECT_EQ(GardenManager::getUseStarNum(), 1);
    EXPECT_EQ(garden->birds()["lily"]["pos"]["y"], 6);
}

TEST_F(GardenModelTest, APullOfAWrongShapeChangesNothingAndAFailedPullKeepsThePlayerOut) {
    writeWritable(GardenManager::QUEST_SAVE, R"({"ch1_a": {"state": "complete"}})");
    // The second reply has a valid empty quest list next to broken birds. If the quests were
    // written before the birds were checked, ch1_a would be gone from the save.
    const std::vector<std::string> badReplies = {R"({"data": {"quests": "all"}})",
                                                 R"({"data": {"quests": [], "birds": [1, 2]}})",
                                                 R"({"data": "none"})"};
    for (const auto& reply : badReplies) {
        server->onPullAllGardenData = [&](const std::string&, app::ServerReply ok, app::ServerReply) {
            ok(engine::Value::parseJson(reply).value);
        };
        std::optional<bool> entered;
        garden->pullGardenData([&](bool ok) { entered = ok; });
        // A malformed reply still lets the player in, with the saves of the device; a request that
        // fails does not, as the end of this test shows.
        EXPECT_EQ(entered, true) << reply;
        EXPECT_EQ(readWritable(GardenManager::QUEST_SAVE)["ch1_a"]["state"], "complete") << reply;
    }
    EXPECT_TRUE(logged("wrong shape"));

    // An account with no garden on the server ({} is an empty list) starts fresh.
    server->onPullAllGardenData = [&](const std::string&, app::ServerReply ok, app::ServerReply) {
        ok(engine::Value::parseJson(R"({"data": {"quests": {}}})").value);
    };
    // A null callback is allowed.
    garden->pullGardenData(nullptr);
    // `readWritable` returns a null JSON for a missing or unreadable file, and that counts as
    // empty as well.
    EXPECT_TRUE(readWritable(GardenManager::QUEST_SAVE).empty());

    server->onPullAllGardenData = nullptr;  // offline
    std::optional<bool> entered;
    garden->pullGardenData([&](bool ok) { entered = ok; });
    EXPECT_EQ(entered, false);
}

TEST_F(GardenModelTest, TheResetEmptiesTheSavesAndTheQueue) {
    garden->updateQuestFinished("ch1_a", "complete", std::string("step_complete_0"));
    // Set so that the reset has something to undo; the same goes for the guide flag on the next
    // line.
    engine::UserDefault::getInstance()->setIntegerForKey("GARDEN_CHAPTER_REWARD2", 1);
    GardenManager::setIsNeedNewbieGuide(false);
    garden->clearGardenData();
    EXPECT_TRUE(readWritable(GardenManager::QUEST_SAVE).empty());
    EXPECT_TRUE(garden->syncQueue().getSaveQuery().empty());
    EXPECT_EQ(GardenManager::getUseStarNum(), 0);
    // The default of 5 would come back if the key were missing, so the 0 is a stored value.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GARDEN_CHAPTER_REWARD2", 5), 0);
    EXPECT_TRUE(GardenManager::getIsNeedNewbieGuide());
}

}  // namespace
}  // namespace garden_test
