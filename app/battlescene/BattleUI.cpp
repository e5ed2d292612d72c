/*
 * Assembles the level's display from its two parts and afterwards passes calls on to them. During
 * create the top part is built first and installs functions on the layer, one of which is used at
 * once for the opening number of moves. Target reports and position queries go through an id map
 * filled once from the top part's icons.
 */
#include "app/battlescene/BattleUI.h"

#include "app/battlescene/BottomLayer.h"
#include "app/battlescene/TargetIcon.h"
#include "app/battlescene/TopLayer.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"

namespace app {

std::shared_ptr<BattleUI> BattleUI::create(const LevelData& record, std::weak_ptr<SettingBarHost> level) {
    auto ui = std::make_shared<BattleUI>();
    ui->setName("battleUI");
    ui->setContentSize(engine::Director::getInstance()->getVisibleSize());
    ui->m_modeConfig = record;
    // The part receives the layer by reference to install setStepNumber on it. Calling that
    // function below before this line would invoke an empty std::function, which throws.
    ui->m_topLayer = TopLayer::create(record, *ui);
    ui->addChild(ui->m_topLayer);
    // emplace keeps the first icon if two share an id.
    for (const auto& icon : ui->m_topLayer->targetIcons()) ui->m_blocks.emplace(icon->targetId(), icon);
    ui->setStepNumber(record.step());
    ui->m_bottomLayer = BottomLayer::create(record, std::move(level), *ui);
    ui->addChild(ui->m_bottomLayer, 1);
    return ui;
}

void BattleUI::setTargets(const std::vector<TargetReport>& reports) {
    for (const auto& report : reports)
        if (auto icon = block(report.id)) icon->setTarget(report);
}

std::shared_ptr<TargetIcon> BattleUI::block(int id) const {
    const auto it = m_blocks.find(id);
    return it == m_blocks.end() ? nullptr : it->second;
}

engine::Vec2 BattleUI::getTargetWorldPos(int id) const {
    const auto icon = block(id);
    if (!icon) return {0, 0};
    const engine::Size size = icon->getContentSize();
    return icon->convertToWorldSpace({size.width / 2, size.height / 2});
}

engine::Vec2 BattleUI::getStepLabelWorldPos() const {
    for (const auto& label : {m_topLayer->step1(), m_topLayer->step2()})
        if (label) return label->convertToWorldSpace({0, 0});
    return {0, 0};
}

int BattleUI::getStar() const { return m_topLayer->gameStar(); }

void BattleUI::updateBottom() { m_bottomLayer->updateAll(); }

void BattleUI::setGoldText() { m_bottomLayer->setGoldText(); }

void BattleUI::diamondCoinAnimation() { m_bottomLayer->diamondCoinAnimation(); }

}  // namespace app
