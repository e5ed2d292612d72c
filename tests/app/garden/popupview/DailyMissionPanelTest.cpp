// The daily dig mission against the stand-in: the three opening requests, the
// task lists and boards, a claim, the start with and without plays, the
// another-try popup's buy and share, and the road into dig level 1 and back.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "app/LoadingScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/DailyMissionData.h"
#include "app/network/ServerManager.h"
#include "app/network/ServerProxy.h"
#include "app/data/MapFactory.h"
#include "app/garden/popupview/DailyAgainPanel.h"
#include "app/garden/popupview/DailyMissionPanel.h"
#include "app/garden/popupview/DailyShareFacebook.h"
#include "app/guide/GardenGuideManager.h"
#include "devserver/FeatureCommands.h"
#include "velk/GameConfig.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::DailyMissionPanel;
using engine::Value;

namespace {

class DailyMissionPanelTest : public garden_popups_test::GardenPopupsTest {
protected:
    void SetUp() override {
        GardenPopupsTest::SetUp();
        testing_support::registerRecordingBoxes({"GetGiftPanel", "UnknownErrorBox", "NetworkWarnning"});
        app::GardenGuideManager::getInstance().completeGuide(DailyMissionPanel::GUIDE);
        // The boards' avatars come from the cloud, which wants a signed-in device.
        bool registered = false;
        // Both callbacks end the wait, but only a successful reply stores a token. A failed
        // registration therefore doesn't hang SetUp, it leaves the player without a new token.
        app::network::ServerManager::registerDevice(
            [&](const Value& reply) {
                record().setToken(reply.get("token"));
                registered = true;
            },
            [&](const Value&) { registered = true; });
        ASSERT_TRUE(pumpUntil([&] { return registered; }));
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::GARDEN_SCENE, {}}, {app::LoadingScene::BATTLE_SCENE, {}}});
    }
    /// Today's dig state on the stand-in (the server's own day).
    void seedDig(double pigs, Value rewarded = Value::table(), double played = 0) {
        Value dig = Value::table();
        // Integer division gives whole UTC days since 1970. A state seeded just before midnight
        // UTC belongs to the day that is ending.
        dig.set("day", static_cast<double>(std::time(nullptr) / 86400));
        dig.set("pigs", pigs);
        dig.set("played", played);
        dig.set("rewarded", std::move(rewarded));
        ASSERT_TRUE(server->setFeatureState(UUID, "dig", dig));
        Value week = Value::table();
        // Day 0 was a Thursday, so adding 3 makes the week number change on Mondays: day 3, a
        // Sunday, gives 6 / 7 = 0, and day 4 gives 7 / 7 = 1.
        week.set("week", static_cast<double>((std::time(nullptr) / 86400 + 3) / 7));
        week.set("pigs", pigs);
        ASSERT_TRUE(server->setFeatureState(UUID, "digWeek", week));
    }
    std::shared_ptr<DailyMissionPanel> openPanel() {
        auto panel = open<DailyMissionPanel>("DailyMissionPanel");
        settle(panel);
        // The daily board exists only after the rank reply, so tests that read it must wait beyond
        // settle. The wait's result is dropped, and a test that needs the board has to check the
        // pointer itself.
        pumpUntil([&] { return panel->dailyLeaderBoardScrollView != nullptr; });
        return panel;
    }
    // Gives null both when the list has not been built and when it has no task of that key, so
    // callers assert the result before using it.
    static engine::Node::Ptr reward(const std::shared_ptr<engine::ScrollView>& list, const std::string& key) {
        return list ? list->getContainer()->getChildByName("reward_" + key) : nullptr;
    }
    /// Pumps replies while the virtual clock runs (closing animations), until `done`.
    bool waitFor(const std::function<bool()>& done) {
        // At most 2000 rounds of 0.02 are run, which is 40 virtual seconds. The condition is
        // tested once more at the end, so a success in the last round still counts.
        for (int i = 0; i < 2000 && !done(); ++i) {
            director->step(0.02f);
            // This condition holds from the start, so the call does not wait for anything.
            // Blocking here would stop the virtual clock that the closing animation needs.
            pumpUntil([] { return true; });
            // The real pause of a millisecond gives other threads time to deliver replies, which
            // stepping the virtual clock alone would not do.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// The scene switch behind the loading curtain: its timers on the virtual clock, its loads
    /// reported from the loader's thread.
    bool enteredLevel() {
        auto inLevel = [&] { return std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()) != nullptr; };
        // Gives up after 10 virtual seconds. Each round first moves the curtain's timers and then
        // pumps while the loading scene is running. If another scene is running, the inner wait
        // ends at once and the outer loop moves time on, which covers the moments before the
        // curtain appears.
        for (float t = 0; t < 10.f && !inLevel(); t += 0.1f) {
            advance(0.1f, 0.05f);
            pumpUntil([&] { return inLevel() || !std::dynamic_pointer_cast<app::LoadingScene>(director->getRunningScene()); });
        }
        return inLevel();
    }
};

