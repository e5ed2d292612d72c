// The story-facing operations of the garden, each driven on its own against a
// fixture stage, a garden model of the fixture chapters and a fake server.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/UnknownErrorBox.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/GardenManager.h"
#include "app/garden/scene/GardenSceneStoryOps.h"
#include "app/garden/scene/GardenStoryStage.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/language/Language.h"
#include "engine/io/HttpClient.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "velk/GameConfig.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"

namespace {

using app::GardenSceneStoryOps;
using engine::Value;

class FakeStage : public app::GardenStoryStage {
public:
    // The scene and the content stay empty until SetUp fills them in; the other three are plain
    // nodes whose visibility the tests read.
    engine::Node::Ptr scene, content, ui = engine::Node::create(), hud = engine::Node::create(),
                                       friends = engine::Node::create();
    bool scrollTouch = true;

    engine::Node::Ptr sceneNode() override { return scene; }
    engine::Node::Ptr uiLayer() override { return ui; }
    engine::Node::Ptr mapUi() override { return hud; }
    engine::Node::Ptr friendsStrip() override { return friends; }
    engine::Node::Ptr scrollContent() override { return content; }
    [[nodiscard]] bool isScrollTouchEnabled() const override { return scrollTouch; }
    void setScrollTouchEnabled(bool enabled) override { scrollTouch = enabled; }
    // Map points pass through unchanged, so a test can give world positions directly.
    [[nodiscard]] engine::Vec2 mapPointToWorld(const engine::Vec2& p) const override { return p; }
    // Every name but CakeAnimation gives no node, which is how the unknown cut-in is tested. The
    // completion callback is dropped, so a story that goes on was moved by the operations
    // themselves.
    engine::Node::Ptr createCutIn(const std::string& name, std::function<void()>) override {
        return name == "CakeAnimation" ? engine::Node::create() : nullptr;
    }
    void raiseCakeFlag() override { ++cakeFlags; }
    // Notes what was asked and hands back a start function. The started count grows when the
    // caller runs that function, which tells a flight that was merely prepared from one set going.
    Flight createResourceFlying(const engine::Vec2& target, const std::string& kind, int count, std::function<void()>,
                                std::function<void()>) override {
        flights.push_back({target, kind, count});
        return {engine::Node::create(), [this] { ++flightsStarted; }};
    }
    struct FlightAsked {
        engine::Vec2 target;
        std::string kind;
        int count;
    };
    std::vector<FlightAsked> flights;
    int flightsStarted = 0, cakeFlags = 0;
};

class GardenSceneStoryOpsTest : public garden_test::GardenMapTest {
protected:
    void SetUp() override {
        GardenMapTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        // The fixture folders go to the front of the search path before the model loads its
        // chapters and the map is built.
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/model", true);
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/design", true);
        app::utils::setLanguage("en");
        server = std::make_shared<testing_support::FakeGameServer>();
        garden = std::make_shared<app::GardenManager>();
        // The server and the model are plugged in before init, so whatever looks them up through
        // the game finds these two.
        game().plugSeams({.gameServer = server, .gardenModel = garden});
        garden->init();
        garden->loadLocalSave();
        host->openChapter = 1;
        buildMap();
        elements()->setHost(nullptr);  // the world's own host: the real characters
        stage.scene = scene;
        stage.content = view->getContainer();
        ops = std::make_unique<GardenSceneStoryOps>(stage);
    }
    void TearDown() override {
        ops.reset();
        // The override is static and would outlive the test: one that forced the network off would
        // leave the following tests offline.
        engine::HttpClient::setReachabilityOverride(std::nullopt);
        GardenMapTest::TearDown();
    }
    [[nodiscard]] int shown(const std::string& id) const { return garden->birds()[id]["show"].get<int>(); }
    /// The name entry on the scene, a name typed and OK tapped.
    void enterName(const std::string& name) {
        // The entry is found by its module name on the scene, so a test that opens a second one
        // has to remove the first beforehand.
        auto panel = std::dynamic_pointer_cast<app::InputNamePanel>(scene->getChildByName(app::InputNamePanel::MODULE));
        ASSERT_TRUE(panel);
        advance(0.3f);
        panel->getField()->setText(name);
        // Follows the order of real typing: the text is in the field, editing ends, then OK reads
        // it. The waits before and after give the entry time to open and to close.
        panel->onEditingEnded();
        panel->onOk();
        advance(1.f);
    }
    [[nodiscard]] bool nameEntryOpen() const {
        // An entry that is closing may still hang on the scene, so isClose counts as well as its
        // presence.
        auto panel = scene->getChildByName(app::InputNamePanel::MODULE);
        return panel && !std::static_pointer_cast<app::InputNamePanel>(panel)->isClose;
    }

