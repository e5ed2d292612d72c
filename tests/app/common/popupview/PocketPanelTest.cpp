// The pocket: its entries and actions, the jar use against the stand-in game
// server (online, offline, without an account, lives full or unlimited, a
// failed request), and the hand-offs to the shop, the dig mission and the
// level-start panel and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/popupview/PocketPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/garden/MessageCenter.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

using app::PocketPanel;
using engine::Value;
using Tab = PocketPanel::Tab;

namespace {

/// The garden scene's message name, standing in for the scene: keeps the tips it is sent.
class TipCatcher : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const Value& data) override {
        if (message == "ShowTips") tips.push_back(data.get("text").asString());
    }
    std::vector<std::string> tips;
};

// The popups the pocket hands over to are recording boxes, while the pocket and the jar request to
// the server are real. Lives-full and similar hints leave the pocket as garden messages, so the
// fixture catches them under the scene's name.
class PocketPanelTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        testing_support::useEnglishTexts();
        testing_support::registerRecordingBoxes(
            {"NetworkWarnning", "ItemShop", "DailyMissionPanel", "ChapterPreparePanel"});
        frame = app::AdministrateFrame::getInstance();
        // The catcher is a member, so it lives for the whole test and its tips can be read after
        // the pocket has closed.
        tips = std::make_shared<TipCatcher>();
        gardenWorld().messages().RegisterMessageObject("GardenScene", tips);
    }
    std::shared_ptr<PocketPanel> open() {
        auto pocket = std::dynamic_pointer_cast<PocketPanel>(frame->newBox("PocketPanel", scene));
        advance(0.3f);
        return pocket;
    }
    // Looks up the pocket now on the scene, which may be another object than the one a test holds.
    // Comparing the two tells a kept pocket from a fresh one.
    std::shared_ptr<PocketPanel> pocketOnScene() const {
        return std::dynamic_pointer_cast<PocketPanel>(scene->getChildByName("PocketPanel"));
    }
    template <typename T = testing_support::RecordingBox>
    std::shared_ptr<T> child(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(scene->getChildByName(name));
    }
    // Entries are looked up by id because positions shift once the ticket joins the list. A
    // missing id gives list.size(), which is no valid index.
    static size_t indexOf(const PocketPanel& pocket, int id) {
        const auto& list = pocket.entries(Tab::Props);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id) return i;
        return list.size();
    }
    static std::string actionLabel(const PocketPanel& pocket) {
        return pocket.actionButton()->label->getString();
    }
    /// Lives 1 of 5 and two small jars: a jar can be used.
    void readyForAJar() {
        record().setLife(1);
        record().updateItemAmount(Value(app::USER_PROP_HP_JAR_SMALL), 2);
    }
    // Counts the jar requests that reached the server, so 0 proves that the pocket stopped before
    // sending.
    size_t jarRequests() { return server->receivedActions("Items/AddLife").size(); }

    app::AdministrateFrame* frame = nullptr;
    std::shared_ptr<TipCatcher> tips;
};

TEST_F(PocketPanelTest, TheTicketJoinsThePropsFromLevelTwentyFive) {
    // The boundary is checked from both sides: 13 entries at top level 24 and 14 at level 25.
    for (const auto& [top, count] : {std::pair{24, 13u}, std::pair{25, 14u}}) {
        record().updateLevelScore(top, 100);
        const auto entries = PocketPanel::propEntries();
        EXPECT_EQ(entries.size(), count) << top;
        if (count == 14u) {
            EXPECT_EQ(entries[8].type, "ticket");
            EXPECT_EQ(entries[8].id, app::USER_PROP_DAILY_MISSION_TICKET);
        }
    }
    // The loop ends at level 25, so this list includes the ticket, id 1536, at index 8 between the
    // jars and the boosters.
    const auto entries = PocketPanel::propEntries();
    std::vector<int> ids;
    for (const auto& e : entries) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int>{13001, 13002, 13003, 13004, 13005, 13006, 1537, 1538, 1536, 1283, 1541, 1539,
                                     1285, 1281}));
    EXPECT_EQ(entries[0].name, "Rose");
}

