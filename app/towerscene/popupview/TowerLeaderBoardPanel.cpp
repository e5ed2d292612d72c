/*
 * Shows the tower ranking in two tabs, global and friends, from the lists that PiggyTowerData
 * holds. create() lays out the frame, requests the ranks and starts a wait animation; the reply
 * only sets m_isShow or m_failed, which the animation reads at the end of a loop before the lists
 * are built. A tab's nodes are made on its first show and later only hidden or shown, with m_state
 * holding the current tab. List rows are reused: rowData() works out the look of a place,
 * createRankBar() builds a bar and updateRankBar() rewrites it.
 */
#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"

#include <algorithm>

#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

using engine::Value;
namespace cfg = TowerLeaderBoardConfig;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{106, 59, 27, 255};
constexpr engine::Size FRAME{640.f, 1060.f};
constexpr float LIST_TOP = 120.f;
constexpr const char* LOADING = "loading";

// The part of a style that both new and reused labels take. The style's tag serves as the z order,
// and code that adds such a label passes the same tag to addChild, so the two agree.
void applyStyle(engine::Label& label, const cfg::LabelStyle& style) {
    label.setPosition(style.pos);
    label.setAnchorPoint(style.ap);
    label.setLocalZOrder(style.tag);
    label.setTextColor(style.color);
}
}  // namespace

// ---- The free helpers

std::shared_ptr<engine::Sprite> initSprite(const cfg::Speckle& record) {
    auto sprite = engine::Sprite::create(record.png);
    sprite->setScale(record.scale);
    sprite->setPosition(record.x, record.y);
    sprite->setRotation(record.rotation);
    return sprite;
}

std::shared_ptr<Head> initHead(const RankBarData& data) {
    auto head = Head::create();
    head->setName("head");
    head->initClippingHead(data.headData);
    head->setScale(data.rankHand.scale);
    head->setPosition(data.rankHand.x, data.rankHand.y);
    return head;
}

// Scale and position are set again along with the picture, because a reused row can move between
// the layout of the first three places and that of the others.
void updateHead(const RankBarData& data, Head& head) {
    head.updateClippingHead(data.headData);
    head.setScale(data.rankHand.scale);
    head.setPosition(data.rankHand.x, data.rankHand.y);
}

// The type flag picks a system font over the style's own font file. Dimensions and alignments are
// optional and are left at the label's defaults when the style has none.
std::shared_ptr<engine::Label> initLabel(const std::string& text, const cfg::LabelStyle& style) {
    auto label = style.type ? engine::Label::createWithSystemFont(text, "", style.size)
                            : engine::Label::createWithTTF(text, style.fonts, style.size);
    applyStyle(*label, style);
    if (style.dimensions) label->setDimensions(style.dimensions->width, style.dimensions->height);
    if (style.alignment) label->setHorizontalAlignment(*style.alignment);
    if (style.verticalAlignment) label->setVerticalAlignment(*style.verticalAlignment);
    return label;
}

// Changes the text, position, anchor, z order and colour only. Font, size, dimensions and
// alignment stay as initLabel() set them.
void updateLabel(const std::string& text, const cfg::LabelStyle& style, engine::Label& label) {
    label.setString(text);
    applyStyle(label, style);
}

// ---- The panel

std::shared_ptr<TowerLeaderBoardPanel> TowerLeaderBoardPanel::create(const Value&) {
    auto panel = std::make_shared<TowerLeaderBoardPanel>();
    panel->build();
    return panel;
}

void TowerLeaderBoardPanel::build() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Both sheets are loaded before any sprite is made, since a sprite named by its frame needs
    // that frame in the cache.
    frames->addSpriteFramesWithFile("message.plist");
    frames->addSpriteFramesWithFile("daily_task.plist");
    initBoxPopup("", BoxBackground::warmFrame(FRAME));
    m_content = engine::Node::create();
    m_content->setName("content");
    node->addChild(m_content, 5);
    // Must come before init(): a reply that arrives during the request itself sets the flag, and
    // clearing it afterwards would lose that reply.
    m_isShow = false;
    init();
}

// The request goes out before showLoading(), which can then skip the wait if the data is already
// there.
void TowerLeaderBoardPanel::init() {
    addSpeckle();
    showBanner();
    showSwitchBtn();
    requestRankList(false);
    if (close) close->setPosition(FRAME.width / 2.f - 30.f, FRAME.height / 2.f - 140.f);
    showLoading();
}

