// The island chapter's scenes that change more than the map, played on the
// shipped content in the garden as the game composes it: a record started at
// chapter 4 by the house-debug chapter choice, on the stand-in game server,
// the quests before the one played completed in the model. The report filed
// twice gives one award; the wedding's cut-ins, played or skipped, always let
// its story end; the piglet leaves the map with one scene and comes back,
// barefoot, with the next that places him.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneEffects.h"
#include "app/garden/SceneQuestFlow.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/pluggableAI/AIStateControllerFactory.h"
#include "app/garden/pluggableAI/StoryActionStage.h"
#include "engine/HttpClient.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"
#include "velk/SkeletonNode.h"

namespace {

using app::GardenJson;

constexpr float FRAME_SEC = 1.f / 30.f;
constexpr float STORY_LIMIT_SEC = 300.f;  // longer than any island scene plays

/// Every node named `name` under `root`, in tree order.
void collectNamed(const engine::Node::Ptr& root, const std::string& name, std::vector<engine::Node::Ptr>& out) {
    if (!root) return;
    if (root->getName() == name) out.push_back(root);
    for (const auto& child : root->getChildren()) collectNamed(child, name, out);
}

class ChapterFourScenesTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(GAME_SOURCE_DIR) + "/res", std::string(GAME_SOURCE_DIR)});
        app::utils::setLanguage("en");
        ASSERT_TRUE(registerPlayer());
        app::gameState().IsOpenHouseDebug = true;  // the record starts at the island
        auto seams = game().seams();
        garden = std::make_shared<app::GardenManager>();
        garden->setSelectChapterId(4);
        seams.gardenModel = garden;
        seams.gardenEffects = std::make_shared<app::GardenSceneEffects>();
        seams.characterAI =
            std::make_shared<app::AIStateControllerFactory>(std::make_shared<app::StoryActionStage>());
        seams.gardenQuestFlow = std::make_shared<app::SceneQuestFlow>();
        seams.dialogue = std::make_shared<app::DramaDialogue>();
        game().plugSeams(std::move(seams));
        garden->init();
        // The first entry pulls the garden from the server and plays the island's opening.
        enterGarden();
        leaveGarden();
    }

    static app::BirdActionManager& story() { return *app::BirdActionManager::getInstance(); }

    /// Completes, in the model, every quest of the island's road before `questId`.
    void completeRoadBefore(const std::string& questId) {
        for (auto offered = garden->getAllTriggerQuestIds(); !offered.empty() && offered[0] != questId;
             offered = garden->getAllTriggerQuestIds()) {
            ASSERT_EQ(offered.size(), 1u);
            garden->updateQuestFinished(offered[0], "complete", std::string("step_complete_0"));
        }
        ASSERT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{questId});
    }
    std::shared_ptr<app::GardenScene> enterGarden() {
        auto scene = app::GardenScene::create();
        director->replaceScene(scene);
        step(0.f);
        EXPECT_TRUE(pumpUntil([&] { return scene->isBuilt(); })) << "the garden was never built";
        playUntilStoryEnds("the opening played at the garden's entry");
        return scene;
    }
    void leaveGarden() {
        director->replaceScene(engine::Scene::create());
        step(0.f);
    }
    /// The quest page's "Go" with the quest's stars won, then its story played to its end.
    void playQuest(const std::shared_ptr<app::GardenScene>& scene, const std::string& questId,
                   const std::function<void()>& eachFrame = {}) {
        app::UserData::getInstance().updateLevelStar(m_level++, garden->getQuestById(questId)->value("star", 0));
        ASSERT_FALSE(story().inStory);
        game().gardenQuestFlow()->completeQuest(*scene, questId);
        ASSERT_TRUE(story().inStory) << questId;
        playUntilStoryEnds(questId, eachFrame);
    }
    /// Plays the running story as a player: the dialogue tapped on once a second, the design strip's
    /// first design taken; `eachFrame` runs before every frame.
    void playUntilStoryEnds(const std::string& what, const std::function<void()>& eachFrame = {}) {
        float played = 0.f, sinceTap = 0.f;
        while (story().inStory) {
            if (played > STORY_LIMIT_SEC) {
                ADD_FAILURE() << "the story of " << what << " never ended";
                return;
            }
            if (eachFrame) eachFrame();
            if (auto overlay = app::DramaMgr::getInstance()->getStoryLayer();
                overlay && overlay->getParent() && sinceTap >= 1.f) {
                testing_support::tapPoint({667.f, 375.f});
                sinceTap = 0.f;
            }
            advance(FRAME_SEC);
            played += FRAME_SEC;
            sinceTap += FRAME_SEC;
        }
    }
    /// The frames and the game's clock move on together.
    void advance(float seconds) {
        step(seconds);
        now += seconds;
    }
    [[nodiscard]] const GardenJson& bird(const std::string& id) const { return garden->birds()[id]; }
    [[nodiscard]] std::vector<engine::Node::Ptr> cutIns() const {
        std::vector<engine::Node::Ptr> found;
        collectNamed(director->getRunningScene(), "asideSpine", found);
        return found;
    }

    std::shared_ptr<app::GardenManager> garden;

