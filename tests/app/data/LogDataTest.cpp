// The local logs: the signed save file, the user log's due rules and its
// sending handshake, the server-command log's flush and trimming rules on the
// file "gameServerLog.txt", and the command log.
#include <gtest/gtest.h>

#include <string>

#include "app/config/config.h"
#include "app/data/LogData.h"
#include "app/data/SyncCommand.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"
#include "velk/GameFileUtils.h"

namespace {

using app::LogData;
using engine::Value;

class LogDataTest : public testing_support::AppTest {
protected:
    static constexpr double START_SEC = 1798632000.0;  // 2026-12-30 12:00:00 UTC

    // The clock must be in place before init(), which takes the write time of a new log from it.
    // The base class comes first because it prepares the game that the log lives in.
    void SetUp() override {
        AppTest::SetUp();
        now = START_SEC;
        app::utils::setClockForTests([this] { return now; });
        LogData::getInstance().init();
    }

    LogData& logs() { return LogData::getInstance(); }
    /// A new process: the logs are read again from their file.
    LogData& restart() {
        // The clock is set again before init(), so the new process starts at the test's time.
        // Members read before this call must be copied if they are compared afterwards.
        restartGame();
        app::utils::setClockForTests([this] { return now; });
        LogData::getInstance().init();
        return LogData::getInstance();
    }
    static Value request(const std::string& command) {
        Value actions = Value::table();
        actions.set(17986320000001.0, Value::list({command, 1, "x"}));
        Value req = Value::table();
        req.set("actions", actions);
        return req;
    }
    // Each call adds one entry to the buffer, because "shop/buy" is a watched command.
    void addFailedRequests(int n) {
        for (int i = 0; i < n; ++i)
            logs().addCommandLog("http://zone", request("shop/buy"), Value::parseJsonOrThrow(R"({"data":{"message":"code is not 200!"}})"));
    }
    // A missing file reads as an empty text, so "nothing written" can be tested by comparing with
    // "".
    static std::string serverLog() {
        return velk::GameFileUtils::getFileDataByName(LogData::SERVER_LOG_FILE).value_or("");
    }
    // Each entry ends in one semicolon, and semicolons inside its texts are not written as such,
    // so counting them counts entries.
    static size_t entriesIn(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), ';')); }
    // Each round moves the end just past the next semicolon, so the cut falls between entries. The
    // count must not exceed what the fixture file holds.
    void installFixtureLog(size_t entries) {
        auto text = engine::FileUtils::getInstance()->getStringFromFile(std::string(TEST_FIXTURES_DIR) +
                                                                        "/logdata/gameServerLog_1000.txt");
        ASSERT_TRUE(text);
        size_t end = 0;
        for (size_t i = 0; i < entries; ++i) end = text->find(';', end) + 1;
        ASSERT_TRUE(velk::GameFileUtils::reSaveFile(text->substr(0, end), LogData::SERVER_LOG_FILE));
    }

    // The clock reads this through the fixture, so raising it moves the time for the log at once.
    double now = START_SEC;
};

TEST_F(LogDataTest, AllFiveMembersSurviveARestartInTheSignedFile) {
    logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    addFailedRequests(1);
    logs().addCommandToLog(app::SyncCommand::create("shop/buy", {1}).toValue());

    auto raw = engine::FileUtils::getInstance()->getStringFromFile(writable(LogData::FILE_NAME));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->substr(0, 4), "=QP=");
    EXPECT_EQ(raw->find("shop/buy"), std::string::npos) << "the save text is encrypted";

    // A copy taken before the restart, since the log object is read again from its file.
    const Value before = logs().members();
    EXPECT_EQ(restart().members(), before);
    EXPECT_EQ(logs().getUserLogEntries().size(), 1u);
    EXPECT_EQ(entriesIn(logs().getLogStr()), 1u);
}

TEST_F(LogDataTest, ATamperedFileLeavesTheDefaults) {
    logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    auto raw = *engine::FileUtils::getInstance()->getStringFromFile(writable(LogData::FILE_NAME));
    auto outer = Value::parseJsonOrThrow(raw.substr(4));
    // The added space keeps s valid JSON but no longer matches the hash h, so the whole file is
    // refused.
    outer.set("s", outer.get("s").asString() + " ");
    engine::FileUtils::getInstance()->writeStringToFile("=QP=" + outer.toJsonText(), writable(LogData::FILE_NAME));

    now += 50;
    EXPECT_TRUE(restart().getUserLogEntries().empty());
    // The saved write time is lost with the file, so the log takes the time of the second init(),
    // 50 seconds after the first.
    EXPECT_DOUBLE_EQ(logs().getLogWriteTime(), START_SEC + 50) << "the write time of program start";
}

