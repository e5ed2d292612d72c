// The garden scene: entering it through the scene switcher with fixture
// saves, the first-entry pull, the characters and the camera, the hooks the
// running scene answers, its messages, the back key, starting a level and
// leaving.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/data/UserData.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/base/TiledMapManager.h"
#include "engine/ui/ScrollView.h"
#include "velk/RODUZIVO.h"
#include "app/garden/quest/GardenQuests.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "velk/SkeletonNode.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/engine/RecordingRenderer.h"

namespace {

using garden_test::GardenSceneTest;

/// The main character the story engine was given.
std::shared_ptr<app::GardenCharacter> dovaz() { return app::BirdActionManager::getInstance()->getMainCharacter(); }

/// The map point at the centre of the garden's view.
app::MapPoint centred(const engine::ScrollView& view) {
    // Walks the camera's mapping backwards: screen centre, then content with the current zoom and
    // offset, then node, then map point. A view of 1334 by 750 starts from (667, 375). The result
    // is valid for the moment of the call, so a camera move has to be over first.
    const engine::Vec2 centre{view.getViewSize().width / 2, view.getViewSize().height / 2};
    const engine::Vec2 content = app::mapcoords::screenToContent(centre, view.getZoomScale(), view.getContentOffset());
    return app::mapcoords::nodeToMap(app::mapcoords::contentToNode(content));
}

TEST_F(GardenSceneTest, EnteringFromTheSwitcherBuildsEveryQuestsSavedStateAndCentresOnTheMainCharacter) {
    writeFixtureSaves();
    // The parameters a won level would hand over: a list holding one table. The scene takes
    // isNormalWin out of its own parameters later, which is checked below.
    engine::Value won = engine::Value::table();
    won.set("isNormalWin", true);
    auto scene = enterThroughSwitcher(engine::Value::list({won}));
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->isBuilt());
    // The curtain may be gone altogether or merely detached from its parent; both count as ended.
    EXPECT_FALSE(app::LoadingLayer::current() && app::LoadingLayer::current()->getParent());  // the curtain ended

