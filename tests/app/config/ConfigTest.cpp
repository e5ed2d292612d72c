/*
 * Checks the run-time switches, developer tools, shared ids, garden geometry, story sounds and the
 * task book against worked values. The switch tests write overrides into the one shared GameConfig
 * and then reset the game state, because the state takes its values from there at a reset. The
 * task tests replace both sides of TaskBook: TaskPlayer callbacks read and write fixture fields,
 * and a fake server records each command with its success callback. A test therefore decides when
 * a reply arrives, and can look at the book before and after it.
 */
#include "app/config/DevTools.h"
#include "app/config/GardenConfig.h"
#include "app/config/OneResources.h"
#include "app/config/TalkSpineAudios.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/config/taskUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"
#include "velk/GameConfig.h"

using namespace app;

namespace {

class ConfigTest : public testing_support::AppTest {
protected:
    // Overrides add up within a test: each call changes one key and leaves the earlier ones in
    // force. The reset afterwards makes the game state read them. A refused override returns a
    // value, and the assert then leaves only this helper, before the reset.
    static void configure(const std::string& key, const std::string& value) {
        ASSERT_EQ(velk::GameConfig::getInstance().setOverride(key, value), std::nullopt);
        resetGameState();
    }
};

TEST_F(ConfigTest, RunTimeStateStartsAtItsInitialValuesAndResets) {
    GameRunState& state = gameState();
    EXPECT_EQ(state.MAX_LIFE, 3);
    EXPECT_FALSE(state.IS_SELECT_BATTLE_PROP);
    EXPECT_FALSE(state.IsNoServerDebug);
    EXPECT_FALSE(state.IsOpenHouseDebug);
    EXPECT_FALSE(state.ShowMaskArea);
    EXPECT_TRUE(state.AutoChangeArea);
    EXPECT_TRUE(state.IsOpenCompressETC);
    EXPECT_FALSE(state.IsUnconsumePurchase);

    // Both fields are moved off their initial values first, otherwise the checks after the reset
    // would prove nothing.
    state.MAX_LIFE = 8;
    state.AutoChangeArea = false;
    EXPECT_EQ(gameState().MAX_LIFE, 8);  // one instance in the game
    resetGameState();
    EXPECT_EQ(gameState().MAX_LIFE, 3);
    EXPECT_TRUE(gameState().AutoChangeArea);
}

TEST_F(ConfigTest, HouseDebugNeedsADevelopmentBuild) {
    {
        engine::LogCapture log;
        // The switch is asked for without the development setting, so it must stay off and say why
        // in the log. The capture is made first because the message is written during the reset.
        configure("debug.isOpenHouseDebug", "true");
        EXPECT_FALSE(gameState().IsOpenHouseDebug);
        EXPECT_TRUE(log.contains("needs a development build"));
        EXPECT_FALSE(gameState().toggleOpenHouseDebug());  // the console cannot turn it on either
        EXPECT_FALSE(gameState().IsOpenHouseDebug);
    }
    // debug.isOpenHouseDebug is still overridden from the block above, so allowing development is
    // enough for the next reset to turn house debug on.
    configure("switches.isDebugHotUpdate", "true");
    EXPECT_TRUE(gameState().IsOpenHouseDebug);
    // The toggle returns the new value. House debug is on here, so the first call gives false and
    // the second true.
    EXPECT_FALSE(gameState().toggleOpenHouseDebug());
    EXPECT_TRUE(gameState().toggleOpenHouseDebug());

    configure("debug.isNoServerDebug", "true");
    EXPECT_TRUE(gameState().IsNoServerDebug);
}

TEST_F(ConfigTest, ThePackagedConfigurationLeavesBothDebugSwitchesOff) {
    auto& config = velk::GameConfig::getInstance();
    EXPECT_FALSE(config.getBool("debug.isNoServerDebug"));
    EXPECT_FALSE(config.getBool("debug.isOpenHouseDebug"));
    EXPECT_EQ(config.getString("debug.devHost"), "");
    EXPECT_FALSE(DevTools::active());
}

TEST_F(ConfigTest, TheDevelopmentHostIsAPlainAddressAndPort) {
    // An accepted host comes back unchanged. Ports 1 and 65535 are the two ends of the allowed
    // range.
    for (const char* good : {"127.0.0.1:8080", "dev-box.local:1", "localhost:65535"})
        EXPECT_EQ(DevTools::parseHost(good), std::optional<std::string>(good)) << good;
    // Each entry breaks one rule: a missing host or port, a port outside 1 to 65535, a sign or
    // letter in the port, or a scheme, path, user or space around the host. The last one has the
    // value 80 but too many digits, so checking the number alone would let it through.
    for (const char* bad : {"", ":80", "host", "host:", "host:0", "host:65536", "host:80a", "host:-1",
                            "http://host:80", "host:80/x", "user@host:80", "host :80", "host:+80",
                            "host:000080"})
        EXPECT_EQ(DevTools::parseHost(bad), std::nullopt) << bad;
}

// The conditions are added one at a time, so each inactive result shows that the ones met so far
// are not enough.
TEST_F(ConfigTest, TheDeveloperToolsNeedTheBuildHouseDebugAndAHost) {
    configure("debug.devHost", "127.0.0.1:9000");
    // kBuilt tells whether the tools are compiled in. Expectations go through it so that the test
    // holds in both kinds of build.
    EXPECT_EQ(DevTools::host(), DevTools::kBuilt ? "127.0.0.1:9000" : "");
    EXPECT_FALSE(DevTools::active());  // not a development build
    configure("switches.isDebugHotUpdate", "true");
    EXPECT_FALSE(DevTools::active());  // house debug still off
    configure("debug.isOpenHouseDebug", "true");
    EXPECT_EQ(DevTools::active(), DevTools::kBuilt);
    EXPECT_EQ(DevTools::hostBase(), DevTools::kBuilt ? "http://127.0.0.1:9000" : "");
    {
        engine::LogCapture log;
        // Both switches are still on here, so only the host can make the tools inactive. It
        // carries a scheme and a trailing slash, which parseHost does not accept, since hostBase
        // adds the scheme itself.
        configure("debug.devHost", "http://127.0.0.1:9000/");
        EXPECT_FALSE(DevTools::active());
        EXPECT_EQ(log.contains("debug.devHost is not"), DevTools::kBuilt);
    }
    configure("debug.devHost", "");
    EXPECT_FALSE(DevTools::active());
}

TEST_F(ConfigTest, SharedIdsAndKeys) {
    // The key is 80000 followed by the level without padding, so level 12 gives seven digits where
    // level 1 gives six.
    EXPECT_EQ(vipLevelKey(1), "800001");
    EXPECT_EQ(vipLevelKey(12), "8000012");
    // These pin the distances between ids inside a colour family: the green converter lies 7 past
    // the uncoloured one, and orange 5 past red.
    EXPECT_EQ(BLOCK_TYPE_MAGIC_CONVERTER_GREEN - BLOCK_TYPE_MAGIC_CONVERTER, 7);
    EXPECT_EQ(BLOCK_TYPE_PIMBREL_ORANGE - BLOCK_TYPE_PIMBREL_RED, 5);
    EXPECT_EQ(BLOCK_TYPE_MAGIC_COMBINE, 20561);

    // Both rocket directions count towards one quest, and the coloured converters share another.
    // Pieces paired with nullopt count towards no collecting quest.
    const std::pair<int, std::optional<int>> pieces[] = {
        {BLOCK_TYPE_MAGIC_ROCKET_H, DAILY_QUEST_ID_COLLECT_ROCKET_20},
        {BLOCK_TYPE_MAGIC_ROCKET_V, DAILY_QUEST_ID_COLLECT_ROCKET_20},
        {BLOCK_TYPE_MAGIC_BOMB, DAILY_QUEST_ID_COLLECT_SUN_BOMB_20},
        {BLOCK_TYPE_MAGIC_CONVERTER_RED, DAILY_QUEST_ID_COLLECT_DIAMOND_10},
        {BLOCK_TYPE_MAGIC_CONVERTER_GREEN, DAILY_QUEST_ID_COLLECT_DIAMOND_10},
        {BLOCK_TYPE_MAGIC_CONVERTER, std::nullopt},  // the uncoloured converter
        {BLOCK_TYPE_MAGIC_ROCKET_X, std::nullopt},
        {BLOCK_TYPE_MAGIC_CONVERTER_ROCKET, std::nullopt},
    };
    for (const auto& [piece, quest] : pieces) EXPECT_EQ(collectQuestForMagicItem(piece), quest) << piece;
}

TEST_F(ConfigTest, EconomyAndThresholds) {
    // 344 is the last level that can open a next one; the answer turns at 345.
    EXPECT_TRUE(canOpenNextLevel(344));
    EXPECT_FALSE(canOpenNextLevel(345));
    // Thirty minutes in milliseconds, 1,800,000.
    EXPECT_EQ(ONE_LIFE_TIME, 30 * 60 * 1000);

    // The first diamond row (counter 10, falling by 1 per other draw) joins the roll only on the 11th.
    const auto& rows = CUSTOMER_REWARD_CONFIG();
    ASSERT_EQ(rows.size(), 9u);
    // Starts far above the expected counter, so that the first diamond row replaces it.
    int lowestDiamondCounter = 1000;
    int weights = 0;
    for (const auto& row : rows) {
        weights += row.weight;
        if (row.diamond) lowestDiamondCounter = std::min(lowestDiamondCounter, row.counter);
        // The diamond flag and the first reward must tell the same story. front() also needs every
        // row to hold at least one reward.
        EXPECT_EQ(row.diamond, row.rewards.front().id == USER_COIN_GOLD);
    }
    EXPECT_EQ(lowestDiamondCounter, 10);
    // The sum covers all nine rows, including those whose counter keeps them out of the early
    // rolls.
    EXPECT_EQ(weights, 3950);
    EXPECT_EQ(REWARD_IMG_ARR().at("1282").name, "reward_02");
    EXPECT_FLOAT_EQ(REWARD_IMG_ARR().at("1282").scale, 0.9f);
    EXPECT_FLOAT_EQ(REWARD_IMG_ARR().at("1539").scale, 1.f);
}

TEST_F(ConfigTest, GardenGeometryAndWorldMapListAgainstWorkedValues) {
    // Tiles are 90 wide and rows 22.5 apart, counted from the top while y grows upwards. For
    // column 3, row 1: x = 3 * 90 + 45 = 315 and y = 12262.5 - 22.5 = 12240. The last row, 545,
    // lands on 0.
    EXPECT_EQ(GardenConfig::tilePosition(0, 0), (engine::Vec2{0, 12262.5f}));
    EXPECT_EQ(GardenConfig::tilePosition(3, 1), (engine::Vec2{315, 12240}));  // odd rows shift half a tile
    EXPECT_EQ(GardenConfig::tilePosition(191, 545), (engine::Vec2{17235, 0}));
    // 192 columns of 90 give 17280, and 546 rows of 22.5 give 12285.
    EXPECT_EQ(GardenConfig::mapScrollSize(), (engine::Size{17280, 12285}));
    EXPECT_EQ(GardenConfig::mapOffset(), (engine::Vec2{60, 0}));
    // Path cells count from 1, unlike tilePosition, which counts from 0. The last path cell is
    // therefore 192_546 where the last tile is (191, 545).
    EXPECT_EQ(GardenConfig::firstPathColumn, 1);
    EXPECT_EQ(GardenConfig::lastPathRow, 546);
    EXPECT_EQ(GardenConfig::pathCellKey(192, 546), "192_546");

    // Background parts count from 1 by row and then column, 17 to a row, while the file numbers
    // count from 0. Row 13, column 17 gives 12 * 17 + 17 = 221, which is file 220.
    EXPECT_EQ(GardenConfig::mapBgIndex(1, 1), 1);
    EXPECT_EQ(GardenConfig::mapBgFile(1, 1), "garden/mapBg/map_part_0.pvr.ccz");
    EXPECT_EQ(GardenConfig::mapBgPosition(1, 1), (engine::Vec2{-3000, 15333}));
    EXPECT_EQ(GardenConfig::mapBgIndex(13, 17), 221);
    EXPECT_EQ(GardenConfig::mapBgFile(13, 17), "garden/mapBg/map_part_220.pvr.ccz");
    // Parts lie 1024 apart. Sixteen columns on, x is -3000 + 16384 = 13384; twelve rows down, y is
    // 15333 - 12288 = 3045.
    EXPECT_EQ(GardenConfig::mapBgPosition(13, 17), (engine::Vec2{13384, 3045}));

    EXPECT_EQ(GardenConfig::tiledLayerHeight(), 15333.f);

    const auto& world = oneResources();
    // The list holds 49 pictures and then 34 skeletons, so index 49 is the first skeleton. The
    // assert protects the fixed indices below.
    ASSERT_EQ(world.list.size(), 49u + 34u);
    EXPECT_EQ(world.list[0], world.list[1]);  // forest_01 is listed twice
    // The repeated first entry pushes the rest along by one, so from there the forest number
    // equals the index.
    EXPECT_EQ(world.list[29].file, "forest_29.pvr.ccz");
    EXPECT_EQ(world.list[48].file, "diaoxiang.pvr.ccz");
    EXPECT_EQ(world.list[49].kind, WorldMapResource::Skeleton);
    // x moves by 3000, from 100 to 3100. y is turned over: 12085 is the scroll height 12285 less
    // 200.
    EXPECT_EQ(GardenConfig::mapToContainer({100, 200}, 15333.f), (engine::Vec2{3100, 12085}));
}

TEST_F(ConfigTest, AStoryActorMakesItsSoundOnlyTheFirstTime) {
    auto phone = engine::Node::create();
    phone->setName("telephone_telephone");
    auto first = TalkSpineAudios::takeTalkSpineAudio(*phone);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (TalkSpineAudio{"ring", 0.5f}));
    // Taking the sound renames the actor, and the new name has no sound. That is how the second
    // call knows the sound was already used, so code that finds actors by name must do so before
    // this.
    EXPECT_EQ(phone->getName(), "NoAudio");
    EXPECT_EQ(TalkSpineAudios::takeTalkSpineAudio(*phone), std::nullopt);