    FakeStage stage;
    std::shared_ptr<testing_support::FakeGameServer> server;
    std::shared_ptr<app::GardenManager> garden;
    std::unique_ptr<GardenSceneStoryOps> ops;
};

TEST_F(GardenSceneStoryOpsTest, CharactersComeAndGoWithTheirRecords) {
    // The record has to say hidden first, since adding a character already shown does nothing, as
    // the second call below proves.
    garden->birds()["reza"]["show"] = 0;  // not on the map yet
    ops->addBird("reza");
    auto reza = elements()->getElement("reza");
    ASSERT_TRUE(reza);
    EXPECT_EQ(shown("reza"), 1);
    auto character = std::dynamic_pointer_cast<app::BirdBase>(reza);
    ASSERT_TRUE(character);
    EXPECT_EQ(character->getSpine()->getPosition(), app::mapcoords::mapToNode({10, 20}));
    auto bubble = character->getTalkBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->getParent(), stage.content.get());
    EXPECT_EQ(bubble->getLocalZOrder(), GardenSceneStoryOps::TALK_BUBBLE_Z);
    // Read back from the store, not from the model in memory, so this shows that the change was
    // written.
    EXPECT_EQ(app::GardenManager::loadBirdDataFromDB()["reza"]["show"].get<int>(), 1);  // saved
    ops->addBird("reza");  // already shown: nothing new
    EXPECT_EQ(elements()->getElement("reza"), reza);

    // Removal has two stages. The character is hidden, its record cleared and its controller and
    // bubble dropped at once, but the element itself leaves after 0.1 s: it is there at 0.05 s and
    // gone at 0.11 s.
    ops->removeBird("reza");
    EXPECT_FALSE(reza->isVisible());
    EXPECT_EQ(shown("reza"), 0);
    EXPECT_FALSE(character->getStateController());
    EXPECT_FALSE(bubble->getParent());
    advance(0.05f);
    EXPECT_TRUE(elements()->getElement("reza"));
    advance(0.06f);
    EXPECT_FALSE(elements()->getElement("reza"));

    // Removed and added again at once: exactly one stays, the new one.
    ops->addBird("reza");
    // The first character's delayed removal is still pending when its successor arrives under the
    // same name. It has to take out that one object; going by name, it could remove the new one.
    ops->removeBird("reza");
    ops->addBird("reza");
    auto again = elements()->getElement("reza");
    advance(0.2f);
    int named = 0;
    // Counts over the whole list, because a lookup by name returns one element and would hide a
    // leftover twin.
    for (const auto& child : elements()->getAllElement()) named += child->getName() == "reza";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(elements()->getElement("reza"), again);
    EXPECT_TRUE(again->isVisible());

    // The flag arrives as the text "false", which has to count as false and not as a filled
    // string.
    ops->setRoleVisible("reza", [] {
        Value v = Value::table();
        v.set("visible", "false");
        return v;
    }());
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(app::GardenManager::loadBirdDataFromDB()["reza"]["show"].get<int>(), 0);
    // Names that are not on the map are passed over without an error.
    ops->removeBird("nobody");
    ops->setRoleVisible("nobody", Value::table());
}

