/*
 * Lists the garden's quests of the selected chapter as buttons and advances the one tapped twice.
 * create() gathers every quest id once, and initmap() filters them into `m_listed` while filling
 * the grid. A button's tag indexes `m_listed`, so the two must be filled in step.
 */
#include "app/garden/popupview/QuestTestPanel.h"

#include "app/garden/GardenManager.h"
#include "app/test/DevPanelFrame.h"

namespace app {

std::shared_ptr<QuestTestPanel> QuestTestPanel::create(const engine::Value&) {
    auto panel = std::make_shared<QuestTestPanel>();
    if (auto* garden = GardenManager::getInstance())
        for (const auto& [id, quest] : garden->quests().items()) panel->m_keys.push_back(id);
    panel->initNewBox({.name = TITLE, .bg = DevPanelFrame::BACKGROUND});
    panel->m_list = DevPanelFrame::decorate(*panel, TITLE);
    panel->initmap();
    return panel;
}

// Reads a single digit, so the result lies between 0 and 9: "ab3x" gives 3, while "ab" and "abc"
// give 0.
int QuestTestPanel::chapterOf(const std::string& questId) {
    if (questId.size() < 3 || questId[2] < '0' || questId[2] > '9') return 0;
    return questId[2] - '0';
}

void QuestTestPanel::initmap() {
    m_list->clear();
    m_listed.clear();
    auto* garden = GardenManager::getInstance();
    const int chapter = GardenManager::getSelectChapterId();
    std::weak_ptr<QuestTestPanel> weak = std::static_pointer_cast<QuestTestPanel>(getSharedPtr());
    for (const auto& id : m_keys) {
        if (chapterOf(id) != chapter) continue;
        // The id stands in as the label when there is no garden or the quest has no text name.
        std::string name = id;
        if (garden) {
            const auto& quest = garden->quests()[id];
            if (quest.is_object() && quest.contains("name") && quest["name"].is_string()) name = quest["name"];
        }
        m_listed.push_back(id);
        m_list->add(BUTTON_IMAGE, name, LABEL_SQUEEZE, [weak](int tag) {
            if (auto self = weak.lock()) self->onTap(tag);
        });
    }
}

void QuestTestPanel::onTap(int tag) {
    // The first tap on a button only arms it; the range check keeps a tag without a quest from
    // indexing the list.
    if (!m_posd.tap(tag) || tag < 0 || tag >= static_cast<int>(m_listed.size())) return;
    // A copy, so the id stays valid even if the garden's step changes `m_listed`.
    const std::string quest = m_listed[static_cast<size_t>(tag)];
    if (auto* garden = GardenManager::getInstance()) garden->toDoTask(quest);
    onClose();
}

}  // namespace app
