/*
 * Lays out two kinds of counter row along the top edge. TopBarBox only stores its configuration at
 * creation; the first enter builds all five bars, and layout then shows the listed ones. CoinBox
 * builds its items at creation into slots indexed 1 to 3, and a slot's state, not its visibility,
 * decides whether layout gives it room. Slides change that state first and redo the layout once
 * the movement is over. Nothing here watches UserData, so callers ask for label updates and
 * pulses.
 */
#include "app/common/ui/TopBarBox.h"

#include "app/common/popupview/PopupBox.h"
#include "app/common/ui/GardenQueries.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace app {

// TopBarBox

std::shared_ptr<TopBarBox> TopBarBox::create(std::vector<int> items, std::optional<bool> enabled) {
    auto box = std::make_shared<TopBarBox>();
    box->m_items = std::move(items);
    box->m_enabled = enabled;
    return box;
}

// Reads a 1-based record: {{2, 4}, false} lists lives and gold coins and disables the bars.
// Without a second field m_enabled stays empty, and onEnter leaves the bars' state alone.
std::shared_ptr<TopBarBox> TopBarBox::create(const engine::Value& params) {
    auto box = std::make_shared<TopBarBox>();
    if (!params.isTable()) {
        box->m_valid = false;
        return box;
    }
    const engine::Value& list = params.get(1.0);
    for (size_t i = 1; i <= list.length(); ++i) box->m_items.push_back(static_cast<int>(list.get(double(i)).asInt()));
    if (params.has(2.0)) box->m_enabled = params.get(2.0).isTruthy();
    return box;
}

void TopBarBox::onEnter() {
    engine::Node::onEnter();
    if (!m_valid) {
        engine::logError("TopBarBox config must be table");
        return;
    }
    if (allBars[0]) return;  // built on the first enter
    // The layout and the enabled flag both act on the bars, so these must exist first. A later
    // enter skips all three steps and keeps positions and flags as they were.
    initItemBar();
    updateItemPosition(m_items);
    if (m_enabled) setItemEnable(*m_enabled);
}

void TopBarBox::initItemBar() {
    if (allBars[0]) return;
    // The order here is the id order: getItem maps id 4 to allBars[3], the gold bar.
    allBars = {BvBar::create(), HpBar::create(), CurrencyBar::create(CurrencyBar::Kind::Diamond),
               CurrencyBar::create(CurrencyBar::Kind::Gold), CurrencyBar::create(CurrencyBar::Kind::Star)};
    for (const auto& bar : allBars) addChild(bar);
}

// The first known id sets the left margin; later ones follow GAP_X apart, whatever their width.
// With {2, 4} the life bar stands at half its width + 10 and the gold bar 210 further right. An
// unknown id leaves no gap; an id listed twice moves its bar to the later place. Bars not built
// yet count as unknown.
void TopBarBox::updateItemPosition(const std::vector<int>& list) {
    for (const auto& bar : allBars)
        if (bar) bar->setVisible(false);
    const float y = engine::Director::getInstance()->getVisibleSize().height - 50.f;
    float x = 0.f;
    bool first = true;
    for (int id : list) {
        auto bar = getItem(id);
        if (!bar) {
            engine::logWarning("TopBarBox: unknown item ", id);
            continue;
        }
        if (first) {
            x = bar->getMenuItem()->getContentSize().width / 2.f + (id == TOP_BAR_ITEM_BV ? 40.f : 10.f);
            first = false;
        } else {
            x += GAP_X;
        }
        bar->setPosition(x, y);
        bar->setVisible(true);
    }
}

std::shared_ptr<TopBarItem> TopBarBox::getItem(int id) const {
    if (id < 1 || id > static_cast<int>(allBars.size())) return nullptr;
    return allBars[static_cast<size_t>(id - 1)];
}

std::shared_ptr<UIButtonItem> TopBarBox::getMenuItemIndex(std::optional<int> id) const {
    if (!id) {
        engine::logDebug("index is nil,cant get");
        return nullptr;
    }
    auto bar = getItem(*id);
    return bar ? bar->getMenuItem() : nullptr;
}

// Reaches hidden bars too, so one shown later already has the state. Before the first enter there
// are no bars, and the flag is not kept.
void TopBarBox::setItemEnable(bool flag) {
    for (const auto& bar : allBars)
        if (bar) bar->setBarEnabled(flag);
}

// CoinBox

