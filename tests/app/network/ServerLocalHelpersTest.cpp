// The avatar cache, the friends' levels and pictures, the share services and
// the publisher-SDK calls that ServerProxy carries.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/io/FileUtils.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "velk/RODUZIVO.h"
#include "velk/VelkDevice.h"

using app::network::ServerProxy;
using engine::Value;
using velk::RODUZIVO;

namespace {

// Serves "/avatar.jpg" (bytes with a zero and high bytes in them) and a 404.
class ImageServer {
public:
    ImageServer() {
        m_server.Get("/avatar.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\xff\xd8\0JPEG\x80", 8), "image/jpeg");
        });
        m_server.Get("/missing.jpg", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (long i = 0; i < 50'000'000 && !m_server.is_running(); ++i) std::this_thread::yield();
    }
    ~ImageServer() {
        m_server.stop();
        m_thread.join();
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int port = 0;

private:
    httplib::Server m_server;
    std::thread m_thread;
};

class ServerLocalHelpersTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        RODUZIVO::reset();
    }
    void TearDown() override {
        RODUZIVO::reset();
        NetworkTest::TearDown();
    }
    /// getImage's answer (nothing when it never came).
    std::optional<bool> fetch(const std::string& url, const std::string& uid) {
        std::optional<bool> saved;
        int calls = 0;
        ServerProxy::getImage(url, uid, [&](bool ok) {
            ++calls;
            saved = ok;
        });
        pumpUntil([&] { return calls > 0; });
        for (int i = 0; i < 20; ++i) step(0.f);
        EXPECT_LE(calls, 1);
        return saved;
    }
    static Value friendRecord(const std::string& accountId, const std::string& avatarUrl) {
        Value f = Value::table();
        f.set("accountId", accountId);
        f.set("uid", "u-" + accountId);
        f.set("avatarUrl", avatarUrl);
        return f;
    }
};

TEST_F(ServerLocalHelpersTest, AvatarFilesAreNamedOnlyFromPlainAccountIds) {
    const std::string path = ServerProxy::getAvatarImageFilePath("acc-1_B");
    EXPECT_NE(path.find("/FBUserIcon/acc-1_B.jpg"), std::string::npos);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(path.substr(0, path.rfind('/'))));
    for (const char* bad : {"", "../pop_data", "a/b", "a b", "x.jpg", "a\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ServerProxy::getAvatarImageFilePath(bad), "");
    }
}

TEST_F(ServerLocalHelpersTest, ADownloadedAvatarIsKeptByteForByteAndAFailureWritesNothing) {
    ImageServer images;
    auto* files = engine::FileUtils::getInstance();

    EXPECT_EQ(fetch(images.url("/avatar.jpg"), "acc-1"), true);
    auto bytes = files->getDataFromFile(ServerProxy::getAvatarImageFilePath("acc-1"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string("\xff\xd8\0JPEG\x80", 8));

    EXPECT_EQ(fetch(images.url("/missing.jpg"), "acc-2"), false);
    EXPECT_FALSE(files->isFileExist(ServerProxy::getAvatarImageFilePath("acc-2")));
    EXPECT_EQ(fetch("http://127.0.0.1:1/none.jpg", "acc-3"), false);  // no connection
    EXPECT_EQ(fetch(images.url("/avatar.jpg"), "../escape"), false);
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "cache/escape.jpg"));
}

TEST_F(ServerLocalHelpersTest, AFriendsLevelComesFromTheServerAndDoneRunsOnEveryRoad) {
    ASSERT_TRUE(registerPlayer());
    record().setFriendsData(Value::list({friendRecord(UUID, "")}));
    int done = 0;
    ServerProxy::getFriendLevel(1, [&] { ++done; });
    ASSERT_TRUE(pumpUntil([&] { return done == 1; }));
    EXPECT_EQ(record().getFriendsData().get(1).get("level").asNumber(), 1);

    // No friend at that index: at once, nothing sent.
    const size_t sent = server->receivedActions("user/getLevel").size();
    ServerProxy::getFriendLevel(2, [&] { ++done; });
    EXPECT_EQ(done, 2);
    // An account the zone does not know: refused, done all the same.
    record().setFriendsData(Value::list({friendRecord("stranger", "")}));
    ServerProxy::getFriendLevel(1, [&] { ++done; });
    ASSERT_TRUE(pumpUntil([&] { return done == 3; }));
    EXPECT_EQ(server->receivedActions("user/getLevel").size(), sent + 1);
}

