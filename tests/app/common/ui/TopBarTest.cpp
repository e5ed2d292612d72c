// The currency top bar: slot layout, enabled flag and values read at build;
// the Bv bar's income and MAX_LIFE; the life bar's clock; the tower coin box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/GameScreen.h"
#include "app/common/ui/GardenQueries.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/garden/popupview/CoinStorePanel.h"
#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/Log.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/app/HudScene.h"
#include "velk/GameConfig.h"

using app::TopBarBox;
using app::UserData;
using engine::Value;

namespace {

using testing_support::GardenLikeScene;
using testing_support::Hud;

// Fixture for the bar tests. The app's clock is tied to the director's running time, so advancing
// the scene also ages the time stamps from which the life countdown and the Bv income are worked
// out.
class TopBarTest : public testing_support::AppTest {
protected:
    // A fixed start in seconds keeps the elapsed-time sums the same on every run, whatever the
    // machine's clock says.
    static constexpr double START_SEC = 1798632000.0;
    void SetUp() override {
        AppTest::SetUp();
        setOnline(true);
        // The lambda holds this and reads the director at each call, so app::utils::now() moves
        // exactly as far as the test advances. With the real clock, a simulated ten minutes would
        // change no countdown.
        app::utils::setClockForTests([this] { return START_SEC + director->getTotalTime(); });
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/popups", true);
        scenes_test::registerTestPopups();
        auto& registry = app::ModuleRegistry::getInstance();
        for (const char* name : {"SendLivesPanel", "RefillLivesPanel", "BvPanel", "app.garden.popupview.GardenStarPanel"})
            if (!registry.hasPopup(name))
                registry.registerPopup(name, [](const Value& p) { return scenes_test::TestPopup::create(p); });
    }
    // Without a parent the bar goes on the current scene. An omitted enabled flag is passed on as
    // nullopt, so the bar's own default is what gets tested rather than a true chosen here.
    std::shared_ptr<TopBarBox> addBar(std::vector<int> items, std::optional<bool> enabled = std::nullopt,
                                      engine::Node::Ptr parent = nullptr) {
        auto bar = TopBarBox::create(std::move(items), enabled);
        (parent ? parent : engine::Node::Ptr(scene))->addChild(bar);
        return bar;
    }
    /// Runs a scene whose HUD is a node, so bars can open popups on it.
    std::shared_ptr<GardenLikeScene> runGardenScene() {
        // The order matters: the HUD is in place before the scene is shown, the zero-length step
        // lets the director carry out the replacement, and the fixture's scene pointer is then
        // moved so that addBar without a parent lands on the new scene.
        auto garden = std::make_shared<GardenLikeScene>();
        game().attachScreen(garden, garden);
        garden->hud = std::make_shared<Hud>();
        garden->addChild(garden->hud);
        director->replaceScene(garden);
        step(0.f);
        scene = garden;
        return garden;
    }
    UserData& user() { return UserData::getInstance(); }
    // Life time stamps are in milliseconds while app::utils::now() gives seconds. The Bv upgrade
    // time stays in seconds, so this helper must not be used for it.
    static double nowMs() { return app::utils::now() * 1000.0; }
    void setOnline(bool online) { engine::HttpClient::setReachabilityOverride(online); }
};

TEST_F(TopBarTest, ShowsTheListedSlotsInOrderFromTheLeft) {
    auto box = addBar({app::TOP_BAR_ITEM_HP, app::TOP_BAR_ITEM_DIAMOND, app::TOP_BAR_ITEM_GOLD, app::TOP_BAR_ITEM_STAR});
    const float y = director->getVisibleSize().height - 50.f;
    const float w = box->getItem(app::TOP_BAR_ITEM_HP)->getMenuItem()->getContentSize().width;
    EXPECT_FALSE(box->getItem(app::TOP_BAR_ITEM_BV)->isVisible());
    // The ids 2 to 5 were listed in ascending order, so id - 2 is the slot index. Slots are 210
    // apart and the first starts 10 from the left edge: the third, id 4, is centred at w / 2 + 10
    // + 420.
    for (int id = 2; id <= 5; ++id) {
        auto bar = box->getItem(id);
        EXPECT_TRUE(bar->isVisible()) << id;
        EXPECT_EQ(bar->getPosition(), engine::Vec2(w / 2.f + 10.f + 210.f * float(id - 2), y)) << id;
    }
    // A row that begins with the Bv bar starts 40 from the edge instead of 10. The star has id 5
    // but takes the second slot, which shows that the place comes from the position in the list
    // and not from the id.
    auto withBv = addBar({app::TOP_BAR_ITEM_BV, app::TOP_BAR_ITEM_STAR});
    const float bvW = withBv->getItem(1)->getMenuItem()->getContentSize().width;
    EXPECT_FLOAT_EQ(withBv->getItem(1)->getPositionX(), bvW / 2.f + 40.f);
    EXPECT_FLOAT_EQ(withBv->getItem(5)->getPositionX(), bvW / 2.f + 40.f + 210.f);
    EXPECT_EQ(withBv->getMenuItemIndex(app::TOP_BAR_ITEM_STAR), withBv->getItem(5)->getMenuItem());
    EXPECT_EQ(withBv->getMenuItemIndex(std::nullopt), nullptr);

    // A parameter of the wrong type must give an empty bar that can still be added to a scene, not
    // a crash or a half-built row.
    auto broken = TopBarBox::create(Value("not a table"));
    scene->addChild(broken);
    EXPECT_EQ(broken->getChildrenCount(), 0u);
}

// An explicit false both blocks the tap and hides the plus sign on each slot. Leaving the flag out
// gives the same result as true.
TEST_F(TopBarTest, EnabledFlagSetsTapsAndPlusSigns) {
    auto off = addBar({2, 3, 4, 5}, false);
    auto on = addBar({2, 3, 4, 5});
    for (int id = 2; id <= 5; ++id) {
        EXPECT_FALSE(off->getItem(id)->bar->isEnabled()) << id;
        EXPECT_FALSE(off->getItem(id)->spAdd->isVisible()) << id;
        EXPECT_TRUE(on->getItem(id)->bar->isEnabled()) << id;
        EXPECT_TRUE(on->getItem(id)->spAdd->isVisible()) << id;
    }
}

TEST_F(TopBarTest, ValuesAreReadAtBuildAndARebuildShowsNewOnes) {
    struct Case { double diamonds; double gold; std::string diamondText; std::string goldText; };
    // Shortened amounts lose their fraction: 12345 becomes 12k, and 2500000 becomes 2M rather than
    // 3M. 9999 is still written out in full.
    for (const Case& c : {Case{12345, 2500000, "12k", "2M"}, Case{9999, 0, "9999", "0"}}) {
        user().setDiamondCoin(c.diamonds);
        user().setGoldCoin(c.gold);
        auto box = addBar({3, 4});
        auto diamond = std::static_pointer_cast<app::CurrencyBar>(box->getItem(3));
        auto gold = std::static_pointer_cast<app::CurrencyBar>(box->getItem(4));
        EXPECT_EQ(diamond->valueLabel->getString(), c.diamondText);
        EXPECT_EQ(gold->valueLabel->getString(), c.goldText);
        // The stored amount changes while the bar is on screen, and the label must keep its old
        // text. Code that changes a balance therefore has to rebuild the bar to show it.
        user().setDiamondCoin(1);
        EXPECT_EQ(diamond->valueLabel->getString(), c.diamondText) << "no bar follows later changes";
        box->removeFromParent();
    }
}

TEST_F(TopBarTest, LifeBarCountsDownOnTheClockToFull) {
    user().setLife(3);
    ASSERT_EQ(user().getUserMaxLife(), 5);
    // Forty minutes have passed and a life takes thirty, so building the bar grants one life, 3 to
    // 4, and leaves ten minutes counted towards the next. That is why the label starts at 20:00.
    const double stamp = nowMs() - 40 * 60 * 1000.0;
    user().setTimeStamp(stamp);
    auto box = addBar({2});
    auto hp = box->getHpBar();
    EXPECT_EQ(user().getLife(), 4);
    // The stamp moves on by exactly one life period and not to the present. Setting it to now
    // would throw away the ten minutes already waited and show 30:00.
    EXPECT_DOUBLE_EQ(user().getTimeStamp(), stamp + app::ONE_LIFE_TIME);
    EXPECT_EQ(hp->timeLabel->getString(), "20:00");
    EXPECT_EQ(hp->lifeLabel->getString(), "4");
    EXPECT_NE(hp->getCountdownJob(), -1);
    EXPECT_FLOAT_EQ(app::SchedulerManager::getInstance()->getInterval(), 1.f);

    // Steps of 0.5 s are shorter than the scheduler's 1 s interval, so the countdown job gets its
    // ticks one by one as it would in play.
    advance(10.f * 60.f, 0.5f);
    EXPECT_EQ(hp->timeLabel->getString(), "10:00");
    // The extra second carries the clock past the moment the last life falls due, so that a tick
    // lands after it. The bar then shows FULL and gives up its job, -1 meaning that none is held.
    advance(10.f * 60.f + 1.f, 0.5f);
    EXPECT_EQ(hp->timeLabel->getString(), "FULL");
    EXPECT_EQ(hp->lifeLabel->getString(), "5");
    EXPECT_EQ(user().getLife(), 5);
    EXPECT_EQ(hp->getCountdownJob(), -1);
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
}

TEST_F(TopBarTest, FullLivesShowFullAtOnceAndARebuildKeepsOneJob) {
    user().setLife(5);
    // The stamp is set one second back so that a reset can be seen. With all lives present,
    // building the bar moves it to now, and time spent at full does not count towards a life lost
    // later.
    user().setTimeStamp(nowMs() - 1000.0);
    auto hp = addBar({2})->getHpBar();
    EXPECT_EQ(hp->timeLabel->getString(), "FULL");
    EXPECT_EQ(hp->getCountdownJob(), -1);
    EXPECT_NEAR(user().getTimeStamp(), nowMs(), 1.0) << "full: T stamped with now";

    // Two lives out of five make each new bar start a countdown. Four such bars are built in turn,
    // so a job left behind by a removed one would raise the count above 1.
    user().setLife(2);
    auto box = addBar({2});
    for (int i = 0; i < 3; ++i) {
        box->removeFromParent();
        box = addBar({2});
    }
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 1u) << "each old bar stops its job on leaving";
}

