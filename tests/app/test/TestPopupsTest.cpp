// The developer popups: the two-tap rule, the launcher's fourteen entries, its
// priority, the quest tester in the real garden and the chapter picker.
#include <gtest/gtest.h>

#include <set>

#include "app/AdministrateFrame.h"
#include "app/garden/GardenScene.h"
#include "app/garden/popupview/QuestTestPanel.h"
#include "app/garden/popupview/SelectChapterPanel.h"
#include "app/test/PopTestBox.h"
#include "engine/io/UserDefault.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/support/app/PopupFakes.h"
#include "velk/GameConfig.h"

namespace {

using app::AdministrateFrame;
using app::PopTestBox;

// Opens the developer popups through AdministrateFrame and works them by tapping their list
// buttons. SetUp turns on the development switch the tools depend on; one test turns it off again
// to see them refused. The launcher tests run on the fixture's scene, while the quest tester and
// the chapter picker need a garden entered first. Results are read from the list of open boxes,
// the log and the garden's model.
class TestPopupsTest : public garden_test::GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        // An accepted override gives a false result, so ASSERT_FALSE is the check for success
        // here.
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
        testing_support::useEnglishTexts();
        writeFixtureSaves();
    }
    /// A tap `gap` seconds after the last one; whether the button took it.
    bool tap(const std::shared_ptr<app::UIButton>& button, float gap = 0.3f) {
        // A null button is reported as a failure and then returns false, so the test goes on
        // without dereferencing it.
        EXPECT_TRUE(button);
        if (!button) return false;
        advance(gap);
        return button->activate();
    }
    std::shared_ptr<PopTestBox> openLauncher() {
        // Null when the box was refused as well as when it has another type; the tests below use
        // that as the sign that nothing opened.
        return std::dynamic_pointer_cast<PopTestBox>(AdministrateFrame::getInstance()->newBox(PopTestBox::MODULE, scene));
    }
    static const std::string& top() {
        // Gives the returned reference something lasting to bind to when no box is open. The
        // newest box is at the front of the list.
        static const std::string none;
        const auto& tab = AdministrateFrame::getInstance()->getTab();
        return tab.empty() ? none : tab.front();
    }
};

TEST_F(TestPopupsTest, TheSecondTapOnTheArmedButtonActsAndATapElsewhereMovesTheArming) {
    auto launcher = openLauncher();
    ASSERT_TRUE(launcher);
    ASSERT_EQ(launcher->taskNum(), 14);
    const auto& buttons = launcher->list().buttons();
    // VipPanel (2) armed, then RefillLivesPanel (1) armed in its place, then opened.
    EXPECT_TRUE(tap(buttons[2]));
    EXPECT_EQ(launcher->posd().armed(), 2);
    EXPECT_EQ(top(), PopTestBox::MODULE);
    EXPECT_TRUE(tap(buttons[1]));
    // Arming moves, it does not add up: after taps on 2 and then 1, only 1 is armed, and button 2
    // would need two taps again.
    EXPECT_EQ(launcher->posd().armed(), 1);
    EXPECT_FALSE(tap(buttons[1], 0.1f));  // within the buttons' gap: dropped, still armed
    EXPECT_EQ(launcher->posd().armed(), 1);
    EXPECT_TRUE(tap(buttons[1]));
    EXPECT_FALSE(launcher->posd().armed());
    EXPECT_EQ(top(), "app.garden.popupview.RefillLivesPanel");
    // The launcher's own handle and the scene's child under the popup's path must be the same
    // node.
    EXPECT_EQ(launcher->openBox(), scene->getChildByName("app.garden.popupview.RefillLivesPanel"));
}

TEST_F(TestPopupsTest, EveryEntryOpensItsPopupWithItsArguments) {
    // Two are pieces of the HUD and one may have no popup yet: the launcher says so, no error.
    const std::set<std::string> notPopups = {"BvBar", "CoinBox", "DailyMissionPanel"};
    const auto entries = PopTestBox::tableInfo();
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        // A new launcher for each entry, because the clean-up at the end of the loop closes every
        // box, the launcher included.
        auto launcher = openLauncher();
        ASSERT_TRUE(launcher);
        auto button = launcher->list().buttons()[i];
        EXPECT_EQ(button->getName(), entries[i].name);
        // The first tap arms the entry and the second opens it; each waits out the buttons' gap.
        tap(button);
        tap(button);
        // Both conditions count. DailyMissionPanel comes here only while no popup is registered
        // under its path; once one is, it falls through to its own branch.
        if (notPopups.count(entries[i].name) && !game().modules().hasPopup(entries[i].path)) {
            EXPECT_EQ(top(), PopTestBox::MODULE);
            EXPECT_TRUE(log.contains(entries[i].name + " has no popup"));
            // The notice that an entry has no popup is expected. What must not appear is a line
            // that starts with "error:" and also names this entry's path.
            for (const auto& line : log.lines())
                EXPECT_FALSE(line.rfind("error:", 0) == 0 && line.find(entries[i].path) != std::string::npos) << line;
        } else if (entries[i].name == "DailyMissionPanel") {
            // Its requests fail offline: the error box stands over it at once.
            EXPECT_TRUE(AdministrateFrame::getInstance()->hadBox(entries[i].path));
            EXPECT_EQ(top(), "UnknownErrorBox");
        } else {
            EXPECT_EQ(top(), entries[i].path);
            EXPECT_TRUE(launcher->openBox());
        }
        // Everything closed for the next entry.
        for (const auto& name : std::vector<std::string>(AdministrateFrame::getInstance()->getTab()))
            AdministrateFrame::getInstance()->removeBox(name, scene);
        // The loop above walks a copy of the list, since removeBox changes the original. This
        // second lets the closing finish before the next launcher opens.
        advance(1.f);
    }
    // Indexes start at 0, so these are the tenth and ninth entries: one passes a named argument,
    // the other nil rather than an empty table.
    EXPECT_EQ(entries[9].params.get("name").asString(), "gold");
    EXPECT_TRUE(entries[8].params.isNil());
}

