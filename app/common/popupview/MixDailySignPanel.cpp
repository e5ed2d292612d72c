/*
 * Builds the daily reward popup from the stored sign-in state and carries a claim from the tap to
 * the popup that follows. create() sets up the box, then build() makes one page for each unlocked
 * part and adds tabs only when both pages exist. Cells, buttons and badges are a snapshot taken at
 * that moment and are not refreshed in place, while claim() and onClose() read the live flags from
 * DailySignData. A claim's reply ends in handOver(), which swaps the panel for another popup whose
 * return entry names the tab to show next.
 */
#include "app/common/popupview/MixDailySignPanel.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/nodes/Sprite.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B SALMON{250, 128, 114, 255};
constexpr int MAX_BV_ROWS = 4;


// Returns the sprite so that callers can go on with it, as the rotated banner, the badge that
// carries a label and the hidden tab dot do. An empty name leaves the node unnamed.
std::shared_ptr<engine::Sprite> addSprite(const engine::Node::Ptr& parent, const std::string& image, float x, float y,
                                          float scale = 1.f, const std::string& name = "") {
    auto sprite = engine::Sprite::create(image);
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    if (!name.empty()) sprite->setName(name);
    parent->addChild(sprite);
    return sprite;
}

// The frame is chosen by the id as numberToText spells it: the text 12 gives "#bv_reward_12.png".
std::string rewardImage(double id) { return "#bv_reward_" + Value::numberToText(id) + ".png"; }

/// One {id, num} from a record of item id text to count: its first valid entry.
Value firstReward(const Value& map) {
    // rewardList takes a record that holds the map under "rewardDetail", so the bare map is
    // wrapped first. Value lists count from 1, hence get(1.0) for the first entry; an empty list
    // gives a nil Value, which callers test with isNil().
    Value list = Value::array();
    Value wrapped = Value::table();
    wrapped.set("rewardDetail", map);
    list = DailySignClaim::rewardList(wrapped, DailyRewardPart::Common);
    return list.length() > 0 ? list.get(1.0) : Value();
}

/// The day's entry of the reward table (day 1 is its first entry); nil when absent.
Value tableReward(const Value& table, int day) { return firstReward(table.get(static_cast<double>(day))); }

// A file that cannot be parsed, or whose root is not an array, gives an empty table, so the day
// cells are still built, just without icon and count.
Value readRewardTable() {
    auto json = utils::json2lua(MixDailySignPanel::REWARD_TABLE);
    if (!json || !json->is_array()) return Value::array();
    return Value::fromJson(*json);
}

/// Today's stored Bv rewards, else the one fallback row of the stage's `day_rewards`
/// (the lowest item id when the map holds several).
Value bvRewardRows() {
    // Entries without a positive id are skipped and do not use up one of the four places: with
    // five stored entries of which the second has id 0, entries 1, 3, 4 and 5 are shown.
    Value stored = DailySignData::getInstance().getBvDailyReward();
    Value rows = Value::array();
    for (size_t i = 1; i <= stored.length() && rows.length() < MAX_BV_ROWS; ++i) {
        const Value& entry = stored.get(static_cast<double>(i));
        if (entry.get("id").asNumber() > 0) rows.push(entry);
    }
    // The stage's table is read only when no stored entry was usable. Each failed step below
    // returns the still empty list, and the page then has its collect button but no reward rows.
    if (rows.length() > 0) return rows;
    auto json = utils::json2lua("json/vip_level.json");
    if (!json || !json->is_object()) return rows;
    const auto row = json->find(vipLevelKey(UserData::getInstance().getUserVipLevel()));
    if (row == json->end() || !row->is_object() || !row->contains("day_rewards")) return rows;
    Value reward = firstReward(Value::fromJson((*row)["day_rewards"]));
    if (!reward.isNil()) rows.push(std::move(reward));
    return rows;
}

// Sets both looks, so selectTab() restyles the two tabs on each switch and the one left behind
// returns to its unselected image and shadow.
void styleTab(const std::shared_ptr<UIButton>& tab, const std::string& text, bool selected) {
    tab->setNormalImage(selected ? "bg_btn_selected.png" : "bg_btn_unselected.png");
    setButtonText(*tab, text, {.size = 24.f, .shadow = selected ? SHADOW_COLOR_GREEN : BOX_COFFEE});
}

}  // namespace

