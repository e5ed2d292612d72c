// The notebook end to end on the shipped chapter 1: a fresh record registered
// on the stand-in game server enters the real garden scene; the HUD's notebook
// button opens the notebook on its quest page, whose Go spends stars on the
// quest and plays it, or opens the more-stars popup that leads to the next
// level; the quest day's gift, the quest cards of a story's end, the roles and
// contacts pages, and the switched-off album as it is built.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/garden/GardenQuestCardLayer.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/MissionLayer.h"
#include "app/garden/RolesLayer.h"
#include "app/garden/popupview/AlbumPanel.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/FriendsPanel.h"
#include "app/garden/popupview/GardenNeedStarPanel.h"
#include "app/garden/popupview/GetGiftPanel.h"
#include "app/garden/popupview/GettingMoreStarPanel.h"
#include "app/guide/GardenGuideManager.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/strel/StrelController.h"
#include "app/strel/StrelLoginBtn.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/garden/StoryPlayerSupport.h"

namespace {

using engine::Value;
using garden_test::findNode;

// The quest a fresh player starts with, at a cost of one star. Completing it opens SECOND, which
// the card animation test relies on.
constexpr const char* FIRST = "ch1_clean_up_the_shop";
constexpr const char* SECOND = "ch1_fix_the_flower_display";

/// Counts the scene's "ShakeBtn" messages and hands every message on to the scene.
class ShakeSpy : public app::MessageReceiver {
public:
    // The message center holds the spy by shared pointer, so the spy refers to the scene weakly
    // and does not keep it alive after a scene switch.
    explicit ShakeSpy(std::weak_ptr<app::GardenScene> scene) : m_scene(std::move(scene)) {}
    void checkMessage(const std::string& message, const Value& data) override {
        if (message == "ShakeBtn") ++shakes;
        // A message that comes after the scene is gone is counted but handed to nobody.
        if (auto scene = m_scene.lock()) scene->checkMessage(message, data);
    }
    int shakes = 0;

private:
    std::weak_ptr<app::GardenScene> m_scene;
};

class NotebookTest : public garden_test::ShippedGardenTest {
protected:
    void SetUp() override {
        ShippedGardenTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels/prepare", true);
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::GARDEN_SCENE, {}}, {app::LoadingScene::BATTLE_SCENE, {}}});
        garden = garden_test::plugShippedGarden(game());
        app::MapFactory::getInstance()->init();
        // The onboarding is seen: these tests open the notebook themselves.
        auto& guides = app::GardenGuideManager::getInstance();
        for (const auto& id : guides.config().ids()) guides.completeGuide(id);
    }

    /// Into the garden as from the start button; its opening played, its entry boxes closed and
    /// the HUD's first second gone.
    std::shared_ptr<app::GardenScene> enterGarden(std::shared_ptr<app::GardenScene> scene = nullptr) {
        // backFromLevel() passes the scene that the switcher has already made, and replacing that
        // one again would start a second entry.
        if (!scene) {
            scene = app::GardenScene::create();
            director->replaceScene(scene);
        }
        // The director swaps scenes at a frame, so one is run before waiting for the build.
        step(0.f);
        EXPECT_TRUE(pumpUntil([&] { return scene->isBuilt(); })) << "the garden was never built";
        EXPECT_TRUE(player.playUntilStoryEnds("the opening"));
        closeBoxes(*scene);
        advance(1.2f);
        return scene;
    }
    /// Back from a level: the scene switcher's road into the garden.
    std::shared_ptr<app::GardenScene> backFromLevel() {
        app::Game::current().runningScreen()->runGardenScene(Value());
        std::shared_ptr<app::GardenScene> scene;
        // The switch goes through a loading stage, so frames are played until the running scene is
        // a garden, for at most 10 s.
        for (float t = 0; t < 10.f && !scene; t += 0.1f) {
            advance(0.1f, 0.05f);
            scene = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
        }
        EXPECT_TRUE(scene) << "no garden";
        // The loading layer can outlast the switch. Its absence or a missing parent both mean it
        // is off the screen.
        for (float t = 0; t < 10.f; t += 0.1f) {
            auto curtain = app::LoadingLayer::current();
            if (!curtain || !curtain->getParent()) break;
            advance(0.1f, 0.05f);
        }
        // Null when no garden came up, so a caller has to check the result before using it.
        return scene ? enterGarden(scene) : nullptr;
    }
    /// The boxes the entry chain opened (the daily sign-in, the stage-up), closed as a player would.
    void closeBoxes(app::GardenScene& scene) {
        auto* frame = app::AdministrateFrame::getInstance();
        // Closing a box can let the next of the chain open, so the list is read again after each
        // wait. The bound of 10 keeps an endless chain from hanging the test and lets the check
        // below report it.
        for (int i = 0; i < 10 && !frame->getTab().empty(); ++i) {
            frame->removeBox(frame->getTab().front(), scene.getMapUiNode());
            advance(0.5f);
        }
        EXPECT_TRUE(frame->getTab().empty());
    }
    /// Plays frames (and the replies they wait for) until `done`, for at most `limitSec`.
    bool playUntil(const std::function<bool()>& done, float limitSec = 10.f) {
        // Replies arrive in real time while animations need frame time, so each round plays 0.1 s
        // of frames and then polls up to five times with a 1 ms sleep. The limit counts frame
        // time: 10 s means about 100 rounds, however long they really take.
        for (float t = 0; t < limitSec && !done(); t += 0.1f) {
            advance(0.1f, 0.05f);
            for (int i = 0; i < 5 && !done(); ++i) {
                step(0.f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return done();
    }
    /// A tap on `button` some time after the last one (the record's clock, which the tap gap reads).
    bool tap(const std::shared_ptr<app::UIButton>& button) {
        // Two taps at the same `now` would fall within the tap gap and the second would be
        // refused, although advance() had passed time between them.
        now += 0.5;
        // False for a missing button as well as for one that takes no tap, so tests can check a
        // refusal too.
        return button && button->activate();
    }
    std::shared_ptr<app::ExtraFunctionPanel> openNotebook(app::GardenScene& scene) {
        EXPECT_TRUE(tap(scene.getUI()->bookNoteBtn())) << "the notebook button took no tap";
        step(0.f);
        return std::dynamic_pointer_cast<app::ExtraFunctionPanel>(scene.getUI()->extraFunctionPanel());
    }
    /// Stars won in levels of their own.
    void winStars(int stars) {
        auto& user = app::UserData::getInstance();
        // Up to three stars for each new level beyond the top one: 7 stars become 3, 3 and 1 on
        // three levels. Taking a new level each time makes the stars add up instead of replacing
        // an older result.
        for (; stars > 0; stars -= 3) user.updateLevelStar(user.getCurrentTopLevel() + 1, std::min(stars, 3));
    }
    static bool open(const std::string& box) { return app::AdministrateFrame::getInstance()->hadBox(box); }
    /// Plays the first quest through its Go and its story.
    void playFirstQuest(app::GardenScene& scene) {
        auto notebook = openNotebook(scene);
        // A failed assertion returns from this helper only, which is why the caller wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(notebook && notebook->missionLayer);
        advance(0.5f);
        ASSERT_TRUE(tap(notebook->missionLayer->goButtons().at(0)));
        ASSERT_TRUE(player.playUntilStoryEnds(FIRST));
        advance(5.f);  // the story's cards fly to the notebook button
        closeBoxes(scene);
    }
    [[nodiscard]] std::string state(const std::string& quest) const {
        // The quest must exist, as the result of the lookup is used without a check.
        return garden->getQuestById(quest)->value("state", std::string());
    }
    static std::string labelOf(const engine::Node::Ptr& node, const std::string& name) {
        auto label = node ? std::dynamic_pointer_cast<app::VelkLabelTTF>(node->getChildByName(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }

    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : loggedLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<app::GardenManager> garden;
    garden_test::StoryPlayer player{{"Bloom", "Truffle"}};
};

TEST_F(NotebookTest, TheButtonOpensTheQuestPageOverTheHiddenHudAndTheBackButtonComesAfterHalfASecond) {
    auto scene = enterGarden();
    auto* hud = scene->getUI();
    auto notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    EXPECT_TRUE(open("ExtraFunctionPanel"));
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible());
    EXPECT_FALSE(hud->nextLevelBtn()->isVisible());
    EXPECT_EQ(notebook->currentBtnOnIndex, app::ExtraFunctionPanel::MISSION_TAB);
    ASSERT_TRUE(notebook->missionLayer);
    EXPECT_EQ(notebook->currentLayer, notebook->missionLayer);
    // The tabs stand on one row: Mission, Contacts, Roles; the album's is hidden.
    EXPECT_FLOAT_EQ(notebook->missionBtn->getMenuItem()->getPositionX(), -160.f);
    EXPECT_FLOAT_EQ(notebook->contactsBtn->getMenuItem()->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(notebook->rolesBtn->getMenuItem()->getPositionX(), 160.f);
    EXPECT_FALSE(notebook->albumBtn->isVisible());
    EXPECT_FALSE(notebook->missionBtn->isEnabled()) << "the shown tab's button";

    // A fresh player's one quest: its cost, its reward, and the first quest day's bar.
    const auto& page = *notebook->missionLayer;
    ASSERT_EQ(page.cards().size(), 1u);
    // The cost hangs on the Go button and the reward on the card, so they are looked up in
    // different nodes.
    EXPECT_EQ(labelOf(page.goButtons()[0]->getMenuItem(), "cost"), "1");
    EXPECT_EQ(labelOf(page.cards()[0], "reward"), "GET$100");
    EXPECT_EQ(page.labelDay->getString(), app::Language::getLocalString("DailySignPanel_00006") + "1" +
                                              app::Language::getLocalString("DailySignPanel_00007"));
    // None of the first day's 11 quests is complete yet.
    EXPECT_EQ(page.dayTaskLabel->getString(), "0/11");

    // 0.4 s and then 0.6 s after opening: the two checks stand on either side of the half second.
    advance(0.4f);
    EXPECT_FALSE(notebook->backButton()) << "not there in the first half second";
    advance(0.2f);
    ASSERT_TRUE(notebook->backButton());
    EXPECT_TRUE(tap(notebook->backButton()));
    advance(0.3f);
    EXPECT_FALSE(open("ExtraFunctionPanel"));
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible());
    EXPECT_EQ(state(FIRST), "init") << "closing starts nothing";
}

TEST_F(NotebookTest, GoWithExactlyEnoughStarsClosesTheNotebookRaisesTheCountersAndPlaysTheQuest) {
    auto scene = enterGarden();
    auto& user = app::UserData::getInstance();
    ASSERT_EQ(garden->getStarNum(), 1) << "a fresh player holds the one star the first quest costs";
    auto notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    advance(0.5f);
    // This one tap does several things at once: it closes the notebook, raises the counters and
    // starts the story. The checks before the next advance() prove that none of them waits for an
    // animation.
    ASSERT_TRUE(tap(notebook->missionLayer->goButtons()[0]));
    EXPECT_TRUE(notebook->isClose);
    EXPECT_TRUE(app::BirdActionManager::getInstance()->inStory) << "the quest's story plays";
    EXPECT_EQ(user.getDailyQuestData(app::DAILY_QUEST_ID_MISSION), 1);
    EXPECT_EQ(user.getDailyQuestData(app::DAILY_QUEST_ID_MISSION_5_TIMES), 1);
    // `isClose` is set with the tap, but the box leaves the frame's list a little later, after its
    // closing animation.
    advance(0.2f);
    EXPECT_FALSE(open("ExtraFunctionPanel"));
    ASSERT_TRUE(player.playUntilStoryEnds(FIRST));
    EXPECT_EQ(state(FIRST), "complete");
    EXPECT_EQ(garden->getStarNum(), 0) << "its star spent";
}

TEST_F(NotebookTest, AFinishedQuestLeavesAndTheOneItOpenedFliesInUntilAClosedPageMarksThemSeen) {
    auto scene = enterGarden();
    ASSERT_NO_FATAL_FAILURE(playFirstQuest(*scene));
    auto notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    auto& page = *notebook->missionLayer;
    // The finished quest keeps a card until a page showing it has been closed, so that its
    // departure can be played next to the quest it opened.
    ASSERT_EQ(page.cards().size(), 2u);
    auto leaving = page.cards()[0];
    auto arriving = page.cards()[1];
    EXPECT_FALSE(page.goButtons()[0]->isEnabled()) << "the finished quest's Go";
    EXPECT_TRUE(page.goButtons()[1]->isEnabled());
    EXPECT_FLOAT_EQ(leaving->getPositionX(), 0.f);
    // The new card waits 1000 to the right of its place.
    EXPECT_FLOAT_EQ(arriving->getPositionX(), 1000.f);
    // Checked just before and after each move: the old card still stands at 0.68 s and is gone by
    // 1.28 s, then the new one still waits at 1.68 s and has arrived by 2.28 s.
    advance(0.68f);
    EXPECT_FLOAT_EQ(leaving->getPositionX(), 0.f);
    advance(0.6f);  // 1.28 s
    EXPECT_FALSE(leaving->getParent()) << "gone to the left";
    advance(0.4f);  // 1.68 s
    EXPECT_FLOAT_EQ(arriving->getPositionX(), 1000.f);
    advance(0.6f);  // 2.28 s
    EXPECT_NEAR(arriving->getPositionX(), 0.f, 0.01f);

    // Too few stars: the more-stars popup over the notebook; Go on it is not the notebook's.
    ASSERT_EQ(garden->getStarNum(), 0);
    // The star went to the first quest, so this Go cannot pay and the notebook has to stay open
    // beneath the popup.
    ASSERT_TRUE(tap(page.goButtons()[1]));
    EXPECT_TRUE(open("ExtraFunctionPanel"));
    ASSERT_TRUE(open(app::GettingMoreStarPanel::MODULE));
    auto more = findNode<app::GettingMoreStarPanel>(scene->getMapUiNode());
    ASSERT_TRUE(more);
    advance(0.5f);
    EXPECT_FALSE(tap(page.goButtons()[1])) << "the popup on top takes the taps";

    // Its play: the level-start panel of the next level, the popup hidden until that closes.
    ASSERT_TRUE(tap(more->playButton()));
    auto start = findNode<app::ChapterPreparePanel>(scene->getMapUiNode());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->index(), app::UserData::getInstance().getCurrentTopLevel() + 1);
    EXPECT_FALSE(more->isVisible());
    advance(0.5f);
    // Backing out of the level must bring the hidden popup back, ready to be used again.
    start->onClose();
    advance(0.5f);
    EXPECT_TRUE(more->isVisible());
    ASSERT_TRUE(tap(more->playButton()));
    start = findNode<app::ChapterPreparePanel>(scene->getMapUiNode());
    ASSERT_TRUE(start);
    advance(0.5f);
    ASSERT_TRUE(tap(start->playButton()));
    // The test's own pointers are dropped before the scene switch, or they would keep the popups
    // alive beyond the scene that held them.
    more.reset();
    start.reset();
    notebook.reset();
    advance(app::ChapterPreparePanel::START_DELAY_SEC + 0.1f);
    ASSERT_TRUE(playUntil([&] { return std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()) != nullptr; }))
        << "no level";
    advance(2.f);
    // The old garden is released too, so that the one entered below is a new scene.
    scene.reset();

    // The scene switch cleared the notebook without its close: the same cards play again.
    scene = backFromLevel();
    ASSERT_TRUE(scene);
    // Taken before the notebook opens, so that the final wait counts only updates sent from here
    // on.
    const size_t updatesBefore = server->receivedActions("family/update").size();
    notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    // Two cards again, with the first one's Go disabled: the marks are written when the page is
    // closed, and the scene switch skipped that.
    ASSERT_EQ(notebook->missionLayer->cards().size(), 2u);
    EXPECT_FALSE(notebook->missionLayer->goButtons()[0]->isEnabled());
    winStars(1);
    // Past the 2.28 s that the cards need to leave and arrive.
    advance(2.5f);
    ASSERT_TRUE(tap(notebook->missionLayer->goButtons()[1]));
    EXPECT_TRUE(app::BirdActionManager::getInstance()->inStory);
    // Go closes the page properly, so now the marks are set: `draw_effect` on the finished quest
    // whose departure was played, `show` on the one that arrived.
    EXPECT_EQ(garden->getQuestById(FIRST)->value("draw_effect", 0), 1);
    EXPECT_EQ(garden->getQuestById(SECOND)->value("show", 0), 1);
    ASSERT_TRUE(pumpUntil([&] { return server->receivedActions("family/update").size() > updatesBefore; }))
        << "the seen marks are queued for the server";
}

TEST_F(NotebookTest, SixOpenQuestsShowFiveCards) {
    auto scene = enterGarden();
    // Five more quests that need none, as a chapter could hold them.
    const std::vector<std::string> more = {"ch1_enter_the_shop", "ch1_fix_the_steps", "ch1_replace_the_floor",
                                           "ch1_choose_new_wall_design", "ch1_fix_up_the_work_station"};
    // An empty requirement opens the quest at once. This has to come before the notebook is
    // opened, because the page picks its quests while it is built.
    for (const auto& id : more) garden->quests()[id]["require_quest"] = app::GardenJson::array();
    auto notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    const auto& page = *notebook->missionLayer;
    // The player's first quest and the five opened here make 6, but the page builds cards for 5 of
    // them.
    ASSERT_EQ(page.taskData.newCards.size(), 6u);
    ASSERT_EQ(page.cards().size(), 5u);
    // Cards stand 310 apart around the middle one: card 0 at -620, card 2 at 0 and card 4 at 620.
    for (size_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(page.cards()[k]->getPositionX(), (float(k) - 2.f) * 310.f) << k;
}

TEST_F(NotebookTest, AFullQuestDaysGiftIsGivenOnceTwoSecondsAfterThePageIsBuilt) {
    auto scene = enterGarden();
    auto& user = app::UserData::getInstance();
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it)
        if (it.value().value("day", 0) == 1) garden->setQuestState(it.key(), "complete");
    // Entering the garden may have queued commands already, so the gift's own are counted from
    // here.
    const size_t queued = user.getSyncCommands().length();

    // A gift box already open refuses the day's: the gift stays due.
    auto* frame = app::AdministrateFrame::getInstance();
    Value blockerParams = Value::table();
    // With an empty reward list the blocking box adds nothing to the queue that is checked below.
    blockerParams.set("rewards", Value::array());
    auto blocker = frame->newBox("GetGiftPanel", scene->getMapUiNode(), blockerParams);
    ASSERT_TRUE(blocker);
    auto notebook = std::dynamic_pointer_cast<app::ExtraFunctionPanel>(scene->getUI()->popNoteBook());
    ASSERT_TRUE(notebook);
    // Just past the two seconds at which the page tries to give the gift.
    advance(2.1f);
    // The refusal must leave no trace: neither the day's mark nor a queued command, and the page
    // stays visible. A mark set too early would lose the gift for good.
    EXPECT_FALSE(user.getDayGift(1));
    EXPECT_EQ(user.getSyncCommands().length(), queued);
    EXPECT_TRUE(notebook->missionLayer->bg->isVisible());
    frame->removeBox(blocker);
    notebook->onClose();
    advance(0.5f);
    ASSERT_TRUE(frame->getTab().empty());

    notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    auto& page = *notebook->missionLayer;
    EXPECT_EQ(page.dayTaskLabel->getString(), "11/11");
    // 1.9 s and then 2.1 s after opening, on either side of the two seconds.
    advance(1.9f);
    EXPECT_FALSE(open("GetGiftPanel"));
    advance(0.2f);
    ASSERT_TRUE(open("GetGiftPanel"));
    EXPECT_TRUE(user.getDayGift(1));
    // The page hides itself while the gift box is shown.
    EXPECT_FALSE(page.bg->isVisible());
    // One queued change for each of the day's three rewards.
    ASSERT_EQ(user.getSyncCommands().length(), queued + 3);
    // The queue counts from 1, so the gift's commands are the entries from `queued` + 1 to
    // `queued` + 3.
    for (size_t i = queued + 1; i <= queued + 3; ++i) {
        const Value& actions = user.getSyncCommands().get(double(i)).get("actions");
        ASSERT_EQ(actions.size(), 1u);
        // The entry's key is a number this test does not rely on, so the one member is taken
        // whatever its key is.
        const Value& action = actions.numberMembers().front().second;
        // An action is a list counted from 1, with the command at 1 and the reason for the change
        // at 3.
        EXPECT_EQ(action.get(1).asString(), "shop/changeItem");
        EXPECT_EQ(action.get(3).asString(), "The 1 day's Mission Completed");
    }
    // The box's tap collects; its close shows the page again with the next day.
    auto gift = findNode<app::GetGiftPanel>(scene->getMapUiNode());
    ASSERT_TRUE(gift);
    // Read with the box already open: the diamonds are added when the tap collects, not when the
    // commands are queued.
    const double diamonds = user.getDiamondCoin();
    advance(5.f);
    testing_support::tapPoint({667.f, 375.f});
    advance(3.5f);
    EXPECT_EQ(user.getDiamondCoin(), diamonds + 10);
    EXPECT_TRUE(page.bg->isVisible());
    EXPECT_EQ(page.labelDay->getString(), "Day 2");
    EXPECT_EQ(page.dayTaskLabel->getString(), "0/20") << "day 2 runs on into chapter 2";

    notebook->onClose();
    advance(0.5f);
    notebook = openNotebook(*scene);
    advance(3.f);
    EXPECT_FALSE(open("GetGiftPanel")) << "given once";
    // Still the same three commands, so opening the page again has queued nothing more.
    EXPECT_EQ(user.getSyncCommands().length(), queued + 3);
}

TEST_F(NotebookTest, ADayWithoutRewardsInTheFileGivesNothingAndRecordsNothing) {
    // Puts a folder in which the first day has no rewards ahead of the shipped data. It has to be
    // added before the garden is entered and reads its files.
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/notebook", true);
    auto scene = enterGarden();
    auto& user = app::UserData::getInstance();
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it)
        if (it.value().value("day", 0) == 1) garden->setQuestState(it.key(), "complete");
    const size_t queued = user.getSyncCommands().length();
    auto notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    // Beyond the two seconds after which a gift would have come.
    advance(2.5f);
    EXPECT_FALSE(open("GetGiftPanel"));
    // The day stays unmarked, so the gift remains due instead of counting as given with nothing in
    // it.
    EXPECT_FALSE(user.getDayGift(1)) << "a corrected file gives it later";
    EXPECT_EQ(user.getSyncCommands().length(), queued);
    EXPECT_TRUE(logged("quest day 1 has no rewards"));
}

