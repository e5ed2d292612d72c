// Server notices: fetching the new ids a reply carries, holding them, and the
// forced update opened by name while a newer version is required.
#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "velk/VelkDevice.h"

using app::NotificationData;
using app::network::ServerProxy;
using engine::Value;

namespace {

// Stands in for the shared-notices popup: one confirm button, no close button.
class FakeForceUpdateBox : public app::PopupView, public app::ConfirmCallbackReceiver {
public:
    FakeForceUpdateBox() : m_content(engine::Node::create()) {}
    // The box takes itself out of the frame. shared_from_this works only when a shared_ptr owns
    // the box, so it must be made with make_shared, as the registered factory does.
    void onClose() override {
        app::AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<app::PopupView>(shared_from_this()));
    }
    [[nodiscard]] engine::Node::Ptr getContentNode() const override { return m_content; }
    void setConfirmCallback(std::function<void()> callback) override { m_confirm = std::move(callback); }
    // Plays the player's press: the callback runs first, while the box is still in the frame, and
    // then the box closes. Without a callback it only closes.
    void confirm() {
        if (m_confirm) m_confirm();
        onClose();
    }

private:
    engine::Node::Ptr m_content;
    std::function<void()> m_confirm;
};

// Notices get into the record in two ways: hold() writes one straight into it, with no request,
// and server->addNotice() makes the zone's replies carry its id so that the client has to fetch
// it.
class NotificationTest : public testing_support::NetworkTest {
protected:
    static NotificationData& notices() { return NotificationData::getInstance(); }
    void SetUp() override {
        // The base set-up comes first because it makes the game whose registry the popup factory
        // below goes into.
        NetworkTest::SetUp();
        // Each game has a registry of its own.
        ASSERT_TRUE(app::ModuleRegistry::getInstance().registerPopup(
            NotificationData::FORCE_UPDATE_BOX,
            [](const Value&) -> std::shared_ptr<app::PopupView> { return std::make_shared<FakeForceUpdateBox>(); }));
        // Links are recorded instead of opened, and true tells the caller that the launch worked.
        // The launcher is static and captures this test, so TearDown has to take it out again.
        velk::VelkDevice::setUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // Open boxes go while the game they hang in still exists, before the base fixture takes it
        // down.
        app::AdministrateFrame::getInstance()->clear();
        velk::VelkDevice::setUrlLauncher(nullptr);
        NetworkTest::TearDown();
    }
    static void hold(const std::string& id, const std::string& type, const std::string& extra = "") {
        Value notice = Value::table();
        notice.set("id", id);
        notice.set("type", type);
        notice.set("extra", extra);
        app::UserData::getInstance().addNotifications(Value::list({notice}));
    }
    // Looks the box up by its node name in the running scene. The result is null when no such box
    // is open, which the tests use as their check for "nothing shown".
    std::shared_ptr<FakeForceUpdateBox> openBox() {
        return std::dynamic_pointer_cast<FakeForceUpdateBox>(scene->getChildByName(NotificationData::FORCE_UPDATE_BOX));
    }

    std::vector<std::string> opened;
};