    // An actor without a sound is renamed as well, so the rename does not depend on a match.
    auto bird = engine::Node::create();
    bird->setName("dovaz");
    EXPECT_EQ(TalkSpineAudios::takeTalkSpineAudio(*bird), std::nullopt);
    EXPECT_EQ(bird->getName(), "NoAudio");
    EXPECT_EQ(TalkSpineAudios::getTalkSpineAudio("trumpet2_img")->sound, "beep");
}

}  // namespace


namespace {

using engine::Value;

class TaskBookTest : public testing_support::AppTest {
protected:
    // One task command as the book sent it. The success callback is kept so that a test can answer
    // later, or answer more than once.
    struct Sent {
        std::string command;
        Value args;
        app::ServerReply ok;
    };

    // The base set-up runs first because the seams are plugged into the game it prepares. The
    // server is in place before a test makes its TaskBook. The failure callback is dropped, so
    // these tests answer only with success.
    void SetUp() override {
        AppTest::SetUp();
        auto server = std::make_shared<testing_support::FakeGameServer>();
        server->onSendTaskCommand = [this](const std::string& command, const Value& args, app::ServerReply ok,
                                           app::ServerReply) { sent.push_back({command, args, std::move(ok)}); };
        game().plugSeams({.gameServer = server});
    }
    // The callbacks read the fixture's fields when they are called, so a test can change topLevel
    // after building the book. setMasterCompleted writes back to completed, which is where a
    // master list reply becomes visible.
    TaskPlayer host() {
        TaskPlayer h;
        h.topLevel = [this] { return topLevel; };
        h.getMasterCompleted = [this] { return completed; };
        h.setMasterCompleted = [this](const std::vector<std::string>& ids) { completed = ids; };
        h.firstLoginSign = [] { return 1; };
        return h;
    }
    static std::vector<std::string> ids(const std::vector<TaskDef>& tasks) {
        std::vector<std::string> result;
        for (const auto& task : tasks) result.push_back(task.id);
        return result;
    }