// The reply builds nothing itself; it leaves two flags for the wait animation to pick up. The weak
// pointer makes a reply to a destroyed panel do nothing.
void TowerLeaderBoardPanel::requestRankList(bool flag) {
    std::weak_ptr<TowerLeaderBoardPanel> weak = std::static_pointer_cast<TowerLeaderBoardPanel>(shared_from_this());
    PiggyTowerData::getInstance().getRankList(
        [weak](bool ok, const Value&) {
            auto self = weak.lock();
            if (!self) return;
            // After the close a reply only sets the flag.
            self->m_isShow = ok && !self->m_closed;
            self->m_failed = !ok;
        },
        flag);
}

void TowerLeaderBoardPanel::addSpeckle() {
    for (const auto& record : cfg::getSpeckleArr()) node->addChild(initSprite(record), 1);
}

void TowerLeaderBoardPanel::showBanner() {
    // The banner is centred on the frame's top edge, at y = 530 for the height of 1060. Its z
    // order of 6 keeps it above the content node, which has 5.
    auto banner = addBoxSprite(node, "#bannerBg.png", "banner", {0.f, FRAME.height / 2.f}, 6);
    if (auto eagle = towerSpine("effect/pigtower/lleaderboard_eagle")) {
        eagle->setName("eagle");
        eagle->setAnimation(0, "run", true);
        eagle->setPosition(-180.f, 20.f);
        banner->addChild(eagle, 1);
    }
    auto title = utils::labelParams(Language::getLocalString("towerLeaderBoardPanel_0001"), 60.f, WHITE,
                                    {40.f, banner->getContentSize().height / 2.f}, banner);
    title.outline_color = engine::Color4B{120, 50, 10, 255};
    title.outline_size = 3;
    utils::createLabel(title)->setName("title");
}

void TowerLeaderBoardPanel::showSwitchBtn() {
    const float y = FRAME.height / 2.f - 110.f;
    // Each tab has a selected and an unselected place, 8 apart in height: y is 530 - 110 = 420, so
    // a selected tab stands at 428. The places must be filled before the loop, as setTabLook()
    // reads them.
    m_pos = {std::make_pair(engine::Vec2{-110.f, y + 8.f}, engine::Vec2{-110.f, y}),
             std::make_pair(engine::Vec2{110.f, y + 8.f}, engine::Vec2{110.f, y})};
    std::weak_ptr<TowerLeaderBoardPanel> weak = std::static_pointer_cast<TowerLeaderBoardPanel>(shared_from_this());
    for (int n = 1; n <= 2; ++n) {
        auto tab = UIButton::create();
        tab->setName("tab" + std::to_string(n));
        m_tabs[static_cast<size_t>(n - 1)] = tab;
        // This first call also adds the tab to the node. Tab 1 starts selected, which has to match
        // the m_state set after the loop.
        setTabLook(n, n == 1);
        tab->getMenuItem()->setTag(n);
        // The menu item's tag carries the tab number to the tap function, so one function serves
        // both tabs.
        tab->setTouchFunc([weak](int tag, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) self->onTab(tag);
        });
        setButtonText(*tab, Language::getLocalString(n == 1 ? "towerLeaderBoardPanel_0003" : "towerLeaderBoardPanel_0002"),
                      {.size = 34.f});
        if (tab->label) tab->label->setScale(0.85f);
    }
    m_state = 1;
}

// Sets picture, place and depth together. A tab without a parent is added to the node, a tab
// already there only changes its z order. With 20 the selected tab lies above the content (5) and
// the banner (6), with -20 the other one lies below them.
void TowerLeaderBoardPanel::setTabLook(int n, bool selected) {
    auto& tab = m_tabs[static_cast<size_t>(n - 1)];
    const std::string k = std::to_string(n);
    tab->setNormalImage(selected ? "#t_daily_pageBtn_" + k + ".png" : "#f_daily_pageBtn_" + k + ".png");
    const auto& pos = m_pos[static_cast<size_t>(n - 1)];
    tab->getMenuItem()->setPosition(selected ? pos.first : pos.second);
    if (tab->getParent()) tab->setLocalZOrder(selected ? 20 : -20);
    else node->addChild(tab, selected ? 20 : -20);
}

