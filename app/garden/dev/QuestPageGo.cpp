/*
 * Drives the garden by itself from tick(), which is a chain of early returns: a running story
 * comes first, then the wait on the quest page, the entry boxes, the settling after the last
 * quest, and finally the idle garden. An idle garden leads to openPage(), which remembers a quest
 * id and starts the page timer. When that runs out, tapGo() looks the id up among the page's cards
 * and taps its button. The number of quests played is kept in gameState(), so a player node made
 * later goes on from it.
 */
#include "app/garden/dev/QuestPageGo.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/MissionLayer.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/VipPanel.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

// A missing key or a value of another type gives an empty string, so a quest without a "state"
// counts as still to play.
std::string textOf(const GardenJson& quest, const char* key) {
    const auto it = quest.find(key);
    return it != quest.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The first card whose Go can be tapped: a quest of `new` still to play, else the first of `old`.
const GardenJson* firstCard(const ShowTaskDatas& lists) {
    for (const auto& quest : lists.newCards)
        if (textOf(quest, "state") != "complete") return &quest;
    return lists.oldCards.empty() ? nullptr : &lists.oldCards.front();
}

// Depth-first, the node itself before its children, so the first match in child order wins.
template <typename T>
std::shared_ptr<T> findBelow(const engine::Node::Ptr& node) {
    if (!node) return nullptr;
    if (auto hit = std::dynamic_pointer_cast<T>(node)) return hit;
    for (const auto& child : node->getChildren())
        if (auto hit = findBelow<T>(child)) return hit;
    return nullptr;
}

}  // namespace

bool QuestPageGo::isOn() {
    return velk::AppGameConfig::GetIsDebugHotUpdate() && velk::AppGameConfig::GetQuestPageGo() > 0;
}

bool QuestPageGo::allPlayed() { return gameState().questPageGoPlayed >= velk::AppGameConfig::GetQuestPageGo(); }

// With K = 2, lines are tapped while the count is 0 and 1, then the dialogue stands; K = 0 taps
// none after the last Go.
bool QuestPageGo::tapsLeft() const {
    const int lines = velk::AppGameConfig::GetQuestPageGoLines();
    return lines < 0 || !allPlayed() || m_linesAfterLast < lines;
}

bool QuestPageGo::start(GardenScene& scene) {
    if (!isOn() || allPlayed()) return false;
    // One player per scene: a second would run its own timers and tap the same dialogue and
    // buttons.
    if (scene.getChildByName(NAME)) return false;
    auto player = std::make_shared<QuestPageGo>(scene);
    player->setName(NAME);
    scene.addChild(player);
    return true;
}

void QuestPageGo::onEnter() {
    engine::Node::onEnter();
    schedule([this](float dt) { tick(dt); }, 0.f, "questPageGoTick");
}

void QuestPageGo::tick(float dt) {
    auto* story = BirdActionManager::getInstance();
    // A story goes ahead of the other states and clears both garden timers, so IDLE_SEC and
    // SETTLE_SEC must pass unbroken after it.
    if (story && story->inStory) {
        m_idle = 0.f;
        m_settle = 0.f;
        // The dialogue tapped through, a line a second.
        m_sinceTap += dt;
        auto layer = DramaMgr::getInstance()->getStoryLayer();
        // m_sinceTap also runs while the layer takes no touch, so a line that needs longer than
        // TAP_GAP_SEC to become touchable is tapped on the first tick it is.
        if (layer && layer->getParent() && layer->isVisible() && layer->isTouchEnable() && m_sinceTap >= TAP_GAP_SEC &&
            tapsLeft()) {
            m_sinceTap = 0.f;
            if (allPlayed()) ++m_linesAfterLast;
            layer->delCurrentGuide();
        }
        // Looked for on each story tick, whatever tapsLeft() says. A strip with a purchase pending
        // is left alone, so the choice is not confirmed again meanwhile.
        if (auto strip = findBelow<BuildingSelectLayer>(m_scene.shared_from_this()); strip && !strip->isPurchasePending()) {
            strip->chooseSlot(1);
            strip->onConfirm();
        }
        return;
    }
    // Has to stand before the box branch, which could otherwise press back during the wait on the
    // page.
    if (m_onPage >= 0.f) {
        m_onPage += dt;
        if (m_onPage >= PAGE_WAIT_SEC) tapGo();
        return;
    }
    // Comes after the story branch, so a story that starts later still has its dialogue tapped.
    if (m_settled) return;
    auto* frame = AdministrateFrame::getInstance();
    if (!frame->getTab().empty()) {
        // A box the entry chain opened: the player closes it with the back key.
        m_idle = 0.f;
        m_settle = 0.f;
        m_boxOpen += dt;
        if (m_boxOpen >= BOX_READ_SEC) {
            m_boxOpen = 0.f;
            // The stage-up asks again until its reward is collected.
            if (auto stageUp = findBelow<VipPanel>(m_scene.shared_from_this()))
                stageUp->collectButton()->activate();
            else
                frame->onKeyback();
        }
        return;
    }
    m_boxOpen = 0.f;
    if (allPlayed()) {
        // The boxes the last quest's end raises come within a few seconds (the stage-up waits on
        // the server); once the garden has stood clear that long, a box is the developer's own.
        m_settle += dt;
        if (m_settle >= SETTLE_SEC) {
            m_settled = true;
            engine::logInfo("QuestPageGo: ", gameState().questPageGoPlayed, " quests played, the garden stands at frame ",
                            engine::Director::getInstance()->getTotalFrames());
        }
        return;
    }
    auto* hud = m_scene.getUI();
    const bool idle = hud && hud->bookNoteBtn() && hud->bookNoteBtn()->isVisible() && hud->bookNoteBtn()->isEnabled();
    // A single tick with the button hidden or disabled starts the wait over.
    m_idle = idle ? m_idle + dt : 0.f;
    if (m_idle >= IDLE_SEC) openPage();
}

