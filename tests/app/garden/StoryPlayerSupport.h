// Plays the running garden story the way a player does, on the virtual clock:
// the dialogue tapped on once a second, a name entry answered with the name
// given for its kind, a design strip with the given design, each panel once;
// a tap on a character where it stands, the flower orders a tap opened; the
// garden's seams plugged as the game plugs them, over a fixture with a record
// registered on the stand-in servers; and checks that a quest's recorded repair
// stands on the map.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/ui/UIButton.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenFunc.h"
#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameSeams.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "engine/Director.h"
#include "engine/ui/EditBox.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

namespace garden_test {

/// The first node of that type in the tree under `root`.
template <typename T>
std::shared_ptr<T> findNode(const engine::Node::Ptr& root) {
    if (!root) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
    for (const auto& child : root->getChildren())
        if (auto found = findNode<T>(child)) return found;
    return nullptr;
}

/// A record registered on the stand-in game server, the shipped content on the search path, English
/// texts, and a stand-in for the flower order (another issue's popup) that keeps what it was opened with.
class ShippedGardenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(GAME_SOURCE_DIR) + "/res", std::string(GAME_SOURCE_DIR)});
        app::utils::setLanguage("en");
        ASSERT_TRUE(registerPlayer());
        testing_support::registerRecordingBoxes({"FlowerSelectLayer"});
    }
    /// A new process over the same folder, its language and stand-ins set again; its seams are to plug.
    void restartProcess() {
        restart();
        testing_support::registerRecordingBoxes({"FlowerSelectLayer"});
        app::utils::setLanguage("en");  // the device's language, read again by the new process
    }
};

/// The game's seams as the game plugs them (plugGameSeams); the garden model loaded and returned.
inline std::shared_ptr<app::GardenManager> plugShippedGarden(app::Game& game) {
    app::plugGameSeams(game);
    auto seams = game.seams();
    seams.gardenModel->init();
    return seams.gardenModel;
}

/// What the quest's recorded state added stands on the map; what it removed is gone.
inline void expectRepairOnMap(const app::GardenManager& garden, const std::string& questId) {
    using app::GardenJson;
    const GardenJson* quest = garden.getQuestById(questId);
    ASSERT_TRUE(quest);
    const std::string repairId = quest->value("repair_id", std::string());
    const std::string stepId = quest->value("step", std::string());
    ASSERT_TRUE(garden.repairs().contains(repairId)) << questId;
    const GardenJson& stepOf = garden.repairs()[repairId][stepId];
    auto* elements = app::ElementManager::getInstance();
    for (const auto& id : stepOf.value("add", GardenJson::array()))
        EXPECT_TRUE(elements->getElement(app::gardenIdText(id))) << app::gardenIdText(id) << " of " << questId;
    for (const auto& id : stepOf.value("remove", GardenJson::array()))
        EXPECT_FALSE(elements->getElement(app::gardenIdText(id))) << app::gardenIdText(id) << " of " << questId;
}

/// A tap on the character just above its feet, as the garden's touch layer reports it.
inline void tapCharacter(app::GardenQuests& quests, const std::string& id) {
    auto character = std::dynamic_pointer_cast<app::BirdBase>(app::ElementManager::getInstance()->getElement(id));
    ASSERT_TRUE(character && character->getParent()) << id << " is not on the map";
    quests.onSingleClick(character->getParent()->convertToWorldSpace(character->getCurPoint() + engine::Vec2(0.f, 40.f)));
}

/// The flower orders open on the HUD (stand-ins of the box "FlowerSelectLayer"), by customer name.
inline std::vector<std::string> flowerOrders(const engine::Node::Ptr& hud) {
    std::vector<std::string> names;
    if (!hud) return names;
    for (const auto& child : hud->getChildren())
        if (auto box = std::dynamic_pointer_cast<testing_support::RecordingBox>(child))
            names.push_back(box->params.get("customerName").asString());
    return names;
}

/// The player closes the flower orders open on the HUD.
inline void closeFlowerOrders(const engine::Node::Ptr& hud) {
    if (!hud) return;
    const auto children = hud->getChildren();
    for (const auto& child : children)
        if (auto box = std::dynamic_pointer_cast<testing_support::RecordingBox>(child))
            app::AdministrateFrame::getInstance()->removeBox(box);
    engine::Director::getInstance()->step(1.f);
}

