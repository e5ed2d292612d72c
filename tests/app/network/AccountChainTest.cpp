// Registration on the center, creation on the zone and the zone login, with
// their failure roads, against the stand-in server.
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/FakeSeams.h"

using app::network::ServerProxy;
using app::network::Synchronizer;
using devserver::Fault;
using engine::Value;
using testing_support::FakeStartScreen;

namespace {

// Drives the account calls of ServerProxy against a local server and compares the player record,
// the user log and the server's own data afterwards. A full chain registers on the center, creates
// the user on the zone and logs in; login enters at the last step, and an unknown user there sends
// it back through the whole chain. An Outcome collects the callbacks, and wait pumps until one has
// come. Faults added to the server make a chosen command fail.
class AccountChainTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        startScreen = showStartScreen();
    }

    // Checks on every run that the flag of a running chain is down again once the outcome is in,
    // for failures as well as successes.
    Outcome runChain() {
        Outcome outcome;
        ServerProxy::regAccount(outcome.ok(), outcome.fail());
        EXPECT_TRUE(wait(outcome));
        EXPECT_FALSE(ServerProxy::isCreatting());
        return outcome;
    }
    Outcome login() {
        Outcome outcome;
        ServerProxy::initUser(outcome.ok(), outcome.fail());
        EXPECT_TRUE(wait(outcome));
        return outcome;
    }
    [[nodiscard]] std::string zoneBase() const {
        return "http://127.0.0.1:" + std::to_string(server->port()) + "/zone";
    }
    size_t received(const std::string& command) const { return server->receivedActions(command).size(); }

    std::shared_ptr<FakeStartScreen> startScreen;
};

TEST_F(AccountChainTest, AFreshPlayerIsRegisteredCreatedAndLoggedIn) {
    Outcome outcome = runChain();
    ASSERT_EQ(outcome.okCalls, 1);
    EXPECT_TRUE(outcome.result.get("userInfo").isTable());  // the login's user record, not a reply
    EXPECT_TRUE(record().getRegSign());
    EXPECT_TRUE(record().getCreateAccountSign());
    EXPECT_EQ(record().getUserId(), server->userRecord(UUID)->get("userInfo").get("uid").asString());
    EXPECT_EQ(record().members().get("zoneServer").asString(), zoneBase());
    EXPECT_EQ(userLogsWithCode(9104), 1);
    ASSERT_EQ(accountUpdates.size(), 1u);
    EXPECT_EQ(accountUpdates[0].get("username").asString(), record().getUserName());
    EXPECT_EQ(startScreen->calls, (std::vector<std::string>{"hadUpdateInfo"}));
}

TEST_F(AccountChainTest, AKnownUuidAndAnExistingUserStillEndInALogin) {
    ASSERT_EQ(runChain().okCalls, 1);
    const std::string uid = record().getUserId();
    // Only the registration sign is taken back; the user id stays, so the repeated chain must
    // arrive at the same one. The false zone on the next line shows that the chain stores the zone
    // address anew.
    record().setRegSign(false);
    record().setZoneServer("elsewhere.invalid/zone");
    Outcome again = runChain();  // 31002, then 31005
    EXPECT_EQ(again.okCalls, 1);
    EXPECT_TRUE(record().getRegSign());
    EXPECT_EQ(record().getUserId(), uid);
    EXPECT_EQ(record().members().get("zoneServer").asString(), zoneBase());
    EXPECT_EQ(userLogsWithCode(9104), 1);  // only the first creation
    EXPECT_EQ(received("user/initialize"), 2u);
}

