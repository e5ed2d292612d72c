// A player's road through chapters 1 to 3 on the shipped content: a fresh
// record registered on the stand-in game server, the garden composed as the
// game composes it, and every quest played in the order the chapters offer
// them (the stars granted through the level record). The bot taps the
// dialogue through, names the shop and the piglet when their entries open,
// takes the design strip's choice when one opens, goes on past the new-zone
// celebration (a logged stand-in until its panel exists), taps the first
// customer who waits at the shop, and between quests leaves the garden as a
// player going to a level would, now and then over a restart of the game.
// The island chapter's scenes that change more than the map are played on the
// same garden, from a record that starts at chapter 4, and chapter 5, the
// storm, after the chapters before it are recorded as played.
#include <gtest/gtest.h>

#include "app/garden/popupview/GardenRewardPanel.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "app/AdministrateFrame.h"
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
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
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
#include "velk/RODUZIVO.h"
#include "velk/SoundPlayer.h"

namespace {

using app::GardenJson;

const std::string SHOP_NAME = "Bloom";
const std::vector<std::string> CHAPTERS = {"ch1_", "ch2_", "ch3_"};  // the quest id prefixes of the chapters played
const std::string PIG_NAME = "Truffle";
const std::string TIDY_QUEST = "ch2_tidy_up_the_bedroom";
// The scene that names the shop ends the stretch in which reza1 stands in for reza.
const std::string SIGN_QUEST = "ch1_choose_a_sign_and_name_for_the_shop";
const GardenJson WHERE_REZA1_STANDS_AT_THE_SIGN = {{"x", 4600}, {"y", 5920}};
const GardenJson PARKED = {{"x", -3206}, {"y", -22}};  // off the map, where the stories park reza
// The design the bot takes when the strip offers several (from 1): not the preselected first.
constexpr int DESIGN_SLOT = 2;
// Longer than any scene of the chapters plays: a story still running then has stalled.
constexpr float STORY_LIMIT_SEC = 300.f;
constexpr float FRAME_SEC = garden_test::StoryPlayer::FRAME_SEC;

/// The boxes of later work that the HUD's entry checks open (the stage-up, the income): each
/// opening logs the unknown name until they are registered.
bool isLaterBoxLine(const std::string& line) {
    static const std::regex laterBox("error: ModuleRegistry: no popup module named \"(VipPanel|EarnBvPanel)\"");
    return std::regex_match(line, laterBox);
}

class ChapterOneBotTest : public garden_test::ShippedGardenTest {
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
    /// The quest bought with the stars it costs, won in a level: through the quest page when the
    /// bot reads it (throughPage), else as its "Go" calls the garden.
    void buyQuest(app::GardenScene& scene, const std::string& questId) {
        const int cost = garden->getQuestById(questId)->value("star", 0);
        const int before = app::UserData::getInstance().getCurrentStar();
        app::UserData::getInstance().updateLevelStar(m_level++, cost);
        EXPECT_EQ(app::UserData::getInstance().getCurrentStar(), before + cost);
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
            // The stage-up asks again until its reward is collected.
            if (auto stageUp = garden_test::findNode<app::VipPanel>(director->getRunningScene())) {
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
        EXPECT_GT(server->receivedActions("family/update").size(), updatesBefore);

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
        // What the title screen loaded for good (the loading bar's sheet, which the quest page's bar shares).
        const auto& title = app::sceneResourceProfiles().at("app.StartAndUpdateScene").keep;
        list.insert(list.end(), title.begin(), title.end());
        list.insert(list.end(), profile.loadRGBA8888.begin(), profile.loadRGBA8888.end());
        const auto build = app::LoadingScene::getInstance()->getGardenBuildInfo();
        list.insert(list.end(), build.begin(), build.end());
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
    int giftsCollected = 0;

private:
    int m_level = 1;
};

TEST_F(ChapterOneBotTest, EveryQuestOfChaptersOneToThreePlaysInTurnFromAFreshRecord) {
    throughPage = true;
    std::vector<std::string> played;
    std::set<std::string> withDesigns;
    size_t chapter = 0;
    // What the quest page offers, asked inside the garden (the entry loads the saved garden).
    // The bot stops where the chapters it knows end: a later chapter that is already shipped opens then.
    for (auto scene = enterGarden();
         garden->getCurChapterId() <= int(CHAPTERS.size()) && !garden->getAllTriggerQuestIds().empty();
         scene = enterGarden()) {
        const auto offered = garden->getAllTriggerQuestIds();
        ASSERT_EQ(offered.size(), 1u) << "each chapter is one road";
        const std::string questId = offered[0];
        ASSERT_LT(played.size(), 100u) << "the chapters never end";
        SCOPED_TRACE(questId);
        // A chapter opens once the one before it is done; the garden says which one is current.
        if (questId.rfind(CHAPTERS[chapter], 0) != 0) {
            ++chapter;
            ASSERT_LT(chapter, CHAPTERS.size()) << "a chapter the bot does not know";
            ASSERT_EQ(questId.rfind(CHAPTERS[chapter], 0), 0u) << "a chapter was skipped";
        }
        EXPECT_EQ(garden->getCurChapterId(), int(chapter) + 1);

        // A quest with an opening has played it at the entry, and the save says so.
        if (quest(questId)["state_init"].contains("story")) {
            EXPECT_EQ(quest(questId).value("initStoryPlay", 0), 1);
            EXPECT_EQ(app::GardenManager::loadQuestFromDB()[questId].value("initStoryPlay", 0), 1);
        }
        // Once the shop is named, reza plays herself and her second figure has left for good.
        const bool signed_ = std::find(played.begin(), played.end(), SIGN_QUEST) != played.end();
        EXPECT_EQ(shown("reza1"), signed_ ? 0 : 1);
        EXPECT_EQ(onMap("reza1"), !signed_);
        if (signed_) { EXPECT_NE(bird("reza")["pos"], PARKED); }

        ASSERT_NO_FATAL_FAILURE(playQuest(*scene, questId, withDesigns));
        played.push_back(questId);

        // The first customer waits at the shop: a tap plays the tap's scene and opens the order.
        if (questId == "ch3_customer1") {
            garden_test::tapCharacter(*scene->world().quests(), "customer");
            ASSERT_TRUE(playUntilStoryEnds("ch3_customer0"));
            EXPECT_EQ(garden_test::flowerOrders(scene->getMapUiNode()), std::vector<std::string>{"customer"});
            garden_test::closeFlowerOrders(scene->getMapUiNode());
        }

        leaveGarden();
        if (played.size() % 5 == 0) restartOverTheSameFolder();
    }

    // Every quest the chapters hold, played once; the shop was named on the way.
    EXPECT_EQ(chapter + 1, CHAPTERS.size()) << "the bot never reached the last chapter";
    std::set<std::string> all;
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
        const std::string& id = it.key();
        if (std::none_of(CHAPTERS.begin(), CHAPTERS.end(), [&](const auto& c) { return id.rfind(c, 0) == 0; }))
            continue;
        // Every quest is complete: the one the customer tap completes (never offered) too.
        EXPECT_EQ(it.value().value("state", std::string()), "complete") << id;
        if (it.value().value("init_scene", 0) == 0) all.insert(id);
    }
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), all);
    EXPECT_EQ(played.size(), all.size()) << ::testing::PrintToString(played);
    EXPECT_EQ(player.namesEntered(), 2);  // the shop sign asks for the name, the piglet for its own
    EXPECT_EQ(player.pigNamesEntered(), 1);
    EXPECT_EQ(app::UserData::getInstance().getShopName(), SHOP_NAME);
    EXPECT_EQ(app::UserData::getInstance().getPigName(), PIG_NAME);
    // The first two quest days were filled on the way, and each gave its gift once.
    EXPECT_TRUE(app::UserData::getInstance().getDayGift(1));
    EXPECT_TRUE(app::UserData::getInstance().getDayGift(2));
    EXPECT_FALSE(app::UserData::getInstance().getDayGift(3));
    EXPECT_EQ(giftsCollected, 2);
    expectNothingMissing("[4-5]");
    // Chapter 3's oldest pair names characters the garden lacks: their lines are skipped, and it plays on.
    for (const char* skipped : {"PlayAnimation names no character and is skipped",
                                "SetBirdToPoint for Murrow is skipped", "WalkToPoint for Dovaz is skipped"}) {
        const auto& lines = loggedLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(skipped) != std::string::npos; }))
            << skipped;
    }
    EXPECT_FALSE(garden->birds().contains(""));
    EXPECT_FALSE(withDesigns.empty());
    EXPECT_EQ(std::set<std::string>(player.designsChosenFor().begin(), player.designsChosenFor().end()), withDesigns);
    EXPECT_EQ(player.designsChosenFor().size(), withDesigns.size());

    // The bedroom stands as its quests left it, over a last entry, and the bear lives in it.
    quitAndRestart();
    enterGarden();
    expectChapterOnMap(played, CHAPTERS[1]);
    EXPECT_TRUE(onMap("2_071_1")) << "the new bed";
    EXPECT_EQ(shown("bear"), 1);
    EXPECT_TRUE(onMap("bear"));
    // The garden outside the shop too; the piglet lives in its pen, George, Lily and Jaz have gone home.
    expectChapterOnMap(played, CHAPTERS[2]);
    EXPECT_TRUE(onMap("3_038_21")) << "the piglet's hut";
    EXPECT_EQ(shown("pig"), 1);
    EXPECT_TRUE(onMap("pig"));
    for (const char* gone : {"george", "lily", "jasmine", "jasmine_car"}) EXPECT_EQ(shown(gone), 0) << gone;
}