    int topLevel = 10;
    std::vector<std::string> completed;
    std::vector<Sent> sent;
};

TEST_F(TaskBookTest, SortTableFollowsEveryChainToItsFirstOpenTaskWithMarksFirst) {
    // Finishing 10000 opens 10001. Finishing 20001 and 20002 opens the tasks after 20002.
    completed = {"10000", "20001", "20002"};
    TaskBook book(host());
    // A mark moves its task to the front and has its flag set when that task is open. 99999 is no
    // open task, so its flag stays false and it adds nothing to the list.
    std::vector<TaskMark> marks = {{"20006", false}, {"99999", false}};
    const auto sorted = book.sortTable(marks);
    // 20002 has two next ids: 20006 becomes a chain of its own.
    EXPECT_EQ(ids(sorted), (std::vector<std::string>{"20006", "10001", "20003", "20004", "20005"}));
    EXPECT_TRUE(marks[0].flag);
    EXPECT_FALSE(marks[1].flag);
    EXPECT_FALSE(book.isDailyStarted());
    // The daily chain is not finished yet, so sorting must not ask the server for anything.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(book.getTask().at("10001").reward, Value::parseJsonOrThrow(R"({"1280": 200})"));
}

TEST_F(TaskBookTest, ProgressCountsHatchlingsLessWhatCompletedTasksConsumed) {
    completed = {"10000", "10001", "20001"};
    TaskBook book(host());
    EXPECT_EQ(book.gettotalNum().at("10011"), 30);  // levels 1..10 of the hatchling table
    // The total of 30 is less the 10 that the completed tasks used up. Progress is measured on
    // what is left, not on what was ever collected.
    EXPECT_EQ(book.getCurrentNum().at("10011"), 20);
    EXPECT_EQ(book.getCurrentNum().at("10012"), 15);

    const auto achieved = book.Achieve();
    EXPECT_EQ(ids(achieved.sorted), (std::vector<std::string>{"10002", "20002", "20003", "20004"}));
    EXPECT_TRUE(achieved.done.at("10002"));   // kind "2" is the top level
    EXPECT_TRUE(achieved.done.at("20004"));   // 20 of 10011 left, 20 needed
    EXPECT_TRUE(achieved.done.at("20002"));
    EXPECT_FALSE(achieved.done.at("20003"));  // 1 of 10013, 10 needed

    // At top level 10 the task was done and at 9 it is not, so its need is exactly 10. The second
    // call on the same book also shows that the level is read afresh.
    topLevel = 9;
    EXPECT_FALSE(book.Achieve().done.at("10002"));
}

TEST_F(TaskBookTest, DailyTasksStartAfterTheirChainAndComeFromTheServer) {
    // With these eight finished, 20003 is the only master task still open and the daily tasks may
    // begin.
    completed = {"10000", "10001", "10002", "20001", "20004", "20002", "20005", "20006"};
    TaskBook book(host());
    std::vector<TaskMark> marks;
    // Sorting is what sends the request for the daily list. Until the reply comes, the result
    // holds master tasks only.
    EXPECT_EQ(ids(book.sortTable(marks)), (std::vector<std::string>{"20003"}));
    EXPECT_TRUE(book.isDailyStarted());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, "task/questList");
    EXPECT_EQ(sent[0].args.get("n").asNumber(), 4);  // 5 less the one master task listed