TEST_F(TopBarTest, LifeBarTapOpensTheLivesPopupOnTheHud) {
    auto hp = addBar({2})->getHpBar();
    user().setLife(5);
    advance(1.f);
    // createHeart is called directly, which leaves the button's own tap rules out of this test.
    // The plain test scene offers no HUD, so the call must return without opening a box.
    hp->createHeart();
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty()) << "no HUD: nothing";

    auto garden = runGardenScene();
    user().setLife(5);
    auto box = addBar({2}, true, garden->hud);
    box->getHpBar()->createHeart();
    EXPECT_EQ(app::AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{"SendLivesPanel"});
    EXPECT_TRUE(garden->hud->getChildByName("SendLivesPanel"));
    app::AdministrateFrame::getInstance()->removeBox("SendLivesPanel", garden->hud);

    // The number of lives picks the popup: five of five opens the panel for sending lives, one of
    // five the panel for refilling them. The first panel was removed above, so the list holds just
    // the new one.
    user().setLife(1);
    box->getHpBar()->createHeart();
    EXPECT_EQ(app::AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{"RefillLivesPanel"});
}

TEST_F(TopBarTest, BvIncomeCreditsWholeHoursAndKeepsTheRemainder) {
    user().setUserVipLevel(1);
    user().setCurrentBv(0);
    // Income is checked once a minute, not at build. At the first tick 10740 s have passed: two
    // whole hours pay 2 x 10 = 20 and 3540 s are left over. One more minute makes that 3600 s, and
    // another 10 is paid.
    const double last = app::utils::now() - (2 * 3600 + 58 * 60);  // 2 h 59 min at the first tick
    user().setLastUpgradeTime(last);
    auto bv = addBar({1, 2})->getBvBar();
    EXPECT_EQ(bv->progressLabel->getString(), "0/100");
    // Two hours are already due here, yet nothing may be credited before the minute tick. The next
    // 1.5 s take the total to 60.5 s, just past it.
    advance(59.f, 0.5f);
    EXPECT_DOUBLE_EQ(user().getCurrentBv(), 0);
    advance(1.5f, 0.5f);
    EXPECT_DOUBLE_EQ(user().getCurrentBv(), 20) << "two whole hours at 10";
    EXPECT_DOUBLE_EQ(user().getLastUpgradeTime(), last + 7200) << "the 59 minutes still count";
    EXPECT_EQ(bv->progressLabel->getString(), "20/100");
    advance(60.f, 0.5f);
    EXPECT_DOUBLE_EQ(user().getCurrentBv(), 30) << "the third hour completed a minute later";
}

