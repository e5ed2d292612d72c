// HTTP and HTTPS requests on one worker thread (libcurl), one request at a
// time in the order they were made. Every request's callback runs exactly once
// on the main thread (through Director::runOnMainThread), also on a time-out,
// a refused connection or a reset of the client.
//
// Lifetimes: a reply can arrive after the popup or scene that asked is gone.
// Callers capture weak handles in their callbacks and do nothing once the
// target has expired; the client does not track owners.
//
// Order at shutdown: the client (which joins the worker) goes before the
// director, so that no reply is posted to a director being torn down; the
// director's teardown resets it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class Director;

struct HttpResponse {
    bool succeeded = false;  // the exchange completed with a 2xx status
    long statusCode = 0;     // 0 when no reply came
    std::string body;
    std::string error;       // why it did not succeed ("" on success)
};

class HttpClient {
public:
    /// The start of a response's `error` when the body passed the caller's limit.
    static constexpr const char* BODY_TOO_LARGE = "reply body over the limit";

    using Callback = std::function<void(const HttpResponse&)>;
    /// Bytes received and expected (0 when the server gave no length); main thread.
    using ProgressCallback = std::function<void(int64_t received, int64_t total)>;
    using Headers = std::map<std::string, std::string>;

    static HttpClient* getInstance();
    /// Stops the worker (cancelling the running request), fails every queued
    /// request with "cancelled", and forgets the reachability override.
    static void resetInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// POSTs `jsonBody` with Content-Type application/json (unless `headers` set one).
    /// A reply body longer than `maxBodyBytes` stops the transfer as soon as it is seen
    /// (an announced length, or the bytes received) and fails with BODY_TOO_LARGE.
    void post(const std::string& url, const std::string& jsonBody, const Headers& headers, double timeoutSec,
              size_t maxBodyBytes, Callback callback);
    void get(const std::string& url, double timeoutSec, size_t maxBodyBytes, Callback callback);
    /// Saves the body to `filePath` (parent folders made). The file appears only
    /// when the download succeeded; a failed one leaves no file behind. The
    /// response's body is empty.
    void download(const std::string& url, const std::string& filePath, double timeoutSec,
                  ProgressCallback progress, Callback callback);

    /// Whether the device is online: the override when one is set, else whether
    /// a non-loopback interface is up with an address.
    [[nodiscard]] static bool isNetworkReachable();
    static void setReachabilityOverride(std::optional<bool> reachable);

private:
    struct Request;
    void enqueue(std::unique_ptr<Request> request);
    void workerLoop();
    void perform(Request& request);
    static void deliver(Director* director, Callback callback, HttpResponse response);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<Request>> m_queue;
    std::atomic<bool> m_stopping = false;  // also read by the transfer to abort early
    std::thread m_worker;  // started with the first request
};

}  // namespace engine