TEST_F(LogDataTest, NoServerDebugAddsNothingToTheUserLog) {
    app::gameState().IsNoServerDebug = true;
    logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    EXPECT_TRUE(logs().getUserLogEntries().empty());
}

TEST_F(LogDataTest, UserLogIsDueByCountOrByDayWithEntries) {
    EXPECT_FALSE(logs().checkUserLog());
    now += app::CHECK_LOG_TIME * 3;
    EXPECT_FALSE(logs().checkUserLog()) << "an empty log is never due by time";

    now = START_SEC;
    // Called without an argument it empties the log and stamps the clear time, from which the
    // waiting time is counted.
    logs().removeUserLog();  // clear time = START_SEC
    logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    // One second short of the limit is not due, and the limit itself is.
    now = START_SEC + app::CHECK_LOG_TIME - 1;
    EXPECT_FALSE(logs().checkUserLog());
    now = START_SEC + app::CHECK_LOG_TIME;
    EXPECT_TRUE(logs().checkUserLog());

    // Going back to the start rules out the time rule, so the count alone decides. The loop adds
    // 19 entries to the one already there, and 20 is not yet due; the next one is.
    now = START_SEC;
    for (int i = 1; i < 20; ++i) logs().addUserLog(app::makeLogWriteEntry("dot", 8002, Value::table()));
    EXPECT_EQ(logs().getUserLogEntries().size(), 20u);
    EXPECT_FALSE(logs().checkUserLog());
    logs().addUserLog(app::makeLogWriteEntry("dot", 8002, Value::table()));
    EXPECT_TRUE(logs().checkUserLog());
}

TEST_F(LogDataTest, AnEntryAddedWhileASendIsInFlightSurvivesItsSuccess) {
    logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    logs().addUserLog(app::makeLogWriteEntry("dot", 8002, Value::table()));
    // The entries being sent are kept as a copy, so later additions to the log do not show up in
    // it.
    const Value sent = logs().getUserLog();
    ASSERT_EQ(sent.size(), 2u);

    Value late = app::makeLogWriteEntry("script error", 9901, Value::table());
    logs().addUserLog(late);
    now += 10;
    // Only the entries in the sent copy are removed. Clearing the whole log here would lose the
    // late one, which the server has not received.
    logs().removeUserLog(sent);

    EXPECT_EQ(restart().getUserLogEntries(), late);
    // The check time is the moment the send succeeded, not the moment it began.
    EXPECT_DOUBLE_EQ(logs().getCheckTime(), START_SEC + 10);
}

TEST_F(LogDataTest, AFailedSendDropsTheLogOnlyAboveFiveHundredEntries) {
    // All 500 entries are made at the same clock time and still count separately, so their keys
    // have to differ.
    for (int i = 0; i < 500; ++i) logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    logs().removeUserMaxLog(logs().getUserLog());
    EXPECT_EQ(logs().getUserLogEntries().size(), 500u);

    logs().addUserLog(app::makeLogWriteEntry("dot", 8001, Value::table()));
    const Value sent = logs().getUserLog();
    Value late = app::makeLogWriteEntry("dot", 8003, Value::table());
    logs().addUserLog(late);
    // With 501 entries sent, the failed send gives them up to keep the log from growing without
    // end. The late entry was not part of it and stays.
    logs().removeUserMaxLog(sent);
    EXPECT_EQ(logs().getUserLogEntries(), late);
}

TEST_F(LogDataTest, GetUserLogLiftsNestedActionsAndDropsKeysThatAreNoNumbers) {
    Value entry = Value::table();
    // A key that is text but reads as a number is kept; "junk" and the nested "other" are not
    // numbers and are dropped.
    entry.set("17986320000001", Value::list({"log/write", "dot", 8001, Value::table()}));
    entry.set("junk", Value::list({"log/write", "dot", 1, Value::table()}));
    Value nested = Value::table();
    nested.set(17986320000002.0, Value::list({"log/write", "dot", 8002, Value::table()}));
    nested.set("other", 1);
    entry.set("actions", nested);
    logs().addUserLog(entry);

    const Value cleaned = logs().getUserLog();
    EXPECT_EQ(cleaned.size(), 2u);
    // Lists count from 1, so 3 is the code after the command and the type.
    EXPECT_EQ(cleaned.get("17986320000001").get(3.0).asInt(), 8001);
    EXPECT_EQ(cleaned.get("17986320000002").get(3.0).asInt(), 8002);
    // The cleaned form also replaces the stored log. Otherwise the entries sent and the entries to
    // remove after success would not match.
    EXPECT_EQ(logs().getUserLogEntries(), cleaned);
}

