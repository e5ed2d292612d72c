/*
 * Plays fixture dramas through the drama manager and checks the steps reported to the story, the
 * messages sent to the garden scene and the order of events around the exit. A drama starts
 * through playStory() or as an action of a story handed to play(). tapOn() lets 3 s pass before it
 * taps, so an entrance or a running exit is over by then. The tap after the last step begins the
 * exit; the cards, the callback and a waiting drama follow once its time has passed, which is why
 * settle() or advance() stands before those checks.
 */
#include <gtest/gtest.h>

#include "app/garden/dev/DramaPreview.h"
#include "engine/ui/RichText.h"
#include "tests/app/garden/DramaTestSupport.h"

namespace {

using garden_test::DramaTest;
using namespace garden_test;

class DramaMgrTest : public DramaTest {};

TEST_F(DramaMgrTest, AThreeStepDramaReportsEveryStepAndAnnouncesItsCardsAfterTheOverlayLeft) {
    int callbacks = 0;
    dramas().playStory("fixture", [&] { ++callbacks; });
    // Step 1 is reported inside playStory() itself: no time has passed yet.
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->getParent(), scene.get());
    EXPECT_EQ(overlay()->getLocalZOrder(), app::DramaMgr::DRAMA_LAYER_Z);

    tapOn();
    tapOn();
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sceneMessages->count("ExitDrama"), 0);
    // The third tap asks for step 4 of a three-step drama. That number is still reported, since a
    // story may wait at it, and "ExitDrama" goes out before the exit animation has run.
    tapOn();
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(sceneMessages->count("ExitDrama"), 1);

    // The whole exit: portraits and pieces 0.5 s, the talk bar 0.5 s, the bands 0.6 s.
    advance(1.5f);
    // The parts add up to 1.6 s. At 1.5 s the overlay must still stand, at 1.7 s it must be gone,
    // so the two checks close in on the moment of removal.
    EXPECT_TRUE(overlay());
    EXPECT_EQ(sceneMessages->count("ShowQuestCard"), 0);
    EXPECT_EQ(callbacks, 0);
    advance(0.2f);
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(scene->getChildByName(app::DramaLayer::NODE_NAME));
    EXPECT_EQ(callbacks, 1);
    ASSERT_EQ(sceneMessages->count("ShowQuestCard"), 1);
    const engine::Value& cards = sceneMessages->last("ShowQuestCard")->get("card");
    ASSERT_EQ(cards.length(), 2u);
    // Lists in engine::Value count from 1, so the two cards are members 1 and 2.
    EXPECT_EQ(cards.get(1).get("taskIcon").asString(), "quest_a");
    EXPECT_EQ(cards.get(2).get("taskIcon").asString(), "quest_b");
    EXPECT_EQ(dramas().getCurSId(), -1);
}

TEST_F(DramaMgrTest, ADramaWithoutCardsAnnouncesNone) {
    dramas().playStory("shared");
    // Three taps lead from step 1 to step 4, the fourth one ends the drama.
    for (int i = 0; i < 4; ++i) tapOn();
    settle();
    EXPECT_FALSE(overlay());
    EXPECT_EQ(sceneMessages->count("ShowQuestCard"), 0);
}

TEST_F(DramaMgrTest, AStartWhileADramaRunsBeginsRightAfterItsOverlayWasRemoved) {
    dramas().playStory("shared");
    int secondDone = 0;
    dramas().playStory("fixture", [&] { ++secondDone; });  // waits; its callback is not kept
    EXPECT_EQ(dramas().getNextDramaIds(), (std::vector<std::string>{"fixture"}));
    EXPECT_EQ(dramas().getDramaId(), "shared");
    for (int i = 0; i < 4; ++i) tapOn();
    // All of these belong to "shared": its steps 1 to 4 and the end at 5. The waiting drama
    // reports nothing before its own start.
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 2, 3, 4, 5}));
    settle();
    EXPECT_EQ(dramas().getDramaId(), "fixture");
    EXPECT_EQ(ear->heard.back(), 1);
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(dramas().getNextDramaIds().empty());
    for (int i = 0; i < 3; ++i) tapOn();
    settle();
    EXPECT_EQ(sceneMessages->count("ShowQuestCard"), 1);
    EXPECT_EQ(secondDone, 0);
}

