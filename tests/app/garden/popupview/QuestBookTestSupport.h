// The quest book opened straight over the fixture garden's scene, for a
// player registered on the stand-in game server, on the virtual clock. The
// fixture quests are rewritten per test (states, stars, parts, build times),
// and the free stars, diamonds and top level set as a test needs them.
#pragma once

#include <chrono>
#include <memory>
#include <thread>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/popupview/GardenManualItem.h"
#include "app/garden/popupview/GardenQuestPanelNew.h"
#include "app/garden/popupview/GardenTaskItem.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/io/UserDefault.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

namespace quest_book_test {

using app::GardenJson;
using app::GardenQuestPanelNew;
using app::GardenTaskRow;
using engine::Value;

class QuestBookTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        garden = garden_test::useFixtureGarden(game());
        testing_support::useEnglishTexts();
        ASSERT_TRUE(registerPlayer());
        std::ofstream(writable(app::GardenManager::QUEST_SAVE)) << R"({
            "ch1_setup": {"state": "complete"},
            "ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1, "draw_effect": 1},
            "ch1_decor": {"state": "complete", "step": "opt_b", "initStoryPlay": 1, "draw_effect": 1, "show": 1},
            "ch1_sign": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1, "draw_effect": 1, "show": 1},
            "ch1_timed": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1, "draw_effect": 1, "show": 1}})";
        ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
        advance(3.f);
        scene = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
        ASSERT_TRUE(scene);
        // The garden builds once the stand-in's garden pull is in, however slowly it answers.
        ASSERT_TRUE(pumpUntil([&] { return scene->isBuilt(); }));
        advance(1.f);
        closeEntryBoxes();
        ASSERT_TRUE(frame()->getTab().empty());
        // Every other quest of the loaded chapters is done: each test sets the quests it shows.
        for (auto& [id, quest] : garden->quests().items()) {
            if (quest.value("state", std::string()) == "complete") continue;
            quest["state"] = "complete";
            quest["draw_effect"] = 1;
            quest["show"] = 1;
        }
        setTopLevel(45);
        setFreeStars(10);
    }

    /// The entry chain's boxes (a new player's stage-up comes with the server's reply, and the
    /// chain runs again as the last box closes), closed until none comes for a while.
    void closeEntryBoxes() {
        // The shop's state, asked for on entry, holds a wait overlay over the HUD until it comes.
        auto waiting = [&] {
            for (const auto& child : scene->getMapUiNode()->getChildren())
                if (auto overlay = std::dynamic_pointer_cast<app::TipLoading>(child); overlay && !overlay->isClosing())
                    return true;
            return false;
        };
        EXPECT_TRUE(pumpUntil([&] { return !waiting(); }));
        advance(0.5f);
        for (int round = 0; round < 10; ++round) {
            const auto start = std::chrono::steady_clock::now();
            while (frame()->getTab().empty() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
                advance(0.01f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (frame()->getTab().empty()) return;
            for (int i = 0; i < 10 && !frame()->getTab().empty(); ++i) {
                const std::string top = frame()->getTab().front();
                for (const engine::Node::Ptr& parent : {scene->getMapUiNode(), engine::Node::Ptr(scene)})
                    if (parent && parent->getChildByName(top)) frame()->removeBox(top, parent);
            }
            advance(0.5f);
        }
    }

public:
    static app::AdministrateFrame* frame() { return app::AdministrateFrame::getInstance(); }
    static bool backKey() { return frame()->onKeyback(); }

    /// A quest of the garden model, made or updated with the members of `json`.
    void setQuest(const std::string& id, const std::string& json) {
        GardenJson& quest = garden->quests()[id];
        if (!quest.is_object()) quest = GardenJson{{"id", id}, {"require_quest", GardenJson::array()}, {"desc", id}};
        quest.update(GardenJson::parse(json));
    }
    /// Passed levels 1..level (the last one bearing the stars), none used: free stars = 1 + stars.
    static void setProgress(int level, int stars) {
        Value passed = Value::table();
        for (int l = 1; l <= level; ++l) {
            Value entry = Value::table();
            entry.set("star", l == level ? stars : 0);
            entry.set("maxScore", 100);
            passed.set(std::to_string(l), entry);
        }
        app::UserData::getInstance().setPassedLevels(passed);
        app::GardenManager::updateUseStarNum(0);
    }
    void setTopLevel(int level) {
        m_topLevel = level;
        setProgress(m_topLevel, m_freeStars - 1);
    }
    void setFreeStars(int stars) {
        m_freeStars = stars;
        setProgress(m_topLevel, m_freeStars - 1);
    }

    /// The book opened by name over the HUD, past its opening.
    std::shared_ptr<GardenQuestPanelNew> openBook(const Value& params = {}) {
        auto popup = frame()->newBox(GardenQuestPanelNew::NAME, scene->getMapUiNode(), params);
        advance(0.6f);
        return std::dynamic_pointer_cast<GardenQuestPanelNew>(popup);
    }
    static std::shared_ptr<GardenQuestPanelNew> bookOnStack(const engine::Node::Ptr& parent) {
        return parent ? std::dynamic_pointer_cast<GardenQuestPanelNew>(parent->getChildByName(GardenQuestPanelNew::NAME))
                      : nullptr;
    }
    /// The first popup of `name` under the running scene's tree (the HUD or the scene).
    template <typename T = app::PopupView>
    std::shared_ptr<T> popup(const std::string& name) {
        for (const engine::Node::Ptr& parent : {scene->getMapUiNode(), engine::Node::Ptr(scene)})
            if (auto node = parent ? parent->getChildByName(name) : nullptr) return std::dynamic_pointer_cast<T>(node);
        return nullptr;
    }
    /// The row of `questId`, or nullptr.
    static std::shared_ptr<GardenTaskRow> row(const GardenQuestPanelNew& book, const std::string& questId) {
        for (const auto& r : book.taskList)
            if (r->questId == questId) return r;
        return nullptr;
    }
    bool tap(const std::shared_ptr<app::UIButton>& button) {
        advance(0.25f);
        return button && testing_support::tapNode(*button->getMenuItem());
    }
    static std::string text(const engine::Node::Ptr& label) {
        auto l = std::dynamic_pointer_cast<app::VelkLabelTTF>(label);
        return l ? l->getString() : "<no label>";
    }
    /// The garden's wait overlay is up: a request it shows is still unanswered.
    [[nodiscard]] bool waitingForServer() const { return scene->getChildByName("waitSpine") != nullptr; }
    static int64_t nowSec() { return static_cast<int64_t>(std::floor(app::utils::now())); }
    static const GardenJson& quest(const app::GardenManager& model, const std::string& id) {
        return *model.getQuestById(id);
    }

protected:
    std::shared_ptr<app::GardenManager> garden;
    std::shared_ptr<app::GardenScene> scene;

private:
    int m_topLevel = 45;
    int m_freeStars = 10;
};

}  // namespace quest_book_test
