// The tower's two development tools: the data fetch of the HUD and the floor
// map's layout poller. They are compiled only with FG_DEV_TOOLS, act only with
// a development build, house debug mode and a development host, fetch data
// (never code) within bounds, write only inside their folder, and the poller
// ends with the map.
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "app/config/config.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/TButtonView.h"
#include "app/towerscene/TowerSceneUI.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/nodes/Scene.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"

using app::TButtonView;
using app::TowerSceneUI;
using engine::Value;

namespace {

// The ASSERT here ends only this helper when an override is refused, not the test that called it.
// Game state is reset after each override, so the tests set up their tower season after the
// switches and not before.
void configure(const std::string& key, const std::string& value) {
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride(key, value), std::nullopt);
    app::resetGameState();
}

// Sets all three conditions at once. A test that needs one of them unmet calls this first and then
// overrides that single key.
void switchToolsOn(const std::string& host) {
    configure("switches.isDebugHotUpdate", "true");
    configure("debug.isOpenHouseDebug", "true");
    configure("debug.devHost", host);
}

/// The map with floors 1..4 passed: floor 5's gift (tag 101) stands.
std::shared_ptr<TButtonView> mapWithGift(const std::shared_ptr<engine::Scene>& scene) {
    app::PiggyTowerData::getInstance().initInfo(testing_support::towerSeason(4));
    auto view = TButtonView::create(0, nullptr, 7);
    scene->addChild(view);
    return view;
}

#ifdef FG_DEV_TOOLS

// A development host on the loopback: each path answers a set status and body.
class DevHost {
public:
    // The handler runs on the server's own threads while the test changes replies and reads
    // counts, so both maps are touched only under the mutex. A hit is counted before the reply is
    // looked up, so a path without a set reply is counted too and gets a 404.
    DevHost() {
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            ++m_hits[req.path];
            auto it = m_replies.find(req.path);
            if (it == m_replies.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        });
        // Binding happens before the thread starts, so the port is known as soon as the
        // constructor returns. The system picks a free one, which keeps parallel test runs apart.
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits for the listener to come up. The bound on the loop keeps a server that never
        // starts from hanging the constructor.
        for (long i = 0; i < 50'000'000 && !m_server.is_running(); ++i) std::this_thread::yield();
    }
    // Stopping makes the listen call return, which lets the thread end. The join must come before
    // the members go: the handler uses the mutex and the maps, and destroying a thread that is
    // still joinable terminates the program.
    ~DevHost() {
        m_server.stop();
        m_thread.join();
    }
    // Replaces an earlier reply for the same path, so a test can change what the host says between
    // two polls.
    void answer(const std::string& path, int status, std::string body) {
        std::lock_guard lock(m_mutex);
        m_replies[path] = {status, std::move(body)};
    }
    // Looking up an unseen path inserts a zero, so a path never asked for reads as 0. That
    // insertion is why the method is not const.
    int hits(const std::string& path) {
        std::lock_guard lock(m_mutex);
        return m_hits[path];
    }
    // Host and port without a scheme. The scheme is left out on purpose: a devHost value that
    // carries one must keep the tools off, as the last test checks.
    [[nodiscard]] std::string host() const { return "127.0.0.1:" + std::to_string(port); }
    int port = 0;

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, std::pair<int, std::string>> m_replies;
    std::map<std::string, int> m_hits;
};

class TowerDevToolsTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        scene = engine::Scene::create();
        director->replaceScene(scene);
        step(0.f);
        // The host is a member and is built with the fixture, so its port is already known here.
        switchToolsOn(host.host());
    }
    /// Every request made before this one has been answered once this returns.
    void drainRequests() {
        // Sends one more request behind the earlier ones and pumps until its callback runs. The
        // host has no reply for this path and answers 404, which is enough, because the callback
        // ignores the status.
        bool done = false;
        engine::HttpClient::getInstance()->get("http://" + host.host() + "/drain", 5.0, 1024,
                                               [&](const engine::HttpResponse&) { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        step(0.f);
    }
    [[nodiscard]] std::string folder() const { return writable(TowerSceneUI::HOT_UPDATE_FOLDER); }

    DevHost host;
    std::shared_ptr<engine::Scene> scene;
};

TEST_F(TowerDevToolsTest, TheDataFetchWritesOnlyCheckedJsonIntoItsFolder) {
    auto ui = TowerSceneUI::create(nullptr);
    scene->addChild(ui);
    // An empty name, a parent path, a dot, a slash, a space and a file extension are each refused
    // before there is a button to press.
    for (const char* bad : {"", "../ui", "a.b", "a/b", "pop up", "Box.lua"})
        EXPECT_FALSE(ui->hotUpdate(bad)) << bad;

    // Forty nested arrays are well-formed JSON, so only the nesting depth can be the ground for
    // refusing them.
    std::string deep(40, '[');
    deep += std::string(40, ']');
    // Also well-formed. The wrapping adds 8 characters to the filler, so the body is 8 bytes over
    // HOT_UPDATE_MAX_BYTES.
    const std::string large = "{\"a\":\"" + std::string(TowerSceneUI::HOT_UPDATE_MAX_BYTES, 'x') + "\"}";
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool written;
    };
    // Statuses 200 and 206 are accepted, while 207 is not, although it is a 2xx status too.
    // CodeBox has a good status and fails on its body alone.
    const std::vector<Case> cases{{"GoodBox", 200, R"({"title":"x","rows":[1,2]})", true},
                                  {"PartBox", 206, "[1,2,3]", true},
                                  {"LostBox", 404, "{}", false},
                                  {"OddBox", 207, "{}", false},
                                  {"CodeBox", 200, "return function() os.execute('x') end", false},
                                  {"DeepBox", 200, deep, false},
                                  {"HugeBox", 200, large, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.answer(std::string(TowerSceneUI::HOT_UPDATE_PATH) + c.name + ".json", c.status, c.body);
        auto button = ui->hotUpdate(c.name);
        ASSERT_TRUE(button);
        step(0.25f);
        ASSERT_TRUE(button->activate());
        // The file is looked at only after the answer has been handled. Without this wait a
        // refused body would pass merely because it had not arrived yet.
        drainRequests();
        const auto text = engine::FileUtils::getInstance()->getStringFromFile(folder() + c.name + ".json");
        EXPECT_EQ(text.has_value(), c.written);
        if (c.written) {
            EXPECT_EQ(*text, c.body);
        }
        button->removeFromParent();
    }
    // Nothing lands anywhere else in the writable folder's tree.
    EXPECT_EQ(engine::FileUtils::getInstance()->listFiles(folder()),
              (std::vector<std::string>{"GoodBox.json", "PartBox.json"}));
}

TEST_F(TowerDevToolsTest, ALayoutDocumentIsReadWithinItsBounds) {
    const std::string row = R"({"floor":5,"x":1,"y":2,"scaleX":1,"scaleY":1,"z":3,"skin":"yellow","animation":"gift1run","rotation":0,"tag":101})";
    // Frame and rows go in as raw text, so a caller can pass a quoted number, several rows or
    // something that is not a row at all.
    auto doc = [](const std::string& frame, const std::string& rows, const char* enabled = "true") {
        return std::string("{\"dataEnable\":") + enabled + ",\"frame\":" + frame + ",\"chests\":[" + rows + "]}";
    };
    // Replaces the first match in a copy of the good row. The text to replace must occur in the
    // row, otherwise find gives npos and replace throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string r = row;
        r.replace(r.find(from), from.size(), to);
        return r;
    };
    // The unchanged row has to pass first. Only then does a refusal below point to the one thing
    // that was altered. The reason pointer may be null.
    ASSERT_TRUE(TButtonView::readLayoutDocument(doc("2", row), nullptr));
    // Covers, in order, the document itself, its enable flag, the frame count (missing flag, 0, a
    // fraction, 1001, a string), the chest list (an object, four rows, a bare number) and then
    // single fields of a row. The last entry is a skin name that alone is LAYOUT_MAX_BYTES long.
    const std::vector<std::string> refused{
        "not json", "[1]", doc("2", row, "false"), R"({"frame":1,"chests":[]})", doc("0", row), doc("1.5", row),
        doc("1001", row), doc("\"2\"", row), R"({"dataEnable":true,"frame":1,"chests":{}})",
        doc("1", row + "," + row + "," + row + "," + row), doc("1", "3"), doc("1", with(R"("z":3,)", "")),
        doc("1", with(R"("x":1)", R"("x":1e9)")), doc("1", with(R"("z":3)", R"("z":3.5)")),
        doc("1", with("\"yellow\"", "\"../skin\"")), doc("1", with("\"gift1run\"", "\"\"")),
        doc("1", with(R"("tag":101)", R"("tag":999)")),
        doc("1", with("\"yellow\"", "\"" + std::string(TButtonView::LAYOUT_MAX_BYTES, 'y') + "\""))};
    for (const auto& text : refused) {
        std::string why;
        EXPECT_FALSE(TButtonView::readLayoutDocument(text, &why)) << text.substr(0, 120);
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(TowerDevToolsTest, TheLayoutPollerMovesTheGiftsEveryFrameAndEndsWithTheMap) {
    // With a frame value of 2 the layout is applied on every second accepted answer, so the first
    // poll may only count.
    const std::string doc = R"({"dataEnable":true,"frame":2,"chests":[{"floor":5,"x":100,"y":200,"scaleX":1.5,)"
                            R"("scaleY":0.5,"z":7,"skin":"purple","animation":"gift2stop","rotation":3,"tag":101}]})";
    host.answer(TButtonView::LAYOUT_PATH, 200, doc);
    auto view = mapWithGift(scene);
    step(0.f);
    auto gift = view->getChildByTag(101);
    ASSERT_TRUE(gift);
    // A copy of the position, so it keeps the old value once the gift moves.
    const engine::Vec2 before = gift->getPosition();
    ASSERT_TRUE(view->scheduleStart());
    EXPECT_FALSE(view->scheduleStart());  // runs already
    EXPECT_TRUE(view->existSchedule);

    step(1.f);
    drainRequests();
    EXPECT_EQ(host.hits(TButtonView::LAYOUT_PATH), 1);
    EXPECT_EQ(view->frameCount, 1);
    EXPECT_EQ(gift->getPosition(), before);  // the first of two
    // The second answer reaches the document's frame value: the counter goes from 1 back to 0 and
    // the gift takes its new place, scale and order.
    step(1.f);
    drainRequests();
    EXPECT_EQ(view->frameCount, 0);
    EXPECT_EQ(gift->getPosition(), engine::Vec2(100, 200));
    EXPECT_FLOAT_EQ(gift->getScaleX(), 1.5f);
    EXPECT_EQ(gift->getLocalZOrder(), 7);

    // A refused document counts for nothing.
    host.answer(TButtonView::LAYOUT_PATH, 200, R"({"dataEnable":false})");
    // The counter stood at 0, and an accepted document would have made it 1, so staying at 0 shows
    // the refusal.
    step(1.f);
    drainRequests();
    EXPECT_EQ(view->frameCount, 0);

    // Read after a drain, so no earlier poll is still on its way to raise the count later.
    const int asked = host.hits(TButtonView::LAYOUT_PATH);
    view->removeFromParent();
    // The test's own references go as well, so that nothing here keeps the map alive. The three
    // seconds that follow would bring further polls if the poller had outlived it.
    view.reset();
    gift.reset();
    step(3.f);
    drainRequests();
    EXPECT_EQ(host.hits(TButtonView::LAYOUT_PATH), asked);
}

TEST_F(TowerDevToolsTest, TheToolsStayOffWithoutHouseDebugOrAHost) {
    // Each round turns everything on and then spoils one key, so that key alone accounts for the
    // refusal.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"debug.devHost", ""}, {"debug.devHost", "http://" + host.host()}, {"debug.isOpenHouseDebug", "false"}}) {
        SCOPED_TRACE(key + "=" + value);
        switchToolsOn(host.host());
        configure(key, value);
        auto ui = TowerSceneUI::create(nullptr);
        EXPECT_FALSE(ui->hotUpdate("GoodBox"));
        EXPECT_FALSE(mapWithGift(scene)->scheduleStart());
    }
}

#else

class TowerDevToolsTest : public testing_support::AppTest {};

TEST_F(TowerDevToolsTest, NeitherToolIsBuiltWithoutTheOption) {
    auto scene = engine::Scene::create();
    director->replaceScene(scene);
    step(0.f);
    // The switches are on here too, so the refusals come from the build and not from the
    // configuration.
    switchToolsOn("127.0.0.1:9");
    auto ui = TowerSceneUI::create(nullptr);
    EXPECT_FALSE(ui->hotUpdate("GoodBox"));
    EXPECT_FALSE(mapWithGift(scene)->scheduleStart());
}

#endif

}  // namespace