    // Ids arrive as text and as numbers and must be treated alike. 30004 is listed but also
    // finished, so it drops out. The eliminated counts feed the daily progress below.
    sent[0].ok(Value::parseJsonOrThrow(R"({"taskList": {"dailyList": {"1": ["30002", "30001"], "2": [30004, 30003]},
                                                      "dailyFinished": {"2": ["30004"]}},
                                         "dailyEliminatedList": {"10012": 40, "10050": 1}})"));
    const auto daily = book.getDailyTask();
    // Tasks come out by group and then by id, although the reply gives 30002 before 30001.
    EXPECT_EQ(ids(daily), (std::vector<std::string>{"30001", "30002", "30003"}));
    EXPECT_EQ(daily[2].group, "2");
    EXPECT_EQ(ids(book.sortTable(marks)), (std::vector<std::string>{"20003", "30001", "30002", "30003"}));
    EXPECT_EQ(sent.size(), 1u);  // a daily list is held: not asked again

    const auto progress = book.dailyAchieve();
    EXPECT_TRUE(progress.at("30002").done);
    EXPECT_EQ(progress.at("30002").text, "15/15");  // 40 had, capped at the need
    EXPECT_DOUBLE_EQ(progress.at("30002").fraction, 1.0);
    EXPECT_FALSE(progress.at("30003").done);
    EXPECT_EQ(progress.at("30003").text, "1/3");
    EXPECT_EQ(progress.at("30001").text, "0/15");

    // Finished tasks move to the front and the rest keep their order, so 30002 passes 30001.
    const auto final = TaskBook::finalSort(daily, {}, progress);
    EXPECT_EQ(ids(final), (std::vector<std::string>{"30002", "30001", "30003"}));

    book.addDailyFinished("30002", "1");
    book.addDailyFinished("30004", "1");  // already finished in group 2
    EXPECT_EQ(ids(book.getDailyTask()), (std::vector<std::string>{"30001", "30003"}));
}

