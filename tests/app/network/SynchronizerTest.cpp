// The queue runner: the leading-run merge, the schedules and retry mode,
// persistence across a restart, and the split of a run the server refuses.
#include <algorithm>

#include "tests/app/network/NetworkTestFixture.h"

using app::SyncCommand;
using app::network::Synchronizer;
using devserver::Fault;
using engine::Value;

namespace {

// Starts each test with a registered player and gives helpers that queue commands, run the queue
// and read what reached the server. The tests compare keys as text, since the envelopes hold them
// that way.
class SynchronizerTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(registerPlayer());
        // Registering already sent requests, so their count is remembered and sent() skips them.
        baseline = server->received().size();
    }


    /// One flush; its answer.
    std::optional<bool> flush() {
        // The answer stays empty if the callback does not come while pumping. Comparing flush()
        // with true or false then fails, so a missing answer is not mistaken for a failed send.
        std::optional<bool> answer;
        runner().runAllCommands([&](bool sent) { answer = sent; });
        pumpUntil([&] { return answer.has_value(); });
        return answer;
    }
    // Hands the command back so that a test can later compare its keys with those the server
    // received.
    SyncCommand queue(SyncCommand command) {
        record().addSyncCommand(command);
        return command;
    }
    // The number sets both the level and the value after it: level(2) carries 2 and 200. Results
    // of different levels can so be told apart on the server.
    static SyncCommand level(double n) {
        return SyncCommand::createLevelUpdateCommand(1, n, 100 * n, 3, Value::table(), Value::table(), Value::table(),
                                                     Value::table());
    }
    // Turns the number keys into the text that the envelope uses, which lets the result be
    // compared directly with actionKeys().
    static std::vector<std::string> keysOf(const SyncCommand& command) {
        std::vector<std::string> keys;
        for (const auto& [key, action] : command.actions.numberMembers()) keys.push_back(Value::numberToText(key));
        return keys;
    }
    /// The envelopes the runner sent since the set-up (the log batches of its ticks left out).
    std::vector<Value> sent() {
        auto all = server->received();
        std::vector<Value> commands;
        for (auto it = all.begin() + static_cast<long>(baseline); it != all.end(); ++it)
            if (it->get("path").asString() != "/log/v1") commands.push_back(*it);
        return commands;
    }
    static std::vector<std::string> actionKeys(const Value& envelope) {
        std::vector<std::string> keys;
        for (const auto& [key, action] : envelope.get("actions").textMembers()) keys.push_back(key);
        return keys;
    }
    /// Steps the virtual clock by whole seconds, letting replies in between.
    void advanceWithReplies(float seconds) {
        // The cast drops a fraction of a second. After each second, three steps of zero length
        // handle replies without moving the virtual clock, so the counted seconds stay exact.
        for (int i = 0; i < static_cast<int>(seconds); ++i) {
            advance(1.f, 0.5f);
            for (int j = 0; j < 3; ++j) step(0.f);
        }
    }

    // Index into the server's received list of the first request that belongs to the test itself.
    size_t baseline = 0;
};

TEST_F(SynchronizerTest, TheLeadingRunOfOneServerGoesAsOneRequest) {
    // The queue holds two commands for server 1, one for server 0, then one more for server 1.
    // Just a and b lead, so they merge; the last command may not overtake c although its server
    // matches.
    SyncCommand a = queue(SyncCommand::useHpJar(1539));
    SyncCommand b = queue(level(2));
    SyncCommand c = queue(SyncCommand::createMailBindCommand("a@b.c"));
    queue(SyncCommand::useHpJar(1540));

    EXPECT_EQ(flush(), true);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].get("path").asString(), "/zone/v2");
    // The merged envelope must keep queue order: the keys of a first, then the key of b.
    std::vector<std::string> expected = keysOf(a);
    expected.push_back(keysOf(b)[0]);
    EXPECT_EQ(actionKeys(sent()[0]), expected);
    ASSERT_EQ(record().getSyncCommandList().size(), 2u);

    EXPECT_EQ(flush(), true);
    ASSERT_EQ(sent().size(), 2u);
    // The mail binding goes to the other server's path, and the jar queued behind it stays for a
    // later flush.
    EXPECT_EQ(sent()[1].get("path").asString(), "/v1");
    EXPECT_EQ(actionKeys(sent()[1]), keysOf(c));
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);
}