// A quit between the bedroom scene's hiding of reza and the bear and their showing leaves both
// hidden in the saves; the garden still makes its main character, the quest is still open, and
// playing it again shows both.
// A fresh record's onboarding on the real garden: the opening story's end shows the notebook
// tutorial, whose taps the player follows through to its end, once for good.
class FirstTutorialTest : public ChapterOneBotTest {
protected:
    [[nodiscard]] bool tutorialsSeen() const override { return false; }
    static void standInForTheNotebook() { testing_support::registerRecordingBoxes({"ExtraFunctionPanel"}); }
    static std::shared_ptr<app::PopupView> stageUpBox(app::GardenScene& scene) {
        return scene.getUI() ? std::dynamic_pointer_cast<app::PopupView>(
                                   scene.getUI()->getChildByName(app::GardenSceneMapUi::VIP_BOX))
                             : nullptr;
    }
    static bool notebookOpen(app::GardenScene& scene) {
        for (const auto& child : scene.getUI()->getChildren())
            if (auto box = std::dynamic_pointer_cast<testing_support::RecordingBox>(child);
                box && box->getName() == "ExtraFunctionPanel")
                return true;
        return false;
    }
    /// The tutorial taps reported, as "guide_id/guide_num".
    static std::vector<std::string> guideRecords() {
        std::vector<std::string> out;
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            const engine::Value r = engine::Value::parseJsonOrThrow(text);
            if (r.get("event_id").asString() == "20012")
                out.push_back(r.get("guide_id").asString("-") + "/" + r.get("guide_num").asString());
        }
        return out;
    }
};