void TowerLeaderBoardPanel::onTab(int n) {
    // Tab numbers are used as index n - 1 into arrays, so anything but 1 or 2 is turned away
    // first.
    if (n != 1 && n != 2) return;
    auto touch = [](const TowerLeaderBoardPanel& panel, bool on) {
        for (const auto& list : {panel.m_tableView, std::dynamic_pointer_cast<engine::TableView>(panel.m_globalRank)})
            if (list) list->setTouchEnabled(on);
    };
    // List touches are off during the switch and come back 0.05 s later, also when the tapped tab
    // is already the current one.
    touch(*this, false);
    std::weak_ptr<TowerLeaderBoardPanel> weak = std::static_pointer_cast<TowerLeaderBoardPanel>(shared_from_this());
    // The lists are looked up again when this runs, so a list built by showRank() in the meantime
    // is enabled as well.
    auto restore = [weak, touch] {
        if (auto self = weak.lock()) touch(*self, true);
    };
    if (n != m_state) {
        setTabLook(n, true);
        setTabLook(m_state, false);
        // Set before showRank(), which chooses the tab by m_state, as do the rows it draws.
        m_state = n;
        // Before the data has arrived only the tabs change. The wait animation later calls
        // showRank() with the tab chosen by then.
        if (m_isShow) showRank();
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::CallFunc::create(restore)}));
}

// If the reply is already in, the ranks are shown directly and no wait animation is made.
void TowerLeaderBoardPanel::showLoading() {
    if (m_isShow) {
        showRank();
        return;
    }
    auto spine = makeWaitSpine(1.f);
    spine->setTimeScale(1.5f);
    // The name is what removeLoading() searches for. The z order of 50 keeps the animation above
    // the lists, which sit at 2 to 4 in the same node.
    m_content->addChild(spine, 50, LOADING);
    std::weak_ptr<TowerLeaderBoardPanel> weak = std::static_pointer_cast<TowerLeaderBoardPanel>(shared_from_this());
    std::weak_ptr<velk::SkeletonNode> weakSpine = spine;
    // The flags are looked at each time the animation completes, so the ranks appear at the end of
    // a loop and not at the moment of the reply. With neither flag set nothing happens and the
    // wait goes on. A closed panel builds nothing.
    spine->setCompleteListener([weak, weakSpine](const velk::SkeletonEvent&) {
        auto self = weak.lock();
        auto wait = weakSpine.lock();
        if (!self || !wait || self->m_closed) return;
        if (self->m_isShow) {
            wait->setTimeScale(0.f);
            wait->setCompleteListener(nullptr);
            self->showRank();
            self->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.1f), engine::CallFunc::create([weak] {
                     if (auto me = weak.lock()) me->removeLoading();
                 })}));
        } else if (self->m_failed) {
            // A failed request ends the wait with the no-network text (reopening asks again).
            wait->setCompleteListener(nullptr);
            self->removeLoading();
            addBoxText(self->m_content, {.text = Language::getLocalString("Common_unNetwork"),
                                         .size = 30.f,
                                         .color = BROWN,
                                         .maxWidth = 480.f,
                                         .name = "netError",
                                         .z = 50});
        }
    });
}

void TowerLeaderBoardPanel::removeLoading() {
    if (auto loading = m_content->getChildByName(LOADING)) loading->removeFromParent();
}

// Copies the entries that are tables into a new array, counted from 1, and gives an empty array
// for anything that is not a table. The rows take their place number from this array, so a dropped
// entry moves the later ones up: of {A, 5, B}, A is row 1 and B row 2.
Value TowerLeaderBoardPanel::listOf(const Value& v) {
    Value out = Value::array();
    if (!v.isTable()) return out;
    for (size_t i = 1; i <= v.length(); ++i)
        if (v.get(static_cast<double>(i)).isTable()) out.push(v.get(static_cast<double>(i)));
    return out;
}

void TowerLeaderBoardPanel::showRank() { showTab(true); }

