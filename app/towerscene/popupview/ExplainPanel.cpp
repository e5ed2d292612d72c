#include "app/towerscene/popupview/ExplainPanel.h"

#include <algorithm>
#include <array>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/towerscene/TowerSceneHooks.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{106, 59, 27, 255};
constexpr std::array<std::pair<float, float>, 8> ROW_PLACEMENT{
    {{0.7f, 220.f}, {0.7f, 135.f}, {0.7f, 80.f}, {0.7f, 29.f}, {0.6f, 19.f}, {0.5f, 10.f}, {0.4f, 20.f}, {0.3f, 60.f}}};
constexpr int TITLE_TAG = 1;
constexpr int ROW_TAG = 2;
}  // namespace

std::shared_ptr<ExplainPanel> ExplainPanel::create(const Value&) {
    auto panel = std::make_shared<ExplainPanel>();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mission.plist");
    panel->initBoxPopup(Language::getLocalString("ExplainPanel_0001"), BoxBackground::warmFrame(FRAME_SIZE));
    panel->initBox();
    return panel;
}

std::vector<ExplainPanel::Tier> ExplainPanel::setExplainData(const std::optional<TowerTaskTable>& table) {
    std::vector<Tier> out;
    if (!table) return out;
    auto rows = table->rank;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double previous = 0;
    for (const auto& [bound, rewards] : rows) {
        Tier tier;
        tier.numberTitle = bound == previous + 1;
        tier.title = tier.numberTitle ? numberText(bound) : numberText(previous + 1) + "~" + numberText(bound);
        tier.rewards = rewards;
        out.push_back(std::move(tier));
        previous = bound;
    }
    return out;
}

std::pair<float, float> ExplainPanel::rowPlacement(int k) {
    if (k < 1 || k > 8) return {0.f, 0.f};
    return ROW_PLACEMENT[static_cast<size_t>(k - 1)];
}

void ExplainPanel::initBox() {
    addBoxSprite(node, "#frame_red.png", "ribbon", {0.f, FRAME_SIZE.height / 2.f - 40.f}, 1);
    addBoxText(node, {.text = Language::getLocalString("ExplainPanel_0002"),
                      .size = 21.f,
                      .position = {0.f, FRAME_SIZE.height / 2.f - 100.f},
                      .maxWidth = 530.f,
                      .fromTop = true,
                      .name = "rules",
                      .z = 3});
    m_tiers = setExplainData(readTowerTasks());
    std::weak_ptr<ExplainPanel> weak = std::static_pointer_cast<ExplainPanel>(shared_from_this());
    engine::TableView::DataSource source;
    source.numberOfCells = [weak](engine::TableView&) -> size_t {
        auto self = weak.lock();
        return self ? self->m_tiers.size() : 0;
    };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return engine::Size{CELL_WIDTH, CELL_HEIGHT}; };
    source.cellAtIndex = [weak](engine::TableView& table, size_t idx) {
        auto cell = table.dequeueCell();
        auto self = weak.lock();
        if (!cell) {
            cell = engine::TableViewCell::create();
            if (self) cell->addChild(self->setBar(), 0, TITLE_TAG);
        }
        if (!self || idx >= self->m_tiers.size()) return cell;
        const Tier& tier = self->m_tiers[idx];
        auto card = cell->getChildByTag(TITLE_TAG);
        if (auto title = std::dynamic_pointer_cast<engine::Label>(card->getChildByTag(TITLE_TAG)))
            title->setString(tier.numberTitle ? Language::getLocalString("ExplainPanel_0003") + tier.title : tier.title);
        if (auto old = cell->getChildByTag(ROW_TAG)) old->removeFromParent();
        auto [row, shown] = self->setBarInfo(tier.rewards);
        if (shown > 0) {
            const auto [scale, x] = rowPlacement(shown);
            row->setScale(scale);
            row->setPosition(x, 115.f);
            cell->addChild(row, 1, ROW_TAG);
        }
        return cell;
    };
    m_list = engine::TableView::create(std::move(source), {CELL_WIDTH, 710.f});
    m_list->setName("tiers");
    m_list->setPosition(-CELL_WIDTH / 2.f, -FRAME_SIZE.height / 2.f + 40.f);
    node->addChild(m_list, 4);
    m_list->reloadData();
}

engine::Node::Ptr ExplainPanel::setBar() {
    auto card = engine::Sprite::create("#guide_bg.png");
    card->setName("card");
    card->setAnchorPoint({0.f, 0.f});
    const engine::Size size = card->getContentSize();
    auto plate = addBoxSprite(card, "#bg_title.png", "titlePlate", {size.width / 2.f, size.height / 2.f + 90.f}, 1);
    auto title = utils::createLabel(utils::labelParams("", 28.f, WHITE, plate->getPosition(), nullptr));
    title->setName("title");
    card->addChild(title, 2, TITLE_TAG);
    return card;
}

std::pair<engine::Node::Ptr, int> ExplainPanel::setBarInfo(const TowerRewards& rewards) {
    auto row = engine::Node::create();
    row->setName("rewardRow");
    row->setAnchorPoint({0.f, 0.5f});
    float offset = 0.f;
    int shown = 0;
    for (int id : REWARD_SOER_ARR) {
        const std::string key = std::to_string(id);
        auto it = std::find_if(rewards.begin(), rewards.end(), [&](const TowerRewardItem& r) { return r.id == key; });
        if (it == rewards.end()) continue;
        const auto& images = REWARD_IMG_ARR();
        const auto image = images.find(key);
        if (image == images.end()) continue;
        if (shown > 0) addBoxSprite(row, "#BuyStepPayer_item_add.png", "plus" + key, {offset + 20.f, 0.f}, 1);
        auto icon = engine::Sprite::create("#" + image->second.name + ".png");
        icon->setName("icon" + key);
        icon->setScale(image->second.scale);
        icon->setAnchorPoint({0.f, 0.5f});
        icon->setPosition(offset + 40.f, 0.f);
        row->addChild(icon, 2);
        utils::createLabel(utils::labelParams("x" + numberText(it->num), 32.f, WHITE, {offset + 105.f, -80.f}, row))
            ->setName("count" + key);
        offset += icon->getContentSize().width * image->second.scale + 40.f;
        ++shown;
    }
    return {row, shown};
}

void ExplainPanel::onClose() {
    if (m_closed) return;
    m_closed = true;
    if (auto screen = Game::current().runningScreen())
        if (auto* hooks = screen->towerSceneHooks()) hooks->checkGuideForDown();
    Box::onClose();
}

}  // namespace app
