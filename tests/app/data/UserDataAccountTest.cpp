// Members of the player record itself (identity and play time) that later
// screens and the online layer write.
#include <functional>
#include <vector>

#include "tests/app/data/UserDataTestFixture.h"

namespace {

using app::UserData;
using engine::Value;

class UserDataAccountTest : public testing_support::UserDataTest {};

TEST_F(UserDataAccountTest, SettersThatSaveSurviveARestart) {
    // A setter paired with the check that its value was kept. The check runs on the record loaded
    // after the restart, not on the one that was set.
    struct Case {
        const char* what;
        std::function<void(UserData&)> set;
        std::function<bool(UserData&)> kept;
    };
    Value purchase = Value::table();
    purchase.set("status", 303);
    Value purchases = Value::table();
    purchases.set("p-1", purchase);
    const std::vector<Case> cases = {
        {"name", [](UserData& d) { d.setName("Rosa"); }, [](UserData& d) { return d.getName() == "Rosa"; }},
        {"social platform",
         [](UserData& d) {
             // The id is put straight into the members before the platform is chosen, so the
             // setter's save carries both. With "WX" chosen, getOpenId answers from openIdWX.
             d.members().set("openIdWX", "wx-7");
             d.setUlvanePlatForm("WX");
         },
         [](UserData& d) { return d.getOpenId() == "wx-7"; }},
        {"purchase table", [&purchases](UserData& d) { d.setPurchaseData(purchases); },
         [](UserData& d) { return d.getPurchaseData().get("p-1").get("status").asNumber() == 303; }},
        {"booster reward level", [](UserData& d) { d.setPropRewardLevel(12); },
         [](UserData& d) { return d.getPropRewardLevel() == 12; }},
        {"received-gift sign", [](UserData& d) { d.setReceiveSendGoldSign(true); },
         [](UserData& d) { return d.get("isReceiveSendDiamond").asNumber() == 1; }},
    };
    record().init();
    // The cases run on one record and share one restart, so a new case must not overwrite a member
    // that another case checks.
    for (const auto& c : cases) c.set(record());
    UserData& again = restart();
    for (const auto& c : cases) EXPECT_TRUE(c.kept(again)) << c.what;
}

TEST_F(UserDataAccountTest, ThePlayTimeCounterOutgrowsThirtyTwoBits) {
    // Above 2147483647, the largest signed 32-bit value, so a counter held in such an integer
    // could not keep it.
    now = 2210000000.0;  // in 2040
    record().init();
    const double first = record().getPlayGameTime();  // the very first call counts from time 0
    EXPECT_EQ(first, now);
    // The second call comes from a restarted record and still adds just these 10 seconds, so both
    // the total and the time of the last count were stored.
    now += 10;
    EXPECT_EQ(restart().getPlayGameTime(), first + 10);
}

}  // namespace