// Hides the other tab's nodes before showing its own, as both share the content node. The podium
// flag matters only on the first show of the global tab, since a built view is shown again as it
// is.
void TowerLeaderBoardPanel::showTab(bool podium) {
    auto& tower = PiggyTowerData::getInstance();
    if (m_state == 1) {
        hideFriendsRank();
        const Value top = listOf(tower.getOriSeason());
        // The podium needs exactly three entries because it reads places 1 to 3 without a further
        // check. With fewer or more, the plain list with the countdown is shown.
        if (podium && top.length() == 3) showExcessGlobalRank(listOf(tower.getGlobalRankData()), top);
        else showGlobalRank(listOf(tower.getGlobalRankData()));
    } else {
        hideGlobalRank();
        showFriendsRank(listOf(tower.getFriendsRankData()));
    }
}

void TowerLeaderBoardPanel::hideFriendsRank() {
    if (m_frindMe) m_frindMe->setVisible(false);
    if (m_frindRank) m_frindRank->setVisible(false);
}

void TowerLeaderBoardPanel::hideGlobalRank() {
    if (m_globalPart) m_globalPart->setVisible(false);
    if (m_globalRank) m_globalRank->setVisible(false);
}

// Returns true when the tab was built before and has just been made visible again; the caller then
// stops. The list decides this, while the part beside it may be null, as it is for friends without
// an own row at the bottom.
bool TowerLeaderBoardPanel::showBuilt(const engine::Node::Ptr& part, const engine::Node::Ptr& list) {
    if (!list) return false;
    if (part) part->setVisible(true);
    list->setVisible(true);
    return true;
}

void TowerLeaderBoardPanel::newGlobalPart() {
    m_globalPart = engine::Node::create();
    m_globalPart->setName("globalPart");
    m_content->addChild(m_globalPart, 2);
}

// A table is placed by its lower left corner, so minus half the cell width centres it on the
// content node.
std::shared_ptr<engine::TableView> TowerLeaderBoardPanel::addList(const Value& list, float height, float bottom,
                                                                  const std::string& name) {
    auto table = createTableView(list, {CELL_WIDTH, height});
    table->setPosition(-CELL_WIDTH / 2.f, bottom);
    table->setName(name);
    m_content->addChild(table, 3);
    return table;
}

// An empty list puts the message node into m_frindRank, so showBuilt() and hideFriendsRank() treat
// it like a real list. False tells the caller that there are no rows to look through.
bool TowerLeaderBoardPanel::buildFriendsList(const Value& list, float height, float bottom) {
    if (list.length() == 0) {
        m_frindRank = noFriendsNode();
        m_content->addChild(m_frindRank, 3);
        return false;
    }
    m_frindRank = addList(list, height, bottom, "frindRank");
    return true;
}

void TowerLeaderBoardPanel::showGlobalRank(const Value& list) {
    if (showBuilt(m_globalPart, m_globalRank)) return;
    newGlobalPart();
    showTime(m_globalPart);
    addBoxSprite(m_globalPart, "#rank_friend_top.png", "header", {0.f, 260.f}, 1);
    showMePlate(m_globalPart);
    // The bottom edge is the top edge less the height: 120 - 450 = -330.
    m_globalRank = addList(list, 450.f, LIST_TOP - 450.f, "globalRank");
}

void TowerLeaderBoardPanel::showTime(const engine::Node::Ptr& parent) {
    auto banner = addBoxSprite(parent, "#small_banner.png", "timeBanner", {0.f, 330.f}, 1);
    const engine::Size size = banner->getContentSize();
    auto label = utils::createLabel(utils::labelParams("", 25.f, WHITE, {size.width / 2.f, size.height / 2.f}, banner));
    label->setName("time");
    std::weak_ptr<engine::Label> weakLabel = label;
    // The closing time is read anew on each call. The label is held weakly because the timer
    // belongs to the panel and not to the banner.
    auto write = [weakLabel] {
        if (auto l = weakLabel.lock())
            l->setString(Language::getLocalString("towerLeaderBoardPanel_0008") +
                         utils::conversionTime(static_cast<int64_t>(PiggyTowerData::getInstance().getCloseTime())));
    };
    // Written once straight away, as the first timer call comes only after a second and the label
    // starts empty.
    write();
    // Tells onExit() that there is a timer to stop. The podium view starts none.
    m_timer = true;
    schedule([write](float) { write(); }, 1.f, "endTime");
}

