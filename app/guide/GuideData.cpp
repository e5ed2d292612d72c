/*
 * Decides which numbered tutorial is due by joining a table, built once in the constructor, with
 * finish flags kept in the preferences. Lookups by level and sub become an id and pass through
 * dueById, which hands out the stored entry or nullptr; the item-tip and board-trigger queries
 * build on getGuideData and read the entry's second step. Writing a finish changes the preferences
 * and not the table, so the next lookup sees it at once.
 */
#include "app/guide/GuideData.h"

#include <cmath>

#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/guide/GuideTable.h"
#include "engine/io/UserDefault.h"

namespace app {

GuideData& GuideData::getInstance() { return Game::current().guideData(); }

GuideData::GuideData(bool repeatedlyShow) : m_table(makeGuideTable(!repeatedlyShow)) {}

bool GuideData::finishFlag(int id) { return engine::UserDefault::getInstance()->getBoolForKey(finishKey(id), false); }

GuideEntryPtr GuideData::dueById(int id, bool direct) const {
    auto entry = getGuideDataById(id);
    if (!entry) return nullptr;
    // An entry that is not once-only is returned before either finish rule, so neither its flag
    // nor a replay holds it back.
    if (!entry->isGuideOne) return entry;
    if (direct) return finishFlag(id) ? nullptr : entry;
    return checkIsFinish(id) ? nullptr : entry;
}

GuideEntryPtr GuideData::getGuideData(int level, int sub, bool direct) const {
    return dueById(getId(level, sub), direct);
}

bool GuideData::checkIsFinish(int id) const {
    const auto& user = UserData::getInstance();
    // A replay of an older level shows no tutorial; the clicked level decides also for
    // pseudo-level ids.
    if (user.getClickLevel() < user.getCurrentTopLevel()) return true;
    return finishFlag(id);
}

void GuideData::addFinishForID(int level, int sub, bool force) const {
    const int id = getId(level, sub);
    if (!force && !m_table.contains(id)) return;
    engine::UserDefault::getInstance()->setBoolForKey(finishKey(id), true);
}

GuideEntryPtr GuideData::getGuideDataById(int id) const {
    auto found = m_table.find(id);
    return found == m_table.end() ? nullptr : found->second;
}

bool GuideData::checkLevel(int level) const { return m_table.contains(getId(level)); }

GuideData::CppGuide GuideData::checkCppGuide(int level) const {
    auto entry = getGuideData(level, 0);
    if (!entry) return {};
    const GuideStep* second = entry->step(2);
    if (!second || second->itemIds.empty()) return {};
    return {true, second->itemIds};
}

GuideEntryPtr GuideData::getItemGuide(int level, int itemId) const {
    auto own = getGuideData(level, 0);
    const GuideStep* second = own ? own->step(2) : nullptr;
    if (!second) return nullptr;
    int followUp = 0;
    // The lists pair by position, the shorter one bounds the search and the first match wins:
    // items {5, 7} with actions {100121, 100131} turn item 7 into 100131. An unmatched item leaves
    // id 0.
    for (size_t i = 0; i < second->itemIds.size() && i < second->itemActions.size(); ++i)
        if (second->itemIds[i] == itemId) {
            followUp = second->itemActions[i];
            break;
        }
    return getGuideDataById(followUp);
}

bool GuideData::checkIsGuideLevel(int level) const {
    // Id 100120 gives exactly 12, while 100121 gives 12.1 and rounds up to 13.
    for (const auto& [id, entry] : m_table)
        if (static_cast<int>(std::ceil((id - LEVEL_BASE) / 10.0)) == level) return true;
    return false;
}

GuideEntryPtr GuideData::getGuideDataForPrepar(int level) const {
    return dueById(PREPARE_BASE + level * 10, false);
}

}  // namespace app
