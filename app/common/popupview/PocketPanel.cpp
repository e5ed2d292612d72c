/*
 * Shows the player's items in two tabs, with details and an action for the selected one. build
 * takes a snapshot of the counts; selectTab, selectEntry and buildDetails then only move a
 * selection over it, and runAction branches on the entry's type to a server request, another popup
 * or the shop. The counts are not refreshed in place: after a used jar or a visit to the shop a
 * fresh pocket replaces this one. Button and reply callbacks hold the panel weakly, because it may
 * be gone when they run.
 */
#include "app/common/popupview/PocketPanel.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/DailyMissionData.h"
#include "app/data/UserData.h"
#include "app/garden/MessageCenter.h"
#include "app/language/Language.h"
#include "app/seams/GameServer.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionSpline.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Color4B WHITE{255, 255, 255, 255};
// The cell width follows from the entries per row: 820 / 6 is about 136.7, so prop cells are
// nearly square at a row height of 137, while three decorations get about 273.3 each.
constexpr int PROPS_PER_ROW = 6;
constexpr float PROPS_ROW_HEIGHT = 137.f;
constexpr int DECORATIONS_PER_ROW = 3;
constexpr float DECORATIONS_ROW_HEIGHT = 261.f;
constexpr int DECORATION_PLACES = 3;

/// Names and descriptions by item id, in the language of now.
std::map<int, std::pair<std::string, std::string>> pocketTexts() {
    std::map<int, std::pair<std::string, std::string>> m;
    m[13001] = {Language::getLocalString("PocketPanel_00001"), Language::getLocalString("PocketPanel_00002")};
    m[13002] = {Language::getLocalString("PocketPanel_00003"), Language::getLocalString("PocketPanel_00004")};
    m[13003] = {Language::getLocalString("PocketPanel_00005"), Language::getLocalString("PocketPanel_00006")};
    m[13004] = {Language::getLocalString("PocketPanel_00007"), Language::getLocalString("PocketPanel_00008")};
    m[13005] = {Language::getLocalString("PocketPanel_00009"), Language::getLocalString("PocketPanel_00010")};
    m[13006] = {Language::getLocalString("PocketPanel_00011"), Language::getLocalString("PocketPanel_00012")};
    m[1536] = {Language::getLocalString("PocketPanel_00013"), Language::getLocalString("PocketPanel_00014")};
    m[1537] = {Language::getLocalString("PocketPanel_00015"), Language::getLocalString("PocketPanel_00016")};
    m[1538] = {Language::getLocalString("PocketPanel_00017"), Language::getLocalString("PocketPanel_00018")};
    m[1539] = {Language::getLocalString("PocketPanel_00019"), Language::getLocalString("PocketPanel_00020")};
    m[1541] = {Language::getLocalString("PocketPanel_00021"), Language::getLocalString("PocketPanel_00022")};
    m[1281] = {Language::getLocalString("PocketPanel_00023"), Language::getLocalString("PocketPanel_00024")};
    m[1283] = {Language::getLocalString("PocketPanel_00025"), Language::getLocalString("PocketPanel_00026")};
    m[1285] = {Language::getLocalString("PocketPanel_00027"), Language::getLocalString("PocketPanel_00028")};
    return m;
}

PocketEntry entryOf(const std::map<int, std::pair<std::string, std::string>>& texts, const std::string& type, int id,
                    double num, std::string img, float scale) {
    PocketEntry entry{type, id, num, std::move(img), scale, "", ""};
    // An id without texts is no error: its name and description stay empty and the entry is still
    // listed.
    if (auto text = texts.find(id); text != texts.end()) {
        entry.name = text->second.first;
        entry.desc = text->second.second;
    }
    return entry;
}

std::string rewardImage(int id) { return "#bv_reward_" + std::to_string(id) + ".png"; }


// The pocket draws no tip itself; it posts the text to the "GardenScene" receiver.
void showTip(const std::string& text) {
    Value data = Value::table();
    data.set("text", text);
    MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", data);
}

