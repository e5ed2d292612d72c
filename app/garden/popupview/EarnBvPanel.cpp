/*
 * Shows an amount of Bv and, on OK, plays a flight of cash icons from the button to the top bar
 * before closing. The amount is only displayed; nothing here changes the player's balance.
 * playItemAnimation relies on initUI having made both the top bar and the OK button, because it
 * reads the start and the end of the flight from them.
 */
#include "app/garden/popupview/EarnBvPanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

std::shared_ptr<EarnBvPanel> EarnBvPanel::create(const Value& amount) {
    auto panel = std::make_shared<EarnBvPanel>();
    // Set before initUI, which turns it into the label's text once; a later change would not show.
    panel->m_amount = amount.asNumber();
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->initUI();
    return panel;
}

void EarnBvPanel::initUI() {
    if (menu) menu->setVisible(false);
    auto title = shadowedTitle("EARN A LOT");
    title.size = 55.f;
    addTitlePlate(*this, title);
    createTopBarBox();
    auto paper = addBoxSprite(bg, "#common_paper_reza.png", "paper", {nodeSize.width / 2.f, nodeSize.height * 0.55f});
    const engine::Size size = paper->getContentSize();
    addPanelLabel(paper, "YOU'VE GOT SO MUCH MONEY", size.width / 2.f, size.height * 0.8f, 30.f, BOX_COFFEE, "caption");
    addBoxSprite(paper, "#bv_reward_dollors.png", "cash", {size.width * 0.4f, size.height * 0.4f});
    addPanelLabel(paper, Value::numberToText(m_amount), size.width * 0.62f, size.height * 0.4f, 40.f, BOX_DARK_RED,
                  "amount");
    std::weak_ptr<EarnBvPanel> weak = std::static_pointer_cast<EarnBvPanel>(getSharedPtr());
    m_ok = createButton(bg, "#btn_green.png", {nodeSize.width / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->playItemAnimation();
    }, 10);
    m_ok->setName("ok");
    setButtonText(*m_ok, "OK", {.size = 40.f, .shadow = SHADOW_COLOR_GREEN});
}

std::shared_ptr<TopBarBox> EarnBvPanel::createTopBarBox() {
    // A repeated call replaces the bar, so two are never stacked on the panel.
    if (m_topBar) m_topBar->removeFromParent();
    m_topBar = TopBarBox::create({TOP_BAR_ITEM_BV}, false);
    addChild(m_topBar, 20);
    return m_topBar;
}

void EarnBvPanel::playItemAnimation() {
    // Disabling the button also serves as the "already started" mark: a second call returns here,
    // so there is one flight and one timed close.
    if (isClose || !m_ok->isEnabled()) return;
    m_ok->setEnabled(false);
    auto scene = engine::Director::getInstance()->getRunningScene();
    auto item = m_topBar->getMenuItemIndex(TOP_BAR_ITEM_BV);
    if (scene && item) {
        // The two ends lie in different branches of the node tree, so both are converted to world
        // space. The start is the button's anchor point, the end the middle of the bar's item.
        const engine::Vec2 from = m_ok->getMenuItem()->convertToWorldSpaceAR({0.f, 0.f});
        const engine::Size itemSize = item->getContentSize();
        const engine::Vec2 to = item->convertToWorldSpace({itemSize.width / 2.f, itemSize.height / 2.f});
        m_flight = ResourceFlying::create(to, "cash", FLIGHT_ICONS, [] {}, [] {});
        m_flight->setPosition(from);
        m_flight->setScale(FLIGHT_SCALE);
        // The flight is a child of the scene, not of the panel, so removing the panel does not
        // take the icons away with it.
        scene->addChild(m_flight, FLIGHT_Z);
        m_flight->start();
    }
    std::weak_ptr<EarnBvPanel> weak = std::static_pointer_cast<EarnBvPanel>(getSharedPtr());
    // This stands outside the test above, so the panel closes even when there was no scene or bar
    // item and no flight. The close follows the delay alone; the arrival of the icons does not
    // trigger it.
    runAction(engine::Sequence::create({engine::DelayTime::create(CLOSE_DELAY_SEC), engine::CallFunc::create([weak] {
                                            if (auto self = weak.lock()) self->onClose();
                                        })}));
}

}  // namespace app