TEST_F(DailyMissionPanelTest, OpeningLoadsTasksStateAndBoardsInOrder) {
    Value rewarded = Value::table();
    // Key "1" marks the first task as already rewarded, which is why its button is expected as
    // "claimed" and disabled although 35 pigs exceed its 30.
    rewarded.set("1", true);
    seedDig(35, rewarded);
    auto panel = openPanel();
    ASSERT_TRUE(panel);

    for (const char* command : {"task/dailyList", "Dailymission/init", "Dailymission/rank"})
        EXPECT_EQ(sent(command), 1u) << command;
    // seedDig's default is no play used, so the label shows the full day's number.
    EXPECT_EQ(labelText(panel->ticketNum), "3");

    // Daily: 30 pigs claimed (blue, disabled), 80 and 150 still ahead with their bars.
    auto first = reward(panel->dailyRewardScrollView, "1");
    ASSERT_TRUE(first);
    auto claimed = std::dynamic_pointer_cast<app::UIButton>(first->getChildByName("claimed"));
    ASSERT_TRUE(claimed);
    EXPECT_FALSE(claimed->isEnabled());
    auto second = reward(panel->dailyRewardScrollView, "2");
    ASSERT_TRUE(second && second->getChildByName("bar"));
    EXPECT_EQ(labelText(second->getChildByName("bar")->getChildByName("progress")), "35/80");
    EXPECT_FALSE(second->getChildByName("claim"));
    EXPECT_EQ(labelText(panel->labelCollectDetail2), "X35") << "the count of the last task";
    EXPECT_EQ(labelText(panel->labelCollectDetail3), "Next goal: X45") << "80 less 35";
    EXPECT_TRUE(panel->dailyRewardScrollView->isVisible());
    EXPECT_FALSE(panel->weeklyRewardScrollView->isVisible());

    // The boards: the player's own row is highlighted; the week board waits for its tab.
    ASSERT_TRUE(panel->dailyLeaderBoardScrollView);
    auto row = panel->dailyLeaderBoardScrollView->getContainer()->getChildByName("row1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->getChildByName("avatar"));
    EXPECT_EQ(labelText(row->getChildByName("points")), "0");
    EXPECT_FALSE(panel->weeklyLeaderBoardScrollView->isVisible());

    ASSERT_TRUE(press(panel->tabButton(2)));
    EXPECT_TRUE(panel->weeklyRewardScrollView->isVisible());
    EXPECT_TRUE(panel->weeklyLeaderBoardScrollView->isVisible());
    EXPECT_TRUE(panel->back_right->isVisible());
    EXPECT_EQ(labelText(panel->labelCollectDetail2), "X35");
    EXPECT_EQ(labelText(panel->labelCollectDetail3), "Next goal: X165") << "200 less 35";
}

TEST_F(DailyMissionPanelTest, ATabOfFewerThanThreeTasksIsCentredAndAllReachedHasNoNextGoal) {
    // Opened without openPanel, because this test supplies the reply and the counts itself and
    // needs no board.
    auto panel = open<DailyMissionPanel>("DailyMissionPanel");
    settle(panel);
    Value daily = Value::table();
    // The entry holds the item to count and the number needed, then the reward "gold" and its 5.
    // The item "10050" has to match the key under "today" below, otherwise the 12 collected would
    // not count towards the 10.
    daily.set("7", Value::list({Value("10050"), 10, Value("gold"), 5}));
    Value tasks = Value::table();
    tasks.set("daily", daily);
    tasks.set("weekly", Value::table());
    Value dailyTask = Value::table();
    dailyTask.set("tasks", tasks);
    Value data = Value::table();
    data.set("code", 1);
    data.set("residueNumber", 2);
    data.set("dailyTask", dailyTask);
    Value reply = Value::table();
    reply.set("data", data);
    Value counts = Value::table();
    Value eliminated = Value::table();
    eliminated.set("today", Value::table().set("10050", 12));
    counts.set("eliminatedList", eliminated);
    // The counts go in before the reply is processed: the reply carries none, and the row built
    // from it needs them to decide that the task can be claimed.
    app::DailyMissionData::getInstance().setComplete(counts);
    panel->processDailyInitData(reply);

    const float w = panel->nodeSize.width;
    // A slot is a third of 80 percent of the width, and the list starts half a slot left of the
    // middle. With a width of 600 a slot is 160, so the single task starts at 300 - 80 = 220.
    EXPECT_FLOAT_EQ(panel->dailyRewardScrollView->getPositionX(), w / 2.f - w * 0.8f / 3.f / 2.f);
    EXPECT_TRUE(reward(panel->dailyRewardScrollView, "7")->getChildByName("claim")) << "12 of 10: claimable";
    EXPECT_EQ(labelText(panel->labelCollectDetail3), "Next goal: X0");
}

TEST_F(DailyMissionPanelTest, AReachedTaskIsClaimedOnceThroughTheGift) {
    seedDig(35);
    auto panel = openPanel();
    auto first = reward(panel->dailyRewardScrollView, "1");
    ASSERT_TRUE(first);
    auto claim = std::dynamic_pointer_cast<app::UIButton>(first->getChildByName("claim"));
    ASSERT_TRUE(claim);
    // The server's gold_coin counter holds what the gift calls item 1279: the claim raises it by
    // 5, and the gift lists 5 of that item.
    const double diamonds = serverCounter("gold_coin");
    ASSERT_TRUE(press(claim));
    // The gift opens only after the claim's reply, so the server's counter read next already
    // includes the reward.
    ASSERT_TRUE(pumpUntil([&] { return frame()->hadBox("GetGiftPanel"); }));
    EXPECT_EQ(serverCounter("gold_coin"), diamonds + 5);
    auto gift = box<testing_support::RecordingBox>("GetGiftPanel");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("id").asNumber(), 1279);
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("num").asNumber(), 5);
    EXPECT_FALSE(panel->isVisible()) << "hidden behind the gift";
    // The recording box only keeps its parameters, so the test calls the callback itself in place
    // of closing a real gift.
    EXPECT_TRUE(app::PopupCallbacks::call(gift->params.get("callBack")));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(claim->getName(), "claimed");
    EXPECT_FALSE(claim->isEnabled());
    // The panel does not mark it: the server refuses the second claim.
    EXPECT_EQ(sent("task/rewardByType"), 1u);
    bool refused = false;
    // The row's button is disabled by now, so the second claim goes directly through the proxy.
    // Both callbacks look for the same code, as the refusal may arrive by either. With any other
    // answer the flag stays false and the wait below fails.
    app::network::ServerProxy::getDailyTaskReward(Value("1"), Value("daily"), [&](const Value& r) {
        refused = r.get("data").get("code").asNumber() == devserver::CODE_ALREADY_TAKEN;
    }, [&](const Value& r) { refused = r.get("data").get("code").asNumber() == devserver::CODE_ALREADY_TAKEN; });
    ASSERT_TRUE(pumpUntil([&] { return refused; }));
}