// Any id other than the big jar counts as one life. Both the credit and the animation take their
// number from here, so a new jar size has to be added in this place.
int livesOfJar(int id) { return id == USER_PROP_HP_JAR_BIG ? 3 : 1; }

/// The jar's effect once the server carried it out: whatever the pocket does meanwhile.
void creditJar(int id) {
    UserData& user = UserData::getInstance();
    // Capped at the maximum: with 4 of 5 lives, the big jar gives min(4 + 3, 5) = 5.
    user.setLife(std::min(user.getLife() + livesOfJar(id), user.getUserMaxLife()));
    // The amount is read when the reply arrives, not taken from the pocket's snapshot, and the
    // floor at 0 keeps a stored 0 from becoming -1.
    const double left = user.getItemAmount(Value(id)) - 1;
    user.updateItemAmount(Value(id), std::max(0.0, left));
}

}  // namespace

std::vector<PocketEntry> PocketPanel::propEntries() {
    UserData& user = UserData::getInstance();
    // Fetched once and shared by the entryOf calls below, as each pocketTexts call looks up the
    // whole set again.
    const auto texts = pocketTexts();
    std::vector<PocketEntry> list;
    // Flower ids start at VISIT_FLOWER_PRE + 1, hence the count from 1 with the end included.
    // Flowers with a count of 0 are listed too.
    for (int k = 1; k <= VISIT_FLOWER_NUM; ++k) {
        const int id = VISIT_FLOWER_PRE + k;
        list.push_back(entryOf(texts, "flower", id, user.getItemAmount(Value(id)), "#visit_flower_" + std::to_string(id) + ".png",
                               0.7f));
    }
    for (int id : {USER_PROP_HP_JAR_SMALL, USER_PROP_HP_JAR_BIG})
        list.push_back(entryOf(texts, "hpJar", id, user.getItemAmount(Value(id)), rewardImage(id), 0.4f));
    // The ticket's count comes from DailyMissionData, unlike the other props, which ask UserData.
    // Below the unlock level the entry is left out, so the boosters move up one cell.
    if (user.getCurrentTopLevel() >= DAILY_MISSION_UNLOCK)
        list.push_back(entryOf(texts, "ticket", USER_PROP_DAILY_MISSION_TICKET, DailyMissionData::getInstance().getNum(),
                               "#ticket_one.png", 1.f));
    for (int id : {USER_PROP_COLUMN, USER_PROP_ADDBOMB, USER_PROP_ADDSTEP})
        list.push_back(entryOf(texts, "pre", id, user.getItemAmount(Value(id)), rewardImage(id), 0.4f));
    for (int id : {USER_PROP_REFRESH, USER_PROP_SINGLE})
        list.push_back(entryOf(texts, "battle", id, user.getItemAmount(Value(id)), rewardImage(id), 0.4f));
    return list;
}

std::vector<PocketEntry> PocketPanel::decorationEntries() {
    std::vector<PocketEntry> list;
    // Placeholders with id 0. The type "skin" is what keeps buildTab from adding a count badge and
    // buildDetails from adding an action button.
    for (int i = 0; i < DECORATION_PLACES; ++i)
        list.push_back({"skin", 0, 0, "#bg_pocket_decoration_unable.png", 1.f, "", Language::getLocalString("common_not")});
    return list;
}

std::shared_ptr<PocketPanel> PocketPanel::create(const Value&) {
    auto panel = std::make_shared<PocketPanel>();
    NewBoxParams box;
    box.name = Language::getLocalString("PocketPanel_00029");
    box.bg = "#bg_pocket.png";
    box.scaleFullScreen = true;
    panel->initNewBox(box);
    return panel;
}

void PocketPanel::onEnter() {
    // The flag keeps a second entry into the scene from adding another bar, tab pair and grid.
    // Building comes before the base call, so the new children are in place when NewBox::onEnter
    // runs.
    if (!m_built) {
        m_built = true;
        build();
    }
    NewBox::onEnter();
}