TEST_F(ServerLocalHelpersTest, FriendInfoEndsOnceEveryFriendsWorkHasEnded) {
    ImageServer images;
    record().setFriendsData(
        Value::list({friendRecord("f-1", images.url("/avatar.jpg")), friendRecord("f-2", images.url("/missing.jpg"))}));
    int done = 0;
    ServerProxy::getFriendInfo([](int index, auto completion) { ServerProxy::getFriendImage(index, completion); },
                               [&] { ++done; });
    ASSERT_TRUE(pumpUntil([&] { return done > 0; }));
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(done, 1);
    const Value friends = record().getFriendsData();
    EXPECT_EQ(friends.get(1).get("avatarImg").asString(), ServerProxy::getAvatarImageFilePath("f-1"));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(ServerProxy::getAvatarImageFilePath("f-1")));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(ServerProxy::getAvatarImageFilePath("f-2")));

    // Without friends, at once; a completion that runs twice counts once.
    record().setFriendsData(Value::array());
    ServerProxy::getFriendInfo([](int, auto) {}, [&] { ++done; });
    EXPECT_EQ(done, 2);
    record().setFriendsData(Value::list({friendRecord("f-1", ""), friendRecord("f-2", "")}));
    ServerProxy::getFriendInfo(
        [](int index, auto completion) {
            if (index == 1) {
                completion();
                completion();
            }
        },
        [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(ServerLocalHelpersTest, SharesAnswerOnTheNextFrameWithWhetherAnythingWasShared) {
    struct Case {
        const char* name;
        std::function<void(ServerProxy::ShareResult)> share;
        double result;
    };
    const Case cases[] = {
        {"a link",
         [](auto r) { ServerProxy::shareSheetFB("https://social.example/flower", "", "share facebook", 0, r, 0); }, 1},
        {"no link", [](auto r) { ServerProxy::shareSheetFB("", "", "share facebook", 0, r, 0); }, 0},
        {"debug share, all empty", [](auto r) { ServerProxy::plimmShareFB("", "", "", "", "", r, ""); }, 0},
        {"debug share, a text", [](auto r) { ServerProxy::plimmShareFB("hello", "", "", "", "", r, ""); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> results;
        c.share([&](const Value& v) { results.push_back(v.asNumber()); });
        EXPECT_TRUE(results.empty());
        for (int i = 0; i < 3; ++i) step(0.f);
        EXPECT_EQ(results, std::vector<double>{c.result});
    }
}

TEST_F(ServerLocalHelpersTest, SdkRecordsCarryThePlayersBaseMembersAndGoToTheSdkOnly) {
    record().setAndSave("serverID", 3);
    Value dot = Value::table();
    dot.set("code", 20001);
    ServerProxy::sendRecord(dot);
    ServerProxy::createNewRole(record().getRoleInfo());
    ServerProxy::initStrel("a", "b");
    ServerProxy::showEntrance("c", "d");
    const auto& sdk = RODUZIVO::getRecord();
    ASSERT_EQ(sdk.records.size(), 1u);
    auto sent = Value::parseJson(sdk.records[0]);
    ASSERT_TRUE(sent.ok);
    EXPECT_EQ(sent.value.get("code").asNumber(), 20001);
    EXPECT_EQ(sent.value.get("server_id").asNumber(), 3);
    EXPECT_EQ(sent.value.get("role_id").asNumber(), 7);
    EXPECT_EQ(sent.value.get("role_key").asString(), UUID);
    EXPECT_EQ(sdk.roles.size(), 1u);
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"InitStrel a b", "ShowEntrance c d"}));
    EXPECT_FALSE(ServerProxy::isShowEntrance("garden"));
    EXPECT_TRUE(ServerProxy::getConsumeVoucherData().isNil());
    EXPECT_TRUE(server->received().empty());

    int payAnswers = 0;
    ServerProxy::strelPay("p", "o", [&](int code) {
        ++payAnswers;
        EXPECT_EQ(code, RODUZIVO::CODE_NOT_SUPPORTED);
    });
    ASSERT_TRUE(pumpUntil([&] { return payAnswers > 0; }));
    EXPECT_EQ(payAnswers, 1);
}

}  // namespace
