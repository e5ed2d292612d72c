// The title scene against the stand-in servers and the SDK stand-in: its
// three chains (registration, the user record, the hot update) meeting in one
// sign-in button in either order, pass mode and the offline road, the
// service-closed notice, the skip button, and the way into the garden.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/StartAndUpdateScene.h"
#include "app/StartScreenParts.h"
#include "app/common/popupview/ForceUpdateBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/garden/GardenManager.h"
#include "app/data/SyncCommand.h"
#include "app/strel/StrelController.h"
#include "app/strel/StrelLoginBtn.h"
#include "app/strel/StrelLoginTip.h"
#include "app/utils/VelkLabelTTF.h"
#include "devserver/SeedFriends.h"
#include "devserver/StandIn.h"
#include "engine/io/HttpClient.h"
#include "tests/app/strel/StrelTestFixture.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"

using app::LoadingScene;
using app::StartAndUpdateScene;
using devserver::Fault;
using engine::Value;

namespace {

/// A loopback port that accepts connections and never answers: a download that stalls.
class SilentPort {
public:
    SilentPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 4) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(m_fd); }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/a.zip"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class StartAndUpdateSceneTest : public testing_support::StrelTest {
protected:
    void SetUp() override {
        StrelTest::SetUp();
        app::Game::Seams seams = game().seams();
        seams.gardenModel = std::make_shared<app::GardenManager>();
        game().plugSeams(std::move(seams));
        // The switches load nothing here; the garden is a stand-in that counts its builds.
        LoadingScene::setSceneProfiles({{LoadingScene::START_SCENE, {}}, {LoadingScene::GARDEN_SCENE, {}}});
        app::gameState().IsOpenCompressETC = false;
        game().modules().replaceScene(LoadingScene::GARDEN_SCENE, [this](const Value&) {
            ++gardenScenesMade;
            return engine::Scene::create();
        });
    }
    void TearDown() override {
        title.reset();
        StrelTest::TearDown();
    }

    /// A registered player: cloud account, game-server account, zone.
    void registered() {
        registerDevice();
        ASSERT_TRUE(registerPlayer());
    }
    /// A new title scene runs.
    void showTitle() {
        title = StartAndUpdateScene::create();
        director->replaceScene(title);
        step(0.f);
    }
    [[nodiscard]] bool buttonShown() const { return title->loginButton() != nullptr; }
    [[nodiscard]] int loginButtons() const {
        int n = 0;
        for (const auto& child : title->getChildren())
            if (child->getName() == StartAndUpdateScene::LOGIN_BUTTON_NAME) ++n;
        return n;
    }
    [[nodiscard]] bool updateEnded() const { return title->update() && title->update()->isEnded(); }
    /// Waits for the sign-in that the button starts by itself.
    bool signedIn() {
        return pumpUntil([&] { return buttonShown() && title->loginButton()->logoutBtn != nullptr; });
    }
    static int actionsReceived(devserver::GameServer& s, const std::string& command) {
        return static_cast<int>(s.receivedActions(command).size());
    }

    std::shared_ptr<StartAndUpdateScene> title;
    int gardenScenesMade = 0;
};

