/*
 * Keeps a map marker for each timed quest, with a timer while it runs and a finish button once it
 * is done. showView is the regular pass: it makes markers for newly listed quests, drops those no
 * longer listed and sets the visibility of the rest. A speed-up goes through the confirm box to
 * confirmSpeedUp, which compares price and balance before QuestSpeedUp makes the purchase. Markers
 * live in two maps keyed by quest id, and button and box callbacks carry the id and look the
 * marker up again.
 */
#include "app/garden/TimeQuestUILayer.h"

#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/UIButton.h"
#include "app/config/GardenConfig.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/quest/QuestSpeedUp.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

constexpr float BUBBLE_Y = 140.f;
constexpr float TIME_LABEL_SIZE = 25.f;
constexpr float PRICE_LABEL_SIZE = 26.f;
constexpr float BUBBLE_TEXT_SIZE = 32.f;

engine::Value offlineCode() {
    engine::Value code = engine::Value::table();
    code.set("errCode", 2);
    return code;
}

}  // namespace

std::shared_ptr<TimeQuestUILayer> TimeQuestUILayer::create(GardenWorld& world) {
    return std::make_shared<TimeQuestUILayer>(world);
}

// The name is set ahead of the switch test, so the layer carries it even when it stays empty.
TimeQuestUILayer::TimeQuestUILayer(GardenWorld& world) : m_world(world) {
    setName(NAME);
    if (!SWITCHED_ON) {
        engine::logInfo("TimeQuestUILayer: the timed-quest timers are off in this build");
        return;
    }
    initUI();
}

void TimeQuestUILayer::initUI() {
    // Makes repeated calls harmless: a second container would leave existing markers under the
    // first.
    if (m_pContainer) return;
    m_pContainer = engine::Node::create();
    m_pContainer->setContentSize({10.f, 10.f});
    m_pContainer->setPosition({0.f, 0.f});
    addChild(m_pContainer);
}

void TimeQuestUILayer::updateView(const std::vector<std::string>& running, const std::vector<std::string>& finished) {
    if (!SWITCHED_ON) return;
    showView(running, finished);
}

void TimeQuestUILayer::showSpeedConfirmBox(const std::string& questId, bool hideTimer) {
    if (!SWITCHED_ON) return;
    openSpeedConfirmBox(questId, hideTimer);
}

bool TimeQuestUILayer::isInArray(const std::vector<std::string>& list, const std::string& value) {
    for (const auto& entry : list)
        if (entry == value) return true;
    return false;
}

// Markers are made before the two sweeps, so a new one gets its visibility in the same pass. A
// quest that moves from running to finished gains its button and loses its timer within one call.
void TimeQuestUILayer::showView(const std::vector<std::string>& running, const std::vector<std::string>& finished) {
    for (const auto& id : running) updateStartUI(id);
    for (const auto& id : finished) updateFinishUI(id);
    const bool inStory = m_world.story()->isInStory();
    auto* scene = m_world.scene();
    const std::string starting = scene ? scene->first_time_quest_id : "";
    for (auto it = m_startUI.begin(); it != m_startUI.end();) {
        if (!isInArray(running, it->first)) {
            if (it->second.timeUI) it->second.timeUI->removeFromParent();
            // erase returns the next entry, so the loop steps forward itself only for markers that
            // stay.
            it = m_startUI.erase(it);
            continue;
        }
        // A timer shows only when no story is playing, its quest is not the one just starting and
        // its speed-up box has not hidden it.
        if (it->second.timeUI)
            it->second.timeUI->setVisible(!inStory && it->first != starting && !it->second.isHide);
        ++it;
    }
    for (auto it = m_finishUI.begin(); it != m_finishUI.end();) {
        if (!isInArray(finished, it->first)) {
            if (it->second.ui) it->second.ui->removeFromParent();
            it = m_finishUI.erase(it);
            continue;
        }
        if (it->second.ui) it->second.ui->setVisible(!inStory);
        ++it;
    }
}

