// The bird unlock celebration: each bird's skeleton, the six streamers cycling
// through the six colours from where the random start put them, the hand-over
// to the quest book on the manual tab, and an early close that opens no book.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/popupview/GardenUnlockBird.h"
#include "app/garden/story/GardenRandom.h"
#include "engine/Director.h"
#include "engine/render/Texture2D.h"
#include "tests/support/app/BoxTest.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "velk/SkeletonNode.h"
#include "velk/VelkParticleSystemQuad.h"

namespace {

using app::GardenUnlockBird;
using engine::Value;

// A celebration runs on timers from its opening: the bird shows after SHOW_DELAY_SEC, the
// streamers come STREAMERS_DELAY_SEC later, and the quest book opens HAND_OVER_DELAY_SEC after the
// bird's animation ends. The fixture registers a test popup under the book's name, so the tests
// can walk along that line and read the params the book was opened with.
class UnlockBirdTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        world = std::make_unique<app::GardenWorld>(game());
        world->makeCurrent();
        app::GardenRandom::getInstance().setFixedSeed(5);
        // The book's stand-in, keeping what it was opened with.
        app::ModuleRegistry::getInstance().registerPopup(GardenUnlockBird::QUEST_BOOK, [](const Value& params) {
            return scenes_test::TestPopup::create(params);
        });
    }
    void TearDown() override {
        world.reset();
        BoxTest::TearDown();
    }
    std::shared_ptr<GardenUnlockBird> celebrate(int id) {
        return open<GardenUnlockBird>(GardenUnlockBird::MODULE, record({{"id", id}}));
    }
    std::unique_ptr<app::GardenWorld> world;
};

TEST_F(UnlockBirdTest, BirdsOneAndThreeHaveSkeletonsOfTheirOwnAndTheOthersShareBirdTwos) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "manual/manual_bird_1.json"}, {2, "manual/manual_bird_2.json"}, {3, "manual/manual_bird_3.json"},
        {4, "manual/manual_bird_2.json"}, {5, "manual/manual_bird_2.json"}};
    for (const auto& [id, file] : cases) {
        SCOPED_TRACE(id);
        auto popup = celebrate(id);
        ASSERT_TRUE(popup && popup->bird());
        // The skeleton can be asked for its file as soon as the box opens, although it stays
        // hidden until the show delay has passed.
        EXPECT_EQ(popup->bird()->getFile(), file);
        EXPECT_FALSE(popup->bird()->isVisible());
        advance(GardenUnlockBird::SHOW_DELAY_SEC + 0.05f);
        EXPECT_TRUE(popup->bird()->isVisible());
        // Closes this bird's box before the next id opens one under the same module name; the
        // second that follows lets it leave.
        EXPECT_TRUE(backKey());
        advance(1.f);
    }
    EXPECT_FALSE(celebrate(6)) << "no sixth manual bird";
}

TEST_F(UnlockBirdTest, TheStreamersTakeTheSixColoursInTurnFromTheRandomStart) {
    auto popup = celebrate(3);
    ASSERT_TRUE(popup);
    // Set by hand over the random start, before a streamer exists, so the colours are known: from
    // 6 the first streamer takes Green and the sixth Blue.
    popup->streamIndex = 6;
    advance(GardenUnlockBird::SHOW_DELAY_SEC + GardenUnlockBird::STREAMERS_DELAY_SEC - 0.05f);
    std::vector<std::shared_ptr<engine::Node>> batches;
    auto collect = [&] {
        // Filled afresh in child order, which the checks by index below rely on.
        batches.clear();
        for (const auto& child : popup->getChildren())
            if (child->getName() == "streamer") batches.push_back(child);
    };
    collect();
    EXPECT_TRUE(batches.empty()) << "not before 1 s into the bird's animation";
    // Goes from 0.05 s before the streamers' moment to 0.05 s after it.
    advance(0.1f);
    collect();
    ASSERT_EQ(batches.size(), 6u);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const std::vector<std::string> colours = {"Green", "Pink", "Purple", "Red", "Yellow", "Blue"};
    // The particle files repeat after three while the textures run through six, so name and
    // texture are checked apart: batch 0 is colorSteamerBlue carrying the Green texture, and batch
    // 3 is the Blue file again, now with Red.
    const std::vector<std::string> files = {"Blue", "Red", "Green", "Blue", "Red", "Green"};
    for (size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(i);
        const bool left = i < 3;
        EXPECT_EQ(batches[i]->getLocalZOrder(), -1) << "behind the bird";
        EXPECT_FLOAT_EQ(batches[i]->getPosition().x, left ? 0.f : width);
        EXPECT_FLOAT_EQ(batches[i]->getPosition().y, 300.f);
        std::shared_ptr<velk::VelkParticleSystemQuad> emitter;
        for (const auto& child : batches[i]->getChildren())
            if (!emitter) emitter = std::dynamic_pointer_cast<velk::VelkParticleSystemQuad>(child);
        ASSERT_TRUE(emitter);
        EXPECT_EQ(emitter->getName(), "colorSteamer" + files[i]);
        EXPECT_EQ(emitter->getTexture()->getKey(), "particle/colorSteamer" + colours[i] + ".png");
        EXPECT_FLOAT_EQ(emitter->getResistForceFX(), 0.2f);
        EXPECT_FLOAT_EQ(emitter->getTweenExitDuration(), 1.f);
        EXPECT_EQ(emitter->getTotalParticles(), 550);
    }
    // Six streamers took the index from 6 to 0 and not to 12, so it wraps round.
    EXPECT_EQ(popup->streamIndex, 0);
}

TEST_F(UnlockBirdTest, TheBookTakesOverOnTheManualTabOneSecondAfterTheBirdAndNotAfterAnEarlyClose) {
    auto popup = celebrate(3);
    ASSERT_TRUE(popup && popup->bird());
    const float run = popup->bird()->getAnimationDuration("run") / 2.f;  // played at twice the speed
    advance(GardenUnlockBird::SHOW_DELAY_SEC + run + 0.05f);
    EXPECT_FALSE(popup->bird()->isVisible()) << "the bird hides at its animation's end";
    EXPECT_FALSE(opened<scenes_test::TestPopup>(GardenUnlockBird::QUEST_BOOK));
    // The 0.05 s left over from the last advance still serves as the margin past the hand-over.
    advance(GardenUnlockBird::HAND_OVER_DELAY_SEC);
    auto book = opened<scenes_test::TestPopup>(GardenUnlockBird::QUEST_BOOK);
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->params.get("activation").asBool());
    EXPECT_EQ(book->params.get("unlockId").asNumber(), 3);
    EXPECT_FALSE(popup->getParent());
    const auto& tab = app::AdministrateFrame::getInstance()->getTab();
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_EQ(tab.front(), GardenUnlockBird::QUEST_BOOK);
    // Closes the book, otherwise the last check for a book below would find this one.
    EXPECT_TRUE(backKey());
    advance(1.f);

    popup = celebrate(2);
    ASSERT_TRUE(popup);
    // Stops 0.2 s into the bird's showing, before its animation ends, so the hand-over is still to
    // come when the back key closes the box.
    advance(GardenUnlockBird::SHOW_DELAY_SEC + 0.2f);
    EXPECT_TRUE(backKey());
    // Gives a hand-over that outlived the box time to fire; none may.
    advance(10.f);
    EXPECT_FALSE(opened<scenes_test::TestPopup>(GardenUnlockBird::QUEST_BOOK));
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty());
}

}  // namespace
