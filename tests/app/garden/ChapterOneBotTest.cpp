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

#include "app/GameSeams.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/GardenQuests.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/common/ui/UIButton.h"
#include "engine/EditBox.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"

namespace {

using app::GardenJson;

const std::string SHOP_NAME = "Bloom";
// Longer than any chapter-1 scene plays: a story still running then has stalled.
constexpr float STORY_LIMIT_SEC = 300.f;
constexpr float FRAME_SEC = 1.f / 30.f;

/// The first node of that type in the tree under `root`.
template <typename T>
std::shared_ptr<T> findNode(const engine::Node::Ptr& root) {
    if (!root) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
    for (const auto& child : root->getChildren())
        if (auto found = findNode<T>(child)) return found;
    return nullptr;
}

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

    /// The game's seams as the game plugs them, new (a new process has new ones).
    void plugGame() {
        app::plugGameSeams(game());
        garden = std::dynamic_pointer_cast<app::GardenManager>(game().seams().gardenModel);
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

    /// Plays the running story as a player: the dialogue tapped through, the shop named, the
    /// design strip's choice taken. False (with the quest named) when it does not end in time.
    bool playUntilStoryEnds(const std::string& what) {
        float played = 0.f, sinceTap = 0.f;
        while (story().inStory) {
            if (played > STORY_LIMIT_SEC) {
                ADD_FAILURE() << "the story of " << what << " never ended";
                return false;
            }
            answerOpenPanels();
            if (auto overlay = app::DramaMgr::getInstance()->getStoryLayer();
                overlay && overlay->getParent() && sinceTap >= 1.f) {
                testing_support::tapPoint({667.f, 375.f});
                sinceTap = 0.f;
            }
            step(FRAME_SEC);
            played += FRAME_SEC;
            sinceTap += FRAME_SEC;
        }
        return true;
    }
    void answerOpenPanels() {
        auto running = director->getRunningScene();
        // Each panel answered once: it may take a moment to close.
        if (auto entry = findNode<app::InputNamePanel>(running); entry && entry != answeredEntry.lock()) {
            answeredEntry = entry;
            entry->getField()->setText(SHOP_NAME);
            entry->onEditingEnded();
            EXPECT_TRUE(entry->getOkButton()->activate());
            ++namesEntered;
        }
        if (auto strip = findNode<app::BuildingSelectLayer>(running); strip && strip != answeredStrip.lock()) {
            answeredStrip = strip;
            strip->chooseSlot(0);
            strip->onConfirm();
            ++designsChosen;
        }
    }

    /// What the quest's recorded state added stands on the map; what it removed is gone.
    void expectRepairOnMap(const std::string& questId) {
        const GardenJson* quest = garden->getQuestById(questId);
        ASSERT_TRUE(quest);
        const std::string repairId = quest->value("repair_id", std::string());
        const std::string stepId = quest->value("step", std::string());
        ASSERT_TRUE(garden->repairs().contains(repairId)) << questId;
        const GardenJson& stepOf = garden->repairs()[repairId][stepId];
        auto* elements = app::ElementManager::getInstance();
        for (const auto& id : stepOf.value("add", GardenJson::array()))
            EXPECT_TRUE(elements->getElement(app::gardenIdText(id))) << app::gardenIdText(id) << " of " << questId;
        for (const auto& id : stepOf.value("remove", GardenJson::array()))
            EXPECT_FALSE(elements->getElement(app::gardenIdText(id))) << app::gardenIdText(id) << " of " << questId;
    }

    std::shared_ptr<app::GardenManager> garden;
    std::weak_ptr<app::InputNamePanel> answeredEntry;
    std::weak_ptr<app::BuildingSelectLayer> answeredStrip;
    int namesEntered = 0;
    int designsChosen = 0;
};

TEST_F(ChapterOneBotTest, EveryQuestOfChapterOnePlaysInTurnFromAFreshRecord) {
    std::vector<std::string> played;
    int level = 1;
    // What the quest page offers, asked inside the garden (the entry loads the saved garden).
    for (auto scene = enterGarden(); !garden->getAllTriggerQuestIds().empty(); scene = enterGarden()) {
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
        garden->toDoTask(questId);  // the quest page's "Go"
        ASSERT_TRUE(playUntilStoryEnds(questId));
        // The story's end reached the quest flow: it let go of the quest.
        EXPECT_TRUE(scene->world().quests()->currentQuestId().empty());
        EXPECT_FALSE(story().questId.has_value());

        // The repair is recorded, on the map, saved and sent.
        EXPECT_EQ(garden->getQuestById(questId)->value("state", std::string()), "complete");
        expectRepairOnMap(questId);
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
    EXPECT_EQ(namesEntered, 1);  // the shop sign asks for the name
    EXPECT_EQ(app::UserData::getInstance().getShopName(), SHOP_NAME);
}

}  // namespace
