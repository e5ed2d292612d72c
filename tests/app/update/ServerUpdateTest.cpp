// The hot update against the stand-in cloud backend, which serves the update
// record and the archives it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/network/ServerManager.h"
#include "app/update/ServerUpdate.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/velk/ZipWriter.h"
#include "velk/RODUZIVO.h"

namespace fs = std::filesystem;
using app::ServerUpdate;
using engine::Value;

namespace {

class RecordingDelegate : public app::UpdateDelegate {
public:
    void setUpdateLabel(const std::string& text) override { calls.push_back("label " + text); }
    void onUpdateBegin() override { calls.push_back("begin"); }
    void onUpgrading(double fraction) override { calls.push_back("upgrading " + std::to_string(fraction)); }
    void onUpdateEnd() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

Value entry(const std::string& type, const std::string& value, const std::string& md5 = "") {
    Value e = Value::table();
    e.set("type", type);
    e.set("value", value);
    if (!md5.empty()) e.set("md5", md5);
    return e;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class ServerUpdateTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        velk::RODUZIVO::reset();
    }

    /// The record the backend answers with: one group of `entries`.
    void serveRecord(std::vector<Value> entries) {
        Value contain = Value::list({Value::list(std::move(entries))});
        server->withCloudStore([&](devserver::CloudStore& store) { store.setUpdateRecord("tag-7", contain); });
    }
    /// Serves an archive of `files`; returns its record entry with the archive's true md5.
    Value serveArchive(const std::string& name, const testing_support::ZipEntries& files) {
        const std::string bytes = testing_support::zipBytes(writable(name + ".scratch"), files);
        return entry("filePath", server->serveFile(name, bytes), engine::crypto::md5Hex(bytes));
    }

    /// Runs one update to its end (or until it has stopped reporting).
    void runUpdate() {
        update = ServerUpdate::start(delegate);
        ASSERT_TRUE(pumpUntil([&] { return update->isEnded(); }));
    }

    /// The update ids sent to the publisher SDK, with the state where it is not 1.
    static std::vector<std::string> updateRecords() {
        std::vector<std::string> ids;
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            auto record = Value::parseJson(text).value;
            if (record.get("event_name").asString() != "update_game") continue;
            std::string id = record.get("update_id").asString();
            const Value& state = record.get("update_state");
            if (state.asString() != "1") id += "/" + state.asString();
            ids.push_back(id);
        }
        return ids;
    }
    static bool inUpdate(const std::string& relative) {
        return fs::exists(ServerUpdate::updateFolder() + relative);
    }
    static bool downloadsLeft() {
        return fs::exists(ServerUpdate::downloadFolder()) && !fs::is_empty(ServerUpdate::downloadFolder());
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<ServerUpdate> update;
};

TEST_F(ServerUpdateTest, AnArchiveIsAppliedWithItsSettingsAndVersions) {
    record().setCloseServerSign(true);
    record().setMapVersion("3");
    Value archive = serveArchive("a1", {{"res/version.json", R"({"asset_version":"7","map_version":""})"},
                                        {"res/map/map-1.json", "{}"}});
    const std::string md5 = archive.get("md5").asString();
    archive.set("md5", upper(md5));  // the record may write its digest in capitals
    serveRecord({entry("json", R"({"closeServerSign":"0","folderName":"flower4"})"), archive});
    runUpdate();

    EXPECT_TRUE(inUpdate("res/map/map-1.json"));
    EXPECT_FALSE(record().checkUpdateInfoList(upper(md5)));
    EXPECT_FALSE(record().getCloseServerSign());
    EXPECT_EQ(app::MapFactory::getInstance()->getFolderName(), "flower4");
    EXPECT_EQ(record().getAssetVersion(), "7");
    EXPECT_EQ(record().getMapVersion(), "3");  // an empty version changes nothing
    EXPECT_EQ(record().get("sysTag").asString(), "tag-7");
    EXPECT_FALSE(downloadsLeft());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"label PlimmUpdateService_00001", "begin", "end"}));
    EXPECT_EQ(updateRecords(), (std::vector<std::string>{"201", "202", "208", "210", "211", "204", "206", "207",
                                                         "212"}));
}

TEST_F(ServerUpdateTest, AnAppliedArchiveIsNotFetchedAgain) {
    Value first = serveArchive("first", {{"res/first.txt", "1"}});
    Value second = serveArchive("second", {{"res/second.txt", "2"}});
    record().setUpdateInfoList(first.get("md5"));
    serveRecord({first, second});
    runUpdate();
    EXPECT_FALSE(inUpdate("res/first.txt"));
    EXPECT_TRUE(inUpdate("res/second.txt"));
    EXPECT_EQ(updateRecords(), (std::vector<std::string>{"201", "202", "211", "204", "206", "207", "212"}));

    // The next start finds both applied: nothing to fetch, and the end follows at once.
    delegate->calls.clear();
    velk::RODUZIVO::reset();
    runUpdate();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"label PlimmUpdateService_00001", "end"}));
    EXPECT_EQ(updateRecords(), (std::vector<std::string>{"201", "202", "212"}));
}