    // The completed shop replaced its dirt; the decor shows its chosen option, bound for a redesign.
    for (const char* id : {"1_060", "1_075", "e_clean", "e_rug", "e_sign", "e_fence", "e_stall"})
        EXPECT_TRUE(elements()->getElement(id)) << id;
    for (const char* id : {"e_dirt", "e_chair", "e_weeds", "e_sign_new"}) EXPECT_FALSE(elements()->getElement(id)) << id;
    // Cast and quest info are asserted together because the next two lines dereference both.
    auto rug = std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("e_rug"));
    ASSERT_TRUE(rug && rug->getQuestInfo());
    EXPECT_EQ(rug->getQuestInfo()->questId, "ch1_decor");
    EXPECT_EQ(rug->getQuestInfo()->step, "opt_b");
    // A building without quest info is not bound for a redesign: the completed shop has none,
    // unlike the decor's rug.
    EXPECT_FALSE(std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("e_clean"))->getQuestInfo());

    // The completed timed quest: its skeleton effect once, and its character animation locking lily.
    int timedEffects = 0;
    // Name and type are both required, so another node under the same name is not counted. A total
    // of 1 rules out a missing effect as well as one started twice.
    for (const auto& effect : scene->getQuestEffectLayer()->getChildren())
        timedEffects += effect->getName() == "ch1_timed" && std::dynamic_pointer_cast<velk::SkeletonNode>(effect);
    EXPECT_EQ(timedEffects, 1);
    ASSERT_TRUE(character("lily"));
    // Compares the whole recorded list, so an animation started a second time would fail here too.
    EXPECT_EQ(character("lily")->animations, (std::vector<std::pair<std::string, bool>>{{"rattan_loop", true}}));
    EXPECT_TRUE(garden->getIsBirdLock("lily"));

    // The shown characters with their bubbles and skins; the hidden ones are not built.
    auto reza = character("reza");
    ASSERT_TRUE(reza);
    // Compares addresses: the story engine must hold the very character that stands in the element
    // layer, not a second one with the same name.
    EXPECT_EQ(dovaz(), reza);
    EXPECT_EQ(reza->skin, "default");
    EXPECT_EQ(character("lily")->skin, "default");  // an empty skin is the default one
    EXPECT_FALSE(elements()->getElement("reza1"));
    EXPECT_FALSE(elements()->getElement("kiko"));
    ASSERT_TRUE(std::dynamic_pointer_cast<app::BirdTalkBubble>(reza->talkBubble));
    ASSERT_TRUE(std::dynamic_pointer_cast<app::BirdTalkBubble>(character("lily")->talkBubble));
    // The bubble belongs to the scroll container, so it scrolls with the garden but gets its
    // height from its own z-order and not from the character's.
    EXPECT_EQ(reza->talkBubble->getParent(), scene->getScrollView()->getContainer().get());
    EXPECT_EQ(reza->talkBubble->getLocalZOrder(), app::GardenScene::Z_TALK_BUBBLE);
    // The saved main character stands at (4700, 6200); the half unit of tolerance absorbs rounding
    // in the coordinate conversions.
    const app::MapPoint atReza = centred(*scene->getScrollView());
    EXPECT_NEAR(atReza.x, 4700, 0.5);
    EXPECT_NEAR(atReza.y, 6200, 0.5);

    // The trigger check let the main character react to the won level (the flag is taken), the
    // timed quests are watched, and the receivers are in place.
    EXPECT_EQ(reza->levelActions, std::vector<bool>{true});
    // The flag is consumed, so a later trigger check cannot make her react to the same win again.
    // The HUD's parameters, checked below, still carry it.
    EXPECT_FALSE(scene->params().has("isNormalWin"));
    EXPECT_TRUE(scene->world().quests()->isCheckingTimeQuests());
    EXPECT_EQ(app::BirdActionManager::getInstance()->getActionNode(), scene->getActionNode());
    ASSERT_TRUE(scene->getUI());
    EXPECT_TRUE(scene->getUI()->getParent());
    EXPECT_TRUE(scene->getUI()->params().get("isNormalWin").asBool());  // the HUD is built with the parameters
    EXPECT_TRUE(app::MessageCenter::getInstance()->hasReceiver("GardenScene"));
    EXPECT_TRUE(app::MessageCenter::getInstance()->hasReceiver("BirdActionManager"));
    EXPECT_TRUE(scene->roof().isChecking());
    EXPECT_TRUE(scene->roof().getMaskNode());
    EXPECT_FALSE(garden->isOpenBuilSelectLayer());
}

TEST_F(GardenSceneTest, TheCameraEndsOnTheOpeningsMainCharacterWhenSheIsShown) {
    // One show flag is enough to move the target: the camera goes to reza1 at (5200, 5900), which
    // is 500 and 300 units away from reza, far beyond the tolerance.
    writeSave(app::GardenManager::BIRD_SAVE, R"({"reza1": {"show": 1}})");
    auto scene = enterDirectly();
    ASSERT_TRUE(character("reza1"));
    EXPECT_EQ(character("reza1")->skin, "skirt");
    const app::MapPoint atReza1 = centred(*scene->getScrollView());
    EXPECT_NEAR(atReza1.x, 5200, 0.5);
    EXPECT_NEAR(atReza1.y, 5900, 0.5);
}

TEST_F(GardenSceneTest, TheMainCharacterIsBuiltAfreshAtEveryEntryEvenWhenHidden) {
    auto first = enterDirectly();
    auto firstReza = dovaz();
    ASSERT_TRUE(firstReza);
    // A story hid her ("SetRoleVisible"); the model shows her again on the next load, but the
    // scene must not depend on it.
    garden->birds()["reza"]["show"] = 0;
    // Rebuilds the characters in the running scene. Although the model now says hidden, a main
    // character must come out, merely invisible, since the story engine needs one to work with.
    first->initBirds();
    auto hidden = dovaz();
    ASSERT_TRUE(hidden);
    EXPECT_NE(hidden, firstReza);
    EXPECT_FALSE(hidden->isVisible());

    auto second = enterDirectly(engine::Value::table());
    auto again = dovaz();
    ASSERT_TRUE(again);
    // The parent must be the element layer of the present map, which a character left over from
    // the first scene would not have.
    EXPECT_EQ(again->getParent(), app::TiledMapManager::getInstance()->getElementLayer().get());
    // The test still holds the earlier character, so its address cannot have been reused and the
    // pointer comparison is reliable.
    EXPECT_NE(again, hidden);
}