TEST_F(DramaMgrTest, AThirdStartEndsTheRunningDramaThroughItsExitAndDropsTheWaitingOne) {
    // The story waits for the end of "shared" (4 steps): its barrier must not be left standing.
    play({startDrama("shared"), endCheckPoint(5), named("Done")});
    dramas().playStory("five");
    EXPECT_EQ(dramas().getNextDramaIds(), (std::vector<std::string>{"five"}));
    // No tap is made here: the third start alone sends the running drama into its exit, and "five"
    // loses its place without having been played.
    dramas().playStory("fixture");
    EXPECT_EQ(dramas().getNextDramaIds(), (std::vector<std::string>{"fixture"}));
    EXPECT_EQ(sceneMessages->count("ExitDrama"), 1);
    EXPECT_TRUE(storyEnded());  // the barrier went with the exit
    EXPECT_EQ(ran().back(), "Done");

    settle();
    EXPECT_EQ(dramas().getDramaId(), "fixture");
    EXPECT_EQ(dramas().getCurSId(), 1);
    EXPECT_EQ(ear->heard.back(), 1);
}

TEST_F(DramaMgrTest, AStartFromInsideTheExitWaitsForIt) {
    dramas().playStory("shared");
    for (int i = 0; i < 4; ++i) tapOn();  // leaving
    dramas().playStory("fixture");
    dramas().playStory("five");  // while leaving the waiting drama is replaced, the exit is not cut
    EXPECT_EQ(dramas().getNextDramaIds(), (std::vector<std::string>{"five"}));
    // The exit ends once and starts the drama that waits at that moment, so "fixture" is never
    // played.
    settle();
    EXPECT_EQ(dramas().getDramaId(), "five");
}

TEST_F(DramaMgrTest, TheCakeGoesAtTheNextStepRequestOnceAlsoWhenThatIsTheEnd) {
    dramas().playStory("gappy");  // two steps: the run stops at the gap
    EXPECT_EQ(dramas().getStepCount(), 2);
    // This only marks the cake for removal; the message waits for the next request of a step,
    // which also clears the mark.
    dramas().WriteAnimation();
    EXPECT_EQ(sceneMessages->count("RemoveCakeAnim"), 0);
    tapOn();
    EXPECT_EQ(sceneMessages->count("RemoveCakeAnim"), 1);
    EXPECT_FALSE(dramas().hasCakeAnim());
    dramas().WriteAnimation();
    // Step 3 of 2 is a request like the others, so the removal is sent although no further step is
    // shown.
    tapOn();  // the end
    EXPECT_EQ(sceneMessages->count("RemoveCakeAnim"), 2);
    EXPECT_EQ(sceneMessages->count("ExitDrama"), 1);
}

TEST_F(DramaMgrTest, LengthsFollowTheLaterChapterAndTheLeadingRunOfSteps) {
    EXPECT_EQ(dramas().getDramaLength("shared"), 4);  // chapter 4 over chapter 2 over chapter 1
    EXPECT_EQ(dramas().getDramaLength("gappy"), 2);
    EXPECT_EQ(dramas().getDramaLength("fixture"), 3);
    EXPECT_EQ(dramas().getDramaLength("empty"), 0);
    // An unknown id gives 0, the same as a known drama without steps, so callers cannot tell the
    // two apart by length.
    EXPECT_EQ(dramas().getDramaLength("no_such_drama"), 0);
}

TEST_F(DramaMgrTest, ADramaWithoutStepsShowsNothingCallsBackAndLetsTheStoryGoOn) {
    // The story's end barrier of a drama without steps stands at step 1.
    play({startDrama("empty"), checkPoint(1), named("Done")});
    // The end barrier stands one past the last step, here 0 + 1 = 1. Starting the empty drama has
    // to release it without a tap, or the story would wait forever.
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(storyEnded());
    int called = 0;
    dramas().playStory("no_such_drama", [&] { ++called; });
    // The callback runs before playStory() returns, as there is no exit to wait for.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(dramas().isRunning());
}

TEST_F(DramaMgrTest, WithoutADramaTableTheStartIsDroppedAndTheStoryGoesOn) {
    // Plugging an empty set takes the garden model away that SetUp() plugged, and the drama table
    // with it.
    game().plugSeams({});
    int called = 0;
    play({startDrama("fixture"), checkPoint(4), named("Done")});
    dramas().playStory("fixture", [&] { ++called; });
    // Unlike an unknown id in a loaded table, a missing table drops the start without calling
    // back.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(storyEnded());
    EXPECT_TRUE(log->contains("no drama table"));
}

