// Error logs and analytics dots in the user log, the batch thresholds, and the
// server-command log, against the stand-in's log server.
#include "app/network/ServerDot.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "velk/VelkDevice.h"

using app::LogData;
using app::network::ServerDot;
using app::network::ServerProxy;
using devserver::Fault;
using engine::Value;

namespace {

// Fills the user log and the command log through ServerProxy, ServerDot and LogData, sends them to
// the local log server and checks what arrived and what stayed behind. The user log goes out as
// one batch when it is large enough, old enough or forced. Sending is asynchronous, so sendUserLog
// pumps until it has settled. Both the log and the time of its last clearing carry over between
// steps of a case, which is why several cases clear it first.
class LogsAndDotsTest : public testing_support::NetworkTest {
protected:
    void addErrors(int n) {
        for (int i = 0; i < n; ++i) ServerProxy::logSubmitSyncCommandERR("site " + std::to_string(i));
    }
    static size_t userLogSize() { return LogData::getInstance().getUserLogEntries().size(); }
    /// Sends the user log if due and waits for the outcome to settle.
    void sendUserLog(bool force = false) {
        // When nothing is due, no sending begins and the wait below ends at once.
        ServerProxy::sendAllUserLog(force);
        EXPECT_TRUE(pumpUntil([] { return !ServerProxy::isSendingUserLog(); }));
    }
    // Counts requests, not entries: a batch of 21 entries adds 1.
    size_t logBatches() {
        size_t n = 0;
        for (const Value& envelope : server->received()) n += envelope.get("path").asString() == "/log/v1";
        return n;
    }
};

TEST_F(LogsAndDotsTest, TheUserLogIsSentWhenItHoldsMoreThanTwentyEntries) {
    LogData::getInstance().removeUserLog();  // cleared just now
    // Twenty entries aren't enough; the twenty-first makes the log due, and all 21 travel in a
    // single batch.
    addErrors(20);
    sendUserLog();
    EXPECT_EQ(logBatches(), 0u);
    addErrors(1);
    sendUserLog();
    ASSERT_TRUE(pumpUntil([&] { return userLogSize() == 0; }));
    EXPECT_EQ(logBatches(), 1u);
    EXPECT_EQ(server->logs().size(), 21u);
    const Value envelope = server->received().back();
    EXPECT_EQ(envelope.get("channel").asString(), velk::VelkDevice::getChannel());
    EXPECT_EQ(envelope.get("customerId").asNumber(), 7);
}

TEST_F(LogsAndDotsTest, OneEntryIsDueADayAfterTheLastClear) {
    LogData::getInstance().removeUserLog();
    addErrors(1);
    // One second short of the limit. The next second reaches it exactly, and that is already
    // enough for a single entry.
    now += app::CHECK_LOG_TIME - 1;
    sendUserLog();
    EXPECT_EQ(logBatches(), 0u);
    now += 1;
    sendUserLog();
    ASSERT_TRUE(pumpUntil([&] { return userLogSize() == 0; }));
    EXPECT_EQ(server->logs().size(), 1u);
    // Thirty entries and a forced send would each be reason enough to send, yet the count stays at
    // the one batch from before.
    setOnline(false);
    addErrors(30);
    ServerProxy::sendAllUserLog(true);
    EXPECT_EQ(logBatches(), 1u);  // nothing at all while offline
}

TEST_F(LogsAndDotsTest, AFailedBatchIsDroppedOnlyAbove500Entries) {
    // The limit lies between these two: after a failed send 500 entries are kept for another try,
    // while 501 are thrown away. The log is cleared in each round because the first one leaves its
    // 500 behind.
    for (int entries : {500, 501}) {
        SCOPED_TRACE(entries);
        LogData::getInstance().removeUserLog();
        addErrors(entries);
        server->addFault(Fault::httpStatus(500).forCommand("log/write"));
        sendUserLog();
        EXPECT_EQ(userLogSize(), entries > 500 ? 0u : static_cast<size_t>(entries));
    }
}

TEST_F(LogsAndDotsTest, ErrorLogsCarryTheirCategoryCodeAndParameters) {
    ServerProxy::logUserInfoERR("diamond", 10, 12);
    ServerProxy::logUserItemERR(1281, 1, 2);
    ServerProxy::logLevelDataERR(4, 0);
    ServerProxy::logFriendsDataERR("local", 3, 5);
    ServerProxy::logLUAERROR("boom");
    ServerProxy::logCreateFail("reg", 503, "code is not 200!");
    sendUserLog(true);
    ASSERT_TRUE(pumpUntil([&] { return server->logs().size() == 6; }));
    auto logs = server->logs();
    auto params = [](const char* a, Value va, const char* b, Value vb, const char* c, Value vc) {
        Value p = Value::table();
        p.set(a, std::move(va));
        p.set(b, std::move(vb));
        p.set(c, std::move(vc));
        return p;
    };
    struct Expected {
        const char* category;
        double code;
        Value params;
    };
    Value lua = Value::table();
    lua.set("message", "boom");
    Value levels = Value::table();
    levels.set("localCount", 4);
    levels.set("serverCount", 0);
    // The rows follow the order of the calls above, since entry i is compared with row i. The
    // friends error 9601 goes under the category level, like 9501.
    const Expected expected[] = {
        {"economy", 9401, params("typeName", "diamond", "localCount", 10, "serverCount", 12)},
        {"economy", 9402, params("itemID", 1281, "localCount", 1, "serverCount", 2)},
        {"level", 9501, levels},
        {"level", 9601, params("FriendsType", "local", "localCount", 3, "serverCount", 5)},
        {ServerProxy::SCRIPT_ERROR_CATEGORY, 9901, lua},
        {"account", 9101, params("api", "reg", "errCode", 503, "message", "code is not 200!")},
    };
    for (size_t i = 0; i < logs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logs[i].get("category").asString(), expected[i].category);
        EXPECT_EQ(logs[i].get("code").asNumber(), expected[i].code);
        EXPECT_EQ(logs[i].get("params"), expected[i].params);
    }
}