TEST_F(AccountChainTest, AFailedStepEndsTheChainWithItsFailureAndLog9101) {
    struct Case {
        // The registered column tells how far the chain came: a refused registration leaves the
        // sign false, while a refused creation leaves it true, since the center had already
        // accepted the player.
        const char* name;
        Fault fault;
        double code;
        const char* api;
        bool registered;
    };
    const Case cases[] = {
        {"reg", Fault::httpStatus(503).forCommand("global/reg"), 503, "reg", false},
        {"create", Fault::dataCode(40001).forCommand("user/create"), 40001, "create", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chain must start from registration in each round. The first round's fault is used up
        // by then, so the second round gets past global/reg and fails at user/create.
        record().setRegSign(false);
        server->addFault(c.fault);
        Outcome outcome = runChain();
        EXPECT_EQ(outcome.failCalls, 1);
        EXPECT_EQ(outcome.code(), c.code);
        EXPECT_EQ(record().getRegSign(), c.registered);
        EXPECT_FALSE(record().getCreateAccountSign());
        bool logged = false;
        // Element 3 of an entry is its code and element 4 its parameters. The first round's 9101
        // entry may still be in the log, so api and errCode must match as well.
        for (const auto& [key, action] : app::LogData::getInstance().getUserLogEntries().textMembers())
            logged |= action.get(3).asNumber() == 9101 && action.get(4).get("api").asString() == c.api &&
                      action.get(4).get("errCode").asNumber() == c.code;
        EXPECT_TRUE(logged);
    }
}

TEST_F(AccountChainTest, A31010DuringTheChainFailsItWithoutASecondChain) {
    server->addFault(Fault::dataCode(31010).forCommand("user/initialize"));
    Outcome outcome = runChain();
    EXPECT_EQ(outcome.failCalls, 1);
    EXPECT_EQ(outcome.code(), 31010);
    EXPECT_EQ(received("global/reg"), 1u);
}

TEST_F(AccountChainTest, ALoginTheZoneDoesNotKnowRegistersAgainAndAnswersWithTheFreshRecord) {
    ASSERT_EQ(runChain().okCalls, 1);
    // Emptied so that the last call checked below comes from this login and not from the first
    // chain.
    startScreen->calls.clear();
    ASSERT_TRUE(server->forgetZoneUser(UUID));
    Outcome outcome = login();
    ASSERT_EQ(outcome.okCalls, 1);
    EXPECT_TRUE(outcome.result.get("userInfo").isTable());
    EXPECT_TRUE(server->userRecord(UUID));
    // One registration from the first chain and one from the login that met an unknown user.
    EXPECT_EQ(received("global/reg"), 2u);
    EXPECT_EQ(startScreen->calls.back(), "hadUpdateInfo");
}

TEST_F(AccountChainTest, AZoneCommandAnswered31010FailsAfterTheChainAndIsNotCarriedOut) {
    ASSERT_EQ(runChain().okCalls, 1);
    ASSERT_TRUE(server->forgetZoneUser(UUID));
    Outcome outcome;
    ServerProxy::runNetRequest(record().getZoneServer(),
                               ServerProxy::buildCommandEnvelope("Items/AddLife", Value::list({1539})), outcome.ok(),
                               outcome.fail());
    ASSERT_TRUE(wait(outcome));
    EXPECT_EQ(outcome.okCalls, 0);
    EXPECT_EQ(outcome.failCalls, 1);
    EXPECT_NE(outcome.code(), 31010);  // the chain's outcome, so the caller starts no chain of its own
    EXPECT_TRUE(server->userRecord(UUID));
    EXPECT_EQ(received("global/reg"), 2u);
    EXPECT_EQ(received("user/create"), 2u);
}

TEST_F(AccountChainTest, TheLoginGoesOnAfterAFailedFlushAndAppliesTheRecord) {
    ASSERT_EQ(runChain().okCalls, 1);
    // A command waits in the queue, so the login tries to send it first. The 500 makes that fail,
    // which leaves log 9504 and keeps the command in the list for a later attempt.
    record().addSyncCommand(app::SyncCommand::useHpJar(1539));
    server->addFault(Fault::httpStatus(500).forCommand("Items/AddLife"));
    // A local value the server doesn't have: 0 after the login shows that the record was applied,
    // even though the reply carries no userInfo.
    record().setBoxNum(5);
    server->addFault(Fault::dataCode(1).forCommand("user/initialize"));  // a record without userInfo
    EXPECT_EQ(login().okCalls, 1);
    EXPECT_EQ(userLogsWithCode(9504), 1);
    EXPECT_EQ(record().getBoxNum(), 0);
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);
}