TEST_F(DailyMissionPanelTest, OfflineTheBoxComesAtOnceAndStartOffersAnotherTry) {
    setOnline(false);
    // openPanel would wait for a board that cannot arrive while offline, so the panel is opened
    // and settled directly.
    auto panel = open<DailyMissionPanel>("DailyMissionPanel");
    settle(panel);
    EXPECT_TRUE(frame()->hadBox("UnknownErrorBox"));
    EXPECT_FALSE(panel->dailyRewardScrollView);
    frame()->removeBox("UnknownErrorBox", director->getRunningScene());
    ASSERT_TRUE(press(panel->startButton()));
    settle(panel);
    auto again = box<app::DailyAgainPanel>("DailyAgainPanel");
    ASSERT_TRUE(again);
    EXPECT_FALSE(panel->isVisible());
    again->onClose();
    advance(0.5f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(frame()->hadBox("DailyAgainPanel"));
}

TEST_F(DailyMissionPanelTest, AStartWithNoPlayLeftOffersAnotherTryOverTheHiddenPanel) {
    // All of the day's plays are seeded as used, so the start must lead to the popup and not to
    // the level.
    seedDig(0, Value::table(), devserver::DIG_PLAYS_PER_DAY);
    auto panel = openPanel();
    ASSERT_TRUE(press(panel->startButton()));
    settle(panel);
    auto again = box<app::DailyAgainPanel>("DailyAgainPanel");
    ASSERT_TRUE(again);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()));
    EXPECT_EQ(app::DailyMissionData::getInstance().getNum(), 0);
}

