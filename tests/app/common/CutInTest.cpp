/*
 * Checks how a cut-in is made by name, ends and is removed, and which touches get through while it
 * stands. A cut-in that ends by itself does not leave the scene on its own: it sends
 * RemoveCakeAnim, and CutInHost, registered under the garden scene's name, removes the layer it
 * holds as current. show() therefore has to hand each new layer to the host before time is
 * advanced. The host's events list keeps the order of message and continuation. Two tests add a
 * running story, whose next step or skip also takes the cut-in away.
 */
#include <gtest/gtest.h>

#include "app/common/BubbleEffect.h"
#include "app/common/CutInLayer.h"
#include "app/common/ui/UIButton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "tests/app/garden/DramaTestSupport.h"

namespace {

using app::CutInLayer;

// The garden scene's side of a cut-in: "RemoveCakeAnim" removes the current one.
class CutInHost : public app::MessageReceiver {
public:
    // Clearing current makes a repeated message harmless to the scene, though it is still
    // recorded, so the events list shows how often it came.
    void checkMessage(const std::string& message, const engine::Value&) override {
        if (message != "RemoveCakeAnim") return;
        events.push_back(message);
        if (current) current->removeFromParent();
        current = nullptr;
    }
    std::shared_ptr<CutInLayer> current;
    std::vector<std::string> events;
};

class CutInTest : public garden_test::DramaTest {
protected:
    void SetUp() override {
        DramaTest::SetUp();
        host = std::make_shared<CutInHost>();
        // Messages are addressed by this name; without the registration a finished cut-in would
        // stay on the scene.
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", host);
    }
    /// Shows the cut-in as the garden scene does: centred, at z 0 above what is already there.
    std::shared_ptr<CutInLayer> show(const std::string& name) {
        auto cutIn = CutInLayer::create(name, scene);
        // For an unknown name the host keeps the layer it had, because current is set only after a
        // successful create.
        if (!cutIn) return nullptr;
        const engine::Size size = director->getVisibleSize();
        cutIn->setPosition(size.width / 2.f, size.height / 2.f);
        scene->addChild(cutIn, 0);
        host->current = cutIn;
        return cutIn;
    }
    std::shared_ptr<CutInHost> host;
};

TEST_F(CutInTest, TheSelfEndingCutInsRemoveThemselvesThenCallTheirContinuation) {
    struct Case {
        const char* name;
        float endSec;
    } cases[] = {{"BubbleEffect", 11.5f}, {"AnimationEffect", 2.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->events.clear();
        auto cutIn = show(c.name);
        ASSERT_TRUE(cutIn);
        cutIn->setCallFunc([&] { host->events.push_back("continuation"); });
        // Looks 0.05 s before the end and again 0.05 s after it, for the bubbles at 11.45 s and
        // 11.55 s.
        advance(c.endSec - 0.05f);
        EXPECT_TRUE(host->events.empty());
        EXPECT_TRUE(cutIn->getParent());
        advance(0.1f);
        // The order matters: the layer is gone by the time the continuation runs, so a
        // continuation may show the next cut-in.
        EXPECT_EQ(host->events, (std::vector<std::string>{"RemoveCakeAnim", "continuation"}));
        EXPECT_FALSE(cutIn->getParent());
    }
}

TEST_F(CutInTest, TheBubblesFadeInOneAfterAnotherAndFlyOffTheScreen) {
    auto cutIn = show("BubbleEffect");
    auto first = cutIn->getBg()->getChildByName("bubble1");
    auto text = cutIn->getBg()->getChildByName("bubbleText1");
    ASSERT_TRUE(first && text);
    EXPECT_EQ(first->getOpacity(), 0);
    advance(1.2f);  // waits 0.2 s, fades in over 1 s
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(text->getOpacity(), 255);
    advance(4.5f + 0.2f);  // holds 4.5 s, then 0.2 s off to the left
    EXPECT_FLOAT_EQ(first->getPositionX(), -900.f);
    EXPECT_FLOAT_EQ(text->getPositionX(), -900.f);
    EXPECT_EQ(std::static_pointer_cast<engine::Label>(text)->getString(), "It's the end of the world!");
}

TEST_F(CutInTest, TheCakeRisesAndIsScaledDownOnAShortScreen) {
    auto cake = show("CakeAnimation");
    EXPECT_FLOAT_EQ(cake->getBg()->getScale(), 1.f);
    advance(1.f);
    EXPECT_FLOAT_EQ(cake->getBg()->getChildByName("cake")->getPositionY(), 325.f);
    advance(20.f);
    EXPECT_TRUE(cake->getParent());  // it does not end by itself
    cake->removeFromParent();

    director->setFrameSize({1334.f, 616.f});
    auto shortCake = show("CakeAnimation");
    // The scale is the height's share of 750, times 0.9: 616 / 750 * 0.9 is about 0.739, against 1
    // at the usual size.
    EXPECT_FLOAT_EQ(shortCake->getBg()->getScale(), 616.f / 750.f * 0.9f);
    EXPECT_FLOAT_EQ(shortCake->getBg()->getPositionY(), 80.f);
}

TEST_F(CutInTest, AnUnknownNameIsLoggedAndMakesNothing) {
    EXPECT_FALSE(show("FireworksEffect"));
    EXPECT_TRUE(log->contains("no cut-in named FireworksEffect"));
}

TEST_F(CutInTest, WhileACutInStandsTheMapAndTheHudGetNoTapButTheDialogueDoes) {
    int mapTaps = 0, hudTaps = 0;
    auto map = engine::Node::create();
    // Layers by depth: the map lies below at -1, while the button shares z 0 with the cake. The
    // cake is added later and so stands above the button.
    scene->addChild(map, -1);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++mapTaps;
        return true;
    };
    // Scene graph priority offers touches to the topmost node first, so a layer that swallows them
    // keeps them from this listener.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, map.get());
    auto hud = app::UIButton::create();
    hud->setNormalImage("#hud_btn.png");
    hud->setItemPosition(100.f, 100.f);
    hud->setTouchFunc([&](int, const std::shared_ptr<app::UIButtonItem>&) { ++hudTaps; });
    scene->addChild(hud, 0);

    auto cake = show("CakeAnimation");
    testing_support::tapPoint({667.f, 375.f});
    testing_support::tapPoint({100.f, 100.f});
    EXPECT_EQ(mapTaps, 0);
    EXPECT_EQ(hudTaps, 0);

    // The dialogue above the cake takes its taps, and its next step removes the cake.
    dramas().playStory("fixture");
    dramas().WriteAnimation();
    tapOn();
    EXPECT_EQ(dramas().getCurSId(), 2);
    EXPECT_FALSE(cake->getParent());
    EXPECT_EQ(mapTaps, 0);

    dramas().closeStory();
    // The same point as the first tap now reaches the map, which shows that the cut-in and the
    // dialogue had held the earlier taps back and not a listener that does not work.
    testing_support::tapPoint({667.f, 375.f});
    EXPECT_EQ(mapTaps, 1);
}

TEST_F(CutInTest, ASkipEndsAStandingCutIn) {
    dramas().playStory("five");
    auto bubbles = show("BubbleEffect");
    settle();
    overlay()->jumpCurrentTalk();
    EXPECT_FALSE(bubbles->getParent());
    // The skip sends the message once, and the bubbles go long before their own 11.5 s are over.
    EXPECT_EQ(host->events, (std::vector<std::string>{"RemoveCakeAnim"}));
}

}  // namespace
