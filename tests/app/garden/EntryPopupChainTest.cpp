// The garden HUD's entry popup chain, case by case: what greets the player
// on entering and after the last popup closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/common/ui/BvStageTable.h"
#include "app/common/ui/UIButton.h"
#include "app/data/DailySignData.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/utils.h"
#include "tests/app/garden/GardenHudTestSupport.h"

namespace garden_test {
namespace {

using engine::Value;

// In seconds, the unit in which these tests reckon with app::utils::now().
constexpr double HOUR = 3600;

// Puts two server answers under the control of the tests: the stage-up and the shop's state. Both
// reply within the call, so their outcome is settled when enterDirectly() returns and a box that
// needs no delay can be checked at once. A test that needs a late reply replaces the handler.
class EntryPopupChainTest : public GardenHudTest {
public:
    void SetUp() override {
        GardenHudTest::SetUp();
        server->onBvGradeUp = [this](int grade, app::ServerReply ok, app::ServerReply fail) {
            // Recorded before the refusal, so refused asks count too.
            gradesAsked.push_back(grade);
            if (refuseGradeUp) return fail(app::failureRecord(10400, "grade"));
            Value data = Value::table();
            data.set("maxGrade", grade);
            ok(okReply(data));
        };
        server->onInitBvSystem = [this](app::ServerReply ok, app::ServerReply) {
            ++inits;
            Value data = Value::table();
            // Without a value the member is left out of the reply, which is not the same as
            // sending 0.
            if (isReceive) data.set("isReceive", *isReceive);
            ok(okReply(data));
        };
    }
    /// A Bv stage table of the test's own, in place of the shipped one.
    void writeStageTable(const std::string& json) {
        std::filesystem::create_directories(writable("json"));
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its folder joins the search path.
        std::ofstream(writable("json/vip_level.json")) << json;
        engine::FileUtils::getInstance()->addSearchPath(writableDir, true);
    }
    // Does for the unlock rows what writeStageTable() does for the stages. Call it before entering
    // the garden, whose popup chain reads the rows.
    void writeUnlockTable(const std::string& json) {
        std::filesystem::create_directories(writable("json"));
        std::ofstream(writable("json/unlockLevel.json")) << json;
        engine::FileUtils::getInstance()->addSearchPath(writableDir, true);
    }
    static app::UserData& user() { return app::UserData::getInstance(); }

