// The design-option strip in its two modes, the redesign purchases against
// the stand-in game server (accepted, refused, unreachable) and the guards
// around them.
#include <gtest/gtest.h>

#include "app/config/consts.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/GardenManager.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/ElementManager.h"
#include "app/language/Language.h"
#include "devserver/GameServer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/io/HttpClient.h"
#include "tests/support/engine/Input.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"

namespace {

using app::BuildingSelectLayer;
using app::BuildingSelectParams;
using app::GardenManager;

// Drives the strip by calling its handlers and follows each purchase through the coins, the two
// callbacks, the messages to the garden scene and the requests sent or queued. The player is
// registered and starts with 100 coins.
class BuildingSelectLayerTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        // Both folders go in front of the search order, so the design folder, added last, is
        // looked in before the model folder.
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/model", true);
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/design", true);
        app::utils::setLanguage("en");
        ASSERT_TRUE(registerPlayer());
        auto seams = game().seams();
        garden = std::make_shared<GardenManager>();
        seams.gardenModel = garden;
        game().plugSeams(seams);
        garden->init();
        gardenWorld().elements().initData();
        receiver = std::make_shared<garden_test::RecordingReceiver>();
        // The receiver registers under the scene's name, so messages meant for the garden scene
        // are recorded here without a scene being built.
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
        record().setGoldCoin(100);
        shopChangesBefore = server->receivedActions("shop/changeItem").size();  // the first run's gift
    }
    void TearDown() override {
        // The override is static and would otherwise carry over into the next test.
        engine::HttpClient::setReachabilityOverride(std::nullopt);
        NetworkTest::TearDown();
    }
    // An empty list means the three usual steps. The callbacks just record, so a test can tell a
    // choice from a cancel. The scene holds the strip; a test that waits for it to go keeps a weak
    // pointer, because the returned one would keep it alive.
    std::shared_ptr<BuildingSelectLayer> open(bool fromDesign, std::vector<std::string> steps = {},
                                             const std::string& selectStep = "step_complete_1") {
        if (steps.empty()) steps = {"step_complete_1", "step_complete_2", "step_complete_3"};
        BuildingSelectParams params{.repairId = "ch1_e_repair",
                                    .questId = "ch1_e",
                                    .steps = std::move(steps),
                                    .selectStep = selectStep,
                                    .okCallback = [this](const std::string& step) { chosen.push_back(step); },
                                    .withoutSelectCallback = [this] { ++cancels; },
                                    .fromDesign = fromDesign};
        auto strip = BuildingSelectLayer::create(std::move(params));
        scene->addChild(strip, BuildingSelectLayer::SCENE_Z_ORDER);
        return strip;
    }
    // Gives an empty string while no tip has been shown, so a missing tip fails the comparison
    // instead of reading through null.
    [[nodiscard]] std::string lastTip() const {
        const engine::Value* tip = receiver->last("ShowTips");
        return tip ? tip->get("text").asString() : "";
    }
    [[nodiscard]] double furnitureBought() {
        return record().getDailyQuestData(app::DAILY_QUEST_ID_BUY_FURNITURE);
    }
    [[nodiscard]] size_t queued() { return record().getSyncCommands().length(); }
    /// Waits until the strip closed (or the time-out), stepping the clock a little.
    bool waitForClose(const std::weak_ptr<BuildingSelectLayer>& strip) {
        // expired() is asked first because lock() gives null once the strip is gone. The wait ends
        // when the purchase is no longer pending; the 0.05 s after it covers the strip's short
        // closing delay.
        bool closed = pumpUntil([&] { return strip.expired() || !strip.lock()->isPurchasePending(); });
        advance(0.05f);
        return closed && strip.expired();
    }

    std::shared_ptr<GardenManager> garden;
    std::shared_ptr<garden_test::RecordingReceiver> receiver;
    [[nodiscard]] std::vector<engine::Value> purchasesSent() {
        auto all = server->receivedActions("shop/changeItem");
        return {all.begin() + static_cast<long>(shopChangesBefore), all.end()};
    }
    std::vector<std::string> chosen;
    int cancels = 0;
    size_t shopChangesBefore = 0;
};

