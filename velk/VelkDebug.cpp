#include "velk/VelkDebug.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>

#include "engine/Director.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace velk {

VelkDebug& VelkDebug::getInstance() {
    static VelkDebug instance;
    return instance;
}

VelkDebug::~VelkDebug() {
    stop();
}

bool VelkDebug::start(LineCallback onLine, int port) {
    if (!AppGameConfig::GetIsDebugHotUpdate()) {
        engine::logInfo("development console off: not a development build");
        return false;
    }
    if (isListening()) {
        engine::logWarning("development console already listens on port ", m_port);
        return false;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        engine::logError("development console: no socket");
        return false;
    }
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        // Another program (or a second game) holding the port is the machine's matter, not a fault.
        engine::logWarning("development console: cannot listen on 127.0.0.1:", port, ": ", std::strerror(errno));
        close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    m_listenFd = fd;
    m_port = ntohs(address.sin_port);
    m_onLine = std::move(onLine);
    m_director = engine::Director::getInstance();
    m_worker = std::thread([this] { run(); });
    engine::logInfo("development console listening on 127.0.0.1:", m_port);
    return true;
}

void VelkDebug::stop() {
    if (!isListening()) return;
    char byte = 0;
    if (write(m_wakeFds[1], &byte, 1) < 0) engine::logWarning("development console: could not wake the listener");
    if (m_worker.joinable()) m_worker.join();
    {
        std::lock_guard lock(m_clientsMutex);
        for (int client : m_clients) close(client);
        m_clients.clear();
    }
    close(m_listenFd);
    close(m_wakeFds[0]);
    close(m_wakeFds[1]);
    m_listenFd = -1;
    m_wakeFds[0] = m_wakeFds[1] = -1;
    m_port = 0;
    m_onLine = nullptr;
    m_director = nullptr;
}

std::string VelkDebug::getBoundAddress() const {
    if (!isListening()) return "";
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

void VelkDebug::print(const std::string& text) {
    std::string line = text + "\n";
    std::lock_guard lock(m_clientsMutex);
    for (int client : m_clients) {
        if (send(client, line.data(), line.size(), MSG_NOSIGNAL) < 0)
            engine::logDebug("development console: a console did not take the output");
    }
}

bool VelkDebug::looksLikeHttp(const std::string& line) {
    auto isTokenChar = [](unsigned char c) {
        return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    };
    // A request line: METHOD SP target SP HTTP/...
    const size_t firstSpace = line.find(' ');
    if (firstSpace != std::string::npos && firstSpace > 0) {
        const bool upperMethod = std::all_of(line.begin(), line.begin() + static_cast<long>(firstSpace),
                                             [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
        const size_t secondSpace = line.find(' ', firstSpace + 1);
        if (upperMethod && secondSpace != std::string::npos &&
            line.compare(secondSpace + 1, 5, "HTTP/") == 0)
            return true;
    }
    // A header: a field name, a colon, then a space or the end of the line.
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::all_of(line.begin(), line.begin() + static_cast<long>(colon),
                     [&](unsigned char c) { return isTokenChar(c); }))
        return false;
    return colon + 1 == line.size() || line[colon + 1] == ' ' || line[colon + 1] == '\t';
}

void VelkDebug::run() {
    std::map<int, std::string> buffers;  // partial lines per console
    std::map<int, size_t> scanned;       // bytes of each buffer known to hold no newline
    auto drop = [&](int client) {
        std::lock_guard lock(m_clientsMutex);
        m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
        close(client);
        buffers.erase(client);
        scanned.erase(client);
    };
    while (true) {
        std::vector<pollfd> fds = {{m_wakeFds[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        {
            std::lock_guard lock(m_clientsMutex);
            for (int client : m_clients) fds.push_back({client, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) {
            int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                std::lock_guard lock(m_clientsMutex);
                if (m_clients.size() >= MAX_CLIENTS) close(client);
                else m_clients.push_back(client);
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            int client = fds[i].fd;
            char chunk[4096];
            ssize_t got = recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) {
                drop(client);
                continue;
            }
            std::string& buffer = buffers[client];
            buffer.append(chunk, static_cast<size_t>(got));
            size_t newline;
            bool web = false;
            // A long line comes in many reads: only the new bytes are searched.
            size_t& from = scanned[client];
            while ((newline = buffer.find('\n', from)) != std::string::npos) {
                from = 0;
                std::string line = buffer.substr(0, newline);
                buffer.erase(0, newline + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (looksLikeHttp(line)) {
                    web = true;
                    break;
                }
                m_director->runOnMainThread([callback = m_onLine, line] {
                    if (callback) callback(line);
                });
            }
            from = buffer.size();
            if (web) {
                engine::logWarning("development console: an HTTP request came in; connection closed");
                drop(client);
                continue;
            }
            if (buffer.size() > MAX_LINE) {
                engine::logWarning("development console: a line over ", MAX_LINE, " bytes; connection closed");
                drop(client);
            }
        }
    }
}

}  // namespace velk
