// The queued-command factories: server, command and arguments of each.
#include "app/utils/SaveText.h"
#include "tests/app/network/NetworkTestFixture.h"

using app::SyncCommand;
using engine::Value;

namespace {

using SyncCommandFactoriesTest = testing_support::NetworkTest;

// Each row pairs a ready-made command with the server number and the full action list it must
// carry, so a changed command name, argument or argument order fails under that row's trace name.
TEST_F(SyncCommandFactoriesTest, EachFactoryMakesOneActionForItsServer) {
    struct Case {
        const char* name;
        SyncCommand command;
        int serverType;
        Value action;
    };
    // Binding mail and registering expect server 0 and the other rows server 1. The flag of
    // updateShopName shows up as the first argument: false gives 10 and true gives 11, with the
    // name after it.
    const Case cases[] = {
        {"prebuy", SyncCommand::buyItemWithSilver(12), 1, Value::list({"shop/prebuy", 12})},
        {"bind mail", SyncCommand::createMailBindCommand("a@b.c"), 0, Value::list({"global/bindEmail", "a@b.c", ""})},
        {"gold", SyncCommand::buyGold(3), 1, Value::list({"shop/gold", 3})},
        {"scores", SyncCommand::createGetScoresCommand(), 1, Value::list({"score/getScores"})},
        {"send lives", SyncCommand::createSendLivesCommand(1, 2), 1, Value::list({"friends/sendLives", 1, 2})},
        {"receive lives", SyncCommand::createReceiveLivesCommand(1, 2), 1, Value::list({"friends/receiveLives", 1, 2})},
        {"request lives", SyncCommand::createRequestLivesCommand("f"), 1, Value::list({"friends/requestLives", "f"})},
        {"send directly", SyncCommand::createSendFriendLivesCommand("f"), 1,
         Value::list({"friends/sendLivesDirectly", "f"})},
        {"return lives", SyncCommand::createReturnLivesCommand(4), 1, Value::list({"friends/returnLives", 4})},
        {"shop name", SyncCommand::updateShopName("Rosa", false), 1,
         Value::list({"User/UpdateExtraSimpleInfo", 10, "Rosa"})},
        {"pig name", SyncCommand::updateShopName("Oink", true), 1, Value::list({"User/UpdateExtraSimpleInfo", 11, "Oink"})},
        {"reg", SyncCommand::createRegCommand(), 0, Value::list({"global/reg"})},
        {"create", SyncCommand::createCreateCommand(5), 1, Value::list({"user/create", 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command.serverType, c.serverType);
        // This has to stop the test when the count is wrong, because the next line takes front()
        // of the members, which needs at least one.
        ASSERT_EQ(c.command.actions.size(), 1u);
        // The action of a new command is found among the number members. Its key is not compared,
        // just the action stored under it.
        EXPECT_EQ(c.command.actions.numberMembers().front().second, c.action);
    }
}

TEST_F(SyncCommandFactoriesTest, MergingAndTheReducedEnvelopeKeepEveryActionOnce) {
    // The jar and gold commands share a server, so the second merge partner joins the first, while
    // the registration goes to server 0 and leaves the target as it was. Two names therefore
    // remain, in merge order.
    SyncCommand first = SyncCommand::useHpJar(1539);
    SyncCommand::mergeSyncCommand(first, SyncCommand::buyGold(1));
    SyncCommand::mergeSyncCommand(first, SyncCommand::createRegCommand());  // another server: refused
    EXPECT_EQ(first.commandNames(), (std::vector<std::string>{"Items/AddLife", "shop/gold"}));

    // The reduced envelope carries the player's uuid and both merged actions, has no customerId,
    // and must still have the six members named in the loop, whatever their values.
    Value data = first.getData();
    EXPECT_EQ(data.get("uuid").asString(), UUID);
    EXPECT_EQ(data.get("actions").size(), 2u);
    EXPECT_TRUE(data.get("customerId").isNil());
    for (const char* member : {"configVersion", "appVersion", "platform", "bindPlatform", "openId", "deviceId"})
        EXPECT_TRUE(data.has(member)) << member;
}

// A level's result carries its play's duration to the last bit of a double; the queue's save
// keeps 14 digits. Sent before a restart and again after it, it must be the same command.
TEST_F(SyncCommandFactoriesTest, ACommandIsWhatTheSaveReadsBack) {
    // These numbers need more than 14 significant digits or have a very small exponent. The
    // duration 21.94998526573181 becomes 21.949985265732 when cut to 14 digits, which the last
    // check expects in the command before it is ever saved.
    Value passData = Value::table();
    passData.set("duration", 21.94998526573181);
    passData.set("ratio", Value::list({1.0 / 3.0, 2e-20, 123456789.123456789}));
    const SyncCommand command = SyncCommand::createLevelUpdateCommand(1, 208, 8450, 2, Value::table(), Value::table(),
                                                                      passData, Value::table());
    // The command goes through the save's text form and back, as it would over a restart.
    const auto read = app::utils::t_S2T(app::utils::sz_T2S(command.toValue()));
    ASSERT_TRUE(read);
    const Value& sent = command.actions.numberMembers().front().second;
    const SyncCommand back = SyncCommand::fromValue(*read);
    ASSERT_EQ(back.actions.size(), 1u);
    // The key of the action may come back from the text as a number or as a string, so the action
    // is taken from whichever group holds it.
    const Value& again = back.actions.textMembers().empty() ? back.actions.numberMembers().front().second
                                                            : back.actions.textMembers().front().second;
    // Comparing the JSON text covers the whole action, nested tables included, so a single digit
    // that differs between the two sends shows up.
    EXPECT_EQ(again.toJsonText(), sent.toJsonText());
    // Positions count from 1 and the command name takes the first, so passData, the seventh
    // argument, sits at 8.
    EXPECT_EQ(sent.get(8.0).get("duration").asNumber(), 21.949985265732);
}

}  // namespace
