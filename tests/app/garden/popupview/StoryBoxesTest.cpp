// The boxes a story waits on and the building popups: the letter continues
// once (tap, double tap or back key) and dims deeper; the new-zone overlay
// swallows taps and goes on 0.1 s after its banner; the zone-repaired and
// new-day overlays end only by their continue button; the switched-off gift
// display credits its row after the box's event; the speed-up box's
// countdown, price and its three ways out.
#include <gtest/gtest.h>

#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/UserData.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/popupview/GardenBuildingAccePanel.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/popupview/LetterActionPanel.h"
#include "app/garden/story/GardenRandom.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "tests/support/app/BoxTest.h"
#include "tests/support/engine/Input.h"
#include "velk/SkeletonNode.h"
#include "velk/VelkParticleSystemQuad.h"

namespace {

using app::GardenBuildingAccePanel;
using app::GardenIncomingLetter;
using app::GardenRewardPanel;
using app::PopupCallbacks;
using engine::Value;

// On top of BoxTest's scene, a test here gets a garden world made current and a fixed random seed.
// The story callback is reduced to a counter: a test opens a box, moves time or sends input, and
// then compares continued with the number of times the story should have gone on.
class StoryBoxesTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        world = std::make_unique<app::GardenWorld>(game());
        world->makeCurrent();
        app::GardenRandom::getInstance().setFixedSeed(3);
    }
    void TearDown() override {
        // Released before the base tears down, the reverse of SetUp, because the world was built
        // from game().
        world.reset();
        BoxTest::TearDown();
    }
    std::function<void()> counting() {
        // Holds this and not a copy of the count, so a test may set continued back to 0 between
        // rounds; the callback must not run once the fixture is gone.
        return [this] { ++continued; };
    }
    static uint8_t dim() {
        auto layer = app::AdministrateFrame::getInstance()->getLayer().first;
        return layer ? layer->getOpacity() : 0;
    }
    std::shared_ptr<GardenRewardPanel> celebrate(const char* id) {
        Value params = Value::table();
        params.set("id", id);
        params.set("callBack", PopupCallbacks::wrap(counting()));
        return GardenRewardPanel::open(params);
    }
    [[nodiscard]] float bannerSec(const GardenRewardPanel& panel) const {
        // The banner plays at time scale 2, so an animation of 3 s lasts 1.5 s on the test's
        // clock.
        return panel.banner()->getAnimationDuration("animation") / 2.f;
    }

    std::unique_ptr<app::GardenWorld> world;
    int continued = 0;
};

TEST_F(StoryBoxesTest, TheLetterContinuesTheStoryOnceWhateverEndsIt) {
    for (const char* way : {"double tap", "back key"}) {
        SCOPED_TRACE(way);
        // Back to 0 for the second way, otherwise its count would end at 2.
        continued = 0;
        GardenIncomingLetter::showInStory(counting());
        auto letter = opened<GardenIncomingLetter>(GardenIncomingLetter::MODULE);
        ASSERT_TRUE(letter);
        EXPECT_TRUE(letter->isEmail());
        EXPECT_FALSE(letter->menu->isVisible());
        advance(0.6f);
        EXPECT_EQ(dim(), GardenIncomingLetter::DIM_OPACITY);
        EXPECT_EQ(continued, 0);
        if (std::string(way) == "back key") {
            EXPECT_TRUE(backKey());
        } else {
            // No advance stands between the two taps: the second must not run the callback again,
            // so the count is 1 as with the back key.
            testing_support::tapPoint({100.f, 100.f});
            testing_support::tapPoint({100.f, 100.f});
        }
        advance(0.5f);
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(letter->getParent());
        EXPECT_EQ(dim(), 0);
    }

    // Over another popup the letter leaves the dim layer as it was when it closes.
    auto other = open<app::LetterActionPanel>(app::LetterActionPanel::MODULE);
    advance(0.5f);
    GardenIncomingLetter::showInStory(counting());
    advance(0.6f);
    // Closed by a direct call while the envelope popup is still open, so the dim must stay, where
    // in the loop above it fell to 0.
    opened<GardenIncomingLetter>(GardenIncomingLetter::MODULE)->onClose();
    advance(0.5f);
    EXPECT_EQ(dim(), GardenIncomingLetter::DIM_OPACITY);
    // The loop's last round left the count at 1, and this letter adds one: 1 + 1 = 2.
    EXPECT_EQ(continued, 2);
}

