// The console over a real loopback socket: each line is one command of the
// table, the answer comes back to the console, and what a web page could send
// (a request line, a header) or an endless line closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/config/config.h"
#include "app/utils/VelkDebug.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"
#include "velk/VelkDebug.h"

namespace {

// Every test here talks to a running console through a real socket. Commands take effect while the
// app is being pumped or stepped, so a test that expects an effect uses pumpUntil, and one that
// expects none calls settle() before it looks.
class VelkDebugConsoleTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
        // The callback hands each received line to the app's command table. connectConsole() asks
        // getPort() for the port instead of assuming a number.
        ASSERT_TRUE(velk::VelkDebug::getInstance().start([](const std::string& line) { app::VelkDebug::run(line); }, 0));
    }
    void TearDown() override {
        // The console goes first because its callback runs app code, which must not be called once
        // the app fixture is torn down.
        velk::VelkDebug::reset();
        AppTest::TearDown();
    }
    static int connectConsole() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        timeval bound{5, 0};  // a broken console fails the test instead of hanging it
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(velk::VelkDebug::getInstance().getPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        close(fd);
        return -1;
    }
    // send may take just part of a large text, so the loop resumes at the first unsent byte.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // could end the test process.
    static void sendAll(int fd, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the console closed it
            sent += static_cast<size_t>(n);
        }
    }
    /// True when the console closed the connection (reads what it sent until then).
    static bool closedByConsole(int fd) {
        // A reset counts as closed too, since TCP may answer with one when the peer closes with
        // input still unread. A receive timeout is a different error and gives false.
        char chunk[4096];
        while (true) {
            ssize_t got = recv(fd, chunk, sizeof chunk, 0);
            if (got == 0) return true;
            if (got < 0) return errno == ECONNRESET;
        }
    }
    void settle() {
        for (int i = 0; i < 10; ++i) step(0.f);
    }
};

TEST_F(VelkDebugConsoleTest, EachLineRunsAsACommandAndTheAnswerComesBack) {
    int fd = connectConsole();
    ASSERT_GE(fd, 0);
    // One line ends in CRLF and the other in LF, and both must work. The unknown command comes
    // second, so once its answer has arrived the answer to "debug" should be in the text as well.
    sendAll(fd, "debug\r\nhello\n");
    ASSERT_TRUE(pumpUntil([] { return app::gameState().IsOpenHouseDebug; }));
    std::string got;
    ASSERT_TRUE(pumpUntil([&] {
        char chunk[256];
        // The read must not block, because the app is pumped between calls of this predicate. The
        // pieces are joined in got, as TCP may split an answer anywhere.
        ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) got.append(chunk, static_cast<size_t>(n));
        return got.find("no command: hello\n") != std::string::npos;
    }));
    EXPECT_NE(got.find("IsOpenHouseDebug: open debug mode\n"), std::string::npos);
    close(fd);
}

TEST_F(VelkDebugConsoleTest, AWebPagesPostNeverReachesTheCommands) {
    int fd = connectConsole();
    ASSERT_GE(fd, 0);
    sendAll(fd, "POST / HTTP/1.1\r\nHost: 127.0.0.1:5678\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\ndebug");
    EXPECT_TRUE(closedByConsole(fd));
    close(fd);
    settle();
    EXPECT_FALSE(app::gameState().IsOpenHouseDebug);
}

TEST_F(VelkDebugConsoleTest, AHeaderMidSessionClosesItAndNothingAfterItRuns) {
    int fd = connectConsole();
    ASSERT_GE(fd, 0);
    sendAll(fd, "debug\n");
    ASSERT_TRUE(pumpUntil([] { return app::gameState().IsOpenHouseDebug; }));
    sendAll(fd, "Origin: http://example.invalid\ndebug\n");
    EXPECT_TRUE(closedByConsole(fd));
    close(fd);
    settle();
    // "debug" is a toggle: had the second one run, the mode would be off again, so a mode still on
    // shows that it was dropped.
    EXPECT_TRUE(app::gameState().IsOpenHouseDebug);
}

TEST_F(VelkDebugConsoleTest, ALineOverSixteenMebibytesClosesTheConnection) {
    int fd = connectConsole();
    ASSERT_GE(fd, 0);
    // 17u << 20 is 17,825,792 bytes, one mebibyte over the limit of 16,777,216, and the first
    // newline comes after them.
    sendAll(fd, std::string(17u << 20, 'a') + "\ndebug\n");
    EXPECT_TRUE(closedByConsole(fd));
    close(fd);
    settle();
    EXPECT_FALSE(app::gameState().IsOpenHouseDebug);
}

}  // namespace
