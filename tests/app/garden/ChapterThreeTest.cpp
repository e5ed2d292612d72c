// Chapter 3 on the shipped content, in the garden as the game composes it, from
// a record whose chapters 1 and 2 are complete: a customer coming by the rota,
// waiting at the flower stand, tapped (the tap's scene plays and the flower
// order opens, every time), served through the order itself and leaving; and
// scenes of the chapter cut short by a quit. The chapter bot plays the
// chapter's road.
#include <gtest/gtest.h>

#include <set>

#include "app/AdministrateFrame.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/quest/GardenCustomers.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/GardenScene.h"
#include "app/garden/story/StoryRecord.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/popupview/FlowerSelectLayer.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/SyncCommand.h"
#include "app/guide/GardenGuideManager.h"
#include "app/ModuleRegistry.h"
#include "engine/Log.h"
#include "tests/app/garden/StoryPlayerSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

namespace garden_test {
namespace {

using app::GardenJson;

const std::string PIG_NAME = "Truffle";
constexpr float MINUTE_SEC = 60.f;

class ChapterThreeTest : public ShippedGardenTest {
protected:
    void SetUp() override {
        ShippedGardenTest::SetUp();
        log = std::make_unique<engine::LogCapture>();
        plugGame();
        // Chapters 1 and 2 played: their quests complete in the saves, the shop named.
        for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
            if (app::GardenManager::getChapterIdByQuestName(it.key()) >= 3) continue;
            const auto& steps = it.value()["state_complete"]["repair"]["step"];
            garden->updateQuestFinished(it.key(), "complete",
                                        steps.empty() ? std::string() : steps[0].get<std::string>());
            garden->setInitStoryPlay(it.key());
        }
        app::UserData::getInstance().setShopName("Bloom");
        app::GardenManager::setIsFirstEnterGarden(false);
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log->lines()) std::fprintf(stderr, "%s\n", line.c_str());
        log.reset();
        ShippedGardenTest::TearDown();
    }

    /// The garden's seams as the game plugs them, new (a new process has new ones).
    void plugGame() {
        garden = plugShippedGarden(game());
    }
    void restartOverTheSameFolder() {
        restartProcess();
        plugGame();
    }

    static app::BirdActionManager& story() { return *app::BirdActionManager::getInstance(); }
    app::GardenQuests& quests() { return *scene->world().quests(); }

    /// Into the garden, as from a level; plays the opening the entry may start.
    void enterGarden() {
        scene = app::GardenScene::create();
        director->replaceScene(scene);
        step(0.f);
        ASSERT_TRUE(pumpUntil([&] { return scene->isBuilt(); })) << "the garden was never built";
        ASSERT_TRUE(player.playUntilStoryEnds("the garden's entry"));
    }
    void leaveGarden() {
        director->replaceScene(engine::Scene::create());
        step(0.f);
        scene.reset();
    }
    void playFor(float seconds) {
        for (float t = 0.f; t < seconds; t += StoryPlayer::FRAME_SEC) step(StoryPlayer::FRAME_SEC);
    }
    /// The chapter's quests before `questId` recorded complete as if played long ago (`playedFrom`
    /// and the quests after it played through their scenes), then the garden entered with
    /// `questId` offered.
    void playUpTo(const std::string& questId, const std::string& playedFrom) {
        for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
            if (it.key() == playedFrom) break;
            if (it.key().rfind("ch3_", 0) != 0) continue;
            garden->updateQuestFinished(it.key(), "complete", std::string("step_complete_0"));
            garden->setInitStoryPlay(it.key());
        }
        enterGarden();
        for (auto offered = garden->getAllTriggerQuestIds(); offered.at(0) != questId;
             offered = garden->getAllTriggerQuestIds()) {
            completeQuest(offered[0]);
            leaveGarden();
            enterGarden();
        }
    }
    /// A quit as the process dies, a new start over the same folder and the next entry.
    void quitAndComeBack() {
        leaveGarden();
        restartOverTheSameFolder();
        enterGarden();
        EXPECT_FALSE(story().inStory);
        EXPECT_FALSE(app::StoryRecord::read()) << "the story record still holds a scene";
    }
    void completeQuest(const std::string& questId) {
        garden->toDoTask(questId);  // the quest page's "Go"
        ASSERT_TRUE(player.playUntilStoryEnds(questId));
    }

    static std::shared_ptr<app::BirdBase> bird(const std::string& id) {
        return std::dynamic_pointer_cast<app::BirdBase>(app::ElementManager::getInstance()->getElement(id));
    }
    static app::MapPoint mapPointOf(const app::BirdBase& character) {
        return app::mapcoords::nodeToMap(character.getCurPoint());
    }
    void tap(const std::string& id) { tapCharacter(quests(), id); }
    [[nodiscard]] std::vector<std::string> orders() const { return flowerOrders(scene ? scene->getMapUiNode() : nullptr); }
    void closeOrder() { closeFlowerOrders(scene->getMapUiNode()); }
    [[nodiscard]] bool shown(const std::string& id) const {
        return garden->birds().contains(id) && garden->birds()[id].value("show", 0) == 1;
    }

    std::unique_ptr<engine::LogCapture> log;
    std::shared_ptr<app::GardenManager> garden;
    std::shared_ptr<app::GardenScene> scene;
    StoryPlayer player{{"Bloom", PIG_NAME}, 2};  // the design not preselected
};

