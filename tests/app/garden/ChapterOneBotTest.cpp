// A player's road through chapter 1 on the shipped content: a fresh record
// registered on the stand-in game server, the garden composed as the game
// composes it, and every quest played in the order the chapter offers them
// (the stars granted through the level record). The bot taps the dialogue
// through, names the shop when the entry opens, takes the design strip's
// choice when one opens, and between quests leaves the garden as a player
// going to a level would, now and then over a restart of the game.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/garden/BirdActionManager.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneEffects.h"
#include "app/garden/SceneQuestFlow.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/pluggableAI/AIStateControllerFactory.h"
#include "app/garden/pluggableAI/StoryActionStage.h"
#include "tests/app/garden/StoryPlayerSupport.h"
#include "tests/app/network/NetworkTestFixture.h"

namespace {

using app::GardenJson;

const std::string SHOP_NAME = "Bloom";
// Longer than any chapter-1 scene plays: a story still running then has stalled.
constexpr float STORY_LIMIT_SEC = 300.f;

/// The game's quest flow, and a record of the garden messages that reach it.
class HeardQuestFlow : public app::GardenQuestFlow {
public:
    void completeQuest(app::GardenScene& scene, const std::string& questId) override {
        flow.completeQuest(scene, questId);
    }
    void checkTriggerStory(app::GardenScene& scene) override { flow.checkTriggerStory(scene); }
    void startCheckTimeQuest(app::GardenScene& scene) override { flow.startCheckTimeQuest(scene); }
    void stopCheckTimeQuest(app::GardenScene& scene) override { flow.stopCheckTimeQuest(scene); }
    void replaceGarden(app::GardenScene& scene, const engine::Value& data, bool own) override {
        flow.replaceGarden(scene, data, own);
    }
    void checkMessage(app::GardenScene& scene, const std::string& message, const engine::Value& data) override {
        messages.push_back(message);
        flow.checkMessage(scene, message, data);
    }
    app::StoryScene* storyScene(app::GardenScene& scene) override { return flow.storyScene(scene); }

    app::SceneQuestFlow flow;
    std::vector<std::string> messages;
};

class ChapterOneBotTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(GAME_SOURCE_DIR) + "/res", std::string(GAME_SOURCE_DIR)});
        app::utils::setLanguage("en");
        ASSERT_TRUE(registerPlayer());
        plugGame();
    }

    /// The garden's seams as the game plugs them, new (a new process has new ones).
    void plugGame() {
        auto seams = game().seams();
        garden = std::make_shared<app::GardenManager>();
        flow = std::make_shared<HeardQuestFlow>();
        seams.gardenModel = garden;
        seams.gardenEffects = std::make_shared<app::GardenSceneEffects>();
        seams.characterAI =
            std::make_shared<app::AIStateControllerFactory>(std::make_shared<app::StoryActionStage>());
        seams.gardenQuestFlow = flow;
        seams.dialogue = std::make_shared<app::DramaDialogue>();
        game().plugSeams(std::move(seams));
        garden->init();
    }
    void restartOverTheSameFolder() {
        restart();
        plugGame();
    }

    static app::BirdActionManager& story() { return *app::BirdActionManager::getInstance(); }

    /// Into the garden, as from the start button or back from a level; waits for the first
    /// entry's pull, then for the opening story the entry may start.
    std::shared_ptr<app::GardenScene> enterGarden() {
        auto garden = app::GardenScene::create();
        director->replaceScene(garden);
        step(0.f);
        EXPECT_TRUE(pumpUntil([&] { return garden->isBuilt(); })) << "the garden was never built";
        playUntilStoryEnds("the opening played at the garden's entry");
        return garden;
    }
    /// Out of the garden, as to a level.
    void leaveGarden() {
        director->replaceScene(engine::Scene::create());
        step(0.f);
    }

    bool playUntilStoryEnds(const std::string& what) { return player.playUntilStoryEnds(what); }

    std::shared_ptr<app::GardenManager> garden;
    std::shared_ptr<HeardQuestFlow> flow;
    garden_test::StoryPlayer player{SHOP_NAME, STORY_LIMIT_SEC};
};

TEST_F(ChapterOneBotTest, EveryQuestOfChapterOnePlaysInTurnFromAFreshRecord) {
    std::vector<std::string> played;
    int level = 1;
    // What the quest page offers, asked inside the garden (the entry loads the saved garden).
    for (auto scene = enterGarden(); garden->getCurChapterId() == 1 && !garden->getAllTriggerQuestIds().empty();
         scene = enterGarden()) {
        const auto offered = garden->getAllTriggerQuestIds();
        ASSERT_EQ(offered.size(), 1u) << "chapter 1 is one road";
        const std::string questId = offered[0];
        ASSERT_LT(played.size(), 40u) << "the chapter never ends";
        SCOPED_TRACE(questId);

        // The stars the quest costs, won in a level.
        const int cost = garden->getQuestById(questId)->value("star", 0);
        const int before = app::UserData::getInstance().getCurrentStar();
        app::UserData::getInstance().updateLevelStar(level++, cost);
        EXPECT_EQ(app::UserData::getInstance().getCurrentStar(), before + cost);

        ASSERT_FALSE(story().inStory);
        const size_t updatesBefore = server->receivedActions("family/update").size();
        flow->messages.clear();
        flow->completeQuest(*scene, questId);  // the quest page's "Go"
        ASSERT_TRUE(playUntilStoryEnds(questId));
        EXPECT_NE(std::find(flow->messages.begin(), flow->messages.end(), "StoryFinished"), flow->messages.end());

        // The repair is recorded, on the map, saved and sent.
        EXPECT_EQ(garden->getQuestById(questId)->value("state", std::string()), "complete");
        garden_test::expectRepairOnMap(*garden, questId);
        const GardenJson saved = app::GardenManager::loadQuestFromDB();
        ASSERT_TRUE(saved.contains(questId));
        EXPECT_EQ(saved[questId].value("state", std::string()), "complete");
        ASSERT_TRUE(pumpUntil([&] { return !garden->syncQueue().isInSubmit(); }));
        EXPECT_GT(server->receivedActions("family/update").size(), updatesBefore);
        played.push_back(questId);

        leaveGarden();
        if (played.size() % 5 == 0) restartOverTheSameFolder();
    }

    // Every quest the chapter holds, played once; the shop was named on the way.
    std::set<std::string> all;
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
        if (it.key().rfind("ch1_", 0) != 0) continue;
        all.insert(it.key());
        EXPECT_EQ(it.value().value("state", std::string()), "complete") << it.key();
    }
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), all);
    EXPECT_EQ(played.size(), all.size()) << ::testing::PrintToString(played);
    EXPECT_EQ(player.namesEntered(), 1);  // the shop sign asks for the name
    EXPECT_EQ(app::UserData::getInstance().getShopName(), SHOP_NAME);
}

}  // namespace