TEST_F(BuildingSelectLayerTest, TheStripOffersThreeOptionsWithTheirIconsAndPrices) {
    // Four steps go in but three options come out: the fourth gets no slot.
    auto strip = open(true, {"step_complete_1", "step_complete_2", "step_complete_3", "step_complete_4"},
                      "step_complete_9");
    const auto& options = strip->getOptions();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(strip->getChosen(), 1);  // the selected step is not among them
    EXPECT_EQ(options[0].price, 30);
    EXPECT_EQ(options[1].price, 45);   // from the second object, given as text
    EXPECT_EQ(options[2].price, 10);   // no object has a price
    EXPECT_EQ(options[0].icon, "#bench_a_icon.png");
    EXPECT_EQ(options[1].icon, "#bench_b_icon.png");
    EXPECT_EQ(options[2].icon, "");
    EXPECT_EQ(options[0].slot->getItemPosition(), engine::Vec2(466, 90));
    EXPECT_EQ(options[2].slot->getItemPosition(), engine::Vec2(866, 90));
    EXPECT_TRUE(options[0].bubble->isVisible());
    EXPECT_FALSE(options[1].bubble->isVisible());
    EXPECT_TRUE(garden->isOpenBuilSelectLayer());

    // Slots are numbered from 1 while the options are indexed from 0, so slot 3 is options[2].
    strip->onSlotTapped(3);
    EXPECT_EQ(strip->getChosenPrice(), 10);
    ASSERT_TRUE(receiver->last("SelectBuilding"));
    EXPECT_EQ(receiver->last("SelectBuilding")->get("step").asString(), "step_complete_3");
    EXPECT_EQ(receiver->last("SelectBuilding")->get("repairId").asString(), "ch1_e_repair");
    EXPECT_TRUE(options[2].chosenFrame->isVisible());
    EXPECT_FALSE(options[0].chosenFrame->isVisible());
    EXPECT_FALSE(options[0].bubble->isVisible());
}

TEST_F(BuildingSelectLayerTest, QuestModeIsFreeAndTheFirstStripCannotBeCancelled) {
    std::weak_ptr<BuildingSelectLayer> first = open(false, {}, "step_complete_2");
    EXPECT_FALSE(first.lock()->getCancelButton()->isVisible());
    EXPECT_FALSE(first.lock()->getOptions()[1].bubble->isVisible());  // no prices in quest mode
    // The choice is reported between 4 and 6 ms after the confirm and the strip goes between 6 and
    // 12 ms, so the callback runs while the strip still exists.
    first.lock()->onConfirm();
    advance(0.004f);
    EXPECT_TRUE(chosen.empty());
    advance(0.002f);
    EXPECT_EQ(chosen, std::vector<std::string>{"step_complete_2"});
    EXPECT_FALSE(first.expired());
    advance(0.006f);
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(garden->isOpenBuilSelectLayer());
    EXPECT_EQ(record().getGoldCoin(), 100);

    std::weak_ptr<BuildingSelectLayer> second = open(false);
    EXPECT_TRUE(second.lock()->getCancelButton()->isVisible());
    second.lock()->closeWithoutSelectBuilding();
    EXPECT_EQ(cancels, 1);
    // A cancelled strip lives on for a moment. The tap and the second cancel fall in that gap and
    // must change nothing.
    second.lock()->onSlotTapped(3);
    second.lock()->closeWithoutSelectBuilding();
    EXPECT_EQ(second.lock()->getChosen(), 1);
    EXPECT_EQ(cancels, 1);
    advance(0.01f);
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(BuildingSelectLayerTest, ABoughtOptionIsChargedOnceAndRecorded) {
    GardenManager::setIsNeedNewbieGuide(false);
    std::weak_ptr<BuildingSelectLayer> strip = open(true);
    strip.lock()->onSlotTapped(2);
    strip.lock()->onConfirm();
    // While the answer is pending the strip ignores confirms and taps. Otherwise 45 coins could go
    // twice, leaving 10, or the option could change after it was paid for.
    EXPECT_TRUE(strip.lock()->isPurchasePending());
    EXPECT_EQ(record().getGoldCoin(), 55);  // charged as it is sent
    strip.lock()->onConfirm();              // a second confirm while it waits
    strip.lock()->onSlotTapped(1);
    EXPECT_EQ(record().getGoldCoin(), 55);
    ASSERT_TRUE(waitForClose(strip));
    EXPECT_EQ(chosen, std::vector<std::string>{"step_complete_2"});
    EXPECT_EQ(furnitureBought(), 1);
    EXPECT_EQ(receiver->count("UpdateCoinIcon"), 1);
    auto sent = purchasesSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get(2).get("1280").asNumber(), -45);
    EXPECT_EQ(sent[0].get(3).asString(), "buy_build");
    EXPECT_EQ(queued(), 0u);
}

