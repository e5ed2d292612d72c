// The characters' AI: weighted picks over the chapter AI settings, the power
// budget that rations the daily types, the reactions and their refusals, and
// the shared random generator reseeded per controller.
#include <gtest/gtest.h>

#include "app/garden/story/GardenRandom.h"
#include "app/garden/pluggableAI/AIStateController.h"
#include "app/data/UserData.h"
#include "tests/app/garden/QuestTestSupport.h"
#include "tests/app/garden/pluggableAI/FakeStoryHost.h"

namespace garden_test {
namespace {

using app::AICandidate;
using app::AIStateController;

class AIStateControllerTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        stage = std::make_shared<FakeStoryHost>(scene);
        for (const char* id : {"reza", "lily", "kiko", "olivia", "customer"}) stage->place(id);
        // Every behaviour waits a second, so each pick stays current until the test steps time.
        for (const char* script : {"reza_cheer", "reza_look", "reza_sweep", "reza_nap", "reza_win", "reza_lose",
                                   "reza_tap", "reza_tap_story", "reza_admire", "reza_point", "lily_hum",
                                   "olivia_come", "olivia_go"})
            stage->scripts[script] = {action("", "Wait", R"({"delay": 1})")};
    }
    [[nodiscard]] std::unique_ptr<AIStateController> controllerOf(const std::shared_ptr<FakeCharacter>& bird) {
        return std::make_unique<AIStateController>(bird, aiConfig(bird->id), stage);
    }
    void completeQuest(const std::string& id) { garden->updateQuestFinished(id, "complete", std::nullopt); }

    std::shared_ptr<FakeStoryHost> stage;
    std::shared_ptr<FakeCharacter> rezaBird = std::make_shared<FakeCharacter>("reza");
    std::shared_ptr<FakeCharacter> lilyBird = std::make_shared<FakeCharacter>("lily");
    std::shared_ptr<FakeCharacter> kikoBird = std::make_shared<FakeCharacter>("kiko");
    std::shared_ptr<FakeCharacter> oliviaBird = std::make_shared<FakeCharacter>("olivia");
};

TEST(AIStateControllerPick, RunsDownThePercentsToTheFirstAtOrBelowZero) {
    const std::vector<AICandidate> candidates = {{"a", 30}, {"b", 0}, {"c", 70}};
    for (int r = 0; r <= 100; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(AIStateController::pickIndex(candidates, r), r <= 30 ? 0u : 2u);
    }
    EXPECT_EQ(AIStateController::pickIndex(candidates, 500), 2u);  // percents that fall short: the last
}

TEST_F(AIStateControllerTest, PowerRationsTheDailyTypesAndAStoryOpensTheCompleteOne) {
    auto reza = controllerOf(rezaBird);
    EXPECT_EQ(reza->currentType(), "none");  // construction spends one pick without starting it
    EXPECT_EQ(reza->power(), 380);
    EXPECT_EQ(reza->currentState(), nullptr);

    std::vector<std::string> types;
    for (int i = 0; i < 5; ++i) {
        reza->randomState();
        types.push_back(reza->currentType());
    }
    EXPECT_EQ(types, (std::vector<std::string>{"idle", "idle", "idle", "idle", "none"}));
    EXPECT_EQ(reza->power(), 380);

    // The "complete" entry needs its quest to be the one completed last, and the power a story leaves.
    completeQuest("ch1_clean");
    reza->createStateByActions({}, true);
    reza->excuteState();
    EXPECT_EQ(stage->storiesEnded, 1);
    EXPECT_EQ(reza->power(), 510);
    reza->randomState();
    EXPECT_EQ(reza->currentType(), "complete");
    EXPECT_EQ(reza->stateName(), "reza_cheer");
    EXPECT_EQ(reza->power(), 390);

    completeQuest("ch1_timer");  // no longer the last: reza_cheer is no candidate
    reza->createStateByActions({}, true);
    reza->excuteState();
    reza->randomState();
    EXPECT_EQ(reza->currentType(), "none");
}

TEST_F(AIStateControllerTest, IdlePicksFollowTheWeightsWithASeededSource) {
    auto lily = controllerOf(lilyBird);
    auto reza = controllerOf(rezaBird);
    app::GardenRandom::getInstance().setFixedSeed(42);
    std::map<std::string, int> picks;
    for (int i = 0; i < 400; ++i) {
        reza->randomState();
        if (reza->currentType() == "idle") ++picks[reza->stateName()];
    }
    // 320 idle picks at 30:70.
    EXPECT_EQ(picks["reza_sweep"] + picks["reza_nap"], 320);
    EXPECT_NEAR(picks["reza_sweep"], 96, 30);

    // Each finished behaviour is followed at once by the next.
    lily->randomState();
    advance(1.05f);
    EXPECT_EQ(lily->stateName(), "lily_hum");
    EXPECT_NE(lily->currentState(), nullptr);
    EXPECT_EQ(std::count(stage->calls.begin(), stage->calls.end(), "load lily_hum"), 2);
}