TEST_F(TaskBookTest, ServerListsAreAskedOnlyWhenThereIsSomethingToAsk) {
    TaskBook book(host());
    // A count of zero sends nothing, so neither callback is needed.
    book.getServerDailyList(0, nullptr, nullptr);
    EXPECT_TRUE(sent.empty());

    bool done = false;
    book.getMasterTaskList([&] { done = true; }, nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, "task/masterList");
    // One id is a number and one is text; both are stored as text through setMasterCompleted, and
    // the caller's callback runs as well.
    sent[0].ok(Value::parseJsonOrThrow(R"({"masterList": [10000, "10001"]})"));
    EXPECT_TRUE(done);
    EXPECT_EQ(completed, (std::vector<std::string>{"10000", "10001"}));
    EXPECT_EQ(TaskBook::getSpriteNameById("1279"), "#reward_06.png");
    EXPECT_EQ(TaskBook::getIconByKind("10050"), "#mission_pig.png");
}

// A reply of another shape once threw out of the reply callback (json::value() on a
// list or a text); a count past an int was cast as it stood.
TEST_F(TaskBookTest, ServerRepliesOfAnotherShapeGiveEmptyListsNotAThrow) {
    // The same finished set as in the daily test, needed so that sorting sends the request whose
    // callback is answered below.
    completed = {"10000", "10001", "10002", "20001", "20004", "20002", "20005", "20006"};
    TaskBook book(host());
    std::vector<TaskMark> marks;
    (void)book.sortTable(marks);
    ASSERT_EQ(sent.size(), 1u);
    // One callback is answered four times: with a list, a text, an object whose fields have the
    // wrong kinds, and a good list beside a count no int can hold. Only the last leaves a daily
    // task.
    for (const char* reply : {R"([1, 2])", R"("busy")", R"({"taskList": "none", "dailyEliminatedList": [3]})",
                              R"({"taskList": {"dailyList": {"1": ["30002"]}}, "dailyEliminatedList": {"10012": 1e300}})"}) {
        SCOPED_TRACE(reply);
        EXPECT_NO_THROW(sent[0].ok(Value::parseJsonOrThrow(reply)));
    }
    EXPECT_EQ(ids(book.getDailyTask()), (std::vector<std::string>{"30002"}));
    // The count of 1e300 is read as 0, not capped at the need of 15.
    EXPECT_EQ(book.dailyAchieve().at("30002").text, "0/15");

    // Filled beforehand so that the empty result shows the reply was applied. No success callback
    // is passed, so the reply must also run without one.
    completed = {"10000"};
    book.getMasterTaskList(nullptr, nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NO_THROW(sent[1].ok(Value::parseJsonOrThrow(R"([10000])")));
    EXPECT_TRUE(completed.empty());
}

}  // namespace
