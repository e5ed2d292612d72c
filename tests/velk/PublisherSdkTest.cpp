/*
 * Drives RODUZIVO through sign-in, account switch, sign-out and role calls, and checks what its
 * callbacks, its record and its account file hold afterwards. Sign-in and switch answers are
 * delivered by a later step() and not inside the call, so the tests step before they look at
 * results. Accounts persist in roduzivo_accounts.json in the writable folder, which lets a test
 * call reset() to imitate a new run and still find the same account. Two tests write that file by
 * hand first to check how loading copes with bad content.
 */
#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"

using velk::RODUZIVO;

namespace {

// Answers are gathered in vectors rather than flags, so a callback that fires twice shows up as a
// size of 2.
struct SignIn {
    std::vector<std::string> accounts;  // success answers
    std::vector<int> failures;          // failure codes
};

class PublisherSdkTest : public testing_support::VelkTest {
protected:
    // RODUZIVO and GameConfig keep static state that outlives a fixture, so both are reset before
    // and after a test. The base fixture is set up first and torn down last.
    void SetUp() override {
        VelkTest::SetUp();
        RODUZIVO::reset();
        velk::GameConfig::reset();
    }
    void TearDown() override {
        RODUZIVO::reset();
        velk::GameConfig::reset();
        VelkTest::TearDown();
    }
    // The callbacks hold a reference to the local result, so the steps must run before this
    // returns. Stepping three times also gives a repeated answer the chance to show.
    SignIn signIn() {
        SignIn result;
        RODUZIVO::loginStrel([&result](const std::string& text) { result.accounts.push_back(text); },
                             [&result](int code) { result.failures.push_back(code); });
        EXPECT_TRUE(result.accounts.empty() && result.failures.empty()) << "answered before a step";
        for (int i = 0; i < 3; ++i) step(0.f);
        return result;
    }
};

TEST_F(PublisherSdkTest, SignInAnswersTheAccountTextOnceAndKeepsTheAccount) {
    EXPECT_FALSE(RODUZIVO::isStrelConnected());
    auto first = signIn();
    ASSERT_EQ(first.accounts.size(), 1u);
    EXPECT_TRUE(first.failures.empty());
    auto account = nlohmann::json::parse(first.accounts[0]);
    for (const char* member : {"uid", "name", "avatarUrl", "channel_id", "app_channel_id"})
        EXPECT_TRUE(account.contains(member)) << member;
    EXPECT_FALSE(account["uid"].get<std::string>().empty());
    EXPECT_TRUE(RODUZIVO::isStrelConnected());

    // The reset forgets the connection but not the stored account, so the second sign-in must
    // answer the same uid.
    RODUZIVO::reset();  // a new run signs the same account in
    EXPECT_FALSE(RODUZIVO::isStrelConnected());
    auto second = signIn();
    ASSERT_EQ(second.accounts.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(second.accounts[0])["uid"], account["uid"]);
}

TEST_F(PublisherSdkTest, FailureAndCancelAnswerTheirCodeOnce) {
    struct Case { RODUZIVO::LoginOutcome outcome; int code; };
    for (const auto& c : std::vector<Case>{{RODUZIVO::LoginOutcome::Failure, 42},
                                           {RODUZIVO::LoginOutcome::Cancel, RODUZIVO::CODE_CANCELLED}}) {
        // The code 42 is passed in both cases but only Failure answers it; Cancel answers
        // CODE_CANCELLED instead.
        RODUZIVO::setLoginOutcome(c.outcome, 42);
        auto result = signIn();
        EXPECT_TRUE(result.accounts.empty());
        // Comparing with a vector of one element checks the code and that it came once.
        EXPECT_EQ(result.failures, std::vector<int>{c.code});
        EXPECT_FALSE(RODUZIVO::isStrelConnected());
    }
}

TEST_F(PublisherSdkTest, SwitchAnswersTheListenerWithTheNewAccount) {
    auto before = nlohmann::json::parse(signIn().accounts.at(0));
    std::vector<std::string> switched;
    RODUZIVO::SwitchAccount([&](const std::string& text) { switched.push_back(text); }, [](int) {});

    // The new uid is returned at once, while the listener hears of the switch only on the next
    // step.
    std::string uid = RODUZIVO::simulateSwitch();
    EXPECT_TRUE(switched.empty());
    step(0.f);
    ASSERT_EQ(switched.size(), 1u);
    auto after = nlohmann::json::parse(switched[0]);
    EXPECT_EQ(after["uid"], uid);
    EXPECT_NE(after["uid"], before["uid"]);
    EXPECT_EQ(RODUZIVO::getConnectedUid(), uid);

    // The switched account is the one the SDK signs in from now on; switching back finds the old one.
    RODUZIVO::reset();
    EXPECT_EQ(nlohmann::json::parse(signIn().accounts.at(0))["uid"], uid);
    // Both listeners push to the same vector, so a size of 2 below means this second switch was
    // answered once in total.
    RODUZIVO::SwitchAccount([&](const std::string& text) { switched.push_back(text); }, [](int) {});
    // Giving a uid picks that stored account instead of a new one. The whole object is compared
    // afterwards, so the name and the other members must have survived as well.
    RODUZIVO::simulateSwitch(before["uid"]);
    step(0.f);
    ASSERT_EQ(switched.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(switched[1]), before);
}

TEST_F(PublisherSdkTest, SignOutDisconnectsAndDropsTheToken) {
    signIn();
    EXPECT_FALSE(RODUZIVO::getStrelToken().empty());
    std::vector<std::string> infos;
    // The two requests lie on either side of the sign-out and are checked after one step. The
    // first still answers the account, so a later sign-out doesn't change it; the second answers
    // an empty text.
    RODUZIVO::GetUserInfo([&](const std::string& text) { infos.push_back(text); });
    RODUZIVO::logoutStrel();
    RODUZIVO::GetUserInfo([&](const std::string& text) { infos.push_back(text); });
    step(0.f);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_TRUE(nlohmann::json::parse(infos[0]).contains("uid"));
    EXPECT_EQ(infos[1], "");
    EXPECT_FALSE(RODUZIVO::isStrelConnected());
    EXPECT_EQ(RODUZIVO::getStrelToken(), "");
}

TEST_F(PublisherSdkTest, TokenNeverReachesTheLogOrTheAccountFile) {
    engine::LogCapture log;
    signIn();
    std::string token = RODUZIVO::getStrelToken();
    // An empty token would make the searches below meaningless, because find("") matches at
    // position 0 in every string.
    ASSERT_FALSE(token.empty());
    RODUZIVO::simulateSwitch();
    step(0.f);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    // The switch may have changed the token, so the log is searched again for the one in use now.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(RODUZIVO::getStrelToken()), std::string::npos) << line;
    auto file = engine::FileUtils::getInstance()->getStringFromFile(writable("roduzivo_accounts.json"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->find(token), std::string::npos);
    EXPECT_EQ(file->find("token"), std::string::npos);
}

// Role calls are kept in order as the call's name, a space and the JSON text as given, while
// SendRecord texts go to a list of their own without a prefix.
TEST_F(PublisherSdkTest, RoleCallsAndRecordsAreKept) {
    RODUZIVO::CreateRole(R"({"roleId":"7"})");
    RODUZIVO::EnterGame(R"({"roleId":"7"})");
    RODUZIVO::LevelUp(R"({"roleLevel":2})");
    RODUZIVO::SendRecord(R"({"event_id":"20001","event_name":"open_game"})");
    RODUZIVO::Exit();
    const auto& record = RODUZIVO::getRecord();
    EXPECT_EQ(record.roles, (std::vector<std::string>{R"(CreateRole {"roleId":"7"})", R"(EnterGame {"roleId":"7"})",
                                                      R"(LevelUp {"roleLevel":2})"}));
    EXPECT_EQ(record.records, std::vector<std::string>{R"({"event_id":"20001","event_name":"open_game"})"});
    EXPECT_EQ(record.exits, 1);
    EXPECT_FALSE(RODUZIVO::hasExitDialog());
    RODUZIVO::setHasExitDialog(true);
    EXPECT_TRUE(RODUZIVO::hasExitDialog());
    RODUZIVO::reset();
    EXPECT_FALSE(RODUZIVO::hasExitDialog());
}

TEST_F(PublisherSdkTest, AccountEntriesThatAreNotAccountsAreDroppedOnLoad) {
    // Of the four entries only the last has a uid that is a string. The others are a bare number,
    // a numeric uid and an entry without a uid. "current" names the good one, so sign-in must
    // answer it.
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"current": "rz1", "accounts": [1, {"uid": 5}, {"name": "no uid"}, {"uid": "rz1", "name": "Kept"}]})",
        writable("roduzivo_accounts.json"));
    engine::LogCapture log;
    auto first = signIn();
    ASSERT_EQ(first.accounts.size(), 1u);
    auto account = nlohmann::json::parse(first.accounts[0]);
    EXPECT_EQ(account["uid"], "rz1");
    EXPECT_EQ(account["name"], "Kept");
    EXPECT_TRUE(log.contains("roduzivo_accounts.json"));
    // The dropped entries must not stop a further account from being made.
    EXPECT_FALSE(RODUZIVO::simulateSwitch().empty());
}

// A deeply nested entry once overflowed the stack when the accounts were copied and written back;
// a uid that is not UTF-8 threw out of the writer.
TEST_F(PublisherSdkTest, DeeplyNestedAccountsFileIsUnreadableAndBadTextsAreRepaired) {
    // The brackets balance, so the text is well-formed JSON and it is the depth of 500,000 levels
    // that makes it unreadable.
    const std::string deep = std::string(500000, '[') + std::string(500000, ']');
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"current": "rz1", "accounts": [{"uid": "rz1", "x": )" + deep + "}]}", writable("roduzivo_accounts.json"));
    engine::LogCapture log;
    auto first = signIn();
    ASSERT_EQ(first.accounts.size(), 1u);
    EXPECT_TRUE(log.contains("are unreadable"));
    // The unreadable file is kept under a new name, and sign-in still succeeds without it.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(writable("roduzivo_accounts.json.unreadable.1")));

    // The caller gets the uid back with its raw byte. Only the text written to the file is
    // repaired, with the byte 0xFF replaced by U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(RODUZIVO::simulateSwitch("rz\xff"), "rz\xff");
    auto file = engine::FileUtils::getInstance()->getStringFromFile(writable("roduzivo_accounts.json"));
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("rz\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
