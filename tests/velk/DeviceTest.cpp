/*
 * Tests the configuration and what is built on it: device answers, the activity, adverts and the
 * debug console. A test picks a fixture file or sets overrides on GameConfig, then asks through
 * the device classes and compares the answers, the captured log or the calls the device recorded.
 * Replies that come through callbacks arrive on a later frame, so those tests step the director
 * before they look. The console tests talk over a real loopback socket and pump frames until its
 * lines reach the main thread.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/ADSManage.h"
#include "velk/GameActivity.h"
#include "velk/GameCenterIosForC.h"
#include "velk/GameConfig.h"
#include "velk/VelkDebug.h"
#include "velk/VelkDevice.h"

using velk::GameConfig;
using velk::VelkDevice;

namespace {

class DeviceTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        resetAll();
    }
    void TearDown() override {
        resetAll();
        VelkTest::TearDown();
    }
    // Clears the process-wide state around each test. In TearDown the test's body has already
    // returned, so the locals its callbacks captured by reference are gone and no callback may run
    // from here.
    static void resetAll() {
        velk::VelkDebug::reset();
        GameConfig::reset();
        VelkDevice::reset();
        velk::GameActivity::reset();
    }
    /// A connected console, or -1.
    static int connectConsole(int port) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        timeval bound{5, 0};  // a broken console fails the test instead of hanging it
        // A recv that runs into this limit returns -1, so it can't be taken for a closed
        // connection, which returns 0.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Ports travel in network byte order: without htons, port 80 (0x0050) would become 20480
        // (0x5000) on a little-endian machine.
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The caller owns the returned descriptor and closes it.
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        close(fd);
        return -1;
    }
    // Counts lines, not hits: a line holding the fragment twice adds one.
    static int countLines(const engine::LogCapture& log, const std::string& fragment) {
        const auto& lines = log.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }
};

TEST_F(DeviceTest, EveryKeyTakesItsDefaultWhenTheFileIsMissingAndThatIsLoggedOnce) {
    // Made before the file is chosen, so that a message logged while loading is caught too.
    engine::LogCapture log;
    GameConfig::getInstance().setConfigFile("device/no_such_config.json");
    for (const auto& key : GameConfig::keys()) {
        // Defaults are kept as text, so a boolean key is compared with whether its default reads
        // "true".
        if (key.type == GameConfig::Type::Bool)
            EXPECT_EQ(GameConfig::getInstance().getBool(key.name), std::string(key.defaultValue) == "true") << key.name;
        else
            EXPECT_EQ(GameConfig::getInstance().getString(key.name), key.defaultValue) << key.name;
    }
    EXPECT_EQ(countLines(log, "not found"), 1);
    EXPECT_EQ(log.lines().size(), 1u);  // one line for the file, none per key
    EXPECT_EQ(VelkDevice::getPlatform(), "android");
    EXPECT_EQ(GameConfig::getInstance().getLanguage(), "en");
}

TEST_F(DeviceTest, MissingOrMistypedKeysFallBackOneByOne) {
    engine::LogCapture log;
    GameConfig::getInstance().setConfigFile("device/partial_config.json");
    EXPECT_EQ(VelkDevice::getAppVersion(), "2.5.1");
    EXPECT_EQ(VelkDevice::getBuildVersion(), "77-beta");
    EXPECT_EQ(VelkDevice::getCurrentLanguage(), "zh");
    EXPECT_EQ(VelkDevice::getChannel(), "desktop");      // a number where text belongs
    // Asked a second time on purpose: the count of one below shows that the repeated lookup does
    // not log again.
    EXPECT_EQ(VelkDevice::getChannel(), "desktop");
    EXPECT_EQ(VelkDevice::getPhoneModule(), "Desktop");  // absent
    EXPECT_EQ(countLines(log, "'channel' has the wrong type"), 1);
    EXPECT_EQ(countLines(log, "no 'phoneModel'"), 1);
}

TEST_F(DeviceTest, UnreadableFileGivesDefaultsWithAnError) {
    engine::LogCapture log;
    GameConfig::getInstance().setConfigFile("device/broken_config.json");
    // A broken file falls back to the same defaults as an absent one, but the log must tell the
    // two apart.
    EXPECT_EQ(VelkDevice::getAppVersion(), "1.0.0");
    EXPECT_TRUE(log.contains("is not a JSON object"));
}

// A missing or mistyped key setting once printed its built-in key.
TEST_F(DeviceTest, SecretDefaultsNeverReachTheLog) {
    GameConfig::getInstance().setConfigFile("device/partial_config.json");
    auto& config = GameConfig::getInstance();
    engine::LogCapture log;
    // Reading each key as text makes those missing from the partial file fall back, which is what
    // writes the log lines checked below.
    for (const auto& key : GameConfig::keys()) (void)config.getString(key.name);
    for (const auto& key : GameConfig::keys()) {
        if (!key.secret) continue;
        for (const auto& line : log.lines())
            EXPECT_EQ(line.find(key.defaultValue), std::string::npos) << key.name << ": " << line;
    }
    // Shows that the fallbacks did take place and were logged by name. Without this, an empty log
    // would pass the loop above.
    for (const char* name : {"saveFile.cipherKey", "servers.commandKey", "sdk.tokenKey"})
        EXPECT_TRUE(log.contains(std::string("no '") + name + "', using the built-in default")) << name;
}

TEST_F(DeviceTest, CountsAreWholeNumbersOrTheFallback) {
    auto& config = GameConfig::getInstance();
    // The value comes from the packaged configuration; the 7 passed here would show only if that
    // failed.
    EXPECT_EQ(config.getCount("unzip.maxEntries", 7), 65536u);
    // Lenient number parsing would accept parts of these: 12 from "12x", 1 from "1e3".
    for (const char* bad : {"-1", "12x", "", "1e3"}) {
        // The override itself is accepted, because the text is judged only when it is read as a
        // count.
        ASSERT_EQ(config.setOverride("unzip.maxEntries", bad), std::nullopt);
        engine::LogCapture log;
        EXPECT_EQ(config.getCount("unzip.maxEntries", 7), 7u) << bad;
        // Forgets which once-only messages were already logged, so the next bad value starts from
        // the same state.
        engine::resetLogOnce();
    }
}

TEST_F(DeviceTest, PackagedConfigurationHoldsEveryKey) {
    engine::LogCapture log;
    auto& config = GameConfig::getInstance();
    // No fixture file is set here, so this reads the default configuration. A missing key would
    // log its fallback, and each logged line is then reported as a failure of its own.
    for (const auto& key : GameConfig::keys()) (void)config.getString(key.name);
    for (const auto& line : log.lines()) ADD_FAILURE() << line;
    EXPECT_EQ(config.getPlatform(), "android");
    EXPECT_FALSE(config.getBool("switches.isDebugHotUpdate"));
}

TEST_F(DeviceTest, OverridesWinAndAreChecked) {
    auto& config = GameConfig::getInstance();
    // `--headless` belongs to something else and must be skipped; "yes" is accepted as a boolean.
    const char* argv[] = {"game", "--headless", "--config-override", "appVersion=9.9.9",
                          "--config-override", "device.canVibrate=yes"};
    EXPECT_EQ(config.applyCommandLine(6, argv), std::nullopt);
    EXPECT_EQ(VelkDevice::getAppVersion(), "9.9.9");
    EXPECT_TRUE(VelkDevice::canVibrate());

    // Each case holds a whole command line and a fragment of the error it must give: an unknown
    // key, a value of the wrong type, a pair without "=", and an option with nothing after it.
    struct Bad { std::vector<const char*> args; std::string reason; };
    const std::vector<Bad> bad = {
        {{"game", "--config-override", "noSuchKey=1"}, "unknown configuration key 'noSuchKey'"},
        {{"game", "--config-override", "device.canVibrate=maybe"}, "needs a boolean"},
        {{"game", "--config-override", "appVersion"}, "needs key=value"},
        {{"game", "--config-override"}, "needs key=value"},
    };
    for (const auto& c : bad) {
        auto error = config.applyCommandLine(static_cast<int>(c.args.size()), c.args.data());
        // Stops here when there is no error, since the next line dereferences it.
        ASSERT_TRUE(error.has_value()) << c.reason;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    }
    EXPECT_TRUE(VelkDevice::canVibrate());  // a refused value changes nothing
}

TEST_F(DeviceTest, EmptyDeviceIdIsGeneratedOnceAndKept) {
    std::string first = VelkDevice::getUUID();
    // The usual text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(VelkDevice::getUUID(), first);
    // Drops what is held in memory, so the same id can come back only from the file in the
    // writable folder.
    GameConfig::reset();  // a new run
    EXPECT_EQ(VelkDevice::getUUID(), first);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable("device_id")), first);

    // A damaged id file gives a new id rather than a path-like or empty one.
    engine::FileUtils::getInstance()->writeStringToFile("../../etc", writable("device_id"));
    // Without this reset the id could be answered from memory and the damaged file might never be
    // read.
    GameConfig::reset();
    std::string second = VelkDevice::getUUID();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.size(), 36u);

    // An id set in the configuration wins over the one kept in the file.
    ASSERT_EQ(GameConfig::getInstance().setOverride("deviceId", "fixed-id"), std::nullopt);
    EXPECT_EQ(VelkDevice::getUUID(), "fixed-id");
}

TEST_F(DeviceTest, LocalStringRecordsTheKeyOfTheLatestLookup) {
    EXPECT_EQ(VelkDevice::getCurLanguageKey(), "");
    EXPECT_EQ(VelkDevice::getLocalString("Common_ok"), "Common_ok");  // no native table
    EXPECT_EQ(VelkDevice::getCurLanguageKey(), "Common_ok");
    // With false a missing key gives an empty text instead of the key itself; the lookup is
    // recorded all the same.
    EXPECT_EQ(VelkDevice::getLocalString("Other_key", false), "");
    EXPECT_EQ(VelkDevice::getCurLanguageKey(), "Other_key");
}

TEST_F(DeviceTest, LocalStringAnswersFromTheConfiguredNativeTable) {
    GameConfig::getInstance().setConfigFile("device/partial_config.json");
    EXPECT_EQ(VelkDevice::getLocalString("Common_ok", true), "OK");
    EXPECT_EQ(VelkDevice::getLocalString("Empty_text", true), "");  // present but empty still answers
    EXPECT_EQ(VelkDevice::getCurLanguageKey(), "Empty_text");
    // A key that is absent from the table gives itself back, unlike the empty entry above, which
    // counts as found.
    EXPECT_EQ(VelkDevice::getLocalString("Missing_key", true), "Missing_key");
}

TEST_F(DeviceTest, OpenUrlTakesOnlyHttpAddressesAsOneArgument) {
    std::vector<std::string> launched;
    // Takes the place of the real launcher, so the test opens no browser. Returning true reports a
    // successful launch.
    VelkDevice::setUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    // The accepted cases show that the scheme is matched without regard to case and that a query
    // string passes. The refused ones cover an address without a host, other schemes, a text that
    // a launched program could read as an option, no scheme, and a space or line break inside the
    // address.
    struct Case { std::string url; bool accepted; };
    const std::vector<Case> cases = {
        {"https://example.com/page?a=1&b=2", true},
        {"HTTP://example.com", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VelkDevice::openURL(c.url), c.accepted) << c.url;
    // Exactly the two accepted addresses reach the launcher, unchanged and in order.
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/page?a=1&b=2", "HTTP://example.com"}));
    EXPECT_EQ(VelkDevice::getRecord().openedUrls, launched);
}

TEST_F(DeviceTest, RatingPageOpensTheConfiguredAddress) {
    std::vector<std::string> launched;
    VelkDevice::setUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    VelkDevice::goToComment();  // no address configured: recorded only
    ASSERT_EQ(GameConfig::getInstance().setOverride("device.ratingUrl", "https://store.example/app"), std::nullopt);
    VelkDevice::openRatingPage();
    // Both calls count as requests, though the first had no address to open: two requests, one
    // launch.
    EXPECT_EQ(VelkDevice::getRecord().ratingPageRequests, 2);
    EXPECT_EQ(launched, std::vector<std::string>{"https://store.example/app"});
}

TEST_F(DeviceTest, VibrationOnlyWhereTheDeviceCanVibrate) {
    // The device cannot vibrate by default, so this call must leave no record.
    VelkDevice::vibrate(300, 4);
    EXPECT_FALSE(VelkDevice::isVibrateAvailable());
    EXPECT_TRUE(VelkDevice::getRecord().vibrations.empty());
    ASSERT_EQ(GameConfig::getInstance().setOverride("device.canVibrate", "true"), std::nullopt);
    VelkDevice::vibrate(300, 4);
    // The record keeps the first argument, 300, and not the 4.
    EXPECT_EQ(VelkDevice::getRecord().vibrations, std::vector<int>{300});
}

TEST_F(DeviceTest, SharePhotoAnswersOnALaterStep) {
    // The photo is looked up by its bare name, so the file is put into the test's writable folder.
    // Its content does not matter here.
    engine::FileUtils::getInstance()->writeStringToFile("png", writable("share.png"));
    std::vector<bool> answers;
    VelkDevice::sendSharePhoto("share.png", "", "", [&](bool ok) { answers.push_back(ok); });
    VelkDevice::sendSharePhoto("missing.png", "", "", [&](bool ok) { answers.push_back(ok); });
    // Neither answer may arrive inside the call itself, not even the failure for the missing file.
    EXPECT_TRUE(answers.empty());
    // Zero-length frames let posted replies run without moving the virtual clock.
    step(0.f);
    step(0.f);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The failed share is not recorded.
    EXPECT_EQ(VelkDevice::getRecord().shares, std::vector<std::string>{"share.png"});
}

TEST_F(DeviceTest, ActivityAnswersAsADesktopWithoutExpansionFile) {
    auto obb = velk::GameActivity::getObbPatchPath(true);
    EXPECT_FALSE(obb.success);
    EXPECT_EQ(obb.path, "");
    auto cache = velk::GameActivity::getCachePath();
    EXPECT_TRUE(cache.success);
    EXPECT_EQ(cache.path, writable("cache"));
    // Asking for the cache path also creates the folder, so a caller can write to it at once.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(cache.path));
    velk::GameActivity::hideSplash();
    EXPECT_EQ(velk::GameActivity::getHideSplashRequests(), 1);
}

TEST_F(DeviceTest, AdvertsAreNeverReadyAndShowingFailsThroughTheCallback) {
    EXPECT_EQ(velk::ADSManage::isReady("VideoRewarded"), 0);
    // Counts the calls because the checks inside the callback prove nothing if it never runs.
    int calls = 0;
    velk::ADSManage::showAd("VideoRewarded", [&](int result, const std::string& text) {
        ++calls;
        EXPECT_EQ(result, velk::ADSManage::RESULT_FAILED);
        auto reply = nlohmann::json::parse(text);
        EXPECT_EQ(reply["code"], velk::ADSManage::CODE_NO_NETWORK);
    });
    // Still zero right after showAd returns: the failure is delivered on a later frame, as a real
    // advert's answer would be.
    EXPECT_EQ(calls, 0);
    step(0.f);
    step(0.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(velk::GameCenterIosForC::isAvailable());
    EXPECT_FALSE(velk::GameCenterIosForC::postScore("board", 10));
}

TEST_F(DeviceTest, ConsoleIsOffOutsideADevelopmentBuild) {
    auto& console = velk::VelkDebug::getInstance();
    // The hot update switch is off in the packaged configuration, so start refuses and opens no
    // port.
    EXPECT_FALSE(console.start([](const std::string&) {}, 0));
    EXPECT_FALSE(console.isListening());
    EXPECT_EQ(console.getPort(), 0);
}

TEST_F(DeviceTest, ConsoleListensOnLoopbackAndHandsLinesToTheMainThread) {
    // This switch is what lets the console start, so it must be set before start is called.
    ASSERT_EQ(GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"), std::nullopt);
    auto& console = velk::VelkDebug::getInstance();
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    // Port 0 asks the system for a free port, so test runs side by side do not collide; getPort
    // then tells which one it was.
    ASSERT_TRUE(console.start(
        [&](const std::string& line) {
            lines.push_back(line);
            threads.push_back(std::this_thread::get_id());
        },
        0));
    EXPECT_EQ(console.getBoundAddress(), "127.0.0.1");
    ASSERT_GT(console.getPort(), 0);

    int fd = connectConsole(console.getPort());
    ASSERT_GE(fd, 0);
    // Three cases in one send: a line ending in CR LF, whose CR must be stripped, a line ending in
    // LF alone, and a rest without a line end.
    const std::string sent = "debug\r\nlang zh\npartial";
    ASSERT_EQ(send(fd, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));

    // The bytes arrive on another thread, so the number of frames needed is not known in advance.
    EXPECT_TRUE(pumpUntil([&] { return lines.size() >= 2; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"debug", "lang zh"}));  // the unfinished line waits
    // The handler must have run on the thread that steps the director, not on the one reading the
    // socket.
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    console.print("open debug mode");
    char reply[64] = {};
    // Reads one byte less than the buffer holds, which leaves a closing zero. The expected text
    // shows that print adds the line end itself.
    ssize_t got = recv(fd, reply, sizeof reply - 1, 0);
    EXPECT_EQ(std::string(reply, got > 0 ? static_cast<size_t>(got) : 0), "open debug mode\n");
    close(fd);

    console.stop();
    EXPECT_FALSE(console.isListening());
}

TEST_F(DeviceTest, AnHttpRequestToTheConsoleClosesItsConnectionAndNothingAfterItRuns) {
    struct Case {
        const char* line;
        bool http;
    };
    // The lines that count as HTTP are request lines ending in a version and header lines, even
    // one with an empty value. The others come close without being one: a version in the middle of
    // a sentence, or a colon in "level:3".
    for (const Case& c : {Case{"POST / HTTP/1.1", true}, Case{"GET /favicon.ico HTTP/1.0", true},
                          Case{"Host: 127.0.0.1:5678", true}, Case{"Content-Type: text/plain", true},
                          Case{"Sec-Fetch-Mode:", true}, Case{"debug", false}, Case{"lang zh", false},
                          Case{"say HTTP/1.1 is old", false}, Case{"level:3", false}, Case{"", false}})
        EXPECT_EQ(velk::VelkDebug::looksLikeHttp(c.line), c.http) << c.line;

    ASSERT_EQ(GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"), std::nullopt);
    auto& console = velk::VelkDebug::getInstance();
    std::vector<std::string> lines;
    ASSERT_TRUE(console.start([&](const std::string& line) { lines.push_back(line); }, 0));
    engine::LogCapture log;
    // The first text has a command before the request and one after it; the second opens with a
    // header line, so its command comes too late.
    for (const std::string sent : {"debug\nPOST / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\ndebug\n",
                                   "Content-Type: text/plain\ndebug\n"}) {
        lines.clear();
        int fd = connectConsole(console.getPort());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
        char byte = 0;
        // A result of 0 means the other side closed the connection; a timeout would give -1 and
        // fail here.
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0) << "the console closes the connection";
        close(fd);
        // Gives lines already posted a few frames to arrive, among them a wrongly accepted one,
        // before the list is compared.
        for (int i = 0; i < 5; ++i) step(0.f);
        // rfind at position 0 tests for a prefix. The first text starts with "debug", so that one
        // command must have run and the later one not; for the second text the list must be empty.
        EXPECT_EQ(lines, sent.rfind("debug", 0) == 0 ? std::vector<std::string>{"debug"}
                                                      : std::vector<std::string>{});
    }
    EXPECT_TRUE(log.contains("an HTTP request came in"));
}

}  // namespace
