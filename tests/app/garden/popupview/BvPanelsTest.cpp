// The Bv stage panels against the stand-in: the browser's first contact with
// the server and its pages, the earn tips, the stage-up box's rewards, the
// income box's flight, and the star counter's animation.
#include <gtest/gtest.h>

#include "app/guide/GardenGuideManager.h"
#include "app/common/ui/BvBar.h"
#include "app/config/consts.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/popupview/BvPanel.h"
#include "app/garden/popupview/EarnBvPanel.h"
#include "app/garden/popupview/EarnTipsPanel.h"
#include "app/garden/popupview/GardenStarPanel.h"
#include "app/garden/popupview/VipPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::BvPanel;
using engine::Value;

namespace {

class BvPanelsTest : public garden_popups_test::GardenPopupsTest {
protected:
    std::shared_ptr<BvPanel> openBv() { return open<BvPanel>("BvPanel"); }
    static std::string text(const engine::Node::Ptr& parent, const std::string& path) {
        return labelText(parent ? parent->findByPath(path) : nullptr);
    }
    // Counts direct children of the block whose names begin with "reward", since rfind at position
    // 0 matches only a prefix. The page and the block must exist, because neither is checked
    // before use.
    static size_t rewardsShown(const engine::Node::Ptr& page, const std::string& block) {
        size_t n = 0;
        for (const auto& child : page->getChildByName(block)->getChildren())
            if (child->getName().rfind("reward", 0) == 0) ++n;
        return n;
    }
};

TEST_F(BvPanelsTest, TheBvBarOpensThePanelWhichOpensTheShopOnceThenOnlyInits) {
    setOnline(false);
    auto bar = app::TopBarBox::create(std::vector<int>{app::TOP_BAR_ITEM_BV}, true);
    garden->hud->addChild(bar);
    bar->getBvBar()->createBvPanel();
    // The warning stands in front while offline. It is cleared before going online, so that the
    // later checks start from an empty frame.
    EXPECT_EQ(frame()->getTab().front(), "NetworkWarnning");
    frame()->clear();
    setOnline(true);

    // The fault hits the opening command only, so Init's count of 0 further down shows that a
    // failed opening is not followed by Init.
    server->addFault(devserver::Fault::httpStatus(500).forCommand("FlowerShopReward/OpenFlowerShop"));
    advance(0.3f);
    bar->getBvBar()->createBvPanel();
    ASSERT_TRUE(pumpUntil([&] { return sent("FlowerShopReward/OpenFlowerShop") == 1; }));
    advance(0.3f);
    EXPECT_TRUE(box<BvPanel>("BvPanel")) << "it opens whatever the server says";
    EXPECT_EQ(sent("FlowerShopReward/Init"), 0u);
    frame()->clear();
    advance(0.3f);

    openBv();
    // Waiting for Init before counting the openings matters: Init follows a successful opening, so
    // by then the repeated OpenFlowerShop has surely been counted.
    ASSERT_TRUE(pumpUntil([&] { return sent("FlowerShopReward/Init") == 1; }));
    EXPECT_EQ(sent("FlowerShopReward/OpenFlowerShop"), 2u) << "sent again after the failed one";
    frame()->clear();
    advance(0.3f);
    openBv();
    ASSERT_TRUE(pumpUntil([&] { return sent("FlowerShopReward/Init") == 2; }));
    EXPECT_EQ(sent("FlowerShopReward/OpenFlowerShop"), 2u) << "the shop is open: only Init";
}

TEST_F(BvPanelsTest, PagesShowEachStageFromTheFirst) {
    record().setUserVipLevel(3);
    record().setCurrentBv(1200);
    auto panel = openBv();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getCurrentPageIndex(), 0) << "page 1 first at any stage";
    EXPECT_EQ(panel->pages().size(), 12u);
    const auto progress = panel->bg->getChildByName("progress");
    // The label shows the true figures while the bar stops at full: 1200 of 900 would be 133
    // percent, but 100 is expected.
    EXPECT_EQ(text(progress, "value"), "1200/900");
    EXPECT_FLOAT_EQ(progress->getChildByName<engine::ProgressTimer>("bar")->getPercentage(), 100.f);
    EXPECT_EQ(text(progress, "shopName"), "???");

    panel->scrollToPage(9);
    EXPECT_EQ(panel->dots()[9]->getResourceName().find("index_cur") != std::string::npos, true);
    EXPECT_EQ(panel->dots()[0]->getResourceName().find("index_other") != std::string::npos, true);
    struct Case {
        int stage;
        std::string life;  // from the stage's own record ("8000010" for 10)
        size_t levelRewards, dailyRewards;
    };
    // Each row gives the stage, its life text and the numbers of level and daily rewards. Pages
    // count from 0, so stage 10 is read from pages()[9]. Stage 1 has no level reward, and stage 6
    // is the first row with a second daily one.
    const Case cases[] = {{1, "5TIME", 0, 1}, {3, "6TIME", 2, 1}, {6, "7TIME", 2, 2}, {10, "9TIME", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const auto& page = panel->pages()[static_cast<size_t>(c.stage - 1)];
        EXPECT_EQ(text(page, "levelDif/row1"), "30MIN");
        EXPECT_EQ(text(page, "levelDif/row2"), c.life);
        EXPECT_EQ(rewardsShown(page, "levelReward"), c.levelRewards) << "at most two of three";
        EXPECT_EQ(rewardsShown(page, "dailyReward"), c.dailyRewards) << "no random part up to stage 3";
    }
}

TEST_F(BvPanelsTest, EarnHidesThePanelUntilTheTipsCloseByATouchOrBack) {
    app::GardenGuideManager::getInstance().completeGuide("newbie_guide_bv_show");  // it would take the touches
    auto panel = openBv();
    // Both rounds use the same panel. The first must leave it visible and in front again, or the
    // second could not press its earn button.
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "back");
        ASSERT_TRUE(press(panel->earnButton()));
        advance(0.1f);
        EXPECT_FALSE(panel->isVisible());
        auto tips = box<app::EarnTipsPanel>("app.garden.popupview.EarnBvTipsPanel");
        ASSERT_TRUE(tips);
        if (touch)
            EXPECT_TRUE(testing_support::tapPoint({100.f, 100.f}));
        else
            EXPECT_TRUE(frame()->onKeyback());
        advance(0.3f);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(frame()->getTab().front(), "BvPanel");
    }
}