TEST_F(GardenSceneTest, AFirstEntryPullsTheGardenAndBuildsItAlsoWhenThePullFails) {
    app::GardenManager::setIsFirstEnterGarden(true);
    app::ServerReply fail;
    // The failure callback is kept instead of called, which lets the test look at the scene while
    // the reply is still outstanding.
    server->onPullAllGardenData = [&](const std::string& account, app::ServerReply, app::ServerReply onFail) {
        EXPECT_EQ(account, "account-a");
        fail = std::move(onFail);
    };
    auto scene = enterDirectly();
    EXPECT_FALSE(scene->isBuilt());  // waiting for the reply
    // The flag drops when the pull is sent, not when it is answered, so an entry during the wait
    // would not count as a first one.
    EXPECT_FALSE(app::GardenManager::getIsFirstEnterGarden());
    ASSERT_TRUE(fail);
    // A failed pull must not leave the player without a garden: the scene builds from what it has
    // locally.
    fail(app::offlineFailure());
    EXPECT_TRUE(scene->isBuilt());
    EXPECT_TRUE(dovaz());
}

// The scene's pull leaves the used stars (a started timed quest's are not rebuilt from the
// complete quests); only the title scene's pull starts them again from 0.
TEST_F(GardenSceneTest, AFirstEntryPullKeepsTheUsedStars) {
    app::GardenManager::setIsFirstEnterGarden(true);
    app::GardenManager::updateUseStarNum(7);
    // Replies inside the request itself and with no quests at all. A count rebuilt from complete
    // quests would come out as 0, so the 7 shows that it was left alone.
    server->onPullAllGardenData = [&](const std::string&, app::ServerReply ok, app::ServerReply) {
        ok(engine::Value::parseJson(R"({"data": {"quests": [], "birds": []}})").value);
    };
    auto scene = enterDirectly();
    ASSERT_TRUE(scene->isBuilt());
    EXPECT_EQ(app::GardenManager::getUseStarNum(), 7);
}

TEST_F(GardenSceneTest, AFirstEntryWithoutAServerBuildsAtOnce) {
    app::GardenManager::setIsFirstEnterGarden(true);
    app::gameState().IsNoServerDebug = true;
    int pulls = 0;
    // Counts the requests instead of answering them; a scene that did wait for a reply would stay
    // unbuilt and fail the first check.
    server->onPullAllGardenData = [&](const std::string&, app::ServerReply, app::ServerReply) { ++pulls; };
    auto scene = enterDirectly();
    EXPECT_TRUE(scene->isBuilt());
    EXPECT_EQ(pulls, 0);
    EXPECT_FALSE(app::GardenManager::getIsFirstEnterGarden());
}

TEST_F(GardenSceneTest, AnEntryWithNoStoryToPlayLetsTheMainCharacterIdleAfterItsWait) {
    writeFixtureSaves();
    auto scene = enterDirectly();
    EXPECT_EQ(character("reza")->randomActions, 1);
    // The recorded delays are compared in order: the wait of 5 comes first, then an entry of 0.
    EXPECT_EQ(character("reza")->actionDelays, (std::vector<float>{5.f, 0.f}));
    EXPECT_EQ(character("lily")->randomActions, 0);  // the others idle by their own AI
    ASSERT_TRUE(scene->getUI());
    EXPECT_TRUE(scene->getUI()->bookNoteBtn()->isVisible()) << "the story's end showed the HUD's buttons";
}