TEST_F(DailyMissionPanelTest, AStartWithPlaysLeftGoesToDigLevelOne) {
    // One play fewer than the day's number leaves exactly one, the smallest number that still
    // allows a start. After it the count kept in DailyMissionData must be 0.
    seedDig(0, Value::table(), devserver::DIG_PLAYS_PER_DAY - 1);
    auto panel = openPanel();
    ASSERT_EQ(labelText(panel->ticketNum), "1");
    ASSERT_TRUE(press(panel->startButton()));
    settle(panel);
    ASSERT_TRUE(enteredLevel());
    EXPECT_EQ(app::MapFactory::getInstance()->getMode(), "dig");
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 1);
    EXPECT_EQ(app::DailyMissionData::getInstance().getNum(), 0);
    EXPECT_EQ(record().getDailyQuestData(100004), 1) << "the start counts for the daily quest";
}

// Opens the another-try popup on its own, with no mission panel beneath it, so what is sent and
// spent here comes from the popup. The inherited seeding and scene waiting are used unchanged.
class DailyAgainPanelTest : public DailyMissionPanelTest {
protected:
    std::shared_ptr<app::DailyAgainPanel> openAgain() {
        auto again = open<app::DailyAgainPanel>("DailyAgainPanel");
        settle(again);
        return again;
    }
    // Brings the player's record and the server to the same balance. The server takes a
    // difference, not a total: holding 50 with n at 20, it is given -30. If the two differed, a
    // buy could pass one check and fail the other.
    void setDiamonds(double n) {
        record().setDiamondCoin(n);
        ASSERT_TRUE(giveOnServer(1279, n - serverDiamonds()));
    }
};

TEST_F(DailyAgainPanelTest, ABuyWithExactlyThePriceLeavesNothingAndStarts) {
    seedDig(0, Value::table(), devserver::DIG_PLAYS_PER_DAY);
    // The exact price is the boundary case: the buy must be accepted, and both balances must end
    // at 0.
    setDiamonds(devserver::DIG_PLAY_PRICE);
    auto again = openAgain();
    ASSERT_TRUE(press(again->buyButton()));
    settle(again);
    ASSERT_TRUE(enteredLevel());
    EXPECT_EQ(record().getDiamondCoin(), 0);
    EXPECT_EQ(serverDiamonds(), 0);
}