TEST_F(AccountChainTest, ALoginKeepsAGrantOfUnlimitedLivesUntilItsTimeRunsOut) {
    record().startUnlimitTimeTick(3000);  // the server granted 3000 s more
    ASSERT_TRUE(record().isGameInUnlimitTime());
    ASSERT_EQ(runChain().okCalls, 1);  // creation, then the login
    EXPECT_TRUE(record().isGameInUnlimitTime());
    // getWirelessEndTime gives the seconds left, not a moment in time: 3000 now, and 2000 after
    // the clock has moved on by 1000.
    EXPECT_NEAR(record().getWirelessEndTime(), 3000, 1);

    // An online restart: the saved grant, then the login of the next start.
    now += 1000;
    restart();
    plugOnlineClient();
    showStartScreen();
    EXPECT_EQ(login().okCalls, 1);
    EXPECT_TRUE(record().isGameInUnlimitTime());
    EXPECT_NEAR(record().getWirelessEndTime(), 2000, 1);

    // One second more than the 2000 left. The advance after it lets the game notice the end before
    // the next login, which must not bring the grant back.
    now += 2001;
    advance(1.f, 0.5f);
    EXPECT_FALSE(record().isGameInUnlimitTime()) << "the grant ends when its time has run out";
    EXPECT_EQ(login().okCalls, 1);
    EXPECT_FALSE(record().isGameInUnlimitTime());
}

TEST_F(AccountChainTest, ALevelMismatchAtLoginReportsTheCommandLog) {
    ASSERT_EQ(runChain().okCalls, 1);
    app::LogData::getInstance().addCommandToLog(Value("a line"));
    // The server's user is new, so a local level of 5 disagrees with it. That gives 9501 for the
    // mismatch and 9503 for the command log, which is empty afterwards.
    record().setCurrentLevel(5);
    EXPECT_EQ(login().okCalls, 1);
    EXPECT_EQ(userLogsWithCode(9501), 1);
    EXPECT_EQ(userLogsWithCode(9503), 1);
    EXPECT_EQ(app::LogData::getInstance().getCommandLog().length(), 0u);
}

TEST_F(AccountChainTest, TheZoneLookUpStoresTheZoneOrRegistersWhenTheCenterForgotThePlayer) {
    // The record claims a registration the center knows nothing of, so the look-up is answered
    // 31004 and a registration follows.
    record().setRegSign(true);
    Outcome unknown;
    ServerProxy::updateZoneServer(unknown.ok(), unknown.fail());
    ASSERT_TRUE(wait(unknown));
    EXPECT_EQ(unknown.okCalls, 1);
    EXPECT_EQ(unknown.code(), 31004);  // the look-up's reply, reported as a success
    EXPECT_EQ(received("global/reg"), 1u);

    record().setZoneServer("old.invalid/zone");
    server->addFault(Fault::dataCode(1).forCommand("global/getServer"));  // no server_url
    Outcome empty;
    ServerProxy::updateZoneServer(empty.ok(), empty.fail());
    ASSERT_TRUE(wait(empty));
    EXPECT_EQ(empty.okCalls, 1);
    EXPECT_EQ(record().members().get("zoneServer").asString(), "http://old.invalid/zone");

    Outcome known;
    ServerProxy::updateZoneServer(known.ok(), known.fail());
    ASSERT_TRUE(wait(known));
    EXPECT_EQ(record().members().get("zoneServer").asString(), zoneBase());
}

TEST_F(AccountChainTest, TheFirstStartRegistersThenSchedulesOrPlaysWithoutServer) {
    runner().start();
    ASSERT_TRUE(pumpUntil([&] { return runner().hasSchedule(); }));
    EXPECT_EQ(startScreen->calls, (std::vector<std::string>{"hadUpdateInfo", "updateResources", "showPlayMenu"}));

    restartGame();  // a new run: a fresh runner
    startScreen = showStartScreen();
    record().setGameUUID("another-player");
    record().setRegSign(false);
    // The server still holds the first player, so a limit of 1 leaves no room for the second UUID.
    // The game then goes on without the server and no schedule is started.
    server->setRegistrationLimit(1);
    runner().start();
    ASSERT_TRUE(pumpUntil([&] { return !startScreen->calls.empty(); }));
    EXPECT_EQ(startScreen->calls, (std::vector<std::string>{"passNet", "showPlayMenu", "showLimitRegBox"}));
    EXPECT_FALSE(runner().hasSchedule());
}

}  // namespace
