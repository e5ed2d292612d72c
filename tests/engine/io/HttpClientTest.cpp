/*
 * Runs the client against a real HTTP server on the loopback address and checks the replies as a
 * caller gets them, delivered while the director steps frames. A test starts requests, waits with
 * pumpUntil until a Reply has counted a call, and where a second reply would be wrong it steps on
 * with pumpMore. The server's held and endless routes keep a request in flight for the time-out,
 * limit and reset tests. Flags and counters shared with the server's threads are atomic; the file
 * body is a plain string, so it must be set before the request is sent.
 */
#include "engine/io/HttpClient.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/ErrorBoundary.h"
#include "tests/support/engine/EngineTest.h"

using engine::HttpClient;
using engine::HttpResponse;

namespace {

// The body limit for requests whose size is not under test; the small replies of those routes stay
// far below it.
constexpr size_t LIMIT = 1024 * 1024;

// A loopback server on a free port, run on its own thread for one test.
class LocalServer {
public:
    LocalServer() {
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Game") + "|" + req.get_header_value("Content-Type") + "|" +
                                req.body,
                            "text/plain");
        });
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // The body is read when the request arrives, on a server thread, so a test can choose it
        // after the server has started.
        m_server.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(fileBody, "application/octet-stream");
        });
        // Holds the reply until the test lets go (bounded, so a failing test still ends).
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Up to 5000 sleeps of at least a millisecond, so about five seconds or more: far
            // longer than the 0.2 second time-out used against this route.
            for (int i = 0; i < 5000 && !m_release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            res.set_content("late", "text/plain");
            slowDone = true;
        });
        // A body without end, sent in chunks; counts what went out until the client stops taking it.
        m_server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'x');
                // Returning false ends the reply, either because the server is being taken down or
                // because the client closed the connection and the write failed. Only chunks that
                // were written are counted below.
                if (m_release || !sink.write(chunk.data(), chunk.size())) return false;
                endlessSent += chunk.size();
                return true;
            });
        });
        // Binding before the thread starts means the port is known, and url() usable, as soon as
        // the constructor returns.
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost, so wait for it (bounded).
        for (long i = 0; i < 50'000'000 && !m_server.is_running(); ++i) std::this_thread::yield();
    }
    ~LocalServer() {
        // Must come before the stop and the join: a handler still holding a reply would otherwise
        // keep the server thread, and so the join, waiting for it.
        m_release = true;
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;
    std::string fileBody;
    std::atomic<bool> slowDone = false;  // the held reply was let go
    std::atomic<size_t> endlessSent = 0;  // bytes of "/endless" handed to the connection

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<bool> m_release = false;
};

// Records every call of one callback, with the thread it ran on.
struct Reply {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    // The returned function points at this Reply, so the object has to stay in place for as long
    // as the client may still call it.
    HttpClient::Callback callback() {
        return [this](const HttpResponse& r) {
            ++calls;
            response = r;
            thread = std::this_thread::get_id();
        };
    }
};

}  // namespace

class HttpClientTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        client = HttpClient::getInstance();
    }
    // A few more frames, for replies that must not come twice.
    void pumpMore() {
        for (int i = 0; i < 1000; ++i) director->step(0);
    }

    // As a member of the fixture it is destroyed after TearDown, so a request still open at that
    // time finds the server running.
    LocalServer server;
    HttpClient* client = nullptr;
};

TEST_F(HttpClientTest, PostSendsJsonAndHeadersAndRepliesOnceOnTheMainThread) {
    Reply reply;
    client->post(server.url("/echo"), R"({"cmd":"login"})", {{"X-Game", "garden"}}, 5, LIMIT, reply.callback());
    EXPECT_EQ(reply.calls, 0);  // never inside the call
    ASSERT_TRUE(pumpUntil([&] { return reply.calls > 0; }));
    pumpMore();
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    EXPECT_TRUE(reply.response.succeeded);
    EXPECT_EQ(reply.response.statusCode, 200);
    // The echo route joins the header, the content type and the body with bars, so one comparison
    // covers all three. The test passes only X-Game; the JSON type comes from the client.
    EXPECT_EQ(reply.response.body, R"(garden|application/json|{"cmd":"login"})");
    EXPECT_EQ(reply.response.error, "");
}

