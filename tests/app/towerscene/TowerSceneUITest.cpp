// The tower's HUD on the real scene: the season countdown, home, the three
// buttons, and the network retry popup with its tap count shared across popups.
#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/language/Language.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TowerSceneUI.h"
#include "app/towerscene/popupview/PiggyTowerNetReLine.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/HttpClient.h"
#include "engine/nodes/Scene.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/support/app/AppTest.h"

using app::PigTowerScene;
using app::PiggyTowerData;
using app::PiggyTowerNetReLine;
using app::TowerSceneUI;

namespace {

// Drives the tower scene's HUD by activating its buttons and stepping the clock, then checks label
// texts, recorded popup openings and player data. SetUp builds a running scene with an hour left
// in the season, and the tests reach its buttons through tap(), which moves time on before it
// presses. The retry popup's tap count is read through game(), outside any popup, so it can carry
// over from one popup to the next. Leaving for the garden is seen as a flag on the shared tower
// data, which leftForGarden() reads and clears.
class TowerSceneUITest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        testing_support::useEnglishTexts();
        testing_support::recordTowerPopups({"ChestPanel", "TowerLeaderBoardPanel", "ExplainPanel"}, opened);
        // The first-visit guides are done: these tests are about the HUD.
        for (int guide : {9932, 9933, 9934, 9935}) app::GuideData::getInstance().addFinishForID(guide, 0, true);
        tower().setCloseTime(3600);
        scene = PigTowerScene::create(0, 1);
        director->replaceScene(scene);
        step(0.1f);
        ui = scene->ui;
        // leftForGarden() reads this same flag, so a value left set here would look like a
        // departure.
        tower().updateForceRankSign(false);  // set at the game's start
    }
    void TearDown() override {
        // The override is static and outlives the fixture; left in place, an offline test would
        // leave the next one offline too.
        engine::HttpClient::setReachabilityOverride(std::nullopt);
        AppTest::TearDown();
    }
    static PiggyTowerData& tower() { return PiggyTowerData::getInstance(); }
    // The override takes reachability, hence the negation: offline(true) passes false.
    static void offline(bool flag) { engine::HttpClient::setReachabilityOverride(!flag); }
    /// A button tap through its tap rules, clear of the gap between taps.
    void tap(const std::shared_ptr<app::UIButton>& button) {
        step(0.25f);
        // A fatal assertion ends only this helper, so the calling test carries on after a missing
        // button.
        ASSERT_TRUE(button);
        button->activate();
    }
    [[nodiscard]] std::shared_ptr<app::UIButton> column(const char* name) const {
        return std::dynamic_pointer_cast<app::UIButton>(ui->getChildByName(name));
    }
    [[nodiscard]] std::shared_ptr<PiggyTowerNetReLine> retryPopup() const {
        // The popup is looked up on the scene, not on the HUD; null means none is showing.
        return std::dynamic_pointer_cast<PiggyTowerNetReLine>(scene->getChildByName(PiggyTowerNetReLine::NAME));
    }
    /// Whether the HUD has left for the garden since the last call.
    bool leftForGarden() {
        // Read before the reset, so a second call with no new departure returns false.
        const bool left = tower().refreshRankFlag();
        tower().updateForceRankSign(false);
        return left;
    }
    [[nodiscard]] int opens(const std::string& name) const {
        int n = 0;
        // Counts over the whole test, since nothing empties the list between taps.
        for (const auto& entry : opened) n += entry.first == name;
        return n;
    }
    static std::string text(const std::string& key) { return app::Language::getLocalString(key); }

    std::shared_ptr<PigTowerScene> scene;
    std::shared_ptr<TowerSceneUI> ui;
    // The popup creators registered in SetUp hold a reference to this list, so it must live as
    // long as they can be called.
    testing_support::OpenedPopups opened;
};

TEST_F(TowerSceneUITest, TheCountdownShowsTheTimeToTheSeasonsCloseAndStopsWithTheScene) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // 3725 s is 1 h 2 min 5 s and the label drops the seconds; 90000 s is one day and one hour,
    // with the day padded by a space.
    for (const Case& c : std::vector<Case>{{3725, "01h 02m"}, {59, "00m 59s"}, {90000, " 1d 01h"}, {0, "00m 00s"}}) {
        SCOPED_TRACE(c.seconds);
        // The step below uses up the extra second: 59 is set as 60 and read one second later.
        tower().setCloseTime(c.seconds + 1);
        step(1.f);
        EXPECT_EQ(ui->timeLabel->getString(), c.shown);
    }
    // At 0 it keeps refreshing, and stays at 0.
    step(5.f);
    EXPECT_EQ(ui->timeLabel->getString(), "00m 00s");
    ASSERT_TRUE(ui->endTime);

    // Once the scene has left no tick changes the label.
    tower().setCloseTime(3725);
    // A text no countdown would write, so a late refresh would show.
    ui->timeLabel->setString("left");
    director->replaceScene(engine::Scene::create());
    // A zero step lets the scene change happen without countdown time passing.
    step(0.f);
    EXPECT_FALSE(ui->endTime);
    step(3.f);
    EXPECT_EQ(ui->timeLabel->getString(), "left");
}