TEST_F(LogsAndDotsTest, DotsStopAboveLevel500AndUnlockIdsMapToTheirCodes) {
    record().setCurrentLevel(7);
    ServerDot::dotPlayLevel(5);
    ServerDot::dotUnlockTouch("1283");
    ServerDot::dotUnlockTouch("1286");
    EXPECT_EQ(userLogsWithCode(8003), 1);
    EXPECT_EQ(userLogsWithCode(8015), 1);
    // One of the two ids has no code of its own and is logged with 0; it isn't left out.
    EXPECT_EQ(userLogsWithCode(0), 1);
    for (const auto& [key, action] : LogData::getInstance().getUserLogEntries().textMembers())
        if (action.get(3).asNumber() == 8003) {
            // level is the level being played, passed as 5, and newLevel is the player's current
            // one, 7.
            EXPECT_EQ(action.get(4).get("level").asNumber(), 5);
            EXPECT_EQ(action.get(4).get("newLevel").asNumber(), 7);
        }

    LogData::getInstance().removeUserLog();
    // The player's current level decides, not the level passed in: playing level 5 again leaves no
    // dot once the player stands at 501. Error logs have no such limit, so the one below is still
    // entered.
    record().setCurrentLevel(501);
    ServerDot::dotPlayLevel(5);
    ServerDot::dotEnterGame();
    EXPECT_EQ(userLogSize(), 0u);
    ServerProxy::logSubmitSyncCommandERR("submit levelUpdate");
    EXPECT_EQ(userLogSize(), 1u);

    record().setCurrentLevel(600);
    record().updateIsBuildHouse(true);
    // Above level 500 the call leaves the house flag as it was; at level 3 the same call clears
    // it.
    ServerDot::dotHouseLeave("garden");
    EXPECT_TRUE(record().getIsBuildHouse());
    record().setCurrentLevel(3);
    ServerDot::dotHouseLeave("garden");
    EXPECT_FALSE(record().getIsBuildHouse());
}

TEST_F(LogsAndDotsTest, TheServerCommandLogIsSentOnlyWhenItHasEntries) {
    int calls = 0;
    ServerProxy::sendCommandLog([&](const Value&) { ++calls; }, [&](const Value&) { ++calls; });
    // Thirty frames give a reply time to come. With an empty log neither callback is called, so a
    // caller can't wait for one.
    for (int i = 0; i < 30; ++i) step(0.f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server->received().empty());

    Value request = ServerProxy::buildSyncEnvelope(app::SyncCommand::createLevelUpdateCommand(
        1, 3, 10, 1, Value::table(), Value::table(), Value::table(), Value::table()));
    LogData::getInstance().addCommandLog("http://zone/v2", request, ServerProxy::failureRecord(503, "code is not 200!"));
    // Forces the entry into the log file without waiting for a later write. Once the log has been
    // sent, getFileData has nothing left to give.
    LogData::getInstance().checkToWrite(true);
    ServerProxy::sendCommandLog([&](const Value&) { ++calls; }, [&](const Value&) { ++calls; });
    ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
    auto logs = server->logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].get("category").asString(), "server log");
    EXPECT_EQ(logs[0].get("code").asNumber(), 1001);
    // List elements count from 1, so this is the first and only entry added.
    EXPECT_EQ(logs[0].get("params").get(1).get("url").asString(), "http://zone/v2");
    EXPECT_FALSE(LogData::getInstance().getFileData());
}

}  // namespace
