// The chapter bot's fixture: a fresh record on the stand-in servers and the garden
// composed as the game composes it, entered and left as a player does, the quests
// bought through the quest page and played to their ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "app/GameSeams.h"
#include "app/LoadingScene.h"
#include "app/ResourceBatchLoader.h"
#include "app/common/BubbleEffect.h"
#include "app/config/config.h"
#include "app/config/resources.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenTouchLayer.h"
#include "app/garden/story/StoryRecord.h"
#include "app/guide/GardenGuideManager.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/MissionLayer.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/GetGiftPanel.h"
#include "app/garden/popupview/VipPanel.h"
#include "app/common/ui/UIButton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/EditBox.h"
#include "tests/app/garden/StoryPlayerSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"

namespace chapter_bot {

using app::GardenJson;

const std::string SHOP_NAME = "Bloom";
const std::string PIG_NAME = "Truffle";
// The design the bot takes when the strip offers several (from 1): not the preselected first.
constexpr int DESIGN_SLOT = 2;
// Longer than any scene of the chapters plays: a story still running then has stalled.
constexpr float STORY_LIMIT_SEC = 300.f;
constexpr float FRAME_SEC = garden_test::StoryPlayer::FRAME_SEC;

/// The boxes of later work that the HUD's entry checks open (the stage-up, the income, the daily
/// mission its unlock notice leads to): each opening logs the unknown name until they are registered.
inline bool isLaterBoxLine(const std::string& line) {
    static const std::regex laterBox(
        "error: ModuleRegistry: no popup module named \"(VipPanel|EarnBvPanel)\"");
    return std::regex_match(line, laterBox);
}

class ChapterBot : public garden_test::ShippedGardenTest {
protected:
    void SetUp() override {
        ShippedGardenTest::SetUp();
        // The chapters as they ship: their data, and the art and sound the build draws.
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(GAME_SOURCE_DIR) + "/res", std::string(GAME_SOURCE_DIR), GAME_ART_DIR});
        // The sound table as the start reads it, so every sound the chapters play is looked up.
        const auto table = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
        ASSERT_TRUE(table && velk::SoundPlayer::getInstance()->init(*table, false, false));
        plugGame();
        // The garden's tutorials are seen: the bot plays the chapters' stories, not the onboarding
        // (the tutorials' own tests follow those).
        auto& guides = app::GardenGuideManager::getInstance();
        if (tutorialsSeen())
            for (const auto& id : guides.config().ids()) guides.completeGuide(id);
    }
    [[nodiscard]] virtual bool tutorialsSeen() const { return true; }
    /// The garden's records reach the stand-in as each quest ends (false: it is down).
    bool gardenSentAtOnce = true;

    /// The game's seams as the game plugs them, new (a new process has new ones).
    void plugGame() {
        garden = garden_test::plugShippedGarden(game());
    }
    void restartOverTheSameFolder() {
        restartProcess();
        m_gardenHeld.clear();  // a new process holds nothing
        plugGame();
    }

    /// An error line is a fault; only what this build still lacks (the chapters the bot does not
    /// play, as `chapters`, a character class) is reported, once each. Every picture, skeleton
    /// with its atlas, animation, skin and sound the chapters name is made by the build, and
    /// every frame of the garden is loaded whenever its element can stand on the map.
    void expectNothingMissing(const std::string& chapters) {
        const std::regex missing("error: (GardenManager|ElementManager): chapter " + chapters + " .*");
        const std::regex notMade(
            "not packaged|sound: (missing file|unknown (sound|music) id)|skeleton atlas|skeleton .*: file not found|"
            "found no animation|no skin '");
        std::set<std::string> reported;
        for (const auto& line : loggedLines()) {
            EXPECT_FALSE(std::regex_search(line, notMade)) << line;
            if (line.rfind("error", 0) != 0 || isLaterBoxLine(line)) continue;
            EXPECT_TRUE(std::regex_match(line, missing)) << line;
            EXPECT_TRUE(reported.insert(line).second) << "reported again: " << line;
        }
    }

    static app::BirdActionManager& story() { return *app::BirdActionManager::getInstance(); }

    /// Into the garden, as from the start button or back from a level; waits for the first
    /// entry's pull, then for the opening story the entry may start.
    std::shared_ptr<app::GardenScene> enterGarden() {
        auto garden = buildGarden();
        playUntilStoryEnds("the opening played at the garden's entry");
        return garden;
    }
    /// Into the garden, leaving a story the entry starts running.
    std::shared_ptr<app::GardenScene> buildGarden() {
        switchGardenResources();
        auto garden = app::GardenScene::create();
        director->replaceScene(garden);
        step(0.f);
        EXPECT_TRUE(pumpUntil([&] { return garden->isBuilt(); })) << "the garden was never built";
        return garden;
    }
    /// The quest bought with the stars it costs (granted through the level record, unless they
    /// were won on the board: starsFromLevels): through the quest page when the bot reads it
    /// (throughPage), else as its "Go" calls the garden.
    void buyQuest(app::GardenScene& scene, const std::string& questId) {
        const int cost = garden->getQuestById(questId)->value("star", 0);
        const int before = app::UserData::getInstance().getCurrentStar();
        if (starsFromLevels) {
            ASSERT_GE(garden->getStarNum(), cost) << "the levels won do not pay for " << questId;
        } else {
            app::UserData::getInstance().updateLevelStar(m_level++, cost);
            EXPECT_EQ(app::UserData::getInstance().getCurrentStar(), before + cost);
        }
        ASSERT_EQ(app::GardenWorld::current(), &scene.world());
        if (throughPage) {
            ASSERT_NO_FATAL_FAILURE(goOnPage(scene, questId));
        } else {
            garden->toDoTask(questId);
        }
    }
    /// Closes the boxes the entry chain opened, as a player would: the stage-up's COLLECT, the
    /// back key on the others.
    void answerBoxes() {
        // A closed box can bring the next one a moment later (the dig mission after its unlock
        // notice, the chain's next entry): the boxes are answered until none comes back.
        for (int round = 0; round < 5; ++round) {
            answerOpenBoxes();
            advance(1.2f);
            if (app::AdministrateFrame::getInstance()->getTab().empty()) return;
        }
    }
    void answerOpenBoxes() {
        auto* frame = app::AdministrateFrame::getInstance();
        for (int i = 0; i < 20 && !frame->getTab().empty(); ++i) {
            // The stage-up asks again until its reward is collected; a box over it goes first.
            auto stageUp = garden_test::findNode<app::VipPanel>(director->getRunningScene());
            if (stageUp && frame->getTab().front() == "VipPanel") {
                now += 0.5;
                stageUp->collectButton()->activate();
            } else if (!frame->onKeyback()) {
                // A name the stack keeps for a box that has gone: nothing a player sees to close.
                break;
            }
            advance(1.f);
        }
    }
    /// The HUD's notebook button, 3 s on the quest page (a day's gift collected when it comes),
    /// then the Go of the quest's card.
    void goOnPage(app::GardenScene& scene, const std::string& questId) {
        ASSERT_NO_FATAL_FAILURE(answerBoxes());
        advance(1.1f);  // the HUD's first second
        ASSERT_NO_FATAL_FAILURE(answerBoxes());  // a notice the stage-up's reward opened
        auto* hud = scene.getUI();
        now += 0.5;  // the record's clock, which the buttons' tap gap reads
        ASSERT_TRUE(hud && hud->bookNoteBtn()->activate()) << "the notebook button";
        auto notebook = std::dynamic_pointer_cast<app::ExtraFunctionPanel>(hud->extraFunctionPanel());
        ASSERT_TRUE(notebook && notebook->missionLayer);
        advance(3.f);
        if (auto gift = garden_test::findNode<app::GetGiftPanel>(scene.getMapUiNode())) {
            for (int i = 0; i < 100 && !gift->isReady(); ++i) advance(0.1f);
            ASSERT_TRUE(gift->isReady()) << "the gift box never opened";
            testing_support::tapPoint({667.f, 375.f});
            EXPECT_TRUE(gift->isCollected());
            advance(app::GetGiftPanel::CURRENCY_CLOSE_DELAY_SEC + 0.5f);
            ++giftsCollected;
        }
        const auto& page = *notebook->missionLayer;
        std::vector<std::string> order;
        for (const auto& quest : page.taskData.newCards) order.push_back(quest.value("id", std::string()));
        for (const auto& quest : page.taskData.oldCards) order.push_back(quest.value("id", std::string()));
        const auto at = std::find(order.begin(), order.end(), questId);
        ASSERT_TRUE(at != order.end() && size_t(at - order.begin()) < page.cards().size()) << questId << " has no card";
        now += 0.5;
        ASSERT_TRUE(page.goButtons()[size_t(at - order.begin())]->activate()) << "Go of " << questId;
        now += 0.5;  // the story's own buttons come later
        EXPECT_TRUE(story().inStory) << questId << " plays";
    }
    /// The chapter's quests played in turn until `questId` is the one offered; the garden runs.
    std::shared_ptr<app::GardenScene> playUpTo(const std::string& questId) {
        for (auto scene = enterGarden();; scene = enterGarden()) {
            const auto offered = garden->getAllTriggerQuestIds();
            if (offered.empty() || offered[0] == questId) {
                EXPECT_FALSE(offered.empty()) << questId << " is never offered";
                return scene;
            }
            buyQuest(*scene, offered[0]);
            EXPECT_TRUE(playUntilStoryEnds(offered[0]));
            leaveGarden();
        }
    }
    /// The quest bought and played to its end, then checked as every quest of a chapter: the story
    /// ended, the repair recorded, on the map, saved and sent, and a quest with several designs
    /// asked for one (added to `withDesigns`) and keeps the one taken.
    void playQuest(app::GardenScene& scene, const std::string& questId, std::set<std::string>& withDesigns) {
        ASSERT_FALSE(story().inStory);
        const size_t updatesBefore = server->receivedActions("family/update").size();
        buyQuest(scene, questId);
        ASSERT_TRUE(playUntilStoryEnds(questId));
        // The story's end reached the quest flow: it let go of the quest.
        EXPECT_TRUE(scene.world().quests()->currentQuestId().empty());
        EXPECT_FALSE(story().questId.has_value());

        EXPECT_EQ(garden->getQuestById(questId)->value("state", std::string()), "complete");
        garden_test::expectRepairOnMap(*garden, questId);
        const GardenJson saved = app::GardenManager::loadQuestFromDB();
        ASSERT_TRUE(saved.contains(questId));
        EXPECT_EQ(saved[questId].value("state", std::string()), "complete");
        ASSERT_TRUE(pumpUntil([&] { return !garden->syncQueue().isInSubmit(); }));
        if (gardenSentAtOnce) {
            EXPECT_GT(server->receivedActions("family/update").size(), updatesBefore);
        }

        const GardenJson& options = quest(questId)["state_complete"]["repair"]["step"];
        if (options.size() > 1) {
            withDesigns.insert(questId);
            EXPECT_EQ(player.designsChosenFor().empty() ? "" : player.designsChosenFor().back(), questId);
            EXPECT_EQ(quest(questId)["step"], options[DESIGN_SLOT - 1]);
            EXPECT_EQ(saved[questId]["own_steps"].value(options[DESIGN_SLOT - 1].get<std::string>(), 0), 1);
        }
    }
    /// The quests before `questId` recorded as played after the first entry's pull (openings played,
    /// first designs taken), in the order the chapters offer them; the garden still runs.
    void recordPlayedBefore(const std::string& questId) {
        enterGarden();
        for (auto offered = garden->getAllTriggerQuestIds(); !offered.empty() && offered[0] != questId;
             offered = garden->getAllTriggerQuestIds()) {
            const GardenJson& options = quest(offered[0])["state_complete"]["repair"]["step"];
            garden->setInitStoryPlay(offered[0]);
            garden->updateQuestFinished(offered[0], "complete", app::gardenIdText(options[0]));
        }
        ASSERT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{questId});
    }
    /// The one quest the road offers next, in `chapters` (quest id prefixes, in order) from
    /// `chapter` on; a chapter opens once the one before it is done, and the garden says which one
    /// is current.
    void nextOnRoad(const std::vector<std::string>& chapters, size_t& chapter, size_t played, std::string& questId) {
        const auto offered = garden->getAllTriggerQuestIds();
        ASSERT_EQ(offered.size(), 1u) << "each chapter is one road";
        questId = offered[0];
        ASSERT_LT(played, 200u) << "the chapters never end";
        if (questId.rfind(chapters[chapter], 0) != 0) {
            ++chapter;
            ASSERT_LT(chapter, chapters.size()) << "a chapter the bot does not know: " << questId;
            ASSERT_EQ(questId.rfind(chapters[chapter], 0), 0u) << "a chapter was skipped: " << questId;
        }
        EXPECT_EQ(garden->getCurChapterId(), int(chapter) + 1) << questId;
    }
    /// After "ch3_customer1" the first customer waits at the shop: a tap plays the tap's scene and
    /// opens her flower order, which the player closes.
    void serveFirstCustomer(app::GardenScene& scene) {
        garden_test::tapCharacter(*scene.world().quests(), "customer");
        ASSERT_TRUE(playUntilStoryEnds("ch3_customer0"));
        EXPECT_EQ(garden_test::flowerOrders(scene.getMapUiNode()), std::vector<std::string>{"customer"});
        garden_test::closeFlowerOrders(scene.getMapUiNode());
    }
    /// A quit, as the process dies: nothing more of the running story is played.
    void quitAndRestart() {
        leaveGarden();
        restartOverTheSameFolder();
    }