TEST_F(TopBarTest, BvBarSetsMaxLifeAndWobblesOfflineOnlyWhenTheNextStageIsReached) {
    user().setUserVipLevel(3);
    user().setCurrentBv(3500);
    setOnline(true);
    auto bv = addBar({1})->getBvBar();
    // Building the Bv bar writes MAX_LIFE into the shared game state, so the life limit depends on
    // this bar having been built for the current level.
    EXPECT_EQ(app::gameState().MAX_LIFE, 6);
    EXPECT_EQ(bv->stageLabel->getString(), "3");
    EXPECT_FLOAT_EQ(bv->progress->getPercentage(), 100.f);
    EXPECT_EQ(bv->getMenuItem()->getNumberOfRunningActions(), 0u);

    setOnline(false);
    auto offline = addBar({1})->getBvBar();
    EXPECT_EQ(offline->getMenuItem()->getNumberOfRunningActions(), 1u);
    // By 0.6 s the wobble must have brought the item back to rotation 0 and scale 1. An action
    // that ended elsewhere would leave the bar tilted or resized.
    advance(0.6f);
    EXPECT_FLOAT_EQ(offline->getMenuItem()->getRotation(), 0.f);
    EXPECT_FLOAT_EQ(offline->getMenuItem()->getScale(), 1.f);

    // The Bv label has its own number format: 1250 reads 1.25K, with decimals and a capital K,
    // where the currency bars would cut the fraction.
    user().setUserVipLevel(2);
    user().setCurrentBv(1250);
    setOnline(true);
    EXPECT_EQ(addBar({1})->getBvBar()->progressLabel->getString(), "1.25K/1.25K");
}

