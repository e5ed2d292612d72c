// The level widgets nothing opens yet: the score bar's fill and stars, the
// friends' ranking strip, the five-moves toast's timeline and the free-bomb
// box's taps.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/battlescene/ProgressBar.h"
#include "app/battlescene/popupview/AutoBox.h"
#include "app/battlescene/popupview/LeaderboardPanel.h"
#include "app/battlescene/popupview/ReceiveReward.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "tests/app/battlescene/FakeLevelScreen.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"

using engine::Value;

namespace {

// Drives four widgets by themselves on the base fixture's scene, with the clock moved by hand
// through advance(). Many of the times sit just before or just after a change, so a shifted
// duration in a widget fails the nearest expectation. Server and screen are replaced by fakes
// where a widget would call them.
class LevelWidgetsTest : public level_test::LevelSceneTest {};

using app::battlescene::ProgressBar;

// The fill is linear between fixed stops: 0.16, 0.5 and 0.83 at the three thresholds. So 1500,
// halfway from 1000 to 2000, gives 0.16 + 0.34 / 2 = 0.33. Past the third threshold it grows as
// 0.83 * score / 3000, so 3300 gives 0.913, and it is capped at 1.
TEST_F(LevelWidgetsTest, TheScoreBarFillsBetweenTheStarsAndPastTheThirdThreshold) {
    const ProgressBar::Thresholds t{1000, 2000, 3000};
    struct Case {
        double score;
        float fill;
        int stars;
    };
    const Case cases[] = {
        {0, 0.f, 0},           {500, 0.08f, 0},  {1000, 0.16f, 1},         {1500, 0.33f, 1},
        {2000, 0.5f, 2},       {2999, 0.8299f, 2}, {3000, 0.83f, 3},       {3300, 0.913f, 3},
        {4000, 1.f, 3},        {99999, 1.f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_NEAR(ProgressBar::fillFor(c.score, t), c.fill, 1e-3);
        // Stars are counted from the fill, not from the score, so a score exactly on a threshold
        // must yield a fill that already counts its star.
        EXPECT_EQ(ProgressBar::starsFor(ProgressBar::fillFor(c.score, t)), c.stars);
    }
    EXPECT_EQ(ProgressBar::fillFor(500, {0, 0, 0}), 0.f) << "no thresholds: no division by 0";
}

TEST_F(LevelWidgetsTest, ANewScoreCountsUpInHalfASecondAndLightsTheTopPartsStars) {
    std::vector<int> lit;
    auto bar = ProgressBar::create(2, {1000, 2000, 3000}, [&](int star) { lit.push_back(star); });
    scene->addChild(bar);
    bar->setScore(2000);
    advance(0.25f);
    EXPECT_NEAR(bar->shownScore(), 1000, 40);
    EXPECT_EQ(lit, std::vector<int>{1});
    advance(0.3f);
    EXPECT_EQ(bar->shownScore(), 2000);
    EXPECT_EQ(lit, (std::vector<int>{1, 2}));
    // star() counts from 0 while the callback's numbers start at 1: star(1) is the second star,
    // lit at 2000, and star(2) the third.
    EXPECT_TRUE(bar->star(1)->getChildByName("lit")->isVisible());
    EXPECT_FALSE(bar->star(2)->getChildByName("lit")->isVisible());
    EXPECT_NE(bar->label()->getString().find("2000"), std::string::npos);
    // Full: a higher score shows at once.
    bar->setScore(5000);
    advance(0.5f);
    bar->setScore(6000);
    // No time passes between the call and this check, so the count-up has to be skipped once the
    // bar is full.
    EXPECT_EQ(bar->shownScore(), 6000);
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3}));
}

TEST_F(LevelWidgetsTest, TheRankingSortsByScoreThenTheHigherAccountAndStoresTheOwnPlace) {
    auto row = [](double score, const char* account) {
        Value v = Value::table();
        v.set("score", score);
        v.set("accountId", account);
        return v;
    };
    // Equal scores are ordered by the account as a number: 12 comes before 9 and 5, where a
    // comparison of strings would put 12 last.
    const auto sorted = app::LeaderboardPanel::sortRows(
        Value::list({row(10, "5"), row(30, "2"), row(10, "12"), row(10, "9")}));
    std::vector<std::string> order;
    for (const auto& r : sorted) order.push_back(r.get("accountId").asString());
    EXPECT_EQ(order, (std::vector<std::string>{"2", "12", "9", "5"}));

    auto& user = app::UserData::getInstance();
    user.setUserId(Value(77));
    user.setGameUUID("me");
    Value friendRow = Value::table();
    friendRow.set("uid", 5);
    friendRow.set("name", "Ann");
    friendRow.set("accountId", "ann");
    user.setFriendsData(Value::list({friendRow}));
    auto cloud = std::make_shared<testing_support::FakeCloudBackend>();
    bool answer = false;
    cloud->onGetLeaderboardByIds = [&](const std::string&, const Value&, app::ServerReply ok, app::ServerReply fail) {
        // The flag is captured by reference, so one backend first fails and later answers. It
        // replies inside the call, which lets the panels be checked right after create().
        if (!answer) return fail(app::offlineFailure());
        ok(Value::parseJsonOrThrow(R"({"rankInfo":[{"accountId":"ann","points":900},{"accountId":"me","points":400}]})"));
    };
    app::Game::Seams seams;
    seams.cloudBackend = cloud;
    game().plugSeams(std::move(seams));

    Value params = Value::table();
    params.set("level", 3);
    params.set("currScore", 300);
    auto failed = app::LeaderboardPanel::create(params);
    EXPECT_TRUE(failed->strip()->getChildByName(app::LeaderboardPanel::WAIT_NAME)) << "a failed load keeps waiting";
    EXPECT_FALSE(failed->list());

    answer = true;
    auto panel = app::LeaderboardPanel::create(params);
    scene->addChild(panel);
    EXPECT_FALSE(panel->strip()->getChildByName(app::LeaderboardPanel::WAIT_NAME));
    ASSERT_TRUE(panel->list());
    EXPECT_EQ(panel->list()->getItems().size(), 2u);
    // Place 2 holds with either of the player's scores, 300 from the params or 400 from the
    // server, since Ann has 900.
    EXPECT_EQ(user.getRank(), 2) << "the player's place after Ann";
    const float restY = app::LeaderboardPanel::STRIP_Y;
    EXPECT_LT(panel->strip()->getPositionY(), 0.f);
    advance(0.36f);
    EXPECT_FLOAT_EQ(panel->strip()->getPositionY(), restY);
}