TEST_F(StartAndUpdateSceneTest, TheButtonWaitsForTheUserRecordAndTheUpdateInEitherOrder) {
    registered();
    // The update's record comes late: the user record is in, but no button until the update ends.
    server->addFault(Fault::delay(0.6).forCommand("hotupdate/update"));
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return title->hadUpdateInfo(); }));
    EXPECT_FALSE(updateEnded());
    EXPECT_FALSE(buttonShown());
    ASSERT_TRUE(pumpUntil([&] { return updateEnded(); }));
    EXPECT_TRUE(buttonShown());
    EXPECT_TRUE(app::network::Synchronizer::getInstance().hasSchedule()) << "the queue runner runs";
    ASSERT_TRUE(signedIn());  // the sign-in's own chain is over before the next title

    // The other order: the user record comes late. Requests go out one at a time, so the
    // update's record must go out before the login: behind a zone look-up (a "v1" zone is
    // looked up first) that takes its time.
    record().setZoneServer(server->url("/zone/v1").substr(std::string("http://").size()));
    server->addFault(Fault::delay(0.3).forCommand("global/getServer"));
    server->addFault(Fault::delay(0.6).forCommand("user/initialize"));
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return updateEnded(); }));
    EXPECT_FALSE(title->hadUpdateInfo());
    EXPECT_FALSE(buttonShown());
    ASSERT_TRUE(pumpUntil([&] { return title->hadUpdateInfo(); }));
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(loginButtons(), 1);
    EXPECT_FALSE(title->passNet());
}

TEST_F(StartAndUpdateSceneTest, ThreeFailedUserRecordsLeadToPassModeWithOneButton) {
    registered();
    const int before = actionsReceived(*server, "user/initialize");
    server->addFault(Fault::httpStatus(500).forCommand("user/initialize").times(3));
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return title->passNet() && updateEnded(); }));
    for (int i = 0; i < 30; ++i) step(0.f);
    EXPECT_EQ(actionsReceived(*server, "user/initialize") - before, 3);
    EXPECT_FALSE(title->initTryTimes().has_value());
    EXPECT_EQ(loginButtons(), 1);
}

TEST_F(StartAndUpdateSceneTest, PassModeAndTheOfflineRoadShowTheButtonAtOnce) {
    registered();
    record().setLogoutSign(true);
    const int logins = actionsReceived(*server, "user/initialize");
    showTitle();
    EXPECT_TRUE(title->passNet());
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(title->update(), nullptr) << "no hot update in pass mode";
    ASSERT_TRUE(signedIn());  // the button's own sign-in still runs
    EXPECT_TRUE(server->receivedCloud("hotupdate/update").empty());
    EXPECT_FALSE(title->hadUpdateInfo());
    EXPECT_EQ(actionsReceived(*server, "user/initialize"), logins) << "no user record in pass mode";

    record().setLogoutSign(false);
    record().setGameUUID("");
    engine::HttpClient::setReachabilityOverride(false);
    showTitle();
    EXPECT_TRUE(buttonShown());
    EXPECT_TRUE(record().getNoGameAccountMode());
    EXPECT_FALSE(title->statusLabel()->isVisible());
}

TEST_F(StartAndUpdateSceneTest, TheOfflineRoadTakesUpUnlimitedLivesAsTheClockLeftThem) {
    registered();
    engine::HttpClient::setReachabilityOverride(false);
    // Never started: the clock reads as used up.
    record().clearUnlimitTime();
    showTitle();
    EXPECT_EQ(record().getGameUnlimitElapseTime(), record().getGameUmlimitTime());
    EXPECT_FALSE(record().isGameInUnlimitTime());

    // A grant with 3000 s left, its tick stopped as in a new process: the title starts it again.
    record().clearUnlimitTime();
    record().startUnlimitTimeTick(3000);
    record().unscheduleUnlimtTime();
    now += 100;
    showTitle();
    EXPECT_TRUE(record().isGameInUnlimitTime());
    advance(1.f, 0.5f);
    EXPECT_NEAR(record().getWirelessEndTime(), 2900, 1) << "the clock runs on";
    now += 2901;
    advance(1.f, 0.5f);
    EXPECT_FALSE(record().isGameInUnlimitTime());

    // Run out: it stays so, and no title starts it again.
    showTitle();
    EXPECT_FALSE(record().isGameInUnlimitTime());
    EXPECT_EQ(record().getGameUnlimitElapseTime(), record().getGameUmlimitTime());
}