TEST_F(TopBarTest, CurrencyTapsNeedAHud) {
    auto box = addBar({3, 4, 5});
    advance(1.f);
    for (int id = 3; id <= 5; ++id) {
        box->getItem(id)->bar->activate();
        // Buttons share a 0.2 s gap between taps. Waiting 0.3 s lets each tap reach its handler,
        // so the empty popup list is due to the absent HUD and not to a dropped tap.
        advance(0.3f);
    }
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty());

    auto garden = runGardenScene();
    auto hudBox = addBar({3, 4, 5}, true, garden->hud);
    advance(1.f);
    hudBox->getItem(4)->bar->activate();
    auto store = garden->hud->getChildByName<app::CoinStorePanel>("CoinStorePanel");
    ASSERT_TRUE(store);
    // The tapped currency is handed to the store as its name parameter, which tells the panel what
    // it was opened for.
    EXPECT_EQ(store->getParams().get("name"), Value("gold"));
}

// Lines other than the click sound's (the tests have no sound table) and the missing art's
// (the real boxes open, with art not generated in the tests).
void expectNoPopupComplaint(const engine::LogCapture& log) {
    // Known noise is matched by substring, and each remaining line is reported as its own failure,
    // so one run shows all the unexpected messages.
    for (const auto& line : log.lines())
        if (line.find("sound") == std::string::npos && line.find("is not packaged") == std::string::npos &&
            line.find("skeleton") == std::string::npos)
            ADD_FAILURE() << line;
}

