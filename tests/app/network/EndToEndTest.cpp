// One whole road: a fresh player registers, is created and logs in against the
// stand-in, makes a level result while the stand-in is down, and the result
// reaches the server once it is back, exactly once.
#include "tests/app/network/NetworkTestFixture.h"

using app::SyncCommand;
using app::network::Synchronizer;
using engine::Value;

namespace {

class EndToEndTest : public testing_support::NetworkTest {
protected:
    void tick(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds); ++i) {
            advance(1.f, 0.5f);
            pumpUntil([] { return !runner().isRunningCommand(); });
        }
    }
};

TEST_F(EndToEndTest, ALevelResultMadeWhileTheServerIsDownArrivesOnceItIsBack) {
    auto title = showStartScreen();

    runner().start();
    ASSERT_TRUE(pumpUntil([] { return runner().hasSchedule(); }));
    EXPECT_EQ(title->calls, (std::vector<std::string>{"hadUpdateInfo", "updateResources", "showPlayMenu"}));
    ASSERT_TRUE(server->userRecord(UUID));
    EXPECT_TRUE(record().getCreateAccountSign());

    server->stop();
    record().setCurrentLevel(2);
    record().addSyncCommand(SyncCommand::createLevelUpdateCommand(1, 1, 4200, 3, Value::table(), Value::table(),
                                                                  Value::table(), Value::table()));
    tick(180);  // the tick's send finds no server
    EXPECT_TRUE(runner().isPause());
    tick(30);   // three retries, all refused at the door
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);

    ASSERT_TRUE(server->start());
    tick(10);
    ASSERT_TRUE(pumpUntil([&] { return record().getSyncCommandList().empty(); }));
    EXPECT_FALSE(runner().isPause());
    tick(400);  // later ticks have nothing more to send

    auto results = server->levelResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].get("level").asNumber(), 1);
    EXPECT_EQ(results[0].get("score").asNumber(), 4200);
    EXPECT_EQ(server->receivedActions("score/newLevelUpdate").size(), 1u);
    EXPECT_EQ(server->userRecord(UUID)->get("userInfo").get("new_level").asNumber(), 2);
}

}  // namespace
