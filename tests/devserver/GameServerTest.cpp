// The stand-in game server on its own, spoken to with raw HTTP: its state
// across restarts, all-or-nothing requests, and what it refuses.
#include "tests/devserver/GameServerTestFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using app::network::ServerCrypto;
using devserver::GameServer;
using devserver::GameServerOptions;
using engine::Value;

namespace {

using testing_support::GameServerTest;
using testing_support::KEY;

TEST_F(GameServerTest, ItsStateOutlivesARestartOfTheProcess) {
    Value first = createPlayer("u-1");
    EXPECT_EQ(code(first), 1);
    // Destroys the running server first, so that the new one reads what was stored and never
    // shares the state with a living one.
    server.reset();
    server = start();
    Value again = post("/v1", envelope("u-1", {Value::list({"global/reg", "u-1", 9, "GooglePlay"})}));
    // Registering the same name again gives 31002 and the uid from before the restart, so the
    // account was found and not made anew.
    EXPECT_EQ(code(again), 31002);
    EXPECT_EQ(again.get("data").get("uid"), first.get("data").get("uid"));
    Value login = post("/zone/v2", envelope("u-1", {Value::list({"user/initialize"})}));
    EXPECT_EQ(login.get("data").get("userInfo").get("gold_coin").asNumber(), 50);
}

TEST_F(GameServerTest, ARequestIsCarriedOutWholeOrNotAtAll) {
    createPlayer("u-2");
    Value items = Value::table();
    items.set("1279", 5);
    // The valid change stands before the unknown command. A server that applied actions as it met
    // them would leave 55 diamonds behind, not 50.
    Value reply = post("/zone/v2", envelope("u-2", {Value::list({"shop/changeItem", items, "gift"}),
                                                   Value::list({"no/suchCommand"})}));
    EXPECT_EQ(code(reply), devserver::CODE_UNKNOWN_COMMAND);
    EXPECT_EQ(server->userRecord("u-2")->get("userInfo").get("gold_coin").asNumber(), 50);

    // The same change on its own goes through, so it was the unknown command that held it back.
    reply = post("/zone/v2", envelope("u-2", {Value::list({"shop/changeItem", items, "gift"})}));
    EXPECT_EQ(code(reply), 1);
    EXPECT_EQ(server->userRecord("u-2")->get("userInfo").get("gold_coin").asNumber(), 55);
}

TEST_F(GameServerTest, EachServerAnswersOnlyItsOwnCommandsAndZoneCommandsNeedAPlayer) {
    EXPECT_EQ(code(post("/v1", envelope("u-3", {Value::list({"user/initialize"})}))), devserver::CODE_UNKNOWN_COMMAND);
    // The command belongs to this server, but "u-3" has no player yet, so the code differs from
    // the unknown command above.
    EXPECT_EQ(code(post("/zone/v2", envelope("u-3", {Value::list({"user/initialize"})}))), 31010);
    EXPECT_EQ(code(post("/v1", envelope("u-3", {Value::list({"global/getServer", "u-3"})}))), 31004);
    // With a limit of 0 no new account fits, so the first registration already meets the refusal.
    server->setRegistrationLimit(0);
    EXPECT_EQ(code(post("/v1", envelope("u-3", {Value::list({"global/reg", "u-3", 1, "x"})}))), 31506);
}

TEST_F(GameServerTest, BodiesThatDoNotDecryptOrNestTooDeepAreRefused) {
    EXPECT_EQ(postRaw("/zone/v2", "plain text").first, 400);
    // The text is valid JSON and correctly encoded, but under another key, so just the key can be
    // the cause of the refusal.
    EXPECT_EQ(postRaw("/zone/v2", ServerCrypto::encodeWithKey(R"({"actions":{}})", "another key")).first, 400);
    // The brackets are balanced and the body is encoded with the right key, which leaves the 200
    // levels of nesting as the reason for the refusal.
    std::string deep = R"({"uuid":"u","actions":{"1":)" + std::string(200, '[') + std::string(200, ']') + "}}";
    EXPECT_EQ(postRaw("/zone/v2", ServerCrypto::encodeWithKey(deep, KEY)).first, 400);
    // The counterpart to the refusals: a shallow body under the right key is accepted, even with
    // no actions in it.
    EXPECT_EQ(postRaw("/log/v1", ServerCrypto::encodeWithKey(R"({"actions":{}})", KEY)).first, 200);
}

TEST_F(GameServerTest, EachStampedActionIsAppliedOnceAndARepeatGetsTheFirstAnswer) {
    createPlayer("u-4");
    Value items = Value::table();
    items.set("1537", 2);
    // Kept in a variable because the stamps are the keys of its actions. Sending this same Value
    // again is what makes the request a repeat; a new envelope would count as new actions.
    const Value first = envelope("u-4", {Value::list({"shop/changeItem", items, "gift"}),
                                         Value::list({"score/newLevelUpdate", 1, 3, 900, 2, Value::table(),
                                                      Value::table(), Value::table(), Value::table()})});
    const Value answer = post("/zone/v2", first);
    ASSERT_EQ(code(answer), 1);
    // The same run again (its reply was lost), then with one more action behind it.
    EXPECT_EQ(post("/zone/v2", first).get("data").get("code"), answer.get("data").get("code"));
    Value longer = first;
    // Changes the actions and puts them back with set(), which works whether get() gave a copy or
    // the same table.
    Value actions = longer.get("actions");
    actions.set("17000000000000", Value::list({"shop/changeItem", items, "gift"}));
    longer.set("actions", actions);
    EXPECT_EQ(code(post("/zone/v2", longer)), 1);
    // The level result was sent three times by now and must be recorded once.
    EXPECT_EQ(server->levelResults().size(), 1u);
    const Value owned = server->userRecord("u-4")->get("Items");
    ASSERT_EQ(owned.length(), 1u);
    // The first change gives 2 and the one under the new stamp 2 more. Counting the repeats as
    // well would give 8.
    EXPECT_EQ(owned.get(1).get("number").asNumber(), 4) << "two changes, each once";

    // A refused run leaves nothing applied: its retry applies it.
    const Value refused = envelope("u-4", {Value::list({"shop/changeItem", items, "gift"}), Value::list({"no/such"})});
    EXPECT_EQ(code(post("/zone/v2", refused)), devserver::CODE_UNKNOWN_COMMAND);
    Value retried = refused;
    Value kept = Value::table();
    // Keeps the first action under its old stamp and drops the unknown command. If the refused run
    // had marked that stamp as done, the retry would add nothing and the count would stay at 4
    // instead of 6.
    kept.set(retried.get("actions").textMembers().front().first, retried.get("actions").textMembers().front().second);
    retried.set("actions", kept);
    EXPECT_EQ(code(post("/zone/v2", retried)), 1);
    EXPECT_EQ(server->userRecord("u-4")->get("Items").get(1).get("number").asNumber(), 6);

    // A read is answered afresh, whatever its stamp.
    const Value login = envelope("u-4", {Value::list({"user/initialize"})});
    EXPECT_EQ(post("/zone/v2", login).get("data").get("Items").get(1).get("number").asNumber(), 6);
    post("/zone/v2", envelope("u-4", {Value::list({"shop/changeItem", items, "gift"})}));
    // The login goes out with the same stamp as two lines above, yet it must show the 8 reached in
    // between and not the 6 of its first answer.
    EXPECT_EQ(post("/zone/v2", login).get("data").get("Items").get(1).get("number").asNumber(), 8);
}

TEST_F(GameServerTest, AnAccountAnswersOnlyTheDeviceAndOpenIdThatRegisteredIt) {
    // Takes the envelope by value and returns it with the two identity members set, so a case can
    // change them without touching another request.
    auto from = [](Value e, const std::string& deviceId, const std::string& openId) {
        e.set("deviceId", deviceId);
        e.set("openId", openId);
        return e;
    };
    // This registration ties the account to "device-a" and "open-a". The cases below change one or
    // both of them.
    post("/v1", from(envelope("u-5", {Value::list({"global/reg", "u-5", 9, "GooglePlay"})}), "device-a", "open-a"));
    const Value create = Value::list({"user/create", "", 9, "x", "android", 50});
    ASSERT_EQ(code(post("/zone/v2", from(envelope("u-5", {create}), "device-a", "open-a"))), 1);
    struct Case {
        const char* name;
        std::string path;
        Value action;
        std::string deviceId, openId;
        double code;
    };
    const Value items = [] {
        Value v = Value::table();
        v.set("1279", 500);
        return v;
    }();
    for (const Case& c : {Case{"its own device", "/zone/v2", Value::list({"user/initialize"}), "device-a", "open-a", 1},
                          Case{"another device", "/zone/v2", Value::list({"shop/changeItem", items, "x"}), "device-b",
                               "open-a", devserver::CODE_NOT_THIS_DEVICE},
                          Case{"another open id", "/zone/v2", Value::list({"user/initialize"}), "device-a", "open-b",
                               devserver::CODE_NOT_THIS_DEVICE},
                          Case{"the center", "/v1", Value::list({"global/reg", "u-5", 9, "GooglePlay"}), "device-b",
                               "open-a", devserver::CODE_NOT_THIS_DEVICE},
                          Case{"the log", "/log/v1", Value::list({"log/write", "dot", 8001, Value::table()}),
                               "device-b", "", devserver::CODE_NOT_THIS_DEVICE}}) {
        SCOPED_TRACE(c.name);
        // Every case speaks for the same account, so the differing codes come from the device and
        // open id sent with it.
        const Value reply = post(c.path, from(envelope("u-5", {c.action}), c.deviceId, c.openId));
        EXPECT_EQ(code(reply), c.code);
        if (c.code != 1) {
            EXPECT_FALSE(reply.get("data").get("message").asString().empty());
            EXPECT_FALSE(reply.get("data").has("uid")) << "nothing of the account is told";
        }
    }
    // The change from the other device would have added 500 diamonds. A balance of 50 shows that
    // it was refused before it took effect.
    EXPECT_EQ(server->userRecord("u-5")->get("userInfo").get("gold_coin").asNumber(), 50);
    EXPECT_TRUE(server->logs().empty());
}

}  // namespace