TEST_F(HttpClientTest, GetAndStatusErrors) {
    Reply ok, missing;
    client->get(server.url("/hello"), 5, LIMIT, ok.callback());
    client->get(server.url("/missing"), 5, LIMIT, missing.callback());
    ASSERT_TRUE(pumpUntil([&] { return ok.calls && missing.calls; }));
    EXPECT_TRUE(ok.response.succeeded);
    EXPECT_EQ(ok.response.body, "hello");
    // A 404 is a complete exchange that still counts as a failure: the status and the body are
    // kept, and the error text names the code.
    EXPECT_FALSE(missing.response.succeeded);
    EXPECT_EQ(missing.response.statusCode, 404);
    EXPECT_EQ(missing.response.body, "not here");
    EXPECT_NE(missing.response.error.find("404"), std::string::npos);
}

TEST_F(HttpClientTest, TimeOutAndRefusedConnectionReplyOnceAsFailures) {
    Reply slow, refused, after;
    client->get(server.url("/slow"), 0.2, LIMIT, slow.callback());
    client->post("http://127.0.0.1:1/nothing", "{}", {}, 5, LIMIT, refused.callback());
    client->get(server.url("/hello"), 5, LIMIT, after.callback());  // the worker goes on after failures
    ASSERT_TRUE(pumpUntil([&] { return slow.calls && refused.calls && after.calls; }));
    pumpMore();
    for (const Reply* r : {&slow, &refused}) {
        EXPECT_EQ(r->calls, 1);
        EXPECT_FALSE(r->response.succeeded);
        // Status 0 tells a request that got no answer from one the server refused with a status
        // such as 404.
        EXPECT_EQ(r->response.statusCode, 0);
        EXPECT_FALSE(r->response.error.empty());
    }
    // Without its first letter the text fits both "Timed out" and "timed out".
    EXPECT_NE(slow.response.error.find("imed out"), std::string::npos) << slow.response.error;
    EXPECT_TRUE(after.response.succeeded);
}

TEST_F(HttpClientTest, ABodyPastTheCallersLimitStopsTheTransferAndFails) {
    server.fileBody = std::string(2000, 'b');
    struct Case {
        std::string path;
        size_t limit;
        bool succeeds;
    };
    // A length the server announces, a body without end, and one exactly at the limit.
    for (const Case& c : {Case{"/file", 1999, false}, Case{"/endless", 256 * 1024, false}, Case{"/file", 2000, true}}) {
        // The body is 2000 bytes, so a limit of 1999 is one too few and 2000 just fits: the limit
        // itself is still allowed.
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        Reply reply;
        client->get(server.url(c.path), 30, c.limit, reply.callback());
        ASSERT_TRUE(pumpUntil([&] { return reply.calls > 0; }));
        EXPECT_EQ(reply.response.succeeded, c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(reply.response.body, server.fileBody);
            continue;
        }
        // rfind from position 0 tests for a prefix, so the error may go on with details after the
        // fixed text.
        EXPECT_EQ(reply.response.error.rfind(HttpClient::BODY_TOO_LARGE, 0), 0u) << reply.response.error;
        EXPECT_TRUE(reply.response.body.empty());
    }
    // The endless body was not read on to the time-out: what went out stays near the limit.
    EXPECT_LT(server.endlessSent.load(), 16u * 1024 * 1024);
}

TEST_F(HttpClientTest, AnExceptionInAReplyIsReportedAndTheLoopGoesOn) {
    std::string where;
    engine::setErrorHandler([&](const std::string& w, const std::string&) { where = w; });
    Reply second;
    bool thrown = false;
    client->get(server.url("/hello"), 5, LIMIT, [&](const HttpResponse&) {
        thrown = true;
        throw std::runtime_error("popup gone wrong");
    });
    // Queued behind the throwing one: its reply arriving proves that the exception stopped neither
    // the worker nor the frame loop.
    client->get(server.url("/hello"), 5, LIMIT, second.callback());
    ASSERT_TRUE(pumpUntil([&] { return second.calls > 0; }));
    // The handler refers to a local string, so it has to be removed before the test returns.
    engine::setErrorHandler(nullptr);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(where, "http reply");
}

