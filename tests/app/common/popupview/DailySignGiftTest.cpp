// The daily sign-in handing its claim to the real gift box: the reward the
// claim credited when its reply came is not credited again by the box's tap,
// and closing the box brings the sign-in back.
#include <gtest/gtest.h>

#include <memory>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/garden/popupview/GetGiftPanel.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

namespace {

class DailySignGiftTest : public testing_support::NetworkTest {};

TEST_F(DailySignGiftTest, TheGiftBoxShowsTheClaimedRewardWithoutCreditingItTwice) {
    testing_support::useEnglishTexts();
    ASSERT_TRUE(registerPlayer());
    record().updateLevelScore(3, 100);  // the sign-in is open
    record().setUserVipLevel(1);
    const double gold = record().getGoldCoin();
    auto panel = std::dynamic_pointer_cast<app::MixDailySignPanel>(
        app::AdministrateFrame::getInstance()->newBox("MixDailySignPanel", scene, engine::Value::table()));
    ASSERT_TRUE(panel);
    advance(0.3f);
    ASSERT_TRUE(testing_support::tapNode(*panel->dayCell(1)->getMenuItem()));
    panel.reset();
    ASSERT_TRUE(pumpUntil([&] { return scene->getChildByName("GetGiftPanel") != nullptr; }));
    auto gift = std::dynamic_pointer_cast<app::GetGiftPanel>(scene->getChildByName("GetGiftPanel"));
    ASSERT_TRUE(gift) << "the real gift box";
    EXPECT_EQ(record().getGoldCoin(), gold + 100) << "credited by the claim";

    advance(1.1f);
    ASSERT_TRUE(gift->isReady());
    testing_support::tapPoint({667.f, 375.f});
    EXPECT_TRUE(gift->isCollected());
    advance(3.5f);
    EXPECT_EQ(record().getGoldCoin(), gold + 100) << "not again by the box";
    EXPECT_FALSE(scene->getChildByName("GetGiftPanel"));
    EXPECT_TRUE(scene->getChildByName("MixDailySignPanel")) << "back through the return chain";
}

}  // namespace