TEST_F(PocketPanelTest, ActionsFollowTheEntrysTypeAndCount) {
    // One booster is in stock and one is used up: the first offers USE, the second BUY.
    record().updateItemAmount(Value(app::USER_PROP_ADDBOMB), 2);
    record().updateItemAmount(Value(app::USER_PROP_SINGLE), 0);
    auto pocket = open();
    ASSERT_TRUE(pocket);
    EXPECT_EQ(pocket->selected()->id, 13001) << "the first entry is selected";
    EXPECT_FALSE(pocket->actionButton()) << "flowers have no action";

    ASSERT_TRUE(testing_support::tapNode(*pocket->cell(Tab::Props, indexOf(*pocket, 1537))->getMenuItem()));
    EXPECT_EQ(pocket->selected()->id, 1537);
    ASSERT_TRUE(pocket->actionButton());
    // A jar without stock keeps its button but disabled, unlike a booster, whose button turns to
    // BUY.
    EXPECT_FALSE(pocket->actionButton()->isEnabled()) << "no jar to use";

    pocket->selectEntry(indexOf(*pocket, app::USER_PROP_ADDBOMB));
    EXPECT_EQ(actionLabel(*pocket), "USE");
    pocket->selectEntry(indexOf(*pocket, app::USER_PROP_SINGLE));
    EXPECT_EQ(actionLabel(*pocket), "BUY");

    pocket->selectTab(Tab::Decorations);
    ASSERT_EQ(pocket->entries(Tab::Decorations).size(), 3u);
    EXPECT_EQ(pocket->selected()->desc, app::Language::getLocalString("common_not"));
    EXPECT_FALSE(pocket->actionButton());
}