TEST_F(StoryBoxesTest, ALetterThePopupManagerRefusesLetsTheStoryGoOnAtOnce) {
    engine::LogCapture log;
    GardenIncomingLetter::showInStory(counting());
    auto first = opened<GardenIncomingLetter>(GardenIncomingLetter::MODULE);
    ASSERT_TRUE(first);
    advance(0.6f);
    // One letter stands already: the manager refuses a second of the same name.
    int second = 0;
    GardenIncomingLetter::showInStory([&] { ++second; });
    // Read with no advance after the call, so the refused letter's callback must run inside
    // showInStory itself; otherwise the story would wait for a box that never came.
    EXPECT_EQ(second, 1) << "the story goes on without waiting";
    EXPECT_TRUE(log.contains("the story letter was refused"));
    EXPECT_EQ(opened<GardenIncomingLetter>(GardenIncomingLetter::MODULE), first);
    testing_support::tapPoint({100.f, 100.f});
    advance(0.5f);
    EXPECT_EQ(continued, 1) << "the first letter still continues its own story, once";
    EXPECT_EQ(second, 1);
}

TEST_F(StoryBoxesTest, TheEnvelopeAppearsOpensOnATapAndClosesOnTheNext) {
    auto envelope = open<app::LetterActionPanel>(app::LetterActionPanel::MODULE);
    advance(0.5f);
    EXPECT_EQ(envelope->stage(), app::LetterActionPanel::Stage::Appearing);
    // The envelope is still appearing after 0.5 s, so this tap takes it to Open and does not close
    // it; closing needs another tap, made in the Open stage.
    testing_support::tapPoint({10.f, 10.f});
    EXPECT_EQ(envelope->stage(), app::LetterActionPanel::Stage::Open);
    EXPECT_TRUE(envelope->getParent());
    testing_support::tapPoint({10.f, 10.f});
    advance(0.5f);
    EXPECT_FALSE(envelope->getParent());
}