TEST_F(NotebookTest, AStorysCardFromTheRightFliesToTheNotebookButtonWhichPulsesOncePerCard) {
    auto scene = enterGarden();
    auto spy = std::make_shared<ShakeSpy>(scene);
    // Registered under the scene's own name, so the messages meant for the scene reach the spy,
    // which passes them on.
    app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", spy);
    auto& layer = *scene->getCardLayer();
    const float screenW = director->getVisibleSize().width;

    // A `dir` of 1 brings the card in from the left and 0 from the right. Only a card from the
    // right sets the waiting ones flying.
    auto entry = [](const char* quest, int dir) {
        Value card = Value::table();
        card.set("taskIcon", quest);
        card.set("dir", dir);
        return card;
    };
    layer.showCard(Value::list({entry(SECOND, 1), entry("no_such_quest", 0)}));
    EXPECT_TRUE(logged("a card names no quest: 'no_such_quest'"));
    // The entry with the unknown quest is logged and skipped, while the one listed before it is
    // still shown.
    ASSERT_EQ(layer.cardNode.size(), 1u);
    advance(3.f);
    EXPECT_EQ(layer.cardNode.size(), 1u) << "a card from the left rests until one from the right";

    layer.showCard(Value::list({entry(FIRST, 0), entry(SECOND, 7)}));
    ASSERT_EQ(layer.cardNode.size(), 3u);
    // `cardData` counts from 1 and `cardNode` from 0, so data entry 3 belongs to node 2.
    EXPECT_EQ(layer.cardData.get(3.0).get("idx").asNumber(), 3) << "numbered after the held one";
    auto left = layer.cardNode[0];
    auto right = layer.cardNode[1];  // idx 2: it enters 0.2 s after the first would
    // It starts 300 beyond the right edge, out of sight.
    EXPECT_FLOAT_EQ(right->cardNode->getPositionX(), screenW + 300.f);
    advance(0.99f);
    EXPECT_FLOAT_EQ(right->cardNode->getPositionX(), screenW + 300.f);
    advance(0.56f);  // 1.55 s: at rest
    // At rest it has moved in by its own width plus 150 from its starting point.
    EXPECT_NEAR(right->cardNode->getPositionX(), screenW + 300.f - right->cardSize().width - 150.f, 0.5f);
    advance(0.4f);  // 1.95 s
    EXPECT_EQ(layer.cardNode.size(), 3u);
    advance(0.1f);  // 2.05 s: the first from the right sends all three away at once
    // The list is emptied as soon as the cards take off, though their nodes are still flying. From
    // here on a card's parent shows whether it has arrived.
    EXPECT_TRUE(layer.cardNode.empty());
    EXPECT_TRUE(right->isLock);
    advance(0.75f);  // 2.8 s: the resting one from the left is there; the others settle 1 s first
    EXPECT_FALSE(left->getParent());
    // One pulse for the card that has landed, and two more once the others are in.
    EXPECT_EQ(spy->shakes, 1);
    EXPECT_TRUE(right->getParent());
    advance(0.8f);  // 3.6 s
    EXPECT_TRUE(right->getParent());
    advance(0.2f);
    EXPECT_FALSE(right->getParent());
    EXPECT_EQ(spy->shakes, 3);

    layer.showCard(Value::list({entry(FIRST, 1)}));
    // Clears while a card is still on its way, so the nodes must go along with the list.
    scene->clearGardenView();
    EXPECT_TRUE(layer.cardNode.empty()) << "clearing the garden view clears the cards";
    EXPECT_EQ(layer.getChildrenCount(), 0u);
}