TEST_F(FirstTutorialTest, TheOpeningStoryEndsOnTheNotebookTutorialWhichIsFollowedThroughAndRememberedOnce) {
    constexpr const char* TASK1 = "newbie_guide_task1_init";
    auto& guides = app::GardenGuideManager::getInstance();
    standInForTheNotebook();
    velk::RODUZIVO::reset();
    // The stage-up box, which a fresh record's first entry opens, closed as the player closes it.
    auto scene = buildGarden();
    const bool boxOpened = playStory("the opening", [&] { return stageUpBox(*scene) != nullptr; });
    ASSERT_TRUE(boxOpened) << "the stage-up box opens during the opening story";
    if (auto box = stageUpBox(*scene)) box->onClose();
    ASSERT_TRUE(playUntilStoryEnds("the opening played at the garden's entry"));
    auto layer = guides.getCurrentGuideLayer();
    ASSERT_TRUE(layer) << "no tutorial after the opening story";
    EXPECT_EQ(layer->tag(), TASK1);
    EXPECT_EQ(layer->getParent(), scene.get());
    EXPECT_FLOAT_EQ(layer->shownDimAlpha(), 0.f) << "nothing dimmed";
    // The hand lies on the HUD's notebook button, shown again shortly after the story.
    advance(0.3f);
    const auto& button = scene->getUI()->bookNoteBtn();
    ASSERT_TRUE(button && button->isVisible() && scene->getUI()->isVisible());
    const auto item = button->getMenuItem();
    const engine::Vec2 notebook = item->getParent()->convertToWorldSpace(item->getPosition());
    ASSERT_TRUE(layer->fingerNode());
    EXPECT_EQ(layer->fingerNode()->getPosition(), notebook);

    const engine::Vec2 centre{director->getVisibleSize().width / 2, director->getVisibleSize().height / 2};
    testing_support::tapPoint(notebook);
    EXPECT_EQ(layer->currentStep(), 1) << "its hand is not shown yet";
    advance(1.2f);
    ASSERT_TRUE(layer->fingerNode()->isVisible());
    testing_support::tapPoint(centre);
    EXPECT_EQ(layer->currentStep(), 1) << "a tap outside the hole";
    EXPECT_FALSE(notebookOpen(*scene));
    EXPECT_TRUE(guideRecords().empty()) << "nothing reported before the right tap";

    EXPECT_TRUE(testing_support::tapPoint(notebook)) << "swallowed";
    EXPECT_EQ(layer->currentStep(), 2);
    EXPECT_TRUE(notebookOpen(*scene)) << "step 1 opened the notebook";
    EXPECT_EQ(guideRecords(), std::vector<std::string>{"1/1"});

    advance(0.5f);  // step 2's layer delay
    const auto firstNew = scene->world().model()->getFirstNewQuestId();
    ASSERT_TRUE(firstNew) << "the quest page offers a new quest";
    EXPECT_TRUE(testing_support::tapPoint({centre.x, centre.y - 150}));
    EXPECT_EQ(guideRecords(), (std::vector<std::string>{"1/1", "1/2"}));
    EXPECT_FALSE(guides.getGuideStatus()) << "ended";
    EXPECT_TRUE(app::UserData::getInstance().getGuideSign(engine::Value(TASK1)));
    EXPECT_EQ(story().questId.value_or(""), *firstNew) << "step 2 started the first new quest";
    EXPECT_TRUE(playUntilStoryEnds(*firstNew));
    EXPECT_FALSE(notebookOpen(*scene)) << "and closed the notebook";

    // Remembered: a new process over the same record shows it no more.
    quitAndRestart();
    standInForTheNotebook();
    EXPECT_TRUE(app::UserData::getInstance().getGuideSign(engine::Value(TASK1)));
    enterGarden();
    advance(2.f);
    auto& next = app::GardenGuideManager::getInstance();  // the new process's
    const auto again = next.getCurrentGuideLayer();
    EXPECT_FALSE(again && again->tag() == TASK1);
    EXPECT_EQ(next.checkGuideShow(TASK1), false);
}

// The stage-up box still stands when the opening story ends: the notebook tutorial waits for it
// instead of holding every tap over a covered button, the box closes on the player's tap, and then
// the tutorial shows and is followed on the visible button.
TEST_F(FirstTutorialTest, TheNotebookTutorialWaitsForTheStageUpBoxThatStillStandsWhenTheOpeningStoryEnds) {
    constexpr const char* TASK1 = "newbie_guide_task1_init";
    auto& guides = app::GardenGuideManager::getInstance();
    standInForTheNotebook();
    auto scene = buildGarden();
    ASSERT_TRUE(playStory("the opening", [&] { return stageUpBox(*scene) != nullptr; }));
    ASSERT_TRUE(playUntilStoryEnds("the opening played at the garden's entry"));
    auto box = std::dynamic_pointer_cast<app::VipPanel>(stageUpBox(*scene));
    ASSERT_TRUE(box && box->isVisible()) << "the box still stands";
    advance(2.f);
    EXPECT_FALSE(guides.getCurrentGuideLayer()) << "no overlay over the box";
    EXPECT_EQ(guides.getGuideStatus().value_or("-"), TASK1) << "it waits";
    EXPECT_FALSE(scene->getUI()->bookNoteBtn()->isVisible()) << "the HUD stays hidden under the box";

    const auto collect = box->collectButton()->getMenuItem();
    now += 0.5;  // the record's clock, which the buttons' tap gap reads
    EXPECT_TRUE(testing_support::tapPoint(collect->getParent()->convertToWorldSpace(collect->getPosition())));
    advance(0.5f);
    EXPECT_FALSE(stageUpBox(*scene)) << "the tap closed it";
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty());
    auto layer = guides.getCurrentGuideLayer();
    ASSERT_TRUE(layer) << "the tutorial starts once the box has gone";
    EXPECT_EQ(layer->tag(), TASK1);

    advance(1.5f);
    const auto& button = scene->getUI()->bookNoteBtn();
    ASSERT_TRUE(button->isVisible());
    const auto item = button->getMenuItem();
    const engine::Vec2 notebook = item->getParent()->convertToWorldSpace(item->getPosition());
    EXPECT_EQ(layer->fingerNode()->getPosition(), notebook);
    EXPECT_TRUE(testing_support::tapPoint(notebook));
    EXPECT_EQ(layer->currentStep(), 2);
    EXPECT_TRUE(notebookOpen(*scene)) << "step 1's action, set while it waited, opened the notebook";
}

TEST_F(ChapterOneBotTest, AQuitBetweenTheBedroomsHideAndShowLeavesBothHiddenUntilTheSceneIsPlayedAgain) {
    // The road up to the tidying, recorded as played after the first entry's pull, with the bear
    // that the gift brought.
    recordPlayedBefore(TIDY_QUEST);
    garden->birds()["bear"]["show"] = 1;
    garden->saveBirdDataToDB();
    ASSERT_TRUE(pumpUntil([&] { return !garden->syncQueue().isInSubmit(); }));
    leaveGarden();
    auto scene = enterGarden();
    ASSERT_FALSE(story().inStory);

    // The shown flag the bird save holds for a character, -1 when it holds none.
    auto savedShown = [](const std::string& id) {
        const GardenJson saved = app::GardenManager::loadBirdDataFromDB();
        return saved.contains(id) ? saved[id].value("show", -1) : -1;
    };
    auto hiddenInSaves = [&] { return savedShown("reza") == 0 && savedShown("bear") == 0; };
    scene->completeQuest(TIDY_QUEST);
    ASSERT_TRUE(playStory(TIDY_QUEST, hiddenInSaves)) << "the scene never hid them";
    quitAndRestart();

    EXPECT_TRUE(hiddenInSaves());
    const GardenJson quests = app::GardenManager::loadQuestFromDB();
    EXPECT_FALSE(quests.contains(TIDY_QUEST) && quests[TIDY_QUEST].value("state", std::string()) == "complete");
    scene = enterGarden();
    EXPECT_TRUE(app::ElementManager::getInstance()->getElement("reza")) << "the garden makes its main character";
    EXPECT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{TIDY_QUEST});

    scene->completeQuest(TIDY_QUEST);
    ASSERT_TRUE(playUntilStoryEnds(TIDY_QUEST));
    EXPECT_EQ(quest(TIDY_QUEST).value("state", std::string()), "complete");
    for (const char* id : {"reza", "bear"}) {
        EXPECT_EQ(savedShown(id), 1) << id;
        EXPECT_TRUE(onMap(id)) << id;
    }
}

}  // namespace