TEST_F(DramaMgrTest, AnEndMarkerPastTheLastStepIsReleasedAtTheExitButNotTheNextDramasMarks) {
    play({startDrama("gappy"), endCheckPoint(7), startDrama("shared"), checkPoint(4), named("Done")});
    tapOn();
    tapOn();  // step 3 of 2: the end
    // No step of "gappy" reaches 7, so the exit reports it for the story's sake. The end at step 3
    // matched no checkpoint and is therefore heard but not released.
    EXPECT_EQ(ear->released, (std::vector<int>{7}));
    EXPECT_EQ(head(), "AddCheckPoint");  // waits at the second drama's own step 4
    settle();
    EXPECT_EQ(dramas().getDramaId(), "shared");
    // From step 1 to step 4, where the second drama's own checkpoint lets the story finish while
    // the drama is still on screen.
    for (int i = 0; i < 3; ++i) tapOn();
    EXPECT_EQ(ear->released, (std::vector<int>{7, 4}));
    EXPECT_EQ(ran().back(), "Done");
    EXPECT_TRUE(storyEnded());
}

TEST_F(DramaMgrTest, ADramaWhoseSceneWentIsForgottenAndTheNextStartPlaysAtOnce) {
    dramas().playStory("fixture");
    auto next = engine::Scene::create();
    director->replaceScene(next);
    // The director changes scenes in its step, not in replaceScene(); without this the old scene
    // would still be running.
    director->step(0.f);
    ASSERT_EQ(director->getRunningScene(), next);
    dramas().playStory("shared");
    // The first drama never went through its exit. Were it still taken as running, "shared" would
    // wait for an end that cannot come.
    EXPECT_EQ(dramas().getDramaId(), "shared");
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->getParent(), next.get());
    EXPECT_TRUE(dramas().getNextDramaIds().empty());
}

TEST_F(DramaMgrTest, ThePreviewPlaysTheFixtureDramaOverAndOver) {
    EXPECT_FALSE(app::showDramaPreview("no/such/folder"));
    app::utils::setLanguage("zh");  // what the game holds before the start chooses
    ASSERT_TRUE(app::showDramaPreview(std::string(TEST_FIXTURES_DIR) + "/garden/drama"));
    director->step(0.f);
    auto running = director->getRunningScene();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->getName(), "DramaPreview");
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->getParent(), running.get());
    // A rich text label holds its line in pieces, so they are joined before the search.
    std::string line;
    if (auto label = overlay()->getTalkLabel())
        for (const auto& element : label->getElements())
            if (auto text = std::dynamic_pointer_cast<engine::RichElementText>(element)) line += text->getText();
    EXPECT_NE(line.find("Welcome back"), std::string::npos) << "the chosen language's line, not: " << line;
    // Three taps end the three steps; the callback at the end of the exit then starts the same
    // drama again.
    for (int i = 0; i < 3; ++i) tapOn();
    settle();
    EXPECT_EQ(dramas().getDramaId(), "fixture");
    EXPECT_EQ(dramas().getCurSId(), 1);  // again from its first step
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(overlay()->isRunning());
    // The cards are the ended drama's, not those of the one its callback started.
    EXPECT_EQ(dramas().cardData().size(), 1u);
}

TEST_F(DramaMgrTest, WhileDramasAreIgnoredAStepDropsTheStorysCheckpointsAndTheNextStartHearsThemAgain) {
    EXPECT_EQ(dramas().getNextUnTalkId(), 1);  // no drama runs
    play({startDrama("five"), checkPoint(2), wait(1), checkPoint(4)});
    EXPECT_EQ(dramas().getNextUnTalkId(), 6);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_EQ(head(), "AddCheckPoint");

    dramas().setIgnoreDrama(true);
    tapOn();  // step 2 sends "IgnoreDrama" in place of its checkpoint
    EXPECT_EQ(shownStep(), 2);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    // The story passed the checkpoint at its head and dropped the others, its end barrier too.
    EXPECT_EQ(storyList(), (std::vector<std::string>{"Wait"}));
    // Just the one-second wait is left, so the story ends by time alone with the drama still at
    // step 2.
    advance(1.f);
    EXPECT_TRUE(storyEnded());

    dramas().closeStory();
    dramas().playStory("fixture");
    // The new start has switched ignoring off, so its step 1 is heard: the second 1 in the list
    // below.
    EXPECT_FALSE(dramas().isIgnoreDrama());
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 1}));
}

}  // namespace
