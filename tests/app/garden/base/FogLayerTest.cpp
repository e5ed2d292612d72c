/*
 * Loads fog for sets of chapters over a small table and checks the block cases, sprites and
 * opacities that result. Clear cells add values to a finer grid, each block sums four of them into
 * a case number, and that case selects its sprite. Loading again compares cases, so only blocks
 * whose case changed get a new sprite.
 */
#include <gtest/gtest.h>

#include "app/garden/base/FogLayer.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::FogLayer;

// The fixture's table is 3 x 2 cells: chapter 1 fogs the top-left cell, chapter 2 the
// bottom-right one.
class FogLayerTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The path is added before create(), because the layer reads its table there: its width is
        // already known when no chapter has been loaded.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/fog", true);
        fog = FogLayer::create();
        scene->addChild(fog);
    }
    // A missing block gives -1, which is no case number, so the comparison fails with a readable
    // value instead of following a null pointer.
    [[nodiscard]] int caseAt(int i, int j) const {
        const auto* block = fog->blockAt(i, j);
        return block ? block->caseNumber : -1;
    }
    std::shared_ptr<FogLayer> fog;
};

TEST_F(FogLayerTest, ClearCellsMarkTheCornersAroundThemAndEachBlockReadsItsCase) {
    ASSERT_EQ(fog->getWidth(), 3);
    fog->loadShadowWithChpaterIds({1});
    // Cell (1, 1) is clear: its corner point (2, 2) sets four grid values.
    EXPECT_EQ(fog->gridAt(4, 3), 4);
    EXPECT_EQ(fog->gridAt(5, 3), 8);
    EXPECT_EQ(fog->gridAt(4, 2), 1);
    EXPECT_EQ(fog->gridAt(5, 2), 2);
    EXPECT_EQ(fog->gridAt(4, 5), 0);  // cell (1, 2) is fogged

    EXPECT_EQ(caseAt(4, 2), FogLayer::CLEAR_CASE);
    EXPECT_FALSE(fog->blockAt(4, 2)->sprite->isVisible());
    // Cases are sums of the corner values 1, 2, 4 and 8. Here 1 + 4 + 8 = 13, and the missing 2
    // belongs to the fogged corner.
    EXPECT_EQ(caseAt(3, 2), 13);  // all but the fogged corner (2, 3)
    const auto& sprite = fog->blockAt(3, 2)->sprite;
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getOpacity(), FogLayer::FOG_OPACITY);
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(128, 0));
    EXPECT_EQ(caseAt(1, 1), 0);
}

TEST_F(FogLayerTest, ACellFoggedInAnyListedChapterStaysFogged) {
    fog->loadShadowWithChpaterIds({1, 2});
    // 1 + 2 + 8 = 11: the corner worth 4 is no longer clear. Listing the chapters the other way
    // round gives the same, so the last one does not overrule the first.
    EXPECT_EQ(caseAt(4, 2), 11);  // the bottom-right cell's corner is gone now
    EXPECT_TRUE(fog->blockAt(4, 2)->sprite->isVisible());
    fog->loadShadowWithChpaterIds({2, 1});
    EXPECT_EQ(caseAt(4, 2), 11);
}

TEST_F(FogLayerTest, LoadingTheSameChaptersAgainKeepsEverySprite) {
    fog->loadShadowWithChpaterIds({1});
    const auto* kept = fog->blockAt(3, 2)->sprite.get();
    const size_t children = fog->getChildren().size();
    fog->loadShadowWithChpaterIds({1});
    EXPECT_EQ(fog->blockAt(3, 2)->sprite.get(), kept);
    EXPECT_EQ(fog->getChildren().size(), children);

    fog->loadShadowWithChpaterIds({2});
    EXPECT_NE(fog->blockAt(3, 2)->sprite.get(), kept);  // its case changed
    EXPECT_EQ(fog->getChildren().size(), children);     // the old sprite went
}

TEST_F(FogLayerTest, TheLeftColumnsFadeOutBesideClearGround) {
    // No listed chapter means no fogged cell. Even then the block at (2, 2) only reaches 1 + 4 =
    // 5, and it is faded out completely, while the one at (5, 2) keeps the normal opacity.
    fog->loadShadowWithChpaterIds({});
    EXPECT_EQ(caseAt(3, 2), FogLayer::CLEAR_CASE);
    EXPECT_EQ(caseAt(2, 2), 5);
    EXPECT_EQ(fog->blockAt(2, 2)->sprite->getOpacity(), 0);
    EXPECT_EQ(fog->blockAt(5, 2)->sprite->getOpacity(), FogLayer::FOG_OPACITY);
}

}  // namespace