// The page must not be null; selectTab() ensures this by returning early unless the tabs, and so
// both pages, exist.
void showPage(const engine::Node::Ptr& page, bool shown) {
    page->setVisible(shown);
    // A hidden page's buttons must not take taps meant for the page shown over them.
    std::vector<engine::Node::Ptr> walk = {page};
    // Walks the whole subtree with an explicit stack, since buttons may sit below the page's
    // direct children. Only the touch flag is written; the setEnabled() state that the builders
    // gave to claimable and other cells is not touched here.
    while (!walk.empty()) {
        engine::Node::Ptr node = walk.back();
        walk.pop_back();
        if (auto button = std::dynamic_pointer_cast<UIButton>(node)) button->setTouchEnabled(shown);
        for (const auto& child : node->getChildren()) walk.push_back(child);
    }
}

// With 3 signed days and today still open, days 1 to 3 are Collected, day 4 is Today and day 5 on
// is Upcoming. Once today is signed the count is 4, so day 4 is Collected and day 5 stays Upcoming
// until signedToday is false again. At most one day is ever Today.
MixDailySignPanel::DayState MixDailySignPanel::dayState(int day, int signedDays, bool signedToday) {
    if (signedDays >= day) return DayState::Collected;
    if (signedDays == day - 1 && !signedToday) return DayState::Today;
    return DayState::Upcoming;
}

std::shared_ptr<MixDailySignPanel> MixDailySignPanel::create(const Value& params) {
    auto panel = std::make_shared<MixDailySignPanel>();
    // Anything but a table becomes an empty one, so the later reads of "type" and "callBack" and
    // the set() in handOver() work on a table.
    panel->m_params = params.isTable() ? params : Value::table();
    app::NewBoxParams box;
    box.bg = "#bv_bg_panel.png";
    box.scaleFullScreen = true;
    // initNewBox() comes before build(), which hangs its nodes on the box's bg and places them by
    // nodeSize.
    panel->initNewBox(box);
    panel->build();
    return panel;
}

// A part counts as open when its page was built, so the answer stays as it was at build time even
// if the unlock flags change while the panel is up.
bool MixDailySignPanel::isOpen(DailyRewardPart part) const {
    return part == DailyRewardPart::Bv ? m_bvPage != nullptr : m_commonPage != nullptr;
}

// Read afresh from DailySignData on each call, unlike isOpen(), so a claim credited after the
// panel was built is seen by claim() and onClose().
bool MixDailySignPanel::isTaken(DailyRewardPart part) {
    const DailySignData& sign = DailySignData::getInstance();
    return part == DailyRewardPart::Bv ? sign.getIsBvDailySign() : sign.getIsDailySign();
}

// The pages must be built before the tabs, because their existence decides whether there are tabs.
// With a single part open its page simply stays visible and "type" has no effect; with both, any
// value but "bv" shows the common page first.
void MixDailySignPanel::build() {
    title->setVisible(false);
    auto banner = addSprite(bg, "#daily_title.png", nodeSize.width / 2.f, nodeSize.height - 10.f);
    banner->setRotation(-5.f);
    const engine::Size bannerSize = banner->getContentSize();
    addPanelLabel(banner, Language::getLocalString("DailySignPanel_00003"), bannerSize.width / 2.f,
             bannerSize.height / 2.f, 40.f, WHITE, "title");

    const DailySignData& sign = DailySignData::getInstance();
    if (sign.getIsBvDailySignUnlock()) buildBvPart();
    if (sign.getIsDailySignUnlock()) buildCommonPart();
    if (m_commonPage && m_bvPage)
        buildTabs(m_params.get("type").asString() == "bv" ? DailyRewardPart::Bv : DailyRewardPart::Common);
}

void MixDailySignPanel::buildCommonPart() {
    m_commonPage = engine::Node::create();
    m_commonPage->setName("commonPage");
    bg->addChild(m_commonPage, 5);
    const Value table = readRewardTable();
    const DailySignData& sign = DailySignData::getInstance();
    const int signedDays = sign.getDailySignTimes();
    const bool signedToday = sign.getIsDailySign();
    // Days 1 to 6 get the small cells; the last day has its own larger cell below.
    for (int day = 1; day < DAYS; ++day)
        buildDayCell(day, dayState(day, signedDays, signedToday), tableReward(table, day));
    buildFinalCell(dayState(DAYS, signedDays, signedToday));
}