namespace {
constexpr float START_X = 10.f;
constexpr float GAP = 10.f;
}  // namespace

std::shared_ptr<CoinBox> CoinBox::create(const std::vector<int>& list) {
    auto box = std::make_shared<CoinBox>();
    box->build(list);
    return box;
}

std::shared_ptr<CoinBox> CoinBox::create(const engine::Value& list) {
    auto box = std::make_shared<CoinBox>();
    if (!list.isTable()) {
        engine::logError("CoinBox config isn't table");
        return box;
    }
    std::vector<int> indexes;
    for (size_t i = 1; i <= list.length(); ++i) indexes.push_back(static_cast<int>(list.get(double(i)).asInt()));
    box->build(indexes);
    return box;
}

// The list says which items exist, not their order: layout goes diamonds, gold, stars, so {3, 1}
// is laid out like {1, 3}. Indexes outside 1 to 3 are dropped silently.
void CoinBox::build(const std::vector<int>& list) {
    for (int index : list) {
        if (index < DIAMOND || index > STAR) continue;
        slots[static_cast<size_t>(index)].state = 1;
        buildItem(index);
    }
    updateItemPosition(0.f);
}

void CoinBox::buildItem(int index) {
    Slot& slot = slots[static_cast<size_t>(index)];
    slot.button = UIButton::create();
    slot.button->setNormalImage("#coin_bgbar.png");
    auto menuItem = slot.button->getMenuItem();
    menuItem->setTag(index);
    addChild(slot.button, index == DIAMOND ? 0 : 111);
    const engine::Size size = menuItem->getContentSize();

    // Indexed like the slots, with row 0 unused. On a 200-wide button the gold label's x is 0.52 *
    // 200 - 5 = 99.
    struct Look {
        float labelX, labelDX;
        const char* icon;
        int iconZ;
        float iconDX, iconDY;  // icon at (iw / 2 + dx, ih / 2 + dy), gold at (dx, ih / 2 + dy)
        float addDX;
    };
    static const Look looks[4] = {{},
                                  {0.45f, 0.f, "#coin_diamond.png", 1, -35.f, -8.f, 0.f},
                                  {0.52f, -5.f, "#coin_gold.png", 0, -5.f, -15.f, -5.f},
                                  {0.5f, -10.f, "#coin_star.png", 0, -45.f, -18.f, 0.f}};
    const Look& look = looks[index];

    utils::LabelParams label;
    label.text = index == DIAMOND ? utils::formatNumT(UserData::getInstance().getDiamondCoin())
                 : index == GOLD  ? utils::formatNumT(UserData::getInstance().getGoldCoin())
                                  : std::to_string(spendableStars());
    label.size = 30.f;
    label.additionalKerning = 1.f;
    label.color = engine::Color4B{117, 76, 36, 255};
    label.x = look.labelX * size.width + look.labelDX;
    label.y = 0.5f * size.height - 2.f;
    slot.button->updateLabel(label);
    slot.label = slot.button->label;

    slot.icon = engine::Sprite::create(look.icon);
    const engine::Size iconSize = slot.icon->getContentSize();
    // Gold's offset is the icon's centre itself; for the other two it is added to half the icon's
    // width.
    const float iconX = index == GOLD ? look.iconDX : iconSize.width / 2.f + look.iconDX;
    slot.icon->setPosition(iconX, iconSize.height / 2.f + look.iconDY);
    menuItem->addChild(slot.icon, look.iconZ);

    slot.add = engine::Sprite::create("#res_add.png");
    slot.add->setPosition(size.width + look.addDX, slot.add->getContentSize().height / 2.f - 5.f);
    menuItem->addChild(slot.add, 1);

    // The slot owns the button and the button keeps this callback, so a strong pointer would form
    // a cycle and keep the box alive.
    std::weak_ptr<CoinBox> weak = std::static_pointer_cast<CoinBox>(getSharedPtr());
    slot.button->setTouchFunc([weak, index](int, const std::shared_ptr<UIButtonItem>&) {
        auto self = weak.lock();
        if (!self) return;
        if (index == DIAMOND) self->showDiamondBox();
        else if (index == GOLD) self->showGoldBox();
        else self->showStarBox();
    });
}

