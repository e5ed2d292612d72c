// The rank share box (the friend shown, its texts by kind and count, the
// share buttons' network check, the callBack on close, the day's count) and
// the invite ladder (fixed at 17 of 25, three steps to collect, buttons that
// change nothing).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/common/popupview/InviteFriendPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/RankShareBox.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/HttpClient.h"
#include "tests/support/app/BoxTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/SizedFrames.h"

using app::InviteFriendPanel;
using app::RankShareBox;
using engine::Value;

namespace {

// The fixture for the share box and the invite panel. It builds the share box's positional
// parameters, counts runs of their callBack in `calls`, and replaces the network warning with a
// recording box whose parameters can be read back. Tests that change the reachability override
// rely on `TearDown` to undo it.
class RankShareAndInviteTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        testing_support::registerRecordingBoxes({"NetworkWarnning"});
        testing_support::useEnglishTexts();
    }
    void TearDown() override {
        // The override is static and outlives the test, so a `false` left here would make later
        // tests believe that the network is down.
        engine::HttpClient::setReachabilityOverride(std::nullopt);
        BoxTest::TearDown();
    }
    static Value person(const char* name, double score, double uid) {
        return record({{"name", name}, {"score", score}, {"uid", uid}});
    }
    /// The box's six parameters; `number` may be nil, leaving a hole before the callBack.
    Value params(const char* kind, Value friends, Value number = {}) {
        // Keys run from 1: kind, own person, friends, own rank, number, callBack.
        Value p = Value::table();
        p.set(1.0, kind);
        p.set(2.0, person("Me", 900, 3));
        p.set(3.0, std::move(friends));
        p.set(4.0, 4);
        // With a nil number key 5 is never set, while the callBack stays at 6. The box therefore
        // has to read by key and cannot rely on the table's length.
        if (!number.isNil()) p.set(5.0, std::move(number));
        p.set(6.0, app::PopupCallbacks::wrap([this] { ++calls; }));
        return p;
    }
    static std::string text(const engine::Node::Ptr& root, const std::string& name) {
        // The marker tells a label that is missing from one that is there with an empty text.
        return textBelow(root, name).value_or("<none>");
    }
    static std::string en(const char* key) { return app::Language::getLocalString(key); }
    int calls = 0;
};

TEST_F(RankShareAndInviteTest, TheFirstOfTheBestScoresIsShownWithTheTextsForSeveralFriends) {
    // The result is an index from 0, and a tie goes to the earlier friend: 500 and 500 give 0,
    // while 100, 700 and 700 give 1.
    EXPECT_EQ(RankShareBox::shownFriend(Value::list({person("A", 500, 1), person("B", 500, 2)})), 0u);
    EXPECT_EQ(RankShareBox::shownFriend(Value::list({person("A", 100, 1), person("B", 700, 2), person("C", 700, 5)})),
              1u);

    auto box = open<RankShareBox>(
        "RankShareBox", params("score", Value::list({person("Ann", 500, 1), person("Bo", 500, 2)}), Value(1234.0)));
    ASSERT_TRUE(box);
    // Ann wins the tie at 500, and the dots stand for the other friends. With a single friend the
    // name appears alone, as the level test shows.
    EXPECT_EQ(text(box, "nameFriend"), "Ann,...");
    EXPECT_EQ(box->friendPhoto()->boxType, 3);
    EXPECT_EQ(box->title->getString(), en("RankShareBox_0003"));
    EXPECT_NE(text(box, "subtitle").find("1234"), std::string::npos) << text(box, "subtitle");
    EXPECT_EQ(text(box, "description"), en("RankShareBox_0006"));
    EXPECT_EQ(text(findBelow(box, "badgeMine"), "rank"), "4");
    // The friend's badge is one place below the player's own: rank 4 was passed in, so the friend
    // gets 5.
    EXPECT_EQ(text(findBelow(box, "badgeFriend"), "rank"), "5");
}

TEST_F(RankShareAndInviteTest, TheLevelKindHasNoSubtitleAndNoBadges) {
    auto box = open<RankShareBox>("RankShareBox", params("level", Value::list({person("Ann", 10, 1)})));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isScoreKind());
    // The level kind never creates these nodes. A lookup that finds nothing is the expected
    // result, not a hidden node.
    EXPECT_FALSE(findBelow(box, "subtitle"));
    EXPECT_FALSE(findBelow(box, "badgeMine"));
    EXPECT_FALSE(findBelow(box, "badgeFriend"));
    EXPECT_EQ(text(box, "nameFriend"), "Ann");
    EXPECT_EQ(box->friendPhoto()->boxType, 1);
    EXPECT_EQ(box->title->getString(), en("RankShareBox_0007"));
    EXPECT_EQ(text(box, "description"), en("RankShareBox_0008"));
}