class StoryPlayer {
public:
    static constexpr float FRAME_SEC = 1.f / 30.f;
    /// Wall time past the limit for a reply the story waits on.
    static constexpr std::chrono::seconds SERVER_GRACE{30};

    /// The names the player types: the pig's into the pig-name entry, the shop's into any other.
    struct Names {
        std::string shop;
        std::string pig;
    };

    /// `names` answer the name entries, `designSlot` (from 1) every design strip; `limitSec` is
    /// longer than any scene plays.
    explicit StoryPlayer(Names names, int designSlot = 1, float limitSec = 300.f)
        : m_names(std::move(names)), m_designSlot(designSlot), m_limitSec(limitSec) {}

    /// Plays until the story ends; false (with `what` named) when it stalls past the limit.
    bool playUntilStoryEnds(const std::string& what) { return playStory(what, nullptr); }
    /// Plays the running story until `until` holds (true), or until it ends (false).
    bool playStory(const std::string& what, const std::function<bool()>& until) {
        float played = 0.f, sinceTap = 0.f;
        std::optional<std::chrono::steady_clock::time_point> graceEnds;
        while (app::BirdActionManager::getInstance()->inStory) {
            if (until && until()) return true;
            if (played > m_limitSec) {
                // A story waiting on a server's reply (the shop's name) waits in wall time, which
                // unslept frames outrun on a loaded machine: the servers get a grace of their own.
                if (!graceEnds) graceEnds = std::chrono::steady_clock::now() + SERVER_GRACE;
                if (std::chrono::steady_clock::now() > *graceEnds) {
                    ADD_FAILURE() << "the story of " << what << " never ended; it waits at " << storyHead();
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            answerOpenPanels();
            if (auto overlay = app::DramaMgr::getInstance()->getStoryLayer();
                overlay && overlay->getParent() && sinceTap >= 1.f) {
                testing_support::tapPoint({667.f, 375.f});
                sinceTap = 0.f;
            }
            engine::Director::getInstance()->step(FRAME_SEC);
            played += FRAME_SEC;
            sinceTap += FRAME_SEC;
        }
        return !until;
    }

    /// Name entries answered, of every kind or of one.
    [[nodiscard]] int namesEntered() const { return m_namesEntered + m_pigNamesEntered; }
    [[nodiscard]] int pigNamesEntered() const { return m_pigNamesEntered; }
    /// The quest of each design strip answered, in turn.
    [[nodiscard]] const std::vector<std::string>& designsChosenFor() const { return m_designsChosenFor; }

private:
    /// The action the main character's story waits at, for the failure message.
    static std::string storyHead() {
        auto dovaz = std::dynamic_pointer_cast<app::BirdBase>(app::BirdActionManager::getInstance()->getMainCharacter());
        const app::ActionList* actions = dovaz ? dovaz->getCurActionList() : nullptr;
        if (!actions || actions->empty()) return "nothing";
        return actions->front().name + " of " + actions->front().bird + " " + actions->front().data.toJsonText();
    }
    void answerOpenPanels() {
        auto running = engine::Director::getInstance()->getRunningScene();
        // Each panel answered once: it may take a moment to close.
        if (auto entry = findNode<app::InputNamePanel>(running); entry && entry != m_answeredEntry.lock()) {
            m_answeredEntry = entry;
            const bool pig = entry->getType() == app::InputNamePanel::Type::PigName;
            entry->getField()->setText(pig ? m_names.pig : m_names.shop);
            entry->onEditingEnded();
            EXPECT_TRUE(entry->getOkButton()->activate());
            ++(pig ? m_pigNamesEntered : m_namesEntered);
        }
        if (auto strip = findNode<app::BuildingSelectLayer>(running); strip && strip != m_answeredStrip.lock()) {
            m_answeredStrip = strip;
            strip->chooseSlot(m_designSlot);
            strip->onConfirm();
            m_designsChosenFor.push_back(app::BirdActionManager::getInstance()->questId.value_or(""));
        }
    }

    Names m_names;
    int m_designSlot;
    float m_limitSec;
    std::weak_ptr<app::InputNamePanel> m_answeredEntry;
    std::weak_ptr<app::BuildingSelectLayer> m_answeredStrip;
    int m_namesEntered = 0;  // other than the pig's
    int m_pigNamesEntered = 0;
    std::vector<std::string> m_designsChosenFor;
};

}  // namespace garden_test