TEST_F(GardenSceneStoryOpsTest, BuildingOnInACompletionStoryMakesOnlyTheChosenOption) {
    ops->toBuildInStory({"e_bench_a"});  // no story runs: nothing
    EXPECT_FALSE(elements()->getElement("e_bench_a"));

    auto* story = app::BirdActionManager::getInstance();
    story->questId = "ch1_e";
    story->storyState = "complete";
    // Choice 2 stands for the b variants: of the five ids listed below, just e_bench_b and its
    // flowers are built. Both carry the quest and the step name step_complete_2, which ends in the
    // same number.
    story->selectSkinId = 2;
    ops->toBuildInStory({"e_bench_a", "e_bench_a_flowers", "e_bench_b", "e_bench_b_flowers", "e_bench_c"});
    EXPECT_FALSE(elements()->getElement("e_bench_a"));
    EXPECT_FALSE(elements()->getElement("e_bench_c"));
    for (const char* id : {"e_bench_b", "e_bench_b_flowers"}) {
        auto bench = std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement(id));
        ASSERT_TRUE(bench) << id;
        ASSERT_TRUE(bench->getQuestInfo()) << id;
        EXPECT_EQ(bench->getQuestInfo()->questId, "ch1_e");
        EXPECT_EQ(bench->getQuestInfo()->step, "step_complete_2");
    }

    story->storyState = "init";  // an opening story builds whatever it lists
    ops->toBuildInStory({"e_old_bench"});
    EXPECT_TRUE(elements()->getElement("e_old_bench"));
    // An id with no element on the map is skipped, and the rest of the list is still removed.
    ops->toRemoveInStory({"e_old_bench", "e_nothing"});
    EXPECT_FALSE(elements()->getElement("e_old_bench"));
}

TEST_F(GardenSceneStoryOpsTest, TheDarkeningBlocksTouchesForItsWholeLength) {
    ops->shadyGradient(1);
    auto shade = scene->getChildByName("shadyGradient");
    ASSERT_TRUE(shade);
    EXPECT_EQ(shade->getLocalZOrder(), GardenSceneStoryOps::DARKEN_Z);
    advance(1.f);
    EXPECT_EQ(shade->getOpacity(), 120);
    // The tap helper returns true when something takes the touch, and here that is the shade.
    EXPECT_TRUE(testing_support::tapPoint({600, 300}));  // swallowed by the shade
    // The shade lasts 3 s in all: it still stands at 2.95 s and is gone at 3.05 s.
    advance(1.95f);
    EXPECT_TRUE(scene->getChildByName("shadyGradient"));
    advance(0.1f);
    EXPECT_FALSE(scene->getChildByName("shadyGradient"));
}

