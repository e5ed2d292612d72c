/*
 * Plays the fixture dramas "fixture", "letter" and "odd" on the overlay and checks what stands on
 * the stage at chosen moments of the game clock. Playing a story puts up the overlay, taps move it
 * from step to step, and the tests then look up bands, portraits, pieces and talk label by node
 * name. Checks in the middle of a slide use short advances, while settle() comes before checks of
 * a finished step. One test calls the talk markup function directly, without an overlay.
 */
#include <gtest/gtest.h>

#include "app/common/ui/UIButton.h"
#include "app/data/UserData.h"
#include "app/garden/dialogue/DramaTalkText.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/ui/RichText.h"
#include "tests/app/garden/DramaTestSupport.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"

namespace {

using garden_test::DramaTest;

// Lookups into the overlay's node tree. They search anew on every call and so follow what a step
// rebuilds, but view(), piece(), portrait() and talkText() need an overlay that is still up.
class DramaLayerTest : public DramaTest {
protected:
    engine::Node::Ptr view(const std::string& name) {
        return overlay()->getChildByName("root")->getChildByName(name);
    }
    // The slot "left" has its piece in the holder "scene_left", apart from the portrait slot
    // "left". Null when the holder is missing or stands empty.
    engine::Node::Ptr piece(const std::string& slot) {
        auto holder = view("scene_" + slot);
        return holder ? holder->getChildByName("piece") : nullptr;
    }
    // Takes the slot's last child, the one added or ordered last. Null for an empty slot or a
    // child that is not a skeleton.
    std::shared_ptr<velk::SkeletonNode> portrait(const std::string& slot) {
        const auto& children = view(slot)->getChildren();
        return children.empty() ? nullptr : std::dynamic_pointer_cast<velk::SkeletonNode>(children.back());
    }
    /// The texts of the talk label's elements, joined.
    std::string talkText() {
        std::string out;
        auto label = overlay()->getTalkLabel();
        // A step without text has no label, which reads as an empty string.
        if (!label) return out;
        for (const auto& element : label->getElements())
            if (auto text = std::dynamic_pointer_cast<engine::RichElementText>(element)) out += text->getText();
        return out;
    }
    // Counts only records of a started effect with this id, so other kinds of record for the same
    // sound do not add to it.
    int soundsPlayed(const std::string& id) {
        int n = 0;
        for (const auto& record : velk::SoundPlayer::getInstance()->getRecord())
            n += record.kind == velk::SoundPlayer::RecordKind::EffectStarted && record.id == id;
        return n;
    }
};

TEST_F(DramaLayerTest, TheFirstEntranceSlidesBandsThenTalkBarThenPortraitsByGroupThenShowsTheText) {
    dramas().playStory("fixture");  // left enters in group 2, right in group 1
    auto top = view("topBg"), talk = view("talkBg"), left = view("left"), right = view("right");
    // The upper band rests at 656 and begins above it. The portrait slots begin 680 outside their
    // resting places: left at -680 instead of 0, right at 2014 instead of 1334.
    const float topY = 750.f - 94.f;
    EXPECT_GT(top->getPositionY(), topY);
    EXPECT_FLOAT_EQ(left->getPositionX(), -680.f);
    EXPECT_FLOAT_EQ(right->getPositionX(), 1334.f + 680.f);
    EXPECT_FALSE(overlay()->isTouchEnable());
    EXPECT_FALSE(overlay()->getSkipButton()->isVisible());

    // The checks fall at 0.6, 1.1, 1.6 and 2.1 s. Each finds one slide finished and, until the
    // last, the next one hardly begun, which proves the order and not just the final places.
    advance(0.6f);  // the bands are in
    EXPECT_NEAR(top->getPositionY(), topY, 0.5f);
    EXPECT_LT(talk->getPositionY(), 17.f - 1.f);
    advance(0.5f);  // the talk bar is in
    EXPECT_NEAR(talk->getPositionY(), 17.f, 0.5f);
    EXPECT_NEAR(right->getPositionX(), 1334.f + 680.f, 0.5f);
    advance(0.5f);  // group 1: right
    EXPECT_NEAR(right->getPositionX(), 1334.f, 0.5f);
    EXPECT_NEAR(left->getPositionX(), -680.f, 0.5f);
    advance(0.5f);  // group 2: left
    EXPECT_NEAR(left->getPositionX(), 0.f, 0.5f);
    // 2.28 s, and then 2.32 s below, close in on the moment the text appears from both sides.
    advance(0.18f);
    EXPECT_FALSE(overlay()->getSkipButton()->isVisible());
    EXPECT_FALSE(overlay()->getTalkLabel()->isVisible());
    testing_support::tapPoint({667.f, 375.f});  // a tap during the entrance does nothing
    // Still step 1, so the tap was dropped and not kept for later.
    EXPECT_EQ(dramas().getCurSId(), 1);
    advance(0.04f);  // 0.2 s after the last slide
    EXPECT_TRUE(overlay()->getSkipButton()->isVisible());
    EXPECT_TRUE(overlay()->getTalkLabel()->isVisible());
    EXPECT_TRUE(view("talkBg")->getChildByName("nextIcon")->isVisible());
    EXPECT_TRUE(overlay()->isTouchEnable());
    // The lit speaker shows its name plate with the bird whose talk skeleton it is.
    auto plate = view("talkBg")->getChildByName("leftPlate");
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->isVisible());
    EXPECT_EQ(std::static_pointer_cast<engine::Label>(plate->getChildByName("name"))->getString(), "Lily");
    EXPECT_FALSE(view("talkBg")->getChildByName("rightPlate")->isVisible());
    EXPECT_EQ(sceneMessages->last("BirdDramaTalkStart")->get("birdId").asString(), "lily");
}