TEST_F(TestPopupsTest, TheLauncherHasPriorityOneAndNeverOpensTwice) {
    EXPECT_EQ(AdministrateFrame::getPriority("PopTestBox"), 1);
    ASSERT_TRUE(openLauncher());
    // Refused because the first launcher is still open.
    EXPECT_FALSE(openLauncher());
}

TEST_F(TestPopupsTest, WithoutADevelopmentBuildNoToolOpens) {
    // Reverses the switch set in SetUp. The refusals below cover popups and a scene alike.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "false"));
    EXPECT_FALSE(openLauncher());
    EXPECT_FALSE(AdministrateFrame::getInstance()->newBox(app::QuestTestPanel::MODULE, scene));
    EXPECT_FALSE(game().modules().createScene("app.TempWorldMap", engine::Value::array()));
}

TEST_F(TestPopupsTest, TheQuestTesterAdvancesAChapterOneQuestInTheRealGarden) {
    // Set before the garden is entered, as its "Test Quests" button is looked up right afterwards.
    app::gameState().IsOpenHouseDebug = true;
    auto garden = enterDirectly();
    auto testButton = std::dynamic_pointer_cast<app::UIButton>(garden->getChildByName("Test Quests"));
    ASSERT_TRUE(tap(testButton));
    auto panel = std::dynamic_pointer_cast<app::QuestTestPanel>(garden->getChildByName("QuestTestPanel"));
    ASSERT_TRUE(panel);
    // The number is read from behind "ch": "ch3_x" gives 3, while "chx_y" has no digits there and
    // gives 0.
    EXPECT_EQ(app::QuestTestPanel::chapterOf("ch3_x"), 3);
    EXPECT_EQ(app::QuestTestPanel::chapterOf("chx_y"), 0);
    const auto& listed = panel->listed();
    auto it = std::find(listed.begin(), listed.end(), "ch1_sign");
    ASSERT_NE(it, listed.end());
    for (const auto& id : listed) EXPECT_EQ(app::QuestTestPanel::chapterOf(id), 1);
    // The listed ids and the buttons share one order, so an id's position is also its button's
    // index.
    const auto button = panel->list().buttons()[static_cast<size_t>(it - listed.begin())];
    tap(button);
    EXPECT_TRUE(garden->getChildByName("QuestTestPanel"));  // armed only
    // This log line marks the quest's step being taken: it must be absent after the arming tap and
    // present after the second.
    EXPECT_FALSE(log.contains("of ch1_sign cannot be played"));
    tap(button);
    advance(1.f);
    // The garden took its next step: its closing story (which the fixture lacks, so it ends at once).
    EXPECT_TRUE(log.contains("of ch1_sign cannot be played"));
    EXPECT_FALSE(garden->getChildByName("QuestTestPanel"));
}

TEST_F(TestPopupsTest, TheChapterPickerRemembersTheChapterAndReloadsTheGarden) {
    app::gameState().IsOpenHouseDebug = true;  // the reload then forces the chapters below complete
    enterDirectly();
    // Fetches the model on each call, because it is read again after each reload.
    auto questState = [] {
        const auto* quest = app::GardenManager::getGameModel()->getQuestById("ch1_sign");
        return quest ? quest->value("state", std::string()) : std::string("(none)");
    };
    // Chapter 1 has none below it, so ch1_sign stays open. Chapter 4 has 1 to 3 below it, so the
    // same quest must come back complete.
    for (int chapter : {1, 4}) {
        SCOPED_TRACE(chapter);
        auto picker = std::dynamic_pointer_cast<app::SelectChapterPanel>(
            AdministrateFrame::getInstance()->newBox(app::SelectChapterPanel::MODULE, director->getRunningScene()));
        ASSERT_TRUE(picker);
        ASSERT_EQ(picker->taskNum(), 5);
        // Chapters count from 1 and buttons from 0: chapter 4 is button 3. Unlike the launcher,
        // the picker acts on the first tap.
        EXPECT_TRUE(tap(picker->list().buttons()[static_cast<size_t>(chapter - 1)]));  // one tap
        advance(3.f);
        EXPECT_EQ(app::GardenManager::getSelectChapterId(), chapter);
        EXPECT_TRUE(std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene()));
        if (chapter == 1)
            EXPECT_NE(questState(), "complete");
        else
            EXPECT_EQ(questState(), "complete");
    }
}

}  // namespace