TEST_F(NotebookTest, TheRolesPageOpensTheFirstFiveAndTheContactsPageBuildsItsButtonOnce) {
    auto scene = enterGarden();
    auto notebook = openNotebook(*scene);
    ASSERT_TRUE(notebook);
    advance(0.5f);
    ASSERT_TRUE(tap(notebook->rolesBtn));
    ASSERT_TRUE(notebook->rolesLayer);
    EXPECT_FALSE(notebook->missionLayer->isVisible()) << "hidden, kept";
    EXPECT_TRUE(notebook->missionBtn->isEnabled());
    auto& roles = *notebook->rolesLayer;
    auto view = roles.rolesScrollView;
    for (int i = 1; i <= 10; ++i) {
        auto card = view->getContainer()->getChildByName("role" + std::to_string(i));
        ASSERT_TRUE(card) << i;
        auto button = std::dynamic_pointer_cast<app::UIButton>(card);
        EXPECT_EQ(labelOf(button->getMenuItem(), "name"), i <= 5 ? roles.rolesBaseData[size_t(i - 1)].name : "???") << i;
    }
    roles.showRoleDetail(7);
    EXPECT_FALSE(roles.detailBlackBg) << "a locked role opens nothing";
    roles.showRoleDetail(2);
    ASSERT_TRUE(roles.detailBlackBg);
    auto idCard = roles.detailBlackBg->getChildByName("idCard");
    ASSERT_TRUE(idCard);
    EXPECT_EQ(labelOf(idCard, "name"), "LILY");
    // Its black layer takes the taps meant for the tabs.
    testing_support::tapNode(*notebook->contactsBtn->getMenuItem());
    EXPECT_EQ(notebook->currentBtnOnIndex, app::ExtraFunctionPanel::ROLES_TAB);
    // Takes the detail away by hand: the node leaves the page, and the field is cleared so that it
    // no longer points to it.
    roles.detailBlackBg->removeFromParent();
    roles.detailBlackBg.reset();

    // The contacts button offers to connect only when nobody is logged in, so the expectation
    // follows the state found here.
    const bool connected = app::strel::StrelController::isLoggedIn();
    advance(0.5f);
    ASSERT_TRUE(tap(notebook->contactsBtn));
    ASSERT_TRUE(notebook->friendsLayer);
    auto button = notebook->friendsLayer->StrelLoginBtn;
    ASSERT_TRUE(button);
    EXPECT_EQ(button->connectBtn != nullptr, !connected);
    advance(0.5f);
    ASSERT_TRUE(tap(notebook->missionBtn));
    advance(0.5f);
    ASSERT_TRUE(tap(notebook->contactsBtn));
    // The same pointer after going to the quest page and back shows that the contacts page was
    // kept and not built again.
    EXPECT_EQ(notebook->friendsLayer->StrelLoginBtn, button) << "built once";
    // Closing from another tab marks the quest page's lists all the same.
    notebook->onClose();
    advance(0.5f);
    EXPECT_FALSE(open("ExtraFunctionPanel"));
}