TEST_F(DramaLayerTest, APortraitWithoutEntranceIsRebuiltInPlaceAndAMarkedOneLeavesBeforeTheNextStep) {
    dramas().playStory("fixture");
    settle();
    // Holding the old portrait keeps it alive, so a new one cannot get the same address and the
    // comparison below is reliable.
    auto before = portrait("left");
    tapOn();  // step 2: left has enter 0
    settle();
    EXPECT_NE(portrait("left"), before);
    EXPECT_FLOAT_EQ(view("left")->getPositionX(), 0.f);

    // Step 2's right portrait is marked to leave: step 3 waits for its slide out.
    testing_support::tapPoint({667.f, 375.f});
    // About halfway through the exit: the slot is on its way out from 1334, and step 3 has not
    // touched the talk bar yet.
    advance(0.25f);
    EXPECT_GT(view("right")->getPositionX(), 1334.f + 10.f);
    EXPECT_EQ(overlay()->getTalkLabel()->getParent(), view("talkBg").get());
    EXPECT_NE(talkText().find("Your shop"), std::string::npos);  // still step 2's text
    // 0.55 s after the tap the exit is over. The slot is back at its resting place with the
    // portrait hidden, so the position alone would not show that the portrait has left.
    advance(0.3f);
    EXPECT_FLOAT_EQ(view("right")->getPositionX(), 1334.f);
    EXPECT_FALSE(portrait("right")->isVisible());
    EXPECT_NE(talkText().find("get to work"), std::string::npos);
}

TEST_F(DramaLayerTest, APropSoundsOnceWithItsDelayAfterItsSlideStarts) {
    ASSERT_TRUE(velk::SoundPlayer::getInstance()->init(
        R"({"audio": {"ring": ["effect", 1, 0, "", 0.1, 0, 0, "ring.wav,"]}})", false, false));
    dramas().playStory("fixture");
    tapOn();
    tapOn();  // step 3: step 2's right portrait leaves (0.5 s), then the telephone enters
    advance(0.6f);
    auto telephone = std::dynamic_pointer_cast<velk::SkeletonNode>(piece("right"));
    ASSERT_TRUE(telephone);
    EXPECT_FALSE(telephone->getCurrent(0));  // its animation waits for the end of its slide
    // 0.98 s of advances in all, and 1.02 s after the next one. The sound is due between them: 0.5
    // s for the exit and about as much again from the start of the telephone's slide.
    advance(0.38f);
    EXPECT_EQ(soundsPlayed("ring"), 0);
    advance(0.04f);
    EXPECT_EQ(soundsPlayed("ring"), 1);
    // Lets the slide end and the animation start, neither of which may play the sound a second
    // time.
    settle();
    EXPECT_EQ(soundsPlayed("ring"), 1);
    EXPECT_FLOAT_EQ(view("scene_right")->getPositionX(), 1334.f);
    EXPECT_FLOAT_EQ(telephone->getTimeScale(), 2.f);
    ASSERT_TRUE(telephone->getCurrent(0));
    EXPECT_EQ(telephone->getCurrent(0)->getAnimationName(), "telephone");
}