TEST_F(SynchronizerTest, AnEmptyQueueOrASendInFlightAnswersAtOnce) {
    EXPECT_EQ(flush(), true);
    EXPECT_TRUE(sent().empty());

    queue(SyncCommand::useHpJar(1539));
    // The delay keeps the first send open while the second call is made.
    server->addFault(Fault::delay(0.3));
    std::optional<bool> first, second;
    runner().runAllCommands([&](bool sent) { first = sent; });
    runner().runAllCommands([&](bool sent) { second = sent; });
    // Checked before any pumping, so the refusal must be given inside the second call itself. The
    // queued command stays until the first send succeeds.
    EXPECT_EQ(second, false);
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return first.has_value(); }));
    EXPECT_EQ(first, true);
    EXPECT_TRUE(record().getSyncCommandList().empty());
}

TEST_F(SynchronizerTest, AFailedSendRetriesEveryTenSecondsUntilOneSucceeds) {
    runner().startSchedule();
    queue(SyncCommand::useHpJar(1539));
    // Two 404 answers make the direct send and the first retry fail; the second retry gets
    // through.
    server->addFault(Fault::httpStatus(404).times(2));
    int answers = 0;
    bool answer = true;
    runner().runAllCommands([&](bool sent) { ++answers, answer = sent; });
    ASSERT_TRUE(pumpUntil([&] { return answers > 0; }));
    // The extra steps would bring out a second callback, so the count shows that the caller is
    // answered once even though retries follow.
    for (int i = 0; i < 10; ++i) step(0.f);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(runner().isPause());
    // Retry mode takes the place of the regular schedule, and the first success swaps them back.
    EXPECT_FALSE(runner().hasSchedule());
    EXPECT_TRUE(runner().hasRetrySchedule());

    advanceWithReplies(9);
    EXPECT_EQ(sent().size(), 1u);
    advanceWithReplies(1);  // the second 404: retry mode stays as it is
    // A request is counted when the server receives it, before its reply has been handled. Waiting
    // for the runner to be idle as well makes the state checks below see the outcome.
    ASSERT_TRUE(pumpUntil([&] { return sent().size() == 2 && !runner().isRunningCommand(); }));
    EXPECT_TRUE(runner().isPause());
    EXPECT_FALSE(runner().hasSchedule());

    advanceWithReplies(10);
    ASSERT_TRUE(pumpUntil([&] { return !runner().isPause(); }));
    EXPECT_TRUE(runner().hasSchedule());
    EXPECT_FALSE(runner().hasRetrySchedule());
    EXPECT_TRUE(record().getSyncCommandList().empty());
    // Three arrivals of the action: two answered with 404 and one accepted.
    EXPECT_EQ(server->receivedActions("Items/AddLife").size(), 3u);
}

TEST_F(SynchronizerTest, ARunWhoseReplyCameTooLateIsAppliedOnceWhenItIsSentAgain) {
    constexpr size_t LEVELS = 20;
    // Looks through the server's own item list, which counts from 1, for item 1537, and gives 0
    // when the player owns none.
    auto jars = [this] {
        const Value owned = server->userRecord(UUID)->get("Items");
        for (size_t i = 1; i <= owned.length(); ++i)
            if (owned.get(static_cast<double>(i)).get("item").asNumber() == 1537)
                return owned.get(static_cast<double>(i)).get("number").asNumber();
        return 0.0;
    };
    // The player may own jars from the start, so the test compares the gain and not the total.
    const double jarsBefore = jars();
    const std::map<int, double> oneJar = {{1537, 1}};
    // Level results and item gifts alternate, 40 commands in one run. Both kinds are needed: a
    // repeated level result and a repeated gift are found by different checks.
    for (size_t n = 1; n <= LEVELS; ++n) {
        queue(level(static_cast<double>(n)));
        queue(SyncCommand::changeItemsCommand(oneJar, "gift"));
    }
    // The server commits the run after the client has given up on its reply.
    app::network::ServerProxy::setTimeoutSec(0.3);
    // The reply takes 1 second and the client waits 0.3, so the client reports failure and keeps
    // the run queued.
    server->addFault(Fault::delay(1.0));
    EXPECT_EQ(flush(), false);
    // The second send has to start after the server has stored the first, or it would not test a
    // repeat.
    ASSERT_TRUE(pumpUntil([&] { return server->levelResults().size() == LEVELS; }));

    // A longer time-out lets the repeat finish. The same commands go out again and the server must
    // recognise them.
    app::network::ServerProxy::setTimeoutSec(5);
    EXPECT_EQ(flush(), true);
    EXPECT_EQ(record().getSyncCommandList().size(), 0u);
    std::vector<double> levels;
    for (const Value& result : server->levelResults()) levels.push_back(result.get("level").asNumber());
    // Sorting leaves the order of arrival out of the check, while a missing or doubled level still
    // changes the list.
    std::sort(levels.begin(), levels.end());
    std::vector<double> once;
    for (size_t n = 1; n <= LEVELS; ++n) once.push_back(static_cast<double>(n));
    EXPECT_EQ(levels, once) << "every level result exactly once";
    EXPECT_EQ(jars() - jarsBefore, static_cast<double>(LEVELS)) << "every item change exactly once";
}