// The six cells fill two rows of three. Day 5 gives (5 - 1) % 3 = 1 and (5 - 1) / 3 = 1, so it
// stands 150 right of the first column and 170 below the first row.
void MixDailySignPanel::buildDayCell(int day, DayState state, const Value& reward) {
    const float left = nodeSize.width * 0.2f;
    const float x = left + static_cast<float>((day - 1) % 3) * 150.f;
    const float y = nodeSize.height * 0.62f - static_cast<float>((day - 1) / 3) * 170.f;
    // The panel holds the cell and the cell holds its tap callback, so a strong pointer captured
    // there would form a cycle and keep the panel from being freed. The other buttons capture a
    // weak pointer for the same reason.
    std::weak_ptr<MixDailySignPanel> weak = std::static_pointer_cast<MixDailySignPanel>(getSharedPtr());
    auto cell = createButton(
        m_commonPage, state == DayState::Today ? "#bg_daily_items_collect.png" : "#bg_daily_items.png", {x, y},
        [weak] {
            if (auto self = weak.lock()) self->claim(DailyRewardPart::Common);
        });
    cell->setName("day" + std::to_string(day));
    // Each cell has the same claim callback, whatever its day; being enabled is what sets today's
    // cell apart.
    cell->setEnabled(state == DayState::Today);
    auto item = cell->getMenuItem();
    const engine::Size size = item->getContentSize();
    if (!reward.isNil()) {
        addSprite(item, rewardImage(reward.get("id").asNumber()), size.width / 2.f, size.height * 0.6f, 0.4f, "icon");
        addPanelLabel(item, "X" + Value::numberToText(reward.get("num").asNumber()), size.width / 2.f, size.height * 0.3f,
                 22.f, WHITE, "count");
    }
    std::string text;
    engine::Color4B color = BOX_COFFEE;
    switch (state) {
        case DayState::Upcoming: text = Language::getLocalString("DailySignPanel_00004"); break;
        case DayState::Today:
            text = Language::getLocalString("RAFFLE_00003");
            color = WHITE;
            break;
        case DayState::Collected:
            text = Language::getLocalString("Dailypanel_0013");
            color = SALMON;
            break;
    }
    addPanelLabel(item, text, size.width / 2.f, size.height * 0.1f, 20.f, color, "state");
    m_cells[static_cast<size_t>(day - 1)] = cell;
}

// Unlike the small cells this one takes no reward from the table: it shows a fixed gift picture
// and a day text put together around "7". Its state appears on a badge, whose label is placed in
// the badge's own coordinates.
void MixDailySignPanel::buildFinalCell(DayState state) {
    std::weak_ptr<MixDailySignPanel> weak = std::static_pointer_cast<MixDailySignPanel>(getSharedPtr());
    auto cell = createButton(m_commonPage, "#bg_daily_items_final.png", {nodeSize.width * 0.8f, nodeSize.height * 0.45f},
                             [weak] {
                                 if (auto self = weak.lock()) self->claim(DailyRewardPart::Common);
                             });
    cell->setName("day7");
    cell->setEnabled(state == DayState::Today);
    auto item = cell->getMenuItem();
    const engine::Size size = item->getContentSize();
    addSprite(item, "#bg_daily_final_gift.png", size.width / 2.f, size.height * 0.55f, 1.f, "icon");
    addPanelLabel(item,
             Language::getLocalString("DailySignPanel_00006") + "7" + Language::getLocalString("DailySignPanel_00007"),
             size.width / 2.f, size.height * 0.9f, 22.f, WHITE, "count");
    std::string badge, text;
    switch (state) {
        case DayState::Upcoming:
            badge = "#bg_daily_final_tip_red.png";
            text = Language::getLocalString("Dailypanel_0014");
            break;
        case DayState::Today:
            badge = "#bg_daily_final_tip_green.png";
            text = Language::getLocalString("RAFFLE_00003");
            break;
        case DayState::Collected:
            badge = "#bg_daily_final_tip_pink.png";
            text = Language::getLocalString("Dailypanel_0013");
            break;
    }
    auto tip = addSprite(item, badge, size.width / 2.f, size.height * 0.12f, 1.f, "badge");
    const engine::Size tipSize = tip->getContentSize();
    addPanelLabel(tip, text, tipSize.width / 2.f, tipSize.height / 2.f, 20.f, WHITE, "state");
    // Day 7 lies at index 6, following the same day - 1 rule that dayCell() uses for lookup.
    m_cells[DAYS - 1] = cell;
}