TEST_F(DramaLayerTest, TheSideWithoutASpeakerDrawsItsBackgroundBackAndItsPortraitsDimmed) {
    dramas().playStory("letter");
    tapOn();  // step 2: only right2 is lit
    settle();
    // Nobody on the left speaks, so its piece is drawn 30 back, while right2 being lit keeps the
    // right piece at 0.
    EXPECT_FLOAT_EQ(piece("left")->getPositionX(), -30.f);
    EXPECT_FLOAT_EQ(piece("right")->getPositionX(), 0.f);
    EXPECT_EQ(view("right2")->getLocalZOrder(), app::DramaLayer::ActorSZ);
    EXPECT_EQ(view("left")->getLocalZOrder(), app::DramaLayer::ActorHZ);
    // An unlit portrait is shrunk to 0.95 and tinted grey, and the lit one stays at full size. The
    // z orders above also put the speaker in front.
    EXPECT_FLOAT_EQ(portrait("left")->getScale(), 0.95f);
    EXPECT_EQ(portrait("left")->getColor(), (engine::Color3B{180, 180, 180}));
    EXPECT_FLOAT_EQ(portrait("right2")->getScale(), 1.f);
    // Above the upper band (105) and the skip button, below the lower band and the talk bar.
    EXPECT_GT(app::DramaLayer::ActorSZ, app::DramaLayer::TopBgZ);
    EXPECT_LT(app::DramaLayer::ActorSZ, app::DramaLayer::BottomBgZ);
    // A step without text shows the talk bar and no label.
    EXPECT_TRUE(view("talkBg")->isVisible());
    EXPECT_FALSE(overlay()->getTalkLabel());
}

TEST_F(DramaLayerTest, ALetterIsWrittenOnTheMidPieceWithoutBandsAndTalkBar) {
    dramas().playStory("letter");
    settle();
    EXPECT_FALSE(view("topBg")->isVisible());
    EXPECT_FALSE(view("talkBg")->isVisible());
    auto paper = piece("mid");
    ASSERT_TRUE(paper);
    EXPECT_FLOAT_EQ(paper->getScale(), 1.f);  // an image without flip
    auto letter = paper->getChildByName("letterLabel");
    ASSERT_TRUE(letter);
    // The label is a child of the paper, so its position is in the paper's own coordinates and it
    // moves along with it.
    EXPECT_EQ(letter->getPosition(), (engine::Vec2{500.f, 200.f}));
    EXPECT_EQ(letter->getContentSize(), (engine::Size{900.f, 460.f}));
    EXPECT_TRUE(letter->isVisible());
}

TEST_F(DramaLayerTest, ShopNamesAreColouredAndAPlayersMarkupShowsAsText) {
    // The name holds a font tag and an ampersand, which must come through as plain characters and
    // not colour the text red.
    app::UserData::getInstance().setShopName("<font color='#ff0000'>Evil</font> & co");
    dramas().playStory("fixture");
    tapOn();  // step 2 holds %sshopname
    settle();
    // Without this flag the test would also pass if no element held the name, since the loop would
    // then check nothing.
    bool found = false;
    for (const auto& element : overlay()->getTalkLabel()->getElements()) {
        auto text = std::dynamic_pointer_cast<engine::RichElementText>(element);
        if (!text || text->getText().find("Evil") == std::string::npos) continue;
        found = true;
        // The space in front is not part of the name. The markup puts it there when it sets the
        // name in its own colour.
        EXPECT_EQ(text->getText(), " <font color='#ff0000'>Evil</font> & co");
        EXPECT_EQ(text->getColor(), (engine::Color3B{0x1a, 0x7d, 0xba}));
        EXPECT_FLOAT_EQ(text->getFontSize(), 29.f);
    }
    EXPECT_TRUE(found);
}