public:
    // What the cases of a test read of the garden.
    [[nodiscard]] const GardenJson& bird(const std::string& id) const { return garden->birds()[id]; }
    [[nodiscard]] const GardenJson& quest(const std::string& id) const { return *garden->getQuestById(id); }
    [[nodiscard]] int shown(const std::string& id) const { return bird(id).value("show", 0); }
    [[nodiscard]] static bool onMap(const std::string& id) {
        auto element = app::ElementManager::getInstance()->getElement(id);
        return element && element->isVisible();
    }
    [[nodiscard]] bool nameEntryOpen() const {
        return garden_test::findNode<app::InputNamePanel>(director->getRunningScene()) != nullptr;
    }

protected:
    /// Out of the garden, as to a level.
    void leaveGarden() {
        director->replaceScene(engine::Scene::create());
        step(0.f);
    }
    /// The garden's resources as the scene switcher leaves them at an entry: its profile, the
    /// current build parts' sheets and the chapters' sheets. What the last entry held and this one
    /// does not is freed first; what both hold stays loaded, which saves decoding it again (the
    /// switcher frees everything on the way out and loads it back at the next entry). The parts
    /// are read from the saved record, which a new process's switcher finds on the first entry
    /// (the fixture's garden is set up but holds no record yet).
    void switchGardenResources() {
        garden->loadLocalSave();
        const auto& profile = app::sceneResourceProfiles().at(app::LoadingScene::GARDEN_SCENE);
        app::ResourceList list = profile.load;
        list.insert(list.end(), profile.loadRGBA8888.begin(), profile.loadRGBA8888.end());
        const auto build = app::LoadingScene::getInstance()->getGardenBuildInfo();
        list.insert(list.end(), build.begin(), build.end());
        // What the start screen keeps loaded for good (the notebook's star bar draws from it).
        const auto& start = app::sceneResourceProfiles().at(app::LoadingScene::START_SCENE);
        list.insert(list.end(), start.keep.begin(), start.keep.end());
        auto missingFrom = [](const app::ResourceList& from, const app::ResourceList& what) {
            app::ResourceList out;
            for (const auto& e : what)
                if (std::find(from.begin(), from.end(), e) == from.end()) out.push_back(e);
            return out;
        };
        app::LoadingScene::unload(missingFrom(list, m_gardenHeld));
        const app::ResourceList fresh = missingFrom(m_gardenHeld, list);
        m_gardenHeld = list;
        bool loaded = false;
        app::ResourceBatchLoader::load(fresh, true, [&] { loaded = true; });
        EXPECT_TRUE(pumpUntil([&] { return loaded; })) << "the garden's resources never loaded";
    }
    app::ResourceList m_gardenHeld;  // what the last entry loaded, in this process

    bool playUntilStoryEnds(const std::string& what) { return player.playUntilStoryEnds(what); }
    bool playStory(const std::string& what, const std::function<bool()>& until) {
        return player.playStory(what, until);
    }

    /// What the chapter's quests, in the order played, left standing stands on the map, and what
    /// they took away and no later quest brought back is gone.
    void expectChapterOnMap(const std::vector<std::string>& played, const std::string& prefix) {
        std::set<std::string> standing, gone;
        auto list = [&](const GardenJson& step, const char* name) {
            std::vector<std::string> ids;
            for (const auto& id : step.value(name, GardenJson::array())) ids.push_back(app::gardenIdText(id));
            return ids;
        };
        for (const auto& questId : played) {
            if (questId.rfind(prefix, 0) != 0) continue;
            const GardenJson& quest = *garden->getQuestById(questId);
            const GardenJson& repair = garden->repairs()[quest.value("repair_id", std::string())];
            const GardenJson& step = repair[quest.value("step", std::string())];
            if (quest.value("initStoryPlay", 0) == 1)
                for (const auto& id : list(repair["step_init_0"], "init_add")) standing.insert(id), gone.erase(id);
            for (const auto& id : list(step, "remove")) standing.erase(id), gone.insert(id);
            for (const auto& id : list(step, "add")) standing.insert(id), gone.erase(id);
        }
        auto* elements = app::ElementManager::getInstance();
        for (const auto& id : standing) EXPECT_TRUE(elements->getElement(id)) << id << " stands";
        for (const auto& id : gone) EXPECT_FALSE(elements->getElement(id)) << id << " is gone";
    }

    std::shared_ptr<app::GardenManager> garden;
    garden_test::StoryPlayer player{{SHOP_NAME, PIG_NAME}, DESIGN_SLOT, STORY_LIMIT_SEC};
    bool throughPage = false;  // the quests bought through the HUD's notebook and the page's Go
    bool starsFromLevels = false;  // the stars are the levels' own, won before each quest
    int giftsCollected = 0;

private:
    int m_level = 1;
};

}  // namespace chapter_bot
