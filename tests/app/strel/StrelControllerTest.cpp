// The publisher-SDK account layer against the SDK stand-in and the stand-in
// servers: the resolution table (own account, unbound, another account
// adopted, cancel, a switch during play), the identity an adoption failure
// writes back, the time-out, the previous account's queue and the duration clock.
#include <chrono>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/strel/StrelController.h"
#include "app/strel/StrelLoginTip.h"
#include "engine/io/HttpClient.h"
#include "tests/app/strel/StrelTestFixture.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"

using app::strel::StrelController;
using app::strel::StrelLoginTip;
using devserver::Fault;
using engine::Value;

namespace {

class StrelControllerTest : public testing_support::StrelTest {
protected:
    /// The codes of one sign-in, once it ended (or gave up waiting).
    std::vector<int> signIn() {
        std::vector<int> codes;
        StrelController::loginStrel([&](int code, const std::string&) { codes.push_back(code); });
        // Codes 1 and 11 report progress, so the wait goes on until some other code arrives.
        pumpUntil([&] { return !codes.empty() && codes.back() != 1 && codes.back() != 11; });
        // The extra steps collect callbacks that come after the final code, so comparing the whole
        // list also catches a sign-in that ends twice.
        for (int i = 0; i < 20; ++i) step(0.f);
        return codes;
    }

    /// How many SDK records carry `eventId` (with its `member` equal to `value` when given).
    static int records(const std::string& eventId, const std::string& member = "", const Value& value = {}) {
        int n = 0;
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            Value r = Value::parseJson(text).value;
            if (r.get("event_id").asString() != eventId) continue;
            // Values are compared as text, so a number passed by the test can match a member
            // stored as a string.
            if (member.empty() || r.get(member).asString() == value.asString()) ++n;
        }
        return n;
    }

    // Gives null when the running scene has no tip, which the tests use to see that it was closed.
    std::shared_ptr<StrelLoginTip> tip() const {
        return director->getRunningScene()->getChildByName<StrelLoginTip>(StrelController::TIP_NAME);
    }

};

TEST_F(StrelControllerTest, AnUnboundAccountIsBoundAndThenSignsInAsTheDevicesOwn) {
    const std::string own = registerDevice();
    // The look-up finds no account bound to the SDK user, so the device's account is bound and the
    // resolution runs again inside the first.
    EXPECT_EQ(signIn(), (std::vector<int>{1, 11, 2}));
    EXPECT_EQ(record().getGameUUID(), own);
    EXPECT_EQ(server->receivedCloud("user/fblogin").size(), 1u);
    // Inner and outer resolution each report.
    EXPECT_EQ(records("20004", "service_state", 1), 2);
    EXPECT_EQ(records("20008"), 2);
    EXPECT_EQ(record().getStrelUserInfo().get("uid").asString(), velk::RODUZIVO::getConnectedUid());

    // Clears the records, so the counts below belong to the second sign-in alone. Now the account
    // is already bound: one resolution reports, and no further bind request reaches the server.
    velk::RODUZIVO::reset();
    EXPECT_EQ(signIn(), (std::vector<int>{1, 11, 2}));
    EXPECT_EQ(records("20004", "service_state", 1), 1);
    EXPECT_EQ(records("20008"), 1);
    EXPECT_EQ(server->receivedCloud("user/fblogin").size(), 1u);
}

TEST_F(StrelControllerTest, AnAccountBoundElsewhereIsAdoptedWithItsLevelCapped) {
    const std::string first = registerDevice();
    // Binds the first account to the SDK user, which makes it the one to adopt once the device has
    // registered another.
    ASSERT_EQ(signIn().back(), 2);
    registerDevice();  // the device now holds another account
    ASSERT_NE(record().getGameUUID(), first);
    EXPECT_EQ(signIn(), (std::vector<int>{1, 11, 2}));
    EXPECT_EQ(record().getGameUUID(), first);
    // The adopted account's level must not exceed the highest map that can be unlocked.
    EXPECT_LE(record().getCurrentLevel(), app::MaxMapUnlock);
    EXPECT_FALSE(StrelController::getSwitchState());
}

TEST_F(StrelControllerTest, ACancelOrAFailureOfTheSdkEndsWithoutAServiceRecord) {
    struct Case {
        velk::RODUZIVO::LoginOutcome outcome;
        int code;
    };
    // Both outcomes end straight after code 1: the look-up, reported by 11, is not reached.
    for (const Case& c : {Case{velk::RODUZIVO::LoginOutcome::Cancel, 4}, Case{velk::RODUZIVO::LoginOutcome::Failure, 3}}) {
        velk::RODUZIVO::reset();
        velk::RODUZIVO::setLoginOutcome(c.outcome);
        EXPECT_EQ(signIn(), (std::vector<int>{1, c.code}));
        EXPECT_EQ(records("20004"), 0);
    }
}