void PocketPanel::playAnimation() {
    node->setScale(1.f);
    playLayerAnimation(true);
}

void PocketPanel::build() {
    title->setPosition(nodeSize.width / 2.f, nodeSize.height + 10.f);  // on the banner above the tabs
    auto bar = TopBarBox::create({TOP_BAR_ITEM_HP, TOP_BAR_ITEM_DIAMOND, TOP_BAR_ITEM_GOLD, TOP_BAR_ITEM_STAR}, false);
    bar->setName("topBar");
    addChild(bar, 10);

    // A strong pointer in a button's callback would form a cycle, panel to button to callback to
    // panel, and the panel would never be freed.
    std::weak_ptr<PocketPanel> weak = std::static_pointer_cast<PocketPanel>(getSharedPtr());
    auto makeTab = [&](Tab tab, const std::string& text, float x, const char* name) {
        auto button = createButton(bg, "bg_btn_unselected.png", {x, nodeSize.height - 50.f}, [weak, tab] {
            if (auto self = weak.lock()) self->selectTab(tab);
        }, 6);
        button->setName(name);
        button->setString(text);
        return button;
    };
    m_propsTab = makeTab(Tab::Props, Language::getLocalString("PocketPanel_00030"), nodeSize.width * 0.3f, "propsTab");
    m_decorationsTab =
        makeTab(Tab::Decorations, Language::getLocalString("PocketPanel_00031"), nodeSize.width * 0.7f, "decorationsTab");

    // The entries must be filled before buildTab, which takes the number of rows and the cells
    // from them.
    m_props.entries = propEntries();
    m_decorations.entries = decorationEntries();
    buildTab(m_props, Tab::Props, PROPS_PER_ROW, PROPS_ROW_HEIGHT);
    buildTab(m_decorations, Tab::Decorations, DECORATIONS_PER_ROW, DECORATIONS_ROW_HEIGHT);
    m_highlight = engine::Sprite::create("#bg_pocket_select.png");
    m_highlight->setName("highlight");
    // A child of the props container, so it scrolls with the cells and shares their coordinates; z
    // -1 puts it behind them.
    m_props.scroll->getContainer()->addChild(m_highlight, -1);
    // Last, because it needs both pages, the cells and the highlight.
    selectTab(Tab::Props);
}

void PocketPanel::buildTab(TabView& tabView, Tab tab, int perRow, float rowHeight) {
    tabView.page = engine::Node::create();
    tabView.page->setName(tab == Tab::Props ? "propsPage" : "decorationsPage");
    bg->addChild(tabView.page, 5);
    tabView.scroll = engine::ScrollView::create({VIEW_WIDTH, VIEW_HEIGHT});
    tabView.scroll->setDirection(engine::ScrollView::Direction::Vertical);
    tabView.scroll->setPosition((nodeSize.width - VIEW_WIDTH) / 2.f, nodeSize.height - 110.f - VIEW_HEIGHT);
    tabView.page->addChild(tabView.scroll);

    // Division rounded up: 13 props at 6 per row give (13 + 5) / 6 = 3 rows. Their inner height is
    // max(280, 3 * 137) = 411 and the offset 280 - 411 = -131. The three decorations need one row
    // of 261, so the height stays 280 and the offset 0.
    const size_t rows = (tabView.entries.size() + static_cast<size_t>(perRow) - 1) / static_cast<size_t>(perRow);
    const float innerHeight = std::max(VIEW_HEIGHT, static_cast<float>(rows) * rowHeight);
    tabView.scroll->setInnerContainerSize({VIEW_WIDTH, innerHeight});
    tabView.scroll->setContentOffset({0.f, VIEW_HEIGHT - innerHeight});  // the first row at the top

    const float cellWidth = VIEW_WIDTH / static_cast<float>(perRow);
    std::weak_ptr<PocketPanel> weak = std::static_pointer_cast<PocketPanel>(getSharedPtr());
    for (size_t i = 0; i < tabView.entries.size(); ++i) {
        const PocketEntry& entry = tabView.entries[i];
        // Cell centres, with y counted down from the top edge. At inner height 411, prop i = 7 is
        // in column 1 of row 1: x = 136.7 * 1.5, about 205, and y = 411 - 137 * 1.5 = 205.5.
        const float x = cellWidth * (static_cast<float>(i % static_cast<size_t>(perRow)) + 0.5f);
        const float y = innerHeight - rowHeight * (static_cast<float>(i / static_cast<size_t>(perRow)) + 0.5f);
        // The callback carries only the index; selectEntry applies it to the tab shown at the time
        // of the tap.
        auto button = createButton(tabView.scroll->getContainer(), entry.img, {x, y}, [weak, i] {
            if (auto self = weak.lock()) self->selectEntry(i);
        });
        button->setName("cell" + std::to_string(i + 1));
        button->getMenuItem()->setScale(entry.imgScale);
        if (entry.type != "skin") {
            auto badge = engine::Sprite::create("#bg_pocket_num.png");
            badge->setName("badge");
            badge->setPosition(x + 40.f, y - 40.f);
            // Hung on the container rather than on the menu item, so the cell's image scale (0.4
            // for a jar) does not shrink the badge.
            tabView.scroll->getContainer()->addChild(badge, 2);
            const engine::Size size = badge->getContentSize();
            addPanelLabel(badge, Value::numberToText(entry.num), size.width / 2.f, size.height / 2.f, 20.f, WHITE, "count");
        }
        // One cell for each entry, in the same order: selectEntry checks its index against the
        // entries and then uses it on the cells.
        tabView.cells.push_back(button);
    }
}