void QuestPageGo::openPage() {
    m_idle = 0.f;
    auto* garden = GardenManager::getInstance();
    // firstCard() returns a pointer into `lists`, so this local has to outlive `quest`. Without a
    // garden both lists are empty, and the branch below returns before `garden` is used.
    const ShowTaskDatas lists = garden ? garden->getShowTaskDatas() : ShowTaskDatas{};
    const GardenJson* quest = firstCard(lists);
    if (!quest) {
        engine::logInfo("QuestPageGo: the quest page offers no quest");
        // Counts the run as finished, so tick() goes on to settle instead of asking for a quest
        // again every IDLE_SEC.
        gameState().questPageGoPlayed = velk::AppGameConfig::GetQuestPageGo();
        return;
    }
    m_questId = textOf(*quest, "id");
    // The stars the card lacks, won in the next levels.
    auto& user = UserData::getInstance();
    // A card of 7 stars with 2 in hand lacks 5: the first level gets 3, the next 2.
    for (int lacking = quest->value("star", 0) - garden->getStarNum(); lacking > 0; lacking -= MAX_STARS_A_LEVEL)
        user.updateLevelStar(user.getCurrentTopLevel() + 1, std::min(lacking, MAX_STARS_A_LEVEL));
    m_scene.updateTopBarBox();
    // When the button does not take the tap, m_onPage stays at -1 and the garden must be idle for
    // IDLE_SEC again before the next try.
    if (!m_scene.getUI()->bookNoteBtn()->activate()) return;
    engine::logInfo("QuestPageGo: the notebook opens for ", m_questId, " at frame ",
                    engine::Director::getInstance()->getTotalFrames());
    m_onPage = 0.f;
}

void QuestPageGo::tapGo() {
    // Reset before the checks, so a page that is gone sends tick() back to its other branches.
    m_onPage = -1.f;
    auto* hud = m_scene.getUI();
    auto notebook = hud ? std::dynamic_pointer_cast<ExtraFunctionPanel>(hud->extraFunctionPanel()) : nullptr;
    auto page = notebook ? notebook->missionLayer : nullptr;
    if (!page) return;
    const auto& cards = page->cards();
    ShowTaskDatas& lists = page->taskData;
    std::vector<const GardenJson*> order;
    // Same order as firstCard() searches, new cards before old. Entry k has to be the quest of
    // goButtons()[k], since the two are matched by position.
    for (const auto& quest : lists.newCards) order.push_back(&quest);
    for (const auto& quest : lists.oldCards) order.push_back(&quest);
    for (size_t k = 0; k < cards.size() && k < order.size(); ++k) {
        if (textOf(*order[k], "id") != m_questId) continue;
        // Only a tap the button took counts as a quest played.
        if (page->goButtons()[k]->activate()) ++gameState().questPageGoPlayed;
        return;
    }
}

}  // namespace app
