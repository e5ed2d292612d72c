/*
 * Runs web requests through libcurl on a worker thread and hands the replies to the main thread.
 * The functions post, get and download each fill a Request and give it to enqueue, which starts
 * the worker if none runs; workerLoop takes the oldest and perform carries it through to deliver.
 * The queue is shared under m_mutex, while m_stopping is atomic because a running transfer reads
 * it without that lock. On destruction the waiting requests are taken out, the worker is joined,
 * and only then are they delivered as cancelled. The reachability check has its own mutex.
 */
#include "engine/io/HttpClient.h"

// The calls go through pointers: the type-checking macros would stand in their way.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <ifaddrs.h>
#include <strings.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/io/SharedLibrary.h"

namespace engine {

namespace {
std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

std::mutex g_reachMutex;
std::optional<bool> g_reachOverride;

// libcurl and the thirty-odd libraries it pulls in load on the worker's first request, not
// at the game's start: nothing before the first frame needs them.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    bool ready = false;
    std::string error;
};

// The static runs the loader once, even if two threads arrive together, and keeps the outcome:
// after a failed load each later request gets the same error without a new attempt.
const CurlApi& curlApi() {
    static const CurlApi api = [] {
        CurlApi loaded;
        SharedLibrary library("libcurl.so.4");
        library.bind(loaded.global_init, "curl_global_init");
        library.bind(loaded.easy_init, "curl_easy_init");
        library.bind(loaded.easy_setopt, "curl_easy_setopt");
        library.bind(loaded.easy_perform, "curl_easy_perform");
        library.bind(loaded.easy_getinfo, "curl_easy_getinfo");
        library.bind(loaded.easy_cleanup, "curl_easy_cleanup");
        library.bind(loaded.easy_strerror, "curl_easy_strerror");
        library.bind(loaded.slist_append, "curl_slist_append");
        library.bind(loaded.slist_free_all, "curl_slist_free_all");
        // The completeness test comes first: with a symbol missing, global_init may still be null
        // and must not be called.
        loaded.ready = library.isComplete() && loaded.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        loaded.error = library.isComplete() ? "libcurl does not start" : library.error();
        if (!loaded.ready) logError("HttpClient: ", loaded.error, "; no request can be sent");
        return loaded;
    }();
    return api;
}


// fwrite counts items while libcurl wants bytes, hence the multiplication; a short write gives a
// smaller number than was offered, and libcurl then ends the transfer with an error.
size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}
}  // namespace

// One queued call with its transfer state. perform gives libcurl this object's address for its
// callbacks, so it must stay in place until the transfer ends; the queue holds it by unique_ptr,
// which keeps the address fixed as entries move.
struct HttpClient::Request {
    enum class Kind { Get, Post, Download } kind = Kind::Get;
    std::string url;
    std::string body;
    Headers headers;
    double timeoutSec = 10;
    size_t maxBodyBytes = 0;   // in-memory bodies only; 0 for a download
    bool bodyTooLarge = false;
    std::string* received = nullptr;  // where the transfer appends, during perform()
    std::string filePath;
    ProgressCallback progress;
    Callback callback;
    Director* director = nullptr;  // where the reply goes; the client is reset before it
    int lastPercent = -1;          // progress is posted only when the percentage moves
    int64_t lastReceived = 0;
    HttpClient* client = nullptr;
};

HttpClient* HttpClient::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<HttpClient>();
    return slot.get();
}

// Waits for the worker to end, as the destructor joins it; the next getInstance builds a fresh
// client.
void HttpClient::resetInstance() {
    instanceSlot().reset();
    setReachabilityOverride(std::nullopt);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    std::deque<std::unique_ptr<Request>> left;
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that the worker cannot test its wait condition, miss the change
        // and then sleep through the notify; the swap under the same lock leaves it no further
        // request to take.
        m_stopping = true;
        left.swap(m_queue);
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    for (auto& request : left) {
        HttpResponse response;
        response.error = "cancelled";
        deliver(request->director, std::move(request->callback), std::move(response));
    }
}

