// Plays the running garden story the way a player does, on the virtual clock:
// the dialogue tapped on once a second, a name entry answered with the given
// name, a design strip answered with the given design, each panel once; and
// checks that a quest's recorded repair stands on the map.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/UIButton.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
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

class StoryPlayer {
public:
    static constexpr float FRAME_SEC = 1.f / 30.f;

    /// `name` answers every name entry, `designSlot` (from 1) every design strip; `limitSec` is
    /// longer than any scene plays.
    explicit StoryPlayer(std::string name, int designSlot = 1, float limitSec = 300.f)
        : m_name(std::move(name)), m_designSlot(designSlot), m_limitSec(limitSec) {}

    /// Plays until the story ends; false (with `what` named) when it stalls past the limit.
    bool playUntilStoryEnds(const std::string& what) { return playStory(what, nullptr); }
    /// Plays the running story until `until` holds (true), or until it ends (false).
    bool playStory(const std::string& what, const std::function<bool()>& until) {
        float played = 0.f, sinceTap = 0.f;
        while (app::BirdActionManager::getInstance()->inStory) {
            if (until && until()) return true;
            if (played > m_limitSec) {
                ADD_FAILURE() << "the story of " << what << " never ended; it waits at " << storyHead();
                return false;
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

    [[nodiscard]] int namesEntered() const { return m_namesEntered; }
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
            entry->getField()->setText(m_name);
            entry->onEditingEnded();
            EXPECT_TRUE(entry->getOkButton()->activate());
            ++m_namesEntered;
        }
        if (auto strip = findNode<app::BuildingSelectLayer>(running); strip && strip != m_answeredStrip.lock()) {
            m_answeredStrip = strip;
            strip->chooseSlot(m_designSlot);
            strip->onConfirm();
            m_designsChosenFor.push_back(app::BirdActionManager::getInstance()->questId.value_or(""));
        }
    }

    std::string m_name;
    int m_designSlot;
    float m_limitSec;
    std::weak_ptr<app::InputNamePanel> m_answeredEntry;
    std::weak_ptr<app::BuildingSelectLayer> m_answeredStrip;
    int m_namesEntered = 0;
    std::vector<std::string> m_designsChosenFor;
};

}  // namespace garden_test
