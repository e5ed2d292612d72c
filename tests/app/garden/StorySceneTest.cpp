// The story engine as the garden scene's own: real characters with their
// talk bubbles, the story record registered and the main character found.
#include <gtest/gtest.h>

#include "app/garden/GardenSceneUI.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenScene.h"
#include "app/garden/bird/BirdBase.h"
#include "engine/ui/ScrollView.h"
#include "tests/app/garden/GardenSceneTestSupport.h"

namespace garden_test {
namespace {

// Clears elementHost after the base SetUp, so whatever host that left there is gone before a test
// enters the scene.
class StorySceneTest : public GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        elementHost = nullptr;  // the game's own host: the real characters
    }
};

TEST_F(StorySceneTest, TheGardensCharactersTalkInBubblesOnTheMapAndTheStoryReachesThem) {
    writeFixtureSaves();
    auto scene = enterDirectly();
    auto dovaz = app::G_Dovaz();
    ASSERT_TRUE(dovaz);
    EXPECT_EQ(dovaz->getBirdName(), "reza");
    auto bubble = dovaz->getTalkBubble();
    ASSERT_TRUE(bubble);
    // The bubble hangs on the scroll view's container and not on the bird, so its Z_ORDER ranks it
    // among the container's children.
    EXPECT_EQ(bubble->getParent(), scene->getScrollView()->getContainer().get());
    EXPECT_EQ(bubble->getLocalZOrder(), app::BirdTalkBubble::Z_ORDER);
    auto lily = std::dynamic_pointer_cast<app::BirdBase>(elements()->getElement("lily"));
    ASSERT_TRUE(lily && lily->getTalkBubble());

    engine::Value talk = engine::Value::table();
    talk.set("text", "Hello");
    lily->showText(talk);
    advance(0.3f);
    EXPECT_TRUE(lily->getTalkBubble()->getTalkNode()->isVisible());

    // Nothing in this test registers the receiver, so entering the garden must have done it; the
    // CheckPoint message below depends on it.
    EXPECT_TRUE(app::MessageCenter::getInstance()->hasReceiver("BirdActionManager"));
    auto& story = *app::BirdActionManager::getInstance();
    story.inStory = true;
    // The queued action waits for step 1 of the event "drama". The lambda is called on the spot,
    // just to build the table inside the argument list.
    story.addAction("reza", "AddCheckPoint", [] {
        engine::Value data = engine::Value::table();
        data.set("event", "drama");
        data.set("step", 1);
        return data;
    }());
    story.startBirdAction("reza");
    EXPECT_TRUE(story.isInStory());
    engine::Value message = engine::Value::table();
    message.set("event", "drama");
    message.set("step", 1);
    // Event and step match the waiting action, so the story ends inside this call: no time is
    // advanced before the check.
    app::MessageCenter::getInstance()->SendMessage("BirdActionManager", "CheckPoint", message);
    EXPECT_FALSE(story.isInStory());
}

TEST_F(StorySceneTest, AQuestSceneHidesTheScenesUIAndTheStoryAsksTheSceneForMissingCharacters) {
    writeFixtureSaves();
    auto scene = enterDirectly();
    auto& story = *app::BirdActionManager::getInstance();
    // Queues an action that stays unfinished, as this test sends no CheckPoint message, so the
    // story is still waiting when the UI is checked.
    auto waitForStep = [&story] {
        engine::Value data = engine::Value::table();
        data.set("event", "drama");
        data.set("step", 1);
        story.addAction("reza", "AddCheckPoint", data);
    };
    waitForStep();
    story.startBirdAction("reza");  // not a quest scene: the UI stays
    EXPECT_TRUE(scene->getUILayer()->isVisible());
    story.inStory = true;
    waitForStep();
    story.startBirdAction("reza");
    EXPECT_FALSE(scene->getUILayer()->isVisible());
    EXPECT_FALSE(scene->getScrollView()->isTouchEnabled());

    // Checked first, since a character already on the map would let the last expectation pass
    // without checkCreateBird().
    ASSERT_FALSE(elements()->getElement("kiko"));
    story.checkCreateBird("kiko");
    story.checkCreateBird("");
    EXPECT_TRUE(elements()->getElement("kiko"));
}

}  // namespace
}  // namespace garden_test