TEST_F(BvPanelsTest, TheStageUpBoxCreditsItsStagesRewardsOnCollectOnly) {
    record().setUserVipLevel(6);
    // These balances are taken before any box opens. Later expectations add to them, so they hold
    // whatever the player starts with.
    const double diamonds = record().getDiamondCoin(), gold = record().getGoldCoin();
    const double booster = record().getItemAmount(Value(1283));
    auto back = open<app::VipPanel>("VipPanel");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title->getString(), "STAGE6");
    EXPECT_EQ(text(back->bg, "paper/levelDiff/old2"), "7");
    EXPECT_EQ(text(back->bg, "paper/levelDiff/new3"), "60 /H");
    EXPECT_EQ(text(back->bg, "paper/levelReward/count1280"), "X 500");
    frame()->onKeyback();
    advance(0.3f);
    EXPECT_EQ(record().getDiamondCoin(), diamonds) << "Back credits nothing";

    int calls = 0;
    Value params = Value::table();
    params.set("callBack", app::PopupCallbacks::wrap([&calls] { ++calls; }));
    // The count is taken before the second box opens, so a message caused by its opening or by the
    // collect press would show up in the comparison below.
    const size_t envelopes = server->received().size();
    auto panel = open<app::VipPanel>("VipPanel", params);
    ASSERT_TRUE(press(panel->collectButton()));
    advance(0.3f);
    EXPECT_EQ(record().getDiamondCoin(), diamonds + 20);
    EXPECT_EQ(record().getGoldCoin(), gold + 500);
    EXPECT_EQ(record().getItemAmount(Value(1283)), booster + 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(box("VipPanel"));
    // Twenty steps of zero time let queued work run without moving the clock, so a request that
    // was merely waiting would still be noticed.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(server->received().size(), envelopes) << "nothing is sent for it";

    // The next stage-up credits its own stage.
    record().setUserVipLevel(7);
    panel = open<app::VipPanel>("VipPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(press(panel->collectButton()));
    advance(0.3f);
    // The rewards add up: 20 for stage 6 and 25 for stage 7 make 45 above the start. Crediting
    // stage 6 a second time would give 40 and fail here.
    EXPECT_EQ(record().getDiamondCoin(), diamonds + 20 + 25);

    record().setUserVipLevel(1);
    panel = open<app::VipPanel>("VipPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(text(panel->bg, "paper/levelDiff/old1"), "-") << "no stage below 1";
}

TEST_F(BvPanelsTest, TheIncomeBoxFliesEightCashIconsAndClosesTwoSecondsLater) {
    auto panel = open<app::EarnBvPanel>("EarnBvPanel", Value(30));
    ASSERT_TRUE(panel);
    EXPECT_EQ(text(panel->bg, "paper/amount"), "30");
    ASSERT_TRUE(press(panel->okButton()));
    ASSERT_TRUE(panel->flight());
    EXPECT_EQ(panel->flight()->amounts, 8);
    EXPECT_EQ(panel->flight()->getLocalZOrder(), 60000);
    EXPECT_FALSE(panel->okButton()->isEnabled());
    // The two advances bracket the two seconds: at 1.9 after the press the box must still stand,
    // and at 2.2 it must be gone.
    advance(1.9f);
    EXPECT_TRUE(box("EarnBvPanel"));
    advance(0.3f);
    EXPECT_FALSE(box("EarnBvPanel"));
}

TEST_F(BvPanelsTest, TheStarCounterAnimationDimsTo170AndATouchClosesItMidway) {
    auto bar = app::TopBarBox::create(std::vector<int>{app::TOP_BAR_ITEM_STAR}, true);
    garden->hud->addChild(bar);
    advance(0.3f);
    bar->getItem(app::TOP_BAR_ITEM_STAR)->bar->activate();
    // The short advance lets the panel appear but leaves its animation running, so the tap below
    // lands midway and not after a natural end.
    advance(0.2f);
    auto star = box<app::GardenStarPanel>("app.garden.popupview.GardenStarPanel");
    ASSERT_TRUE(star);
    EXPECT_EQ(frame()->getLayer().first->getOpacity(), 170);
    EXPECT_TRUE(testing_support::tapPoint({50.f, 50.f}));
    advance(0.3f);
    EXPECT_FALSE(box("app.garden.popupview.GardenStarPanel"));
}

}  // namespace
