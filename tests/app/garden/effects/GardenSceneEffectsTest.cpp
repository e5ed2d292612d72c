/*
 * Runs the garden scene's effects and story operations against real nodes and checks what ends up
 * where. Quest effects are nodes named after their quest on a layer that the scene and its effects
 * object share, so creation and removal are both checked by child name. The effects object is also
 * used on its own, without a scene. The story operations are checked by the state they leave on
 * the scene: visibility, scrolling, and the nodes they add and remove.
 */
#include <gtest/gtest.h>

#include "app/garden/GardenSceneUI.h"
#include "app/garden/effects/GardenSceneEffects.h"
#include "app/common/CutInLayer.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/QuestEffectLayer.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/AreaMaskLayer.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/ParticleBatchNode.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "velk/SkeletonNode.h"

namespace {

using GardenSceneEffectsTest = garden_test::GardenSceneTest;

TEST_F(GardenSceneEffectsTest, TheGardenShowsItsQuestsEffectsOnTheQuestEffectLayer) {
    // The saves are written and loaded before the scene is entered, so the quest's effects are
    // expected from the entry itself; the test asks for none.
    writeFixtureSaves();
    garden->init();
    garden->loadLocalSave();
    auto scene = enterDirectly();
    auto& real = scene->world().effects();
    auto layer = std::dynamic_pointer_cast<app::QuestEffectLayer>(scene->getQuestEffectLayer());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), app::GardenScene::Z_QUEST_EFFECTS);
    EXPECT_EQ(real.getQuestEffectLayer(), layer);
    int skeletons = 0, particles = 0;
    for (const auto& child : layer->getChildren()) {
        // The layer may hold other quests' nodes, so only this quest's are counted: one skeleton
        // and one particle batch.
        if (child->getName() != "ch1_timed") continue;
        skeletons += std::dynamic_pointer_cast<velk::SkeletonNode>(child) != nullptr;
        particles += std::dynamic_pointer_cast<engine::ParticleBatchNode>(child) != nullptr;
    }
    EXPECT_EQ(skeletons, 1);
    EXPECT_EQ(particles, 1);

    real.removeEffectByQuestId("ch1_timed");
    advance(1.6f);
    for (const auto& child : layer->getChildren()) EXPECT_NE(child->getName(), "ch1_timed");
}

TEST_F(GardenSceneEffectsTest, WithoutAGardenSceneTheEffectsHaveNowhereToGo) {
    auto real = std::make_unique<app::GardenSceneEffects>();
    {
        // The local pointer owns the layer here. Once the block ends the getter has to return
        // null, so the effects object must not keep the layer alive.
        auto layer = real->createQuestEffectLayer();
        EXPECT_TRUE(real->getQuestEffectLayer());
    }
    EXPECT_FALSE(real->getQuestEffectLayer());
    engine::Value entry = engine::Value::table();
    entry.set("name", "sparkle");
    // With the layer gone these calls have no result to compare; the test passes when they return
    // normally.
    real->createQuestEffect(entry);
    real->playParticleEffect(entry);
    real->removeEffectByQuestId("ch1_timed");
}

TEST_F(GardenSceneEffectsTest, TheSceneRunsTheStoryOperationsOnItsOwnNodes) {
    auto scene = enterDirectly();
    auto mask = std::dynamic_pointer_cast<app::AreaMaskLayer>(scene->getFogLayer());
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->getShadow());  // nothing asks for the chapter shadow
    ASSERT_TRUE(scene->getScrollView()->isTouchEnabled());
    scene->storyScene().hideUIWhenStoryPlayStart();
    EXPECT_FALSE(scene->getUILayer()->isVisible());
    EXPECT_FALSE(scene->getFriendsPanelLayer()->isVisible());
    EXPECT_FALSE(scene->getScrollView()->isTouchEnabled());
    scene->storyOps().showUIWhenStoryPlayEnd();
    EXPECT_TRUE(scene->getUILayer()->isVisible());
    EXPECT_TRUE(scene->getScrollView()->isTouchEnabled());

    scene->storyOps().showTips("Hello");
    EXPECT_TRUE(scene->getChildByName("tip"));

    scene->storyOps().playCashAnimation({5000, 6000});
    std::shared_ptr<app::ResourceFlying> flight;
    // The flight is found by type among the scene's direct children.
    for (const auto& child : scene->getChildren())
        if (auto f = std::dynamic_pointer_cast<app::ResourceFlying>(child)) flight = f;
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->getLocalZOrder(), 60000);
    EXPECT_EQ(flight->resourceType, "cash");
    EXPECT_EQ(flight->amounts, 28);
    const auto content = app::mapcoords::mapToContent({5000, 6000});
    // The flight hangs on the scene and not on the scrolled container, so the map point is first
    // turned into container coordinates and then into world space.
    EXPECT_EQ(flight->getPosition(), scene->getScrollView()->getContainer()->convertToWorldSpace(content));

    engine::Value cake = engine::Value::table();
    cake.set("animationStr", "CakeAnimation");
    scene->storyOps().WriteAnimation(cake);
    // Holding the pointer keeps the node alive after its removal, so its missing parent can still
    // be checked below.
    auto cutIn = std::dynamic_pointer_cast<app::CutInLayer>(scene->storyOps().getCutIn());
    ASSERT_TRUE(cutIn);
    EXPECT_EQ(cutIn->getParent(), scene.get());
    EXPECT_TRUE(app::DramaMgr::getInstance()->hasCakeAnim());
    scene->storyOps().removeCakeAnim();
    EXPECT_FALSE(cutIn->getParent());
}

}  // namespace