TEST_F(BuildingSelectLayerTest, ARefusedPurchaseGivesTheCoinsBackAndUndoesTheOption) {
    GardenManager::setIsNeedNewbieGuide(false);
    // The server is reached but answers the purchase with an error code, unlike the unreachable
    // case, where the command is queued.
    server->addFault(devserver::Fault::dataCode(50001).forCommand("shop/changeItem"));
    std::weak_ptr<BuildingSelectLayer> strip = open(true);
    strip.lock()->onConfirm();
    ASSERT_TRUE(waitForClose(strip));
    // The 30 coins taken on sending come back, 100 to 70 to 100, which is why the coin icon is
    // updated twice here and once for an accepted purchase. Nothing is queued for another try.
    EXPECT_EQ(record().getGoldCoin(), 100);
    EXPECT_EQ(furnitureBought(), 0);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(cancels, 1);  // the scene undoes the preview
    EXPECT_EQ(lastTip(), app::Language::getLocalString(BuildingSelectLayer::REFUSED_TIP_KEY));
    EXPECT_EQ(receiver->count("UpdateCoinIcon"), 2);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(BuildingSelectLayerTest, AnUnreachableServerQueuesThePurchaseAndItCounts) {
    GardenManager::setIsNeedNewbieGuide(false);
    engine::HttpClient::setReachabilityOverride(false);
    std::weak_ptr<BuildingSelectLayer> strip = open(true);
    strip.lock()->onConfirm();
    EXPECT_EQ(record().getGoldCoin(), 70);
    ASSERT_TRUE(waitForClose(strip));
    // The purchase stands without an answer: the 30 coins stay spent and the choice is reported,
    // while the command waits in the saved queue, whose entries count from 1.
    EXPECT_EQ(chosen, std::vector<std::string>{"step_complete_1"});
    ASSERT_EQ(queued(), 1u);
    auto command = app::SyncCommand::fromValue(record().getSyncCommands().get(1.0));
    EXPECT_EQ(command.commandNames(), std::vector<std::string>{"shop/changeItem"});
    EXPECT_TRUE(purchasesSent().empty());
}

TEST_F(BuildingSelectLayerTest, OwnedOptionsAreFreeAndTooFewCoinsKeepTheStripOpen) {
    GardenManager::setIsNeedNewbieGuide(false);
    // 20 coins are less than both option 1's price of 30 and option 2's 45, so confirming option 1
    // can succeed only because an owned option skips the price.
    garden->buyRepairStep("ch1_e", "step_complete_1");
    record().setGoldCoin(20);
    auto strip = open(true);
    EXPECT_TRUE(strip->getOptions()[0].owned);
    strip->onSlotTapped(2);
    strip->onConfirm();
    EXPECT_EQ(lastTip(), "Get More Coin");
    EXPECT_FALSE(strip->isPurchasePending());
    // The failed confirm left the strip usable, so another option can still be picked on it.
    strip->onSlotTapped(1);
    strip->onConfirm();
    advance(0.02f);
    EXPECT_EQ(chosen, std::vector<std::string>{"step_complete_1"});
    EXPECT_EQ(record().getGoldCoin(), 20);
    EXPECT_TRUE(purchasesSent().empty());
}

TEST_F(BuildingSelectLayerTest, OnlyQuestModeKeepsTouchesFromTheMap) {
    auto map = engine::LayerColor::create({0, 0, 0, 255}, 1334, 750);
    // The map layer lies below the strip, and with scene graph priority the node on top is offered
    // a touch first. The map therefore counts just the taps the strip lets through.
    scene->addChild(map);
    int mapTouches = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++mapTouches > 0; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, map.get());
    // The quest round should add nothing and the design round one. Each strip is removed before
    // the next opens, or the quest strip would still hold back the second tap.
    for (bool fromDesign : {false, true}) {
        auto strip = open(fromDesign);
        testing_support::tapPoint({660, 500});
        strip->removeFromParent();
    }
    EXPECT_EQ(mapTouches, 1);
}

}  // namespace