namespace {

/// A quit in the middle of one scene of the chapter.
struct Interruption {
    const char* what;
    std::string questId;
    bool opening;  // the quest's opening, played at the garden's entry; else its completion
    std::function<bool(ChapterOneBotTest&)> quitWhen;  // checked while the scene plays
    /// Once the next entry has settled; the cast as the scene found it.
    std::function<void(ChapterOneBotTest&, const GardenJson& castBefore)> expectAfter;
    int namesAskedAfter;  // name entries the next entry opens
};

void PrintTo(const Interruption& cut, std::ostream* out) { *out << cut.what; }

class ChapterInterruptionTest : public ChapterOneBotTest, public testing::WithParamInterface<Interruption> {};

// A quit in the middle of a scene, then a new start over the same folder: the garden is never
// left half-played. After its repair the rest of the scene is settled at the next entry (a name
// entry it still owed opens again); before its repair the cast goes back to where the scene
// found it and the quest is still to play.
TEST_P(ChapterInterruptionTest, AStoryCutShortByAQuitIsSettledAtTheNextEntry) {
    const Interruption& cut = GetParam();
    std::shared_ptr<app::GardenScene> scene = cut.opening ? buildGarden() : playUpTo(cut.questId);
    const GardenJson castBefore = garden->birds();
    if (!cut.opening) buyQuest(*scene, cut.questId);
    ASSERT_TRUE(playStory(cut.questId, [&] { return cut.quitWhen(*this); })) << "the scene never came to that point";

    quitAndRestart();
    const int namesBefore = player.namesEntered();
    enterGarden();
    EXPECT_FALSE(story().inStory);
    EXPECT_EQ(player.namesEntered() - namesBefore, cut.namesAskedAfter);
    EXPECT_FALSE(app::StoryRecord::read()) << "the story record still holds a scene";
    cut.expectAfter(*this, castBefore);

    // The chapter goes on from there: the cut quest when its repair was not reached, else the next.
    const auto offered = garden->getAllTriggerQuestIds();
    ASSERT_EQ(offered.size(), 1u);
    const bool repaired = cut.opening || garden->getQuestById(cut.questId)->value("state", "") == "complete";
    EXPECT_EQ(offered[0] == cut.questId, !repaired || cut.opening);
}

INSTANTIATE_TEST_SUITE_P(
    ChapterOne, ChapterInterruptionTest,
    testing::Values(
        Interruption{"AfterTheArrivalsRepairWithTheBusStillStanding", "ch1_clean_up_the_shop", true,
                     [](ChapterOneBotTest& t) {
                         return t.quest("ch1_clean_up_the_shop").value("initStoryPlay", 0) == 1 && t.onMap("bus");
                     },
                     [](ChapterOneBotTest& t, const GardenJson&) {
                         EXPECT_EQ(t.shown("bus"), 0);
                         EXPECT_FALSE(t.onMap("bus"));
                         EXPECT_EQ(t.shown("reza1"), 1);
                         EXPECT_TRUE(t.onMap("reza1"));
                         EXPECT_EQ(t.bird("reza1").value("skin", ""), "skirt");
                         EXPECT_EQ(t.bird("reza")["pos"], PARKED);
                     },
                     0},
        Interruption{"AfterTheFlowerDisplaysRepairWithLucassCarOnTheMap", "ch1_fix_the_flower_display", false,
                     [](ChapterOneBotTest& t) {
                         return t.quest("ch1_fix_the_flower_display").value("state", "") == "complete" &&
                                t.onMap("lucas_car");
                     },
                     [](ChapterOneBotTest& t, const GardenJson&) {
                         EXPECT_EQ(t.shown("lucas_car"), 0);
                         EXPECT_FALSE(t.onMap("lucas_car"));
                         EXPECT_TRUE(t.onMap("reza1"));
                         EXPECT_EQ(t.bird("reza")["pos"], PARKED);
                     },
                     0},
        Interruption{"AtTheShopNameEntry", SIGN_QUEST, false,
                     [](ChapterOneBotTest& t) { return t.nameEntryOpen(); },
                     [](ChapterOneBotTest& t, const GardenJson&) {
                         EXPECT_EQ(app::UserData::getInstance().getShopName(), SHOP_NAME);
                         EXPECT_EQ(t.shown("reza1"), 0);
                         EXPECT_FALSE(t.onMap("reza1"));
                         EXPECT_EQ(t.shown("reza"), 1);
                         EXPECT_TRUE(t.onMap("reza"));
                         EXPECT_EQ(t.bird("reza")["pos"], WHERE_REZA1_STANDS_AT_THE_SIGN);
                         EXPECT_EQ(t.shown("lily"), 0);  // walked off
                     },
                     1},
        Interruption{"InTheDialogueAfterTheHandOver", SIGN_QUEST, false,
                     [](ChapterOneBotTest& t) {
                         return !app::UserData::getInstance().getShopName().empty() && t.shown("reza") == 1;
                     },
                     [](ChapterOneBotTest& t, const GardenJson&) {
                         EXPECT_EQ(t.shown("reza1"), 0);
                         EXPECT_TRUE(t.onMap("reza"));
                         EXPECT_EQ(t.shown("lily"), 0);
                     },
                     0},
        Interruption{"BeforeTheSignsRepair", SIGN_QUEST, false,
                     [](ChapterOneBotTest& t) { return t.bird("reza1")["pos"] == WHERE_REZA1_STANDS_AT_THE_SIGN; },
                     [](ChapterOneBotTest& t, const GardenJson& castBefore) {
                         EXPECT_EQ(t.quest(SIGN_QUEST).value("state", ""), "init");
                         for (auto it = castBefore.begin(); it != castBefore.end(); ++it)
                             for (const char* field : {"pos", "show", "skin"})
                                 EXPECT_EQ(t.bird(it.key()).value(field, GardenJson()),
                                           it.value().value(field, GardenJson()))
                                     << it.key() << " " << field;
                         EXPECT_NE(app::UserData::getInstance().getShopName(), SHOP_NAME);
                     },
                     0}),
    [](const testing::TestParamInfo<Interruption>& info) { return std::string(info.param.what); });

// ---- The island chapter's scenes that change more than the map

// A record started at chapter 4 by the house-debug chapter choice, the quests before the one played
// completed in the model. The report filed twice gives one award; the wedding's cut-ins, played or
// skipped, always let its story end; the piglet leaves the map with one scene and comes back,
// barefoot, with the next that places him.
class ChapterFourScenesTest : public ChapterOneBotTest {
protected:
    void SetUp() override {
        ChapterOneBotTest::SetUp();
        app::gameState().IsOpenHouseDebug = true;
        garden->setSelectChapterId(4);
        // The first entry pulls the garden from the server and plays the island's opening.
        enterGarden();
        leaveGarden();
    }
    /// Completes, in the model, every quest of the island's road before `questId`.
    void completeRoadBefore(const std::string& questId) {
        // The storm that opens chapter 5 follows the wedding at once: these tests look at the island
        // as the wedding leaves it, and chapter 5's own tests play the storm.
        garden->setInitStoryPlay("ch5_start_new_day");
        garden->saveQuestToDB();
        for (auto offered = garden->getAllTriggerQuestIds(); !offered.empty() && offered[0] != questId;
             offered = garden->getAllTriggerQuestIds()) {
            ASSERT_EQ(offered.size(), 1u);
            garden->updateQuestFinished(offered[0], "complete", std::string("step_complete_0"));
        }
        ASSERT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{questId});
    }
    /// Buys the quest and plays its story to the end, `eachFrame` looking on before every frame.
    void playQuest(app::GardenScene& scene, const std::string& questId, const std::function<void()>& eachFrame) {
        buyQuest(scene, questId);
        ASSERT_TRUE(story().inStory) << questId;
        playStory(questId, [&] {  // looks on until the story ends
            eachFrame();
            return false;
        });
        EXPECT_FALSE(story().inStory) << questId;
    }
    /// The narration cut-ins on screen, in tree order.
    [[nodiscard]] std::vector<engine::Node::Ptr> cutIns() const {
        std::vector<engine::Node::Ptr> found;
        std::function<void(const engine::Node::Ptr&)> walk = [&](const engine::Node::Ptr& node) {
            if (node->getName() == "asideSpine") found.push_back(node);
            for (const auto& child : node->getChildren()) walk(child);
        };
        if (auto running = director->getRunningScene()) walk(running);
        return found;
    }
};