TEST_F(SynchronizerTest, TheTickRunsEvery180SecondsAndNotAtAllOffline) {
    runner().startSchedule();
    queue(SyncCommand::useHpJar(1539));
    // Nothing may leave at 179 seconds; the next one completes the period and empties the queue.
    advanceWithReplies(179);
    EXPECT_TRUE(sent().empty());
    advanceWithReplies(1);
    ASSERT_TRUE(pumpUntil([&] { return record().getSyncCommandList().empty(); }));

    queue(SyncCommand::useHpJar(1540));
    setOnline(false);
    // A whole period passes offline without a new request and without retry mode, so the tick
    // itself must skip the send.
    advanceWithReplies(180);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(runner().isPause());
    EXPECT_EQ(flush(), false);  // a caller's flush fails with -1 and enters retry mode
    EXPECT_TRUE(runner().isPause());
}

TEST_F(SynchronizerTest, AfterAFailedSendARestartSendsTheMergedRunOnce) {
    SyncCommand a = queue(SyncCommand::useHpJar(1539));
    SyncCommand b = queue(level(2));
    server->addFault(Fault::httpStatus(503));
    EXPECT_EQ(flush(), false);
    // The failed send has already merged b into the first command, and this writes that state out
    // for the restart to read.
    record().save();

    restart();
    // The list still has two entries: the first holds both actions, the second is b itself. The
    // envelope below has 2 actions and not 3, so b is not added a second time when the run is
    // merged again.
    ASSERT_EQ(record().getSyncCommandList().size(), 2u);
    EXPECT_EQ(record().getSyncCommandList()[0].actions.size(), 2u);  // the merge was kept
    EXPECT_EQ(flush(), true);
    EXPECT_TRUE(record().getSyncCommandList().empty());
    EXPECT_EQ(actionKeys(sent().back()).size(), 2u);
    EXPECT_EQ(server->levelResults().size(), 1u);
    EXPECT_EQ(server->receivedActions("Items/AddLife").size(), 2u);  // the failed send and the one after
}

TEST_F(SynchronizerTest, ARunRefusedFiveTimesIsSplitAndTheRefusedActionSetAside) {
    SyncCommand poison = queue(SyncCommand::buyItemWithSilver(77));
    queue(level(2));
    queue(level(3));
    // The fault has no limit and hits any request that contains the purchase, so the two level
    // results sharing its run are refused with it.
    server->addFault(Fault::dataCode(50001).forCommand("shop/prebuy").times(-1));
    for (int i = 1; i <= Synchronizer::REFUSALS_BEFORE_SPLIT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flush(), false);
        // Each refused flush raises the count by one, and the queue is still sent as one run until
        // the limit is reached.
        EXPECT_EQ(runner().refusalsInARow(), i);
    }
    // A refused run is refused as a whole: none of its level results may have been stored.
    EXPECT_TRUE(server->levelResults().empty());

    // Past the limit the run is taken apart. The two levels go through, the purchase moves to the
    // kept list, and the flush still answers true because the queue is empty.
    EXPECT_EQ(flush(), true);
    EXPECT_EQ(server->levelResults().size(), 2u);
    EXPECT_TRUE(record().getSyncCommandList().empty());
    const Value& kept = record().get(Synchronizer::KEPT_ACTIONS_MEMBER);
    ASSERT_EQ(kept.length(), 1u);
    // A kept entry stores the action as a list with the command name at position 1, next to the
    // code the server gave.
    EXPECT_EQ(kept.get(1).get("action").get(1).asString(), "shop/prebuy");
    EXPECT_EQ(kept.get(1).get("code").asNumber(), 50001);
    EXPECT_EQ(userLogsWithCode(9505), 1);
    EXPECT_EQ(runner().refusalsInARow(), 0);

    server->clearFaults();
    bool loggedIn = false;
    // Logging in again is what moves the kept action back into the queue. It must return under its
    // old key, and the kept list must be empty afterwards.
    app::network::ServerProxy::initUser([&](const Value&) { loggedIn = true; });
    ASSERT_TRUE(pumpUntil([&] { return loggedIn; }));
    ASSERT_EQ(record().getSyncCommandList().size(), 1u);  // offered again
    EXPECT_EQ(keysOf(record().getSyncCommandList()[0]), keysOf(poison));
    EXPECT_EQ(record().get(Synchronizer::KEPT_ACTIONS_MEMBER).length(), 0u);
    EXPECT_EQ(flush(), true);
    // The purchase arrives once in each refused run, once alone after the split, and once more
    // after the login, which gives the constant plus 2.
    EXPECT_EQ(server->receivedActions("shop/prebuy").size(), Synchronizer::REFUSALS_BEFORE_SPLIT + 2u);
}