void TowerLeaderBoardPanel::showExcessGlobalRank(const Value& list, const Value& topThree) {
    if (showBuilt(m_globalPart, m_globalRank)) return;
    newGlobalPart();
    auto banner = addBoxSprite(m_globalPart, "#small_banner.png", "podiumBanner", {0.f, 330.f}, 1);
    const engine::Size size = banner->getContentSize();
    auto note = utils::labelParams(Language::getLocalString("towerLeaderBoardPanel_0004"), 23.f, WHITE,
                                   {size.width / 2.f, size.height / 2.f}, banner);
    note.maxLineWidth = size.width * 0.9f;
    utils::createLabel(note)->setName("podiumNote");
    showMePlate(m_globalPart);
    auto podium = engine::Node::create();
    podium->setName("podium");
    podium->setPositionY(40.f);
    m_globalPart->addChild(podium, 2);
    for (int i = 1; i <= 3; ++i) {
        // These entries count from 1 and the config arrays from 0, hence i here and i - 1 below.
        const Value& entry = topThree.get(static_cast<double>(i));
        const cfg::HeadPlace& place = cfg::getHeadCofig()[static_cast<size_t>(i - 1)];
        const cfg::PodiumStyles& styles = cfg::getOriConfig()[static_cast<size_t>(i - 1)];
        auto holder = engine::Node::create();
        holder->setName("place" + std::to_string(i));
        holder->setPosition(place.pos);
        // The winner's node lies above the other two where they overlap.
        podium->addChild(holder, i == 1 ? 3 : 2);
        if (auto spine = towerSpine("effect/pigtower/lleaderboard")) {
            // Each place has its own pair of animations: place 2 plays "stop2" and then loops
            // "run2".
            playThenLoop(*spine, "stop" + std::to_string(i), "run" + std::to_string(i));
            holder->addChild(spine, 0);
        }
        auto head = Head::create();
        head->setName("head");
        // The player's own entry takes the avatar from the player's data, the others the picture
        // given in the entry.
        head->initClippingHead({"", isOwnRow(entry) ? ownAvatar() : rowAvatar(entry.get("img"), i), place.headScale,
                                place.maskStr, place.maskScale});
        head->setScale(place.scale);
        holder->addChild(head, 1);
        addBoxSprite(holder, place.banner, "banner", place.bannerPos, 2);
        holder->addChild(initLabel("No." + std::to_string(i), styles.rankNum), styles.rankNum.tag);
        auto name = initLabel(cutName(entry.get("name").asString()), styles.rankName);
        name->setName("name");
        holder->addChild(name, styles.rankName.tag);
        auto score = initLabel(numberText(entry.get("score").asNumber(0)), styles.rankScore);
        score->setName("score");
        holder->addChild(score, styles.rankScore.tag);
    }
    // The list has the usual height but sits 130 lower to make room for the podium: its bottom is
    // at -460 and its top at -10.
    m_globalRank = addList(list, 450.f, LIST_TOP - 450.f - 130.f, "globalRank");
}

// Shows the player's own avatar, score and rank above the list, in both global views. The values
// are read when the plate is built and are not refreshed afterwards. Captions and values share two
// lines, 18 above and 18 below the middle.
void TowerLeaderBoardPanel::showMePlate(const engine::Node::Ptr& parent) {
    auto plate = addBoxSprite(parent, "#long_bg.png", "mePlate", {0.f, 180.f}, 5);
    const engine::Size size = plate->getContentSize();
    const float mid = size.height / 2.f;
    utils::createLabel(utils::labelParams(Language::getLocalString("towerLeaderBoardPanel_0005"), 30.f, BROWN,
                                          {70.f, mid}, plate))
        ->setName("me");
    auto photo = PhotoBox::create(ownAvatar());
    photo->setName("photo");
    photo->setScale(0.8f);
    photo->setPosition(170.f, mid);
    plate->addChild(photo, 1);
    utils::createLabel(utils::labelParams(Language::getLocalString("towerLeaderBoardPanel_0006"), 25.f, BROWN,
                                          {300.f, mid + 18.f}, plate))
        ->setName("scoreCaption");
    utils::createLabel(utils::labelParams(Language::getLocalString("towerLeaderBoardPanel_0007"), 25.f, BROWN,
                                          {300.f, mid - 18.f}, plate))
        ->setName("rankCaption");
    auto& tower = PiggyTowerData::getInstance();
    utils::createLabel(utils::labelParams(numberText(tower.getScore()), 20.f, BROWN, {420.f, mid + 18.f}, plate))
        ->setName("score");
    utils::createLabel(utils::labelParams(numberText(tower.getRank()), 20.f, BROWN, {420.f, mid - 18.f}, plate))
        ->setName("rank");
}