void MixDailySignPanel::buildBvPart() {
    m_bvPage = engine::Node::create();
    m_bvPage->setName("bvPage");
    bg->addChild(m_bvPage, 5);
    auto paper = addSprite(m_bvPage, "#common_paper_reza.png", nodeSize.width * 0.3f, nodeSize.height * 0.45f);
    const engine::Size paperSize = paper->getContentSize();
    auto note = utils::labelParams(Language::getLocalString("DailySignPanel_00005"), 24.f, BOX_COFFEE,
                                   {paperSize.width / 2.f, paperSize.height / 2.f}, paper);
    // Wraps the note at 80% of the paper's width, which leaves a margin on both sides.
    note.maxLineWidth = paperSize.width * 0.8f;
    note.align = engine::TextHAlignment::CENTER;
    utils::createLabel(note)->setName("note");

    const Value rows = bvRewardRows();
    // Rows are numbered from 1 and step down by 100, so a full set of four ends 300 below the
    // first.
    for (size_t i = 1; i <= rows.length(); ++i) {
        const Value& reward = rows.get(static_cast<double>(i));
        auto row = engine::Node::create();
        row->setName("reward" + std::to_string(i));
        row->setPosition(nodeSize.width * 0.65f, nodeSize.height * 0.65f - static_cast<float>(i - 1) * 100.f);
        m_bvPage->addChild(row);
        addSprite(row, rewardImage(reward.get("id").asNumber()), 0.f, 0.f, 0.6f, "icon");
        const std::string count = "X " + Value::numberToText(reward.get("num").asNumber());
        addPanelLabel(row, count, 90.f, 0.f, 30.f, BOX_COFFEE, "count");
    }

    // Read once so that the button's image, enabled state and text agree with each other.
    const bool taken = isTaken(DailyRewardPart::Bv);
    std::weak_ptr<MixDailySignPanel> weak = std::static_pointer_cast<MixDailySignPanel>(getSharedPtr());
    m_collect = createButton(m_bvPage, taken ? "#btn_grey.png" : "#btn_green.png",
                             {nodeSize.width * 0.65f, nodeSize.height * 0.15f}, [weak] {
                                 if (auto self = weak.lock()) self->claim(DailyRewardPart::Bv);
                             });
    m_collect->setName("collect");
    m_collect->setEnabled(!taken);
    auto label = utils::labelParams(Language::getLocalString(taken ? "Dailypanel_0013" : "RAFFLE_00003"), 30.f, WHITE);
    const engine::Size size = m_collect->getMenuItem()->getContentSize();
    label.x = size.width / 2.f;
    label.y = size.height / 2.f;
    m_collect->updateLabel(label);
}

void MixDailySignPanel::buildTabs(DailyRewardPart first) {
    std::weak_ptr<MixDailySignPanel> weak = std::static_pointer_cast<MixDailySignPanel>(getSharedPtr());
    // The lambda may capture by reference because it runs only inside buildTabs(). The tap handler
    // in it outlives this call and therefore captures its values by copy.
    auto makeTab = [&](DailyRewardPart part, float y, const char* name) {
        auto tab = createButton(bg, "bg_btn_unselected.png", {-40.f, y}, [weak, part] {
            if (auto self = weak.lock()) self->selectTab(part);
        }, 6);
        tab->setName(name);
        // The badge shows what was open when the panel was built.
        auto item = tab->getMenuItem();
        const engine::Size size = item->getContentSize();
        addSprite(item, "#bg_daily_bug.png", size.width - 10.f, size.height - 10.f, 1.f, "dot")
            ->setVisible(!isTaken(part));
        return tab;
    };
    m_commonTab = makeTab(DailyRewardPart::Common, nodeSize.height * 0.7f, "tab1");
    m_bvTab = makeTab(DailyRewardPart::Bv, nodeSize.height * 0.45f, "tab2");
    // Must follow both assignments above: selectTab() does nothing while a tab is missing, and
    // both pages would then stay visible on top of each other.
    selectTab(first);
}

