/*
 * Serves one folder over HTTP from a background thread, on a port the system picks. start() checks
 * the folder, mounts it, binds the port and only then launches the listening thread; stop() ends
 * that thread and also runs from the destructor. startConfiguredDevHost() builds a host from the
 * settings, and the pointer it returns keeps the server running.
 */
#include "devserver/DevHost.h"

#include <filesystem>

#include <httplib.h>

#include "engine/Log.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"

namespace devserver {

DevHost::DevHost() = default;

DevHost::~DevHost() { stop(); }

bool DevHost::start(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        engine::logError("DevHost: ", folder, " is not a folder");
        return false;
    }
    m_server = std::make_unique<httplib::Server>();
    // The mount resolves names inside the folder only ("..", absolute names refused).
    if (!m_server->set_mount_point("/", folder)) {
        engine::logError("DevHost: cannot serve ", folder);
        m_server.reset();
        return false;
    }
    m_port = m_server->bind_to_any_port(HOST);
    if (m_port <= 0) {
        engine::logError("DevHost: no port on ", HOST);
        m_server.reset();
        m_port = 0;
        return false;
    }
    // The port is bound by now, so address() is valid before the thread runs. The thread holds a
    // raw pointer, so the server must outlive it.
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    engine::logInfo("DevHost: serving ", folder, " on ", address());
    return true;
}

void DevHost::stop() {
    if (!m_server) return;
    m_server->stop();
    // Joined before the reset, since the thread uses the server until listen_after_bind() returns.
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
    m_port = 0;
}

std::string DevHost::address() const { return std::string(HOST) + ":" + std::to_string(m_port); }

std::unique_ptr<DevHost> startConfiguredDevHost() {
    auto& config = velk::GameConfig::getInstance();
    const std::string folder = config.getString("servers.devHostFolder");
    if (folder.empty() || !velk::AppGameConfig::GetIsDebugHotUpdate()) return nullptr;
    auto host = std::make_unique<DevHost>();
    if (!host->start(folder)) return nullptr;
    if (config.getString("debug.devHost").empty()) (void)config.setOverride("debug.devHost", host->address());
    return host;
}

}  // namespace devserver