void PocketPanel::selectTab(Tab tab) {
    // Set before anything else, since selectEntry below works on the tab m_tab names.
    m_tab = tab;
    const bool props = tab == Tab::Props;
    // Both buttons are restyled on every call, text included, because the shadow colour depends on
    // which tab is selected.
    for (auto& [button, selectedNow] : {std::pair{m_propsTab, props}, std::pair{m_decorationsTab, !props}}) {
        button->setNormalImage(selectedNow ? "bg_btn_selected.png" : "bg_btn_unselected.png");
        const char* key = button == m_propsTab ? "PocketPanel_00030" : "PocketPanel_00031";
        setButtonText(*button, Language::getLocalString(key),
                      {.size = 26.f, .shadow = selectedNow ? SHADOW_COLOR_GREEN : BOX_COFFEE});
    }
    showPage(m_props.page, props);
    showPage(m_decorations.page, !props);
    // Each tab keeps its own selection, so switching back returns to the entry chosen there
    // before; at first that is entry 0.
    selectEntry(view(tab).selected);
}

void PocketPanel::selectEntry(size_t index) {
    TabView& tabView = view(m_tab);
    // An index out of range changes nothing: the old selection and its details stay.
    if (index >= tabView.entries.size()) return;
    tabView.selected = index;
    if (m_tab == Tab::Props && m_highlight) m_highlight->setPosition(tabView.cells[index]->getItemPosition());
    buildDetails();
}

