/*
 * Tests the wallet: coins, items, purchase records, hatchlings and elements, over a fake host that
 * counts saves. One table of cases fixes which setters save, and the other tests check bounds,
 * sums, the debug display and the move of old item counts to encoded ones. Coins are stored
 * encoded, so a test that looks into the table compares with encode() and not with the plain
 * number. The last test repeats a write through the full record to show that its wallet works on
 * the table that gets saved.
 */
#include <functional>
#include <string>
#include <vector>

#include "app/data/UserWallet.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using app::UserWallet;
using engine::Value;

class UserWalletTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        UserWallet::addEncodedDefaults(host.table);
        UserWallet::addDefaults(host.table);
    }
    testing_support::FakeRecordHost host;
    UserWallet wallet{host};
};

TEST_F(UserWalletTest, EachSetterSavesOnlyWhereItsRuleSays) {
    struct Case {
        const char* what;
        // Takes the wallet as a parameter, so the list can be built without capturing the fixture.
        std::function<void(UserWallet&)> run;
        bool saves;
    };
    // The rows run in order on one wallet and see what earlier rows left behind; only the save
    // count starts afresh. The -5000 is refused because the default gold is 1000.
    const std::vector<Case> cases = {
        {"diamonds set", [](UserWallet& w) { w.setDiamondCoin(5); }, true},
        {"negative diamonds refused", [](UserWallet& w) { w.setDiamondCoin(-1); }, false},
        {"spend below zero refused", [](UserWallet& w) { w.addGoldCoin(-5000); }, false},
        {"negative item count refused", [](UserWallet& w) { w.updateItemAmount(1283, -1); }, false},
        {"missing item count refused", [](UserWallet& w) { w.updateItemAmount(1283, std::nullopt); }, false},
        {"reading a new item", [](UserWallet& w) { (void)w.getItemAmount(1284); }, false},
        {"low paid price still saves", [](UserWallet& w) { w.updateLastPaidPrice(1.99); }, true},
        {"priority out of range", [](UserWallet& w) { w.updatePayedPriority(6); }, false},
        {"priority raised", [](UserWallet& w) { w.updatePayedPriority(2); }, true},
        {"no hatchlings", [](UserWallet& w) { w.addHatchlingById(7, 0); }, false},
        {"hatchlings added", [](UserWallet& w) { w.addHatchlingById(7, 2); }, true},
        {"pre-level booster chosen", [](UserWallet& w) { w.addCurrentPreProp(1283); }, false},
        {"bombs to hand out", [](UserWallet& w) { w.setSendBombNum(2); }, false},
        {"win-bonus gold", [](UserWallet& w) { w.setWinGoldIcon(50); }, false},
        {"win-bonus gold shown", [](UserWallet& w) { w.setWinGoldIconForUI(50); }, false},
        {"offers", [](UserWallet& w) { w.setActivity(Value::table()); }, true},
        {"purchase table", [](UserWallet& w) { w.setPurchaseData(Value::table()); }, true},
        {"received-gift sign", [](UserWallet& w) { w.setReceiveSendGoldSign(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, one saving row would make each later row look as if it had saved.
        host.saves = 0;
        c.run(wallet);
        // Asks only whether a save happened, so a setter may save more than once.
        EXPECT_EQ(host.saves > 0, c.saves);
    }
}

TEST_F(UserWalletTest, PurchaseRecordsKeepTheirBounds) {
    wallet.updateLastPaidPrice(1.99);
    // The low price 1.99 is not kept although the call saves; 4.99 is.
    EXPECT_EQ(host.table.get("lastPayedPrice").asNumber(), 0);
    wallet.updateLastPaidPrice(4.99);
    EXPECT_EQ(host.table.get("lastPayedPrice").asNumber(), 4.99);

    wallet.updatePayedPriority(3);
    wallet.updatePayedPriority(2);  // not higher
    wallet.updatePayedPriority(6);  // out of range
    // Of 3, 2 and 6 only the first counts: 2 would lower the value and 6 is out of range.
    EXPECT_EQ(host.table.get("payedPriority").asNumber(), 3);

    // The type can differ from draw to draw, so the range 1 to 3 is checked over twenty draws
    // instead of one fixed value.
    for (int i = 0; i < 20; ++i) {
        wallet.updatePayerPromotionType();
        const int type = wallet.getPayerPromotionType();
        ASSERT_GE(type, 1);
        ASSERT_LE(type, 3);
    }
    // Written past the setter to imitate a bad stored value; the getter answers 1 instead of
    // passing on the 9.
    host.table.set("payerPromotionType", 9);
    EXPECT_EQ(wallet.getPayerPromotionType(), 1);

    wallet.addHatchlingById(7, 2);
    wallet.addHatchlingById(7, 3);
    EXPECT_EQ(host.table.get("dropHatchlings").get(7).asNumber(), 5);
    wallet.updateElements({{"leaf", 2}});
    // Adds to what is there: leaf becomes 2 + 1 = 3, while rock starts at 4.
    wallet.updateElements({{"leaf", 1}, {"rock", 4}});
    EXPECT_EQ(host.table.get("elements").get("leaf").asNumber(), 3);
    EXPECT_EQ(host.table.get("elements").get("rock").asNumber(), 4);
}

TEST_F(UserWalletTest, HouseDebugShowsDiamondsWithoutTouchingTheStore) {
    wallet.setDiamondCoin(40);
    app::gameState().IsOpenHouseDebug = true;
    EXPECT_EQ(wallet.getDiamondCoin(), 99999999);
    // Only the diamonds are replaced in debug; the gold still shows its default of 1000.
    EXPECT_EQ(wallet.getGoldCoin(), 1000);
    app::gameState().IsOpenHouseDebug = false;
    EXPECT_EQ(wallet.getDiamondCoin(), 40);
    // The stored member must still be the encoded 40, not the large number shown in debug.
    EXPECT_EQ(host.table.get("diamondCoin").asNumber(), UserWallet::encode(40));
}

TEST_F(UserWalletTest, OldCountsUnderNumberKeysAreEncodedUnderTextKeys) {
    Value items = Value::table();
    Value plain = Value::table();
    plain.set("cnt", 6);
    // A number key with a plain count, the old form that encodeAllItems has to convert.
    items.set(1282, plain);
    items.set("1284", Value::table());  // no count: 0
    host.table.set("items", items);
    EXPECT_FALSE(wallet.isItemsEncoded());

    wallet.encodeAllItems();
    EXPECT_TRUE(wallet.isItemsEncoded());
    // The entry must leave the number key, or the item would exist twice once the text key is
    // written.
    EXPECT_FALSE(host.table.get("items").has(1282));
    EXPECT_EQ(wallet.getItemAmount(1282), 6);
    // The getter takes the id as a number or as text, and both find the converted count of 6.
    EXPECT_EQ(wallet.getItemAmount("1282"), 6);
    EXPECT_EQ(wallet.getItemAmount(1284), 0);
}

TEST_F(UserWalletTest, TheRecordsWalletWorksOnTheSavedTable) {
    record().init();
    record().wallet().setGoldCoin(321);
    EXPECT_EQ(record().getGoldCoin(), 321);
    // No save() is called here, so the gold can be in the file only if the wallet's setter saved
    // through the record.
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("goldCoin").asNumber(), app::UserData::encode(321));
}

}  // namespace