TEST_F(NotebookTest, TheStarShortagePopupsStartTheNextLevelUntilTheLastOne) {
    auto scene = enterGarden();
    auto* frame = app::AdministrateFrame::getInstance();
    struct Case {
        int top;
        bool opensLevel;
    };
    // With nothing passed the next level is 1. 345 is the last level, so there is no next one and
    // the popup has to stay visible.
    for (const Case c : {Case{0, true}, Case{345, false}}) {
        SCOPED_TRACE(c.top);
        Value passed = Value::table();
        // Passed levels are keyed by their number as text. For 0 the table stays empty, which
        // stands for a player who has passed none.
        if (c.top > 0) passed.set(std::to_string(c.top), Value::table());
        app::UserData::getInstance().levels().setPassedLevels(passed);
        auto more = std::dynamic_pointer_cast<app::GettingMoreStarPanel>(
            frame->newBox(app::GettingMoreStarPanel::MODULE, scene->getMapUiNode()));
        ASSERT_TRUE(more);
        advance(0.5f);
        more->play();
        auto start = findNode<app::ChapterPreparePanel>(scene->getMapUiNode());
        EXPECT_EQ(start != nullptr, c.opensLevel);
        if (start) { EXPECT_EQ(start->index(), c.top + 1); }
        EXPECT_EQ(more->isVisible(), !c.opensLevel);
        // The level-start panel lies on top and is removed before the popup under it, so the next
        // case starts with neither.
        if (start) frame->removeBox(std::static_pointer_cast<app::PopupView>(start));
        frame->removeBox(std::static_pointer_cast<app::PopupView>(more));
        advance(0.5f);
    }

    // The quest book's popup: its dim is deeper, and its button replaces it by the level-start panel.
    auto need = std::dynamic_pointer_cast<app::GardenNeedStarPanel>(
        frame->newBox(app::GardenNeedStarPanel::NAME, scene->getMapUiNode()));
    ASSERT_TRUE(need);
    advance(0.5f);
    EXPECT_EQ(frame->getLayer().first->getOpacity(), 170);
    // Undoes the last-level case above, which would leave no level to start.
    app::UserData::getInstance().levels().setPassedLevels(Value::table());
    need->goNextLevel();
    // Here the popup is gone for good, whereas the more-stars popup merely hides until the panel
    // closes.
    EXPECT_FALSE(open(app::GardenNeedStarPanel::NAME));
    auto start = findNode<app::ChapterPreparePanel>(scene->getMapUiNode());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->index(), 1);
}