private:
    int m_level = 1;
};

TEST_F(ChapterFourScenesTest, TheReportFiledTwiceGivesOneAwardAndQueuesOneMoreRecord) {
    const std::string questId = "ch4_file_report_with_the_animal_shelter";
    completeRoadBefore(questId);
    engine::HttpClient::setReachabilityOverride(false);  // the queue keeps what it is given
    auto scene = enterGarden();
    const GardenJson quest = *garden->getQuestById(questId);
    const int usedBefore = garden->getUseStarNum();
    const int bvBefore = app::UserData::getInstance().getCurrentBv();
    auto countRecords = [&] {
        int records = 0;
        for (const auto& record : garden->syncQueue().getSaveQuery())
            if (record.value("questId", std::string()) == questId) ++records;
        return records;
    };
    const int recordsBefore = countRecords();

    playQuest(scene, questId);
    EXPECT_EQ(garden->getQuestById(questId)->value("state", std::string()), "complete");
    EXPECT_EQ(garden->getUseStarNum(), usedBefore + quest.value("star", 0));
    EXPECT_EQ(app::UserData::getInstance().getCurrentBv(), bvBefore + quest.value("reward_amount", 0));
    EXPECT_EQ(countRecords() - recordsBefore, 2) << "one record for each run of the repair";
    // The two runs' reward records: the award, then nothing.
    std::vector<int> rewards;
    const auto queue = garden->syncQueue().getSaveQuery();
    for (size_t i = 0; i + 1 < queue.size(); ++i)
        if (queue[i].value("questId", std::string()) == questId) rewards.push_back(queue[i + 1].value("reward_amount", -1));
    ASSERT_GE(rewards.size(), 2u);
    EXPECT_EQ(std::vector<int>(rewards.end() - 2, rewards.end()),
              (std::vector<int>{quest.value("reward_amount", 0), 0}));
    engine::HttpClient::setReachabilityOverride(std::nullopt);
}

