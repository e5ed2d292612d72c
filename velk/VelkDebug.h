// The development console's transport: a line-based TCP listener on the
// loopback address only (127.0.0.1), which hands each received line to a
// callback on the main thread. It starts only in a development build (the
// switch "isDebugHotUpdate", see velk/AppGameConfig.h); otherwise it stays off.
//
// Lines end with "\n" (a "\r" before it is dropped); a line longer than
// MAX_LINE bytes closes its connection. At most MAX_CLIENTS consoles at a time.
// Each line is one command, run on the main thread in the order received.
//
// A web page can post to a loopback port, and the body of its request would
// arrive as console lines: a line that looks like an HTTP request line or a
// header closes its connection, and nothing after it on that connection runs.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Director;
}

namespace velk {

class VelkDebug {
public:
    using LineCallback = std::function<void(const std::string& line)>;
    static constexpr int DEFAULT_PORT = 5678;
    static constexpr size_t MAX_LINE = size_t{16} << 20;  // an upload is one line
    static constexpr size_t MAX_CLIENTS = 4;

    static VelkDebug& getInstance();
    /// Stops the listener (tests).
    static void reset() { getInstance().stop(); }

    VelkDebug(const VelkDebug&) = delete;
    VelkDebug& operator=(const VelkDebug&) = delete;
    ~VelkDebug();

    /// Listens on 127.0.0.1:`port` (0: a free port) when the development switch is on.
    /// False when the switch is off, the port cannot be bound, or it already listens.
    bool start(LineCallback onLine, int port = DEFAULT_PORT);
    void stop();
    [[nodiscard]] bool isListening() const { return m_listenFd >= 0; }
    /// The bound port (0 when off).
    [[nodiscard]] int getPort() const { return m_port; }
    /// The bound address as text ("" when off).
    [[nodiscard]] std::string getBoundAddress() const;
    /// Sends `text` and a newline to every connected console.
    void print(const std::string& text);

    /// Whether `line` reads like an HTTP request line ("POST /x HTTP/1.1") or a header
    /// ("Host: 127.0.0.1:5678").
    [[nodiscard]] static bool looksLikeHttp(const std::string& line);

private:
    VelkDebug() = default;
    void run();

    LineCallback m_onLine;
    engine::Director* m_director = nullptr;  // not owned; the one running when start() was called
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};  // a pipe that ends the worker's wait
    int m_port = 0;
    std::thread m_worker;
    std::mutex m_clientsMutex;
    std::vector<int> m_clients;
};

}  // namespace velk