    // The stages asked for, in order and over all visits of a test.
    std::vector<int> gradesAsked;
    bool refuseGradeUp = false;
    // How often the shop's state was fetched.
    int inits = 0;
    // The state of the Bv reward in the shop's reply: 0 not taken, 1 taken today.
    std::optional<int> isReceive;
};

// The cases share one fixture and run in turn, so the end of the loop must put back whatever an
// arrange step has changed. A new case that touches another field needs its reset there too.
TEST_F(EntryPopupChainTest, EachCaseGreetsThePlayerWithItsOneBox) {
    struct Case {
        const char* name;
        std::function<void(EntryPopupChainTest&)> arrange;
        Value params;                      // the garden scene's
        std::vector<std::string> atOnce;   // on the HUD right after entering
        // With 0 no time passes between the two checks, so both lists must then be equal.
        float wait;                        // then, after this long
        // The whole list of open boxes, not just the new ones: a box that is still open from the
        // first check is named again.
        std::vector<std::string> later;
    };
    auto at = [](std::initializer_list<std::pair<const char*, Value>> members) {
        Value v = Value::table();
        for (const auto& [k, value] : members) v.set(k, value);
        return v;
    };
    const std::vector<Case> cases = {
        {"back from a dig level, the sign-in due: only the dig box, 0.2 s later",
         [](auto&) { setTopLevel(3); }, at({{"popDailymission", true}}), {}, 0.25f,
         {"app.garden.popupview.DailyMissionPanel"}},
        {"back from an album level", [](auto&) {}, at({{"popAlbum", true}, {"level", 7}}), {}, 0.25f,
         {"ExtraFunctionPanel"}},
        {"Bv at the stage's progress: a stage up",
         [](auto& t) { t.user().setCurrentBv(app::bvStage(1)->progress); }, {}, {"VipPanel"}, 0.f, {"VipPanel"}},
        {"59 minutes away: nothing",
         [](auto& t) { t.user().setLastUpgradeTime(app::utils::now() - 59 * 60); }, {}, {}, 0.5f, {}},
        {"3 h 20 min away: three hours of income",
         [](auto& t) { t.user().setLastUpgradeTime(app::utils::now() - (3 * HOUR + 20 * 60)); }, {},
         {"EarnBvPanel"}, 0.f, {"EarnBvPanel"}},
        {"a booster's row for the next level", [](auto&) { setTopLevel(6); }, {}, {}, 0.2f, {"UnlockPanel"}},
        {"the row's flag set: the step passes to the sign-in",
         [](auto& t) {
             // Top level 6 alone would open the unlock notice, as in the case before. With the
             // flag of its row set, the chain goes on, and level 6 is high enough for the common
             // sign.
             setTopLevel(6);
             t.user().setUnLockSign(Value(1281), true);
         },
         {}, {"MixDailySignPanel"}, 0.5f, {"MixDailySignPanel"}},
        {"top level 2: the common sign is locked", [](auto&) { setTopLevel(2); }, {}, {}, 0.5f, {}},
        {"top level 3: the common sign opens", [](auto&) { setTopLevel(3); }, {}, {"MixDailySignPanel"}, 0.f,
         {"MixDailySignPanel"}},
        {"stage 2, the Bv reward not taken: the Bv sign opens",
         [](auto& t) {
             // The top level is 0 here, which keeps the common sign locked, so the panel can only
             // come from the Bv sign.
             t.user().setUserVipLevel(2);
             t.isReceive = 0;
         },
         {}, {"MixDailySignPanel"}, 0.f, {"MixDailySignPanel"}},
        {"stage 1: no Bv sign", [](auto& t) { t.isReceive = 0; }, {}, {}, 0.5f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gradesAsked.clear();
        isReceive.reset();
        c.arrange(*this);
        auto scene = enterDirectly(c.params);
        auto* hud = scene->getUI();
        ASSERT_TRUE(hud);
        EXPECT_EQ(boxNames(*hud), c.atOnce);
        if (c.wait > 0.f) {
            // The wait is split to catch a box that comes too early: a wait of 0.25 s is checked
            // at 0.15 s and again at 0.25 s, around the delay of 0.2 s.
            advance(c.wait - 0.1f);
            // Only a case that expects a single delayed box can be early. The waits of 0.5 s are
            // there to show that nothing further happens.
            if (c.atOnce.empty() && c.later.size() == 1 && c.wait < 0.3f) {
                EXPECT_TRUE(boxNames(*hud).empty()) << "not yet";
            }
            advance(0.1f);
        }
        EXPECT_EQ(boxNames(*hud), c.later);
        closeAll(*hud);
        // Back to a fresh record on the next day for the next case.
        director->replaceScene(engine::Scene::create());
        // Carries out the scene change and moves the clock on by one day, as the sign-in opens by
        // itself just once a day.
        step(86400.f);
        app::AdministrateFrame::getInstance()->clear();
        setTopLevel(0);
        user().setCurrentBv(0);
        user().setUserVipLevel(1);
        isReceive.reset();
        // Must come after the step above: time away is counted from this value, and set any
        // earlier it would leave the next case 24 hours away.
        user().setLastUpgradeTime(app::utils::now());
        // The flags outlive the scene. Left set, 1281 would silence the unlock notice for any
        // later case at top level 6.
        user().setUnLockSign(Value(1281), false);
        user().setUnLockSign(Value(1541), false);
    }
}

TEST_F(EntryPopupChainTest, AStageUpRefillsLivesAndAFailedOnePassesTheTurnForTheVisit) {
    user().setCurrentBv(app::bvStage(1)->progress);
    // One life, so that the refill to the new stage's maximum can be seen.
    user().setLife(1);
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    EXPECT_EQ(gradesAsked, std::vector<int>{2});
    EXPECT_EQ(user().getUserVipLevel(), 2);
    EXPECT_EQ(user().getLife(), app::bvStage(2)->lifeMax);
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"VipPanel"});
    closeAll(*hud);

