// The older level picker: its modes, its package rows made into set
// descriptors, the order of the next level list and the two-tap start.
#include "app/mapscene/popupview/DigPanel.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleScene.h"
#include "app/common/ui/UIButton.h"
#include "app/data/MapFactory.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "velk/GameConfig.h"

namespace {

using app::DigPanel;
using engine::Value;

// Opens the panel on the level scene through the same box factory the app uses, and drives it by
// activating its buttons.
class DigPanelTest : public level_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // Set before the panel is made, so that the switch already holds while it is built.
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
        panel = std::dynamic_pointer_cast<DigPanel>(app::AdministrateFrame::getInstance()->newBox(DigPanel::MODULE, scene));
        ASSERT_TRUE(panel);
    }
    // Lets 0.3 s pass before each tap, so that taps in a row are apart in time. The result is
    // false for a null button as well as for a refused activation.
    bool tap(const std::shared_ptr<app::UIButton>& button) {
        advance(0.3f);
        return button && button->activate();
    }
    std::vector<std::string> levelNames() const {
        std::vector<std::string> names;
        for (const auto& b : panel->levels().buttons()) names.push_back(b->getName());
        return names;
    }
    std::shared_ptr<DigPanel> panel;
};

TEST_F(DigPanelTest, TheModeButtonCyclesAndAPackageShowsTheCountOfTheModeShown) {
    ASSERT_EQ(panel->packages().size(), 1);  // res/map.json: "Default"
    EXPECT_EQ(panel->modeName(), "dig");
    ASSERT_TRUE(tap(panel->packages().buttons()[0]));
    EXPECT_EQ(panel->maxLevel(), 1);  // the row's fourth element
    EXPECT_EQ(panel->mapFolder(), "Default");
    std::vector<std::string> seen;
    // Five taps starting from "dig" go once round the modes and end on "dig" again.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tap(panel->modeButton()));
        seen.push_back(panel->modeName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"normal", "tower", "oneLife", "towerSpecial", "dig"}));
    // The third element, 346, is the count for "normal", and the fourth, 1, is the count for "dig"
    // checked above.
    const Value row = Value::list({Value("Default"), Value("Default"), Value(346), Value(1), Value(15)});
    const Value descriptor = DigPanel::descriptorOf(row);
    EXPECT_EQ(descriptor.get("userName").asString(), "Default");
    EXPECT_EQ(descriptor.get("maps_num").get("common").asNumber(), 346);
    // Elements keep their one-based position as a text key, so the fifth one, 15, is found under
    // "5".
    EXPECT_EQ(descriptor.get("5").asNumber(), 15);
}

TEST_F(DigPanelTest, TheSortOrderAppliesToTheNextLevelList) {
    ASSERT_TRUE(tap(panel->modeButton()));  // normal
    ASSERT_TRUE(tap(panel->packages().buttons()[0]));
    // The mode is changed before the package is tapped, and the list is built with that mode's
    // count: 346, not the 1 of "dig".
    ASSERT_EQ(panel->levels().size(), 346);
    EXPECT_EQ(levelNames().front(), "1");
    ASSERT_TRUE(tap(panel->sortButton()));
    EXPECT_EQ(panel->sortButton()->label->getString(), "decending");
    EXPECT_EQ(levelNames().front(), "1");  // the list on show keeps its order
    ASSERT_TRUE(tap(panel->packages().buttons()[0]));
    // Tapping the package again rebuilds the list, and this is where the new order shows.
    EXPECT_EQ(levelNames().front(), "346");
    // Packages by the first character of their name, highest first.
    const auto rows = DigPanel::ordered({Value::list({Value("apple"), Value("a")}), Value::list({Value("Zed"), Value("z")}),
                                         Value::list({Value("mid"), Value("m")})},
                                        1);
    // Index 1 is the first element of a row. A plain comparison of these names would put "Z" (90)
    // below "a" (97) and "m" (109), so Zed in front shows that the raw first elements are not what
    // is compared.
    EXPECT_EQ(rows[0].get(1.0).asString(), "Zed");
    EXPECT_EQ(rows[2].get(1.0).asString(), "apple");
}

TEST_F(DigPanelTest, TheSecondTapOnALevelStartsItInTheModeShown) {
    ASSERT_TRUE(tap(panel->modeButton()));  // normal
    ASSERT_TRUE(tap(panel->packages().buttons()[0]));
    const auto& buttons = panel->levels().buttons();
    ASSERT_TRUE(tap(buttons[4]));
    // The armed value is the button's zero-based index, not its level number.
    EXPECT_EQ(panel->posd().armed(), 4);
    ASSERT_TRUE(tap(buttons[6]));  // the arming moves
    EXPECT_EQ(panel->posd().armed(), 6);
    // This is the second tap on this button overall, but the tap on index 6 took the arming away,
    // so it arms again and starts nothing.
    ASSERT_TRUE(tap(buttons[4]));
    EXPECT_EQ(panel->posd().armed(), 4);
    EXPECT_FALSE(std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()));
    ASSERT_TRUE(tap(buttons[4]));
    // The scene change has to finish before the running scene can be checked.
    level_test::finishSwitch(*this);
    EXPECT_TRUE(std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene()));
    // In ascending order, index 4 is level 5.
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 5);
    EXPECT_EQ(app::MapFactory::getInstance()->getMode(), "normal");
}

}  // namespace