TEST_F(StrelControllerTest, FailuresOfTheLookUpAndTheBindingEndWithTheirTexts) {
    registerDevice();
    struct Case {
        std::string command;
        std::string text;
    };
    for (const Case& c : {Case{"user/getinfobyopenid", "RoduzIvo getInfo failed"},
                          Case{"user/fblogin", "RoduzIvo bind failed"}}) {
        velk::RODUZIVO::reset();
        // One fault per row keeps the rows apart. The first stops the look-up; the second lets it
        // pass and stops the binding, which is why the device account must still be unbound.
        server->addFault(Fault::httpStatus(503).forCommand(c.command).times(1));
        std::vector<std::pair<int, std::string>> got;
        StrelController::loginStrel([&](int code, const std::string& text) { got.emplace_back(code, text); });
        ASSERT_TRUE(pumpUntil([&] { return !got.empty() && got.back().first == 3; }));
        EXPECT_EQ(got.back().second, c.text);
        EXPECT_EQ(records("20004", "service_state", 2), 1);
    }
}

TEST_F(StrelControllerTest, AFailedAdoptionWritesTheWholePreviousIdentityBack) {
    registerDevice();
    ASSERT_EQ(signIn().back(), 2);
    // The device now holds an account other than the bound one, so the next sign-in has to adopt.
    registerDevice();
    // Marked values make it visible if the write-back restores the uuid but forgets the user id or
    // the creation time.
    record().setUserId("user-of-the-device");
    record().setCreateTime("12345");
    const Value before = record().getIdentity();
    // Both requests fail without limit, so a retry cannot complete the adoption.
    server->addFault(Fault::httpStatus(503).forCommand("global/reg").times(-1));
    server->addFault(Fault::httpStatus(503).forCommand("user/initialize").times(-1));
    EXPECT_EQ(signIn().back(), 3);
    // The identity is compared as one text, so a single member left over from the failed adoption
    // fails the test.
    EXPECT_EQ(record().getIdentity().toJsonText(), before.toJsonText());
    EXPECT_FALSE(StrelController::getSwitchState());
}

TEST_F(StrelControllerTest, TheTimeOutGivesUpWithTheNetworkWarningAndLateRepliesChangeNothing) {
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride(StrelController::TIMEOUT_SETTING, "2"));
    registerDevice();
    const std::string own = record().getGameUUID();
    // The look-up is held for a real second while advance() moves the virtual clock past the
    // 2-second limit, so the time-out comes first.
    server->addFault(Fault::delay(1.0).forCommand("user/getinfobyopenid"));
    std::vector<int> codes;
    StrelController::showTip(1);
    StrelController::loginStrel([&](int code, const std::string&) { codes.push_back(code); });
    advance(2.1f);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("NetworkWarnning"));
    // Giving up must also close the tip and release the back lock, or the player would be stuck
    // behind it.
    EXPECT_EQ(tip(), nullptr);
    EXPECT_FALSE(record().isStopBack());
    // The held look-up answers (on the server's thread) after the time-out.
    const auto answered = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    pumpUntil([&] { return std::chrono::steady_clock::now() > answered; });
    EXPECT_EQ(codes, (std::vector<int>{1, 11}));
    EXPECT_EQ(record().getGameUUID(), own);
    // The next sign-in is not locked out.
    velk::RODUZIVO::reset();
    EXPECT_EQ(signIn().back(), 2);
}

TEST_F(StrelControllerTest, TheLeftAccountsQueueIsSentUnderItsOwnUuid) {
    registerDevice();
    ASSERT_EQ(signIn().back(), 2);
    const std::string adopted = record().getGameUUID();
    const std::string left = registerDevice();
    ASSERT_TRUE(registerPlayer());
    ASSERT_NE(left, adopted);
    // Queued while the device's account is current, so this command belongs to that account and
    // not to the one adopted next.
    record().addSyncCommand(app::SyncCommand::create("user/useItem", {Value(1)}));
    ASSERT_EQ(signIn().back(), 2);
    EXPECT_EQ(record().getGameUUID(), adopted);
    bool sentUnderLeft = false;
    // Looks for the command's name in the envelopes. The one that carries it must contain the uuid
    // of the account left behind and not the adopted one.
    for (const Value& envelope : server->received())
        if (envelope.toJsonText().find("user/useItem") != std::string::npos)
            sentUnderLeft = envelope.toJsonText().find(left) != std::string::npos &&
                            envelope.toJsonText().find(adopted) == std::string::npos;
    EXPECT_TRUE(sentUnderLeft);
    // The adopted account must not inherit the old queue.
    EXPECT_EQ(record().getSyncCommands().length(), 0u);
}