TEST_F(LogDataTest, OnlyWatchedCommandsUnderNumericKeysAreLogged) {
    struct Case {
        Value request;
        bool watched;
    };
    // Parsed JSON has text keys, while request() uses a number; both must be recognised.
    Value textKeyed = Value::parseJsonOrThrow(R"({"actions":{"17986320000001":["user/initialize"]}})");
    Value namedKey = Value::parseJsonOrThrow(R"({"actions":{"first":["user/initialize"]}})");
    const Case cases[] = {
        {request("score/newLevelUpdate"), true}, {request("dailymission/levelUpdate"), true},
        {request("global/reg"), true},           {request("shop/changeItem"), false},
        {request("online/setlog"), false},       {textKeyed, true},
        {namedKey, false},                       {Value::table(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(LogData::checkAPI(c.request), c.watched) << c.request.toJsonText();

    logs().addCommandLog("http://zone", request("shop/changeItem"), Value::table());
    EXPECT_EQ(logs().getLogStr(), "");
}

TEST_F(LogDataTest, TheFortyNinthBufferedEntryFlushesAndTheFortyEighthDoesNot) {
    addFailedRequests(48);
    EXPECT_EQ(entriesIn(logs().getLogStr()), 48u);
    EXPECT_EQ(serverLog(), "");

    // One minute is far below the time limit, so the flush comes from the count, and the new write
    // time can be told from the old.
    now += 60;
    addFailedRequests(1);
    EXPECT_EQ(logs().getLogStr(), "");
    EXPECT_DOUBLE_EQ(logs().getLogWriteTime(), START_SEC + 60);
    auto entries = logs().getFileData();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->length(), 49u);
    EXPECT_EQ(entries->get(1.0).get("url").asString(), "http://zone");
    EXPECT_EQ(entries->get(1.0).get("response").get("data").get("message").asString(), "code is not 200!");
}

TEST_F(LogDataTest, AnEntryFlushesAloneOnlyAfterMoreThanTwoHours) {
    // Exactly at the interval nothing is written. One second later the flush takes both entries,
    // since the first was still waiting in the buffer.
    now += LogData::LOG_WRITE_INTERVAL_SEC;
    addFailedRequests(1);
    EXPECT_EQ(serverLog(), "");
    now += 1;
    addFailedRequests(1);
    EXPECT_EQ(entriesIn(serverLog()), 2u);
    EXPECT_EQ(logs().getLogStr(), "");
}

TEST_F(LogDataTest, AForcedFlushOfAnEmptyBufferDoesNothing) {
    now += 100;
    logs().checkToWrite(true);
    EXPECT_FALSE(logs().writeToFile().has_value());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable(LogData::SERVER_LOG_FILE)));
    // The write time stays as it was, so an empty flush does not put off the next timed one.
    EXPECT_DOUBLE_EQ(logs().getLogWriteTime(), START_SEC);
}

TEST_F(LogDataTest, AFailedAppendKeepsTheBufferAndTheWriteTime) {
    // A folder where the file should be makes every append fail.
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(writable(LogData::SERVER_LOG_FILE)));
    addFailedRequests(2);
    now += 100;
    logs().checkToWrite(true);
    EXPECT_EQ(entriesIn(logs().getLogStr()), 2u);
    // The time moves only when the append succeeds, and the entries stay in the buffer instead of
    // being lost.
    EXPECT_DOUBLE_EQ(logs().getLogWriteTime(), START_SEC);
    EXPECT_EQ(entriesIn(restart().getLogStr()), 2u) << "the buffer is saved";
}

TEST_F(LogDataTest, AFileOfMoreThanAThousandPiecesIsCutToItsNewerHalf) {
    struct Case {
        size_t entries;
        bool cut;
    };
    // Every entry ends in a semicolon, so splitting 1000 entries gives 1001 pieces with an empty
    // last one, just above the limit. 999 entries give 1000 pieces and are left alone.
    for (const Case c : {Case{999, false}, Case{1000, true}}) {
        installFixtureLog(c.entries);
        const std::string before = serverLog();
        logs().checkAndCleanFileData();
        const std::string after = serverLog();
        if (!c.cut) {
            EXPECT_EQ(after, before);
            continue;
        }
        // The cut moves from the exact middle to the edge of an entry, so the size may miss the
        // half by up to about one entry.
        EXPECT_LT(after.size(), before.size() / 2 + 40);
        EXPECT_GT(after.size(), before.size() / 2 - 40);
        EXPECT_EQ(before.substr(before.size() - after.size()), after) << "the newer half stays whole";
        auto entries = logs().getFileData();
        ASSERT_TRUE(entries);
        for (size_t i = 1; i <= entries->length(); ++i)
            ASSERT_TRUE(entries->get(static_cast<double>(i)).isTable()) << "the file begins at an entry";
        // The fixture numbers its entries in "n", so the last one shows that the old end was
        // dropped and not the new.
        EXPECT_EQ(entries->get(static_cast<double>(entries->length())).get("send").get("n").asInt(), 1000);
    }
}