TEST_F(TopBarTest, StoreAndStarTapsOpenOverTheOpenPopupWithoutAnError) {
    auto garden = runGardenScene();
    auto hudBox = addBar({3, 4, 5}, true, garden->hud);
    advance(1.f);
    auto* frame = app::AdministrateFrame::getInstance();
    // Capturing starts after the scene and its bar are built, so messages from that set-up do not
    // count against the taps.
    engine::LogCapture log;
    hudBox->getItem(3)->bar->activate();
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"CoinStorePanel"});
    expectNoPopupComplaint(log);
    frame->removeBox("CoinStorePanel", garden->hud);

    // With a popup open a tap opens on top of it; the open one stays.
    ASSERT_TRUE(frame->newBox("PlainBox", garden->hud));
    advance(0.3f);
    hudBox->getItem(5)->bar->activate();
    // getTab lists the newest popup first. PlainBox stays second in the list and remains a child
    // of the HUD, so it was covered and not replaced.
    EXPECT_EQ(frame->getTab(), (std::vector<std::string>{"app.garden.popupview.GardenStarPanel", "PlainBox"}));
    EXPECT_TRUE(garden->hud->getChildByName("PlainBox"));

    // The Bv bar opens its panel the same way (the lives bar alone replaces, by its rule).
    addBar({1}, true, garden->hud)->getBvBar()->createBvPanel();
    EXPECT_EQ(frame->getTab().front(), "BvPanel");
    frame->removeBox("BvPanel", garden->hud);
    frame->removeBox("app.garden.popupview.GardenStarPanel", garden->hud);

    // The tower's box opens the store over an open popup as well.
    auto tower = app::CoinBox::create(std::vector<int>{1, 2, 3});
    garden->hud->addChild(tower);
    tower->showGoldBox();
    EXPECT_EQ(frame->getTab(), (std::vector<std::string>{"CoinStorePanel", "PlainBox"}));
    expectNoPopupComplaint(log);
}

TEST_F(TopBarTest, CoinBoxPlacesItsItemsAndChecksTheNetworkBeforeTheStore) {
    const float y = director->getVisibleSize().height - 50.f;
    // Places are filled from the left without holes: with no gold item the star moves up to 330,
    // which is the gold item's place when all three are listed. An item that was not listed is a
    // null pointer, so callers must check it.
    auto tower = app::CoinBox::create(std::vector<int>{1, 3});
    scene->addChild(tower);
    EXPECT_EQ(tower->item(1)->getPosition(), engine::Vec2(125.f, y));
    EXPECT_EQ(tower->item(3)->getPosition(), engine::Vec2(330.f, y));
    EXPECT_EQ(tower->item(2), nullptr);
    tower->updateGoldLabel();  // nothing to update

    // This box is never added to a scene, which shows that create() alone already sets the
    // starting positions.
    auto all = app::CoinBox::create(std::vector<int>{1, 2, 3});
    EXPECT_FLOAT_EQ(all->item(2)->getPositionX(), 330.f);
    EXPECT_FLOAT_EQ(all->item(3)->getPositionX(), 530.f);

    auto stars = app::CoinBox::create(std::vector<int>{3});
    scene->addChild(stars);
    EXPECT_TRUE(stars->isOnlyStar());
    // A star with no other item belongs at the right edge, 150 in from it. The position is checked
    // after a short wait because the box lays itself out again shortly after it is added.
    advance(0.11f);
    EXPECT_FLOAT_EQ(stars->item(3)->getPositionX(), director->getVisibleSize().width - 150.f);

    setOnline(false);
    tower->showDiamondBox();
    EXPECT_EQ(app::AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{"NetworkWarnning"});
    app::AdministrateFrame::getInstance()->removeBox("NetworkWarnning", scene);

    setOnline(true);
    // While a guide runs, the star box is blocked but the diamond box still opens the store. The
    // two handlers have different conditions and should not be merged without keeping this.
    app::GardenGuideManager::getInstance().setGuideStatus(true);
    tower->showStarBox();
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty()) << "a tutorial runs";
    tower->showDiamondBox();
    EXPECT_EQ(app::AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{"CoinStorePanel"});
}