TEST_F(StartAndUpdateSceneTest, OnlyTheStandInTheGameStartedIsSignedInToAndWithoutOneTheQueueWaits) {
    // Another process holds the stand-in's port: the fixture's server, which this game
    // neither started nor was configured for.
    auto& config = velk::GameConfig::getInstance();
    for (const char* key : {"servers.test.center", "servers.test.log", "servers.test.cloud"})
        ASSERT_FALSE(config.setOverride(key, ""));
    ASSERT_FALSE(config.setOverride("servers.standInPort", std::to_string(server->port())));
    auto standIn = devserver::startConfiguredStandIn();
    ASSERT_TRUE(standIn);
    ASSERT_NE(standIn->port(), server->port());

    // A fresh install registers, signs in and plays against its own stand-in.
    record().setGameUUID("");
    restart(standIn->port());
    showTitle();
    ASSERT_TRUE(signedIn());
    EXPECT_FALSE(title->passNet());
    EXPECT_TRUE(record().getRegSign());
    // The player, beside the stand-in's seeded friends.
    EXPECT_EQ(standIn->accountCount(), 1 + static_cast<int64_t>(devserver::builtInSeedFriends().length()));

    // A start without a server: played without one, the queued result waits.
    record().addSyncCommand(app::SyncCommand::createLevelUpdateCommand(1, 5, 500, 3, Value::table(), Value::table(),
                                                                       Value::table(), Value::table()));
    restart(std::nullopt);
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return buttonShown() && title->passNet(); }));
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);

    // A later start with the stand-in signs in again and sends the queue.
    restart(standIn->port());
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return buttonShown() && title->hadUpdateInfo(); }));
    EXPECT_FALSE(title->passNet());
    EXPECT_EQ(record().getSyncCommandList().size(), 0u);
    EXPECT_EQ(standIn->levelResults().size(), 1u);
    EXPECT_TRUE(server->received().empty()) << "nothing ever went to the port's other holder";
}

TEST_F(StartAndUpdateSceneTest, AFreshInstallRegistersOnBothServersThenUpdates) {
    record().setGameUUID("");
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return buttonShown(); }));
    EXPECT_FALSE(record().getGameUUID().empty());
    EXPECT_TRUE(record().getRegSign());
    EXPECT_TRUE(updateEnded());
    EXPECT_FALSE(title->passNet());
}

TEST_F(StartAndUpdateSceneTest, RegistrationFailuresGoToPassModeWithoutAnUpdate) {
    // The cloud refuses: the menu at once, no update.
    record().setGameUUID("");
    server->addFault(Fault::httpStatus(500).forCommand("user/reg"));
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return buttonShown(); }));
    EXPECT_TRUE(title->passNet());
    EXPECT_EQ(title->update(), nullptr);

    // The game server's registration limit adds its notice.
    record().setGameUUID("");
    server->setRegistrationLimit(0);
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return buttonShown(); }));
    EXPECT_TRUE(title->passNet());
    EXPECT_EQ(title->update(), nullptr);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("TipBox"));
}

TEST_F(StartAndUpdateSceneTest, AStartWithoutTheServersSignsInOnceTheyAreBack) {
    record().setGameUUID("");
    app::GardenManager::setIsFirstEnterGarden(true);
    server->stop();
    showTitle();
    // The button's own sign-in fails: there is no account to bind, and none can be made.
    ASSERT_TRUE(pumpUntil([&] { return buttonShown() && title->loginButton()->connectBtn; }));
    advance(2.f, 0.1f);
    EXPECT_TRUE(title->passNet());
    EXPECT_FALSE(app::strel::StrelController::isLoggedIn() && title->loginButton()->logoutBtn);
    EXPECT_TRUE(record().getGameUUID().empty());

    // The title's own attempt (its registration, then the sign-in it leads to) has had its
    // answers: one still on its way when the servers come back would take the taps below.
    ASSERT_TRUE(drainReplies());
    ASSERT_TRUE(drainReplies());

    // The servers are back: the next sign-in registers the install first, then binds to it.
    ASSERT_TRUE(server->start());
    title->loginButton()->strelLogin();
    title->loginButton()->strelLogin();  // tapped twice
    ASSERT_TRUE(signedIn());
    EXPECT_FALSE(record().getGameUUID().empty());
    EXPECT_TRUE(record().getRegSign());
    EXPECT_EQ(server->accountCount(), 1) << "the install, registered once";
    title->enterGame();
    ASSERT_TRUE(pumpUntil([&] { return title->enterGardenScene(); })) << "the first entry's pull";
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("NetworkWarnning"));
}