TEST_F(LogDataTest, AFlushOntoAFullFileHalvesIt) {
    installFixtureLog(1000);
    logs().addCommandLogToLocal(Value::parseJsonOrThrow(R"({"url":"zone","send":{"n":1001}})"));
    logs().checkToWrite(true);
    auto entries = logs().getFileData();
    ASSERT_TRUE(entries);
    // 1000 old entries and the new one make 1001, and half of that is about 500. The small
    // tolerance covers a cut that falls inside an entry.
    EXPECT_NEAR(static_cast<double>(entries->length()), 500.0, 2.0);
    EXPECT_EQ(entries->get(static_cast<double>(entries->length())).get("send").get("n").asInt(), 1001);
}

TEST_F(LogDataTest, SecretsAreMaskedAndSemicolonsInTextsSurviveTheFile) {
    Value req = request("user/initialize");
    req.set("token", "secret-token");
    Value user = Value::table();
    user.set("password", "hunter2");
    user.set("accessToken", "abc");
    user.set("uuid", "u-1");
    req.set("user", user);
    // The semicolons here are the same sign that separates entries in the file, so writing them
    // unchanged would tear this entry into three pieces.
    logs().addCommandLog("http://zone", req, Value::parseJsonOrThrow(R"({"data":{"message":"a;b;c"}})"));
    logs().checkToWrite(true);

    const std::string file = serverLog();
    EXPECT_EQ(file.find("secret-token"), std::string::npos);
    EXPECT_EQ(file.find("hunter2"), std::string::npos);
    EXPECT_EQ(entriesIn(file), 1u);
    auto entries = logs().getFileData();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->length(), 1u);
    const Value& send = entries->get(1.0).get("send");
    EXPECT_EQ(send.get("token").asString(), "***");
    EXPECT_EQ(send.get("user").get("password").asString(), "***");
    EXPECT_EQ(send.get("user").get("accessToken").asString(), "***");
    // An id is not a secret and stays readable, so masking goes by the name of the field and not
    // by its place in "user".
    EXPECT_EQ(send.get("user").get("uuid").asString(), "u-1");
    EXPECT_EQ(entries->get(1.0).get("response").get("data").get("message").asString(), "a;b;c");
}

TEST_F(LogDataTest, FileDataKeepsPiecesThatAreNoJsonAsTextAndIsEmptyAfterCleaning) {
    EXPECT_FALSE(logs().getFileData());
    // The second piece is not JSON and is kept as text. The empty piece after the last semicolon
    // does not count, so the length is 2.
    ASSERT_TRUE(velk::GameFileUtils::reSaveFile(R"({"url":"a"};broken{;)", LogData::SERVER_LOG_FILE));
    auto entries = logs().getFileData();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->length(), 2u);
    EXPECT_EQ(entries->get(1.0).get("url").asString(), "a");
    EXPECT_EQ(entries->get(2.0).asString(), "broken{");
    logs().cleanFileData();
    EXPECT_FALSE(logs().getFileData());
}

TEST_F(LogDataTest, CommandLogKeepsItsNewestLinesAndStartsWithADefaultLine) {
    const Value& first = logs().getLog();
    ASSERT_EQ(first.length(), 1u);
    // rfind() with position 0 tests for a prefix, which leaves out the time at the end of the
    // line.
    EXPECT_EQ(first.get(1.0).asString().rfind("DEFAULT ##time: ", 0), 0u);
    logs().cleanLog();

    for (int i = 1; i <= 250; ++i) logs().addCommandToLog(Value(std::to_string(i)));
    // The trimming keeps 150 of the 250 lines, so the first 100 go and the oldest one left is 101.
    logs().checkLog();
    const Value& lines = restart().getCommandLog();
    ASSERT_EQ(lines.length(), 150u);
    EXPECT_EQ(lines.get(1.0).asString().rfind("type 1 :101 ##time: ", 0), 0u);
    EXPECT_EQ(lines.get(150.0).asString().rfind("type 1 :250 ##time: ", 0), 0u);

    logs().cleanLog();
    app::SyncCommand command = app::SyncCommand::create("shop/buy", {1});
    command.addAction("shop/gold", {2});
    // Despite its name this adds lines: one of type 2 for each action, with the server's response.
    // A command with two actions therefore gives two lines.
    logs().removeCommandFromLog(Value::list({command.toValue()}), Value::parseJsonOrThrow(R"({"ok":1})"));
    ASSERT_EQ(logs().getCommandLog().length(), 2u);
    EXPECT_EQ(logs().getCommandLog().get(1.0).asString().rfind(R"(type 2 :["shop/buy",1] ##response: {"ok":1} ##time: )", 0),
              0u);
}

}  // namespace