void CoinBox::place(const std::shared_ptr<UIButton>& button, float x, float y, std::optional<float> duration) {
    auto menuItem = button->getMenuItem();
    const float d = duration.value_or(0.1f);
    if (d == 0.f) {
        menuItem->setPosition(x, y);
        return;
    }
    // Stopping an action halfway would leave the item at the scale it had reached, so the scale is
    // put back to 1. Stopping also drops a slide callback still waiting in the item's sequence.
    menuItem->setScale(1.f);
    menuItem->stopAllActions();
    menuItem->runAction(engine::MoveTo::create(d, {x, y}));
}

// Packs the shown items from the left, with c as the width used so far. All three stand at x 125,
// 330 and 530; with the diamonds hidden, gold moves to 105 and stars to 305.
void CoinBox::updateItemPosition(std::optional<float> duration) {
    const float y = engine::Director::getInstance()->getVisibleSize().height - 50.f;
    float c = 0.f;
    m_onlyStar = true;
    const Slot& diamond = slots[DIAMOND];
    if (diamond.state == 1) {
        m_onlyStar = false;
        c += 115.f;
        place(diamond.button, START_X + c, y, duration);
        c += 100.f + GAP;
    }
    const Slot& gold = slots[GOLD];
    if (gold.state == 1) {
        m_onlyStar = false;
        c += 95.f;
        place(gold.button, START_X + c, y, duration);
        c += 95.f + GAP;
    }
    const Slot& star = slots[STAR];
    if (star.state == 1) {
        c += 95.f;
        place(star.button, START_X + c, y, duration);
        c += 95.f + GAP;
    } else if (star.state == 2) {
        m_onlyStar = false;
    }
    // A star counter shown alone goes 150 from the right screen edge. Subtracting the box's x
    // makes the target relative to the box: at width 1000 and box x 170 it is 680. This replaces
    // the move place() started and takes 0.1 s whatever the duration. A star hidden by the slide
    // has cleared the flag, so it is not pulled back.
    if (m_onlyStar && star.button) {
        auto menuItem = star.button->getMenuItem();
        menuItem->setScale(1.f);
        menuItem->stopAllActions();
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        menuItem->runAction(engine::MoveTo::create(0.1f, {width - getPositionX() - 150.f, y}));
    }
}

std::shared_ptr<UIButtonItem> CoinBox::item(int index) const {
    if (index < DIAMOND || index > STAR || !slots[static_cast<size_t>(index)].button) return nullptr;
    return slots[static_cast<size_t>(index)].button->getMenuItem();
}

void CoinBox::updateDiamondLabel() {
    if (slots[DIAMOND].label) slots[DIAMOND].label->setString(utils::formatNumT(UserData::getInstance().getDiamondCoin()));
}

void CoinBox::updateGoldLabel() {
    if (slots[GOLD].label) slots[GOLD].label->setString(utils::formatNumT(UserData::getInstance().getGoldCoin()));
}

void CoinBox::updateStarLabel() {
    if (slots[STAR].label) slots[STAR].label->setString(std::to_string(spendableStars()));
}

// Both scales are absolute and a running pulse is stopped first, so quick repeats restart from the
// current size and still end at 1.
void CoinBox::pulse(const std::shared_ptr<engine::Sprite>& icon) {
    if (!icon) return;
    icon->stopAllActions();
    icon->runAction(engine::Sequence::create(
        engine::Ease<engine::EaseKind::SineOut>::create(engine::ScaleTo::create(0.05f, 1.2f)),
        engine::Ease<engine::EaseKind::SineOut>::create(engine::ScaleTo::create(5.f / 60.f, 1.f))));
}

void CoinBox::diamondCoinAnimation() { pulse(slots[DIAMOND].icon); }
void CoinBox::goldCoinAnimation() { pulse(slots[GOLD].icon); }
void CoinBox::starAnimation() { pulse(slots[STAR].icon); }

bool CoinBox::openBoxEnable() {
    engine::Node::Ptr parent = getParent() ? getParent()->getSharedPtr() : nullptr;
    // Checked before the network, so a player without a game account gets one warning only, the
    // one with errCode 1.
    if (UserData::getInstance().getNoGameAccountMode()) {
        engine::Value params = engine::Value::table();
        params.set("errCode", 1);
        transferPopup(nullptr, "NetworkWarnning", params, parent);
        return false;
    }
    if (utils::getInternetConnectionStatus()) {
        transferPopup(nullptr, "NetworkWarnning", {}, parent);
        return false;
    }
    return true;
}

void CoinBox::showDiamondBox() {
    if (!openBoxEnable()) return;
    AdministrateFrame::getInstance()->newBox("CoinStorePanel", getParent() ? getParent()->getSharedPtr() : nullptr);
}

