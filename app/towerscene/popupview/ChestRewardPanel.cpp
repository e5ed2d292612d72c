#include "app/towerscene/popupview/ChestRewardPanel.h"

#include <algorithm>

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "velk/SoundPlayer.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B DESC_COLOUR{140, 68, 14, 255};
}

std::shared_ptr<ChestRewardPanel> ChestRewardPanel::create(const Value& params) {
    auto box = std::make_shared<ChestRewardPanel>();
    box->m_params = params.isTable() ? params : Value::table();
    box->m_idx = static_cast<int>(box->m_params.get("idx").asNumber(0));
    box->m_claim = box->m_params.get("canCollect").isTruthy();
    box->initBoxPopup(Language::getLocalString("CheckListPanel_0002"), towerMedianFrame());
    auto ribbon = engine::Sprite::create("#frame_red.png");
    ribbon->setName("ribbon");
    ribbon->setPosition(0.f, box->nodeSize.height / 2.f - 60.f);
    box->node->addChild(ribbon, 1);
    if (box->m_claim && box->menu) box->menu->setVisible(false);
    const std::string id = "1000" + std::to_string(box->m_idx);
    const TowerChestDef* chest = nullptr;
    const auto tasks = readTowerTasks();
    if (tasks && box->m_idx >= 1)
        for (const auto& group : tasks->groups)
            for (const auto& c : group.chests)
                if (std::to_string(c.id) == id && !chest) chest = &c;
    if (!chest) {
        std::weak_ptr<ChestRewardPanel> weak = box;
        box->scheduleOnce([weak](float) {
            if (auto self = weak.lock()) self->closeWith(Value());
        }, 0.f, "missing");
        return box;
    }
    box->m_found = true;
    box->m_rewards = chest->rewards;
    box->initUI(*chest);
    return box;
}

engine::Vec2 ChestRewardPanel::getPos(int n, int k) {
    const float step = 530.f / static_cast<float>(n + 1);
    return {-260.f + static_cast<float>(k) * step, -155.f};
}

void ChestRewardPanel::initUI(const TowerChestDef& chest) {
    const std::string desc = m_claim ? "006" : chest.desc;
    addBoxText(node, {.text = chestDescText(desc, chest.value),
                      .size = 36.f,
                      .color = DESC_COLOUR,
                      .position = {0.f, nodeSize.height / 2.f - 150.f},
                      .maxWidth = nodeSize.width * 0.8f,
                      .name = "desc",
                      .z = 3});
    m_strip = engine::Sprite::create("#chestReward_item_bg.png");
    m_strip->setName("strip");
    m_strip->setPosition(0.f, -155.f);
    node->addChild(m_strip, 2);
    if (m_claim) setOpenAnim();
    else setChestAnim();
    addItemBar();
    if (m_claim) showCollect();
}

void ChestRewardPanel::setChestAnim() {
    if (auto chest = towerSpine("chest/chest")) {
        chest->setName("chest");
        chest->setSkin("lv" + std::to_string(m_idx));
        chest->setAnimation(0, "close_loop", false);
        chest->setPosition(0.f, 60.f);
        node->addChild(chest, 3);
    }
}

void ChestRewardPanel::setOpenAnim() {
    if (auto chest = towerSpine("chest/chest")) {
        chest->setName("chest");
        chest->setSkin("lv" + std::to_string(m_idx));
        playThenLoop(*chest, "open", "loop");
        chest->setPosition(0.f, 60.f);
        node->addChild(chest, 3);
    }
    if (auto effect = towerSpine("chest/chest_effect")) {
        effect->setName("chestEffect");
        effect->setAnimation(0, "run", false);
        effect->setPosition(0.f, 60.f);
        node->addChild(effect, 4);
    }
    velk::SoundPlayer::getInstance()->playEffect("ui_chestopen");
}

void ChestRewardPanel::addItemBar() {
    const int n = static_cast<int>(m_rewards.size());
    for (int k = 1; k <= n; ++k) {
        auto item = createItem(m_rewards[static_cast<size_t>(k - 1)]);
        const engine::Vec2 place = getPos(n, k);
        node->addChild(item, 5);
        if (!m_claim) {
            item->setPosition(place);
            continue;
        }
        auto count = item->getChildByName("count");
        if (count) count->setVisible(false);
        item->setPosition(20.f, 60.f);
        item->setVisible(false);
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.304f + 0.05f * static_cast<float>(k - 1)), engine::Show::create(),
             engine::EaseExponentialOut::create(engine::Spawn::create(
                 {engine::MoveTo::create(0.45f, place + engine::Vec2{0.f, 30.f}), engine::ScaleTo::create(0.45f, 1.5f)})),
             engine::EaseSineInOut::create(
                 engine::Spawn::create({engine::MoveTo::create(0.32f, place), engine::ScaleTo::create(0.32f, 0.8f)})),
             engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.f)), engine::CallFunc::create([count] {
                 if (count) count->setVisible(true);
             })}));
    }
}

engine::Node::Ptr ChestRewardPanel::createItem(const TowerRewardItem& item) { return towerRewardItem(item.id, item.num); }

void ChestRewardPanel::showCollect() {
    std::weak_ptr<ChestRewardPanel> weak = std::static_pointer_cast<ChestRewardPanel>(shared_from_this());
    m_collect = addTowerButton(*this, "#common_btn_red.png", -nodeSize.height / 2.f + 80.f,
                               Language::getLocalString("CheckListPanelReward_0005"), uiMgr::OutlineColor("red"),
                               [weak] {
                                   if (auto self = weak.lock()) self->getReward();
                               },
                               40.f * 1.2f);
}

void ChestRewardPanel::getReward() {
    if (m_done || getChildByName("colorLayer")) return;
    showLoad();
    const std::string id = "1000" + std::to_string(m_idx);
    std::weak_ptr<ChestRewardPanel> weak = std::static_pointer_cast<ChestRewardPanel>(shared_from_this());
    auto& tower = PiggyTowerData::getInstance();
    tower.reward(m_params.get("rewardType").asString(), id, [weak, id](bool ok, const Value& reply) {
        auto self = weak.lock();
        if (!self || self->m_done) return;
        if (ok) {
            PiggyTowerData::getInstance().updatePiggyTowerTaskData(Value(id).asNumber());
            creditTowerRewards(reply.get("data").get("rewardDetail"));
            self->closeWith(true);
            return;
        }
        self->closeWith(false);
        if (!serverCode(reply)) openNetworkWarning();
    });
}

void ChestRewardPanel::closeWith(const Value& result) {
    if (m_done) return;
    m_done = true;
    if (result.isNil()) PopupCallbacks::call(m_params.get("callBack"));
    else PopupCallbacks::call(m_params.get("callBack"), result);
    Box::onClose();
}

void ChestRewardPanel::showLoad() { showSceneWaitOverlay(*this, 100); }

void ChestRewardPanel::hideLoad() { hideSceneWaitOverlay(*this); }

}  // namespace app