void PocketPanel::buildDetails() {
    // The details are rebuilt from nothing for each selection. m_action is cleared with them, so
    // the early returns below leave actionButton() null instead of pointing at the previous
    // entry's button.
    if (m_details) m_details->removeFromParent();
    m_action = nullptr;
    m_details = engine::Node::create();
    m_details->setName("details");
    bg->addChild(m_details, 7);
    const PocketEntry* entry = selected();
    if (!entry) return;
    addPanelLabel(m_details, entry->name, nodeSize.width * 0.3f, 110.f, 30.f, BOX_COFFEE, "name");
    addPanelLabel(m_details, entry->desc, nodeSize.width * 0.3f, 60.f, 22.f, BOX_COFFEE, "desc", nodeSize.width * 0.5f);
    if (entry->type == "flower" || entry->type == "skin") return;

    std::weak_ptr<PocketPanel> weak = std::static_pointer_cast<PocketPanel>(getSharedPtr());
    // At a count of 0 a booster's button stays enabled and leads to the shop, while a jar's button
    // is greyed and disabled. A ticket's button stays enabled whatever the count.
    const bool buy = (entry->type == "pre" || entry->type == "battle") && entry->num <= 0;
    const bool unusable = entry->type == "hpJar" && entry->num <= 0;
    m_action = createButton(m_details, unusable ? "#btn_pocket_unable.png" : "#btn_green.png",
                            {nodeSize.width * 0.78f, 80.f}, [weak] {
                                if (auto self = weak.lock()) self->runAction();
                            });
    m_action->setName("action");
    m_action->setEnabled(!unusable);
    utils::LabelParams label;
    label.text = buy ? Language::getLocalString("DailyBuyStepPanel_0008") : std::string(USE_LABEL);
    label.size = 30.f;
    label.color = WHITE;
    // The label is placed in the menu item's own coordinates, so half its size is the centre.
    const engine::Size size = m_action->getMenuItem()->getContentSize();
    label.x = size.width / 2.f;
    label.y = size.height / 2.f;
    m_action->updateLabel(label);
}

const std::vector<PocketEntry>& PocketPanel::entries(Tab tab) const { return view(tab).entries; }

// The pointer leads into the tab's vector and holds only while that vector is unchanged; it is
// null when the tab has no such entry.
const PocketEntry* PocketPanel::selected() const {
    const TabView& tabView = view(m_tab);
    return tabView.selected < tabView.entries.size() ? &tabView.entries[tabView.selected] : nullptr;
}

std::shared_ptr<UIButton> PocketPanel::cell(Tab tab, size_t index) const {
    const TabView& tabView = view(tab);
    return index < tabView.cells.size() ? tabView.cells[index] : nullptr;
}

void PocketPanel::runAction() {
    const PocketEntry* chosen = selected();
    if (!chosen || isClose) return;
    // A copy, so the steps below don't lean on the pointer into the tab's entries while popups are
    // opened, hidden or replaced.
    const PocketEntry entry = *chosen;
    if (entry.type == "hpJar") {
        // Checked again here because runAction is public and can be called without the disabled
        // button.
        if (entry.num > 0) useJar(entry);
    } else if (entry.type == "ticket") {
        openOverPocket("DailyMissionPanel", Value::table());
    } else if (entry.type == "pre" || entry.type == "battle") {
        if (entry.num <= 0) {
            buyBooster(entry);
            return;
        }
        Value params = Value::table();
        // The level after the highest one passed: a top level of 20 opens the preparation for 21.
        params.set(1.0, UserData::getInstance().getCurrentTopLevel() + 1);
        openOverPocket("ChapterPreparePanel", std::move(params));
    }
}

void PocketPanel::openOverPocket(const std::string& name, Value params) {
    auto self = std::static_pointer_cast<PocketPanel>(getSharedPtr());
    std::weak_ptr<PocketPanel> weak = self;
    // Closing the popup on top brings this same pocket back, with the counts it was built with. If
    // the pocket is gone by then, nothing happens.
    params.set("closeCallBack", PopupCallbacks::wrap([weak] {
        if (auto pocket = weak.lock()) AdministrateFrame::getInstance()->showBox(pocket);
    }));
    engine::Node::Ptr parent;
    // The map's UI node is preferred; the pocket's own parent serves when there is no running
    // screen or that screen has no such node.
    if (auto screen = Game::current().runningScreen()) parent = screen->getMapUiNode();
    if (!parent && getParent()) parent = getParent()->getSharedPtr();
    // Hidden before the new popup is asked for, so a refusal has to undo it. The strong `self`
    // keeps the pocket alive through both calls.
    AdministrateFrame::getInstance()->hideBox(self);
    if (!AdministrateFrame::getInstance()->newBox(name, parent, params))
        AdministrateFrame::getInstance()->showBox(self);  // refused: the pocket stays in view
}

