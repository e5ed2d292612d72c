// The garden's texts, repair-step lookup and sounds.
#include <gtest/gtest.h>

#include "app/garden/GardenAudioConfig.h"
#include "app/garden/GardenFunc.h"
#include "tests/app/garden/GardenModelTestSupport.h"

namespace garden_test {
namespace {

// A missing text is never an error: GText() hands back the key it was given, whether the key is
// unknown, the language has no garden files or nothing is plugged in.
TEST_F(GardenModelTest, GardenTextsFallBackToTheirKey) {
    EXPECT_EQ(app::GText("Quest_a"), "Sweep the floor");
    EXPECT_EQ(app::GText("no_such_key"), "no_such_key");
    app::utils::setLanguage("fr");  // no garden files in this language: every text shows its key
    // The texts must be loaded again after the language changes. The key coming back shows that
    // the English "Sweep the floor" does not linger.
    garden->initLanConfig();
    EXPECT_EQ(app::GText("Quest_a"), "Quest_a");
    game().plugSeams({});
    EXPECT_EQ(app::GText("Quest_a"), "Quest_a");
}

TEST_F(GardenModelTest, RepairStepsGiveTheElementsTheyAdd) {
    EXPECT_EQ(app::GetBuildingIdsByRepairStep("ch1_a_repair", "step_complete_0"), std::vector<std::string>{"e_clean"});
    // A known repair with an unknown step gives nullopt, not an empty list, and so does an unknown
    // repair.
    EXPECT_EQ(app::GetBuildingIdsByRepairStep("ch1_a_repair", "step_complete_9"), std::nullopt);
    EXPECT_EQ(app::GetBuildingIdsByRepairStep("no_repair", "step_init_0"), std::nullopt);
}

TEST(GardenAudioConfigTest, SkeletonsHaveOneSoundOrOnePerAnimation) {
    using app::AudioSpineEffectParse;
    EXPECT_EQ(AudioSpineEffectParse("d_pot_c1", "appear"), std::nullopt);
    EXPECT_EQ(AudioSpineEffectParse("d_pot_c1", "loop"), "CookFood");
    EXPECT_EQ(AudioSpineEffectParse("f_harp_c1", "tap"), "PlayTheHarp");
    EXPECT_EQ(AudioSpineEffectParse("b_pillar_c2", "appear"), "garden_build_appear");
    EXPECT_EQ(AudioSpineEffectParse("L_clean", "anything"), "Sweep");
    EXPECT_EQ(AudioSpineEffectParse("unknown", "appear"), std::nullopt);
    EXPECT_EQ(app::gardenAudioFor("UR_run_S"), "Tobbet_come");
    // This lookup takes no animation, so a skeleton whose sounds go by animation has no answer
    // here, although its "tap" has one above.
    EXPECT_EQ(app::gardenAudioFor("f_harp_c1"), std::nullopt);
}

}  // namespace
}  // namespace garden_test
