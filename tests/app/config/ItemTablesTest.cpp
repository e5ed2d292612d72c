/*
 * Checks the shop rows and the item tables built on them: prices, coin packages, pictures, spines
 * and texts. ShopFile turns the json into rows, and Prop and SilverCoin each build their own table
 * from such rows, so a test that swaps the file resets the one it looks at. Most expected prices
 * are read from the packaged file and not written out, so a changed price does not break them.
 * Much of the rest concerns fallbacks, where an unknown id, an absent id and an unpriced item give
 * different answers.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/config/PropResUtils.h"
#include "app/config/ShopFile.h"
#include "app/config/TextLookup.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/config/silverCoin.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "velk/VelkDevice.h"

using namespace app;

namespace {

class ItemTablesTest : public testing_support::AppTest {
protected:
    // The packaged rows are read apart from the catalogue, as the source of the expected prices.
    void SetUp() override {
        AppTest::SetUp();
        shop = ShopFile::read();
    }
    // at() throws for an absent row, so a missing price fails the test and is not taken as 0.
    int price(int shopId) const { return shop.at(shopId).price; }

    std::map<int, ShopRow> shop;
};

TEST_F(ItemTablesTest, ThePackagedShopFileHoldsEveryRowTheCatalogueReads) {
    for (int shopId : {1001, 1002, 1003, 1004, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013})
        EXPECT_TRUE(shop.count(shopId)) << shopId;
    // The pack count is optional in a row, so its presence is checked apart from the price.
    EXPECT_TRUE(shop.at(1006).packCount.has_value());
    // The five more moves get dearer with each purchase in a level.
    EXPECT_EQ(shop.at(1009).prices, (std::vector<int>{60, 90, 150, 250}));
    // The client charges the preview rows of 1283 and 1541 but buys them as 1006 and 1007,
    // whose prices the game server charges: both rows of an item hold one price.
    EXPECT_EQ(shop.at(1002).prices, shop.at(1006).prices);
    EXPECT_EQ(shop.at(1003).prices, shop.at(1007).prices);
    EXPECT_EQ(shop.at(1002).itemId, 1283);
    EXPECT_EQ(shop.at(1006).itemId, 1283);
    EXPECT_EQ(shop.at(1003).itemId, 1541);
    EXPECT_EQ(shop.at(1007).itemId, 1541);
}

TEST_F(ItemTablesTest, APriceListPricesEachPurchaseAndAMalformedListLeavesTheRowUnpriced) {
    engine::LogCapture log;
    // A row starts with the item id and then a price or a list of prices; the fourth place is the
    // pack count. Rows 3 to 5 hold an empty list, a negative price and a text, and one bad price
    // in a list drops the whole row.
    auto rows = ShopFile::parse(R"({"1": [7, [10, 20, 30], "x", 1], "2": [7, [15]], "3": [7, []],
                                    "4": [7, [10, -1]], "5": [7, [10, "20"]]})",
                                "lists.json");
    ASSERT_EQ(rows.size(), 2u);
    struct Case {
        int row;
        int times;
        int price;
    };
    // Purchases count from 1 and stop at the last price: with 10, 20, 30 the ninth purchase still
    // costs 30. A count of 0 is charged as the first.
    for (const Case& c : {Case{1, 1, 10}, Case{1, 2, 20}, Case{1, 3, 30}, Case{1, 9, 30}, Case{1, 0, 10},
                          Case{2, 1, 15}, Case{2, 4, 15}}) {
        SCOPED_TRACE(std::to_string(c.row) + " x" + std::to_string(c.times));
        EXPECT_EQ(rows.at(c.row).priceFor(c.times), c.price);
    }
    EXPECT_EQ(rows.at(1).price, 10) << "a single price reads the list's first";
    for (const char* row : {"row 3 has no price", "row 4 has no price", "row 5 has no price"})
        EXPECT_TRUE(log.contains(row)) << row;
    // An empty list gives no price at all, which a caller can tell from a price of 0.
    EXPECT_EQ(priceForTimes({}, 1), std::nullopt);
}

TEST_F(ItemTablesTest, CatalogueLookupsLetALaterListReplaceAnEarlierMatch) {
    struct Case {
        int id;
        int idOnServer;
        int cnt;
        int costFromAll;
        std::string describeFromAll;
    };
    // The expected values show which list won for each field. An id found in none keeps its own
    // number as shop id, with a count of 1 and a cost of 0. The two items with cost 0 and a real
    // shop id have their price in another list, read below.
    const Case cases[] = {
        {USER_PROP_ADDBOMB, 1007, 3, price(1003), "prop_color"},   // preview's price, all's shop id
        {USER_PROP_COLUMN, 1006, 3, price(1002), "prop_column"},
        {USER_PROP_ADDSTEP, 1001, 3, price(1001), ""},
        {USER_PROP_REFRESH, 1008, 3, price(1008), "prop_refresh"},
        {USER_PROP_SINGLE, 1004, 3, price(1004), "prop_single"},
        {USER_PROP_ADDFIVESTEP, 1009, 1, 0, ""},
        {USER_PROP_ADDLIVES, 1013, 1, 0, ""},
        {99999, 99999, 1, 0, ""},                                 // in no list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Prop::getIdOnServer(c.id), c.idOnServer);
        EXPECT_EQ(Prop::getCntFromAll(c.id), c.cnt);
        EXPECT_EQ(Prop::getCostFromAll(c.id), c.costFromAll);
        EXPECT_EQ(Prop::getDescribeFromAll(c.id), c.describeFromAll);
    }
    // These two items cost 0 in the combined lookup above, so their price must be asked for here.
    EXPECT_EQ(Prop::getCostFromElsePro(USER_PROP_ADDFIVESTEP), price(1009));
    EXPECT_EQ(Prop::getCostFromElsePro(USER_PROP_ADDLIVES), price(1013));
    EXPECT_EQ(Prop::getCostFromPreview(USER_PROP_ADDBOMB), price(1003));
    EXPECT_EQ(Prop::getDescribeFromPreview(USER_PROP_COLUMN), "boost+refresh");
    EXPECT_EQ(Prop::getDescribeFromPreview(USER_PROP_REFRESH), "");

    std::vector<int> previewOrder;
    // The order of the preview list is checked as well as its content: 1283, 1541, 1539.
    for (const auto& entry : Prop::getInstance().preview()) previewOrder.push_back(entry.id);
    EXPECT_EQ(previewOrder, (std::vector<int>{1283, 1541, 1539}));
}

TEST_F(ItemTablesTest, AMissingShopRowIsALoggedErrorForThatItemAndItIsNotSoldForNothing) {
    engine::LogCapture log;
    // Builds the catalogue again from a file without rows 1003 and 1011. The capture must exist
    // before this, since the errors are logged while the table is read.
    Prop::reset("config/shop_missing_1003_1011.json");
    // No value means a listed item without a price, unlike the 0 given for an id that is not
    // found. A caller must check it before charging.
    EXPECT_EQ(Prop::getCostFromPreview(USER_PROP_ADDBOMB), std::nullopt);
    EXPECT_EQ(Prop::getCostFromAll(USER_PROP_ADDBOMB), std::nullopt);
    EXPECT_TRUE(log.contains("no row 1003 for item 1541")) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_EQ(Prop::getIdOnServer(USER_PROP_ADDBOMB), 1007);     // still bought by its shop id
    EXPECT_EQ(Prop::getCostFromAll(USER_PROP_COLUMN), price(1002));  // the other items keep their prices

    // The coin packages are a separate table and need their own reset to read the same file.
    SilverCoin::reset("config/shop_missing_1003_1011.json");
    const auto& packages = SilverCoin::packages();
    // The package without a row is left out altogether, so two of the three remain.
    EXPECT_EQ(packages.size(), 2u);
    EXPECT_FALSE(packages.count("1011"));
    EXPECT_TRUE(log.contains("1011"));
}

TEST_F(ItemTablesTest, AMissingShopFileIsLoggedAndLeavesEveryItemUnpriced) {
    engine::LogCapture log;
    // With no file at all the lookups still answer, giving no price, and do not throw.
    Prop::reset("config/no_such_shop.json");
    EXPECT_EQ(Prop::getCostFromAll(USER_PROP_REFRESH), std::nullopt);
    EXPECT_TRUE(log.contains("not found"));
}

// A price past an int was cast as it stood (undefined behaviour, or 2^32 sold for 0);
// an update can bring the file.
TEST_F(ItemTablesTest, ShopRowsWithPricesNoIntHoldsAreUnpriced) {
    engine::LogCapture log;
    // Rows 1, 2 and 5 lie outside the range of an int and row 3 is a text. 4294967296 is 2 to the
    // power 32, which would wrap to 0 in 32 bits. Rows 4 and 6 are the two that stay.
    auto rows = ShopFile::parse(R"({"1": [1, 1e300], "2": [1, -3e9], "3": [1, "5"], "4": [1, 20.7, 0, 1e20],
                                    "5": [1, 4294967296], "6": [1, 12]})",
                                "hostile.json");
    ASSERT_EQ(rows.size(), 2u);
    // A fraction is cut off, so 20.7 becomes 20.
    EXPECT_EQ(rows.at(4).price, 20);
    // A pack count that does not fit costs the row only its count; the price stays usable.
    EXPECT_EQ(rows.at(4).packCount, std::nullopt);
    EXPECT_EQ(rows.at(6).price, 12);
    EXPECT_TRUE(log.contains("row 1 has no price"));
}

TEST_F(ItemTablesTest, GoldCoinPackagesComeFromTheirShopRows) {
    const auto& packages = SilverCoin::packages();
    ASSERT_EQ(packages.size(), 3u);
    int index = 0;
    for (int shopId : {1010, 1011, 1012}) {
        const auto& package = packages.at(std::to_string(shopId));
        // The index counts from 1 in the order of the shop ids: 1010 is 1, 1011 is 2 and 1012 is
        // 3.
        EXPECT_EQ(package.index, ++index);
        EXPECT_EQ(package.id, shopId);
        EXPECT_EQ(package.gold, shop.at(shopId).price);
        // The pack count is the silver given for the gold price, so these rows must hold one:
        // reading an empty optional is undefined.
        EXPECT_EQ(package.silver, *shop.at(shopId).packCount);
    }
}

TEST_F(ItemTablesTest, SpriteNamesFallBackToTheEggImage) {
    const std::pair<int, std::string> cases[] = {
        {10010, "flower1.png"}, {10015, "flower6.png"}, {10044, "#Paint_5.png"}, {10190, "small_crab.png"},
        {10231, "#multiLayerBlock.png"}, {10546, "#coconut.png"}, {1279, "#coin_diamond"},
        {10290, "#egg.png"},   // empty entry
        {10341, "#egg.png"},   // spine only
        {99999, "#egg.png"},   // no entry
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(PropResUtils::getSpriteNameById(id), name) << id;
    // No id gives no name, while an unknown id gives the egg. Only the first can be told from a
    // real picture.
    EXPECT_EQ(PropResUtils::getSpriteNameById(std::nullopt), std::nullopt);
    EXPECT_EQ(PropResUtils::getSpriteNameById(std::string("dailyMission")), "#DMBtn");
    // This entry exists although its picture falls back to the egg, so an egg name does not mean
    // that the item has no data.
    EXPECT_FLOAT_EQ(PropResUtils::entry(10341)->scale, 0.55f);
    EXPECT_EQ(PropResUtils::entry(10060)->spine->json, "effect/lock/1.json");
    EXPECT_EQ(PropResUtils::entry(10070)->spine->animations, std::vector<std::string>{"stop"});
}

TEST_F(ItemTablesTest, ItemImagesAndUnlockHintsWithTheirFallbacks) {
    EXPECT_EQ(PropResUtils::getBvRewardImgById(1284), "#bv_reward_1283.png");  // borrows 1283's image
    EXPECT_EQ(PropResUtils::getBvRewardImgById(1286), "#bv_reward_1279.png");
    EXPECT_EQ(PropResUtils::getBvRewardImgById(99999), "#bv_reward_1279.png");
    // The fallback here is an ordinary text and not an empty optional, so a caller that loads it
    // as a picture has to compare it first.
    EXPECT_EQ(PropResUtils::getUnlockImgById(1280), "File Not Exist!");
    EXPECT_EQ(PropResUtils::getUnlockImgById(std::nullopt), "File Not Exist!");
    EXPECT_EQ(PropResUtils::getUnlockImgById(1539), "#obj_addstep3");
    EXPECT_EQ(PropResUtils::getUnlockImgById(std::string("dailyMission")), "#unlock_dailymission");
    EXPECT_EQ(PropResUtils::getUnlockTipById(1283), "PropResUtils_1283_desc");
    EXPECT_EQ(PropResUtils::getUnlockTipById(1541), "PropResUtils_1541_desc");
    // A single space, so the tip counts as present but shows nothing; an item without a tip gives
    // the fallback text.
    EXPECT_EQ(PropResUtils::getUnlockTipById(std::string("dailyMission")), " ");
    EXPECT_EQ(PropResUtils::getUnlockTipById(1279), "File Not Exist!");
    EXPECT_EQ(PropResUtils::getUnlockPointById(1281), (engine::Vec2{-30, 300}));
    EXPECT_EQ(PropResUtils::getUnlockPointById(1280), std::nullopt);
    EXPECT_EQ(PropResUtils::getSpriteAnimationName(10050), std::nullopt);
}

TEST_F(ItemTablesTest, HatchlingSpinesFollowTheirColours) {
    auto inGame = PropResUtils::getHatchlingAnimInGame(12005);
    ASSERT_TRUE(inGame);
    EXPECT_EQ(inGame->json, "effect/hatchling/hatching_violet.json");
    EXPECT_EQ(inGame->atlas, "effect/hatchling/hatching_violet.atlas");
    // The same hatchling uses different file names in the two places, violet in the game and
    // purple on the map, so one path cannot be built from the other.
    EXPECT_EQ(PropResUtils::getHatchlingAnimInMap(12005)->texture, "effect/hatchling/purple.png");
    EXPECT_EQ(PropResUtils::getHatchlingAnimInMap(12002)->json, "effect/hatchling/white.json");
    // An id past the known colours gives nothing and no default spine, so the result must be
    // tested before use.
    EXPECT_EQ(PropResUtils::getHatchlingAnimInGame(12008), std::nullopt);
    EXPECT_EQ(PropResUtils::getHatchlingEffectAnimInMap("hatchlingEffect")->spine->json, "effect/hatchling/effect.json");
}

TEST_F(ItemTablesTest, ItemTextsAreLookedUpByIdAndKindTextsOnceAtLoad) {
    std::vector<std::string> asked;
    // The lookup records each key and returns it in brackets, so the results show both which key
    // was asked and that the text came through here.
    setConfigTextLookup([&](const std::string& key) {
        asked.push_back(key);
        return "<" + key + ">";
    });
    EXPECT_EQ(PropResUtils::getPropNameById(1283), "<PropResUtils_1283_name>");
    EXPECT_EQ(PropResUtils::getPropDescById(1541), "<PropResUtils_1541_desc>");
    EXPECT_EQ(PropResUtils::getPropUnlockTipById(1539), "<PropResUtils_1539_unlock_tip>");
    EXPECT_EQ(PropResUtils::getPropNameById(std::nullopt), "UNKNOW NAME");
    EXPECT_EQ(PropResUtils::getPropDescById(std::nullopt), std::nullopt);
    // The two absent ids never reach the lookup, so only three keys were asked. The count is taken
    // before the first block text, because building that table asks for more keys.
    EXPECT_EQ(asked.size(), 3u);

    // Kind texts come through the same lookup, once, when the table is built.
    EXPECT_EQ(PropResUtils::getBlockText(10012), "<PropResUtils_birds>");
    EXPECT_EQ(PropResUtils::entry(10241)->kindType, "hairball");
    EXPECT_EQ(PropResUtils::entry(10241)->kindOrder, 7);
    // The entry has no kind key, so the answer is empty and not a fallback text.
    EXPECT_EQ(PropResUtils::getBlockText(10060), std::nullopt);  // cages carry no kind
}

TEST_F(ItemTablesTest, EveryItemTextKeyExistsInTheThreeLanguages) {
    std::vector<std::string> keys;
    // Twenty items with three suffixes each give 60 keys.
    for (int id : {1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1536, 1537, 1538, 1539, 1540, 1541, 13001, 13002,
                   13003, 13004, 13005, 13006})
        for (const char* suffix : {"_name", "_desc", "_unlock_tip"})
            keys.push_back("PropResUtils_" + std::to_string(id) + suffix);
    // Kind keys are collected from the table itself, so a newly added kind is covered without
    // changing this test. Several items can share a key, which only repeats a check.
    for (int id = 10000; id < 20000; ++id)
        if (const PropRes* res = PropResUtils::entry(id); res && res->kindKey) keys.push_back(*res->kindKey);
    for (const char* lang : {"en", "zh", "zh-t"}) {
        std::ifstream file(std::string(GAME_SOURCE_DIR) + "/app/language/iosSourceFile/" + lang + "/Localizable.json");
        ASSERT_TRUE(file) << lang;
        // This parse throws on a broken file, which fails the test at once.
        const auto table = nlohmann::json::parse(file);
        for (const auto& key : keys) {
            // The key must be asserted first: the table is const, and indexing it with an absent
            // key is undefined.
            ASSERT_TRUE(table.contains(key)) << lang << ": " << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << lang << ": " << key;
        }
    }
}

}  // namespace
