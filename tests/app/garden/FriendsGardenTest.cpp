// Friends' gardens end to end: the real garden scene on the fixture chapter,
// its friends strip built past its stop, the friend list fetched from the
// stand-in game server (its seeded friends, gardens on the fixture's quests),
// the visit behind the iris wipe on the virtual clock, the banish-pig game
// played to its end, the two home buttons, and the visits that fail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AdministrateFrame.h"
#include "app/common/ui/UIButton.h"
#include "app/data/FriendsData.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/data/GardenFriendsData.h"
#include "app/garden/event/banishpig/Balloon.h"
#include "app/garden/event/banishpig/BanishPigLayer.h"
#include "app/garden/event/banishpig/FlyingPig.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/ui/TableView.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"

namespace {

using app::GardenFriendsPanel;
using engine::Value;

// Plays visits to friends' gardens through the scene, with taps on its own buttons and cells. The
// fixture seeds the server with dirty-shop friends and writes a save whose shop is clean, so the
// elements standing in the scene tell whose garden is shown. A test first calls fetchFriends, then
// enter, which builds the strip from the fetched list, then openStrip and visit. Cells count from
// 0, while the saved friend list and the seeded ids count from 1: cell 3 is standin-friend-4.
// Server answers are waited for with pumpUntil, and animations are stepped with advance.
constexpr int SEEDED = 7;

class FriendsGardenTest : public testing_support::NetworkTest {
protected:
    // Builds the friends from one common row, changing just the id, the customer id and the name:
    // the first is standin-friend-1 with customer 901, the seventh standin-friend-7 with 907.
    void configureServer(devserver::GameServerOptions& options) override {
        Value seeds = Value::array();
        for (int i = 1; i <= SEEDED; ++i) {
            Value f = Value::parseJsonOrThrow(R"({"birds": [], "ico": 3, "new_level": 12, "stars": 20})");
            f.set("uuid", "standin-friend-" + std::to_string(i));
            f.set("customerId", 900 + i);
            f.set("username", "Friend" + std::to_string(i));
            // Every friend's shop is still dirty; the player's is clean.
            f.set("quests", Value::parseJsonOrThrow(R"([{"questId": "ch1_shop", "step": "step_init_0", "state": "init"}])"));
            seeds.push(std::move(f));
        }
        options.seedFriends = seeds;
    }
    // The quest save has to be on disk before enter builds the garden, which is why it is written
    // here and not in the tests.
    void SetUp() override {
        NetworkTest::SetUp();
        garden = garden_test::useFixtureGarden(game());
        ASSERT_TRUE(registerPlayer());
        // The stream is a temporary, so the save is flushed and closed at the end of this
        // statement.
        std::ofstream(writable(app::GardenManager::QUEST_SAVE)) << R"({
            "ch1_setup": {"state": "init"},
            "ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1},
            "ch1_decor": {"state": "complete", "step": "opt_b", "initStoryPlay": 1},
            "ch1_sign": {"state": "init", "initStoryPlay": 1},
            "ch1_timed": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1}})";
        // The pigs are dealt at random. A fixed seed deals them to the same friends on each run.
        app::GardenFriendsData::getInstance().random().setFixedSeed(3);
    }

    /// The friend list from the stand-in; true when it came.
    bool fetchFriends() {
        // A wait that runs out and an answer that reports failure both come back as false.
        bool done = false, ok = false;
        app::FriendsData::updateFriendsData(true, [&](bool success) { done = true, ok = success; });
        return pumpUntil([&] { return done; }) && ok;
    }
    /// Into the garden, the strip and the secondary interface built past their stops, the
    /// friends button in.
    std::shared_ptr<app::GardenScene> enter() {
        // Checked with EXPECT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value. Callers assert on the returned scene instead, which is null if the
        // garden did not come up.
        EXPECT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
        advance(3.f);
        auto scene = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
        if (!scene) return nullptr;
        // The entry's own boxes (a new player's stage box) close first.
        auto* popups = app::AdministrateFrame::getInstance();
        // A box can hang from the map interface or from the scene itself, so both are tried for
        // the front one. The ten rounds keep a box with some other parent from looping for ever;
        // the check below then fails.
        for (int i = 0; i < 10 && !popups->getTab().empty(); ++i) {
            const std::string top = popups->getTab().front();
            for (const engine::Node::Ptr& parent : {scene->getMapUiNode(), engine::Node::Ptr(scene)})
                if (parent && parent->getChildByName(top)) popups->removeBox(top, parent);
        }
        EXPECT_TRUE(popups->getTab().empty());
        scene->getFriendsPanelLayer()->initPastStop();
        scene->getUILayer()->build();
        scene->getUILayer()->moveFriendBtn(true);
        advance(1.5f);  // the button takes taps 1 s after it is built
        return scene;
    }
    // Null when no such character stands in the scene. The tests use reza this way: present in the
    // own garden, absent in a friend's.
    static std::shared_ptr<testing_support::FakeCharacter> character(const std::string& id) {
        return std::dynamic_pointer_cast<testing_support::FakeCharacter>(app::ElementManager::getInstance()->getElement(id));
    }
    static GardenFriendsPanel& strip(app::GardenScene& scene) { return *scene.getFriendsPanelLayer(); }
    /// The friends button's tap, and the strip's slide up.
    void openStrip(app::GardenScene& scene) {
        // A failed ASSERT here leaves this helper but not the calling test, which carries on with
        // the failure recorded.
        ASSERT_TRUE(testing_support::tapNode(*scene.getUILayer()->friendListBtn()->getMenuItem()));
        advance(0.3f);
        ASSERT_TRUE(strip(scene).clickNode());
        ASSERT_TRUE(strip(scene).clickNode()->isVisible());
    }
    // The content node inside the table's cell, counted from 0, or null when the table holds no
    // cell at that index.
    static engine::Node::Ptr cellContent(GardenFriendsPanel& panel, int idx) {
        auto cell = panel.tableView()->cellAtIndex(static_cast<size_t>(idx));
        return cell ? cell->getChildByTag(GardenFriendsPanel::USER_CELLTAG) : nullptr;
    }
    // Taps the cell's background like a finger would, so the table's own touch handling is covered
    // too. False means there was no cell or the tap was not taken.
    bool tapCell(GardenFriendsPanel& panel, int idx) {
        auto content = cellContent(panel, idx);
        return content && testing_support::tapNode(*content->getChildByName("cellBg"));
    }
    /// A friend's cell tapped, the answer waited for and the wipe run to its end.
    void visit(app::GardenScene& scene, int idx) {
        // The 2.1 s cover the whole wipe: about 0.5 s to close, 0.5 s held and 0.5 s to reopen
        // make 1.5 s, and the strip's slide back up follows.
        ASSERT_TRUE(tapCell(strip(scene), idx));
        ASSERT_TRUE(pumpUntil([&] { return !strip(scene).isVisitPending(); }));
        advance(2.1f);
    }
    // Null when the scene holds no event layer or one of another type, so callers test it before
    // use.
    static std::shared_ptr<app::BanishPigLayer> pigGame(app::GardenScene& scene) {
        return std::dynamic_pointer_cast<app::BanishPigLayer>(scene.friendGardenEventLayer);
    }
    /// The list position (from 0) of the first friend with pigs.
    static int firstWithPigs() {
        // The list counts from 1 and the result from 0, ready for tapCell: pigs first found at
        // entry 3 give 2. Without pigs anywhere the result is -1.
        const Value list = app::UserData::getInstance().getFriendsData();
        for (size_t i = 1; i <= list.length(); ++i) {
            const Value& c = list.get(static_cast<double>(i)).get("banishPigCfg");
            if (c.get("littleNum").asNumber() + c.get("bigNum").asNumber() > 0) return static_cast<int>(i) - 1;
        }
        return -1;
    }
    /// Pops every balloon of every pig, as a player would, until the game ends.
    void banishEveryPig(app::BanishPigLayer& layer) {
        // One balloon is popped per round, and the layer leaving its parent marks the end of the
        // game. After 200 rounds the loop gives up, so the caller has to check that the layer is
        // really gone.
        for (int round = 0; round < 200 && layer.getParent(); ++round) {
            bool hit = false;
            for (const auto& child : layer.getChildren()) {
                auto pig = std::dynamic_pointer_cast<app::FlyingPig>(child);
                if (!pig || pig->isFalling()) continue;
                // Each balloon that is not yet popping overwrites the one before, which leaves the
                // last such child of the pig.
                std::shared_ptr<app::Balloon> top;
                for (const auto& b : pig->getChildren())
                    if (auto balloon = std::dynamic_pointer_cast<app::Balloon>(b); balloon && !balloon->isPopping()) top = balloon;
                if (!top) continue;
                // The balloon's bounds sit at a vertical offset from its own origin, so that point
                // is turned into world coordinates for the tap.
                testing_support::tapPoint(top->convertToWorldSpace({0.f, top->boundPosOffsetY}));
                hit = true;
                // A tap can remove balloons, pigs or the whole layer, so the lists being walked
                // are not used after it; the next round reads them afresh.
                break;
            }
            // A short wait follows a pop; with nothing to hit, a full second lets falling pigs
            // leave or others come within reach.
            advance(hit ? 0.3f : 1.f);
        }
    }
    // Read as binary so that two texts compare byte for byte. A file that is not there reads as
    // empty.
    [[nodiscard]] std::string fileText(const char* name) const {
        std::ifstream in(writable(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::shared_ptr<app::GardenManager> garden;
};

// Compares the strip with the saved record: a cell's dot must show exactly when that friend's two
// pig counts add up to more than zero. The second half swaps the saved list to try other lengths.
TEST_F(FriendsGardenTest, TheStripListsTheFetchedFriendsWithPlaceholdersAndDotsOnTheDealtOnes) {
    ASSERT_TRUE(fetchFriends());
    auto scene = enter();
    ASSERT_TRUE(scene);
    openStrip(*scene);
    GardenFriendsPanel& panel = strip(*scene);
    EXPECT_EQ(panel.cellCount(), 8) << "7 friends: 8 cells";
    EXPECT_EQ(panel.tableView()->getNumberOfCells(), 8u);
    const Value saved = record().getFriendsData();
    ASSERT_EQ(saved.length(), 7u);
    int dots = 0;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        auto content = cellContent(panel, i);
        ASSERT_TRUE(content);
        const Value& counts = saved.get(static_cast<double>(i + 1)).get("banishPigCfg");
        const bool pigs = counts.get("littleNum").asNumber() + counts.get("bigNum").asNumber() > 0;
        EXPECT_EQ(content->getChildByTag(GardenFriendsPanel::DOT_TAG)->isVisible(), pigs);
        dots += pigs;
    }
    EXPECT_EQ(dots, 2) << "7 friends: two are dealt pigs";
    EXPECT_FALSE(cellContent(panel, 7)->getChildByTag(GardenFriendsPanel::DOT_TAG)) << "a placeholder";

    // The test button opens the invite box while the friends fit it.
    auto* popups = app::AdministrateFrame::getInstance();
    const char* invite = "app.common.popupview.InviteFriendPanel";
    struct Case {
        int friends;
        int cells;
        bool invites;
    };
    // Together with the seven friends above, these fit one cell more than there are friends but no
    // fewer than eight: 0 gives 8, 7 gives 8, 8 gives 9 and 26 gives 27.
    for (const Case& c : {Case{8, 9, true}, Case{0, 8, true}, Case{26, 27, false}}) {
        SCOPED_TRACE(c.friends);
        // The list is the first friend repeated, since just its length matters here.
        Value list = Value::array();
        for (int i = 0; i < c.friends; ++i) list.push(saved.get(1.0));
        record().setFriendsData(list);
        // A new panel per case, built after the record is changed, so that its cells and its
        // button follow the new list.
        auto fresh = GardenFriendsPanel::create(*scene);
        scene->addChild(fresh, 100);
        fresh->initPastStop();
        fresh->showFriendList();
        EXPECT_EQ(fresh->cellCount(), c.cells);
        fresh->addtestbtn();
        advance(0.3f);
        ASSERT_TRUE(testing_support::tapNode(*std::dynamic_pointer_cast<app::UIButton>(fresh->getChildByName("testBtn"))->getMenuItem()));
        EXPECT_EQ(popups->hadBox(invite), c.invites);
        // The box hangs from this panel, so it is closed before the panel is taken away; otherwise
        // the next case would still find it open.
        if (popups->hadBox(invite)) popups->removeBox(invite, fresh);
        fresh->removeFromParent();
    }
}

// Follows one visit from tap to return, stepping the clock in small parts to check what is on
// screen at each stage of the wipe.
TEST_F(FriendsGardenTest, AVisitShowsTheFriendsGardenAndItsPigsAreBanishedForGood) {
    ASSERT_TRUE(fetchFriends());
    auto scene = enter();
    ASSERT_TRUE(scene);
    // Both save files are kept as text to compare at the end: a friend's garden written over the
    // player's own would show there.
    const std::string ownQuests = fileText(app::GardenManager::QUEST_SAVE);
    const std::string ownBirds = fileText(app::GardenManager::BIRD_SAVE);
    const double goldOnServer = server->userRecord(UUID)->get("userInfo").get("silver_coin").asNumber();
    openStrip(*scene);
    GardenFriendsPanel& panel = strip(*scene);
    const int friendIdx = firstWithPigs();
    ASSERT_GE(friendIdx, 0);
    // Read before the game starts, because banishing the pigs brings these saved counts down to
    // zero.
    const Value counts = record().getFriendsData().get(static_cast<double>(friendIdx + 1)).get("banishPigCfg");
    const int pigs = static_cast<int>(counts.get("littleNum").asNumber() + counts.get("bigNum").asNumber());

    ASSERT_TRUE(tapCell(panel, friendIdx));
    EXPECT_TRUE(scene->getChildByName(app::GardenScene::WAIT_LAYER)) << "the wait overlay while it is fetched";
    EXPECT_EQ(panel.curSelectedIdx(), friendIdx);
    EXPECT_EQ(panel.prevSelectedIdx(), friendIdx) << "at once, before the answer";
    ASSERT_TRUE(pumpUntil([&] { return !panel.isVisitPending(); }));
    EXPECT_FALSE(scene->getChildByName(app::GardenScene::WAIT_LAYER));
    auto wipe = scene->getChildByName("friendVisitWipe");
    ASSERT_TRUE(wipe);
    EXPECT_EQ(wipe->getLocalZOrder(), GardenFriendsPanel::Z_VISIT_WIPE);
    EXPECT_FALSE(panel.canTouchCell());
    // The garden is swapped at about 0.5 s, when the iris is shut, so the checks stand on either
    // side of it: at 0.45 s and at 0.55 s.
    advance(0.45f);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "") << "still the own garden until the iris has closed";
    advance(0.1f);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "standin-friend-" + std::to_string(friendIdx + 1));
    EXPECT_FALSE(character("reza")) << "no characters in a friend's garden";
    // The seeded quest is at init, which puts e_dirt in the scene; the player's own finished shop
    // has e_clean.
    EXPECT_TRUE(app::ElementManager::getInstance()->getElement("e_dirt")) << "the friend's shop is dirty";
    EXPECT_FALSE(scene->getUI()->bookNoteBtn()->isVisible()) << "the HUD is hidden";
    auto* ui = scene->getUILayer().get();
    EXPECT_TRUE(ui->friendAvatarPanel()->isVisible());
    EXPECT_EQ(ui->friendNickName()->getString(), "Frien...") << "the name, cut to five characters";
    // The level shown is one below the seeded new_level of 12.
    EXPECT_EQ(ui->friendLevelLab()->getString(), "LV.11");
    EXPECT_FALSE(scene->ownWorld().quests()->isCheckingTimeQuests()) << "the own garden rests";
    // That makes 1.45 s since the wipe began, just short of its 1.5 s; the next step reaches 1.65
    // s.
    advance(0.9f);
    EXPECT_TRUE(scene->getChildByName("friendVisitWipe")) << "held 0.5 s, then 0.5 s to reopen";
    advance(0.2f);
    EXPECT_FALSE(scene->getChildByName("friendVisitWipe"));
    advance(0.3f);
    EXPECT_TRUE(panel.canTouchCell());
    EXPECT_TRUE(panel.clickNode()->isVisible()) << "the strip is up again";

    auto game = pigGame(*scene);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getFlyingPigCount(), pigs);
    banishEveryPig(*game);
    ASSERT_FALSE(game->getParent()) << "every pig banished, the game ends";
    EXPECT_FALSE(scene->friendGardenEventLayer);
    EXPECT_FALSE(cellContent(panel, friendIdx)->getChildByTag(GardenFriendsPanel::DOT_TAG)->isVisible());
    // One reward request goes out per pig, not one for the game, and they arrive over the network,
    // hence the wait.
    EXPECT_TRUE(pumpUntil([&] { return server->receivedActions("family/reward").size() == static_cast<size_t>(pigs); }));
    advance(0.5f);
    EXPECT_GT(server->userRecord(UUID)->get("userInfo").get("silver_coin").asNumber(), goldOnServer)
        << "the rewards are the stand-in's";
    auto stored = storedRecord();
    ASSERT_TRUE(stored);
    const Value& kept = stored->get("friendsData").get(static_cast<double>(friendIdx + 1)).get("banishPigCfg");
    EXPECT_EQ(kept.get("littleNum").asNumber() + kept.get("bigNum").asNumber(), 0) << "saved: a restart keeps them off";
    EXPECT_TRUE(server->receivedActions("family/update").empty()) << "nothing of a friend's garden is sent";

    // The strip's home button: back to the own garden as it was.
    ASSERT_TRUE(testing_support::tapNode(*panel.panelHomeBtn()->getMenuItem()));
    EXPECT_TRUE(scene->getChildByName("friendHomeWipe"));
    // An index of -1 stands for the own garden. Both indices are back there while the wipe has
    // just begun, as they moved at once on the way in.
    EXPECT_EQ(panel.curSelectedIdx(), -1);
    EXPECT_EQ(panel.prevSelectedIdx(), -1);
    advance(2.1f);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "");
    EXPECT_TRUE(character("reza"));
    EXPECT_TRUE(app::ElementManager::getInstance()->getElement("e_clean"));
    EXPECT_TRUE(scene->getUI()->bookNoteBtn()->isVisible());
    EXPECT_FALSE(ui->friendAvatarPanel()->isVisible()) << "no friend's name over the own garden";
    EXPECT_TRUE(ui->friendListBtn()->isVisible()) << "the friends button slid back in";
    EXPECT_TRUE(scene->ownWorld().quests()->isCheckingTimeQuests());
    ASSERT_TRUE(character("reza"));
    // Exactly one: the check on coming home was neither left out nor run twice.
    EXPECT_EQ(character("reza")->randomActions, 1) << "the trigger check ran again";
    EXPECT_EQ(fileText(app::GardenManager::QUEST_SAVE), ownQuests);
    EXPECT_EQ(fileText(app::GardenManager::BIRD_SAVE), ownBirds);
}