void HttpClient::post(const std::string& url, const std::string& jsonBody, const Headers& headers,
                      double timeoutSec, size_t maxBodyBytes, Callback callback) {
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Post;
    request->url = url;
    request->body = jsonBody;
    request->headers = headers;
    request->timeoutSec = timeoutSec;
    request->maxBodyBytes = maxBodyBytes;
    request->callback = std::move(callback);
    enqueue(std::move(request));
}

void HttpClient::get(const std::string& url, double timeoutSec, size_t maxBodyBytes, Callback callback) {
    auto request = std::make_unique<Request>();
    request->url = url;
    request->timeoutSec = timeoutSec;
    request->maxBodyBytes = maxBodyBytes;
    request->callback = std::move(callback);
    enqueue(std::move(request));
}

void HttpClient::download(const std::string& url, const std::string& filePath, double timeoutSec,
                          ProgressCallback progress, Callback callback) {
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Download;
    request->url = url;
    request->filePath = filePath;
    request->timeoutSec = timeoutSec;
    request->progress = std::move(progress);
    request->callback = std::move(callback);
    enqueue(std::move(request));
}

void HttpClient::enqueue(std::unique_ptr<Request> request) {
    request->director = Director::getInstance();
    request->client = this;
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(request));
    // The new thread blocks on m_mutex until this function returns, then finds the request already
    // queued.
    if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    m_wake.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        std::unique_ptr<Request> request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
        }
        perform(*request);
    }
}

// The callback is moved into a task for the director, so it runs later on the main thread and not
// in this call; a request without a callback ends here silently.
void HttpClient::deliver(Director* director, Callback callback, HttpResponse response) {
    if (!callback) return;
    if (!director) {
        logWarning("HttpClient: no director to take the reply");
        return;
    }
    director->runOnMainThread(
        [callback = std::move(callback), response = std::move(response)] {
            guardedCall("http reply", [&] { callback(response); });
        });
}

