/*
 * Shows one page per stage with a row of dots, the player's progress within the current stage, and
 * a button that swaps the panel for the earn tips. create only makes the box; the contents are
 * built on the first onEnter, after which the server is told. m_page is the one index that both
 * the pages and the dots follow, and it counts from 0 while stages count from 1. Progress and
 * rewards are read once while building, so later changes to the user data don't reach an open
 * panel.
 */
#include "app/garden/popupview/BvPanel.h"

#include <cmath>
#include <random>

#include "app/Game.h"
#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/story/GardenRandom.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ProgressTimer.h"

namespace app {

using engine::Value;

std::string bvRewardPicture(int id) { return "#bv_reward_" + std::to_string(id) + ".png"; }

std::string bvValueText(double value, const std::string& unit) { return Value::numberToText(value) + unit; }

std::shared_ptr<BvPanel> BvPanel::create(const Value& params) {
    auto panel = std::make_shared<BvPanel>();
    panel->params = params;
    panel->initNewBox({.name = "", .bg = "#bv_bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    return panel;
}

// An injected m_draw wins, so a caller can fix the result; next comes the garden's own generator
// while a garden exists, and otherwise a local one seeded once per run. The last one yields values
// from 0 up to 1, which is the range createItemDailyReward expects.
double BvPanel::draw() {
    if (m_draw) return m_draw();
    if (GardenWorld::current()) return GardenRandom::getInstance().uniform();
    static std::mt19937 fallback{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(fallback);
}

void BvPanel::onEnter() {
    PopupView::onEnter();  // no open animation
    // A node can enter the scene more than once; without this flag a second entry would add
    // another set of pages, dots and buttons on top of the first.
    if (m_entered) return;
    m_entered = true;
    initUI();
    initBvData();
}

void BvPanel::initUI() {
    GardenGuideManager::getInstance().checkGuideShow("newbie_guide_bv_show");
    // The base's close button is hidden because the panel puts its own in the corner of the
    // background.
    if (menu) menu->setVisible(false);
    // Button callbacks hold the panel weakly: the buttons hang below it, so a shared pointer would
    // form a cycle and the panel would never be freed.
    std::weak_ptr<BvPanel> weak = std::static_pointer_cast<BvPanel>(getSharedPtr());
    auto own = createButton(bg, "#close.png", {nodeSize.width - 20.f, nodeSize.height - 20.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 20);
    own->setName("close");
    createPageView1();
    createPageIndexIndicator();
    buildProgress();
    m_earn = createButton(bg, "#btn_earn.png", {nodeSize.width * 0.85f, 60.f}, [weak] {
        if (auto self = weak.lock()) self->earn();
    }, 10);
    m_earn->setName("earn");
    setButtonText(*m_earn, Language::getLocalString("VipPanel_0005"), {.size = 30.f, .shadow = SHADOW_COLOR_GREEN});
}

void BvPanel::createPageView1() {
    m_pageView = engine::Node::create();
    m_pageView->setName("pageView");
    m_pageView->setContentSize({PAGE_WIDTH, PAGE_HEIGHT});
    m_pageView->setPosition((nodeSize.width - PAGE_WIDTH) / 2.f, nodeSize.height * 0.3f);
    bg->addChild(m_pageView, 2);
    m_pages.clear();
    // Every page is built now and just its visibility changes later. The panel opens on stage 1,
    // whatever stage the player has reached.
    for (int stage = 1; stage <= MAX_VIP_LEVEL; ++stage) {
        auto page = createPageItem(stage);
        page->setVisible(stage == 1);
        m_pageView->addChild(page);
        m_pages.push_back(page);
    }
    m_page = 0;
    // A swipe over the pages turns one page.
    m_swipe = engine::EventListenerTouchOneByOne::create();
    std::weak_ptr<BvPanel> weak = std::static_pointer_cast<BvPanel>(getSharedPtr());
    // Returning true claims the touch; otherwise onTouchEnded would not be called for it.
    m_swipe->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    m_swipe->onTouchEnded = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self) return;
        const float dx = touch->getLocation().x - touch->getStartLocation().x;
        // A finger moving left gives a negative dx and turns to the next page. From x = 600 to x =
        // 350, dx is -250, so page 2 follows page 1 if SWIPE_MIN is no more than 250. Shorter
        // moves are ignored.
        if (std::abs(dx) >= SWIPE_MIN) self->scrollToPage(self->m_page + (dx < 0 ? 1 : -1));
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_swipe,
                                                                                                  m_pageView.get());
}

void BvPanel::scrollToPage(int index) {
    // Swipes past the first or last page end here, since the pages don't wrap round. This check
    // also keeps m_page a valid index for the lookups below.
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || index == m_page) return;
    m_pages[static_cast<size_t>(m_page)]->setVisible(false);
    m_page = index;
    m_pages[static_cast<size_t>(m_page)]->setVisible(true);
    updateIndicator();
}

void BvPanel::createPageIndexIndicator() {
    m_dots.clear();
    // Centres the row by stepping back half of its total width: with five dots, say, the first
    // would sit two gaps left of the middle and the third exactly on it.
    const float first = nodeSize.width / 2.f - DOT_GAP * (MAX_VIP_LEVEL - 1) / 2.f;
    for (int i = 0; i < MAX_VIP_LEVEL; ++i) {
        auto dot = addBoxSprite(bg, i == 0 ? "#index_cur.png" : "#index_other.png", "dot" + std::to_string(i + 1),
                                {first + DOT_GAP * static_cast<float>(i), nodeSize.height * 0.27f}, 3);
        m_dots.push_back(dot);
    }
}

void BvPanel::updateIndicator() {
    for (size_t i = 0; i < m_dots.size(); ++i)
        m_dots[i]->setTexture(static_cast<int>(i) == m_page ? "#index_cur.png" : "#index_other.png");
}

void BvPanel::buildProgress() {
    auto& user = UserData::getInstance();
    const int stage = user.getUserVipLevel();
    const double bv = user.getCurrentBv();
    const auto row = bvStage(stage);
    // A stage without a table row counts as a target of 0, which the bar below shows as empty.
    const double progress = row ? row->progress : 0;
    auto plate = engine::Node::create();
    plate->setName("progress");
    plate->setPosition(nodeSize.width / 2.f, nodeSize.height * 0.15f);
    bg->addChild(plate, 3);
    auto bar = engine::ProgressTimer::create(engine::Sprite::create("#bv_pro.png"));
    bar->setName("bar");
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate along x only make the bar grow from left to
    // right at full height.
    bar->setMidpoint({0.f, 0.5f});
    bar->setBarChangeRate({1.f, 0.f});
    // The test for a positive target avoids dividing by zero. The share is rounded down, so the
    // bar is full only once the target is met, and capped: 250 of 400 gives 62.5 and shows 62,
    // while 500 of 400 gives 125 and shows 100.
    bar->setPercentage(progress > 0 ? static_cast<float>(std::min(100.0, std::floor(bv / progress * 100.0))) : 0.f);
    plate->addChild(bar);
    addPanelLabel(plate, Value::numberToText(bv) + "/" + Value::numberToText(progress), 0.f, 0.f, 24.f,
                  engine::Color4B{255, 255, 255, 255}, "value");
    addPanelLabel(plate, user.getShopName(), 0.f, 40.f, 26.f, BOX_COFFEE, "shopName");
    auto icon = addBoxSprite(plate, "#bv_icon.png", "bvIcon", {-200.f, 0.f});
    const engine::Size iconSize = icon->getContentSize();
    addPanelLabel(icon, std::to_string(stage), iconSize.width / 2.f, iconSize.height / 2.f, 26.f,
                  engine::Color4B{255, 255, 255, 255}, "stage");
}

engine::Node::Ptr BvPanel::createPageItem(int stage) {
    auto page = engine::Node::create();
    page->setName("page" + std::to_string(stage));
    page->setContentSize({PAGE_WIDTH, PAGE_HEIGHT});
    addBoxSprite(page, "#bv_bg_paper.png", "paper", {PAGE_WIDTH / 2.f, PAGE_HEIGHT / 2.f}, 0);
    auto badge = addBoxSprite(page, "#stage_bg.png", "badge", {PAGE_WIDTH / 2.f, PAGE_HEIGHT - 20.f});
    const engine::Size badgeSize = badge->getContentSize();
    addPanelLabel(badge, Language::getLocalString("VipPanel_0001") + " " + std::to_string(stage), badgeSize.width / 2.f,
                  badgeSize.height / 2.f, 26.f, engine::Color4B{255, 255, 255, 255}, "stage");
    const auto row = bvStage(stage);
    // The bare page is still returned, so that m_pages keeps one entry per stage and stays in step
    // with the dots.
    if (!row) return page;  // nothing to show for a stage the table lacks
    createItemLevelDif(page, *row);
    createItemLevelReward(page, *row);
    createItemDailyReward(page, *row);
    return page;
}

void BvPanel::createItemLevelDif(const engine::Node::Ptr& page, const BvStage& stage) {
    auto block = engine::Node::create();
    block->setName("levelDif");
    block->setPosition(110.f, PAGE_HEIGHT * 0.7f);
    page->addChild(block, 1);
    struct Line {
        const char* icon;
        std::string text;
    };
    // Recover is divided by 60 before it gets its unit, so 600 becomes 10 with "MIN" behind it;
    // the other two values are shown as they stand.
    const Line lines[] = {{"#heart.png", bvValueText(stage.recover / 60.0, "MIN")},
                          {"#heart_full.png", bvValueText(stage.lifeMax, "TIME")},
                          {"#dollors.png", bvValueText(stage.online, "/HOUR")}};
    float y = 0.f;
    int i = 0;
    for (const Line& line : lines) {
        // The counter goes up here and is reused on the next line, so icon1 pairs with row1;
        // swapping the two lines would break the pairing.
        addBoxSprite(block, line.icon, "icon" + std::to_string(++i), {0.f, y});
        addPanelLabel(block, line.text, 80.f, y, 24.f, BOX_COFFEE, "row" + std::to_string(i));
        y -= 60.f;
    }
}

void BvPanel::addRewardRow(const engine::Node::Ptr& page, const char* captionKey, const BvRewards& rewards, float y,
                           const std::string& name) {
    auto block = engine::Node::create();
    block->setName(name);
    block->setPosition(PAGE_WIDTH * 0.62f, y);
    page->addChild(block, 1);
    addPanelLabel(block, Language::getLocalString(captionKey), 75.f, 50.f, 22.f, BOX_COFFEE, "caption");
    // Rewards past SHOWN_REWARDS are left out without a sign, so the order of the list decides
    // which ones are seen.
    for (size_t i = 0; i < rewards.size() && i < SHOWN_REWARDS; ++i) {
        const float x = REWARD_GAP * static_cast<float>(i);
        auto plate = addBoxSprite(block, "#bg_num.png", "reward" + std::to_string(rewards[i].first), {x, 0.f});
        // The picture is a child of the block and not of the plate, so its scale of 0.3 leaves the
        // plate and the count on it at full size.
        auto picture = addBoxSprite(block, bvRewardPicture(rewards[i].first), "picture", {x, 10.f}, 2);
        picture->setScale(0.3f);
        const engine::Size size = plate->getContentSize();
        addPanelLabel(plate, "X" + Value::numberToText(rewards[i].second), size.width / 2.f, 0.f, 22.f,
                      engine::Color4B{255, 255, 255, 255}, "count");
    }
}

void BvPanel::createItemLevelReward(const engine::Node::Ptr& page, const BvStage& stage) {
    addRewardRow(page, "VipPanel_0003", stage.levelRewards, PAGE_HEIGHT * 0.62f, "levelReward");
}

// Puts the fixed daily rewards first and appends one randomly chosen set, so with a long fixed
// list the random part is what addRewardRow cuts off. The choice is made while the page is built
// and stays the same as long as the panel lives. Each stage with random sets uses up one draw,
// which also advances the garden's generator when that is the source.
void BvPanel::createItemDailyReward(const engine::Node::Ptr& page, const BvStage& stage) {
    BvRewards daily = stage.dayRewards;
    if (!stage.dayRewardsRandom.empty()) {
        const auto count = stage.dayRewardsRandom.size();
        // With three sets a draw of 0.7 gives 2.1 and picks index 2. A draw of exactly 1 would
        // give 3, one past the end, and is brought back to 2. The check for an empty list above
        // matters because count - 1 would wrap round at zero.
        const auto pick = std::min(count - 1, static_cast<size_t>(draw() * static_cast<double>(count)));
        const BvRewards& chosen = stage.dayRewardsRandom[pick];
        daily.insert(daily.end(), chosen.begin(), chosen.end());
    }
    addRewardRow(page, "VipPanel_0004", daily, PAGE_HEIGHT * 0.22f, "dailyReward");
}

engine::Node::Ptr BvPanel::createPageView() {
    auto grid = engine::Node::create();
    grid->setName("grid");
    for (int i = 0; i < 18; ++i) {
        auto paper = addBoxSprite(grid, "#bv_bg_paper.png", "paper" + std::to_string(i + 1),
                                  {static_cast<float>(i % 6) * 120.f, -static_cast<float>(i / 6) * 120.f});
        paper->setTag(i + 1);
    }
    return grid;
}

void BvPanel::touchListener(const engine::Node::Ptr& item, int position) {
    if (item && position == 3) item->removeFromParent();
}

void BvPanel::earn() {
    // A panel that is closing or has left the scene has no parent to put the tips on, so the tap
    // does nothing.
    if (isClose || !getParent()) return;
    std::weak_ptr<BvPanel> weak = std::static_pointer_cast<BvPanel>(getSharedPtr());
    // Shows this panel again; it is handed to the tips box and holds the panel weakly, so it does
    // nothing if the panel is gone by then.
    auto show = PopupCallbacks::wrap([weak] {
        if (auto self = weak.lock()) AdministrateFrame::getInstance()->showBox(self);
    });
    AdministrateFrame::getInstance()->hideBox(std::static_pointer_cast<PopupView>(getSharedPtr()));
    auto tips = AdministrateFrame::getInstance()->newBox("app.garden.popupview.EarnBvTipsPanel",
                                                        getParent()->getSharedPtr(), show);
    // No hidden panel may hold the stack.
    if (!tips) AdministrateFrame::getInstance()->showBox(std::static_pointer_cast<PopupView>(getSharedPtr()));
}

// The second request is sent from the reply to the first, which keeps the two in order.
void BvPanel::initBvData() {
    // Both replies are the server calls' own business; the panel keeps what it was built with.
    network::ServerProxy::openBvSystem([](const Value&) { network::ServerProxy::initBvSystem([](const Value&) {}); });
}

void BvPanel::onClose() {
    // Once isClose is set, a further call runs neither the base's closing nor closeFunc.
    if (isClose) return;
    NewBox::onClose();
    if (closeFunc) closeFunc();
}

}  // namespace app