TEST_F(StartAndUpdateSceneTest, AClosedServiceStopsAtItsNoticeBeforeAnyReply) {
    registered();
    record().setCloseServerSign(true);
    showTitle();
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("TipBox"));
    EXPECT_FALSE(title->statusLabel()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return title->hadUpdateInfo() && updateEnded(); }));
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(app::AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{"TipBox"});
}

TEST_F(StartAndUpdateSceneTest, TheSkipButtonEndsAStalledUpdate) {
    registered();
    SilentPort stalled;
    Value archive = Value::table();
    archive.set("type", "filePath");
    archive.set("value", stalled.url());
    archive.set("md5", std::string(32, 'b'));
    server->withCloudStore([&](devserver::CloudStore& store) {
        store.setUpdateRecord("", Value::list({Value::list({archive})}));
    });
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return title->hadUpdateInfo() && title->progressBar()->isVisible(); }));
    EXPECT_FALSE(buttonShown());
    advance(StartAndUpdateScene::SKIP_DELAY_SEC - 1.f, 0.5f);
    EXPECT_FALSE(title->skipButton()->isVisible());
    advance(1.5f, 0.5f);
    ASSERT_TRUE(title->skipButton()->isVisible());
    ASSERT_TRUE(title->skipButton()->activate());
    EXPECT_TRUE(buttonShown());
    EXPECT_FALSE(title->progressBar()->isVisible());
    EXPECT_EQ(title->progressLabel()->getString(), "100%");
}

TEST_F(StartAndUpdateSceneTest, ALeftLevelIsReportedAndAV1ZoneIsLookedUpFirst) {
    registered();
    record().setLevelCommand(12, 2, Value::array());
    record().setZoneServer(server->url("/zone/v1").substr(std::string("http://").size()));
    const int lookups = actionsReceived(*server, "global/getServer");
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return title->hadUpdateInfo(); }));
    EXPECT_EQ(actionsReceived(*server, "global/getServer"), lookups + 1);
    EXPECT_EQ(record().getLevelCommand().get("level").asNumber(), 0);
    ASSERT_TRUE(pumpUntil([&] { return !server->receivedActions("score/newLevelUpdate").empty(); }));
    const Value action = server->receivedActions("score/newLevelUpdate").front();
    EXPECT_EQ(action.get(2).asNumber(), 4);
    EXPECT_EQ(action.get(3).asNumber(), 12);
    EXPECT_EQ(action.get(8).get("difficult").asNumber(), 2);
}

TEST_F(StartAndUpdateSceneTest, TheFirstEntryPullsTheGardenAndOneTapSwitchesOnce) {
    registered();
    app::GardenManager::setIsFirstEnterGarden(true);
    showTitle();
    ASSERT_TRUE(signedIn());

    // The pull fails: the network warning, and the next tap pulls again.
    server->addFault(Fault::httpStatus(500).forCommand("family/getInfo"));
    title->enterGame();
    ASSERT_TRUE(pumpUntil([&] { return app::AdministrateFrame::getInstance()->hadBox("NetworkWarnning"); }));
    EXPECT_FALSE(title->enterGardenScene());

    title->enterGame();
    ASSERT_TRUE(pumpUntil([&] { return title->enterGardenScene(); }));
    title->enterGame();
    title->onPlay();
    advance(3.f, 0.1f);
    ASSERT_TRUE(pumpUntil([&] { return gardenScenesMade > 0; }));
    advance(1.f, 0.1f);
    EXPECT_EQ(gardenScenesMade, 1);
}