TEST_F(GardenSceneTest, TheHooksReachTheHud) {
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    ASSERT_TRUE(hud);
    // Three ways lead to the HUD: the scene's own getter, the running screen and the shared node.
    // All have to give the same object.
    EXPECT_EQ(app::Game::current().runningScreen()->getMapUi(), hud);
    EXPECT_EQ(scene->getMapUiNode().get(), hud);
    auto bar = hud->topBarBox();
    scene->updateTopBarBox();
    EXPECT_NE(hud->topBarBox(), bar) << "the bar is made again";
    scene->hideUIBtns();
    // Negating the "or" demands that both buttons are hidden; one still visible is enough to fail.
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible() || hud->nextLevelBtn()->isVisible());
    scene->showUIBtns();
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible() && hud->nextLevelBtn()->isVisible());
    // The hook is checked through UserData, where the dot is stored, and not through the button's
    // picture.
    scene->setMailBtn(true);
    EXPECT_TRUE(app::UserData::getInstance().getMailDot());
    scene->setDailyDitVisible(true);
    EXPECT_TRUE(app::UserData::getInstance().getdailyBtnDot());
    // The friends strip is a sibling of the scroll view, hence the lookup through the view's
    // parent. Selecting a building hides it together with the HUD's buttons.
    auto friendsStrip = scene->getScrollView()->getParent()->getChildByName("friendsPanelLayer");
    ASSERT_TRUE(friendsStrip);
    scene->hideBtnWhenSelectBuilding();
    EXPECT_FALSE(friendsStrip->isVisible());
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible() || hud->nextLevelBtn()->isVisible());
    scene->showBtnWhenSelectBuilding();
    EXPECT_TRUE(friendsStrip->isVisible());
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible() && hud->nextLevelBtn()->isVisible());
    // The messages the scene answers for the HUD.
    for (const char* message : {"UpdateVipLevel", "UpdateCoinIcon"}) {
        // The bar is read afresh in each round. Compared with the one from before the loop, the
        // second message would pass even if it did nothing, because the first had already replaced
        // the bar.
        bar = hud->topBarBox();
        app::MessageCenter::getInstance()->SendMessage("GardenScene", message);
        EXPECT_NE(hud->topBarBox(), bar) << message;
    }
}

TEST_F(GardenSceneTest, TheWaitOverlayComesOnceAndGoes) {
    auto scene = enterDirectly();
    scene->showLoading();
    scene->showLoading();
    int layers = 0;
    // getChildByName() would return one match and conceal a duplicate, so the layers are counted.
    for (const auto& child : scene->getChildren()) layers += child->getName() == app::GardenScene::WAIT_LAYER;
    EXPECT_EQ(layers, 1);
    ASSERT_TRUE(scene->getChildByName(app::GardenScene::WAIT_SPINE));
    EXPECT_EQ(scene->getChildByName(app::GardenScene::WAIT_LAYER)->getLocalZOrder(), app::GardenScene::Z_WAIT_LAYER);
    // Two calls to show are undone by one to hide: the overlay is either there or not, and the
    // calls are not counted against each other.
    scene->hideLoading();
    EXPECT_FALSE(scene->getChildByName(app::GardenScene::WAIT_SPINE));
    EXPECT_FALSE(scene->getChildByName(app::GardenScene::WAIT_LAYER));
}

TEST_F(GardenSceneTest, TheBackKeyClosesThePopupOnTopElseAsksToLeave) {
    // Registered before the popup is made, so that newBox() yields a TestPopup, whose closes
    // counter the cast gives access to.
    scenes_test::registerTestPopups();
    auto scene = enterDirectly();
    auto* popups = app::AdministrateFrame::getInstance();
    auto box = std::dynamic_pointer_cast<scenes_test::TestPopup>(popups->newBox("TipBox", scene));
    ASSERT_TRUE(box);
    // The first press is used up by the popup and must not raise the leave question as well; the
    // second finds nothing open and does.
    scene->onKeyback();
    EXPECT_EQ(box->closes, 1);
    EXPECT_FALSE(popups->hadBox("ExitGameTip"));
    scene->onKeyback();
    EXPECT_TRUE(popups->hadBox("ExitGameTip"));
}

