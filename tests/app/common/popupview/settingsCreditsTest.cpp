// The credits roll: its layout, the endless scroll with its two wraps, the
// drag, and the scroll job ending whichever way the roll leaves the scene.
#include <gtest/gtest.h>

#include <memory>

#include "app/common/popupview/settingsCredits.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

using app::settingsCredits;
using engine::Value;

namespace {

class settingsCreditsTest : public testing_support::AppTest {
protected:
    std::shared_ptr<settingsCredits> roll(const std::string& json) {
        auto credits = settingsCredits::create(Value::parseJsonOrThrow(json));
        scene->addChild(credits);
        return credits;
    }
    static constexpr const char* ONE_SECTION = R"([{"Garden team":["Ada","Bo","Cy"]}])";
    float H() const { return director->getVisibleSize().height; }
};

TEST_F(settingsCreditsTest, HeadingsAndNamesStandBelowEachOther) {
    auto credits = roll(R"([{"Garden team":["Ada","Bo","Cy"]},{"Music":["Di"]}])");
    ASSERT_EQ(credits->CreditsLabels.size(), 6u);
    EXPECT_FLOAT_EQ(credits->lebelsLong, 275.f + 140.f + 45.f);
    EXPECT_FLOAT_EQ(credits->CreditsLabels[0]->getPositionY(), H() - 440.f);
    EXPECT_EQ(credits->CreditsLabels[0]->getString(), "Garden team");
    EXPECT_FLOAT_EQ(credits->CreditsLabels[3]->getPositionY(), H() - 300.f - 275.f);
    EXPECT_EQ(credits->CreditsLabels[4]->getString(), "Music");
    EXPECT_FLOAT_EQ(credits->CreditsLabels[4]->getPositionY(), H() - 300.f - 415.f);
}

TEST_F(settingsCreditsTest, TheRollScrollsUpAndJumpsBackBelowOnceTheLastNamePassesTheTop) {
    auto credits = roll(ONE_SECTION);
    const float L = credits->lebelsLong;
    const float start = credits->CreditsLabels.back()->getPositionY();  // H - 575
    credits->scrollStep();
    EXPECT_FLOAT_EQ(credits->CreditsLabels.back()->getPositionY(), start + 2.f);
    // Steps until the last name is past H - 200: then the roll moves down by L + H - 400.
    const int steps = static_cast<int>(std::ceil((H() - 200.f - start) / 2.f));
    for (int i = 2; i < steps; ++i) credits->scrollStep();
    EXPECT_LE(credits->CreditsLabels.back()->getPositionY(), H() - 200.f);
    credits->scrollStep();
    EXPECT_FLOAT_EQ(credits->CreditsLabels.back()->getPositionY(), start + 2.f * steps - (L + H() - 400.f));
    // It goes on from the bottom instead of wrapping back up.
    const float after = credits->CreditsLabels.back()->getPositionY();
    for (int i = 0; i < 10; ++i) credits->scrollStep();
    EXPECT_FLOAT_EQ(credits->CreditsLabels.back()->getPositionY(), after + 20.f);
}

TEST_F(settingsCreditsTest, ADragPausesTheScrollAndMovesTheRollWithTheFinger) {
    auto credits = roll(ONE_SECTION);
    const float L = credits->lebelsLong;
    const float y = credits->CreditsLabels[0]->getPositionY();
    // Dragging the first label below the floor makes the roll jump up by L + H - 400.
    const float down = y - 40.f;
    ASSERT_TRUE(testing_support::drag({600, 500}, {600, 500 - down}, 5));
    EXPECT_TRUE(credits->istouchEnd);
    EXPECT_FLOAT_EQ(credits->CreditsLabels[0]->getPositionY(), 40.f);
    credits->istouchEnd = false;  // a finger still down: no automatic move
    credits->scrollStep();
    EXPECT_FLOAT_EQ(credits->CreditsLabels[0]->getPositionY(), 40.f + L + H() - 400.f);
}

TEST_F(settingsCreditsTest, TheScrollRunsOnTheClockAndEndsWhenTheRollLeaves) {
    auto credits = roll(ONE_SECTION);
    const float y = credits->CreditsLabels[0]->getPositionY();
    advance(0.1f, 0.01f);
    EXPECT_NEAR(credits->CreditsLabels[0]->getPositionY(), y + 20.f, 2.1f);
    EXPECT_TRUE(credits->isScheduled("creditsScroll"));

    credits->removeFromParent();  // not through its home button
    EXPECT_FALSE(credits->isScheduled("creditsScroll"));
    const float left = credits->CreditsLabels[0]->getPositionY();
    advance(0.5f, 0.01f);
    EXPECT_FLOAT_EQ(credits->CreditsLabels[0]->getPositionY(), left);
}

TEST_F(settingsCreditsTest, TheHomeButtonRemovesTheScreen) {
    auto credits = roll(ONE_SECTION);
    advance(0.3f);
    ASSERT_TRUE(testing_support::tapNode(*credits->CreditsReturnBtn->getMenuItem()));
    EXPECT_FALSE(credits->getParent());
    EXPECT_TRUE(credits->CreditsLabels.empty());
    EXPECT_FALSE(credits->isScheduled("creditsScroll"));
}

}  // namespace