void CoinBox::showGoldBox() {
    if (!openBoxEnable()) return;
    engine::Value params = engine::Value::table();
    params.set("name", "gold");
    AdministrateFrame::getInstance()->newBox("CoinStorePanel", getParent() ? getParent()->getSharedPtr() : nullptr,
                                             params);
}

void CoinBox::showStarBox() {
    if (!openBoxEnable() || isBuildSelectorOpen() || isGardenGuideRunning()) return;
    AdministrateFrame::getInstance()->newBox("app.garden.popupview.GardenStarPanel",
                                             getParent() ? getParent()->getSharedPtr() : nullptr);
}

// The pointers lead into the slots array and are valid as long as the box lives. Slots hidden by
// the slide are included; an index outside 1 to 3 gives an empty list.
std::vector<CoinBox::Slot*> CoinBox::built(std::optional<int> index) {
    std::vector<Slot*> out;
    for (int i = DIAMOND; i <= STAR; ++i) {
        Slot& slot = slots[static_cast<size_t>(i)];
        if (slot.button && (!index || *index == i)) out.push_back(&slot);
    }
    return out;
}

// Items not in fromState are skipped, so hiding twice has no further effect. hideSlide(1) on a
// full box sends the diamonds off, and 0.26 s later gold starts from 330 to 105 and stars from 530
// to 305.
void CoinBox::slide(std::optional<int> index, int fromState, int toState, float y, bool enabled) {
    bool moved = false;
    for (Slot* slot : built(index)) {
        if (slot->state != fromState) continue;
        // The state changes now, so a layout during the slide leaves the item alone.
        slot->state = toState;
        auto button = slot->button;
        auto menuItem = button->getMenuItem();
        menuItem->stopAllActions();
        menuItem->runAction(engine::Sequence::create(
            engine::MoveTo::create(SLIDE_SEC, {menuItem->getPositionX(), y}),
            engine::CallFunc::create([weak = std::weak_ptr<UIButton>(button), enabled] {
                if (auto b = weak.lock()) b->setEnabled(enabled);
            })));
        moved = true;
    }
    if (!moved) return;
    std::weak_ptr<CoinBox> weak = std::static_pointer_cast<CoinBox>(getSharedPtr());
    // The extra 0.01 s lets the items' own callbacks run first: place() stops a shown item's
    // actions and would cancel a pending setEnabled.
    runAction(engine::Sequence::create(engine::DelayTime::create(SLIDE_SEC + SLIDE_RELAYOUT_SEC),
                                       engine::CallFunc::create([weak] {
                                           if (auto self = weak.lock()) self->updateItemPosition(std::nullopt);
                                       })));
}

void CoinBox::hideSlide(std::optional<int> index) { slide(index, 1, 2, HIDDEN_Y, false); }

void CoinBox::showSlide(std::optional<int> index) { slide(index, 2, 1, 0.f, true); }

// Visibility does not touch the state, so an invisible item keeps its room in the layout.
void CoinBox::setItemVisible(bool visible, std::optional<int> index) {
    for (Slot* slot : built(index)) slot->button->setVisible(visible);
}

void CoinBox::setAddVisible(bool visible, std::optional<int> index) {
    for (Slot* slot : built(index)) slot->add->setVisible(visible);
}

void CoinBox::setItemEnabled(bool enabled, std::optional<int> index) {
    for (Slot* slot : built(index)) slot->button->setEnabled(enabled);
}

// The state is left alone, so the next updateItemPosition puts a shown item back in the row.
// Stopping the actions also cancels a slide's pending enable or disable.
void CoinBox::moveItemsUp(std::optional<int> index) {
    for (Slot* slot : built(index)) {
        auto menuItem = slot->button->getMenuItem();
        menuItem->stopAllActions();
        menuItem->setPosition(menuItem->getPositionX(), HIDDEN_Y);
    }
}

void CoinBox::setHpBar() {
    // The shift is relative, so the flag keeps a second call from adding it again. Together with
    // setBvBar the box moves by 400.
    if (existHpBar) return;
    existHpBar = true;
    setPositionX(getPositionX() + HP_BAR_SHIFT);
}

void CoinBox::setBvBar() {
    if (existBvBar) return;
    existBvBar = true;
    setPositionX(getPositionX() + BV_BAR_SHIFT);
}

}  // namespace app
