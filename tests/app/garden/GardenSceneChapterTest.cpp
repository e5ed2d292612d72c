// The garden scene's chapter hooks and the small hooks nothing calls yet: the
// HUD's Bv bar, the scroll view's touches, chapter 2's cover, and when a
// chapter's reward is due.
#include <gtest/gtest.h>

#include "app/common/ui/BvBar.h"
#include "app/garden/GardenManager.h"
#include "engine/ui/ScrollView.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/io/UserDefault.h"
#include "tests/app/garden/GardenSceneTestSupport.h"

namespace {

/// The element records of every chapter, not only the first.
class EveryChapterHost : public garden_test::SceneElementHost {
public:
    // High enough to include chapter 2, whose bed the cover test looks up.
    [[nodiscard]] int getOpenChapterId() const override { return 5; }
};

class GardenSceneChapterTest : public garden_test::GardenSceneTest {
protected:
    // The chapter 2 files are put on the search path before `plug()`, and the host is replaced
    // before a test enters the scene.
    void SetUp() override {
        GardenSceneTest::SetUp();
        // Chapter 2 with the quests the reward rules name.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/chapter2", true);
        plug();
        elementHost = std::make_shared<EveryChapterHost>();
    }
};

TEST_F(GardenSceneChapterTest, TheHudHasNoBvBarAndTheMapsTouchesCanBeStopped) {
    auto scene = enterDirectly();
    EXPECT_FALSE(scene->getBvBar());

    // Checked in both directions, since touches that were enabled from the start would satisfy the
    // second check alone.
    scene->enableScrollView(false);
    EXPECT_FALSE(scene->getScrollView()->isTouchEnabled());
    scene->enableScrollView(true);
    EXPECT_TRUE(scene->getScrollView()->isTouchEnabled());
}

TEST_F(GardenSceneChapterTest, HidingChapterTwosMaskTakesItsCoverOffAndBuildsTheChapter) {
    auto scene = enterDirectly();
    ASSERT_TRUE(elements()->getElement("e_c2_bed"));  // chapter 2 is built with the garden
    // Taken away by hand so that its return can be put down to `hideChapterMask(2)`.
    elements()->removeElement("e_c2_bed");
    const auto& content = scene->getScrollView()->getContainer();
    // The two names differ in form, one with an underscore before the number and one without; both
    // must be found and removed.
    for (const char* mask : {"chapter2Mask_1", "chapter2Mask2"}) content->addChild(engine::Node::create(), 0, mask);
    auto* frames = engine::SpriteFrameCache::getInstance();
    const char* covers[] = {"garden/buildMask/c2cover_01.png", "garden/buildMask/c2cover_02.png"};
    // Four pixels of four bytes make the 16 bytes the texture needs.
    auto texture = engine::Texture2D::create(2, 2, std::vector<uint8_t>(16, 255), "cover");
    for (const char* cover : covers)
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 2, 2)), cover);

    // A call for chapter 1 must leave the mask, the cached frames and the missing bed as they are.
    scene->hideChapterMask(1);  // only chapter 2 has a cover
    EXPECT_TRUE(content->getChildByName("chapter2Mask_1"));
    EXPECT_TRUE(frames->getSpriteFrameByName(covers[0]));
    EXPECT_FALSE(elements()->getElement("e_c2_bed"));

    // One call does three things: it removes both mask nodes, drops both cover frames from the
    // cache and builds the chapter's elements again.
    scene->hideChapterMask(2);
    for (const char* mask : {"chapter2Mask_1", "chapter2Mask2"}) EXPECT_FALSE(content->getChildByName(mask)) << mask;
    for (const char* cover : covers) EXPECT_FALSE(frames->getSpriteFrameByName(cover)) << cover;
    EXPECT_TRUE(elements()->getElement("e_c2_bed"));
}

TEST_F(GardenSceneChapterTest, AChaptersRewardIsDueByItsQuestsUntilItIsTaken) {
    struct Case {
        const char* save;
        int chapter;
        bool taken;
        bool due;
    };
    // Chapter 1 is due once ch1_decorat_house1 is complete, as long as ch1_trim_tree1 is not.
    // Chapter 2 is due while ch2_carpet_the_bedroom is untouched: an empty save makes it due, a
    // played init story or a complete state ends that. A taken reward is not due again, and
    // chapter 3 is not due even with a finished chapter 1 quest.
    const Case cases[] = {
        {R"({"ch1_decorat_house1": {"state": "complete"}})", 1, false, true},
        {R"({"ch1_decorat_house1": {"state": "complete"}})", 1, true, false},
        {R"({"ch1_decorat_house1": {"state": "complete"}, "ch1_trim_tree1": {"state": "complete"}})", 1, false, false},
        {R"({})", 1, false, false},
        {R"({})", 2, false, true},
        {R"({})", 2, true, false},
        {R"({"ch2_carpet_the_bedroom": {"state": "init", "initStoryPlay": 1}})", 2, false, false},
        {R"({"ch2_carpet_the_bedroom": {"state": "complete", "step": "step_init_0"}})", 2, false, false},
        {R"({"ch1_decorat_house1": {"state": "complete"}})", 3, false, false},
    };
    auto* preferences = engine::UserDefault::getInstance();
    for (const Case& c : cases) {
        writeSave(app::GardenManager::QUEST_SAVE, c.save);
        // Goes through the save file, so the quests have the state a player's own garden would
        // load.
        garden->loadGardenData(garden->getMyGardenData(), true);
        // The preference outlives a row: without this reset the rows after a taken reward would
        // find it taken too.
        preferences->setIntegerForKey("GARDEN_CHAPTER_REWARD" + std::to_string(c.chapter), 0);
        if (c.taken) app::GardenManager::updateDrawChapterReward(c.chapter);
        EXPECT_EQ(app::GardenManager::isDrawChapterReward(c.chapter), c.taken);
        EXPECT_EQ(app::GardenScene::checkNeedRewardChapter(c.chapter), c.due) << "chapter " << c.chapter << " " << c.save;
    }
}

}  // namespace