TEST_F(AIStateControllerTest, AMissingScriptLeavesThePickToTheRest) {
    stage->scripts.erase("reza_sweep");
    auto reza = controllerOf(rezaBird);
    for (int i = 0; i < 20; ++i) {
        reza->randomState();
        if (reza->currentType() == "idle") {
            EXPECT_EQ(reza->stateName(), "reza_nap");
        }
    }
    stage->scripts.erase("reza_nap");
    reza->randomState();
    reza->randomState();  // an idle pick with no script left
    EXPECT_EQ(reza->currentState(), nullptr);
    EXPECT_EQ(reza->state(), "");
}

TEST_F(AIStateControllerTest, ACharacterWithOnlyNoneEntriesStaysIdleAfterItsFirstPick) {
    stage->scripts["kiko_look"] = {action("", "Wait", R"({"delay": 1})")};
    auto kiko = controllerOf(kikoBird);
    EXPECT_EQ(kiko->power(), 380);
    kiko->randomState();
    EXPECT_EQ(kiko->currentType(), "");
    EXPECT_EQ(kiko->currentState(), nullptr);
}

TEST_F(AIStateControllerTest, ABehaviourWithoutWaitsStartsTheNextPickInALaterFrame) {
    stage->scripts["lily_hum"] = {action("lily", "ShowRandomText")};
    auto lily = controllerOf(lilyBird);
    lily->randomState();
    EXPECT_EQ(std::count(stage->calls.begin(), stage->calls.end(), "load lily_hum"), 1);
    advance(1.f / 60.f);
    EXPECT_EQ(std::count(stage->calls.begin(), stage->calls.end(), "load lily_hum"), 2);

    // A story that takes the character over meanwhile keeps it: the waiting pick is dropped.
    lily->pause();
    advance(1.f);
    EXPECT_EQ(std::count(stage->calls.begin(), stage->calls.end(), "load lily_hum"), 2);
    lily->resume();
    EXPECT_EQ(std::count(stage->calls.begin(), stage->calls.end(), "load lily_hum"), 3);
}

TEST_F(AIStateControllerTest, TheMainCharactersDelayComesBeforeItsNextBehaviour) {
    rezaBird->actionDelay = 5;
    auto reza = controllerOf(rezaBird);
    reza->randomState();
    ASSERT_NE(reza->currentState(), nullptr);
    const auto& head = reza->currentState()->actionList().front();
    EXPECT_EQ(head.name, "Wait");
    EXPECT_EQ(head.data.get("delay").asNumber(), 5);
    EXPECT_EQ(reza->currentState()->actionList().size(), 2u);
}

TEST_F(AIStateControllerTest, ReactionsPickTheirEntriesAndTheLockRefusesAllButCustomers) {
    auto reza = controllerOf(rezaBird);
    reza->levelAI(true);
    EXPECT_EQ(reza->stateName(), "reza_win");  // an entry without startCondition never takes part
    EXPECT_EQ(reza->state(), "level");
    reza->levelAI(false);  // refused while a level reaction is the state
    EXPECT_EQ(reza->stateName(), "reza_win");

    // A story tap reaction plays once while its quest window is open, before the plain ones.
    completeQuest("ch1_clean");
    reza->leaderAI();
    EXPECT_EQ(reza->stateName(), "reza_tap_story");
    EXPECT_EQ(app::UserData::getInstance().getRolesData("reza", "reza_tap_story").asNumber(), 1);
    reza->randomState();
    reza->leaderAI();
    EXPECT_EQ(reza->stateName(), "reza_tap");

    reza->changeAvatar("ch1_clean");
    EXPECT_EQ(reza->stateName(), "reza_admire");
    reza->clickBuilding("e_table_a");
    EXPECT_EQ(reza->stateName(), "reza_point");

    garden->setBirdLock("reza", true);
    const std::string before = reza->stateName();
    reza->randomState();
    reza->levelAI(false);
    reza->leaderAI();
    reza->changeAvatar("ch1_clean");
    EXPECT_EQ(reza->stateName(), before);

    auto olivia = controllerOf(oliviaBird);
    garden->setBirdLock("olivia", true);
    olivia->doCustomerAction(true);
    EXPECT_EQ(olivia->currentState()->name, "olivia_come");
    olivia->doCustomerAction(false);
    EXPECT_EQ(olivia->currentState()->name, "olivia_go");
}

TEST_F(AIStateControllerTest, ControllersMadeInOneSecondDoNotShareASequence) {
    auto& random = app::GardenRandom::getInstance();
    random.setFixedSeed(0);  // as if every controller were made in the same second
    auto draws = [&] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(random.randomInt(0, 1000));
        return values;
    };
    auto first = controllerOf(lilyBird);
    const auto a = draws();
    auto second = controllerOf(kikoBird);
    const auto b = draws();
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace garden_test