TEST_F(ChapterFourScenesTest, TheReportFiledTwiceGivesOneAwardAndQueuesOneMoreRecord) {
    const std::string questId = "ch4_file_report_with_the_animal_shelter";
    completeRoadBefore(questId);
    engine::HttpClient::setReachabilityOverride(false);  // the queue keeps what it is given
    auto scene = enterGarden();
    const GardenJson before = quest(questId);
    const int usedBefore = garden->getUseStarNum();
    const int bvBefore = app::UserData::getInstance().getCurrentBv();
    auto records = [&] {
        std::vector<int> rewards;  // the reward record that follows each record of the quest
        const auto queue = garden->syncQueue().getSaveQuery();
        for (size_t i = 0; i + 1 < queue.size(); ++i)
            if (queue[i].value("questId", std::string()) == questId) rewards.push_back(queue[i + 1].value("reward_amount", -1));
        return rewards;
    };
    const size_t recordsBefore = records().size();

    playQuest(*scene, questId, [] {});
    EXPECT_EQ(quest(questId).value("state", std::string()), "complete");
    EXPECT_EQ(garden->getUseStarNum(), usedBefore + before.value("star", 0));
    EXPECT_EQ(app::UserData::getInstance().getCurrentBv(), bvBefore + before.value("reward_amount", 0));
    const auto rewards = records();
    ASSERT_EQ(rewards.size() - recordsBefore, 2u) << "one record for each run of the repair";
    EXPECT_EQ(std::vector<int>(rewards.end() - 2, rewards.end()), (std::vector<int>{before.value("reward_amount", 0), 0}));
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
        ASSERT_FALSE(onMap("lily"));
        std::vector<float> starts;  // when each cut-in came up
        float clock = 0.f, lilyAt = -1.f;
        size_t skipped = 0;
        std::weak_ptr<engine::Node> last;
        playQuest(*scene, questId, [&] {
            const auto layers = cutIns();
            if (!layers.empty() && layers.back() != last.lock()) {
                last = layers.back();
                starts.push_back(clock);
                // The repair came before anything was shown.
                EXPECT_EQ(quest(questId).value("state", std::string()), "complete");
                if (skip) {
                    auto button = std::dynamic_pointer_cast<app::UIButton>(layers.back()->getChildByName("skip"));
                    ASSERT_TRUE(button);
                    step(0.25f);  // past the buttons' guard against double taps, on both clocks
                    now += 0.25;
                    clock += 0.25f;
                    if (button->activate()) ++skipped;
                }
            }
            if (lilyAt < 0 && onMap("lily")) lilyAt = clock;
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
        EXPECT_EQ(shown("lily"), 1);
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
    playQuest(*scene, "ch4_give_the_piglet_some_pineapple", [] {});
    EXPECT_EQ(shown("pig"), 1);
    EXPECT_EQ(bird("pig").value("skin", std::string()), "noshoes");
    leaveGarden();

    completeRoadBefore("ch4_put_booties_back_on_piglet");
    scene = enterGarden();
    std::optional<int> pigShownWhenLucasCame;
    playQuest(*scene, "ch4_put_booties_back_on_piglet", [&] {
        if (!pigShownWhenLucasCame && app::ElementManager::getInstance()->getElement("lucas"))
            pigShownWhenLucasCame = shown("pig");
    });
    EXPECT_EQ(pigShownWhenLucasCame, 0) << "the piglet was on the map when Lucas came";
    EXPECT_EQ(shown("pig"), 0);
    EXPECT_EQ(bird("pig").value("skin", std::string()), "default");
    for (const char* visitor : {"lucas", "jasmine"}) EXPECT_EQ(shown(visitor), 0) << visitor;
    leaveGarden();

    scene = enterGarden();
    EXPECT_FALSE(app::ElementManager::getInstance()->getElement("pig"));
    std::string skinWhenBack;
    playQuest(*scene, "ch4_make_new_dress_out_of_flowers", [&] {
        if (skinWhenBack.empty() && app::ElementManager::getInstance()->getElement("pig"))
            skinWhenBack = bird("pig").value("skin", std::string());
    });
    EXPECT_EQ(skinWhenBack, "default");
    EXPECT_EQ(shown("pig"), 1);
    EXPECT_EQ(bird("pig").value("skin", std::string()), "noshoes");
    auto pig = std::dynamic_pointer_cast<app::BirdBase>(app::ElementManager::getInstance()->getElement("pig"));
    ASSERT_TRUE(pig);
    EXPECT_EQ(pig->getSpine()->getSkin(), "noshoes");
    EXPECT_EQ(app::GardenManager::loadBirdDataFromDB()["pig"].value("skin", std::string()), "noshoes");
}

// A quit in the middle of an island scene after its repair: the next entry settles the rest, so the
// wedding's guests stand on the island without its cut-ins, the visitors who walk off with the
// piglet's booties are gone, and the napping piglet wakes in the look his scene gives him.
TEST_F(ChapterFourScenesTest, AnIslandSceneCutShortAfterItsRepairIsSettledAtTheNextEntry) {
    struct Cut {
        std::string questId;
        std::function<bool()> quitWhen;
        std::string birdAtQuit, fieldAtQuit;  // what the scene has still to change when the game quits
        GardenJson valueAtQuit;
        std::function<void()> expectAfter;
    };
    const std::vector<Cut> cuts = {
        {"ch4_put_booties_back_on_piglet",
         [&] {
             return quest("ch4_put_booties_back_on_piglet").value("state", "") == "complete" &&
                    app::DramaMgr::getInstance()->getStoryLayer() != nullptr;  // in the dialogue
         },
         "jasmine", "show", 1,
         [&] {
             for (const char* gone : {"pig", "lucas", "jasmine"}) {
                 EXPECT_EQ(shown(gone), 0) << gone;
                 EXPECT_FALSE(onMap(gone)) << gone;
             }
         }},
        {"ch4_get_some_shuteye",
         [&] { return quest("ch4_get_some_shuteye").value("state", "") == "complete"; },
         "pig", "skin", "noshoe",
         [&] { EXPECT_EQ(bird("pig").value("skin", ""), "noshoes"); }},
        {"ch4_commence_wedding_ceremony", [&] { return !cutIns().empty(); }, "lily", "show", 0,
         [&] {
             EXPECT_TRUE(cutIns().empty());
             for (const char* guest : {"george", "lily", "kiko", "olivia"}) {
                 EXPECT_EQ(shown(guest), 1) << guest;
                 EXPECT_TRUE(onMap(guest)) << guest;
             }
         }},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.questId);
        completeRoadBefore(cut.questId);
        garden->birds()["lily"]["show"] = 0;  // the guests come for the ceremony
        garden->saveBirdDataToDB();
        auto scene = enterGarden();
        buyQuest(*scene, cut.questId);
        ASSERT_TRUE(playStory(cut.questId, cut.quitWhen)) << "the scene never came to that point";
        EXPECT_EQ(quest(cut.questId).value("state", ""), "complete");
        EXPECT_EQ(bird(cut.birdAtQuit)[cut.fieldAtQuit], cut.valueAtQuit) << cut.birdAtQuit;
        quitAndRestart();
        app::gameState().IsOpenHouseDebug = true;  // a new process reads the switch again
        enterGarden();
        EXPECT_FALSE(story().inStory);
        EXPECT_FALSE(app::StoryRecord::read()) << "the story record still holds a scene";
        cut.expectAfter();
        leaveGarden();
    }
}

}  // namespace