TEST_F(DailyAgainPanelTest, ABuyWhoseStartIsRefusedTakesNoDiamondsAndTooFewSendNothing) {
    seedDig(0, Value::table(), devserver::DIG_PLAYS_PER_DAY);
    setDiamonds(devserver::DIG_PLAY_PRICE * 2);
    // The stand-in refuses the start it has just sold: its day's plays are taken again.
    auto again = openAgain();
    // Changed only after the popup has opened, by editing the server's current state. One above
    // the day's number means that a single bought play still leaves none for the start.
    Value dig = server->featureState(UUID, "dig");
    dig.set("played", devserver::DIG_PLAYS_PER_DAY + 1);
    ASSERT_TRUE(server->setFeatureState(UUID, "dig", dig));
    ASSERT_TRUE(press(again->buyButton()));
    settle(again);
    EXPECT_EQ(sent("dailymission/buy"), 1u);
    EXPECT_EQ(sent("Dailymission/start"), 1u);
    EXPECT_EQ(record().getDiamondCoin(), devserver::DIG_PLAY_PRICE * 2) << "nothing taken locally";
    EXPECT_TRUE(frame()->hadBox("UnknownErrorBox"));
    EXPECT_FALSE(std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()));

    frame()->removeBox("UnknownErrorBox", garden->hud);
    // Only the local record drops to one below the price. The buy count staying at 1 shows that
    // the popup decides from this record before sending anything.
    record().setDiamondCoin(devserver::DIG_PLAY_PRICE - 1);
    ASSERT_TRUE(press(again->buyButton()));
    settle(again);
    EXPECT_EQ(sent("dailymission/buy"), 1u) << "too few diamonds: nothing sent";
    EXPECT_TRUE(frame()->hadBox("UnknownErrorBox"));
}

TEST_F(DailyAgainPanelTest, TheShareRoad) {
    seedDig(0, Value::table(), devserver::DIG_PLAYS_PER_DAY);
    auto again = openAgain();
    ASSERT_TRUE(press(again->shareButton()));
    auto share = box<app::DailyShareFacebook>("DailyShareFacebook");
    ASSERT_TRUE(share);
    // The share popup must leave this one in place, since its share button is pressed a second
    // time further down.
    EXPECT_TRUE(again->getParent()) << "the another-try popup stays beneath";

    setOnline(false);
    ASSERT_TRUE(press(share->shareButton()));
    EXPECT_TRUE(frame()->hadBox("NetworkWarnning"));
    EXPECT_EQ(sent("dailymission/giveLife"), 0u);
    // The warning was opened over the share popup and is taken away so that the same share button
    // can be pressed again online.
    frame()->removeBox("NetworkWarnning", share);
    setOnline(true);

    // A share reported as not done: only the free try sent at once, whose reply closes the popup.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("servers.shareUrl", ""));
    ASSERT_TRUE(press(share->shareButton()));
    // The popup closes through an animation after the reply, so the clock has to run while replies
    // are pumped. pumpUntil alone would not move it.
    ASSERT_TRUE(waitFor([&] { return !frame()->hadBox("DailyShareFacebook"); }));
    advance(0.5f);
    EXPECT_EQ(sent("dailymission/giveLife"), 1u);
    EXPECT_EQ(sent("Dailymission/start"), 0u);
    EXPECT_FALSE(std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()));

    // A share done: the free try again (answered as done) and the start of the level.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("servers.shareUrl", "https://www.facebook.com/"));
    ASSERT_TRUE(press(again->shareButton()));
    share = box<app::DailyShareFacebook>("DailyShareFacebook");
    ASSERT_TRUE(share);
    ASSERT_TRUE(press(share->shareButton()));
    ASSERT_TRUE(pumpUntil([&] { return sent("Dailymission/start") == 1u; }));
    settle(director->getRunningScene());
    ASSERT_TRUE(enteredLevel());
    // One free try came from the share reported as not done. The completed share adds two, one at
    // once and one before the start, which makes 3.
    EXPECT_EQ(sent("dailymission/giveLife"), 3u);
}

}  // namespace