TEST_F(GardenSceneStoryOpsTest, TheNarrationCompletesOnceBySkipOrAtOnceForTheOpening) {
    int done = 0;
    Value opening = Value::table();
    // With the opening's names the callback runs inside the call itself and no layer is made.
    opening.set("spineName", "aside_opening");
    opening.set("spineAni", "aside_opening_animation");
    ops->setAsideSpine(opening, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(scene->getChildByName("asideSpine"));

    Value part = Value::table();
    part.set("spineName", "aside_part1");
    part.set("spineAni", "play");
    ops->setAsideSpine(part, [&] { ++done; });
    auto layer = scene->getChildByName("asideSpine");
    ASSERT_TRUE(layer);
    auto skip = std::dynamic_pointer_cast<app::UIButton>(layer->getChildByName("skip"));
    ASSERT_TRUE(skip);
    // At 0.3 s the animation, which runs 0.5 s, is still playing, so the completion that follows
    // comes from the skip button.
    advance(0.3f);
    ASSERT_TRUE(skip->activate());
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(scene->getChildByName("asideSpine"));
    // Goes well past the animation's natural end; a second completion here would move the story on
    // twice.
    advance(2.f);  // the animation's end no longer counts
    EXPECT_EQ(done, 2);

    ops->setAsideSpine(part, [&] { ++done; });
    advance(0.6f);  // a skeleton without data plays 1 s at twice the speed
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(scene->getChildByName("asideSpine"));
}

TEST_F(GardenSceneStoryOpsTest, AShopNameGoesOnOfflineAndIsCheckedOnceTheServerAnswers) {
    int storyWent = 0;
    // Offline, the name is accepted at once: the story goes on, the command waits in the sync
    // queue and the name is kept under a key for a later check.
    engine::HttpClient::setReachabilityOverride(false);
    ops->updateShopName([&] { ++storyWent; });
    enterName("Rosa");
    EXPECT_EQ(storyWent, 1);
    EXPECT_FALSE(nameEntryOpen());
    EXPECT_EQ(app::UserData::getInstance().getShopName(), "Rosa");
    ASSERT_EQ(app::UserData::getInstance().getSyncCommands().length(), 1u);
    // The queue is numbered from 1, so 1.0 fetches its first command.
    auto queued = app::SyncCommand::fromValue(app::UserData::getInstance().getSyncCommands().get(1.0));
    EXPECT_EQ(queued.commandNames(), std::vector<std::string>{"User/UpdateExtraSimpleInfo"});

    // Back online at the next garden entry: the server refuses the kept name.
    engine::HttpClient::setReachabilityOverride(true);
    std::vector<std::string> sent;
    // Captured by reference, so changing it later changes the server's next reply: 1 accepts, and
    // any other value refuses with that code.
    double answer = 50004;
    server->onSendQueueableCommand = [&](const app::SyncCommand& command, app::ServerReply ok, app::ServerReply refused,
                                         app::ServerReply) {
        // Collects the third member of each action, which holds the name, so the list shows what
        // was sent and in which order.
        for (const auto& [stamp, action] : command.actions.numberMembers()) sent.push_back(action.get(3).asString());
        Value reply = Value::table();
        reply.set("data", Value::table());
        reply.find("data")->set("code", answer);
        if (answer == 1) ok(reply);
        else refused(reply);
    };
    // Sends the kept name. The refusal comes back within the call, opens the entry again and
    // clears the key.
    ops->checkUnconfirmedShopName();
    EXPECT_EQ(sent, std::vector<std::string>{"Rosa"});
    EXPECT_TRUE(nameEntryOpen());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(GardenSceneStoryOps::UNCONFIRMED_SHOP_NAME_KEY, ""), "");

    // Online: a refused name keeps the entry open, an accepted one closes it.
    enterName("Ro");
    EXPECT_TRUE(nameEntryOpen());
    ASSERT_TRUE(scene->getChildByName("tip"));
    answer = 1;
    enterName("Daisy");
    EXPECT_FALSE(nameEntryOpen());
    EXPECT_EQ(app::UserData::getInstance().getShopName(), "Daisy");
    EXPECT_EQ(sent, (std::vector<std::string>{"Rosa", "Ro", "Daisy"}));
    // The key is empty by now, so no fourth request goes out.
    ops->checkUnconfirmedShopName();  // nothing kept any more
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(GardenSceneStoryOpsTest, OkAndBackDoNothingWhileTheShopNameIsOnItsWay) {
    // The replies are stored instead of answered, which keeps a request pending until the test
    // calls one of them.
    std::vector<app::ServerReply> oks, refusals;
    server->onSendQueueableCommand = [&](const app::SyncCommand&, app::ServerReply ok, app::ServerReply refused,
                                         app::ServerReply) {
        oks.push_back(std::move(ok));
        refusals.push_back(std::move(refused));
    };
    int storyWent = 0;
    ops->updateShopName([&] { ++storyWent; });
    auto panel = std::dynamic_pointer_cast<app::InputNamePanel>(scene->getChildByName(app::InputNamePanel::MODULE));
    ASSERT_TRUE(panel);
    enterName("Rosa");
    // A second OK while the first request waits must not send again; one stored reply proves it.
    // The back key is reported as taken, yet the entry stays open.
    panel->onOk();
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->onKeyback()) << "the key is taken";
    EXPECT_TRUE(nameEntryOpen());
    ASSERT_EQ(oks.size(), 1u) << "one request while it waits";

    Value refusal = Value::table();
    refusal.set("data", Value::table());
    refusal.find("data")->set("code", 50004);
    // The refusal ends the wait, so the entry accepts another name and sends a second request.
    refusals[0](refusal);
    EXPECT_TRUE(nameEntryOpen());
    enterName("Daisy");
    ASSERT_EQ(oks.size(), 2u) << "after the answer, another name can go";
    oks[1](Value::table());
    // The accepted entry is closing, and this tap must neither send a third request nor move the
    // story on again.
    panel->onOk();  // a tap while the entry closes
    advance(1.f);
    EXPECT_EQ(oks.size(), 2u);
    EXPECT_EQ(storyWent, 1);
    EXPECT_FALSE(nameEntryOpen());
    EXPECT_EQ(app::UserData::getInstance().getShopName(), "Daisy");
}