void MixDailySignPanel::selectTab(DailyRewardPart part) {
    if (!m_commonTab || !m_bvTab) return;
    const bool bv = part == DailyRewardPart::Bv;
    // English on purpose, in every language.
    styleTab(m_commonTab, "DAILY \nREWARDS", !bv);
    styleTab(m_bvTab, "SHOP \nREWARDS", bv);
    showPage(m_commonPage, !bv);
    showPage(m_bvPage, bv);
}

engine::Node::Ptr MixDailySignPanel::page(DailyRewardPart part) const {
    return part == DailyRewardPart::Bv ? m_bvPage : m_commonPage;
}

// Days outside 1 to 7 are refused before indexing. When the sign-in page was not built, the slots
// still hold their initial null pointers.
std::shared_ptr<UIButton> MixDailySignPanel::dayCell(int day) const {
    if (day < 1 || day > DAYS) return nullptr;
    return m_cells[static_cast<size_t>(day - 1)];
}

std::shared_ptr<UIButton> MixDailySignPanel::tab(DailyRewardPart part) const {
    return part == DailyRewardPart::Bv ? m_bvTab : m_commonTab;
}

// Repeats the checks that the disabled buttons already imply, since it is public and the buttons
// show the state from build time. The request runs under the overlay, and either reply leads to
// handOver().
void MixDailySignPanel::claim(DailyRewardPart part) {
    // A claim still waiting (made from a panel closed since) is not sent again.
    if (isClose || !isOpen(part) || isTaken(part) || DailySignClaim::isPending(part)) return;
    auto overlay = TipLoading::create();
    addChild(overlay, 1000);
    std::weak_ptr<MixDailySignPanel> weak = std::static_pointer_cast<MixDailySignPanel>(getSharedPtr());
    TradeItem request;
    // Captures only the part, so sending does not depend on the panel still existing.
    request.func = [part](const Value&, ServerReply ok, ServerReply fail) {
        DailySignClaim::send(part, std::move(ok), std::move(fail));
    };
    // The grant is credited by the claim itself; the panel, when still open, only hands over.
    request.successCallback = [weak, part](const Value& rewards) {
        if (auto self = weak.lock()) {
            Value gift = Value::table();
            gift.set("rewards", rewards);
            gift.set("rewardsCredited", true);
            self->handOver(GIFT_PANEL, gift, part);
        }
    };
    // A failure goes the same way as a success but without parameters; the part is passed on so
    // that the return entry brings the player back to the tab where the claim was tried.
    request.failCallback = [weak, part](const Value&) {
        if (auto self = weak.lock()) self->handOver(NETWORK_WARNING, Value(), part);
    };
    overlay->queueTradeBegin({std::move(request)});
}

void MixDailySignPanel::handOver(const std::string& name, const Value& params, DailyRewardPart part) {
    if (isClose || !getParent()) return;  // closed meanwhile: the claim stands without a show
    // The return entry keeps the opening parameters, callBack included, and overwrites only
    // "type". A panel opened on "common" whose bv part was claimed thus comes back on the bv tab,
    // rebuilt with fresh states.
    Value copy = m_params;
    copy.set("type", part == DailyRewardPart::Bv ? "bv" : "common");
    auto next = transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), name, params);
    if (next) next->closeParams.push(Value::list({Value(NAME), std::move(copy)}));
}

// The callBack needs every open part taken: with both open and one claimed, 2 against 1 does not
// call it. It runs before the base close, and a panel already closing skips it but still reaches
// the base.
void MixDailySignPanel::onClose() {
    if (!isClose) {
        int open = 0, taken = 0;
        for (DailyRewardPart part : {DailyRewardPart::Common, DailyRewardPart::Bv}) {
            if (!isOpen(part)) continue;
            ++open;
            if (isTaken(part)) ++taken;
        }
        if (open == taken) PopupCallbacks::call(m_params.get("callBack"));
    }
    NewBox::onClose();
}

}  // namespace app