TEST_F(TowerSceneUITest, TheButtonsOpenTheirScreensAndHomeLeavesUnlessAGuideRuns) {
    tap(column("rank"));
    app::AdministrateFrame::getInstance()->clear();
    tap(column("package"));
    EXPECT_EQ(opens("TowerLeaderBoardPanel"), 1);
    EXPECT_EQ(opens("ChestPanel"), 1);
    app::AdministrateFrame::getInstance()->clear();
    // Set only now, because rank and package raise the retry popup when offline.
    offline(true);
    tap(column("explain"));  // no network check
    EXPECT_EQ(opens("ExplainPanel"), 1);
    app::AdministrateFrame::getInstance()->clear();

    tower().updateForceRankSign(false);
    scene->isPlayGuide = true;
    tap(ui->home);
    EXPECT_FALSE(leftForGarden());
    // The same tap now leaves, which shows that the guide flag alone held it back.
    scene->isPlayGuide = false;
    tap(ui->home);
    EXPECT_TRUE(leftForGarden());
}

TEST_F(TowerSceneUITest, OfflineTheRetryPopupCountsThreeTapsThenGoesHome) {
    offline(true);
    tower().updateForceRankSign(false);
    tap(column("package"));
    EXPECT_EQ(opens("ChestPanel"), 0);
    auto popup = retryPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->message()->getString(), text("towerSceneUi_0002"));

    tap(popup->retryButton());
    EXPECT_TRUE(popup->retrying());
    // Called directly because tap() would first step 0.25 s into the running retry.
    popup->onRetry();  // ignored while a retry is under way
    // The package tap that raised the popup is not counted, and neither is the ignored call: only
    // the one retry is.
    EXPECT_EQ(game().towerRetryTaps(), 1);
    step(0.35f);
    EXPECT_FALSE(popup->retrying());
    EXPECT_EQ(popup->message()->getString(), text("towerSceneUi_0002"));
    EXPECT_EQ(retryPopup(), popup);

    tap(popup->retryButton());
    step(0.35f);
    EXPECT_EQ(popup->message()->getString(), text("towerSceneUi_0003"));
    EXPECT_EQ(popup->retryButton()->label->getString(), text("towerSceneUi_0004"));
    EXPECT_FALSE(leftForGarden());

    tap(popup->retryButton());
    EXPECT_TRUE(leftForGarden());
    // The third tap leaves without waiting for another retry and sets the count back to 0.
    EXPECT_EQ(game().towerRetryTaps(), 0);
    EXPECT_EQ(opens("ChestPanel"), 0);
}

TEST_F(TowerSceneUITest, BackOnlineTheRetryClosesThePopupBeforeItsScreenOpens) {
    offline(true);
    tap(column("package"));
    auto popup = retryPopup();
    ASSERT_TRUE(popup);
    // This failed retry raises the count, so the 0 expected below proves a reset.
    tap(popup->retryButton());
    step(0.35f);
    offline(false);
    tap(popup->retryButton());
    step(0.35f);
    EXPECT_EQ(game().towerRetryTaps(), 0);
    EXPECT_FALSE(retryPopup());
    // The chest map (priority 10) opened although the retry popup's is 14.
    EXPECT_EQ(opens("ChestPanel"), 1);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("ChestPanel"));
    EXPECT_FALSE(leftForGarden());
}

TEST_F(TowerSceneUITest, TheTapCountOutlivesAPopupClosedWithTheBackKey) {
    offline(true);
    tower().updateForceRankSign(false);
    tap(column("rank"));
    tap(retryPopup()->retryButton());
    step(0.35f);
    scene->onKeyback();
    step(0.5f);
    ASSERT_FALSE(retryPopup());
    EXPECT_EQ(game().towerRetryTaps(), 1);

    tap(column("rank"));
    auto second = retryPopup();
    ASSERT_TRUE(second);
    tap(second->retryButton());  // the second of the count
    step(0.35f);
    // One tap on this popup plus the 1 carried over makes two, so it already shows the second
    // failure's text and the next tap leaves.
    EXPECT_EQ(second->message()->getString(), text("towerSceneUi_0003"));
    tap(second->retryButton());
    EXPECT_TRUE(leftForGarden());
}

TEST_F(TowerSceneUITest, TheInHudRetryBoxGivesUpFromItsThirdTap) {
    int retries = 0, giveUps = 0;
    ui->ShowTowerNetworkErrorBox([&] { ++retries; }, [&] { ++giveUps; });
    auto box = ui->getChildByName("networkErrorBox");
    ASSERT_TRUE(box);
    auto button = std::dynamic_pointer_cast<app::UIButton>(box->getChildByName("retry"));
    // Taps 1 and 2 call the retry callback, 3 and 4 the give-up one, which therefore fires again
    // on each further tap.
    for (int i = 0; i < 4; ++i) tap(button);
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(giveUps, 2);
    EXPECT_EQ(button->label->getString(), text("towerSceneUi_0004"));
}

}  // namespace
