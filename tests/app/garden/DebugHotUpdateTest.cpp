// The garden's hot reload against the stand-in host: which files are due, the
// downloads a tenth of a second apart, what is refused and kept, the retry,
// a string table reloaded, and the clean-up.
#include "app/garden/DebugHotUpdate.h"

#include <gtest/gtest.h>

#include "app/language/Language.h"
#include "app/mapscene/HotUpdateNode.h"
#include "devserver/DevHost.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/support/app/PopupFakes.h"
#include "velk/GameConfig.h"

namespace {

using app::DebugHotUpdate;

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

// Fixture that gives each test a host of its own and an entered garden. The host's garden_update/
// and the device's garden_update/ lie in separate folders under the writable directory but use the
// same relative paths, so "res/c.txt" names the served file in serve() and the downloaded one in
// localText().
class DebugHotUpdateTest : public garden_test::GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        // A false result is the success here. The later setOverride calls are checked the same
        // way.
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
        testing_support::useEnglishTexts();
        writeFixtureSaves();
        hostDir = writable("host/");
        files().createDirectory(hostDir + "garden_update/");
        ASSERT_TRUE(host.start(hostDir));
        // The garden update folders lead the search path, as the game's start puts them.
        for (const char* sub : {"", "src/", "res/"}) files().addSearchPath(writable(std::string("garden_update/") + sub), true);
        app::gameState().IsOpenHouseDebug = true;
        garden = enterDirectly();
        // Null when the garden has no child of that name or it is of another type. The first test
        // asserts that the tool is there, and the others use it directly.
        tool = std::dynamic_pointer_cast<DebugHotUpdate>(garden->getChildByName(DebugHotUpdate::NAME));
    }
    void TearDown() override {
        host.stop();
        GardenSceneTest::TearDown();
    }
    /// A file on the host at garden_update/`path`.
    void serve(const std::string& path, const std::string& body) const {
        ASSERT_TRUE(files().writeStringToFile(body, hostDir + "garden_update/" + path));
    }
    // Each row is folder, file name and MD5, written as a JSON array of three texts. A file at
    // res/c.txt becomes a row with "res", then "c.txt", then the digest.
    void serveList(const std::vector<std::array<std::string, 3>>& rows) const {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& row : rows) list.push_back({row[0], row[1], row[2]});
        serve(DebugHotUpdate::LIST_FILE, list.dump());
    }
    static std::string md5(const std::string& text) { return engine::crypto::md5Hex(text); }
    [[nodiscard]] std::string local(const std::string& path) const { return writable("garden_update/" + path); }
    // Empty when the file is not on the device, so the tests use it both to see whether a download
    // has landed and to compare its text.
    [[nodiscard]] std::optional<std::string> localText(const std::string& path) const {
        return files().getStringFromFile(local(path));
    }
    /// A tap on "update", then the list's arrival.
    void tapUpdate() {
        advance(0.3f);
        ASSERT_TRUE(tool->button()->activate());
        ASSERT_TRUE(pumpUntil([&] { return log.contains("DebugHotUpdate:") && (tool->isLoading() || log.contains("changed") || log.contains("list")); }));
    }
    /// Lets every download of the run end.
    void finish() {
        // Half a second of game time covers the 0.1 s wait before a download, which is enough for
        // the one-file lists this is used with. The host's answer does not hang on that clock, so
        // its end is polled for.
        advance(0.5f);
        EXPECT_TRUE(pumpUntil([&] { return !tool->isLoading(); }));
        step(0.f);
    }

    devserver::DevHost host;
    std::string hostDir;
    std::shared_ptr<app::GardenScene> garden;
    std::shared_ptr<DebugHotUpdate> tool;
};

TEST_F(DebugHotUpdateTest, TheButtonStandsInTheDebugRowAndHidesWithIt) {
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->getLocalZOrder(), DebugHotUpdate::LOCAL_Z);
    auto hide = std::dynamic_pointer_cast<app::UIButton>(garden->getChildByName("Hide"));
    advance(0.3f);
    ASSERT_TRUE(hide->activate());
    EXPECT_FALSE(tool->isVisible());
}

TEST_F(DebugHotUpdateTest, WithoutAHostOrChangesNothingIsDownloaded) {
    // The host is already running at this point, so it is the empty address alone that must lead
    // to the message.
    tool->updateHot("");
    EXPECT_TRUE(log.contains("no development host"));
    // A list whose file the device has already.
    serve("res/json/note.json", "{}");
    ASSERT_TRUE(files().writeStringToFile("{}", local("res/json/note.json")));
    // The row carries the digest of the text just written to the device, so the file is not due
    // although this test never downloaded it.
    serveList({{"res/json", "note.json", md5("{}")}});
    tool->updateHot(host.address());
    ASSERT_TRUE(pumpUntil([&] { return log.contains("No file has changed~"); }));
    EXPECT_FALSE(tool->isLoading());
}