    // A refused stage-up (a server a stage ahead, its answer lost, refuses every ask): nothing of
    // it shows, the state is asked again, and the same run goes on to the unlock notice of the
    // next level.
    director->replaceScene(engine::Scene::create());
    // Zero seconds are enough to change the scene and keep the next visit on the same day.
    step(0.f);
    // The player is at stage 2 by now, so reaching that stage's progress asks for 3.
    user().setCurrentBv(app::bvStage(2)->progress);
    setTopLevel(6);
    refuseGradeUp = true;
    scene = enterDirectly();
    hud = scene->getUI();
    EXPECT_EQ(gradesAsked, (std::vector<int>{2, 3}));
    EXPECT_TRUE(hud->gradeUpFailed());
    EXPECT_EQ(inits, 1) << "the shop's state is fetched again";
    advance(0.2f);
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"UnlockPanel"});
    EXPECT_EQ(boxes(*hud).front()->params.get(1), Value(1281));
    // Runs the chain once more in the same HUD. The Bv still calls for a stage-up, and only the
    // remembered failure keeps it from asking again.
    hud->checkAutoBox();
    EXPECT_EQ(gradesAsked.size(), 2u) << "not asked again in this visit";
}

TEST_F(EntryPopupChainTest, ARefusedStageUpAtEntryStillOffersTheDailySignIn) {
    setTopLevel(3);
    user().setCurrentBv(app::bvStage(1)->progress);
    refuseGradeUp = true;
    // The failure is remembered by the HUD of one visit. The next entry makes a new one, which
    // asks again: one ask after the first visit, two after the second.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        auto scene = enterDirectly();
        auto* hud = scene->getUI();
        EXPECT_EQ(gradesAsked.size(), size_t(visit + 1)) << "asked once a visit";
        EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"MixDailySignPanel"});
        closeAll(*hud);
        director->replaceScene(engine::Scene::create());
        step(86400.f);  // the next day's visit
        app::AdministrateFrame::getInstance()->clear();
    }
}

// A stage-up whose reply comes while a garden tutorial runs: its box would cover the tutorial's
// target under an overlay that takes no other tap, so it opens once the tutorial has ended, or at
// the next entry when the garden is left first.
TEST_F(EntryPopupChainTest, AStageUpBoxWaitsForARunningTutorialAndStaysDueWhenTheGardenIsLeft) {
    // Success callbacks kept back, so that the test decides when the server answers.
    std::vector<app::ServerReply> held;
    server->onBvGradeUp = [&](int grade, app::ServerReply ok, app::ServerReply) {
        gradesAsked.push_back(grade);
        held.push_back(std::move(ok));
    };
    auto reply = [&] {
        Value data = Value::table();
        data.set("maxGrade", gradesAsked.back());
        // The list is emptied before the callbacks run: one that led to a new ask would otherwise
        // add to the vector while the loop walks over it.
        for (auto& ok : std::exchange(held, {})) ok(okReply(data));
    };
    auto& guides = app::GardenGuideManager::getInstance();
    // The same tutorial is started twice below, so it has to be allowed to show again; the last
    // line of the test takes this back.
    guides.setGuideRepeat(true);
    user().setCurrentBv(app::bvStage(1)->progress);
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    // The order matters: the entry has asked for the stage, the tutorial starts, and only then
    // does the answer arrive.
    ASSERT_EQ(guides.checkGuideShow("newbie_guide_daily_mission"), true);
    reply();
    advance(2.f);
    // The stage counts at once; only its box is held back.
    EXPECT_EQ(user().getUserVipLevel(), 2);
    EXPECT_TRUE(boxNames(*hud).empty()) << "held while the tutorial runs";
    guides.closeCurrentGuide();
    // The held box is tried again at this interval, so one full interval after the tutorial's end
    // is enough for it to open.
    advance(app::GardenSceneMapUi::STAGE_UP_RETRY_SEC);
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"VipPanel"});
    closeAll(*hud);

    // Held again, and the garden left before the tutorial ends: the next entry opens it.
    director->replaceScene(engine::Scene::create());
    step(0.f);
    user().setCurrentBv(app::bvStage(2)->progress);
    scene = enterDirectly();
    ASSERT_EQ(guides.checkGuideShow("newbie_guide_daily_mission"), true);
    reply();
    advance(1.f);
    EXPECT_TRUE(boxNames(*scene->getUI()).empty());
    director->replaceScene(engine::Scene::create());
    step(0.f);
    const auto asked = gradesAsked.size();
    // The stage was already raised by the reply, so this entry has nothing to ask for. The box
    // opens because it stayed due after the HUD that held it was gone.
    scene = enterDirectly();
    EXPECT_EQ(gradesAsked.size(), asked) << "the stage is not asked again";
    EXPECT_EQ(boxNames(*scene->getUI()), std::vector<std::string>{"VipPanel"});
    guides.setGuideRepeat(false);
}