TEST_F(RankShareAndInviteTest, SharingOnlyChecksTheNetworkAndClosingRunsTheCallBackFirst) {
    app::UserData::getInstance().updateRankShareTime();
    auto box = open<RankShareBox>("RankShareBox", params("score", Value::list({person("Ann", 10, 1)})));
    ASSERT_TRUE(box);
    tapButton(*box->shareButton(true));
    EXPECT_FALSE(opened<app::PopupView>("NetworkWarnning"));
    EXPECT_TRUE(opened<RankShareBox>("RankShareBox"));
    // These parameters have no entry at key 5, yet the placeholder must still be filled in.
    EXPECT_EQ(text(box, "subtitle").find("%s"), std::string::npos) << "no number counts as 0";

    // Reachability is read at the tap, so changing it while the box is open is enough to bring up
    // the warning. The other share button is used this time, which covers both.
    engine::HttpClient::setReachabilityOverride(false);
    tapButton(*box->shareButton(false));
    auto warning = opened<testing_support::RecordingBox>("NetworkWarnning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->params.isNil()) << "without a code";
    warning->onClose();
    advance(0.3f);

    box->onClose();
    // Checked before time advances: the callBack runs when closing starts, not once the box has
    // gone.
    EXPECT_EQ(calls, 1);
    advance(0.3f);
    EXPECT_FALSE(opened<RankShareBox>("RankShareBox"));
}

TEST_F(RankShareAndInviteTest, TheInviteLadderShowsSeventeenOfTwentyFiveWhateverItIsGiven) {
    // Real sizes, so that the ladder's view has its width.
    testing_support::addSizedFrame("inviteFriend_rewardBg.png", 1040.f, 250.f);
    testing_support::addSizedFrame("inviteFriend_progress_bar.png", 480.f, 30.f);
    // The count of 3 passed in is deliberately different from the 17 the panel shows, which proves
    // that the parameter has no influence.
    auto panel = open<InviteFriendPanel>("InviteFriendPanel", record({{"friendCount", 3}}));
    ASSERT_TRUE(panel);
    EXPECT_EQ(text(panel, "count"), "17/25");
    advance(1.f);
    const float fillWidth = panel->progressBar()->bar->getContentSize().width;
    // 17 / 25 = 0.68, so the fill is moved left by 0.32 of its width; a fill 480 wide would stand
    // at -153.6.
    EXPECT_NEAR(panel->progressBar()->bar->getPositionX(), fillWidth * (0.68f - 1.f), 0.01f);
    EXPECT_EQ(text(panel, "milestone4"), "20");
    EXPECT_FALSE(findBelow(panel, "milestone5"));

    std::string ladder;
    // Spells the ladder as one string: a C for a step with a collect button, otherwise the needed
    // count and a space. Three steps can be collected and the last two still ask for 20 and 25.
    for (size_t i = 0; i < InviteFriendPanel::STEPS; ++i) {
        auto cell = panel->ladder()->cellAtIndex(i);
        ASSERT_TRUE(cell) << i;
        ladder += findBelow(cell, "collect") ? "C" : text(cell, "needText") + " ";
    }
    EXPECT_EQ(ladder, "CCC20 25 ");
    // Steps count from 1 here, unlike the ladder's cells, which count from 0. The item is 1280
    // plus the step, so step 5 gives 1285.
    EXPECT_EQ(InviteFriendPanel::stepItem(1), 1281);
    EXPECT_EQ(InviteFriendPanel::stepItem(5), 1285);

    // The balance is read before both taps, so a reward from either the invite or the collect
    // button would show up as a difference at the end.
    const double diamonds = app::UserData::getInstance().getDiamondCoin();
    tapButton(*panel->inviteButton());
    auto collect = std::dynamic_pointer_cast<app::UIButton>(findBelow(panel->ladder()->cellAtIndex(0), "collect"));
    ASSERT_TRUE(collect);
    tapButton(*collect);
    EXPECT_TRUE(opened<InviteFriendPanel>("InviteFriendPanel"));
    EXPECT_EQ(panel->friendsNum, 17);
    EXPECT_EQ(app::UserData::getInstance().getDiamondCoin(), diamonds);
}

}  // namespace