TEST_F(SynchronizerTest, WhenTheServerRefusesEverythingNothingIsSetAside) {
    queue(level(2));
    queue(level(3));
    server->addFault(Fault::dataCode(50001).times(-1));
    // The loop starts at 0 and includes the limit, so it makes one flush more than the limit: the
    // last one already tries the split. As no command gets through, both stay queued.
    for (int i = 0; i <= Synchronizer::REFUSALS_BEFORE_SPLIT; ++i) EXPECT_EQ(flush(), false);
    EXPECT_EQ(record().getSyncCommandList().size(), 2u);
    EXPECT_EQ(record().get(Synchronizer::KEPT_ACTIONS_MEMBER).length(), 0u);
    EXPECT_TRUE(runner().isPause());

    server->clearFaults();
    EXPECT_EQ(flush(), true);  // one at a time still, then the streak ends
    EXPECT_EQ(server->levelResults().size(), 2u);
    EXPECT_TRUE(record().getSyncCommandList().empty());
}

TEST_F(SynchronizerTest, TransportFailuresNeitherCountAsRefusalsNorSetAnythingAside) {
    queue(level(2));
    // The first three flushes meet a reply marked unsuccessful and the next three a dropped
    // connection. Neither may raise the refusal count, so the run is still whole for the seventh
    // flush.
    server->addFault(Fault::successFalse().times(3));
    server->addFault(Fault::dropConnection().times(3));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(flush(), false);
    EXPECT_EQ(runner().refusalsInARow(), 0);
    EXPECT_EQ(flush(), true);
    EXPECT_EQ(server->levelResults().size(), 1u);
}

TEST_F(SynchronizerTest, ExpiredOffersAreDroppedAndRestartTimesStay) {
    // Builds an offer that ends at start plus duration; a duration of 0 means it does not end.
    auto offer = [](double start, double duration) {
        Value entry = Value::table();
        entry.set("startTime", start);
        entry.set("offerDuration", duration);
        return entry;
    };
    Value activity = Value::table();
    // The first offer ended 50 seconds ago, the second has 400 left, and the third is old but
    // endless. The restart time is a plain number and not an offer table, so the clean-up has to
    // pass over it.
    activity.set("101", offer(now - 100, 50));   // over
    activity.set("102", offer(now - 100, 500));  // running
    activity.set("103", offer(now - 10000, 0));  // no end
    activity.set("payerRestartTime", now + 86400);
    record().setAndSave("activityConfig", activity);
    runner().checkPromotion();
    const Value& kept = record().get("activityConfig");
    EXPECT_FALSE(kept.has("101"));
    EXPECT_TRUE(kept.has("102"));
    EXPECT_TRUE(kept.has("103"));
    EXPECT_TRUE(kept.has("payerRestartTime"));
}

TEST_F(SynchronizerTest, AFlushTheZoneAnswers31010KeepsItsCommandsForAfterTheRegistration) {
    // The zone server loses the player, so the flush is refused and sets off a new registration.
    ASSERT_TRUE(server->forgetZoneUser(UUID));
    queue(level(4));
    EXPECT_EQ(flush(), false);
    // Creation goes on after the flush has answered, so the record can be checked once it is over.
    ASSERT_TRUE(pumpUntil([] { return !app::network::ServerProxy::isCreatting(); }));
    EXPECT_TRUE(server->userRecord(UUID));  // registered and created again
    // The command was not stored by the refused request and must wait in the queue until the
    // player exists again; the next flush delivers it once.
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);
    EXPECT_TRUE(server->levelResults().empty());

    EXPECT_EQ(flush(), true);
    EXPECT_TRUE(record().getSyncCommandList().empty());
    EXPECT_EQ(server->levelResults().size(), 1u);
}

}  // namespace