TEST_F(GardenSceneTest, AModalPopupStandsAboveEveryGardenLayer) {
    writeFixtureSaves();
    auto scene = enterDirectly();
    auto bubble = std::dynamic_pointer_cast<app::BirdTalkBubble>(character("reza")->talkBubble);
    ASSERT_TRUE(bubble);
    engine::Value talk = engine::Value::table();
    talk.set("text", "Hello");
    talk.set("keep", true);
    bubble->showTalkBubble(talk);
    // Bubble and popup have to overlap, so the bubble's text is put at the middle of the screen,
    // converted into the bubble's own space.
    bubble->getTalkNode()->setPosition(bubble->convertToNodeSpace({667.f, 375.f}));  // under the popup
    auto tip = app::AdministrateFrame::getInstance()->newBox("ExitGameTip", scene);
    ASSERT_TRUE(tip);
    advance(0.5f);

    auto recorder = std::make_unique<testing_support::RecordingRenderer>();
    // The plain pointer is taken before the move, as the director owns the recorder from then on;
    // it stays valid while that renderer is installed.
    auto* draws = recorder.get();
    director->setRenderer(std::move(recorder));
    director->drawScene();
    // Index of the first draw with this picture, or -1 when it was not drawn.
    auto firstOf = [&](const std::string& placeholder) {
        for (size_t i = 0; i < draws->draws.size(); ++i)
            if (draws->draws[i].placeholder == placeholder) return static_cast<long>(i);
        return -1L;
    };
    // What is drawn later covers what came before, so the bubble's last draw has to precede the
    // panel's first. With the bubble at 40 and 41 and the panel at 55, 41 < 55 holds.
    auto lastOf = [&](const std::string& placeholder) {
        long last = -1;
        for (size_t i = 0; i < draws->draws.size(); ++i)
            if (draws->draws[i].placeholder == placeholder) last = static_cast<long>(i);
        return last;
    };
    const long panel = firstOf("bg_panel");
    // At least 1 and not 0, because the draw just before the panel is read below and index 0 has
    // none.
    ASSERT_GE(panel, 1);
    // Without this check an undrawn bubble would give -1, which is less than any panel index and
    // would pass.
    ASSERT_GE(lastOf("talk_buuble_1"), 0) << "the bubble is drawn";
    EXPECT_LT(lastOf("talk_buuble_1"), panel) << "the bubble stays under the popup";
    // The panel's art is missing here: an opaque panel is drawn first, right under it.
    const auto& beneath = draws->draws[static_cast<size_t>(panel - 1)];
    ASSERT_FALSE(beneath.vertices.empty());
    EXPECT_EQ(beneath.vertices.front().color.a, 255);
}

TEST_F(GardenSceneTest, DraggingNeverLeavesTheBuildingsOutOfView) {
    writeFixtureSaves();
    auto scene = enterDirectly();
    auto view = scene->getScrollView();
    ASSERT_TRUE(view->getKeepInView());
    // A copy, so the box the later sums use stays the same while the view is scrolled about.
    const engine::Rect kept = *view->getKeepInView();
    for (const auto& element : elements()->getAllElement()) {
        if (!std::dynamic_pointer_cast<app::BuildBase>(element)) continue;
        // The box is in the container's coordinates while an element's position is in its
        // parent's, so the point goes through world space to reach the container.
        const engine::Vec2 at =
            view->getContainer()->convertToNodeSpace(element->getParent()->convertToWorldSpace(element->getPosition()));
        EXPECT_TRUE(kept.containsPoint(at)) << element->getName();
    }
    // The far corners of the map: the buildings' box still fills a quarter of the screen.
    const engine::Size screen = view->getViewSize();
    // The last corner lies far beyond any map in both directions, so the view has to limit the
    // offset by itself.
    for (const engine::Vec2 corner : {engine::Vec2{0, 0}, view->minContainerOffset(), engine::Vec2{-1e6f, 1e6f}}) {
        view->setContentOffset(corner);
        const engine::Vec2 low = view->getContainer()->convertToWorldSpace({kept.getMinX(), kept.getMinY()});
        const engine::Vec2 high = view->getContainer()->convertToWorldSpace({kept.getMaxX(), kept.getMaxY()});
        // On a screen 1334 wide, the box's left edge may reach at most 1000.5 and its right edge
        // must reach at least 333.5, each give or take half a unit. The box therefore cannot slip
        // past the outer quarter on either side; the height works alike.
        EXPECT_LE(low.x, screen.width * 0.75f + 0.5f);
        EXPECT_GE(high.x, screen.width * 0.25f - 0.5f);
        EXPECT_LE(low.y, screen.height * 0.75f + 0.5f);
        EXPECT_GE(high.y, screen.height * 0.25f - 0.5f);
    }
}