TEST_F(StoryBoxesTest, TheNewZoneOverlaySwallowsTapsAndGoesOnAfterItsBanner) {
    int below = 0;
    testing_support::addTouchCounter(*scene, below, 0);
    // Noted because the params name the row unlock_01, which is worth 20 diamonds in the gift test
    // below; the balance must come out unchanged all the same.
    const double diamonds = app::UserData::getInstance().getDiamondCoin();
    // Made by its registered name, as the HUD's "CallWindows" makes it.
    Value params = Value::table();
    params.set("id", "newZone");
    params.set("rewardId", "unlock_01");
    params.set("callBack", PopupCallbacks::wrap(counting()));
    auto made = game().modules().createNode("GardenRewardPanel", params);
    ASSERT_TRUE(made);
    scene->addChild(made);
    auto panel = std::dynamic_pointer_cast<GardenRewardPanel>(scene->getChildByName("GardenRewardPanel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->variantId(), "newZone");
    EXPECT_FLOAT_EQ(panel->banner()->getTimeScale(), 2.f);
    testing_support::tapPoint({20.f, 20.f});
    EXPECT_EQ(below, 0);
    // Frames of 1/240 s, about 0.004 s, are fine enough to pin the 0.1 s wait: at 0.09 s past the
    // banner the story still stands, and at 0.09 + 0.02 = 0.11 s it has gone on.
    advance(bannerSec(*panel) + 0.09f, 1.f / 240.f);
    EXPECT_EQ(continued, 0);
    advance(0.02f, 1.f / 240.f);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(panel->getParent());
    EXPECT_EQ(app::UserData::getInstance().getDiamondCoin(), diamonds) << "no reward is credited";
}

TEST_F(StoryBoxesTest, TheZoneRepairedAndNewDayOverlaysEndOnlyByTheirContinueButton) {
    for (const char* id : {"fixZone", "newDay"}) {
        SCOPED_TRACE(id);
        continued = 0;
        auto panel = celebrate(id);
        ASSERT_TRUE(panel);
        if (std::string(id) == "fixZone") {
            int bursts = 0;
            for (const auto& child : panel->getChildren())
                if (child->getName() == "confetti")
                    for (const auto& emitter : child->getChildren())
                        if (auto e = std::dynamic_pointer_cast<velk::VelkParticleSystemQuad>(emitter)) {
                            ++bursts;
                            EXPECT_EQ(e->getTotalParticles(), GardenRewardPanel::CONFETTI_PARTICLES);
                        }
            EXPECT_EQ(bursts, 3);
            advance(GardenRewardPanel::FIX_ZONE_BANNER_DELAY_SEC + 0.05f);
            EXPECT_TRUE(panel->continueButton());
        }
        // Five seconds beyond the banner is far more than the 0.1 s after which the new-zone
        // overlay goes on, so a timer of that kind would show here.
        advance(bannerSec(*panel) + 5.f);
        EXPECT_TRUE(panel->getParent()) << "the banner does not end it";
        ASSERT_TRUE(panel->continueButton());
        EXPECT_EQ(continued, 0);
        tapButton(*panel->continueButton());
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(panel->getParent());
    }
}

TEST_F(StoryBoxesTest, TheGiftDisplaySwitchedOnCreditsTheRowOnlyAfterTheBoxsGiftEvent) {
    // Stops the build if the switch is turned on, because the check for no gift box after opening
    // would then no longer hold.
    static_assert(!GardenRewardPanel::GIFT_SHOWN, "the game ships with the gift display off");
    engine::FileUtils::getInstance()->addSearchPath(GAME_ART_DIR);  // the generated gift box
    auto& user = app::UserData::getInstance();
    const double diamonds = user.getDiamondCoin(), gold = user.getGoldCoin();
    auto panel = celebrate("newDay");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->getChildByName("giftBox")) << "switched off";
    panel->showGiftBox();
    auto box = std::dynamic_pointer_cast<velk::SkeletonNode>(panel->getChildByName("giftBox"));
    ASSERT_TRUE(box);
    const engine::Size screen = director->getVisibleSize();
    EXPECT_EQ(box->getPosition(), engine::Vec2(screen.width / 2.f, screen.height / 2.f - 100.f));
    EXPECT_FLOAT_EQ(box->getTimeScale(), 2.f);
    ASSERT_TRUE(box->getCurrent());
    EXPECT_EQ(box->getCurrent()->getAnimationName(), "run");
    EXPECT_FALSE(box->getCurrent()->isLoop());
    const auto* run = box->findAnimation("run");
    ASSERT_TRUE(run && !run->events.empty());
    // The box plays at time scale 2, so an event at 1 s in the skeleton's data fires after 0.5 s.
    const float giftSec = run->events.front().time / 2.f;

    // Brackets the moment of credit: 0.03 s before the event plus the detail delay there is no
    // tile and no diamond, and 0.06 s later, 0.03 s past it, both have come.
    advance(giftSec + GardenRewardPanel::GIFT_DETAIL_DELAY_SEC - 0.03f, 1.f / 240.f);
    EXPECT_FALSE(panel->getChildByName("tile1279"));
    EXPECT_EQ(user.getDiamondCoin(), diamonds);
    advance(0.06f, 1.f / 240.f);
    EXPECT_TRUE(panel->getChildByName("tile1279"));
    EXPECT_TRUE(panel->getChildByName("tile1280"));
    EXPECT_EQ(user.getDiamondCoin(), diamonds + 20);  // the row "unlock_01"
    EXPECT_EQ(user.getGoldCoin(), gold + 500);
}

TEST_F(StoryBoxesTest, TheSpeedUpBoxCountsDownAndLeavesByConfirmCloseOrTheEndOfTime) {
    int confirms = 0, closes = 0;
    // Opens a box with both callbacks counted and lets 0.5 s pass, time that a test of a short
    // countdown has to add in.
    auto openBox = [&](double seconds) {
        Value params = Value::table();
        params.set("taskName", "Paint the fence");
        params.set("countdownSec", seconds);
        params.set("costId", "1279");
        params.set("callback_confirmAcce", PopupCallbacks::wrap([&] { ++confirms; }));
        params.set("callback_close", PopupCallbacks::wrap([&] { ++closes; }));
        auto box = open<GardenBuildingAccePanel>(GardenBuildingAccePanel::MODULE, params);
        advance(0.5f);
        return box;
    };
    struct Price {
        int64_t seconds;
        int price;
    };
    // The four points fit a base of 1 plus 1 for each started 180 s: 90 s gives 1 + 1 = 2, 3600 s
    // gives 1 + 20 = 21, 14400 s gives 1 + 80 = 81. With no time left the price is still 1, not 0.
    for (const Price& p : {Price{0, 1}, Price{90, 2}, Price{3600, 21}, Price{4 * 3600, 81}})
        EXPECT_EQ(GardenBuildingAccePanel::priceFor(p.seconds), p.price) << p.seconds;

    auto box = openBox(3600);
    tapButton(*box->menu);
    advance(0.5f);
    EXPECT_FALSE(box->getParent());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(confirms, 0);

    closes = 0;
    Value params = Value::table();
    params.set("countdownSec", 3600);
    box = open<GardenBuildingAccePanel>(GardenBuildingAccePanel::MODULE, params);
    EXPECT_EQ(box->lbCountdown->getString(), "01:00:00");
    EXPECT_EQ(box->lbCostText->getString(), "21");
    advance(1.f);
    EXPECT_EQ(box->lbCountdown->getString(), "00:59:59");
    // One second less does not move the price: 3599 s still costs 21.
    EXPECT_EQ(box->costValue, 21);
    box->onClose();
    advance(0.5f);

    box = openBox(3600);
    tapButton(*box->confirmBtn);
    advance(0.5f);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(closes, 1) << "a confirm runs the confirm step, then the close step";
    EXPECT_FALSE(box->getParent());

    box = openBox(2);
    // With the 0.5 s spent in openBox this makes 2.5 s, past the 2 s countdown.
    advance(2.f);
    EXPECT_TRUE(box->isTimeUp);
    EXPECT_FALSE(box->getParent());
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(closes, 1) << "a countdown that runs out calls neither";
    // The test's own pointer keeps the box alive after it has left the scene, so it can still be
    // asked for its timer, which must have stopped.
    advance(3.f);
    EXPECT_FALSE(box->isScheduled(GardenBuildingAccePanel::COUNTDOWN_TIMER));
}

}  // namespace
