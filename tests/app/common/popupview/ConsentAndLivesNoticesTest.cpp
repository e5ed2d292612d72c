// The privacy consent boxes (consent given, withdrawn and kept; the back-key
// block released however GdprTip goes), the unlimited-lives countdown on the
// game clock, and the diamond-gift notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/GdprDelTip.h"
#include "app/common/popupview/GdprTip.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/SendGoldCoinBox.h"
#include "app/common/popupview/UnLimitLifePanel.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/mapscene/SchedulerManager.h"
#include "engine/Director.h"
#include "engine/io/HttpClient.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/BoxTest.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

using app::GdprDelTip;
using app::GdprTip;
using engine::Value;

namespace {

// GoogleTest builds a fresh fixture for each test, so `calls` starts at zero every time and a test
// can compare it with an exact number.
class ConsentAndLivesNoticesTest : public testing_support::BoxTest {
protected:
    static app::UserData& user() { return app::UserData::getInstance(); }
    /// {callBack} counting its calls in `calls`.
    Value withCallBack() {
        // The callback captures the fixture and writes to its counter, so it may only run while
        // the fixture is alive.
        return record({{"callBack", app::PopupCallbacks::wrap([this] { ++calls; })}});
    }
    /// What a label made without a text shows.
    static std::string emptyText() { return app::Language::getLocalString("CommonEmptyString"); }
    int calls = 0;
};

TEST_F(ConsentAndLivesNoticesTest, ConsentIsGivenOnlyByTheConfirmButtonAndTheBackKeyWaits) {
    auto tip = open<GdprTip>("GdprTip", withCallBack());
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->menu->isVisible()) << "no way out but the answer";
    advance(0.3f);
    // A true result does not mean the box closed: the withdrawal box returns true here as well and
    // does close. The check that the box is still open, after time to close has passed, is what
    // tells the two apart.
    EXPECT_TRUE(backKey());
    advance(0.3f);
    EXPECT_TRUE(opened<GdprTip>("GdprTip")) << "the back key leaves it open";
    // Still false just before the tap, so the consent found afterwards can only come from the
    // confirm button.
    EXPECT_FALSE(user().agreeGDPR());

    tapButton(*tip->rightButton());
    advance(0.3f);
    EXPECT_TRUE(user().agreeGDPR());
    EXPECT_FALSE(opened<GdprTip>("GdprTip"));
    EXPECT_FALSE(user().isStopBack());
    EXPECT_EQ(calls, 1);
}

TEST_F(ConsentAndLivesNoticesTest, TheTermsButtonOpensTheConfiguredAddressAndKeepsTheBox) {
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride(GdprTip::TERMS_URL_KEY, "https://terms.example/privacy"));
    // This local hides the fixture's `opened` template, which is why the box lookup below goes
    // through `this->`.
    std::string opened;
    velk::VelkDevice::setUrlLauncher([&](const std::string& url) {
        opened = url;
        return true;
    });
    auto tip = open<GdprTip>("GdprTip");
    ASSERT_TRUE(tip);
    tapButton(*tip->leftButton());
    EXPECT_EQ(opened, "https://terms.example/privacy");
    EXPECT_TRUE(this->opened<GdprTip>("GdprTip"));
    EXPECT_FALSE(user().agreeGDPR());
    // The launcher holds a reference to the local string, so it is removed before that string goes
    // out of scope.
    velk::VelkDevice::setUrlLauncher(nullptr);
}

TEST_F(ConsentAndLivesNoticesTest, WithdrawingSavesBeforeAskingAgainAndSurvivesARestart) {
    // Consent must be given first, or the false result after the tap would prove nothing.
    user().setGDPRStatus(1);
    auto del = open<GdprDelTip>("GdprDelTip", withCallBack());
    ASSERT_TRUE(del);
    tapButton(*del->leftButton());
    EXPECT_FALSE(user().agreeGDPR());
    auto ask = opened<GdprTip>("GdprTip");
    ASSERT_TRUE(ask) << "the consent box stands in its place";
    EXPECT_FALSE(opened<GdprDelTip>("GdprDelTip"));
    EXPECT_EQ(calls, 0) << "a replaced box runs none of its close";
    EXPECT_TRUE(user().isStopBack());

    restartGame();
    // The instance is fetched again and loaded after the restart, so a false consent here comes
    // from what was saved. The back-key block was on before the restart and must not come back
    // with the data.
    app::UserData::getInstance().init();
    EXPECT_FALSE(app::UserData::getInstance().agreeGDPR());
    EXPECT_FALSE(app::UserData::getInstance().isStopBack());
}

