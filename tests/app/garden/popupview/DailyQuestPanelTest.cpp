// The daily quests panel opened directly against the stand-in: the rows'
// order and progress, the activity chests, a claim through the gift and back,
// and the dig quest left out below its level.
#include <gtest/gtest.h>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/garden/popupview/DailyQuestPanel.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::DailyQuestPanel;
using engine::Value;

namespace {

// Opens the daily quests panel directly and checks its rows, its chests and where its buttons
// lead. SetUp replaces the boxes that buttons and failures open with recording ones, so a test can
// read their parameters and call their callbacks. It also sets the highest passed level, which
// decides the next level to play and whether the dig quest may appear, so a test wanting another
// level must set it before opening. Claiming closes the panel and a later one takes its place,
// whereas going to a level only hides it.
class DailyQuestPanelTest : public garden_popups_test::GardenPopupsTest {
protected:
    void SetUp() override {
        GardenPopupsTest::SetUp();
        for (const char* name : {"GetGiftPanel", "NetworkWarnning", "ChapterPreparePanel"})
            game().modules().replacePopup(
                name, [](const Value& params) { return testing_support::RecordingBox::create(params); });
        setTop(30);
    }
    void setTop(int level) {
        // The table is built anew with a single level in it, so a later call can also lower the
        // top: 24 after SetUp's 30 really means 24.
        Value passed = Value::table();
        passed.set(std::to_string(level), Value::table().set("star", 3));
        record().setPassedLevels(passed);
    }
    std::shared_ptr<DailyQuestPanel> openPanel() {
        auto panel = open<DailyQuestPanel>("DailyQuestPanel");
        settle(panel);
        return panel;
    }
    static std::string rowText(const std::shared_ptr<DailyQuestPanel>& panel, const std::string& id) {
        auto row = panel->questList()->getContainer()->getChildByName("quest_" + id);
        // A missing row gives its own text, so a quest left out cannot be mistaken for a row with
        // an empty label.
        return row ? labelText(row->getChildByName("text")) : "<no row>";
    }
};

TEST_F(DailyQuestPanelTest, RowsStandCollectThenLetsGoThenCompletedWithTheGoalAsTheMostProgress) {
    for (int i = 0; i < 7; ++i) record().updateDailyQuestData(100003);  // 7 plays of a goal of 5
    // A quest claimed earlier today is completed.
    bool claimed = false;
    // Claimed through the proxy before the panel opens, so that the loaded list already contains a
    // completed quest. Either callback ends the wait, and the check of the last row's state below
    // shows whether the claim worked.
    app::network::ServerProxy::getDailyQuestRewardById(Value("100010"), [&](const Value&) { claimed = true; },
                                                       [&](const Value&) { claimed = true; });
    ASSERT_TRUE(pumpUntil([&] { return claimed; }));
    auto panel = openPanel();
    ASSERT_TRUE(panel && panel->questList());
    EXPECT_EQ(record().getDailyQuestData(100001), 1) << "the opening counts a login";

    const auto& rows = panel->rows();
    ASSERT_EQ(rows.size(), 12u) << "ten fixed and two random";
    std::vector<int> states;
    for (const auto& row : rows) states.push_back(static_cast<int>(panel->stateOf(row)));
    // The state numbers follow the wanted order, with 1 for collect and 3 for completed, so
    // ascending numbers prove the grouping. The login and the 7 plays supply the collectable rows,
    // the earlier claim the completed one.
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
    EXPECT_EQ(states.front(), 1);
    EXPECT_EQ(states.back(), 3);
    EXPECT_EQ(rowText(panel, "100003"), "Play levels by 5 times (5/5)");
    EXPECT_EQ(rowText(panel, "100002"), "Pass 2 levels (0/2)");

    // The chests: the bar stands for at least 100; a 20 activity opens none.
    EXPECT_EQ(panel->fullActivity(), 100);
    ASSERT_TRUE(panel->chest("1"));
    EXPECT_EQ(labelText(panel->bg->getChildByName("activityBar")->getChildByName("activity")), "20/100");
}

TEST_F(DailyQuestPanelTest, AClaimIsReplacedByTheGiftWhichBringsThePanelBack) {
    auto panel = openPanel();
    auto row = panel->questList()->getContainer()->getChildByName("quest_100001");
    ASSERT_TRUE(row);
    auto button = std::dynamic_pointer_cast<app::UIButton>(row->getChildByName("button"));
    // The login quest can be claimed here without preparation, because opening the panel has
    // already counted the login.
    ASSERT_TRUE(press(button));
    settle(panel);
    advance(0.3f);
    auto gift = box<testing_support::RecordingBox>("GetGiftPanel");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("id").asNumber(), 1280);
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("num").asNumber(), 50);
    EXPECT_FALSE(frame()->hadBox("DailyQuestPanel"));
    gift->onClose();
    advance(0.6f);
    // The claim removed the first panel, so the new one must be fetched from the frame. The older
    // pointers still refer to the closed panel and its rows.
    auto back = box<DailyQuestPanel>("DailyQuestPanel");
    ASSERT_TRUE(back);
    settle(back);
    auto again = back->questList()->getContainer()->getChildByName("quest_100001");
    ASSERT_TRUE(again);
    EXPECT_FALSE(std::dynamic_pointer_cast<app::UIButton>(again->getChildByName("button"))->isEnabled()) << "completed";
}

TEST_F(DailyQuestPanelTest, LetsGoOpensTheLevelStartOverTheHiddenPanel) {
    auto panel = openPanel();
    auto row = panel->questList()->getContainer()->getChildByName("quest_100002");
    ASSERT_TRUE(row);
    ASSERT_TRUE(press(std::dynamic_pointer_cast<app::UIButton>(row->getChildByName("button"))));
    auto start = box<testing_support::RecordingBox>("ChapterPreparePanel");
    ASSERT_TRUE(start);
    // The level offered is the one after the highest passed, here 30 + 1.
    EXPECT_EQ(start->params.get(1.0).asNumber(), 31);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(app::PopupCallbacks::call(start->params.get("closeCallBack")));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(DailyQuestPanelTest, TheDigQuestIsLeftOutBelowItsLevelUntilTheGameRestarts) {
    setTop(24);
    auto panel = openPanel();
    EXPECT_EQ(rowText(panel, "100004"), "<no row>");
    panel->onClose();
    advance(0.6f);
    // Reaching 25 and opening again still gives no row, so a new opening alone does not bring the
    // dig quest into the list.
    setTop(25);
    auto later = openPanel();
    EXPECT_EQ(rowText(later, "100004"), "<no row>") << "the list was made when the game loaded";
}

TEST_F(DailyQuestPanelTest, AFailedLoadIsReplacedByTheNetworkWarning) {
    setOnline(false);
    // The returned panel is not kept, since the failed load takes it off the frame. The advance
    // below gives it time to close and the warning time to appear.
    open<DailyQuestPanel>("DailyQuestPanel");
    advance(0.6f);
    EXPECT_TRUE(frame()->hadBox("NetworkWarnning"));
    EXPECT_FALSE(frame()->hadBox("DailyQuestPanel"));
}

}  // namespace
