// The building speed-up box against the stand-in game server: one speed-up
// is charged once, by the box's own "BuildingAccelerate" change when it is
// opened alone, by the opener's "quick_build" step when that is given, and not
// at all when the box is closed or runs out.
#include <gtest/gtest.h>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/GardenBuildingAccePanel.h"
#include "app/garden/quest/QuestSpeedUp.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::GardenBuildingAccePanel;
using app::PopupCallbacks;
using engine::Value;

namespace {

class SpeedUpChargeTest : public garden_popups_test::GardenPopupsTest {
protected:
    std::shared_ptr<GardenBuildingAccePanel> openBox(double seconds, Value confirm = {}) {
        Value params = Value::table();
        params.set("taskName", "Paint the fence");
        params.set("countdownSec", seconds);
        params.set("costId", "1279");
        if (!confirm.isNil()) params.set("callback_confirmAcce", confirm);
        return open<GardenBuildingAccePanel>(GardenBuildingAccePanel::MODULE, params);
    }
    void SetUp() override {
        GardenPopupsTest::SetUp();
        earlierChanges = sent("shop/changeItem");  // the registration's own
    }
    /// The "shop/changeItem" actions the stand-in took with `reason`.
    std::vector<Value> changes(const std::string& reason) {
        std::vector<Value> out;
        for (const Value& action : server->receivedActions("shop/changeItem"))
            if (action.get(3).asString() == reason) out.push_back(action);
        return out;
    }
    double serverDiamonds() { return serverCounter("gold_coin"); }
    size_t newChanges() { return sent("shop/changeItem") - earlierChanges; }

    size_t earlierChanges = 0;
};

TEST_F(SpeedUpChargeTest, TheBoxAloneChargesTheServerOnceForOneSpeedUp) {
    const double before = serverDiamonds();
    auto box = openBox(3600);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->costValue, 21);
    ASSERT_TRUE(press(box->confirmBtn));
    ASSERT_TRUE(pumpUntil([&] { return serverDiamonds() != before; }));
    advance(2.f);
    const auto booked = changes(GardenBuildingAccePanel::REASON);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].get(2).get("1279").asNumber(), -21);
    EXPECT_EQ(newChanges(), 1u) << "nothing else books the speed-up";
    EXPECT_EQ(serverDiamonds(), before - 21);
    EXPECT_FALSE(box->getParent());
}

TEST_F(SpeedUpChargeTest, WithTheOpenersConfirmStepOnlyThatStepCharges) {
    auto& user = app::UserData::getInstance();
    user.setDiamondCoin(100);
    const double before = serverDiamonds();
    std::weak_ptr<GardenBuildingAccePanel> weak;
    auto box = openBox(3600, PopupCallbacks::wrap([&] {
        // As the timed-quest timer's confirm step: the box's price, booked as "quick_build".
        if (auto self = weak.lock()) app::QuestSpeedUp::buy(*world, self->costValue, "ch1_timed");
    }));
    ASSERT_TRUE(box);
    weak = box;
    ASSERT_TRUE(press(box->confirmBtn));
    ASSERT_TRUE(pumpUntil([&] { return user.getDiamondCoin() == 79; })) << "the step's reply came";
    advance(2.f);
    EXPECT_EQ(changes(app::QuestSpeedUp::REASON).size(), 1u);
    EXPECT_TRUE(changes(GardenBuildingAccePanel::REASON).empty());
    EXPECT_EQ(newChanges(), 1u);
    EXPECT_EQ(serverDiamonds(), before - 21);
}

TEST_F(SpeedUpChargeTest, ABoxClosedOrRunOutChargesNothing) {
    const double before = serverDiamonds();
    auto closed = openBox(3600);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(press(closed->menu));
    advance(0.5f);
    EXPECT_FALSE(closed->getParent());
    auto runOut = openBox(2);
    ASSERT_TRUE(runOut);
    advance(3.f);
    EXPECT_TRUE(runOut->isTimeUp);
    EXPECT_FALSE(runOut->getParent());
    // A last box confirmed: once its change is booked, it is the only one.
    auto confirmed = openBox(90);
    ASSERT_TRUE(press(confirmed->confirmBtn));
    ASSERT_TRUE(pumpUntil([&] { return serverDiamonds() != before; }));
    advance(2.f);
    EXPECT_EQ(newChanges(), 1u);
    EXPECT_EQ(serverDiamonds(), before - 2);
}

}  // namespace
