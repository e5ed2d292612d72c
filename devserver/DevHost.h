// A stand-in for the developer tools' host: a folder served read-only over
// HTTP GET on 127.0.0.1 (a free port), so the garden's hot reload can be shown
// and tested without a development machine. Names resolve only inside the
// folder. A development build starts one when "servers.devHostFolder" names a
// folder, and the tools then use it unless "debug.devHost" names another host.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace devserver {

class DevHost {
public:
    static constexpr const char* HOST = "127.0.0.1";

    DevHost();
    DevHost(const DevHost&) = delete;
    DevHost& operator=(const DevHost&) = delete;
    /// Serves `folder`; false (logged) when it is not a folder or no port can be bound.
    bool start(const std::string& folder);
    void stop();
    ~DevHost();

    [[nodiscard]] int port() const { return m_port; }
    /// "127.0.0.1:port", the form of "debug.devHost".
    [[nodiscard]] std::string address() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

/// The configured stand-in host (development builds), or nullptr when "servers.devHostFolder"
/// is empty or it cannot start. A "debug.devHost" left empty is set to its address.
[[nodiscard]] std::unique_ptr<DevHost> startConfiguredDevHost();

}  // namespace devserver