// The five cut-ins of the wedding come one after another by the scene's timings: the first two are
// waited for, the farewell's second part starts 3 s after its first and the storm 0.3 s after that,
// and the guests stand on the island 3.5 s after the storm began. A skip ends its own cut-in only:
// skipped one by one, the timings hold and the story still ends.
TEST_F(ChapterFourScenesTest, TheWeddingsCutInsPlayedOrSkippedKeepTheirTimingsAndLeadToItsEnd) {
    const std::string questId = "ch4_commence_wedding_ceremony";
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "every cut-in skipped" : "every cut-in played");
        if (skip) {  // the same wedding again, from the same road
            garden->updateQuestFinished(questId, "init", std::nullopt);
            garden->setInitStoryPlay(questId);
        } else {
            completeRoadBefore(questId);
        }
        garden->birds()["lily"]["show"] = 0;  // the guests come for the ceremony
        garden->saveBirdDataToDB();
        auto scene = enterGarden();
        ASSERT_FALSE(app::ElementManager::getInstance()->getElement("lily"));
        std::vector<float> starts;  // when each cut-in came up
        float clock = 0.f, lilyAt = -1.f;
        size_t skipped = 0;
        std::weak_ptr<engine::Node> last;
        playQuest(scene, questId, [&] {
            const auto layers = cutIns();
            if (!layers.empty() && layers.back() != last.lock()) {
                last = layers.back();
                starts.push_back(clock);
                // The repair came before anything was shown.
                EXPECT_EQ(garden->getQuestById(questId)->value("state", std::string()), "complete");
                if (skip) {
                    auto button = std::dynamic_pointer_cast<app::UIButton>(layers.back()->getChildByName("skip"));
                    ASSERT_TRUE(button);
                    advance(0.25f);  // past the buttons' guard against double taps
                    clock += 0.25f;
                    if (button->activate()) ++skipped;
                }
            }
            if (lilyAt < 0 && app::ElementManager::getInstance()->getElement("lily")) lilyAt = clock;
            clock += FRAME_SEC;
        });
        ASSERT_EQ(starts.size(), 5u);
        if (skip) { EXPECT_EQ(skipped, 5u); }
        EXPECT_TRUE(cutIns().empty());
        const float frame = FRAME_SEC + 0.001f;
        EXPECT_NEAR(starts[3] - starts[2], 3.f, frame);
        EXPECT_NEAR(starts[4] - starts[3], 0.3f, frame);
        ASSERT_GE(lilyAt, 0.f) << "the guests were never placed";
        EXPECT_NEAR(lilyAt - starts[4], 3.5f, frame);
        EXPECT_EQ(bird("lily").value("show", 0), 1);
        EXPECT_FALSE(story().inStory);
        leaveGarden();
    }
}

// The piglet has his booties off again: the scene that brings him back to Lucas takes him off the
// map first, and the next scene that places him adds him back in the stored skin "default", then
// dresses him in the barefoot look "noshoes".
TEST_F(ChapterFourScenesTest, ThePigletLeavesWithOneSceneAndComesBackBarefootWithTheNext) {
    completeRoadBefore("ch4_give_the_piglet_some_pineapple");
    auto scene = enterGarden();
    playQuest(scene, "ch4_give_the_piglet_some_pineapple");
    EXPECT_EQ(bird("pig").value("show", 0), 1);
    EXPECT_EQ(bird("pig").value("skin", std::string()), "noshoes");
    leaveGarden();

    completeRoadBefore("ch4_put_booties_back_on_piglet");
    scene = enterGarden();
    std::optional<int> pigShownWhenLucasCame;
    playQuest(scene, "ch4_put_booties_back_on_piglet", [&] {
        if (!pigShownWhenLucasCame && app::ElementManager::getInstance()->getElement("lucas"))
            pigShownWhenLucasCame = bird("pig").value("show", -1);
    });
    EXPECT_EQ(pigShownWhenLucasCame, 0) << "the piglet was on the map when Lucas came";
    EXPECT_EQ(bird("pig").value("show", 1), 0);
    EXPECT_EQ(bird("pig").value("skin", std::string()), "default");
    for (const char* visitor : {"lucas", "jasmine"}) EXPECT_EQ(bird(visitor).value("show", 1), 0) << visitor;
    leaveGarden();

    scene = enterGarden();
    EXPECT_FALSE(app::ElementManager::getInstance()->getElement("pig"));
    std::string skinWhenBack;
    playQuest(scene, "ch4_make_new_dress_out_of_flowers", [&] {
        if (skinWhenBack.empty() && app::ElementManager::getInstance()->getElement("pig"))
            skinWhenBack = bird("pig").value("skin", std::string());
    });
    EXPECT_EQ(skinWhenBack, "default");
    EXPECT_EQ(bird("pig").value("show", 0), 1);
    EXPECT_EQ(bird("pig").value("skin", std::string()), "noshoes");
    auto pig = std::dynamic_pointer_cast<app::BirdBase>(app::ElementManager::getInstance()->getElement("pig"));
    ASSERT_TRUE(pig);
    EXPECT_EQ(pig->getSpine()->getSkin(), "noshoes");
    // Saved as the scene left him.
    const GardenJson saved = app::GardenManager::loadBirdDataFromDB();
    EXPECT_EQ(saved["pig"].value("skin", std::string()), "noshoes");
}

}  // namespace