TEST_F(EntryPopupChainTest, AtTheTopStageNoStageUpIsAskedAndTheRunGoesOn) {
    user().setUserVipLevel(12);
    // More than the last stage's progress, which at a lower stage would call for a stage-up.
    user().setCurrentBv(app::bvStage(12)->progress + 1);
    // Makes the sign-in due, whose panel shows that the chain went on past the stage check.
    setTopLevel(3);
    auto scene = enterDirectly();
    EXPECT_TRUE(gradesAsked.empty());
    EXPECT_EQ(boxNames(*scene->getUI()), std::vector<std::string>{"MixDailySignPanel"});
}

TEST_F(EntryPopupChainTest, IncomeCarriesThePartOfAnHourOver) {
    const double last = app::utils::now() - (3 * HOUR + 20 * 60);
    user().setLastUpgradeTime(last);
    // A start other than 0 shows that the income is added to the Bv and does not replace it.
    user().setCurrentBv(5);
    auto scene = enterDirectly();
    const double online = app::bvStage(1)->online;
    // Three whole hours are paid and the stored time moves on by exactly those three. The
    // remaining 20 minutes stay on the clock and count towards the next hour.
    EXPECT_DOUBLE_EQ(user().getLastUpgradeTime(), last + 3 * HOUR);
    EXPECT_DOUBLE_EQ(user().getCurrentBv(), 5 + 3 * online);
    ASSERT_EQ(boxes(*scene->getUI()).size(), 1u);
    // The box is given the income alone, without the 5 the player had before.
    EXPECT_EQ(boxes(*scene->getUI()).front()->params, Value(3 * online));
}

TEST_F(EntryPopupChainTest, AStageWithoutIncomeEarnsNothingAndKeepsItsTime) {
    // Stage 1 earns 0 an hour here, and its progress of 100 is out of reach for a Bv of 0, so no
    // stage-up gets in the way.
    writeStageTable(R"({"800001": {"progress": 100, "life_max": 5, "online": 0},
                        "800002": {"progress": 400, "life_max": 5, "online": 20}})");
    const double last = app::utils::now() - 5 * HOUR;
    user().setLastUpgradeTime(last);
    auto scene = enterDirectly();
    // The stored time must not move when nothing is paid, even after five full hours.
    EXPECT_DOUBLE_EQ(user().getLastUpgradeTime(), last);
    EXPECT_EQ(user().getCurrentBv(), 0);
    EXPECT_TRUE(boxNames(*scene->getUI()).empty());
}

TEST_F(EntryPopupChainTest, ALifeBuffRowEndsEveryRunShowingNothing) {
    // Level 4 is the next one at top level 3, so the row applies on this entry.
    writeUnlockTable(R"([{"id": "buff", "level": 4, "unLockType": "lifeBuff"}])");
    setTopLevel(3);  // the sign-in would be due
    user().setLastUpgradeTime(app::utils::now() - 2 * HOUR);  // and income
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    // Longer than the 0.2 s after which an unlock notice opens, so a delayed box would have shown
    // by now.
    advance(0.5f);
    EXPECT_TRUE(boxNames(*hud).empty());
    // The run ends before the sign-in step, so not even its button is made.
    EXPECT_FALSE(hud->hasMadeSignButton());
    EXPECT_EQ(user().getCurrentBv(), 0);
}