TEST_F(HttpClientTest, DownloadWritesTheFileWithProgressAndLeavesNothingOnFailure) {
    server.fileBody.assign(300'000, 'x');
    // One odd byte among equal ones, so that content written at the wrong place does not pass as
    // right.
    server.fileBody[12345] = 'y';
    std::vector<int64_t> received;
    Reply done;
    const std::string path = writable("temp/update.zip");
    client->download(server.url("/file"), path, 5,
                     [&](int64_t now, int64_t total) {
                         received.push_back(now);
                         EXPECT_EQ(total, 300'000);
                     },
                     done.callback());
    ASSERT_TRUE(pumpUntil([&] { return done.calls > 0; }));
    EXPECT_TRUE(done.response.succeeded) << done.response.error;
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, server.fileBody);
    ASSERT_FALSE(received.empty());
    // Equal neighbours are allowed; progress may repeat a value but not go back, and it must end
    // at the full size.
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    EXPECT_EQ(received.back(), 300'000);

    Reply failed;
    const std::string missingPath = writable("temp/missing.zip");
    client->download(server.url("/missing"), missingPath, 5, nullptr, failed.callback());
    ASSERT_TRUE(pumpUntil([&] { return failed.calls > 0; }));
    EXPECT_FALSE(failed.response.succeeded);
    // The 404 came with a body of its own, which must not end up on disk as if it were the wanted
    // file.
    EXPECT_FALSE(std::filesystem::exists(missingPath));
    EXPECT_FALSE(std::filesystem::exists(missingPath + ".part"));
}

TEST_F(HttpClientTest, ResetCancelsRunningAndQueuedRequestsWithOneReplyEach) {
    Reply running, queued;
    client->get(server.url("/slow"), 30, LIMIT, running.callback());
    client->get(server.url("/hello"), 30, LIMIT, queued.callback());
    // The client is gone after this line, yet both replies are still owed and come with later
    // frames.
    HttpClient::resetInstance();
    ASSERT_TRUE(pumpUntil([&] { return running.calls && queued.calls; }));
    pumpMore();
    EXPECT_EQ(running.calls, 1);
    EXPECT_EQ(queued.calls, 1);
    EXPECT_FALSE(running.response.succeeded);
    // Only the waiting request has its error text fixed; for the one under way it is enough that
    // it failed.
    EXPECT_EQ(queued.response.error, "cancelled");
    client = HttpClient::getInstance();  // a fresh client works
    Reply again;
    client->get(server.url("/hello"), 5, LIMIT, again.callback());
    ASSERT_TRUE(pumpUntil([&] { return again.calls > 0; }));
    EXPECT_TRUE(again.response.succeeded);
}

TEST_F(HttpClientTest, DirectorResetStopsRequestsInFlightBeforeItGoes) {
    Reply old;
    client->get(server.url("/slow"), 30, LIMIT, old.callback());
    engine::Director::resetInstance();  // the worker must not post into the dead director later
    // The fixture's pointers named the old objects, and pumpUntil and pumpMore need a live
    // director, so both are fetched again.
    director = engine::Director::getInstance();
    client = HttpClient::getInstance();
    Reply fresh;
    client->get(server.url("/hello"), 5, LIMIT, fresh.callback());
    ASSERT_TRUE(pumpUntil([&] { return fresh.calls > 0; }));
    // The server lets go only after about five seconds, so a fresh reply before that shows the old
    // request was cut short, not waited out.
    EXPECT_FALSE(server.slowDone) << "the old request still held the worker";
    EXPECT_TRUE(fresh.response.succeeded);
    pumpMore();
    // Unlike a reset of the client alone, where each request still gets its one reply.
    EXPECT_EQ(old.calls, 0) << "its director went, and with it the reply";
}

TEST_F(HttpClientTest, ReachabilityFollowsTheOverrideUntilReset) {
    HttpClient::setReachabilityOverride(false);
    EXPECT_FALSE(HttpClient::isNetworkReachable());
    HttpClient::setReachabilityOverride(true);
    EXPECT_TRUE(HttpClient::isNetworkReachable());
    HttpClient::resetInstance();
    // Puts an override in place first, so that clearing it on the next line has something to
    // clear.
    HttpClient::setReachabilityOverride(false);
    HttpClient::setReachabilityOverride(std::nullopt);
    // without the override the answer comes from the interfaces; asking twice agrees
    EXPECT_EQ(HttpClient::isNetworkReachable(), HttpClient::isNetworkReachable());
}