TEST_F(DramaLayerTest, TalkTextMarkup) {
    // The second bird's colour would end the attribute and the tag if it were copied into the
    // markup, so its tag has to stay in the text as written.
    const app::GardenJson birds = app::GardenJson::parse(
        R"({"lily": {"font_tag": "lily", "font_color": "#AA3366"}, "bad": {"font_tag": "x", "font_color": "'/>"}})");
    // The opening tag that plain talk text gets. A text that brings its own font tag is left as it
    // is, as the second case shows.
    const std::string text = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#4F1207'>";
    const std::string name = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#1a7dba'> ";
    // A name closes the running text tag, stands in its own tag and opens the text tag again,
    // which leaves empty runs when the name begins or ends the line. The shop name's angle
    // brackets are escaped. The pig's name is itself the shop placeholder and must stay so: a name
    // that has been put in is not searched again.
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"Hello", text + "Hello</font>"},
        {"<font face='a.ttf'>Own</font>", "<font face='a.ttf'>Own</font>"},
        {"a<C1>b<#C1>c<C1>d<C#1>", text + "a<font color='#436802'> b</font>c<font color='#436802'> d</font></font>"},
        {"<lily>Hi<#lily>", text + "<font color='#AA3366'> Hi</font> </font>"},
        {"<x>keeps<#x>", text + "<x>keeps<#x></font>"},  // a colour that is not one is not used
        {"%sshopname!", text + "</font>" + name + "My &lt;b&gt;</font>" + text + "!</font>"},
        {"%spigname", text + "</font>" + name + "%sshopname</font>" + text + "</font>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(app::handleTalkText(c.in, birds, "My <b>", "%sshopname"), c.out);
    }
    // Called without birds and names, it shows question marks in place of the shop name.
    EXPECT_NE(app::handleTalkText("%sshopname").find("???"), std::string::npos);  // unnamed
}

TEST_F(DramaLayerTest, TheWholeExitCalledTwiceCallsTheSecondBackAtOnce) {
    dramas().playStory("fixture");
    settle();
    int first = 0, second = 0;
    overlay()->exitTalkStory([&] { ++first; });
    advance(0.3f);
    overlay()->exitTalkStory([&] { ++second; });
    // The first exit is still running after 0.3 s. The second caller is answered at once and does
    // not take the first one's place, whose callback waits for the end of the slides.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    settle();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(view("talkBg")->isVisible());
    EXPECT_FALSE(view("topBg")->isVisible());
    EXPECT_FALSE(portrait("left")->isVisible());
}

TEST_F(DramaLayerTest, OddRecordsOfADramaFileShowWhatTheyCanAndTheDialogueGoesOn) {
    // Marks far out of range, a flag given as text, an unknown piece type, a text that is a number.
    dramas().playStory("odd");
    settle();
    EXPECT_TRUE(overlay()->isTouchEnable());
    EXPECT_FLOAT_EQ(view("left")->getPositionX(), 0.f);  // entered
    EXPECT_EQ(view("left")->getLocalZOrder(), app::DramaLayer::ActorHZ);  // "1" is not the flag 1
    // The piece's scale ends at 10, however far out the record's mark lies.
    EXPECT_FLOAT_EQ(piece("left")->getScale(), 10.f);
    EXPECT_TRUE(view("scene_right")->isVisible());  // an unknown type: the slot stands empty
    EXPECT_FALSE(piece("right"));
    EXPECT_FALSE(overlay()->getTalkLabel());
    // One tap ends this drama, and the overlay is taken down with it.
    tapOn();
    settle();
    EXPECT_FALSE(overlay());
}

TEST_F(DramaLayerTest, WithoutSwallowingTouchesReachTheGardenAndStillAdvance) {
    int gardenTouches = 0;
    auto garden = engine::Node::create();
    // Order -1 puts the node below the overlay, so the overlay gets each touch first and decides
    // whether the garden sees it.
    scene->addChild(garden, -1);
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and, as the count is then above zero, always claims it.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gardenTouches > 0; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, garden.get());

    dramas().playStory("fixture");
    tapOn();
    EXPECT_EQ(gardenTouches, 0);
    EXPECT_TRUE(overlay()->isSwallowEnable());
    overlay()->setSwallowEnable(false);
    tapOn();
    EXPECT_EQ(gardenTouches, 1);
    // Step 3 after two taps: the first was swallowed and the second also reached the garden, yet
    // both moved the dialogue on.
    EXPECT_EQ(shownStep(), 3);
}

TEST_F(DramaLayerTest, TheTutorialHandTapsAboveTheTalkBar) {
    dramas().playStory("fixture");
    auto hand = std::dynamic_pointer_cast<velk::SkeletonNode>(overlay()->createAnimation({300.f, 200.f}));
    ASSERT_TRUE(hand);
    // The hand hangs on the root and not on the talk bar, so its z order is compared directly with
    // the bar's.
    EXPECT_EQ(hand->getParent(), overlay()->getChildByName("root").get());
    EXPECT_GT(hand->getLocalZOrder(), app::DramaLayer::TalkBgZ);
    EXPECT_EQ(hand->getPosition(), (engine::Vec2{300.f, 200.f}));
    auto run = hand->getCurrent(0);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->getAnimationName(), "run");
    EXPECT_TRUE(run->isLoop());
}

}  // namespace