namespace {

TEST_F(GameServerTest, ALateReplyIsAppliedBeforeItsAnswerIsHeldBack) {
    createPlayer("u-late");
    Value items = Value::table();
    items.set("1537", 3);
    const Value change = envelope("u-late", {Value::list({"shop/changeItem", items, "gift"})});
    // The delay is tied to one command, so other requests are not held up by it.
    server->addFault(devserver::Fault::lateReply(5).forCommand("shop/changeItem"));
    httplib::Client client("127.0.0.1", server->port());
    // The second argument is in microseconds, so the client waits 0.2 seconds for an answer.
    client.set_read_timeout(0, 200000);  // the client gives up long before the answer comes
    EXPECT_FALSE(client.Post("/zone/v2", ServerCrypto::encodeWithKey(change.toJsonText(), KEY), "application/json"));
    // Read as soon as the client has given up, while the answer is still being held back, so the
    // change must have been applied before the wait began.
    const Value owned = server->userRecord("u-late")->get("Items");
    ASSERT_EQ(owned.length(), 1u) << "applied though unanswered";
    EXPECT_EQ(owned.get(1).get("number").asNumber(), 3);
    // The client's retry of the same stamp is answered at once and applied no second time.
    EXPECT_EQ(code(post("/zone/v2", change)), 1);
    EXPECT_EQ(server->userRecord("u-late")->get("Items").get(1).get("number").asNumber(), 3);
}

TEST_F(GameServerTest, ARequestMadeWhileHeldIsAnsweredOnlyAfterwards) {
    createPlayer("u-held");
    const Value ask = envelope("u-held", {Value::list({"score/getScores"})});
    // The request is made from inside the callback, during the hold, and has to time out there.
    // The same request succeeds once whileHeld() has returned.
    server->whileHeld([&] {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(0, 200000);
        EXPECT_FALSE(client.Post("/zone/v2", ServerCrypto::encodeWithKey(ask.toJsonText(), KEY), "application/json"))
            << "no answer while held";
    });
    EXPECT_EQ(code(post("/zone/v2", ask)), 1);
}

TEST_F(GameServerTest, AStoppedServerRefusesConnectionsAndKeepsItsPortForItsNextStart) {
    server->stop();
    // A server started elsewhere meanwhile must not be given the port the game still calls.
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // port() still gives the old number after stop(), which lets the test try for the very port
    // that the server must keep.
    address.sin_port = htons(static_cast<uint16_t>(server->port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // Binding has to fail: the stopped server refuses connections but still occupies the port. If
    // it had let go, another program could take it and the later start() could fail.
    EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << "the port was free";
    ::close(other);
    httplib::Client client("127.0.0.1", server->port());
    EXPECT_FALSE(client.Get("/")) << "answered while stopped";
    ASSERT_TRUE(server->start());
    createPlayer("u-stop");
    EXPECT_EQ(code(post("/zone/v2", envelope("u-stop", {Value::list({"score/getScores"})}))), 1);
}

TEST_F(GameServerTest, AFaultPlanIsAskedForEveryRequestNoScriptedFaultTakes) {
    // Created before the plan is set, so the requests that make the player don't turn up in seen.
    createPlayer("u-plan");
    std::vector<std::string> seen;
    server->setFaultPlan([&seen](const Value& e) -> std::optional<devserver::Fault> {
        const auto actions = e.get("actions").textMembers();
        // Notes the name of the request's first action, found at position 1 because lists count
        // from 1. An envelope without actions is noted as empty text, since front() needs an
        // element.
        seen.push_back(actions.empty() ? "" : actions.front().second.get(1).asString());
        if (seen.back() == "user/initialize") return devserver::Fault::httpStatus(503);
        // No value means no fault: the request is answered as usual.
        return std::nullopt;
    });
    // A scripted fault comes before the plan. It takes the first score/getScores, so the plan is
    // not asked about that request.
    server->addFault(devserver::Fault::httpStatus(500).forCommand("score/getScores"));
    EXPECT_EQ(postRaw("/zone/v2", ServerCrypto::encodeWithKey(
                                      envelope("u-plan", {Value::list({"score/getScores"})}).toJsonText(), KEY))
                  .first,
              500);
    EXPECT_EQ(postRaw("/zone/v2", ServerCrypto::encodeWithKey(
                                      envelope("u-plan", {Value::list({"user/initialize"})}).toJsonText(), KEY))
                  .first,
              503);
    // The scripted fault was spent on the first request, so this one reaches the plan, which lets
    // it through.
    EXPECT_EQ(code(post("/zone/v2", envelope("u-plan", {Value::list({"score/getScores"})}))), 1);
    // Three requests were sent but two are noted, because the one taken by the scripted fault
    // never came to the plan.
    EXPECT_EQ(seen, (std::vector<std::string>{"user/initialize", "score/getScores"}));
    // The plan holds a reference to seen, a local of this test, so it must be gone before seen is.
    server->setFaultPlan(nullptr);
}

}  // namespace