void HttpClient::perform(Request& request) {
    HttpResponse response;
    const CurlApi& api = curlApi();
    CURL* curl = api.ready ? api.easy_init() : nullptr;
    if (!api.ready) {
        response.error = api.error;
        deliver(request.director, std::move(request.callback), std::move(response));
        return;
    }
    if (!curl) {
        response.error = "cannot start a transfer";
        deliver(request.director, std::move(request.callback), std::move(response));
        return;
    }

    FILE* file = nullptr;
    std::string partPath;
    if (request.kind == Request::Kind::Download) {
        std::error_code ec;
        auto parent = std::filesystem::path(request.filePath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        // Beside the target, so that the final rename stays within one folder and no partial body
        // appears under the real name.
        partPath = request.filePath + ".part";
        file = std::fopen(partPath.c_str(), "wb");
        if (!file) {
            api.easy_cleanup(curl);
            response.error = "cannot write " + request.filePath;
            deliver(request.director, std::move(request.callback), std::move(response));
            return;
        }
        api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        api.easy_setopt(curl, CURLOPT_WRITEDATA, file);
    } else {
        // The body stops at the caller's limit: returning short of the bytes given ends the transfer.
        request.received = &response.body;
        api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* req = static_cast<Request*>(user);
            const size_t n = size * count;
            // Tested before appending, so the body never exceeds the limit: with a limit of 100
            // and 90 held, 10 more bytes fit, while 20 make 110 and none of them is kept.
            if (req->received->size() + n > req->maxBodyBytes) {
                req->bodyTooLarge = true;
                return 0;
            }
            req->received->append(data, n);
            return n;
        });
        api.easy_setopt(curl, CURLOPT_WRITEDATA, &request);
        // A larger length announced by the server is refused before any of it is read.
        api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }

    curl_slist* headerList = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        // Thirteen characters take in the closing null of the twelve-character name, so
        // Content-Type-X does not match; case is ignored, as in HTTP.
        if (strncasecmp(name.c_str(), "Content-Type", 13) == 0) hasContentType = true;
        headerList = api.slist_append(headerList, (name + ": " + value).c_str());
    }
    if (request.kind == Request::Kind::Post) {
        if (!hasContentType) headerList = api.slist_append(headerList, "Content-Type: application/json");
        api.easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and makes no copy, so request.body must stay unchanged until
        // easy_perform returns; the explicit size lets the body contain null bytes.
        api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    if (headerList) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    // Zeroed so that an empty first byte later means libcurl left no message, and easy_strerror is
    // used.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Only web protocols, also after a redirect.
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Seconds to milliseconds: 2.5 gives 2500. Zero or less gives 0, which for the whole transfer
    // means no time limit.
    long timeoutMs = request.timeoutSec > 0 ? static_cast<long>(request.timeoutSec * 1000) : 0;
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Turns the progress callback on, for requests without a ProgressCallback too: without it a
    // running transfer would not see m_stopping.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, +[](void* user, curl_off_t total, curl_off_t now, curl_off_t,
                                                         curl_off_t) -> int {
        auto* req = static_cast<Request*>(user);
        if (req->client->m_stopping) return 1;  // abort: the client is being reset
        if (req->progress && now > 0) {
            // 500 of 2000 bytes gives 25, posted once however many calls report it. lastPercent
            // starts at -1, so 0 is posted too; with no total the percentage stays -1 and a change
            // in the byte count decides.
            int percent = total > 0 ? static_cast<int>(now * 100 / total) : -1;
            if (percent != req->lastPercent || (total <= 0 && now != req->lastReceived)) {
                req->lastPercent = percent;
                req->lastReceived = now;
                // Copied, because the posted task can run after the request is destroyed.
                auto progress = req->progress;
                int64_t received = now;
                int64_t expected = total;
                req->director->runOnMainThread([progress, received, expected] {
                    guardedCall("http progress", [&] { progress(received, expected); });
                });
            }
        }
        return 0;
    });
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &request);

    CURLcode code = api.easy_perform(curl);
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // The list had to last until easy_perform was done, as libcurl does not copy it.
    if (headerList) api.slist_free_all(headerList);
    api.easy_cleanup(curl);

    request.received = nullptr;
    // Comes before the general error, since the write callback's 0 also makes easy_perform fail,
    // with a less telling message.
    if (request.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.body.clear();
        response.error = std::string(BODY_TOO_LARGE) + " of " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = errorBuffer[0] ? errorBuffer : api.easy_strerror(code);
        if (m_stopping) response.error = "cancelled";
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        // A 404 is a completed transfer for libcurl, so the status is judged here; the body
        // received stays in the response.
        response.error = "HTTP status " + std::to_string(response.statusCode);
    } else {
        response.succeeded = true;
    }

    if (file) {
        // fclose flushes what is still buffered, so a full disk may show only now; the rename has
        // to wait for its result.
        bool written = std::fclose(file) == 0;
        std::error_code ec;
        if (response.succeeded && written) {
            std::filesystem::rename(partPath, request.filePath, ec);
            if (ec) {
                response.succeeded = false;
                response.error = "cannot write " + request.filePath + ": " + ec.message();
            }
        } else if (response.succeeded) {
            response.succeeded = false;
            response.error = "cannot write " + request.filePath;
        }
        if (!response.succeeded) std::filesystem::remove(partPath, ec);
    }
    deliver(request.director, std::move(request.callback), std::move(response));
}

// Looks at local interfaces only and contacts no server, so true does not mean that a request will
// succeed. A failed getifaddrs counts as offline.
bool HttpClient::isNetworkReachable() {
    {
        std::lock_guard lock(g_reachMutex);
        if (g_reachOverride) return *g_reachOverride;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool online = false;
    for (ifaddrs* entry = list; entry && !online; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        int family = entry->ifa_addr->sa_family;
        bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        online = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return online;
}

// nullopt hands the answer back to the interface check.
void HttpClient::setReachabilityOverride(std::optional<bool> reachable) {
    std::lock_guard lock(g_reachMutex);
    g_reachOverride = reachable;
}

}  // namespace engine