TEST_F(GardenSceneStoryOpsTest, OtherRefusalsShowTheErrorBoxAndThePigNameStaysLocal) {
    // This failure is not the refusal of a name, so instead of a tip the general error box appears
    // and the story stays where it is.
    server->onSendQueueableCommand = [](const app::SyncCommand&, app::ServerReply, app::ServerReply refused,
                                        app::ServerReply) { refused(app::offlineFailure()); };
    int storyWent = 0;
    ops->updateShopName([&] { ++storyWent; });
    enterName("Rosa");
    EXPECT_EQ(storyWent, 0);
    EXPECT_TRUE(scene->getChildByName(app::UnknownErrorBox::MODULE));
    // The box and the entry are taken off by hand and the frame is cleared, because the next entry
    // goes by the same name and enterName would otherwise find the old one.
    scene->removeChildByName(app::UnknownErrorBox::MODULE);
    scene->removeChildByName(app::InputNamePanel::MODULE);
    app::AdministrateFrame::getInstance()->clear();

    // The server still refuses whatever it is sent, yet this name is stored and the story goes on,
    // so it does not depend on an answer.
    ops->updatePigName([&] { ++storyWent; });
    enterName("Tuffy");
    EXPECT_EQ(storyWent, 1);
    EXPECT_EQ(app::UserData::getInstance().getPigName(), "Tuffy");
}

TEST_F(GardenSceneStoryOpsTest, TheNameSwitchAnswersTheEntryInADevelopmentBuildOnly) {
    auto& config = velk::GameConfig::getInstance();
    // The name switch alone is not enough. The first call still opens the entry; after the second
    // switch is set, the same call takes Truffle, opens nothing and moves the story on at once.
    ASSERT_FALSE(config.setOverride("switches.gardenNameEntry", "Truffle"));
    int storyWent = 0;
    ops->updatePigName([&] { ++storyWent; });  // not a development build: the entry asks
    EXPECT_TRUE(nameEntryOpen());
    EXPECT_EQ(storyWent, 0);
    scene->removeChildByName(app::InputNamePanel::MODULE);
    app::AdministrateFrame::getInstance()->clear();

    ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
    ops->updatePigName([&] { ++storyWent; });
    EXPECT_FALSE(nameEntryOpen());
    EXPECT_EQ(storyWent, 1);
    EXPECT_EQ(app::UserData::getInstance().getPigName(), "Truffle");
}