// Walks through the ways between gardens in one session, so each step starts from the state the
// one before left: home, friend 4, friend 6 and home again.
TEST_F(FriendsGardenTest, CellsAndHomeButtonsGoWhereAPlayerExpects) {
    ASSERT_TRUE(fetchFriends());
    auto scene = enter();
    ASSERT_TRUE(scene);
    openStrip(*scene);
    GardenFriendsPanel& panel = strip(*scene);
    auto* ui = scene->getUILayer().get();

    // The home button in the own garden only collapses the strip.
    ASSERT_TRUE(testing_support::tapNode(*panel.panelHomeBtn()->getMenuItem()));
    // There is no garden to go back from, so no wipe may start.
    EXPECT_FALSE(scene->getChildByName("friendHomeWipe"));
    advance(0.3f);
    EXPECT_FALSE(panel.clickNode()->isVisible());
    EXPECT_TRUE(ui->friendListBtn()->isVisible());
    EXPECT_FALSE(panel.btnBackHome()->isVisible()) << "no back-home button in the own garden";

    // Taps during a slide are ignored.
    ui->showFriendPanel();
    advance(0.05f);
    // Called directly, 0.05 s into the slide, so it is the panel's own guard that has to turn the
    // touch away, whatever the touch handling would do.
    panel.onCellTouched(3);
    EXPECT_EQ(panel.curSelectedIdx(), -1);
    EXPECT_FALSE(scene->getChildByName(app::GardenScene::WAIT_LAYER));
    // Lets the slide finish; the visit below would otherwise have its tap ignored as well.
    advance(0.3f);

    visit(*scene, 3);
    ASSERT_EQ(scene->getGardenOwnerUUID(), "standin-friend-4");
    // Whether this friend has pigs depends on the deal, so the game may be absent. If there is
    // one, it is taken off before the tapping goes on.
    if (auto game = pigGame(*scene)) game->removeFromParent();
    // The cell of the garden shown collapses the strip; the back-home button comes in.
    ASSERT_TRUE(tapCell(panel, 3));
    advance(0.3f);
    EXPECT_FALSE(scene->getChildByName(app::GardenScene::WAIT_LAYER));
    EXPECT_FALSE(panel.clickNode()->isVisible());
    EXPECT_TRUE(panel.btnBackHome()->isVisible());
    EXPECT_TRUE(ui->friendListBtn()->isVisible());

    // Another friend straight from a friend's garden.
    openStrip(*scene);
    EXPECT_FALSE(panel.btnBackHome()->isVisible());
    visit(*scene, 5);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "standin-friend-6");
    // This index counts from 1, unlike the panel's: cell 5 is 6 here, matching standin-friend-6.
    EXPECT_EQ(ui->selectedFriendGardenIdx(), 6);
    EXPECT_FALSE(character("reza"));
    EXPECT_EQ(ui->friendNickName()->getString(), "Frien...");

    // The back-home button, with the strip down.
    if (auto game = pigGame(*scene)) game->removeFromParent();
    // The strip is up after a visit, and touching the cell of the garden on show brings it down,
    // which is what makes the back-home button appear.
    ASSERT_TRUE(tapCell(panel, 5));
    advance(0.3f);
    ASSERT_TRUE(testing_support::tapNode(*panel.btnBackHome()->getMenuItem()));
    ASSERT_TRUE(scene->getChildByName("friendHomeWipe"));
    EXPECT_EQ(scene->getChildByName("friendHomeWipe")->getLocalZOrder(), GardenFriendsPanel::Z_HOME_WIPE);
    advance(2.1f);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "");
    EXPECT_TRUE(character("reza"));
    EXPECT_FALSE(panel.btnBackHome()->isVisible());
    EXPECT_TRUE(ui->friendListBtn()->isVisible());
    // Compares addresses: the scene has to show the player's own world itself, not another one
    // with the same content.
    EXPECT_EQ(&scene->world(), &scene->ownWorld());
}