void TowerLeaderBoardPanel::showFriendsRank(const Value& list) {
    if (showBuilt(m_frindMe, m_frindRank)) return;
    if (!buildFriendsList(list, 780.f, -430.f)) return;
    // A longer list may have the player's row scrolled out of sight, so it is repeated under the
    // list. The player may also be absent from the list, and then there is no extra row.
    if (list.length() > FRIENDS_SHOWN) {
        m_frindMe = createFriendRankMe(list);
        if (m_frindMe) {
            // The list ends at -430 and the extra row's top edge is at -440, which leaves a gap of
            // 10.
            m_frindMe->setPosition(-CELL_WIDTH / 2.f, -440.f - CELL_HEIGHT);
            m_content->addChild(m_frindMe, 4);
        }
    }
}

engine::Node::Ptr TowerLeaderBoardPanel::noFriendsNode() {
    auto holder = engine::Node::create();
    holder->setName("noFriends");
    auto sprite = addBoxSprite(holder, "#noMessages.png", "noMessages", {}, 1);
    sprite->setScale(1.2f);
    addBoxText(holder, {.text = Language::getLocalString("towerLeaderBoardPanel_0009"),
                        .size = 28.f,
                        .color = BROWN,
                        .name = "message",
                        .z = 2});
    return holder;
}

// Builds a list whose cells are made or reused on demand. The last list made is also kept in
// m_tableView, where onTab() finds it to switch its touches.
std::shared_ptr<engine::TableView> TowerLeaderBoardPanel::createTableView(const Value& list, const engine::Size& view) {
    // One shared copy of the rows serves both functions below and lives as long as the table needs
    // it.
    auto rows = std::make_shared<Value>(list);
    std::weak_ptr<TowerLeaderBoardPanel> weak = std::static_pointer_cast<TowerLeaderBoardPanel>(shared_from_this());
    engine::TableView::DataSource source;
    source.numberOfCells = [rows](engine::TableView&) { return rows->length(); };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return engine::Size{CELL_WIDTH, CELL_HEIGHT}; };
    // Cells are counted from 0 and places from 1, so cell 0 shows place 1. Tag 1 marks the bar
    // inside a cell: if it is found, the bar is rewritten, otherwise a new one is added under the
    // same tag. Changing the tag in one place only would stack a second bar on each reuse.
    source.cellAtIndex = [weak, rows](engine::TableView& table, size_t idx) {
        auto cell = table.dequeueCell();
        if (!cell) cell = engine::TableViewCell::create();
        auto self = weak.lock();
        if (!self) return cell;
        const int r = static_cast<int>(idx + 1);
        const Value& entry = rows->get(static_cast<double>(r));
        const RankBarData data = self->generateRankBarData(r, entry);
        if (auto row = std::dynamic_pointer_cast<RankBar>(cell->getChildByTag(1))) {
            self->updateRankBar(r, data, entry, *row);
        } else {
            cell->addChild(self->createRankBar(r, data, entry), 0, 1);
        }
        return cell;
    };
    auto table = engine::TableView::create(std::move(source), view);
    table->reloadData();
    m_tableView = table;
    return table;
}

// The layout follows the tab that is current when the cell is asked for, which is why onTab()
// changes m_state before it builds a list.
RankBarData TowerLeaderBoardPanel::generateRankBarData(int r, const Value& entry) const {
    return rowData(r, entry, m_state == 2);
}

