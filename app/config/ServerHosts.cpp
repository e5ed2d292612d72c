#include "app/config/ServerHosts.h"

#include "app/config/config.h"
#include "velk/GameConfig.h"

namespace app::ServerHosts {

namespace {

std::string configured(const std::string& key) { return velk::GameConfig::getInstance().getString(key); }

std::string keyOf(int serverType, const std::string& role) {
    // Only 0 picks the test hosts: 0 with "log" gives "servers.test.log", and 2 gives
    // "servers.production.log".
    return std::string(serverType == 0 ? "servers.test." : "servers.production.") + role;
}

// The stand-in's path of each role.
std::string pathOf(const std::string& role) {
    if (role == "center") return "/v1";
    return "/" + role;
}

std::string fromTheRun(const std::string& path) {
    const std::string stand = standInBase();
    return stand.empty() ? "" : stand + path;
}

}  // namespace

std::string standInBase() {
    const auto& port = gameState().standInPort;
    return port ? "http://127.0.0.1:" + std::to_string(*port) : "";
}

std::string base(int serverType, const std::string& role) {
    const std::string host = configured(keyOf(serverType, role));
    return host.empty() ? fromTheRun(pathOf(role)) : host;
}

std::string zoneTest() {
    const std::string host = configured("servers.zoneTest");
    return host.empty() ? runZone() : host;
}

bool followsTheRun(int serverType, const std::string& role) { return configured(keyOf(serverType, role)).empty(); }

std::string runZone() { return fromTheRun("/zone"); }

}  // namespace app::ServerHosts
