// The development quest-page player on the shipped chapter 1: it plays its
// quests through the notebook, answers the boxes its last quest's end raises,
// and then leaves the garden (and any box opened after) as it stands; told to,
// it stops tapping the last quest's dialogue after some lines.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/config/config.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenScene.h"
#include "app/garden/dev/QuestPageGo.h"
#include "app/guide/GardenGuideManager.h"
#include "tests/app/garden/StoryPlayerSupport.h"
#include "velk/GameConfig.h"

namespace {

constexpr const char* FIRST = "ch1_clean_up_the_shop";

class QuestPageGoTest : public garden_test::ShippedGardenTest {
protected:
    void SetUp() override {
        ShippedGardenTest::SetUp();
        auto& config = velk::GameConfig::getInstance();
        ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
        ASSERT_FALSE(config.setOverride("switches.questPageGo", "1"));
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::GARDEN_SCENE, {}}});
        garden = garden_test::plugShippedGarden(game());
        auto& guides = app::GardenGuideManager::getInstance();
        for (const auto& id : guides.config().ids()) guides.completeGuide(id);
    }
    /// Frames (and the replies they wait for) until `done`, for at most `limitSec`; the record's
    /// clock, which the buttons' tap gap reads, goes with them.
    bool playUntil(const std::function<bool()>& done, float limitSec) {
        for (float t = 0; t < limitSec && !done(); t += 0.1f) {
            advance(0.1f, 0.05f);
            now += 0.1;
            for (int i = 0; i < 5 && !done(); ++i) {
                step(0.f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return done();
    }
    void play(float sec) {
        playUntil([] { return false; }, sec);
    }
    static bool boxOpen(const std::string& name) { return app::AdministrateFrame::getInstance()->hadBox(name); }
    static void openTip(app::GardenScene& scene) {
        engine::Value params = engine::Value::table();
        params.set("tipDesc", "TipBox_00002");
        app::AdministrateFrame::getInstance()->newBox("TipBox", scene.getMapUiNode(), params);
    }
    /// Into the garden until the player has tapped its quest's Go.
    std::shared_ptr<app::GardenScene> enterUntilGo() {
        auto scene = app::GardenScene::create();
        director->replaceScene(scene);
        const bool tapped = playUntil([] { return app::gameState().questPageGoPlayed == 1; }, 120.f);
        EXPECT_TRUE(tapped) << "the quest page's Go was never tapped";
        return tapped ? scene : nullptr;
    }
    [[nodiscard]] std::string state(const std::string& quest) const {
        return garden->getQuestById(quest)->value("state", std::string());
    }

    std::shared_ptr<app::GardenManager> garden;
};

TEST_F(QuestPageGoTest, TheLastQuestsBoxesAreAnsweredThenTheGardenIsLeftAsItStands) {
    auto scene = enterUntilGo();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(playUntil([] { return !app::BirdActionManager::getInstance()->inStory; }, 300.f))
        << "the quest's story never ended";
    EXPECT_EQ(state(FIRST), "complete");
    ASSERT_TRUE(scene->getChildByName(app::QuestPageGo::NAME));

    // A box the quest's end raises, as the stage-up comes when the server has answered.
    play(1.f);
    openTip(*scene);
    ASSERT_TRUE(boxOpen("TipBox"));
    ASSERT_TRUE(playUntil([] { return !boxOpen("TipBox"); }, 3.f)) << "the last quest's box was left standing";

    // Once the garden has stood clear, nothing more is answered and no quest more played.
    play(app::QuestPageGo::SETTLE_SEC + 0.5f);
    openTip(*scene);
    play(5.f);
    EXPECT_TRUE(boxOpen("TipBox")) << "a box opened after the run's quests is the developer's";
    EXPECT_EQ(app::gameState().questPageGoPlayed, 1);
    EXPECT_FALSE(app::BirdActionManager::getInstance()->inStory);
}

TEST_F(QuestPageGoTest, TheLastQuestsDialogueIsHeldAfterTheLinesItWasToldToTap) {
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.questPageGoLines", "1"));
    ASSERT_TRUE(enterUntilGo());
    auto* drama = app::DramaMgr::getInstance();
    ASSERT_TRUE(playUntil([&] { return drama->isRunning(); }, 60.f)) << "the quest's dialogue never began";
    const std::string id = drama->getDramaId();
    play(20.f);
    EXPECT_TRUE(app::BirdActionManager::getInstance()->inStory) << "the story stands at its dialogue";
    EXPECT_EQ(drama->getDramaId(), id);
    EXPECT_EQ(drama->getCurSId(), 2) << "one line tapped, the second left standing";
    EXPECT_EQ(state(FIRST), "complete") << "the repair before the dialogue is done";
}

}  // namespace