namespace {

// Chapter 5 on the shipped content, after the chapters before it, as a player plays it.
const std::string STORM_QUEST = "ch5_start_new_day";
const std::string BATH_QUEST = "ch5_give_the_piglet_a_bath";
const GardenJson FAR_CORNER = {{"x", 8595}, {"y", 1642.5}};  // where george sits out the storm
const GardenJson AT_THE_OVERGROWTH = {{"x", 7020}, {"y", 3240}};
const std::map<std::string, GardenJson> AT_THE_GREENHOUSE = {{"reza", {{"x", 8325}, {"y", 2272.5}}},
                                                             {"kiko", {{"x", 8505}, {"y", 2272.5}}},
                                                             {"pig", {{"x", 8370}, {"y", 2340}}},
                                                             {"lucas", {{"x", 8550}, {"y", 2340}}}};
const std::map<std::string, GardenJson> AT_THE_WELL = {{"reza", {{"x", 7020}, {"y", 3510}}},
                                                       {"kiko", {{"x", 7200}, {"y", 3510}}},
                                                       {"pig", {{"x", 7110}, {"y", 3555}}},
                                                       {"lucas", {{"x", 7245}, {"y", 3577.5}}}};
const std::map<std::string, GardenJson> AT_THE_BIRDHOUSE = {{"reza", {{"x", 6300}, {"y", 2340}}},
                                                            {"george", {{"x", 6435}, {"y", 2317.5}}}};

class ChapterFiveTest : public ChapterOneBotTest {
protected:
    /// The quests before `questId` recorded as played, with the cast as the earlier chapters leave
    /// it; then the game restarts, as between two chapters.
    void recordPlayedUpTo(const std::string& questId) {
        recordPlayedBefore(questId);
        // Reza plays herself from the shop's naming on, and the bear lives in the bedroom.
        garden->birds()["reza"]["show"] = 1;
        garden->birds()["reza"]["pos"] = {{"x", 4700}, {"y", 6200}};
        garden->birds()["reza1"]["show"] = 0;
        garden->birds()["bear"]["show"] = 1;
        garden->saveBirdDataToDB();
        ASSERT_TRUE(pumpUntil([&] { return !garden->syncQueue().isInSubmit(); }));
        quitAndRestart();
    }
    /// Plays the running story and the stories that follow it at once; `watch` sees every frame.
    void playStories(const std::string& what, const std::function<void()>& watch) {
        for (int quiet = 0; quiet < 30;) {
            if (story().inStory) {
                quiet = 0;
                playStory(what, [&] {
                    watch();
                    return false;
                });
            } else {
                ++quiet;
                watch();
                step(FRAME_SEC);
            }
        }
    }
    /// The touches that reach the garden's map (its touch layer takes them without swallowing).
    int& mapTaps(app::GardenScene& scene) {
        auto layer = garden_test::findNode<app::GardenTouchLayer>(scene.shared_from_this());
        EXPECT_TRUE(layer);
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++m_mapTaps;
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer.get());
        return m_mapTaps;
    }

private:
    int m_mapTaps = 0;
};

