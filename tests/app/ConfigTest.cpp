/*
 * Checks run-time flags, shared ids, economy figures, garden geometry and story sounds against
 * worked values. A setting travels from an override in velk::GameConfig into the state that
 * resetGameState() rebuilds, so a test calls configure() first and reads gameState() afterwards.
 * Both objects are process-wide, which is why the fixture resets them around each test.
 */
#include "app/config/GardenConfig.h"
#include "app/config/TalkSpineAudios.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "engine/Log.h"
#include "tests/support/EngineTest.h"
#include "velk/GameConfig.h"

using namespace app;

namespace {

class ConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Overrides are dropped before the state is rebuilt, because the state takes its debug
        // flags from them; in the other order an old override could survive in a flag.
        velk::GameConfig::reset();
        resetGameState();
    }
    void TearDown() override {
        velk::GameConfig::reset();
        resetGameState();
        EngineTest::TearDown();
    }
    // Overrides add up: a second call keeps the key set by the first. A refused override fails the
    // ASSERT, which leaves only this helper, so the calling test still runs on.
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

    state.MAX_LIFE = 8;
    state.AutoChangeArea = false;
    EXPECT_EQ(gameState().MAX_LIFE, 8);  // one process-wide instance
    resetGameState();
    EXPECT_EQ(gameState().MAX_LIFE, 3);
    EXPECT_TRUE(gameState().AutoChangeArea);
}

TEST_F(ConfigTest, HouseDebugNeedsADevelopmentBuild) {
    {
        engine::LogCapture log;
        configure("debug.isOpenHouseDebug", "true");
        EXPECT_FALSE(gameState().IsOpenHouseDebug);
        EXPECT_TRUE(log.contains("needs a development build"));
        EXPECT_FALSE(gameState().toggleOpenHouseDebug());  // the console cannot turn it on either
        EXPECT_FALSE(gameState().IsOpenHouseDebug);
    }
    // The house override from the block above is still set, so this one completes the pair and the
    // flag turns on. Each toggle returns the new value: true becomes false, then true again.
    configure("switches.isDebugHotUpdate", "true");
    EXPECT_TRUE(gameState().IsOpenHouseDebug);
    EXPECT_FALSE(gameState().toggleOpenHouseDebug());
    EXPECT_TRUE(gameState().toggleOpenHouseDebug());

    configure("debug.isNoServerDebug", "true");
    EXPECT_TRUE(gameState().IsNoServerDebug);
}

// Reads the raw settings, since gameState() would show the house flag as off even if the packaged
// value were true and the development switch off.
TEST_F(ConfigTest, ThePackagedConfigurationLeavesBothDebugSwitchesOff) {
    auto& config = velk::GameConfig::getInstance();
    EXPECT_FALSE(config.getBool("debug.isNoServerDebug"));
    EXPECT_FALSE(config.getBool("debug.isOpenHouseDebug"));
}

TEST_F(ConfigTest, SharedIdsAndKeys) {
    // The level is appended as text, not added to a number: level 12 gives "8000012", where 800000
    // + 12 would give 800012.
    EXPECT_EQ(vipLevelKey(1), "800001");
    EXPECT_EQ(vipLevelKey(12), "8000012");
    EXPECT_EQ(BLOCK_TYPE_MAGIC_CONVERTER_GREEN - BLOCK_TYPE_MAGIC_CONVERTER, 7);
    EXPECT_EQ(BLOCK_TYPE_PIMBREL_ORANGE - BLOCK_TYPE_PIMBREL_RED, 5);
    EXPECT_EQ(BLOCK_TYPE_MAGIC_COMBINE, 20561);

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
    EXPECT_TRUE(canOpenNextLevel(344));
    EXPECT_FALSE(canOpenNextLevel(345));
    EXPECT_EQ(ONE_LIFE_TIME, 30 * 60 * 1000);

    // The first diamond row (counter 10, falling by 1 per other draw) joins the roll only on the 11th.
    const auto& rows = CUSTOMER_REWARD_CONFIG();
    ASSERT_EQ(rows.size(), 9u);
    // Starts far above the expected 10, so a table without diamond rows would end at 1000 and fail
    // the check below.
    int lowestDiamondCounter = 1000;
    int weights = 0;
    for (const auto& row : rows) {
        weights += row.weight;
        if (row.diamond) lowestDiamondCounter = std::min(lowestDiamondCounter, row.counter);
        EXPECT_EQ(row.diamond, row.rewards.front().id == USER_COIN_GOLD);
    }
    EXPECT_EQ(lowestDiamondCounter, 10);
    EXPECT_EQ(weights, 3950);
    EXPECT_EQ(REWARD_IMG_ARR().at("1282").name, "reward_02");
    EXPECT_FLOAT_EQ(REWARD_IMG_ARR().at("1282").scale, 0.9f);
    EXPECT_FLOAT_EQ(REWARD_IMG_ARR().at("1539").scale, 1.f);
}