TEST_F(ChapterThreeTest, ACustomerComesByTheRotaWaitsIsServedOnATapAndGoes) {
    enterGarden();  // the chapter's first opening plays
    ASSERT_TRUE(app::GardenCustomers::todayCustomerNames().empty());

    // The first check of the day brings a customer, who walks from the gate to the flower stand.
    quests().checkCustomer();
    const auto present = app::GardenCustomers::todayCustomerNames();
    ASSERT_EQ(present.size(), 1u);
    const std::string name = present.front();
    auto customer = bird(name);
    ASSERT_TRUE(customer);
    EXPECT_TRUE(shown(name));
    playFor(MINUTE_SEC);
    const app::MapPoint waiting = mapPointOf(*customer);
    EXPECT_NEAR(waiting.x, name == "olivia" ? 4288 : 4120, 60) << name;
    EXPECT_NEAR(waiting.y, name == "olivia" ? 3600 : 3640, 60) << name;
    playFor(5 * MINUTE_SEC);  // still waiting, a step or two around the stand at most
    EXPECT_NEAR(mapPointOf(*customer).x, waiting.x, 120);
    EXPECT_TRUE(shown(name));

    // A tap plays the tap's scene and opens the flower order; after the order is closed, the next
    // tap does both again.
    for (int taps = 1; taps <= 2; ++taps) {
        SCOPED_TRACE(taps);
        tap(name);
        EXPECT_TRUE(story().inStory);
        ASSERT_TRUE(player.playUntilStoryEnds("ch3_customer0"));
        EXPECT_EQ(garden->getQuestById("ch3_customer0")->value("state", std::string()), "complete");
        EXPECT_EQ(orders(), std::vector<std::string>{name});
        closeOrder();
    }

    // Served: the order sends the customer away, who walks back to the gate and leaves the garden.
    quests().checkCustomer(name);
    EXPECT_TRUE(app::GardenCustomers::todayCustomerNames().empty());
    playFor(MINUTE_SEC);
    EXPECT_FALSE(app::ElementManager::getInstance()->getElement(name));
    EXPECT_FALSE(shown(name));
}

// A quit in the middle of a scene is settled at the next entry: after the tea's repair Jaz and her
// car still leave; at the pig-name entry, before the repair, the quest is still to play and asks
// for the name again.
TEST_F(ChapterThreeTest, AQuitAfterTheTeasRepairStillSendsJazHome) {
    playUpTo("ch3_have_tea_with_jaz", "ch3_greet_the_new_client");
    ASSERT_TRUE(shown("jasmine") && shown("jasmine_car"));
    scene->completeQuest("ch3_have_tea_with_jaz");
    ASSERT_TRUE(player.playStory("ch3_have_tea_with_jaz", [&] {
        return garden->getQuestById("ch3_have_tea_with_jaz")->value("state", std::string()) == "complete";
    }));
    EXPECT_TRUE(shown("jasmine"));
    quitAndComeBack();
    EXPECT_FALSE(shown("jasmine"));
    EXPECT_FALSE(shown("jasmine_car"));
    EXPECT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{"ch3_call_george"});
}

TEST_F(ChapterThreeTest, AQuitAtThePigNameEntryLeavesTheQuestToPlayAndAsksAgain) {
    playUpTo("ch3_name_piglet", "ch3_construct_a_pigpen");
    scene->completeQuest("ch3_name_piglet");
    ASSERT_TRUE(player.playStory("ch3_name_piglet", [] {
        return findNode<app::InputNamePanel>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    }));
    const int namesAtTheQuit = player.namesEntered();
    quitAndComeBack();
    EXPECT_EQ(player.namesEntered(), namesAtTheQuit);  // the entry came before the repair: nothing is owed
    EXPECT_EQ(garden->getQuestById("ch3_name_piglet")->value("state", std::string()), "init");
    EXPECT_NE(app::UserData::getInstance().getPigName(), PIG_NAME);
    const int namesBefore = player.namesEntered();
    completeQuest("ch3_name_piglet");
    EXPECT_EQ(player.namesEntered(), namesBefore + 1);
    EXPECT_EQ(app::UserData::getInstance().getPigName(), PIG_NAME);
    EXPECT_EQ(garden->getQuestById("ch3_name_piglet")->value("state", std::string()), "complete");
}

