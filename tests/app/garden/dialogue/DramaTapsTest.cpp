#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/common/ui/UIButton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "tests/app/garden/DramaTestSupport.h"
#include "velk/GameTracker.h"

namespace {

using garden_test::DramaTest;
using namespace garden_test;

// The five-step drama "five" started by a story that hides it after step 2 and shows it again;
// the story record adds the end barrier, checkpoint 6.
class DramaTapsTest : public DramaTest {
protected:
    void playHidingStory() {
        play({startDrama("five"), checkPoint(2), named("HideDrama"), wait(1), named("ShowDrama")});
    }
    /// A tap on the skip button, once the step has entered.
    void skip() {
        settle();
        ASSERT_TRUE(overlay()->getSkipButton()->isVisible());
        testing_support::tapNode(*overlay()->getSkipButton()->getMenuItem());
    }
    [[nodiscard]] bool hidden() { return overlay() && !overlay()->isDramaVisible(); }
    /// The card ids of the last "ShowQuestCard".
    std::vector<std::string> cards() {
        std::vector<std::string> ids;
        const engine::Value* last = sceneMessages->last("ShowQuestCard");
        if (!last) return ids;
        for (size_t i = 1; i <= last->get("card").length(); ++i)
            ids.push_back(last->get("card").get(static_cast<double>(i)).get("taskIcon").asString());
        return ids;
    }
};

TEST_F(DramaTapsTest, TapsAdvanceHideWhereTheStoryHidesAndTheStoryShowsTheNextStep) {
    playHidingStory();
    EXPECT_EQ(head(), "AddCheckPoint");
    tapOn();  // step 2: releases checkpoint 2, the story registers its hide
    EXPECT_EQ(shownStep(), 2);
    EXPECT_EQ(ear->released, (std::vector<int>{2}));
    EXPECT_EQ(head(), "HideDrama");
    EXPECT_TRUE(overlay()->hasPendingHide());
    tapOn();  // the hide: the whole exit (1.6 s), then hidden
    EXPECT_EQ(shownStep(), 2);
    advance(1.7f);
    EXPECT_TRUE(hidden());
    EXPECT_EQ(head(), "Wait");

    advance(1.f);  // after Wait, ShowDrama: step 3 with the first entrance again
    EXPECT_FALSE(hidden());
    EXPECT_EQ(shownStep(), 3);
    EXPECT_EQ(head(), "AddCheckPoint");
    EXPECT_GT(overlay()->getChildByName("root")->getChildByName("topBg")->getPositionY(), 750.f - 94.f);
    tapOn();
    tapOn();
    EXPECT_EQ(shownStep(), 5);
    tapOn();  // the end
    EXPECT_EQ(ear->released, (std::vector<int>{2, 6}));
    EXPECT_TRUE(storyEnded());
    settle();
    EXPECT_FALSE(overlay());
    EXPECT_EQ(cards(), (std::vector<std::string>{"card_2", "card_4", "card_5"}));
}

TEST_F(DramaTapsTest, ASkipOnTheFirstStepHidesAtOnceAndTheShowGoesOnAtTheNextStep) {
    playHidingStory();
    skip();
    EXPECT_EQ(ear->released, (std::vector<int>{2}));
    EXPECT_TRUE(overlay()->hasHideRequest());
    advance(1.7f);
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(overlay()->isSkipping());
    advance(1.f);
    EXPECT_EQ(shownStep(), 3);

    std::ifstream events(writable(velk::GameTracker::FILE_NAME));
    std::string line;
    int skips = 0;
    while (std::getline(events, line)) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("name", "") != "click_skip") continue;
        ++skips;
        EXPECT_EQ(event["number"], 400);
        EXPECT_EQ(event["params"], nlohmann::json::parse(R"({"type": 1, "dramaId": "five", "site": 13})"));
    }
    EXPECT_EQ(skips, 1);
}