// Gives nullptr for an unknown quest or a ui_pos that is not exactly two numbers. The callers then
// store no entry, so the next update tries again.
engine::Node::Ptr TimeQuestUILayer::makeMarker(const std::string& questId) {
    auto* garden = m_world.model();
    const GardenJson* quest = garden ? garden->getQuestById(questId) : nullptr;
    if (!quest) return nullptr;
    const auto pos = quest->find("ui_pos");
    if (pos == quest->end() || !pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() ||
        !(*pos)[1].is_number())
        return nullptr;
    auto node = engine::Node::create();
    node->setContentSize({NODE_SIZE, NODE_SIZE});
    node->setAnchorPoint({0.5f, 0.f});
    // The y of ui_pos counts down from the top of the map while nodes count up from the bottom,
    // hence the subtraction: y 200 lands 200 below scrollViewHeight. The bottom-centre anchor puts
    // the marker's foot on that point.
    node->setPosition({(*pos)[0].get<float>(), GardenConfig::scrollViewHeight - (*pos)[1].get<float>()});
    // The constructor skips initUI while the layer is switched off, so the container may not exist
    // yet.
    initUI();
    m_pContainer->addChild(node);
    return node;
}

void TimeQuestUILayer::createStartUI(const std::string& questId) {
    auto node = makeMarker(questId);
    if (!node) return;
    StartUI ui;
    ui.timeUI = node;
    auto bar = utils::createButton("#hui_time_bar.png", {NODE_SIZE / 2, 0.f},
                                   [this, questId] { showSpeedConfirmBox(questId, false); }, node);
    bar->setScale(BAR_SCALE);
    // Starts empty and is filled by updateStartUI. As a child of the bar's menu item, the label
    // moves and scales with the bar.
    ui.timeText = utils::createLabel(utils::labelParams("", TIME_LABEL_SIZE, std::nullopt, {98.f, 24.f},
                                                        bar->getMenuItem()));

    auto bubble = engine::Sprite::create("#hui_time_finish.png");
    bubble->setName("bg");
    bubble->setPosition({NODE_SIZE / 2, BUBBLE_Y});
    bubble->setVisible(false);
    node->addChild(bubble);
    // The caption and the button are placed by shares of the bubble's size, so they keep their
    // places if the image changes.
    const engine::Size box = bubble->getContentSize();
    utils::createLabel(utils::labelParams(Language::getLocalString("TimeQuest_finishNow"), BUBBLE_TEXT_SIZE,
                                          std::nullopt, {box.width / 2, box.height * 0.65f}, bubble));
    std::shared_ptr<UIButton> speedUp;
    // The price is read at the tap, not captured here, because updateStartUI keeps changing it.
    speedUp = utils::createButton("#hui_time_btn.png", {box.width / 2, box.height * 0.25f}, [this, questId] {
        if (utils::getInternetConnectionStatus()) {
            AdministrateFrame::getInstance()->newBox(NETWORK_WARNING, shared_from_this(), offlineCode());
        } else if (shownPrice(questId) <= m_world.user().getDiamondCoin()) {
            openSpeedConfirmBox(questId, false);
        } else {
            AdministrateFrame::getInstance()->newBox(DIAMOND_STORE, shared_from_this());
        }
    }, bubble);
    utils::setButtonText(speedUp, "", PRICE_LABEL_SIZE, "green");
    // This is the button's own label, so writing a new price to goldText changes the button's
    // caption.
    ui.goldText = speedUp->label;
    m_startUI[questId] = std::move(ui);
}

void TimeQuestUILayer::updateStartUI(const std::string& questId) {
    if (!m_startUI.contains(questId)) createStartUI(questId);
    auto it = m_startUI.find(questId);
    // Creation may have failed for want of a quest or a position, so the entry is looked up again.
    if (it == m_startUI.end()) return;
    auto* garden = m_world.model();
    const GardenJson* quest = garden ? garden->getQuestById(questId) : nullptr;
    if (!quest) return;
    const double cost = quest->value("cost_time", 0.0);
    const double started = quest->value("s_time", 0.0);
    // With cost_time 600 and 450 gone since s_time, 150 is left. A missing field counts as 0.
    const double remaining = cost - (utils::now() - started);
    // A quest whose time ran out keeps what it showed last.
    if (remaining < 0) return;
    // The timer drops fractions (150.9 shows as 150), while the price is worked out from the uncut
    // value.
    if (it->second.timeText) it->second.timeText->setString(utils::conversionTime2(static_cast<int64_t>(remaining)));
    if (it->second.goldText) it->second.goldText->setString(std::to_string(QuestSpeedUp::price(remaining)));
}