// The storm: the work site is built, the panic overlay stands for 11.5 s and takes every tap, the
// story goes on after 6 s (the three characters leave, the dialogue starts while the bubbles are
// still up) and nothing waits for the overlay once it has gone; george sits it out in his corner.
// The morning after, george has gone home before the debris goes, the debris goes, the new zone
// opens and reza walks to the overgrowth.
TEST_F(ChapterFiveTest, TheStormTakesEveryTapAndTheMorningAfterClearsTheDebrisAndOpensTheNewZone) {
    recordPlayedUpTo(STORM_QUEST);
    auto scene = buildGarden();  // the storm plays at the entry
    int& taps = mapTaps(*scene);
    std::shared_ptr<app::BubbleEffect> panic;
    for (int frame = 0; frame < 600 && !panic; ++frame) {
        step(1.f / 60.f);
        panic = garden_test::findNode<app::BubbleEffect>(director->getRunningScene());
    }
    ASSERT_TRUE(panic) << "the storm never came";
    EXPECT_EQ(quest(STORM_QUEST).value("initStoryPlay", 0), 1);
    const GardenJson& site = garden->repairs()[STORM_QUEST + "_repair"];
    for (const auto& id : site["step_init_0"]["init_add"])
        EXPECT_TRUE(app::ElementManager::getInstance()->getElement(app::gardenIdText(id))) << id;

    auto* dramas = app::DramaMgr::getInstance();
    advance(0.5f);
    testing_support::tapPoint({667.f, 375.f});
    testing_support::tapPoint({200.f, 600.f});
    advance(5.2f);  // 5.7 s
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(dramas->isRunning()) << "the story went on before its six seconds";
    advance(0.5f);  // 6.2 s
    EXPECT_TRUE(dramas->isRunning());
    EXPECT_EQ(dramas->getDramaId(), "ch5_start_new_day_init");
    for (const char* id : {"kiko", "lily", "olivia"}) {
        EXPECT_EQ(shown(id), 0) << id;
        EXPECT_FALSE(onMap(id)) << id;
    }
    advance(5.1f);  // 11.3 s
    EXPECT_TRUE(panic->getParent());
    advance(0.4f);  // 11.7 s
    EXPECT_FALSE(panic->getParent());
    ASSERT_TRUE(playUntilStoryEnds("the storm"));
    EXPECT_EQ(bird("george")["pos"], FAR_CORNER);
    EXPECT_TRUE(onMap("george"));
    testing_support::tapPoint({667.f, 375.f});
    EXPECT_EQ(taps, 1) << "once the storm is over the map takes its taps again";

    buyQuest(*scene, STORM_QUEST);
    const auto& debris = site["step_complete_0"]["remove"];
    bool georgeGoneFirst = false;
    ASSERT_TRUE(playStory(STORM_QUEST, [&] {
        const bool debrisGoing = !app::ElementManager::getInstance()->getElement(app::gardenIdText(debris[0]));
        if (debrisGoing) georgeGoneFirst = shown("george") == 0;
        return debrisGoing;
    }));
    EXPECT_TRUE(georgeGoneFirst);
    ASSERT_TRUE(playUntilStoryEnds(STORM_QUEST));
    EXPECT_EQ(quest(STORM_QUEST).value("state", ""), "complete");
    for (const auto& id : debris)
        EXPECT_FALSE(app::ElementManager::getInstance()->getElement(app::gardenIdText(id))) << id;
    EXPECT_TRUE(app::ElementManager::getInstance()->getElement("5_212")) << "the seating area's debris waits";
    EXPECT_EQ(bird("reza")["pos"], AT_THE_OVERGROWTH);
    // The new-zone celebration showed and let the story go on by itself.
    EXPECT_FALSE(scene->getChildByName(app::GardenRewardPanel::MODULE));
    EXPECT_FALSE(scene->getChildByName("GardenRewardPanel"));
    EXPECT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{"ch5_clear_the_overgrowth"});
}

// A quit while the storm stands, after its work site is built: the next entry settles the rest
// (the three gone, george in his corner). A quit in the morning after, before its repair: the
// cast goes back as the scene found it and the debris waits for the quest to be played again.
TEST_F(ChapterFiveTest, AQuitInTheStormOrBeforeTheMorningAftersRepairIsSettledAtTheNextEntry) {
    recordPlayedUpTo(STORM_QUEST);
    buildGarden();
    ASSERT_TRUE(
        playStory("the storm", [&] { return garden_test::findNode<app::BubbleEffect>(director->getRunningScene()) != nullptr; }));
    quitAndRestart();
    auto scene = enterGarden();
    EXPECT_FALSE(story().inStory);
    EXPECT_FALSE(app::StoryRecord::read());
    for (const char* id : {"kiko", "lily", "olivia"}) {
        EXPECT_EQ(shown(id), 0) << id;
        EXPECT_FALSE(onMap(id)) << id;
    }
    EXPECT_EQ(bird("george")["pos"], FAR_CORNER);
    EXPECT_TRUE(onMap("george"));
    ASSERT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{STORM_QUEST});

    buyQuest(*scene, STORM_QUEST);
    ASSERT_TRUE(playStory(STORM_QUEST, [&] { return shown("george") == 0; }));
    quitAndRestart();
    scene = enterGarden();
    EXPECT_FALSE(app::StoryRecord::read());
    EXPECT_EQ(quest(STORM_QUEST).value("state", ""), "init");
    EXPECT_EQ(shown("george"), 1);
    EXPECT_EQ(bird("george")["pos"], FAR_CORNER);
    EXPECT_TRUE(app::ElementManager::getInstance()->getElement("5_126")) << "the fallen tree still lies there";
    buyQuest(*scene, STORM_QUEST);
    ASSERT_TRUE(playUntilStoryEnds(STORM_QUEST));
    EXPECT_EQ(quest(STORM_QUEST).value("state", ""), "complete");
    EXPECT_FALSE(app::ElementManager::getInstance()->getElement("5_126"));
}