TEST_F(GardenSceneTest, TheBackKeyOpensThePublishersExitDialogWhenItHasOne) {
    auto scene = enterDirectly();
    // Set after entry, so the scene has to ask when the key is pressed and not remember an answer
    // from the time it was built.
    velk::RODUZIVO::setHasExitDialog(true);
    scene->onKeyback();
    EXPECT_EQ(velk::RODUZIVO::getRecord().exits, 1);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ExitGameTip"));
}

TEST_F(GardenSceneTest, ARefusedLevelStartRecordsNothingAndAnAcceptedOneRecordsTheLevel) {
    auto scene = enterThroughSwitcher();
    ASSERT_TRUE(scene);
    auto& record = app::UserData::getInstance();
    record.setCurrentLevel(7);  // a level with difficulty steps
    startLevelsOf(7);
    // A switch under way: its curtain stands, so the start is refused and changes nothing.
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
    EXPECT_FALSE(scene->runBattleScene(7));
    // 0 is what an untouched record reads as; a refused start that wrote first would already show
    // 7.
    EXPECT_EQ(record.getLevelDiffRecord().get("recordLevel").asNumber(), 0);

    // Time for the switch to finish. It puts a new garden scene in place, so the accepted start
    // must be made on the running scene and not on the old pointer.
    advance(3.f);
    auto again = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->runBattleScene(7));
    EXPECT_EQ(record.getLevelDiffRecord().get("recordLevel").asNumber(), 7);
}

TEST_F(GardenSceneTest, ALevelWithoutALevelFileStartsNothing) {
    auto scene = enterThroughSwitcher();
    ASSERT_TRUE(scene);
    startLevelsOf(99);
    // The file is looked for before the switcher is asked; otherwise the curtain would fall for a
    // level that cannot open. That the switcher accepts a fresh switch at the end proves it was
    // left idle.
    EXPECT_FALSE(scene->runBattleScene(99));
    EXPECT_TRUE(log.contains("no level file for level 99"));
    EXPECT_EQ(app::UserData::getInstance().getLevelDiffRecord().get("recordLevel").asNumber(), 0);
    EXPECT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE))
        << "no switch was begun";
}

TEST_F(GardenSceneTest, MessagesReachTheCameraTheRoofAndTheQuestFlow) {
    auto scene = enterDirectly();
    auto* center = app::MessageCenter::getInstance();
    engine::Value target = engine::Value::table();
    target.set("x", 6000);
    target.set("y", 6000);
    // The move lasts one second: it is under way right after the message and over at 1.1 s.
    target.set("time", 1);
    center->SendMessage("GardenScene", "MoveCameraToPoint", target);
    EXPECT_TRUE(scene->camera().isMoving());
    advance(1.1f);
    EXPECT_NEAR(centred(*scene->getScrollView()).x, 6000, 0.5);

    // The old mask is kept for comparison, since the message must make a new node. The picture's
    // path is the fixed folder plus the name that was sent.
    auto mask = scene->roof().getMaskNode();
    engine::Value shade = engine::Value::table();
    shade.set("shadeName", "c2_roof.png");
    center->SendMessage("GardenScene", "ShowRooftopMask", shade);
    EXPECT_NE(scene->roof().getMaskNode(), mask);
    EXPECT_EQ(scene->roof().getMaskPicture(), "gfx/garden/buildMask/c2_roof.png");

    engine::Value tip = engine::Value::table();
    tip.set("text", "hello");
    center->SendMessage("GardenScene", "ShowTips", tip);  // the quest flow's
    EXPECT_TRUE(scene->getChildByName("tip"));
    scene->completeQuest("ch1_sign");  // the world's flow plays its story, which the fixture lacks
    EXPECT_TRUE(log.contains("of ch1_sign cannot be played"));
}

