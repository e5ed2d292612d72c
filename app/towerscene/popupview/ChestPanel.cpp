#include "app/towerscene/popupview/ChestPanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "velk/SoundPlayer.h"

namespace app {

using engine::Value;

std::shared_ptr<ChestPanel> ChestPanel::create(const Value&) {
    auto panel = std::make_shared<ChestPanel>();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("chest.plist");
    BoxBackground bg;
    bg.sprite = "#bg_img.png";
    panel->initBoxPopup("", bg);
    panel->initBox();
    return panel;
}

std::array<engine::Vec2, ChestPanel::CHESTS> ChestPanel::getBtnPosArr() {
    std::array<engine::Vec2, CHESTS> out{};
    for (int i = 1; i <= CHESTS; ++i)
        out[static_cast<size_t>(i - 1)] = {i % 2 == 1 ? -140.f : 140.f, -290.f + 80.f * static_cast<float>(i - 1)};
    return out;
}

std::array<engine::Vec2, ChestPanel::CHESTS - 1> ChestPanel::getLinePosArr() {
    const auto chests = getBtnPosArr();
    std::array<engine::Vec2, CHESTS - 1> out{};
    for (size_t i = 0; i + 1 < chests.size(); ++i) out[i] = (chests[i] + chests[i + 1]) * 0.5f;
    return out;
}

void ChestPanel::initBox() {
    // The map's own title: smaller, brown and kept to 60 % of the screen.
    if (title) title->removeFromParent();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    auto params = utils::labelParams(Language::getLocalString("CheckListPanel_0001"), 32.f,
                                     engine::Color4B{106, 59, 27, 255}, {0.f, nodeSize.height / 2.f - 40.f}, node);
    params.maxLineWidth = width * 0.6f;
    params.z = 5;
    title = utils::createLabel(params);
    title->setName("title");
    const auto& tasks = PiggyTowerData::getInstance().taskData();
    m_claimed = 0;
    for (const auto& task : tasks)
        if (task.isGet) ++m_claimed;
    const auto lines = getLinePosArr();
    for (int i = 1; i <= m_claimed - 1 && i <= CHESTS - 1; ++i)
        addBoxSprite(node, "#g_line_" + std::to_string(i) + ".png", "line" + std::to_string(i),
                     lines[static_cast<size_t>(i - 1)], 1);
    const auto places = getBtnPosArr();
    std::weak_ptr<ChestPanel> weak = std::static_pointer_cast<ChestPanel>(shared_from_this());
    for (int i = 1; i <= CHESTS; ++i) {
        const std::string n = std::to_string(i);
        auto button = UIButton::create();
        button->setName("chest" + n);
        engine::Vec2 at = places[static_cast<size_t>(i - 1)];
        if (i <= m_claimed) {
            button->setNormalImage("#chest_open_" + n + ".png");
            button->getMenuItem()->setScale(0.6f);
            button->setEnabled(false);
            at += {20.f, i == 1 ? 40.f : 65.f};
        } else if (i == m_claimed + 1) {
            // Tappable: the chest's own animation over an unseen image of its size.
            button->setNormalImage("#chest_close_" + n + ".png");
            button->getMenuItem()->getNormalImage()->setOpacity(0);
            if (auto spine = towerSpine("chest/chest", 0.6f * (i >= 7 ? 1.1f : 1.f))) {
                spine->setName(n);
                spine->setSkin("lv" + n);
                spine->setAnimation(0, "close", false);
                const engine::Size s = button->getMenuItem()->getContentSize();
                spine->setPosition(s.width / 2.f, s.height / 2.f);
                button->getMenuItem()->addChild(spine, 1);
            }
            button->setTouchFunc([weak, i](int, const std::shared_ptr<UIButtonItem>&) {
                if (auto self = weak.lock()) self->openReward(i);
            });
        } else {
            button->setNormalImage("#chest_gray_" + n + ".png");
            button->getMenuItem()->setScale(0.6f);
            button->setEnabled(false);
            at += {35.f, 40.f};
        }
        button->getMenuItem()->setPosition(at);
        node->addChild(button, 3);
        m_chests.push_back(button);
    }
}

void ChestPanel::openReward(int idx) {
    Value params = Value::table();
    params.set("canCollect", false);
    params.set("idx", idx);
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox("ChestRewardPanel", scene, params);
}

void ChestPanel::onEnter() {
    Box::onEnter();
    velk::SoundPlayer::getInstance()->playEffect("ui_treasuremap_open");
}

void ChestPanel::onClose() {
    if (isClose) return;
    velk::SoundPlayer::getInstance()->playEffect("ui_treasuremap_close");
    Box::onClose();
}

}  // namespace app