TEST_F(StartAndUpdateSceneTest, ADevelopmentRunWithTheGardenSwitchPressesTheButtonItself) {
    registered();
    app::GardenManager::setIsFirstEnterGarden(false);
    for (const char* key : {"switches.isDebugHotUpdate", "switches.gardenScene"})
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride(key, "true")) << key;
    showTitle();
    ASSERT_TRUE(signedIn());
    EXPECT_FALSE(title->enterGardenScene());
    advance(StartAndUpdateScene::ENTER_DELAY_SEC + 0.1f, 0.1f);  // the button presses itself
    EXPECT_TRUE(title->enterGardenScene());
    advance(3.f, 0.1f);
    ASSERT_TRUE(pumpUntil([&] { return gardenScenesMade > 0; }));
    EXPECT_EQ(gardenScenesMade, 1);
}

TEST_F(StartAndUpdateSceneTest, EnteringNeedsASignedInAccount) {
    registered();
    app::GardenManager::setIsFirstEnterGarden(false);
    velk::RODUZIVO::setLoginOutcome(velk::RODUZIVO::LoginOutcome::Cancel);
    auto cancelled = [] {
        int n = 0;
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            Value r = Value::parseJson(text).value;
            n += r.get("event_id").asString() == "20003" && r.get("login_state").asNumber() == 3;
        }
        return n;
    };
    showTitle();
    ASSERT_TRUE(pumpUntil([&] { return buttonShown() && cancelled() == 1; }));
    title->enterGame();
    ASSERT_TRUE(pumpUntil([&] { return cancelled() == 2; })) << "a sign-in, not an entry";
    EXPECT_EQ(velk::RODUZIVO::getRecord().loginRequests, 2);
    EXPECT_FALSE(title->enterGardenScene());
}

TEST_F(StartAndUpdateSceneTest, AForcedUpdateNoticeHidesTheButtonAndTheStatus) {
    registered();
    record().setLogoutSign(true);
    record().setCurrentScene(LoadingScene::START_SCENE);
    showTitle();
    ASSERT_TRUE(buttonShown());
    app::AdministrateFrame::getInstance()->newBox(app::ForceUpdateBox::NAME, title);
    EXPECT_FALSE(title->loginButton()->isVisible());
    EXPECT_FALSE(title->statusLabel()->isVisible());
}

TEST_F(StartAndUpdateSceneTest, TheBackKeyClosesThePopupFirstThenOffersToQuit) {
    registered();
    record().setLogoutSign(true);
    showTitle();
    ASSERT_TRUE(signedIn());
    // The sign-in's status panel holds the back key until its confirm.
    title->getChildByName<app::strel::StrelLoginTip>(app::strel::StrelController::TIP_NAME)->confirm();
    auto& popups = *app::AdministrateFrame::getInstance();
    popups.newBox("NetworkWarnning", title);
    title->onKeyback();
    advance(1.f);
    EXPECT_TRUE(popups.getTab().empty());
    title->onKeyback();
    EXPECT_EQ(popups.getTab(), std::vector<std::string>{"ExitGameTip"});
}

TEST_F(StartAndUpdateSceneTest, TheWaitDisplayReplacesAnOldOne) {
    showTitle();
    title->showLoading();
    title->showLoading();
    int dims = 0;
    for (const auto& child : title->getChildren()) dims += child->getName() == "colorLayer";
    EXPECT_EQ(dims, 1);
    ASSERT_TRUE(title->getChildByName("waitSpine"));
    title->hideLoading();
    EXPECT_FALSE(title->getChildByName("colorLayer"));
    EXPECT_FALSE(title->getChildByName("waitSpine"));
}

}  // namespace