// Works out all that depends on a row's place without touching a node, so a new and a reused bar
// get the same look from the same data.
RankBarData TowerLeaderBoardPanel::rowData(int r, const Value& entry, bool friends) {
    RankBarData d;
    const auto& badges = cfg::rankReword();
    if (r >= 1 && r <= 3) d.rewordBg = badges[static_cast<size_t>(r - 1)];
    else if (r >= 4 && r <= 10) d.rewordBg = badges[3];
    else if (r >= 11 && r <= 200) d.rewordBg = badges[4];
    else d.rewordBg = badges[6];
    // Places 1 to 3 have a head frame each and all later ones share the fourth: place 7 is clamped
    // to 4 and takes index 3.
    d.avatarImg = cfg::rankHead()[static_cast<size_t>(std::clamp(r, 1, 4) - 1)];
    const std::string avatar = isUserName(entry) ? ownAvatar() : rowAvatar(entry.get("img"), r);
    // Four layouts: friends or global, each with one for the first three places and one for the
    // rest.
    const cfg::BarLayout& layout =
        friends ? (r <= 3 ? cfg::barFrined1() : cfg::barFrined2()) : (r <= 3 ? cfg::barNo1() : cfg::barNo2());
    // Friends rows carry the same badge whatever their place, so this has to come after the choice
    // by place above.
    if (friends) d.rewordBg = "#l_medal.png";
    d.rankNum = layout.rankNum;
    d.rankScore = layout.rankScore;
    d.rankname = layout.rankName;
    d.rewordCofig = layout.rewordImg;
    d.rankHand = layout.rankHand;
    // Row backgrounds alternate: odd places take picture 1, even places picture 0.
    d.bg = cfg::rankBg()[static_cast<size_t>(r % 2)];
    // The first three places use their layout's mask scale, the others a fixed 2.7 with the
    // rectangular mask.
    d.headData = {d.avatarImg, avatar, 1.f, r <= 3 ? "#daily_mask.png" : "#rectMask.png",
                  r <= 3 ? layout.rankHand.maskScale : 2.7f};
    return d;
}

// Keeps each part in a field of the bar, so that updateRankBar() can reach it without a search by
// name. m_barsMade counts the bars built, not the rows shown, and includes the player's extra row.
std::shared_ptr<RankBar> TowerLeaderBoardPanel::createRankBar(int r, const RankBarData& data, const Value& entry) {
    ++m_barsMade;
    auto row = RankBar::create();
    row->setName("rankBar");
    row->bg = engine::Sprite::create(data.bg);
    row->bg->setName("bg");
    row->bg->setAnchorPoint({0.f, 0.f});
    row->addChild(row->bg, 0);
    row->rankNum = initLabel("No." + std::to_string(r), data.rankNum);
    row->rankNum->setName("rankNum");
    row->addChild(row->rankNum, data.rankNum.tag);
    row->score = initLabel(numberText(entry.get("score").asNumber(0)), data.rankScore);
    row->score->setName("score");
    row->addChild(row->score, data.rankScore.tag);
    row->userName = initLabel(checkUserName(entry), data.rankname);
    row->userName->setName("userName");
    row->addChild(row->userName, data.rankname.tag);
    row->head = initHead(data);
    row->addChild(row->head, 3);
    row->reword = engine::Sprite::create(data.rewordBg);
    row->reword->setName("reword");
    row->reword->setPosition(data.rewordCofig);
    row->addChild(row->reword, 4);
    return row;
}

// The bar still shows the row it held before, so each value that depends on the place or entry has
// to be written again. A new part in createRankBar() that differs between rows needs its line here
// too.
void TowerLeaderBoardPanel::updateRankBar(int r, const RankBarData& data, const Value& entry, RankBar& row) {
    row.bg->setTexture(data.bg);
    updateLabel("No." + std::to_string(r), data.rankNum, *row.rankNum);
    updateLabel(numberText(entry.get("score").asNumber(0)), data.rankScore, *row.score);
    updateLabel(checkUserName(entry), data.rankname, *row.userName);
    updateHead(data, *row.head);
    row.reword->setTexture(data.rewordBg);
    row.reword->setPosition(data.rewordCofig);
}

// Finds the player's first entry and builds a bar with its real place: as the 12th entry it reads
// "No.12". Returns null when the list does not hold the player.
engine::Node::Ptr TowerLeaderBoardPanel::createFriendRankMe(const Value& list) {
    for (size_t i = 1; i <= list.length(); ++i) {
        const Value& entry = list.get(static_cast<double>(i));
        if (!isUserName(entry)) continue;
        const int r = static_cast<int>(i);
        auto row = createRankBar(r, generateRankBarData(r, entry), entry);
        row->setName("frindMe");
        // Replaces the striped background that the bar got from its place.
        row->bg->setTexture("#tower_leader_meBg.png");
        return row;
    }
    return nullptr;
}