TEST_F(PocketPanelTest, AUsedUpBoosterIsBoughtInTheShopWhichReturnsAFreshPocket) {
    record().updateItemAmount(Value(app::USER_PROP_COLUMN), 0);
    auto pocket = open();
    pocket->selectEntry(indexOf(*pocket, app::USER_PROP_COLUMN));
    // With a count of 0 the action goes to the shop and replaces the pocket, so the test drops its
    // own reference next.
    pocket->runAction();
    pocket.reset();
    EXPECT_FALSE(pocketOnScene());
    auto shop = child("ItemShop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->params.get("id").asNumber(), app::USER_PROP_COLUMN);

    // Stands for the purchase: the recording shop sells nothing, so the new count is written
    // directly.
    record().updateItemAmount(Value(app::USER_PROP_COLUMN), 3);  // bought
    advance(0.3f);
    shop->onClose();
    shop.reset();
    auto fresh = pocketOnScene();
    ASSERT_TRUE(fresh);
    advance(0.3f);
    // The 3 shows that the returned pocket was built from the current record and not from the
    // counts of the old one.
    EXPECT_EQ(fresh->entries(Tab::Props)[indexOf(*fresh, app::USER_PROP_COLUMN)].num, 3);
}

TEST_F(PocketPanelTest, TheTicketAndABoosterOpenOverTheHiddenPocketWhichShowsAgainOnTheirClose) {
    // Level 30 is past the ticket's level 25, and it makes level 31 the one the start panel is
    // opened for.
    record().updateLevelScore(30, 100);
    record().updateItemAmount(Value(app::USER_PROP_ADDSTEP), 1);
    auto pocket = open();
    struct Case {
        int id;
        const char* popup;
    };
    for (const Case& c : {Case{app::USER_PROP_DAILY_MISSION_TICKET, "DailyMissionPanel"},
                          Case{app::USER_PROP_ADDSTEP, "ChapterPreparePanel"}}) {
        pocket->selectEntry(indexOf(*pocket, c.id));
        pocket->runAction();
        auto over = child(c.popup);
        ASSERT_TRUE(over) << c.popup << " opens even with no ticket";
        EXPECT_FALSE(pocket->isVisible());
        EXPECT_TRUE(frame->hadBox("PocketPanel")) << "hidden, not closed";
        if (c.id == app::USER_PROP_ADDSTEP) { EXPECT_EQ(over->params.get(1.0).asNumber(), 31); }
        // The opened popup gets a handle that shows the pocket again. Calling it here stands for
        // the popup's own close, as a recording box has no such logic.
        EXPECT_TRUE(app::PopupCallbacks::call(over->params.get("closeCallBack")));
        EXPECT_TRUE(pocket->isVisible());
        // Clears the way for the next case. The same pocket is used for both, which is possible
        // only because it was hidden and not closed.
        frame->removeBox(over);
    }
}

TEST_F(PocketPanelTest, UsingAJarOnlineCreditsTheLifeAndShowsAFreshPocket) {
    ASSERT_TRUE(registerPlayer());
    readyForAJar();
    auto pocket = open();
    pocket->selectEntry(indexOf(*pocket, app::USER_PROP_HP_JAR_SMALL));
    pocket->runAction();
    // The pocket is replaced when the reply comes. The test's reference keeps the old object
    // alive, so a new pocket cannot reuse its address and the comparison is reliable.
    ASSERT_TRUE(pumpUntil([&] { return pocketOnScene() != pocket; }));
    // One small jar gives one life: 1 becomes 2, and the stock falls from 2 to 1.
    EXPECT_EQ(record().getLife(), 2);
    EXPECT_EQ(record().getItemAmount(Value(app::USER_PROP_HP_JAR_SMALL)), 1);
    EXPECT_EQ(jarRequests(), 1u);
    pocket.reset();
    auto fresh = pocketOnScene();
    ASSERT_TRUE(fresh);
    advance(0.1f);
    EXPECT_EQ(fresh->entries(Tab::Props)[indexOf(*fresh, app::USER_PROP_HP_JAR_SMALL)].num, 1);
    // The animation hangs on the scene and not on the pocket, so it goes on while the pocket is
    // exchanged. It has removed itself after about 1.9 s.
    auto animation = scene->getChildByName("jarAnimation");
    ASSERT_TRUE(animation);
    advance(1.8f);
    EXPECT_FALSE(scene->getChildByName("jarAnimation"));
}

// Every case must end before a request is sent: the jar count stays at 2, the server sees nothing
// and the same pocket stays on the scene.
TEST_F(PocketPanelTest, AJarIsKeptWhenNoRequestCanHelp) {
    readyForAJar();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string warning;  // "" no warning; "offline" no code; "1" code 1
        std::string tip;
    };
    const Case cases[] = {
        {"offline", [this] { setOnline(false); }, "offline", ""},
        {"no account",
         [this] {
             // Both the mode and the id are changed, as the loop below restores both before each
             // round.
             record().setNoGameAccountMode(true);
             record().setGameUUID("");
         },
         "1", ""},
        {"lives full", [this] { record().setLife(5); }, "", PocketPanel::LIVES_FULL_TIP},
        {"unlimited lives", [this] { record().startUnlimitTimeTick(600); },
         "", app::Language::getLocalString("PocketPanel_00032")},
    };
    // Each round first undoes what the earlier cases changed, namely network, account, unlimited
    // time, lives and tips, and only then applies its own setup. Without this the offline case
    // would hide the ones after it.
    for (const auto& c : cases) {
        setOnline(true);
        record().setNoGameAccountMode(false);
        record().setGameUUID(UUID);
        record().clearUnlimitTime();
        readyForAJar();
        tips->tips.clear();
        c.setUp();
        auto pocket = open();
        pocket->selectEntry(indexOf(*pocket, app::USER_PROP_HP_JAR_SMALL));
        pocket->runAction();
        auto warning = child("NetworkWarnning");
        EXPECT_EQ(warning != nullptr, !c.warning.empty()) << c.what;
        if (warning && c.warning == "1") { EXPECT_EQ(app::NetworkWarnning::codeOf(warning->params), 1) << c.what; }
        // Offline is the warning's default message, so it is opened with no parameter at all,
        // while the missing account needs code 1.
        if (warning && c.warning == "offline") { EXPECT_TRUE(warning->params.isNil()) << c.what; }
        EXPECT_EQ(tips->tips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip}) << c.what;
        EXPECT_EQ(record().getItemAmount(Value(app::USER_PROP_HP_JAR_SMALL)), 2) << c.what;
        EXPECT_EQ(jarRequests(), 0u) << c.what;
        EXPECT_EQ(pocketOnScene(), pocket) << c.what << ": the pocket stays";
        if (warning) frame->removeBox(warning);
        frame->removeBox(pocket);
    }
}

TEST_F(PocketPanelTest, AFailedJarRequestShowsTheWarningAndChangesNothing) {
    ASSERT_TRUE(registerPlayer());
    // The request does reach the server here, which answers with an error code. This differs from
    // the cases above, where nothing is sent.
    server->addFault(devserver::Fault::dataCode(40001).forCommand("Items/AddLife"));
    readyForAJar();
    auto pocket = open();
    pocket->selectEntry(indexOf(*pocket, app::USER_PROP_HP_JAR_SMALL));
    pocket->runAction();
    ASSERT_TRUE(pumpUntil([&] { return child("NetworkWarnning") != nullptr; }));
    EXPECT_EQ(record().getLife(), 1);
    EXPECT_EQ(record().getItemAmount(Value(app::USER_PROP_HP_JAR_SMALL)), 2);
    EXPECT_EQ(pocketOnScene(), pocket);
    // A refused jar must not look like full lives, because the player has 1 of 5 and may try
    // again.
    EXPECT_TRUE(tips->tips.empty()) << "not the lives-full tip";
}

}  // namespace
