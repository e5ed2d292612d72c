/*
 * Drives the command and notice queue against a fake host, so its effects show in the host's table
 * and in the host's count of saves. The queue keeps its data in that table, which has to receive
 * its defaults before the first call. The tests add commands keyed by stamps, then confirm, rename
 * or clear them, and compare save counts to tell changes that write from those that don't.
 */
#include <vector>

#include "app/data/UserCommandQueue.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using app::SyncCommand;
using app::UserCommandQueue;
using engine::Value;

class UserCommandQueueTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        UserCommandQueue::addDefaults(host.table);
    }
    /// A command whose actions are keyed by the given stamps.
    static SyncCommand command(std::vector<double> stamps, int serverType = SyncCommand::ZONE_SERVER) {
        SyncCommand c;
        c.serverType = serverType;
        c.actions = Value::table();
        for (double stamp : stamps) c.actions.set(stamp, Value::list({"shop/changeItem"}));
        return c;
    }
    // Reads the host's table directly instead of asking the queue, so it shows what the queue left
    // in the record.
    [[nodiscard]] size_t queued() const { return host.table.get("netCommands").length(); }

    // Must stay above the queue: members are built in declaration order and the queue is
    // constructed from the host.
    testing_support::FakeRecordHost host;
    UserCommandQueue queue{host};
};

TEST_F(UserCommandQueueTest, APackageReplyRemovesOnlyTheCommandsItConfirms) {
    queue.addSyncCommand(command({101}));
    queue.addSyncCommand(command({102}));
    queue.addSyncCommand(command({103}));
    Value reply = Value::table();
    Value ok = Value::table();
    ok.set("code", 1);
    Value refused = Value::table();
    refused.set("code", 0);
    reply.set("101", ok);
    reply.set(103, ok);
    reply.set("102", refused);
    reply.set("note", ok);  // not a stamp
    // Taken after the three adds, so the later comparison measures the removal alone. Stamps 101
    // (text key) and 103 (number key) are confirmed with code 1, while 102 has code 0 and stays.
    const int saves = host.saves;

    queue.removeSyncCommandsPackage(reply);
    ASSERT_EQ(queued(), 1u);
    EXPECT_TRUE(queue.getSyncCommandList().front().actions.has(102));
    EXPECT_EQ(host.saves, saves);
}

TEST_F(UserCommandQueueTest, RenamedActionsMatchOnlyTheirServerType) {
    queue.addSyncCommand(command({7, 8}));
    queue.addSyncCommand(command({7}, SyncCommand::CENTER_SERVER));
    // The zone command holds 7 and 8; after a change naming 8 it holds 8 and 9, and 7 is gone.
    queue.changeCommandsActions({command({8})});

    const auto list = queue.getSyncCommandList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].actions.has("8"));
    EXPECT_TRUE(list[0].actions.has("9"));
    EXPECT_FALSE(list[0].actions.has(7));
    EXPECT_TRUE(list[1].actions.has(7));  // the center server's command is left alone
}

TEST_F(UserCommandQueueTest, NoticesAndWorkedIdsClearAsAsked) {
    auto notice = [](const Value& id) {
        Value n = Value::table();
        n.set("id", id);
        return n;
    };
    queue.addNotifications(Value::list({notice(1), notice("2")}));
    const int saves = host.saves;
    queue.addNotifications(Value::list({notice(2)}));  // "2" and 2 are one id as text
    EXPECT_EQ(host.saves, saves);
    queue.addNotifications(Value::list({notice(2), notice(3)}));
    EXPECT_EQ(queue.getAllNotifications().length(), 3u);
    queue.removeNotification(Value("1"));
    EXPECT_EQ(queue.getAllNotifications().length(), 2u);
    // A nil id clears the whole list, where a given id removes one notice.
    queue.removeNotification(Value());
    EXPECT_EQ(queue.getAllNotifications().length(), 0u);

    queue.addWorkedNotifications(4);
    queue.removeWorkedNotifications();
    EXPECT_EQ(queue.getWorkedNotifications().length(), 0u);

    queue.addSyncCommand(command({1}));
    queue.clearForDevelopment();
    EXPECT_EQ(queued(), 0u);
}

}  // namespace