TEST_F(DebugHotUpdateTest, DueFilesArriveATenthOfASecondApartAndTheGardenIsRebuiltAfterTheLast) {
    const std::string a = R"({"a": 1})", b = R"({"b": 2})", c = "plain data";
    serve("res/json/a.json", a);
    serve("res/json/b.json", b);
    serve("res/c.txt", c);
    serveList({{"res/json", "a.json", md5(a)}, {"res/json", "b.json", md5(b)}, {"res", "c.txt", md5(c)}});
    tool->updateHot(host.address());
    ASSERT_TRUE(pumpUntil([&] { return tool->isLoading(); }));
    tool->updateHot(host.address());  // a second tap while the overlay shows does nothing
    const std::vector<std::string> order = {"res/json/a.json", "res/json/b.json", "res/c.txt"};
    // Each round advances 0.09 s, where the file must still be absent, and then 0.01 s, which
    // completes the tenth of a second and makes it due. The rounds also fix the order: the files
    // must come in the order of the list's rows.
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        advance(0.09f);
        // Frames that take no game time give a download begun too early the chance to land.
        // Without them the check below could pass merely because the answer had not arrived yet.
        for (int k = 0; k < 3; ++k) step(0.f);
        EXPECT_FALSE(localText(order[i]));
        advance(0.01f);
        EXPECT_TRUE(pumpUntil([&] { return localText(order[i]).has_value(); }));
        // The overlay must stay up between two files. After the last one it may already be gone
        // when the file is seen, so that round does not ask.
        if (i + 1 < order.size()) {
            EXPECT_TRUE(tool->isLoading());
        }
    }
    EXPECT_TRUE(pumpUntil([&] { return !tool->isLoading(); }));
    EXPECT_TRUE(log.contains("the garden is rebuilt"));
    EXPECT_EQ(localText("res/c.txt"), c);
    // Downloaded once: the same list is due no more.
    log.clear();
    tool->updateHot(host.address());
    EXPECT_TRUE(pumpUntil([&] { return log.contains("No file has changed~"); }));
}