TEST_F(TopBarTest, CoinBoxSlidesItemsAwayAndBackAndRedoesItsLayout) {
    const engine::Size screen = director->getVisibleSize();
    auto box = app::CoinBox::create(std::vector<int>{1, 3});
    scene->addChild(box);
    auto diamond = box->item(1), star = box->item(3);

    // The state changes at once, while the position and the button follow with the slide. After
    // 0.26 s the star rests at its hidden height of 200 and its button is off.
    box->hideSlide(3);
    EXPECT_EQ(box->slots[3].state, 2) << "hidden as soon as the slide starts";
    advance(0.26f);
    EXPECT_FLOAT_EQ(star->getPositionY(), 200.f);
    EXPECT_FALSE(box->slots[3].button->isEnabled());
    EXPECT_TRUE(box->slots[1].button->isEnabled());
    advance(0.2f);  // the layout again: the star stays away and counts as not the only item
    EXPECT_FLOAT_EQ(star->getPositionY(), 200.f);
    EXPECT_EQ(diamond->getPosition(), engine::Vec2(125.f, screen.height - 50.f));
    EXPECT_FALSE(box->isOnlyStar());

    box->hideSlide();  // the star is already away: only the diamonds go
    box->showSlide(3);
    EXPECT_EQ(box->slots[1].state, 2);
    advance(0.26f);
    EXPECT_FLOAT_EQ(diamond->getPositionY(), 200.f);
    // The slide back ends at height 0, which is not the final place. The layout that follows puts
    // the star at screen height - 50, so reading its position between the two gives an in-between
    // value.
    EXPECT_FLOAT_EQ(star->getPositionY(), 0.f);
    EXPECT_TRUE(box->slots[3].button->isEnabled());
    advance(0.2f);  // the star alone is shown: it goes to the right edge
    EXPECT_TRUE(box->isOnlyStar());
    EXPECT_EQ(star->getPosition(), engine::Vec2(screen.width - 150.f, screen.height - 50.f));

    // Called without an id, showSlide brings back whatever is hidden. With two items shown again,
    // the star has to give up the right edge and return to 330.
    box->showSlide();
    advance(0.5f);
    EXPECT_EQ(diamond->getPosition(), engine::Vec2(125.f, screen.height - 50.f));
    EXPECT_EQ(star->getPosition(), engine::Vec2(330.f, screen.height - 50.f));
    EXPECT_TRUE(box->slots[1].button->isEnabled());
}

TEST_F(TopBarTest, CoinBoxSetsOneOrAllItemsAndShiftsForABarBesideIt) {
    auto box = app::CoinBox::create(std::vector<int>{1, 3});
    scene->addChild(box);
    // These setters take an optional id: with one they change that item, without one they change
    // each item in the box, as setAddVisible does below.
    box->setItemVisible(false, 3);
    EXPECT_FALSE(box->slots[3].button->isVisible());
    EXPECT_TRUE(box->slots[1].button->isVisible());
    box->setAddVisible(false);
    EXPECT_FALSE(box->slots[1].add->isVisible());
    EXPECT_FALSE(box->slots[3].add->isVisible());
    box->setItemEnabled(false, 1);
    EXPECT_FALSE(box->slots[1].button->isEnabled());
    EXPECT_TRUE(box->slots[3].button->isEnabled());
    box->setItemEnabled(true, 2);  // no gold item: nothing to do
    box->moveItemsUp(1);
    EXPECT_FLOAT_EQ(box->item(1)->getPositionY(), 200.f);
    EXPECT_FLOAT_EQ(box->item(3)->getPositionY(), director->getVisibleSize().height - 50.f);

    // The shift for a neighbouring bar is made once however often the setter is called. The life
    // bar moves the box to 170, and with the Bv bar as well it stands at 400, 230 further.
    box->setHpBar();
    box->setHpBar();
    EXPECT_FLOAT_EQ(box->getPositionX(), 170.f) << "one life bar shifts the box once";
    box->setBvBar();
    EXPECT_FLOAT_EQ(box->getPositionX(), 400.f);
    EXPECT_TRUE(box->existHpBar && box->existBvBar);
}

}  // namespace