TEST_F(EntryPopupChainTest, TheDigMissionsNoticeOpensItsPanelJustAfterItCloses) {
    setTopLevel(24);
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    advance(0.2f);
    ASSERT_EQ(boxNames(*hud), std::vector<std::string>{"UnlockPanel"});
    const auto notice = boxes(*hud).front();
    EXPECT_EQ(notice->params.get(1), Value("dailyMission"));
    user().setUnLockSign(Value("dailyMission"), true);  // as the notice does when it closes
    app::AdministrateFrame::getInstance()->removeBox(notice);
    // The notice carries its callback as the second parameter. It does not open the panel
    // directly: nothing shows after 0.05 s, and the panel is there after 0.15 s.
    EXPECT_TRUE(app::PopupCallbacks::call(notice->params.get(2)));
    advance(0.05f);
    EXPECT_TRUE(boxNames(*hud).empty());
    advance(0.1f);
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"DailyMissionPanel"});
}

TEST_F(EntryPopupChainTest, TheSignInOpensByItselfOnceADayAndItsButtonStays) {
    setTopLevel(3);
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    ASSERT_EQ(boxNames(*hud), std::vector<std::string>{"MixDailySignPanel"});
    EXPECT_EQ(boxes(*hud).front()->params.get("type").asString(), "common");
    ASSERT_TRUE(hud->btnMixDailySign());
    EXPECT_FLOAT_EQ(hud->btnMixDailySign()->getItemPosition().x, app::GardenSceneMapUi::COMMON_SIGN_X);
    // The opening is recorded for the day, which is what keeps the second entry below from opening
    // the panel again.
    EXPECT_TRUE(app::DailySignData::getInstance().getTodayOpenGarden());
    closeAll(*hud);

    director->replaceScene(engine::Scene::create());
    step(0.f);
    scene = enterDirectly();
    hud = scene->getUI();
    EXPECT_TRUE(boxNames(*hud).empty()) << "the second entry of the day opens nothing";
    ASSERT_TRUE(hud->btnMixDailySign());
    advance(1.1f);
    // The record of the day stops only the opening by itself; the button still opens the panel.
    ASSERT_TRUE(hud->btnMixDailySign()->activate());
    ASSERT_EQ(boxNames(*hud), std::vector<std::string>{"MixDailySignPanel"});
    // The box's call back (every sign done) takes the button away.
    EXPECT_TRUE(app::PopupCallbacks::call(boxes(*hud).front()->params.get("callBack")));
    EXPECT_FALSE(hud->btnMixDailySign());
    // Stays true after the button has gone: it tells that one was made in this visit, not that one
    // is there.
    EXPECT_TRUE(hud->hasMadeSignButton());
}

TEST_F(EntryPopupChainTest, ABvRewardTakenTodayIsRecordedAndTheCommonSignKeepsTheOneButton) {
    // Stage 2 admits the Bv sign and the top level of 0 shuts out the common one, so the reply
    // about the reward alone decides this visit.
    user().setUserVipLevel(2);
    isReceive = 1;
    auto scene = enterDirectly();
    EXPECT_TRUE(boxNames(*scene->getUI()).empty());
    EXPECT_FALSE(scene->getUI()->hasMadeSignButton());

    // Both due: the common sign takes the button, the Bv sign gets none.
    director->replaceScene(engine::Scene::create());
    step(0.f);
    setTopLevel(3);
    isReceive = 0;
    scene = enterDirectly();
    auto* hud = scene->getUI();
    // Two signs are due, yet one panel opens, and its type shows that the common sign comes first.
    ASSERT_EQ(boxes(*hud).size(), 1u);
    EXPECT_EQ(boxes(*hud).front()->params.get("type").asString(), "common");
    EXPECT_FLOAT_EQ(hud->btnMixDailySign()->getItemPosition().x, app::GardenSceneMapUi::COMMON_SIGN_X);
}

}  // namespace
}  // namespace garden_test