TEST_F(NotebookTest, TheAlbumShowsThreeDoublePagesItsPhotoStatesAndClaimsAWonLevelsReward) {
    auto scene = enterGarden();
    auto& user = app::UserData::getInstance();
    Value passed = Value::table();
    passed.set("66", Value::table());  // photos 1 to 3 whole, photo 4's third piece shows
    user.levels().setPassedLevels(passed);
    // Wins the album levels of photos 2 and 3. Only photo 2's reward is claimed below, so the two
    // end up in different states.
    user.updateAlbumLevel(2);
    user.updateAlbumLevel(3);
    bool claimed = false;
    // A reward's id is 900000 plus the photo's number, so this claims photo 2's and leaves 900003
    // waiting.
    app::network::ServerProxy::getAlbumRewardById(Value::list({Value(900002)}), [&](const Value&) { claimed = true; });
    // The claim must be answered before the album asks for its list, or photo 2 would still show a
    // waiting reward.
    ASSERT_TRUE(pumpUntil([&] { return claimed; }));
    Value params = Value::table();
    params.set("isFromAlbum", true);
    auto notebook = std::dynamic_pointer_cast<app::ExtraFunctionPanel>(scene->getUI()->popNoteBook(params));
    ASSERT_TRUE(notebook);
    EXPECT_EQ(notebook->currentBtnOnIndex, app::ExtraFunctionPanel::MISSION_TAB) << "the album is switched off";
    // Called directly because the album's tab is hidden and the `isFromAlbum` param does not lead
    // there either.
    notebook->showAlbumLayer();
    auto album = notebook->albumLayer;
    ASSERT_TRUE(album);
    // The photos are built once the reward list has come from the server, so both frames and
    // replies are needed here.
    ASSERT_TRUE(playUntil([&] { return album->photoNodes().size() == 11u; })) << "the photos after the list";
    EXPECT_EQ(album->pageCount(), 3);
    EXPECT_EQ(album->photoState(1), 2);  // whole, its level not won
    EXPECT_EQ(album->photoState(2), 4);  // won, its reward received
    EXPECT_EQ(album->photoState(3), 3);  // won, its reward waiting
    EXPECT_EQ(album->photoState(4), 1);
    // Photos are numbered from 1 and the nodes from 0.
    auto photo = [&](int i) { return album->photoNodes()[size_t(i - 1)]; };
    EXPECT_TRUE(photo(1)->getChildByName("levelBtn")->isVisible());
    EXPECT_FALSE(photo(4)->getChildByName("levelBtn")->isVisible());
    EXPECT_TRUE(photo(4)->getChildByName("piece3")->isVisible());
    EXPECT_FALSE(photo(4)->getChildByName("piece4")->isVisible());
    EXPECT_TRUE(photo(3)->getChildByName("giftBtn")->isVisible());
    EXPECT_TRUE(photo(1)->isVisible());
    // The 11 photos are spread over three double pages, and photo 5 already lies beyond the first
    // one.
    EXPECT_FALSE(photo(5)->isVisible());
    // Turning back from page 1 wraps round to 3 instead of stopping at 0.
    album->turnPage(-1);  // from the first double page to the last
    EXPECT_EQ(album->index_page, 3);
    EXPECT_TRUE(photo(11)->isVisible());
    EXPECT_FALSE(photo(1)->isVisible());
    // Each double page has two page numbers, so the left one of the third is 2 * 3 - 1 = 5.
    EXPECT_EQ(album->labelPageLeft->getString(), "5.");
    album->showPhotoDetail(2);
    ASSERT_TRUE(album->detail());
    EXPECT_EQ(labelOf(album->detail(), "story"), app::Language::getLocalString("Album_0002"));
    notebook->onClose();
    advance(0.5f);

    // Back from photo 3's won album level: its reward is claimed without a tap.
    params.set("level", 3);
    notebook = std::dynamic_pointer_cast<app::ExtraFunctionPanel>(scene->getUI()->popNoteBook(params));
    ASSERT_TRUE(notebook);
    notebook->showAlbumLayer();
    ASSERT_TRUE(playUntil([] { return app::AdministrateFrame::getInstance()->hadBox("GetGiftPanel"); }));
    // The notebook gives way to the gift box instead of staying open beneath it.
    EXPECT_FALSE(open("ExtraFunctionPanel")) << "the gift box stands in its place";
    EXPECT_TRUE(user.getAlbumGiftList()["900003"]);
    auto gift = findNode<app::GetGiftPanel>(scene->getMapUiNode());
    ASSERT_TRUE(gift);
    // The one pending return leads back to the notebook and still carries `isFromAlbum`, so
    // closing the gift box brings the player back to where the claim began.
    ASSERT_EQ(gift->closeParams.length(), 1u);
    EXPECT_EQ(gift->closeParams.get(1.0).get(1.0).asString(), "ExtraFunctionPanel");
    EXPECT_TRUE(gift->closeParams.get(1.0).get(2.0).get("isFromAlbum").asBool());
}

}  // namespace