TEST_F(NotificationTest, TheFirstDifferingNumericPartDecidesWhetherANewerVersionIsRequired) {
    struct Case {
        const char* required;
        const char* installed;
        bool newer;
    };
    // Parts compare as numbers, so 1.10.0 is newer than 1.9.5 because 10 > 9. A part that one side
    // lacks decides nothing (1.2.3 against 1.2 is false), and a part that is no number is passed
    // over: in 1.x.3 against 1.2.2 the 3 > 2 decides.
    const Case cases[] = {
        {"1.10.0", "1.9.5", true}, {"1.2", "1.2.1", false}, {"2.0.0", "1.9.9", true},  {"1.2.3", "1.2.3", false},
        {"1.0.9", "1.1.0", false}, {"1.x.3", "1.2.2", true}, {"1.2.3", "1.2", false}, {"", "1.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.required) + " vs " + c.installed);
        EXPECT_EQ(NotificationData::requiresNewerVersion(c.required, c.installed), c.newer);
    }
}

TEST_F(NotificationTest, AForcedUpdateOpensAtEveryLookUntilTheAppIsUpdated) {
    // A type "3" notice carries the required version in its extra field; 99.0.0 stands above the
    // installed version.
    hold("9", "3", "99.0.0");
    notices().showNotice();
    auto box = openBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(notices().isShow());
    notices().showNotice();  // nothing more while it is open
    EXPECT_EQ(app::AdministrateFrame::getInstance()->getTab().size(), 1u);

    box->confirm();
    EXPECT_FALSE(notices().isShow());
    EXPECT_EQ(opened, (std::vector<std::string>{NotificationData::appStoreUrl()}));
    // Confirming opened the store page but did not mark the notice as handled, so the next look
    // finds it still held and opens the box again.
    notices().showNotice();
    EXPECT_TRUE(openBox());
    EXPECT_EQ(record().getAllNotifications().length(), 1u);
}

TEST_F(NotificationTest, ANoticeThatRequiresNoNewerVersionIsHandledForGood) {
    // The installed version itself is required, and an equal version is not a newer one. The
    // notice therefore moves from the held list to the handled ids without a box.
    hold("9", "3", velk::VelkDevice::getAppVersion());
    notices().showNotice();
    EXPECT_FALSE(openBox());
    EXPECT_FALSE(notices().isShow());
    EXPECT_EQ(record().getAllNotifications().length(), 0u);
    EXPECT_EQ(record().getWorkedNotifications(), Value::list({"9"}));

    hold("4", "2");
    notices().showNotice();
    notices().showNotice();
    EXPECT_FALSE(openBox());
    EXPECT_EQ(record().getAllNotifications().length(), 1u);  // held, never shown
}

TEST_F(NotificationTest, OnlyIdsNeitherHeldNorHandledAreFetchedAndTheFetchFetchesNoMore) {
    ASSERT_TRUE(registerPlayer());
    hold("5", "2");
    record().addWorkedNotifications("6");
    // 5 is held and 6 is handled, so nothing is left to ask for. The numbers given here match the
    // ids stored as text.
    ServerProxy::getNotification(Value::list({5, 6}));
    // A request sent by mistake would need some steps to reach the server; without them the check
    // below would pass too early.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_TRUE(server->receivedActions("notification/get").empty());

    server->addNotice("7", "3", "99.0");
    Outcome outcome;  // any zone reply now carries the ids 7
    ServerProxy::runNetRequest(record().getZoneServer(), ServerProxy::buildCommandEnvelope("score/getScores"),
                               outcome.ok(), outcome.fail());
    ASSERT_TRUE(wait(outcome));
    // The held "5" and the fetched "7" make two.
    ASSERT_TRUE(pumpUntil([&] { return record().getAllNotifications().length() == 2; }));
    // The reply to the fetch comes from the zone too. These steps give a second fetch, set off by
    // that reply, time to show.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(server->receivedActions("notification/get").size(), 1u);
    // Value lists count from 1, so 2 is the notice added last.
    EXPECT_EQ(record().getAllNotifications().get(2).get("extra").asString(), "99.0");
}

TEST_F(NotificationTest, IdsAreFetchedFromEveryDecodedSuccessfulReplyButNotFromSuccessFalse) {
    ASSERT_TRUE(registerPlayer());
    server->addNotice("8", "2", "");
    // Sends one request that meets the given fault. The fault is added before the request goes
    // out, and both kinds of fault must end in exactly one fail call, so the two cases differ only
    // in whether ids are fetched.
    auto zoneRequest = [&](devserver::Fault fault) {
        server->addFault(std::move(fault));
        Outcome outcome;
        ServerProxy::runNetRequest(record().getZoneServer(), ServerProxy::buildCommandEnvelope("score/getScores"),
                                   outcome.ok(), outcome.fail());
        EXPECT_TRUE(wait(outcome));
        EXPECT_EQ(outcome.failCalls, 1);
    };
    zoneRequest(devserver::Fault::successFalse(20001));
    EXPECT_TRUE(server->receivedActions("notification/get").empty());
    zoneRequest(devserver::Fault::dataCode(20001));  // refused, yet the reply is the server's own
    ASSERT_TRUE(pumpUntil([&] { return record().getAllNotifications().length() == 1; }));
}

}  // namespace