void TimeQuestUILayer::createFinishUI(const std::string& questId) {
    auto node = makeMarker(questId);
    if (!node) return;
    FinishUI ui;
    ui.ui = node;
    // The button does not remove its marker; showView does that once the quest has left the
    // finished list.
    ui.okBtn = utils::createButton("#hui_oking.png", {NODE_SIZE / 2, 0.f}, [this, questId] {
        if (auto* quests = m_world.quests()) quests->completeQuest(questId);
    }, node);
    m_finishUI[questId] = std::move(ui);
}

// Nothing on a finish marker changes with time, so making it once is enough.
void TimeQuestUILayer::updateFinishUI(const std::string& questId) {
    if (!m_finishUI.contains(questId)) createFinishUI(questId);
}

// The label's number comes first, so the player is charged the price on display even if time has
// passed since its last refresh. The fallback counts overdue time as 0.
int TimeQuestUILayer::shownPrice(const std::string& questId) const {
    auto it = m_startUI.find(questId);
    if (it != m_startUI.end() && it->second.goldText)
        if (auto shown = engine::Value::textToNumber(it->second.goldText->getString())) return static_cast<int>(*shown);
    auto* garden = m_world.model();
    return QuestSpeedUp::price(garden ? std::max(0.0, garden->getQuestDoingTime(questId)) : 0.0);
}

void TimeQuestUILayer::openSpeedConfirmBox(const std::string& questId, bool hideTimer) {
    auto it = m_startUI.find(questId);
    // isHide is needed besides setVisible, because the next showView pass would otherwise turn the
    // timer back on.
    if (hideTimer && it != m_startUI.end()) {
        it->second.isHide = true;
        if (it->second.timeUI) it->second.timeUI->setVisible(false);
    }
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The box's callbacks can outlast the layer, so they hold it weakly and do nothing once it is
    // gone. shared_from_this needs the layer to be owned by a shared_ptr, as create provides.
    std::weak_ptr<TimeQuestUILayer> weak = std::static_pointer_cast<TimeQuestUILayer>(shared_from_this());
    auto* garden = m_world.model();
    const GardenJson* quest = garden ? garden->getQuestById(questId) : nullptr;
    engine::Value params = engine::Value::table();
    params.set("callback_confirmAcce", PopupCallbacks::wrap([weak, questId] {
        if (auto self = weak.lock()) self->confirmSpeedUp(questId);
    }));
    // Undoes the hiding, and only if this box asked for it. The marker is searched for anew, as
    // showView may have erased it while the box was open.
    params.set("callback_close", PopupCallbacks::wrap([weak, questId, hideTimer] {
        auto self = weak.lock();
        if (!self || !hideTimer) return;
        auto found = self->m_startUI.find(questId);
        if (found == self->m_startUI.end()) return;
        found->second.isHide = false;
        if (found->second.timeUI) found->second.timeUI->setVisible(true);
    }));
    params.set("taskName", quest ? GText(quest->value("desc", std::string())) : std::string());
    params.set("countdownSec", garden ? garden->getQuestDoingTime(questId) : 0.0);
    params.set("costId", "1279");
    AdministrateFrame::getInstance()->newBox(SPEED_UP_BOX, scene, params);
}

void TimeQuestUILayer::confirmSpeedUp(const std::string& questId) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (utils::getInternetConnectionStatus()) {
        if (scene) AdministrateFrame::getInstance()->newBox(NETWORK_WARNING, scene, offlineCode());
        return;
    }
    // Price and balance are read on confirmation, since both may have changed while the box was
    // open. The price is read once, so the amount compared is the amount spent; a balance equal to
    // the price is enough. Without a running scene only the store box is left out.
    const int price = shownPrice(questId);
    if (price <= m_world.user().getDiamondCoin()) {
        doSpeedBuild(price, questId);
    } else if (scene) {
        AdministrateFrame::getInstance()->newBox(DIAMOND_STORE, scene);
    }
}

void TimeQuestUILayer::doSpeedBuild(int price, const std::string& questId) { QuestSpeedUp::buy(m_world, price, questId); }

}  // namespace app