TEST_F(DebugHotUpdateTest, ARefusedFileKeepsTheLastGoodCopyEndsTheRunAndIsTriedAgain) {
    // The copy that lies on the device before each refused download. Its text differs from every
    // served one, so an overwrite would show.
    const std::string good = R"({"ok": true})";
    // Each case fails at another stage. The first serves a whole file under the digest of another
    // text. The second has the right digest, but its script breaks off inside a call. The third is
    // listed and never served, so there is no body to check.
    struct Case {
        const char* name;
        std::string file;
        std::string served;  // "" serves nothing: the host answers 404
        std::string listed;  // the list's digest
        const char* reason;
    } const cases[] = {
        {"a wrong MD5", "res/json/x.json", R"({"ok": false})", md5("something else"), "its MD5 is not the list's"},
        {"a broken story", "res/story/x.story", "function RunScript()\n\tWait(\"reza\", {", md5("function RunScript()\n\tWait(\"reza\", {"), "x.story"},
        {"a file the host lost", "res/json/gone.json", "", md5("a newer copy"), "gone.json: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        ASSERT_TRUE(files().writeStringToFile(good, local(c.file)));
        if (!c.served.empty()) serve(c.file, c.served);
        // The list keeps folder and name apart, so the path is cut at its last slash:
        // "res/json/x.json" gives "res/json" and "x.json".
        const auto slash = c.file.rfind('/');
        serveList({{c.file.substr(0, slash), c.file.substr(slash + 1), c.listed}});
        tool->updateHot(host.address());
        // The run must be seen to start first. finish() waits for the overlay to be gone, which is
        // also true before the list has arrived, so it could otherwise return too early.
        ASSERT_TRUE(pumpUntil([&] { return tool->isLoading(); }));
        finish();
        EXPECT_EQ(localText(c.file), good);
        EXPECT_FALSE(log.contains("the garden is rebuilt"));
        EXPECT_TRUE(log.contains("kept as it was"));
        EXPECT_TRUE(log.contains(c.reason));
        // The digest is forgotten: the next tap tries again, and a sound file now arrives.
        const std::string fixed = c.file.find(".story") != std::string::npos ? "function RunScript()\nend\n"
                                                                              : R"({"ok": "again"})";
        serve(c.file, fixed);
        serveList({{c.file.substr(0, slash), c.file.substr(slash + 1), md5(fixed)}});
        // Cleared so that the rebuild message looked for below can only come from the second run.
        log.clear();
        tool->updateHot(host.address());
        ASSERT_TRUE(pumpUntil([&] { return tool->isLoading(); }));
        finish();
        EXPECT_TRUE(log.contains("the garden is rebuilt"));
    }
}

TEST_F(DebugHotUpdateTest, AStringTableArrivesInForceAndTheCleanUpPutsThePackagedOneBack) {
    // Read before the download, as the text the clean-up has to bring back.
    const std::string before = app::Language::getLocalString("Garden_Continue");
    // One key that the packaged table has and one new key, so the test sees both a replaced text
    // and an added one.
    const std::string table = R"({"Garden_Continue": "Onwards", "Dev_Hot": "hot"})";
    // SetUp put garden_update/src/ on the search path, so this copy answers to
    // app/language/iosSourceFile/en/Localizable.json ahead of the packaged table.
    serve("src/app/language/iosSourceFile/en/Localizable.json", table);
    serveList({{"src/app/language/iosSourceFile/en", "Localizable.json", md5(table)}});
    tool->updateHot(host.address());
    ASSERT_TRUE(pumpUntil([&] { return tool->isLoading(); }));
    finish();
    EXPECT_EQ(app::Language::getLocalString("Garden_Continue"), "Onwards");
    EXPECT_EQ(app::Language::getLocalString("Dev_Hot"), "hot");

    // The clean-up has three parts to undo: the file, the texts already loaded from it, and the
    // remembered digests. A digest left behind would stand for a file that is gone.
    tool->clearHotUpdate();
    EXPECT_FALSE(localText("src/app/language/iosSourceFile/en/Localizable.json"));
    EXPECT_EQ(app::Language::getLocalString("Garden_Continue"), before);
    EXPECT_TRUE(DebugHotUpdate::memory().digests.empty());
}

TEST_F(DebugHotUpdateTest, AListThatDoesNotReadIsLoggedWithItsReason) {
    // The texts fail at different depths: the first is no JSON at all, the second has three texts
    // but a folder that would lead out of garden_update/, and the third has a row one text short.
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    } const cases[] = {{"not JSON", "[[", "updateList.json"},
                       {"a parent folder", R"([["../x", "a.json", "0"]])", "not a plain name"},
                       {"two texts", R"([["res", "a.json"]])", "not three texts"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Served as raw text, because serveList() can only write well-formed rows.
        serve(DebugHotUpdate::LIST_FILE, c.text);
        tool->updateHot(host.address());
        EXPECT_TRUE(pumpUntil([&] { return log.contains(c.why); }));
        // A list that is refused must not leave the overlay up, since no download follows that
        // would take it down.
        EXPECT_FALSE(tool->isLoading());
    }
}

TEST_F(DebugHotUpdateTest, TheModuleListToolFetchesEveryModuleOnEveryTapAndNeverWritesABrokenOne) {
    auto& config = velk::GameConfig::getInstance();
    ASSERT_FALSE(config.setOverride("debug.devHotListFolder", "lists"));
    ASSERT_FALSE(config.setOverride("debug.devHotModuleFolder", "modules"));
    files().addSearchPath(writableDir, true);  // the modules land at their own paths there
    const std::string before = app::Language::getLocalString("Garden_Continue");
    // A row holds the folder path, the dotted module path and the file name. The first is fetched
    // from modules/app/language/iosSourceFile/en/Localizable.json and logged under its dotted
    // name. The third has an empty name: it counts among the three rows, but the host has no file
    // for it.
    ASSERT_TRUE(files().writeStringToFile(
        R"([["app/language/iosSourceFile/en", "app.language.iosSourceFile.en", "Localizable"], ["x", "x", "broken"],
            ["x", "x", ""]])",
        hostDir + "lists/app/common/Hot.json"));
    ASSERT_TRUE(files().writeStringToFile(R"({"Garden_Continue": "Module"})",
                                          hostDir + "modules/app/language/iosSourceFile/en/Localizable.json"));
    ASSERT_TRUE(files().writeStringToFile("not json", hostDir + "modules/x/broken.json"));
    auto node = app::HotUpdateNode::create(garden);
    // The second tap meets an unchanged host and must still fetch everything, unlike
    // DebugHotUpdate, which passes over files whose digest it knows.
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        log.clear();
        node->updateHot(host.address());
        // On the second tap the three rows may still be those of the first, so the message in the
        // freshly cleared log is what shows that the list was loaded again.
        ASSERT_TRUE(pumpUntil([&] { return node->hotdata().size() == 3 && log.contains("HOT_DATA loaded"); }));
        advance(0.35f);
        EXPECT_TRUE(pumpUntil([&] {
            return log.contains("app.language.iosSourceFile.en.Localizable done") && log.contains("x.broken kept as it was");
        }));
        EXPECT_TRUE(log.contains("none left"));
        EXPECT_EQ(app::Language::getLocalString("Garden_Continue"), "Module");
        // The host did serve this file, so its absence shows that the text was checked before
        // anything was written.
        EXPECT_FALSE(files().isFileExist(writable("x/broken.json")));
    }
    node->clearHotUpdate();
    EXPECT_FALSE(files().isFileExist(writable("app/language/iosSourceFile/en/Localizable.json")));
    EXPECT_EQ(app::Language::getLocalString("Garden_Continue"), before);
}

}  // namespace