void PocketPanel::buyBooster(const PocketEntry& entry) {
    Value params = Value::table();
    params.set("id", entry.id);
    auto shop = transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "ItemShop", params);
    // The return chain gets the pocket's name, not this object, so closing the shop builds a new
    // pocket that reads the new counts. Without a shop there is nothing to attach it to.
    if (shop) shop->closeParams.push(Value::list({Value(NAME)}));
}

void PocketPanel::useJar(const PocketEntry& entry) {
    UserData& user = UserData::getInstance();
    engine::Node::Ptr parent = getParent() ? getParent()->getSharedPtr() : nullptr;
    // The tests run before any request is made. Reachability is first, so an offline player with
    // full lives sees the warning and not the tip.
    if (NetworkWarnning::warnIfServerUnreachable(parent)) return;
    // Nothing to gain: the jar is kept.
    if (user.isGameInUnlimitTime()) {
        showTip(Language::getLocalString("PocketPanel_00032"));
        return;
    }
    if (user.getLife() >= user.getUserMaxLife()) {
        showTip(LIVES_FULL_TIP);
        return;
    }

    auto overlay = TipLoading::create();
    // At z 1000 it lies above the pocket's top bar (z 10) while the request is under way.
    addChild(overlay, 1000);
    // Copied because `entry` refers to a local of runAction, which no longer exists when the reply
    // arrives.
    const int id = entry.id;
    std::weak_ptr<PocketPanel> weak = std::static_pointer_cast<PocketPanel>(getSharedPtr());
    TradeItem request;
    request.func = [id](const Value&, ServerReply ok, ServerReply fail) {
        GameServer* server = Game::current().gameServer();
        // Without a server the request ends through `fail` like any other failure, so failCallback
        // deals with both cases.
        if (!server) {
            if (fail) fail(offlineFailure());
            return;
        }
        // The jar is credited before `ok` is passed on, so the fresh pocket that successCallback
        // opens already reads the lower count.
        server->useHpJar(
            Value(id),
            [id, ok](const Value& reply) {
                creditJar(id);
                if (ok) ok(reply);
            },
            std::move(fail));
    };
    // The animation needs no pocket and plays even if this one was closed meanwhile. Only the
    // replacement by a fresh pocket requires that it is still open and attached.
    request.successCallback = [weak, id](const Value&) {
        playJarAnimation(livesOfJar(id));
        auto self = weak.lock();
        if (!self || self->isClose || !self->getParent()) return;
        transferPopup(std::static_pointer_cast<PopupView>(self), NAME);
    };
    request.failCallback = [weak](const Value&) {
        auto self = weak.lock();
        if (!self || self->isClose || !self->getParent()) return;
        // Opened without a code, so the warning shows the device-offline message.
        AdministrateFrame::getInstance()->newBox("NetworkWarnning", self->getParent()->getSharedPtr());
    };
    overlay->queueTradeBegin({std::move(request)});
}

void playJarAnimation(int lives) {
    auto* director = engine::Director::getInstance();
    auto running = director->getRunningScene();
    if (!running) return;
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre{visible.width / 2.f, visible.height / 2.f};
    auto life = engine::Sprite::create("#bv_reward_life.png");
    life->setName("jarAnimation");
    life->setPosition(centre);
    const engine::Size size = life->getContentSize();
    addPanelLabel(life, "+" + std::to_string(lives), size.width / 2.f, size.height / 2.f, 30.f, WHITE, "count");
    // Added to the scene and not to the pocket, so it plays on while the pocket is replaced.
    running->addChild(life, 100);
    // Waits 0.3 s, makes ten turns (3600 degrees) in 0.4 s, flies for 1 s and then removes itself,
    // 1.7 s in all. On a visible size of 1280 x 720 the path runs from (640, 360) through (320,
    // 180) to (50, 670).
    life->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::RotateTo::create(0.4f, 3600.f),
        engine::CardinalSplineTo::create(1.f, {centre, centre * 0.5f, {50.f, visible.height - 50.f}}, 0.f),
        engine::RemoveSelf::create()));
}

}  // namespace app