// The bath moves its four characters to the greenhouse while its dialogue still shows, and they
// are there for the next scene, over a restart.
TEST_F(ChapterFiveTest, TheBathsFourAreAtTheGreenhouseBeforeItsDialogueEndsAndStayForTheNextScene) {
    recordPlayedUpTo(BATH_QUEST);
    auto scene = enterGarden();
    buyQuest(*scene, BATH_QUEST);
    auto* dramas = app::DramaMgr::getInstance();
    ASSERT_TRUE(playStory(BATH_QUEST, [&] { return dramas->isRunning() && dramas->getDramaId() == BATH_QUEST; }));
    for (const auto& [id, place] : AT_THE_WELL) EXPECT_EQ(bird(id)["pos"], place) << id << " as the dialogue starts";
    ASSERT_TRUE(playStory(BATH_QUEST, [&] {
        return dramas->isRunning() && dramas->getDramaId() == BATH_QUEST &&
               dramas->getCurSId() == dramas->getStepCount();
    })) << "the bath's dialogue never reached its last line";
    for (const auto& [id, place] : AT_THE_GREENHOUSE) EXPECT_EQ(bird(id)["pos"], place) << id;
    EXPECT_TRUE(story().inStory);
    ASSERT_TRUE(playUntilStoryEnds(BATH_QUEST));
    EXPECT_EQ(bird("pig").value("skin", ""), "shoe");

    quitAndRestart();
    scene = enterGarden();
    for (const auto& [id, place] : AT_THE_GREENHOUSE) {
        EXPECT_EQ(bird(id)["pos"], place) << id;
        EXPECT_EQ(shown(id), 1) << id;
        EXPECT_TRUE(onMap(id)) << id;
    }
    ASSERT_EQ(garden->getAllTriggerQuestIds(), std::vector<std::string>{"ch5_place_a_couch"});
    buyQuest(*scene, "ch5_place_a_couch");
    ASSERT_TRUE(playUntilStoryEnds("ch5_place_a_couch"));
    for (const auto& [id, place] : AT_THE_GREENHOUSE) EXPECT_EQ(bird(id)["pos"], place) << id;
}

// The planting scene plays the birdhouse's opening dialogue and its walk, and the birdhouse's
// opening, which follows it, plays them again: the dialogue shows twice.
TEST_F(ChapterFiveTest, TheBirdhousesOpeningDialogueShowsOnceWithEachOfItsTwoScenes) {
    const std::string plants = "ch5_decorate_with_sturdy_plants";
    recordPlayedUpTo(plants);
    auto scene = enterGarden();
    buyQuest(*scene, plants);
    std::vector<std::string> dialogues;
    bool running = false;
    playStories(plants, [&] {
        auto* dramas = app::DramaMgr::getInstance();
        if (dramas->isRunning() && !running) dialogues.push_back(dramas->getDramaId());
        running = dramas->isRunning();
    });
    EXPECT_EQ(dialogues, (std::vector<std::string>{"ch5_build_a_birdhouse_init", "ch5_build_a_birdhouse_init"}));
    EXPECT_EQ(quest(plants).value("state", ""), "complete");
    EXPECT_EQ(quest("ch5_build_a_birdhouse").value("initStoryPlay", 0), 1);
    for (const auto& [id, place] : AT_THE_BIRDHOUSE) EXPECT_EQ(bird(id)["pos"], place) << id;
}

// Every quest of chapter 5 played in turn after the chapters before it, each checked as the
// chapters' bot checks its quests, over a restart now and then; the chapter ends with every
// quest of every chapter complete and the garden as its quests left it.
TEST_F(ChapterFiveTest, EveryQuestOfChapterFivePlaysInTurnAfterTheChaptersBefore) {
    recordPlayedUpTo(STORM_QUEST);
    std::vector<std::string> played;
    std::set<std::string> withDesigns;
    for (auto scene = enterGarden(); !garden->getAllTriggerQuestIds().empty(); scene = enterGarden()) {
        const auto offered = garden->getAllTriggerQuestIds();
        ASSERT_EQ(offered.size(), 1u) << "the chapter is one road";
        const std::string questId = offered[0];
        ASSERT_EQ(questId.rfind("ch5_", 0), 0u) << questId;
        ASSERT_LT(played.size(), 40u) << "the chapter never ends";
        SCOPED_TRACE(questId);
        EXPECT_EQ(garden->getCurChapterId(), 5);
        if (quest(questId)["state_init"].contains("story")) {
            EXPECT_EQ(quest(questId).value("initStoryPlay", 0), 1);
            EXPECT_EQ(app::GardenManager::loadQuestFromDB()[questId].value("initStoryPlay", 0), 1);
        }

        ASSERT_NO_FATAL_FAILURE(playQuest(*scene, questId, withDesigns));
        played.push_back(questId);
        leaveGarden();
        if (played.size() % 5 == 0) restartOverTheSameFolder();
    }
    EXPECT_EQ(played.size(), 36u) << ::testing::PrintToString(played);
    // Every quest the quest page offers is complete (a scene-setup quest, the customer tap's, is not offered).
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it)
        if (it.value().value("init_scene", 0) == 0) {
            EXPECT_EQ(it.value().value("state", std::string()), "complete") << it.key();
        }
    EXPECT_EQ(garden->getCurChapterId(), 1);  // every chapter's last quests complete
    EXPECT_EQ(withDesigns,
              (std::set<std::string>{"ch5_place_a_couch", "ch5_put_down_a_table", "ch5_replace_the_fence"}));
    EXPECT_EQ(player.designsChosenFor().size(), withDesigns.size());
    expectNothingMissing("[3-4]");

    // Over a last entry: the garden stands as the chapter left it, the four friends at the
    // greenhouse, the pig in its shoes, and the friends the storm sent home still away.
    quitAndRestart();
    enterGarden();
    expectChapterOnMap(played, "ch5_");
    for (const auto& [id, place] : AT_THE_GREENHOUSE) EXPECT_EQ(bird(id)["pos"], place) << id;
    EXPECT_EQ(bird("pig").value("skin", ""), "shoe");
    for (const char* id : {"lily", "olivia"}) EXPECT_FALSE(onMap(id)) << id;
    EXPECT_TRUE(onMap("george"));
}

}  // namespace