TEST_F(StrelControllerTest, ASwitchDuringPlayAdoptsWithCode5AndConfirmingOpensANewTitleScene) {
    const std::string first = registerDevice();
    ASSERT_EQ(signIn().back(), 2);
    const std::string firstUid = velk::RODUZIVO::getConnectedUid();
    registerDevice();
    // The listener has to be registered before the SDK reports a switch.
    StrelController::regStrelListenCB();
    record().setCurrentScene(app::LoadingScene::GARDEN_SCENE);
    velk::RODUZIVO::simulateSwitch(firstUid);
    // A visible OK menu marks the end of the resolution, so the identity checks wait for it.
    ASSERT_TRUE(pumpUntil([&] { return tip() && tip()->okMenu->isVisible(); }));
    // The tip remembers that it came from a switch, while the controller's own switch state is
    // already cleared.
    EXPECT_TRUE(tip()->getSwitchState());
    EXPECT_EQ(record().getGameUUID(), first);
    EXPECT_FALSE(StrelController::getSwitchState());
    EXPECT_TRUE(record().isStopBack());
    // The back lock holds until the player confirms; confirming releases it and leads to the title
    // scene.
    tip()->confirm();
    EXPECT_FALSE(record().isStopBack());
    ASSERT_TRUE(pumpUntil([&] { return titleScenesMade == 1; }));
    EXPECT_EQ(record().getCurrentScene(), app::LoadingScene::START_SCENE);
}

TEST_F(StrelControllerTest, ASwitchArrivingDuringASignInWaitsForIt) {
    registerDevice();
    ASSERT_EQ(signIn().back(), 2);
    StrelController::regStrelListenCB();
    // Slows one look-up, so the sign-in is still open when the switch arrives.
    server->addFault(Fault::delay(0.3).forCommand("user/getinfobyopenid").times(1));
    std::vector<int> codes;
    StrelController::loginStrel([&](int code, const std::string&) { codes.push_back(code); });
    // Two codes mean that the sign-in has reached the look-up.
    pumpUntil([&] { return codes.size() >= 2; });
    velk::RODUZIVO::simulateSwitch();
    for (int i = 0; i < 5; ++i) step(0.f);
    EXPECT_FALSE(StrelController::getSwitchState());  // the switch has not started yet
    // The sign-in must end with its own third code before the waiting switch runs and shows its
    // tip.
    ASSERT_TRUE(pumpUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes.back(), 2);
    ASSERT_TRUE(pumpUntil([&] { return tip() && tip()->okMenu->isVisible(); }));
}

TEST_F(StrelControllerTest, OfflineSignInOpensTheNetworkWarningOnly) {
    engine::HttpClient::setReachabilityOverride(false);
    bool called = false;
    StrelController::loginStrel([&](int, const std::string&) { called = true; });
    step(0.f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("NetworkWarnning"));
    // The connection is checked before the SDK is asked, so no login request is recorded and the
    // callback stays unused.
    EXPECT_EQ(velk::RODUZIVO::getRecord().loginRequests, 0);
    // Removes the override, which is set on the class and would otherwise stay in force after this
    // test.
    engine::HttpClient::setReachabilityOverride(std::nullopt);
}

TEST_F(StrelControllerTest, TheDurationClockCarriesTheDifferenceAndRestartsWhenAsked) {
    StrelController::setStartTime();
    const int64_t start = StrelController::getStartTime();
    advance(1.5f);
    // The true flag restarts the clock: the record carries the time since the old start, and the
    // start moves to the moment of sending. The duration must equal that move exactly, so no time
    // is lost between records.
    StrelController::sendIntoGameRecord(true);
    Value first = Value::parseJson(velk::RODUZIVO::getRecord().records.back()).value;
    const int64_t moved = StrelController::getStartTime();
    EXPECT_GT(moved, start);
    EXPECT_EQ(first.get("duration_time").asString(), std::to_string(moved - start));
    EXPECT_EQ(first.get("event_name").asString(), "into_game");
    // With false the record still gets a duration, measured from the unchanged start.
    StrelController::sendUpdateRecord("206", 1, false);
    Value second = Value::parseJson(velk::RODUZIVO::getRecord().records.back()).value;
    EXPECT_GT(Value(second.get("duration_time")).asNumber(), 0);
    EXPECT_EQ(second.get("update_id").asString(), "206");
    EXPECT_EQ(StrelController::getStartTime(), moved);  // no restart asked
    EXPECT_EQ(second.get("role_key").asString(), record().getGameUUID());
}

}  // namespace