TEST_F(GardenSceneStoryOpsTest, TheHudGoesForAStoryAndTipsFloatAway) {
    ops->hideUIWhenStoryPlayStart();
    EXPECT_FALSE(stage.ui->isVisible());
    EXPECT_FALSE(stage.hud->isVisible());
    EXPECT_FALSE(stage.friends->isVisible());
    EXPECT_FALSE(stage.scrollTouch);
    ops->showUIWhenStoryPlayEnd();
    EXPECT_TRUE(stage.ui->isVisible() && stage.hud->isVisible() && stage.friends->isVisible() && stage.scrollTouch);
    ops->clearAllTalkBubble();  // with no character on the map

    // An empty text makes no tip at all, not a blank one.
    ops->showTips("");
    EXPECT_FALSE(scene->getChildByName("tip"));
    ops->showTips("Hello");
    auto tip = scene->getChildByName("tip");
    ASSERT_TRUE(tip);
    const float startY = tip->getPositionY();
    // The tip lives about 1.5 s: fully opaque at 0.75 s, close to 200 points higher at 1.45 s,
    // hence the tolerance of 10, and off the scene at 1.55 s.
    advance(0.75f);
    EXPECT_EQ(tip->getOpacity(), 255);
    advance(0.7f);
    EXPECT_NEAR(tip->getPositionY(), startY + 200, 10);
    advance(0.1f);
    EXPECT_FALSE(tip->getParent());
}

TEST_F(GardenSceneStoryOpsTest, TheShopSignAndTheTopEffectShowWhatTheyAreGiven) {
    app::UserData::getInstance().setShopName("Rosa");
    // The sign has to be on the map before the name is shown, as the label belongs to that
    // element.
    auto sign = elements()->createElement(GardenSceneStoryOps::SHOP_SIGN_ID);
    ASSERT_TRUE(sign);
    ops->showShopName();
    auto label = elements()->getElementLabel(GardenSceneStoryOps::SHOP_SIGN_ID);
    EXPECT_EQ(label->getString(), "Rosa");
    EXPECT_FLOAT_EQ(label->getRotation(), -23.f);
    EXPECT_EQ(label->getPosition(), engine::Vec2(0, -80));

    Value effect = Value::table();
    effect.set("name", "confetti");
    effect.set("animation", "run");
    effect.set("loop", "-1");
    // The effect's node takes the quest id as its name, which is how the test finds it.
    effect.set("questId", "ch1_e");
    ops->playTopEffect(effect);
    auto top = scene->getChildByName("ch1_e");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getLocalZOrder(), GardenSceneStoryOps::TOP_EFFECT_Z);
    // 0.5 s of animation and 0.1 s more make 0.6 s, so at 0.65 s the node is gone.
    advance(0.65f);  // half a second of animation, then 0.1 s
    EXPECT_FALSE(scene->getChildByName("ch1_e"));
}

TEST_F(GardenSceneStoryOpsTest, CashFliesFromTheMapPointAndCutInsAreKept) {
    ops->playCashAnimation({500, 600});
    ASSERT_EQ(stage.flights.size(), 1u);
    EXPECT_EQ(stage.flights[0].kind, "cash");
    EXPECT_EQ(stage.flights[0].count, 28);
    // The cash flies to the left edge of the screen, 50 points below its top.
    EXPECT_EQ(stage.flights[0].target, engine::Vec2(0, director->getVisibleSize().height - 50));
    EXPECT_EQ(stage.flightsStarted, 1);

    int done = 0;
    Value cake = Value::table();
    cake.set("animationStr", "CakeAnimation");
    // The stage drops the completion callback, so this one call comes from the operation itself,
    // at once. The cut-in stays held until removeCakeAnim lets it go.
    ops->WriteAnimation(cake, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stage.cakeFlags, 1);
    ASSERT_TRUE(ops->getCutIn());
    ops->removeCakeAnim();
    EXPECT_FALSE(ops->getCutIn());
    Value unknown = Value::table();
    unknown.set("animationStr", "Nothing");
    // The stage returns no node for this name, and the story still has to go on, or it would hang
    // on a missing cut-in.
    ops->WriteAnimation(unknown, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

}  // namespace