// The slide-in is over by 0.35 s, the stay still holds at 1.8 s and has ended at 1.9 s, and the
// box is gone by 2.3 s. A tap after the slide-in starts the ending at once, without waiting out
// the stay.
TEST_F(LevelWidgetsTest, TheToastSlidesInStaysAndSlidesOutOrEndsOnATap) {
    const float centre = engine::Director::getInstance()->getVisibleSize().width / 2.f;
    auto box = app::AutoBox::create();
    scene->addChild(box);
    step(0.f);
    EXPECT_LT(box->content()->getPositionX(), 0.f);
    testing_support::tapNode(*box);  // before the slide-in is over: nothing
    advance(0.35f);
    EXPECT_NEAR(box->content()->getPositionX(), centre, 0.5f);
    EXPECT_EQ(box->dim()->getOpacity(), app::AutoBox::DIM_OPACITY);
    advance(1.45f);
    EXPECT_FALSE(box->isEnding()) << "still staying";
    EXPECT_EQ(soundsOf(app::AutoBox::HIDE_SOUND), 0);
    advance(0.1f);
    EXPECT_TRUE(box->isEnding());
    EXPECT_EQ(soundsOf(app::AutoBox::HIDE_SOUND), 1);
    advance(0.4f);
    EXPECT_FALSE(box->getParent()) << "closed after sliding out";
    EXPECT_EQ(box->dim()->getOpacity(), 0);

    auto tapped = app::AutoBox::create();
    scene->addChild(tapped);
    advance(0.4f);
    testing_support::tapNode(*tapped);
    EXPECT_TRUE(tapped->isEnding());
    advance(0.34f);
    EXPECT_FALSE(tapped->getParent());
    advance(0.3f);
    EXPECT_EQ(tapped->dim()->getOpacity(), 0);
}

TEST_F(LevelWidgetsTest, TheFreeBombIsGivenOnceAndEachOkStartsTheLevelWithItForALife) {
    auto& user = app::UserData::getInstance();
    auto screen = std::make_shared<level_test::FakeLevelScreen>();
    game().attachScreen(scene, screen);
    user.setAdOfferd(0);
    user.setLife(5);
    user.setClickLevel(9);
    user.updateItemAmount(Value(app::USER_PROP_ADDBOMB), 0);
    auto& state = app::gameState();
    state.selectMoves = 1;
    state.selectWaterCannon = 1;

    auto box = app::ReceiveReward::create();
    EXPECT_EQ(user.getAdOfferd(), 1);
    scene->addChild(box);
    box->onOk();
    EXPECT_EQ(user.getItemAmount(Value(app::USER_PROP_ADDBOMB)), 1);
    EXPECT_EQ(state.selectBomb, 1);
    EXPECT_EQ(state.selectMoves, 0);
    EXPECT_EQ(state.selectWaterCannon, 0);
    EXPECT_EQ(soundsOf("common_click"), 1);
    advance(0.05f);
    // The life is taken with the delayed start, between 0.05 and 0.11 s after the OK, not at the
    // OK itself.
    EXPECT_EQ(user.getLife(), 5);
    advance(0.06f);
    EXPECT_EQ(user.getLife(), 4);
    EXPECT_EQ(screen->calls, std::vector<std::string>{"runBattleScene 9"});

    // A second OK on the same box adds no bomb but takes another life and starts the level again:
    // 5, 4, then 3 lives.
    box->onOk();
    advance(0.11f);
    EXPECT_EQ(user.getItemAmount(Value(app::USER_PROP_ADDBOMB)), 1) << "the bomb once";
    EXPECT_EQ(user.getLife(), 3);
    EXPECT_EQ(screen->count("runBattleScene 9"), 2);
}

}  // namespace