TEST_F(ConsentAndLivesNoticesTest, KeepingTheConsentOrTheBackKeyClosesWithTheCallBack) {
    user().setGDPRStatus(1);
    auto del = open<GdprDelTip>("GdprDelTip", withCallBack());
    ASSERT_TRUE(del);
    tapButton(*del->rightButton());
    advance(0.3f);
    EXPECT_FALSE(opened<GdprDelTip>("GdprDelTip"));
    EXPECT_EQ(calls, 1);

    // A second box on the same counter: the confirm button brought it to 1, and closing by the
    // back key must bring it to 2.
    ASSERT_TRUE(open<GdprDelTip>("GdprDelTip", withCallBack()));
    advance(0.3f);
    EXPECT_TRUE(backKey());
    advance(0.3f);
    EXPECT_FALSE(opened<GdprDelTip>("GdprDelTip"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(user().agreeGDPR());
}

TEST_F(ConsentAndLivesNoticesTest, TheBackKeyBlockEndsWhenTheConsentBoxIsClearedByASceneChange) {
    ASSERT_TRUE(open<GdprTip>("GdprTip"));
    EXPECT_TRUE(user().isStopBack());
    app::AdministrateFrame::getInstance()->clear();
    director->replaceScene(engine::Scene::create());
    step(0.f);
    // Drops the fixture's own hold on its scene, then steps once more. No button is tapped and no
    // close is called, so the block has to end with the clearing alone.
    scene.reset();
    step(0.f);
    EXPECT_FALSE(user().isStopBack());
}

TEST_F(ConsentAndLivesNoticesTest, UnlimitedLivesCountDownOnTheGameClockAndTheJobEndsAtZero) {
    engine::HttpClient::setReachabilityOverride(false);  // offline: the local clock decides
    // Fractions are cut off: 9.5 less 0.02 leaves 9.48 and shows 9, a further 8.4 leaves 1.08 and
    // shows 1, and the last second leaves 0.08 and shows 0. The job therefore ends once no whole
    // second remains, slightly before the time itself is used up.
    user().startUnlimitTimeTick(9.5);
    ASSERT_TRUE(user().isGameInUnlimitTime());
    auto panel = open<app::UnLimitLifePanel>("UnLimitLifePanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->countdownText(), emptyText()) << "empty until the first tick";
    advance(0.02f);
    EXPECT_EQ(panel->countdownText(), "00:00:09");
    EXPECT_TRUE(panel->isCounting());
    advance(8.4f);
    EXPECT_EQ(panel->countdownText(), "00:00:01");
    advance(1.f);
    EXPECT_EQ(panel->countdownText(), "00:00:00");
    EXPECT_FALSE(panel->isCounting());
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
    // The override is static and would outlast this test, so it is cleared for the next one.
    engine::HttpClient::setReachabilityOverride(std::nullopt);
}

TEST_F(ConsentAndLivesNoticesTest, UnlimitedLivesShowWholeSecondsAndTheJobLeavesWithThePanel) {
    engine::HttpClient::setReachabilityOverride(false);
    // 3599.38 seconds remain after the first tick, cut to 3599, which is 59 minutes and 59
    // seconds. Rounding up would show a full hour.
    user().startUnlimitTimeTick(3599.4);
    auto panel = open<app::UnLimitLifePanel>("UnLimitLifePanel");
    ASSERT_TRUE(panel);
    advance(0.02f);
    EXPECT_EQ(panel->countdownText(), "00:59:59");
    // Almost an hour is left, so the job cannot have run out by itself; closing the panel must
    // remove it.
    panel->onClose();
    advance(0.3f);
    EXPECT_FALSE(panel->isCounting());
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
    engine::HttpClient::setReachabilityOverride(std::nullopt);
}

TEST_F(ConsentAndLivesNoticesTest, WithoutUnlimitedLivesTheCountdownStaysEmptyAndStopsAtOnce) {
    ASSERT_FALSE(user().isGameInUnlimitTime());
    auto panel = open<app::UnLimitLifePanel>("UnLimitLifePanel");
    ASSERT_TRUE(panel);
    advance(0.05f);
    // The label stays without a text instead of showing "00:00:00", which is kept for a countdown
    // that has run down.
    EXPECT_EQ(panel->countdownText(), emptyText());
    EXPECT_FALSE(panel->isCounting());
}

TEST_F(ConsentAndLivesNoticesTest, TheGiftNoticeMarksTheGiftSeenAndCreditsNothing) {
    // Read before the box opens, so a credit made on opening or on closing would show up in the
    // comparison.
    const double diamonds = user().getDiamondCoin();
    auto box = open<app::SendGoldCoinBox>("SendGoldCoinBox", withCallBack());
    ASSERT_TRUE(box);
    // Checked before the close, because the gift counts as seen as soon as the box is open.
    EXPECT_TRUE(user().isReceiveSendDiamond());
    box->onClose();
    advance(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(opened<app::SendGoldCoinBox>("SendGoldCoinBox"));
    EXPECT_EQ(user().getDiamondCoin(), diamonds);
    EXPECT_EQ(textBelow(box, "amount"), "250");
}

}  // namespace