// The order itself, not its stand-in: the tapped customer's flowers handed over from stock, the deal
// paying through the gift, and the customer walking out of the garden.
TEST_F(ChapterThreeTest, ATappedCustomersOrderIsDealtAndTheCustomerLeaves) {
    auto& registry = app::ModuleRegistry::getInstance();
    registry.replacePopup("FlowerSelectLayer",
                          [](const engine::Value& params) { return app::FlowerSelectLayer::create(params); });
    registry.replacePopup("GetGiftPanel",
                          [](const engine::Value& params) { return testing_support::RecordingBox::create(params); });
    auto& guides = app::GardenGuideManager::getInstance();
    for (const auto& id : guides.config().ids()) guides.completeGuide(id);
    enterGarden();
    quests().checkCustomer();
    const auto present = app::GardenCustomers::todayCustomerNames();
    ASSERT_EQ(present.size(), 1u);
    const std::string name = present.front();
    playFor(MINUTE_SEC);

    // Stock for the whole order, and one more of each.
    auto& user = app::UserData::getInstance();
    engine::Value ordered;
    const engine::Value detail = user.getTodayCustomerData().get("customerDetail");
    for (size_t i = 1; i <= detail.length(); ++i)
        if (detail.get(static_cast<double>(i)).get("customerName").asString() == name)
            ordered = detail.get(static_cast<double>(i)).get("customerFlowers");
    ASSERT_TRUE(ordered.isTable()) << name << " orders nothing";
    std::map<int, double> wanted;
    for (const auto& [id, n] : ordered.textMembers()) wanted[std::stoi(id)] = n.asNumber();
    ASSERT_FALSE(wanted.empty());
    for (const auto& [id, n] : wanted) user.updateItemAmount(engine::Value(static_cast<double>(id)), n + 1);

    tap(name);
    ASSERT_TRUE(player.playUntilStoryEnds("ch3_customer0"));
    playFor(0.5f);
    auto layer = findNode<app::FlowerSelectLayer>(scene->getMapUiNode());
    ASSERT_TRUE(layer) << "the order opened";
    EXPECT_EQ(layer->customerName(), name);
    EXPECT_TRUE(user.isStopBack());
    for (const auto& [id, n] : wanted) {
        playFor(0.3f);
        now += 0.3;  // the record's clock, which the buttons' tap gap reads
        auto button = layer->flowerButton(id);
        ASSERT_TRUE(button && testing_support::tapNode(*button->getMenuItem())) << id;
    }
    playFor(0.3f);
    now += 0.3;
    ASSERT_TRUE(layer->btnAgree->isVisible()) << "every flower handed over";
    ASSERT_TRUE(testing_support::tapNode(*layer->btnAgree->getMenuItem()));

    // The flowers left the stock, each change queued for the visit, and the gift shows the pay.
    for (const auto& [id, n] : wanted) EXPECT_EQ(user.getItemAmount(engine::Value(static_cast<double>(id))), 1) << id;
    size_t changes = 0;
    for (const auto& command : user.getSyncCommandList()) {
        auto count = [&](const engine::Value& action) {
            if (action.get(1).asString() != "shop/changeItem") return;
            ++changes;
            EXPECT_EQ(action.get(3).asString(), "visit_" + name);
        };
        for (const auto& [stamp, action] : command.actions.textMembers()) count(action);
        for (const auto& [stamp, action] : command.actions.numberMembers()) count(action);
    }
    EXPECT_GE(changes, wanted.size() + 1) << "one per flower and per reward";
    auto gift = findNode<testing_support::RecordingBox>(director->getRunningScene());
    ASSERT_TRUE(gift);
    EXPECT_TRUE(app::PopupCallbacks::call(gift->params.get("callBack")));
    app::AdministrateFrame::getInstance()->removeBox(gift);
    playFor(1.f);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("FlowerSelectLayer"));
    EXPECT_FALSE(user.isStopBack()) << "the back key released";

    // Served: the customer walks out.
    EXPECT_TRUE(app::GardenCustomers::todayCustomerNames().empty());
    playFor(MINUTE_SEC);
    EXPECT_FALSE(app::ElementManager::getInstance()->getElement(name));
    EXPECT_FALSE(shown(name));
}

}  // namespace
}  // namespace garden_test