TEST_F(ConfigTest, GardenGeometryAgainstWorkedValues) {
    // Columns are 90 apart and rows 22.5, with y falling as the row grows: (3, 1) gives x = 3 * 90
    // + 45 = 315 and y = 12262.5 - 22.5 = 12240.
    EXPECT_EQ(GardenConfig::tilePosition(0, 0), (engine::Vec2{0, 12262.5f}));
    EXPECT_EQ(GardenConfig::tilePosition(3, 1), (engine::Vec2{315, 12240}));  // odd rows shift half a tile
    EXPECT_EQ(GardenConfig::tilePosition(191, 545), (engine::Vec2{17235, 0}));
    EXPECT_EQ(GardenConfig::mapScrollSize(), (engine::Size{17280, 12285}));
    EXPECT_EQ(GardenConfig::mapOffset(), (engine::Vec2{60, 0}));
    EXPECT_EQ(GardenConfig::firstPathColumn, 1);
    EXPECT_EQ(GardenConfig::lastPathRow, 546);
    EXPECT_EQ(GardenConfig::pathCellKey(192, 546), "192_546");

    // The arguments are row, then column, counted from 1: (13, 17) gives 12 * 17 + 17 = 221, while
    // file numbers count from 0. Parts lie 1024 apart, so the last x is -3000 + 16 * 1024 = 13384
    // and the last y is 15333 - 12 * 1024 = 3045.
    EXPECT_EQ(GardenConfig::mapBgIndex(1, 1), 1);
    EXPECT_EQ(GardenConfig::mapBgFile(1, 1), "garden/mapBg/map_part_0.pvr.ccz");
    EXPECT_EQ(GardenConfig::mapBgPosition(1, 1), (engine::Vec2{-3000, 15333}));
    EXPECT_EQ(GardenConfig::mapBgIndex(13, 17), 221);
    EXPECT_EQ(GardenConfig::mapBgFile(13, 17), "garden/mapBg/map_part_220.pvr.ccz");
    EXPECT_EQ(GardenConfig::mapBgPosition(13, 17), (engine::Vec2{13384, 3045}));

    EXPECT_EQ(GardenConfig::tiledLayerHeight(), 15333.f);
    EXPECT_EQ(GardenConfig::mapToContainer({100, 200}, 15333.f), (engine::Vec2{3100, 12085}));
}

// The node's name is what marks a sound as used: takeTalkSpineAudio() looks the sound up by that
// name, then renames the node to "NoAudio". A name without a sound, such as "dovaz", is renamed
// too.
TEST_F(ConfigTest, AStoryActorMakesItsSoundOnlyTheFirstTime) {
    auto phone = engine::Node::create();
    phone->setName("telephone_telephone");
    auto first = TalkSpineAudios::takeTalkSpineAudio(*phone);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (TalkSpineAudio{"ring", 0.5f}));
    EXPECT_EQ(phone->getName(), "NoAudio");
    EXPECT_EQ(TalkSpineAudios::takeTalkSpineAudio(*phone), std::nullopt);

    auto bird = engine::Node::create();
    bird->setName("dovaz");
    EXPECT_EQ(TalkSpineAudios::takeTalkSpineAudio(*bird), std::nullopt);
    EXPECT_EQ(bird->getName(), "NoAudio");
    EXPECT_EQ(TalkSpineAudios::getTalkSpineAudio("trumpet2_img")->sound, "beep");
}

}  // namespace
