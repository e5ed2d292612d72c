// The stand-in the game starts from its configuration.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "devserver/StandIn.h"
#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/GameConfig.h"

namespace {

class StandInTest : public testing_support::VelkTest {
protected:
    // A port nobody listens on: bound by the system's choice, then released.
    static int freePort() {
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        bind(probe, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        close(probe);
        return ntohs(address.sin_port);
    }
};

TEST_F(StandInTest, TheConfigurationSwitchesItOnAtItsPortOrAFreeOneWithItsStateInTheWritableFolder) {
    auto& config = velk::GameConfig::getInstance();
    const int port = freePort();
    ASSERT_FALSE(config.setOverride("servers.standInPort", std::to_string(port)));
    auto server = devserver::startConfiguredStandIn();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->port(), port);
    EXPECT_TRUE(std::filesystem::exists(writable("devserver/game_server.sqlite")));

    // Another process holds the port: a second stand-in listens on a free one, on the same state.
    engine::LogCapture logs;
    auto second = devserver::startConfiguredStandIn();
    ASSERT_TRUE(second);
    EXPECT_NE(second->port(), port);
    EXPECT_GT(second->port(), 0);
    EXPECT_TRUE(logs.contains("is taken; listening on 127.0.0.1:" + std::to_string(second->port())));
    second.reset();
    server.reset();

    ASSERT_FALSE(config.setOverride("servers.standIn", "false"));
    EXPECT_FALSE(devserver::startConfiguredStandIn());
}

}  // namespace