TEST_F(GardenSceneTest, LeavingStopsTheJobsAndTheReceivers) {
    auto scene = enterDirectly();
    // Starts a move so that there is something to stop; likewise AutoChangeArea is set to false so
    // that leaving has to turn it back to true.
    scene->camera().moveCamera(app::MapPoint{8000, 8000});
    app::gameState().AutoChangeArea = false;
    director->replaceScene(std::make_shared<engine::Scene>());
    // replaceScene() takes effect with the next step. A step of 0 makes the change without letting
    // time pass, so the camera cannot simply have arrived.
    step(0.f);
    EXPECT_FALSE(scene->roof().isChecking());
    EXPECT_FALSE(scene->camera().isMoving());
    EXPECT_FALSE(elements()->isDepthJobRunning());
    EXPECT_TRUE(app::gameState().AutoChangeArea);
    EXPECT_FALSE(scene->world().quests()->isCheckingTimeQuests());
    EXPECT_FALSE(app::MessageCenter::getInstance()->hasReceiver("GardenScene"));
    EXPECT_FALSE(app::MessageCenter::getInstance()->hasReceiver("BirdActionManager"));
    // Emptied so that the warning found below comes from this one message, which now has no
    // receiver and is logged instead of delivered.
    log.clear();
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "StoryFinished");
    EXPECT_TRUE(log.contains("WARNNING:GardenScene IS NOT FOUND!"));
}

TEST_F(GardenSceneTest, AnOpenDesignStripIsCancelledOnce) {
    auto scene = enterDirectly();
    int cancels = 0;
    auto strip = engine::Node::create();
    scene->addChild(strip, 100, app::GardenScene::BUILD_SELECT);
    scene->setBuildSelectCancel([&] { ++cancels; });
    scene->checkRemoveBuildSelect();
    // The first call removed the strip, so the second finds nothing and must not run the callback
    // again; running it twice would undo a choice that is already undone.
    scene->checkRemoveBuildSelect();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(scene->getChildByName(app::GardenScene::BUILD_SELECT));
}

TEST_F(GardenSceneTest, TheHouseDebugToolsStandOnlyInHouseDebug) {
    auto plain = enterDirectly();
    EXPECT_FALSE(plain->getChildByName("Clean Quests"));

    // Set before entering, as the tools are put up when the scene is built; the scene entered
    // above without the flag has none.
    app::gameState().IsOpenHouseDebug = true;
    writeFixtureSaves();
    auto scene = enterDirectly();
    auto button = [&](const char* name) { return std::dynamic_pointer_cast<app::UIButton>(scene->getChildByName(name)); };
    for (const char* name : {"Reset Data", "Test Quests", "Clean Quests", "Hide"}) ASSERT_TRUE(button(name)) << name;
    EXPECT_EQ(garden->manualData().config()[2].isLock, 1);
    EXPECT_EQ(garden->manualData().config()[3].isLock, 0);

    // Empties the saved quests and leaves the view as it is: the shop still looks clean until
    // "Reset Data" builds the garden anew from the empty save, and the dirt returns.
    EXPECT_TRUE(button("Clean Quests")->activate());
    EXPECT_TRUE(app::GardenManager::loadQuestFromDB().empty());
    advance(0.25f);
    ASSERT_FALSE(elements()->getElement("e_dirt"));  // the shop is clean
    EXPECT_TRUE(button("Reset Data")->activate());   // the view rebuilt from an empty save
    EXPECT_TRUE(elements()->getElement("e_dirt"));
    advance(0.25f);
    EXPECT_TRUE(button("Hide")->activate());
    for (const char* name : {"Reset Data", "Test Quests", "Clean Quests"}) EXPECT_FALSE(button(name)->isVisible());
    // "Hide" has to outlast the other tools, since it would otherwise remove itself along with
    // them.
    EXPECT_TRUE(button("Hide")->isVisible());
}

}  // namespace
