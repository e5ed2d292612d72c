// The garden HUD end to end: a fresh record registered on the stand-in game
// server enters the real garden scene through the scene switcher; its HUD
// asks the stand-in for the stage its Bv has reached, shows the top bar and
// the next level, and the next-level button's panel starts level 1 in the
// level scene; the way back builds a new HUD.
#include <gtest/gtest.h>

#include "app/GameSeams.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelWorld.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/TopBarItem.h"
#include "app/common/ui/UIButton.h"
#include "app/data/MapFactory.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"

namespace {

using engine::Value;

class GardenHudRoadTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res", std::string(GAME_SOURCE_DIR)});
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels/prepare", true);
        app::utils::setLanguage("en");
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::GARDEN_SCENE, {}}, {app::LoadingScene::BATTLE_SCENE, {}}});
        app::plugGameSeams(game());
        app::GardenManager::getInstance()->init();
        app::MapFactory::getInstance()->init();
    }
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> running() const {
        return std::dynamic_pointer_cast<T>(director->getRunningScene());
    }
    bool playUntil(const std::function<bool()>& done, float limitSec) {
        for (float t = 0; t < limitSec && !done(); t += 0.1f) advance(0.1f, 0.05f);
        return done();
    }
    /// Switches into the garden and waits until it stands and the curtain is gone.
    std::shared_ptr<app::GardenScene> enterGarden() {
        EXPECT_TRUE(playUntil([&] { return running<app::GardenScene>() != nullptr; }, 10.f)) << "no garden scene";
        EXPECT_TRUE(pumpUntil([&] { return running<app::GardenScene>() && running<app::GardenScene>()->isBuilt(); }));
        EXPECT_TRUE(playUntil([] {
            auto curtain = app::LoadingLayer::current();
            return !curtain || !curtain->getParent();
        }, 10.f)) << "the curtain stays";
        return running<app::GardenScene>();
    }
    static std::vector<int> shownSlots(const app::TopBarBox& bar) {
        std::vector<int> shown;
        for (int id = 1; id <= 5; ++id)
            if (auto item = bar.getItem(id); item && item->isVisible()) shown.push_back(id);
        return shown;
    }
};

TEST_F(GardenHudRoadTest, AFreshPlayersNextLevelButtonStartsLevelOneAndTheWayBackBuildsANewHud) {
    ASSERT_TRUE(registerPlayer());
    auto& user = record();
    app::GardenManager::setIsFirstEnterGarden(true);
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
    auto garden = enterGarden();
    ASSERT_TRUE(garden);
    auto* hud = garden->getUI();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->nextLevelLabel()->getString(), "1");
    EXPECT_EQ(shownSlots(*hud->topBarBox()), (std::vector<int>{2, 3, 4, 5})) << "the shop has no name yet";
    // A new record's Bv completes stage 1: the stand-in takes the stage-up.
    EXPECT_TRUE(pumpUntil([&] { return user.getUserVipLevel() == 2; })) << "the stage-up was not taken";

    const int lives = user.getLife();
    advance(1.2f);
    ASSERT_TRUE(hud->nextLevelBtn()->activate());
    auto panel = std::dynamic_pointer_cast<app::ChapterPreparePanel>(
        hud->getChildByName(app::ChapterPreparePanel::NAME));
    ASSERT_TRUE(panel) << "the level-start panel opens on the HUD";
    EXPECT_EQ(panel->index(), 1);
    advance(0.5f);
    now += 0.5;  // the record's clock, which the buttons' tap gap reads
    // The opening story keeps the HUD hidden: Play is pressed as its tap would press it.
    ASSERT_TRUE(panel->playButton()->activate());
    panel.reset();
    advance(app::ChapterPreparePanel::START_DELAY_SEC + 0.1f);
    ASSERT_TRUE(playUntil([&] { return running<app::LoadingScene>() != nullptr; }, 10.f)) << "no switch";
    ASSERT_TRUE(pumpUntil([&] { return running<app::BattleScene>() != nullptr; })) << "no level scene";
    EXPECT_EQ(running<app::BattleScene>()->world().mode().level, 1);
    EXPECT_EQ(user.getLife(), lives - 1);
    advance(4.f);  // the level's curtain goes and play starts

    garden.reset();
    app::Game::current().runningScreen()->runGardenScene(Value());
    auto back = enterGarden();
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->getUI());
    EXPECT_EQ(back->getUI()->getParent() != nullptr, true);
    EXPECT_EQ(back->getUI()->nextLevelLabel()->getString(), std::to_string(user.getCurrentTopLevel() + 1));

    // Once the shop is named, the rebuilt top bar leads with the Bv slot.
    app::GardenManager::getInstance()->setQuestState(app::GardenSceneMapUi::QUEST_NAME_SHOW_BV, "complete");
    back->getUI()->updateTopBarBox();
    EXPECT_EQ(shownSlots(*back->getUI()->topBarBox()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(GardenHudRoadTest, TheNextLevelTutorialsTapOpensTheStartPanelWhoseTutorialPlaysLevelOneAndItsOwn) {
    ASSERT_TRUE(registerPlayer());
    auto& user = record();
    app::GardenManager::setIsFirstEnterGarden(true);
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
    auto garden = enterGarden();
    ASSERT_TRUE(garden);
    auto* hud = garden->getUI();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(pumpUntil([&] { return user.getUserVipLevel() == 2; })) << "the stage-up was not taken";
    advance(1.2f);

    // As the quest flow raises it when the first quest's completion story ends.
    auto& guides = app::GardenGuideManager::getInstance();
    ASSERT_EQ(guides.checkGuideShow("newbie_guide_task1_complete"), true);
    guides.setGuideStepCallBackById("newbie_guide_task1_complete", 1, [hud] { hud->goNextLevel(); });
    std::weak_ptr<app::GardenGuideLayer> first = guides.getCurrentGuideLayer();
    advance(0.6f);
    const float W = director->getVisibleSize().width;
    testing_support::tapPoint({W - 80, 74});
    auto panel = std::dynamic_pointer_cast<app::ChapterPreparePanel>(hud->getChildByName(app::ChapterPreparePanel::NAME));
    ASSERT_TRUE(panel) << "the last tap opened the level-start panel";
    auto second = guides.getCurrentGuideLayer();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->tag(), "newbie_guide_task1_2battle") << "raised by the panel as the first closes";
    EXPECT_TRUE(first.expired() || !first.lock()->getParent());
    EXPECT_TRUE(user.getGuideSign(Value("newbie_guide_task1_complete")));

    advance(0.5f);
    const auto hole = second->holeRect();
    ASSERT_TRUE(hole);
    testing_support::tapPoint({hole->origin.x + hole->size.width / 2, hole->origin.y + hole->size.height / 2});
    second.reset();
    panel.reset();
    advance(app::ChapterPreparePanel::START_DELAY_SEC + 0.1f);
    ASSERT_TRUE(playUntil([&] { return running<app::LoadingScene>() != nullptr; }, 10.f)) << "the tap played no level";
    ASSERT_TRUE(pumpUntil([&] { return running<app::BattleScene>() != nullptr; })) << "no level scene";
    EXPECT_EQ(running<app::BattleScene>()->world().mode().level, 1);
    EXPECT_TRUE(playUntil([&] {
        auto overlay = guides.getCurrentGuideLayer();
        return overlay && overlay->tag() == "level_1" && overlay->getParent() == running<app::BattleScene>().get();
    }, 10.f)) << "level 1 shows its own tutorial on its board";
}

}  // namespace