TEST_F(DramaTapsTest, ASkipThatFindsTheEndMarkEndsTheDramaWithoutTheRemainingSteps) {
    playHidingStory();
    skip();
    settle();
    advance(1.f);  // shown again at step 3
    skip();
    EXPECT_EQ(ear->released, (std::vector<int>{2, 6}));
    EXPECT_TRUE(storyEnded());
    settle();
    EXPECT_FALSE(overlay());
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 2, 3, 6}));  // steps 4 and 5 were never requested
    EXPECT_EQ(cards(), (std::vector<std::string>{"card_2"}));  // collected by the first skip

    // Without cards collected before, the skipped steps' cards come after the exit.
    sceneMessages->messages.clear();
    play({startDrama("five")});
    skip();
    settle();
    EXPECT_EQ(cards(), (std::vector<std::string>{"card_2", "card_4", "card_5"}));
}

TEST_F(DramaTapsTest, ASkipWhileTheStoryIsBusyTakesItsHideAndPassesItsCheckPointOnceHidden) {
    play({startDrama("five"), wait(8), checkPoint(2), named("HideDrama"), wait(1), named("ShowDrama")});
    skip();
    EXPECT_EQ(storyList().size(), 5u);  // the HideDrama is gone
    EXPECT_TRUE(ear->released.empty());  // not before the overlay is hidden
    settle();
    EXPECT_TRUE(hidden());
    EXPECT_EQ(ear->released, (std::vector<int>{2}));
    EXPECT_EQ(storyList(), (std::vector<std::string>{"Wait", "Wait", "ShowDrama", "AddCheckPoint"}));
    advance(4.f);  // the story passes both
    EXPECT_FALSE(hidden());
    EXPECT_EQ(shownStep(), 3);
}

TEST_F(DramaTapsTest, ASkipWhileTheStoryWaitsAtItsHideHidesAtOnce) {
    playHidingStory();
    tapOn();  // step 2: the story waits at HideDrama
    skip();
    advance(1.7f);
    EXPECT_TRUE(hidden());
    EXPECT_EQ(head(), "Wait");
}

TEST_F(DramaTapsTest, ASkipOnTheLastStepWhileAHideIsPendingEndsTheDramaAndLetsTheStoryGoOn) {
    play({startDrama("five"), checkPoint(5), named("HideDrama"), named("Done")});
    for (int i = 0; i < 4; ++i) tapOn();
    EXPECT_EQ(shownStep(), 5);
    EXPECT_TRUE(overlay()->hasPendingHide());
    skip();
    settle();
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(storyEnded());
    EXPECT_EQ(ran().back(), "Done");
}

TEST_F(DramaTapsTest, ASkipThatReachesNoHideEndsTheSkipSoTapsAdvanceAgain) {
    // The walk stops at the next drama: this drama's end barrier (added last) is not reached.
    play({startDrama("five"), checkPoint(3), wait(60), startDrama("shared")});
    skip();
    EXPECT_EQ(ear->released, (std::vector<int>{3}));
    EXPECT_FALSE(overlay()->isSkipping());
    EXPECT_TRUE(overlay()->getSkipButton()->isEnabled());
    testing_support::tapPoint({667.f, 375.f});
    EXPECT_EQ(shownStep(), 4);
}

TEST_F(DramaTapsTest, TouchesDuringAnimationsOrWhileHiddenDoNothingAndNeverReachTheGarden) {
    int gardenTouches = 0;
    auto garden = engine::Node::create();
    scene->addChild(garden, -1);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gardenTouches > 0; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, garden.get());

    playHidingStory();
    advance(0.5f);
    testing_support::tapPoint({667.f, 375.f});  // entering
    EXPECT_EQ(shownStep(), 1);
    tapOn();
    tapOn();  // the hide's exit runs
    advance(0.5f);
    testing_support::tapPoint({667.f, 375.f});
    advance(1.2f);
    EXPECT_TRUE(hidden());
    testing_support::tapPoint({667.f, 375.f});  // hidden: claimed, nothing
    EXPECT_TRUE(hidden());
    EXPECT_EQ(shownStep(), 2);
    EXPECT_EQ(gardenTouches, 0);
}

}  // namespace