TEST_F(ServerUpdateTest, ArchivesThatMustNotBeAppliedLeaveNothingBehind) {
    // A tampered archive (its bytes are not those of the record's digest), one whose entry
    // would climb out of the update folder, one whose md5 is not a plain file name, and one
    // the host does not have; each is skipped and the loop goes on to the good one.
    Value tampered = serveArchive("tampered", {{"res/tampered.txt", "x"}});
    tampered.set("md5", engine::crypto::md5Hex(std::string("other bytes")));
    Value slip = serveArchive("slip", {{"res/inside.txt", "in"}, {"../../outside.txt", "out"}});
    Value pathMd5 = serveArchive("path", {{"res/path.txt", "p"}});
    pathMd5.set("md5", "../escape");
    Value missing = entry("filePath", server->url("/files/missing"), std::string(32, 'a'));
    Value good = serveArchive("good", {{"res/good.txt", "g"}});
    serveRecord({tampered, slip, pathMd5, missing, good});
    runUpdate();

    EXPECT_FALSE(inUpdate("res/tampered.txt"));
    EXPECT_FALSE(inUpdate("res/inside.txt"));
    EXPECT_FALSE(fs::exists(fs::path(ServerUpdate::updateFolder()).parent_path().parent_path() / "outside.txt"));
    EXPECT_FALSE(inUpdate("res/path.txt"));
    EXPECT_TRUE(inUpdate("res/good.txt"));
    for (const Value& refused : {tampered, slip, missing})
        EXPECT_TRUE(record().checkUpdateInfoList(refused.get("md5"))) << refused.get("value").asString();
    EXPECT_FALSE(record().checkUpdateInfoList(good.get("md5")));
    EXPECT_FALSE(downloadsLeft());
    EXPECT_EQ(std::count(delegate->calls.begin(), delegate->calls.end(), "end"), 1);
}

TEST_F(ServerUpdateTest, SettingsAloneAndAFailedRecordEndTheUpdateOnce) {
    serveRecord({entry("json", R"({"closeServerSign":1})"), entry("json", "not json"), entry("other", "x")});
    runUpdate();
    EXPECT_TRUE(record().getCloseServerSign());
    EXPECT_EQ(app::MapFactory::getInstance()->getFolderName(), "flower3");
    EXPECT_EQ(updateRecords(), (std::vector<std::string>{"201", "202", "208", "210", "208", "210", "212"}));

    velk::RODUZIVO::reset();
    delegate->calls.clear();
    server->addFault(devserver::Fault::httpStatus(500).forCommand("hotupdate/update"));
    runUpdate();
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"label PlimmUpdateService_00001", "end"}));
    EXPECT_EQ(updateRecords(), (std::vector<std::string>{"201", "202/2"}));

    // Offline the request fails at once: the status text still comes before the end.
    delegate->calls.clear();
    engine::HttpClient::setReachabilityOverride(false);
    update = ServerUpdate::start(delegate);
    engine::HttpClient::setReachabilityOverride(std::nullopt);
    EXPECT_TRUE(update->isEnded());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"label PlimmUpdateService_00001", "end"}));
}

TEST_F(ServerUpdateTest, AFolderNameThatIsNotAPlainNameIsIgnored) {
    serveRecord({entry("json", R"({"folderName":"../maps"})")});
    runUpdate();
    EXPECT_EQ(app::MapFactory::getInstance()->getFolderName(), "flower3");
}

TEST_F(ServerUpdateTest, ACancelledUpdateReportsNothingMoreAndFetchesNothing) {
    serveRecord({serveArchive("late", {{"res/late.txt", "l"}})});
    update = ServerUpdate::start(delegate);
    update->cancel();
    // Replies come in the order asked: once a later request has its answer, the record came too.
    Outcome later;
    app::network::ServerManager::getUpdateInfo(later.ok(), later.fail());
    ASSERT_TRUE(wait(later));
    EXPECT_FALSE(update->isEnded());
    EXPECT_FALSE(inUpdate("res/late.txt"));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"label PlimmUpdateService_00001"}));
}

TEST_F(ServerUpdateTest, AnUpdateWhoseDelegateIsGoneStillAppliesButReportsToNoOne) {
    serveRecord({serveArchive("gone", {{"res/gone.txt", "g"}})});
    update = ServerUpdate::start(delegate);
    delegate.reset();
    ASSERT_TRUE(pumpUntil([&] { return update->isEnded(); }));
    EXPECT_TRUE(inUpdate("res/gone.txt"));
}

}  // namespace