std::shared_ptr<engine::ClippingNode> TowerLeaderBoardPanel::createHead(const std::string& mask, const std::string& image,
                                                                        float scale) {
    auto clip = engine::ClippingNode::create();
    auto stencil = engine::Sprite::create(mask);
    stencil->setScale(scale);
    clip->setStencil(stencil);
    // The picture shows only where the mask's alpha is above 0.9, so soft mask edges are cut off.
    clip->setAlphaThreshold(0.9f);
    auto picture = engine::Sprite::create(image);
    picture->setName("image");
    clip->addChild(picture);
    return clip;
}

// The names "clip", "image" and "frame" set here and in createHead() are the ones updateHeadBox()
// looks up, so they must change together.
engine::Node::Ptr TowerLeaderBoardPanel::showHeadBox(const std::string& mask, const std::string& image,
                                                     const std::string& frame, float scale) {
    auto box = engine::Node::create();
    auto clip = createHead(mask, image, scale);
    clip->setName("clip");
    box->addChild(clip, 0);
    auto border = engine::Sprite::create(frame);
    border->setName("frame");
    box->addChild(border, 1);
    return box;
}

// Swaps the picture and the border only; the mask and its scale stay as built. A null box or a
// child that is not found is passed over.
void TowerLeaderBoardPanel::updateHeadBox(const engine::Node::Ptr& box, const std::string& image,
                                          const std::string& frame) {
    if (!box) return;
    if (auto clip = box->getChildByName("clip"))
        if (auto picture = std::dynamic_pointer_cast<engine::Sprite>(clip->getChildByName("image")))
            picture->setTexture(image);
    if (auto border = std::dynamic_pointer_cast<engine::Sprite>(box->getChildByName("frame"))) border->setTexture(frame);
}

// The player's own row shows the same localized text as the plate above the list instead of the
// entry's name. Both kinds of name go through cutName().
std::string TowerLeaderBoardPanel::checkUserName(const Value& entry) {
    if (isUserName(entry)) return cutName(Language::getLocalString("towerLeaderBoardPanel_0005"));
    return cutName(entry.get("name").asString());
}

bool TowerLeaderBoardPanel::isUserName(const Value& entry) { return isOwnRow(entry); }

// The flags are set before the base close, so neither a late reply nor the next loop of the wait
// animation builds the lists on a closing panel.
void TowerLeaderBoardPanel::onClose() {
    m_isShow = false;
    m_closed = true;
    Box::onClose();
}

// Stops the countdown only if showTime() started one, and clears the flag so that a second exit
// does not stop it again.
void TowerLeaderBoardPanel::onExit() {
    if (m_timer) unschedule("endTime");
    m_timer = false;
    Box::onExit();
}

namespace {
// The tutorial is due when it has an entry and either the player's top level is still 0 or the
// entry is not marked isGuideOne.
bool tutorialDue(const GuideEntryPtr& entry) {
    return entry && (PiggyTowerData::getInstance().getTopLevel() == 0 || !entry->isGuideOne);
}
}  // namespace

// Lays a dark layer that swallows touches over the whole panel until checkGuide() puts up the
// guide. Its z order of 1000 on the panel keeps the tabs and the lists out of reach meanwhile.
void TowerLeaderBoardPanel::checkGuideForNoTouch() {
    if (!tutorialDue(GuideData::getInstance().getGuideData(TUTORIAL, 0, true))) return;
    auto layer = engine::LayerColor::create({0, 0, 0, 120});
    swallowAllTouches(layer.get());
    layer->setName("colorLayer");
    addChild(layer, 1000);
    m_colorLayer = layer;
}

void TowerLeaderBoardPanel::checkGuide() {
    auto entry = GuideData::getInstance().getGuideData(TUTORIAL, 0, true);
    // The test for an empty action list also protects the back() call below, which needs at least
    // one step.
    if (!tutorialDue(entry) || entry->action.empty()) return;
    // The table's 9933 has one step; the close button is the target of step 2 when there is one.
    GuideStep* target = entry->step(2) ? entry->step(2) : &entry->action.back();
    // The target has to be set before GuideLayer is created from the same entry.
    target->showTarget = close;
    GuideConfig config;
    config.level = TUTORIAL;
    config.scale = 1.f;
    node->addChild(GuideLayer::create(entry, config), 100);
    // The dark layer goes only after the guide has been added, so touches are not left free in
    // between. It may be null if checkGuideForNoTouch() did not run first.
    if (m_colorLayer) m_colorLayer->removeFromParent();
    m_colorLayer.reset();
}

}  // namespace app