// Fails a visit in three ways: offline, by a refused request and by silence. A tap selects the new
// cell before the answer comes, so a failure has to put both indices back.
TEST_F(FriendsGardenTest, AFailedVisitLeavesThePlayerWhereTheyWereWithTheSelectionAsItWas) {
    ASSERT_TRUE(fetchFriends());
    auto scene = enter();
    ASSERT_TRUE(scene);
    openStrip(*scene);
    GardenFriendsPanel& panel = strip(*scene);
    auto* popups = app::AdministrateFrame::getInstance();
    // Asserts that the warning is up before closing it, so each use also checks that the player
    // was told of the failure.
    auto closeWarning = [&] {
        ASSERT_TRUE(popups->hadBox("NetworkWarnning"));
        popups->removeBox("NetworkWarnning", scene);
        advance(0.5f);
    };
    // Takes the selection from before the tap. From home that is -1 and -1; in friend 2's garden
    // it is 1 and 1, though the tap on cell 4 had already moved it.
    auto expectStayed = [&](int cur, int prev) {
        EXPECT_FALSE(scene->getChildByName(app::GardenScene::WAIT_LAYER));
        EXPECT_FALSE(scene->getChildByName("friendVisitWipe"));
        EXPECT_EQ(panel.curSelectedIdx(), cur);
        EXPECT_EQ(panel.prevSelectedIdx(), prev);
        EXPECT_TRUE(panel.canTouchCell());
    };

    // Offline, with no garden of that friend cached.
    setOnline(false);
    ASSERT_TRUE(tapCell(panel, 2));
    ASSERT_TRUE(pumpUntil([&] { return !panel.isVisitPending(); }));
    expectStayed(-1, -1);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "");
    EXPECT_TRUE(character("reza"));
    closeWarning();
    setOnline(true);

    // A refused request, from a friend's garden: the player stays in that garden.
    visit(*scene, 1);
    ASSERT_EQ(scene->getGardenOwnerUUID(), "standin-friend-2");
    if (auto game = pigGame(*scene)) game->removeFromParent();
    // Bound to the one command that fetches a garden, so other requests are not hit by the fault.
    server->addFault(devserver::Fault::httpStatus(500).forCommand("family/getInfo"));
    ASSERT_TRUE(tapCell(panel, 4));
    ASSERT_TRUE(pumpUntil([&] { return !panel.isVisitPending(); }));
    expectStayed(1, 1);
    EXPECT_EQ(scene->getGardenOwnerUUID(), "standin-friend-2");
    // Entry 5 of the list is cell 4, the friend whose request was refused.
    EXPECT_TRUE(record().getFriendsData().get(5.0).get("gardenInfo").isNil()) << "a failure caches nothing";
    closeWarning();

    // A request that never answers: the overlay goes with the time-out.
    auto silent = std::make_shared<testing_support::FakeGameServer>();
    // Takes both callbacks and drops them, so neither success nor failure is ever reported and the
    // panel's own time-out must end the visit.
    silent->onPullAllGardenData = [](const std::string&, auto, auto) {};
    // The seams in use are copied and one of them is swapped, which leaves the others as they
    // were.
    auto seams = game().seams();
    seams.gameServer = silent;
    game().plugSeams(seams);
    ASSERT_TRUE(tapCell(panel, 6));
    EXPECT_TRUE(panel.isVisitPending());
    // Stops one second short of the time-out, where the overlay must still be up; the 1.5 s that
    // follow end half a second past it.
    advance(static_cast<float>(GardenFriendsPanel::VISIT_TIMEOUT_SEC) - 1.f, 0.5f);
    EXPECT_TRUE(scene->getChildByName(app::GardenScene::WAIT_LAYER));
    advance(1.5f, 0.5f);
    // The player is still in friend 2's garden from the earlier visit, hence cell 1 and not -1.
    expectStayed(1, 1);
    EXPECT_TRUE(popups->hadBox("NetworkWarnning"));
}

}  // namespace
