/*
 * Runs the strip of friends along the bottom of the garden and the trips it starts. initPastStop
 * comes first, then showFriendList builds the strip once and slides it in. A tap on a friend goes
 * through onCellTouched, visit and startVisitWipe: the garden is asked for, its sheets are loaded,
 * and a wipe carries the swap; goHome returns with the same kind of wipe. m_canDoOperation is down
 * while the strip slides and m_canTouchCell while a wipe runs. m_visitSerial and m_visitPending
 * let late answers fall away, and failVisit puts the old selection back.
 */
#include "app/garden/popupview/GardenFriendsPanel.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/config/config.h"
#include "app/common/popupview/InviteFriendPanel.h"
#include "app/common/ui/AvatarBox.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/data/FriendsData.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/HouseMontageLayer.h"
#include "app/garden/data/GardenFriendsData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TableView.h"

namespace app {

using engine::Value;

namespace {

// Marks the waiting timeout among the panel's actions, so an answer can stop it alone.
constexpr int VISIT_TIMEOUT_TAG = 6101;
constexpr float NAME_SIZE = 22.f;
constexpr float CELL_CENTRE_Y = 150.f;
// Heights before the drop: a selected cell sets its parts SELECTED_DROP lower, so the avatar goes
// from 170 to 162 and the name from 95 to 87.
constexpr float AVATAR_Y = 170.f, NAME_Y = 95.f, ORNAMENT_Y = 75.f;
constexpr float SELECTED_DROP = 8.f;
constexpr float SELECTED_AVATAR_SCALE = 1.08f;
constexpr float DOT_X = 115.f, DOT_Y = 225.f, DOT_ROTATION = 30.f;
constexpr float HOME_BTN_X_FROM_RIGHT = 80.f;
// Below the bottom edge, where the back-home button waits while hidden.
constexpr float BACK_HOME_HIDDEN_Y = -100.f;
constexpr float BACK_HOME_SHOWN_RISE = 0.6f;  // times its height above the bottom edge
constexpr float TEST_BTN_X = 80.f, TEST_BTN_Y = 400.f;
constexpr const char* CELL_BG = "#friends_panel_cell_bg_2.png";
constexpr const char* CELL_BG_SELECTED = "#friends_panel_cell_bg_1.png";
constexpr const char* CELL_BG_EMPTY = "#friends_panel_cell_bg_3.png";
constexpr const char* HOME_BTN = "#friends_panel_home_btn.png";
constexpr const char* HOME_BTN_PRESSED = "#friends_panel_home_btn_sele.png";
constexpr const char* BACK_HOME_BTN = "#friends_map_backhome.png";
constexpr const char* INVITE_BOX = "app.common.popupview.InviteFriendPanel";

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

}  // namespace

std::shared_ptr<GardenFriendsPanel> GardenFriendsPanel::create(GardenScene& scene) {
    return std::make_shared<GardenFriendsPanel>(scene);
}

GardenFriendsPanel::GardenFriendsPanel(GardenScene& scene) : m_gardenScene(scene) {
    setName(NAME);
    // In the no-server mode the list is an empty array, so friendCount is 0 and the strip shows
    // only empty cells.
    m_anonFriendsList = gameState().IsNoServerDebug ? Value::array() : FriendsData::getFriends();
}

// Does the set-up that needs shared_from_this, which throws inside a constructor. Call it once a
// shared_ptr holds the panel, and before showFriendList: it clears m_clickNode, so a strip already
// built would be built a second time.
void GardenFriendsPanel::initPastStop() {
    updateFriendsEventInfo_BanishPig();
    m_canTouchCell = true;
    m_prevSelectedIdx = m_curSelectedIdx = -1;
    m_clickNode = nullptr;
    m_montageScaleTime = m_montageStayTime = MONTAGE_SEC;
    const engine::Size screen = screenSize();
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    m_btnBackHome = utils::createButton(BACK_HOME_BTN, {0.f, 0.f}, [weak] {
        if (auto self = weak.lock()) self->onBackHomeTouched();
    }, shared_from_this());
    m_btnBackHome->setName("btnBackHome");
    const engine::Size size = m_btnBackHome->getMenuItem()->getContentSize();
    // The item is moved, not the button node; moveBackHomeBtnInFriendGarden later keeps this x and
    // changes only y.
    m_btnBackHome->setItemPosition({screen.width - size.width / 2, BACK_HOME_HIDDEN_Y});
    m_btnBackHome->setVisible(false);
    m_canDoOperation = true;
    m_cellCount = -1;
}

// A list that is not a table counts as 0 friends, which keeps the loops and the tap check below
// from reading entries out of it.
int GardenFriendsPanel::friendCount() const {
    return m_anonFriendsList.isTable() ? static_cast<int>(m_anonFriendsList.length()) : 0;
}

bool GardenFriendsPanel::inOwnGarden() const {
    const auto* shown = GardenManager::getInstance();
    // No GardenManager counts as the own garden, so moveBackHomeBtnInFriendGarden and
    // onBackHomeTouched then do nothing.
    return !shown || shown->isMineGarden();
}

// Leaves at least one empty cell after the friends: MIN_CELLS - 1 friends give MIN_CELLS cells,
// and MIN_CELLS friends give MIN_CELLS + 1.
int GardenFriendsPanel::cellCountFor(int friends) { return friends < MIN_CELLS ? MIN_CELLS : friends + 1; }

void GardenFriendsPanel::updateFriendsEventInfo_BanishPig() {
    Value info = Value::table();
    auto& data = GardenFriendsData::getInstance();
    // List entries count from 1 while table cells count from 0, hence the i + 1 and idx + 1 in the
    // methods below.
    for (int i = 1; i <= friendCount(); ++i) {
        const std::string id = m_anonFriendsList.get(static_cast<double>(i)).get("accountId").asString();
        // The callback writes to two locals by reference, so this relies on the counts being
        // handed over within the call.
        data.getFriendBanishInfo(id, [&info, &id](const Value& counts) { info.set(id, counts); });
    }
    m_eventInfo = std::move(info);
}

// Finds the friend's cell by account and hides its dot in place, with no rebuild, so a selected
// cell does not play its rise again. Does nothing before the strip is built or for an account that
// is not in the list.
void GardenFriendsPanel::hideFriendGardenEventDot(const std::string& accountId) {
    if (!m_tableView) return;
    for (int i = 1; i <= friendCount(); ++i) {
        if (m_anonFriendsList.get(static_cast<double>(i)).get("accountId").asString() != accountId) continue;
        auto cell = m_tableView->cellAtIndex(static_cast<size_t>(i - 1));
        auto content = cell ? cell->getChildByTag(USER_CELLTAG) : nullptr;
        if (auto dot = content ? content->getChildByTag(DOT_TAG) : nullptr) dot->setVisible(false);
        return;
    }
}

engine::Node::Ptr GardenFriendsPanel::getUserItem(const Value& record, const Value& counts, bool selected) {
    auto content = engine::Node::create();
    content->setTag(USER_CELLTAG);
    auto bg = engine::Sprite::create(selected ? CELL_BG_SELECTED : CELL_BG);
    bg->setName("cellBg");
    bg->setPosition({CELL_WIDTH / 2, CELL_CENTRE_Y});
    content->addChild(bg);
    const float drop = selected ? SELECTED_DROP : 0.f;
    auto avatar = AvatarBox::create({record.get("avatarImg").asString("#avatar_1.png"), selected ? 2 : 1});
    avatar->setName("avatar");
    if (selected) avatar->setScale(SELECTED_AVATAR_SCALE);
    avatar->setPosition({CELL_WIDTH / 2, AVATAR_Y - drop});
    content->addChild(avatar);
    auto name = utils::createLabel(utils::labelParams(record.get("name").asString(), NAME_SIZE, std::nullopt,
                                                      {CELL_WIDTH / 2, NAME_Y - drop}, content));
    name->setName("name");
    auto dot = engine::Sprite::create("#red.png");
    dot->setTag(DOT_TAG);
    dot->setRotation(DOT_ROTATION);
    dot->setPosition({DOT_X, DOT_Y});
    dot->setVisible(GardenFriendsData::hasPigs(counts));
    content->addChild(dot);
    if (selected) {
        auto ornament = engine::Sprite::create("#huawen.png");
        ornament->setName("ornament");
        ornament->setPosition({CELL_WIDTH / 2, ORNAMENT_Y - drop});
        content->addChild(ornament);
        // The content node is new at each build, so a selected cell starts low and plays this rise
        // again whenever it is redrawn.
        content->runAction(engine::MoveTo::create(SELECTED_RISE_SEC, {0.f, SELECTED_RISE}));
    }
    return content;
}

engine::Node::Ptr GardenFriendsPanel::getUserDefaultItem() {
    auto content = engine::Node::create();
    content->setTag(USER_CELLTAG);
    auto bg = engine::Sprite::create(CELL_BG_EMPTY);
    bg->setName("cellBg");
    bg->setPosition({CELL_WIDTH / 2, CELL_CENTRE_Y});
    content->addChild(bg);
    return content;
}

std::shared_ptr<engine::TableViewCell> GardenFriendsPanel::cellAtIndex(engine::TableView& table, size_t idx) {
    auto cell = table.dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell may still carry another friend's content, which has to go before the new
    // content is added.
    cell->removeAllChildren();
    const int i = static_cast<int>(idx);
    if (i < friendCount()) {
        const Value& record = m_anonFriendsList.get(static_cast<double>(i + 1));
        // The selection is read at build time, so a change of m_curSelectedIdx shows only after
        // redrawCell or reloadData.
        cell->addChild(getUserItem(record, m_eventInfo.get(record.get("accountId").asString()), i == m_curSelectedIdx));
    } else {
        cell->addChild(getUserDefaultItem());
    }
    return cell;
}

void GardenFriendsPanel::redrawCell(int idx) {
    // -1 stands for no selection and is passed over, so callers can hand in the old index
    // unchecked.
    if (m_tableView && idx >= 0) m_tableView->updateCellAtIndex(static_cast<size_t>(idx));
}

void GardenFriendsPanel::showFriendList() {
    // m_clickNode tells whether the strip has been built. Later calls only slide it in and read
    // neither the friend list nor the pig counts again.
    if (m_clickNode) {
        moveFriendPanel(true);
        return;
    }
    // A list that was empty at the entry may have arrived since (the entry's refresh).
    if (friendCount() == 0 && !gameState().IsNoServerDebug) m_anonFriendsList = FriendsData::getFriends();
    updateFriendsEventInfo_BanishPig();
    const engine::Size screen = screenSize();
    m_rankBg = engine::Sprite::create("#home_btn.png");
    m_rankBg->setName("rankBg");
    const engine::Size bgSize = m_rankBg->getContentSize();
    // Stretched to the screen's width; a picture that reports no width keeps its scale instead of
    // dividing by 0.
    if (bgSize.width > 0) m_rankBg->setScaleX(screen.width / bgSize.width);
    m_clickNode = engine::Node::create();
    m_clickNode->setName("clickNode");
    m_clickNode->setContentSize({screen.width, bgSize.height});
    m_clickNode->setAnchorPoint({0.5f, 0.5f});
    // The centre starts SHOWN_Y below the bottom edge, the same spot the hiding slide ends at.
    m_clickNode->setPosition({screen.width / 2, -SHOWN_Y});
    m_clickNode->setVisible(false);
    addChild(m_clickNode);
    m_rankBg->setPosition({screen.width / 2, bgSize.height / 2});
    m_clickNode->addChild(m_rankBg);

    // The panel holds the strip and the strip holds these callbacks, so they take the panel
    // weakly; a strong pointer would close a cycle.
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    engine::TableView::DataSource source;
    source.numberOfCells = [weak](engine::TableView&) -> size_t {
        auto self = weak.lock();
        if (!self) return 0;
        self->m_cellCount = cellCountFor(self->friendCount());
        return static_cast<size_t>(self->m_cellCount);
    };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return engine::Size{CELL_WIDTH, CELL_HEIGHT}; };
    source.cellAtIndex = [weak](engine::TableView& table, size_t idx) -> std::shared_ptr<engine::TableViewCell> {
        auto self = weak.lock();
        return self ? self->cellAtIndex(table, idx) : engine::TableViewCell::create();
    };
    m_tableView = engine::TableView::create(std::move(source), {screen.width, TABLE_HEIGHT});
    m_tableView->setName("tableView");
    m_tableView->setDirection(engine::ScrollView::Direction::Horizontal);
    m_tableView->setPosition({0.f, bgSize.height / 2 - TABLE_HEIGHT / 2});
    m_tableView->setCellTouchedCallback([weak](engine::TableView&, engine::TableViewCell& cell) {
        if (auto self = weak.lock()) self->onCellTouched(static_cast<int>(cell.getIdx()));
    });
    m_clickNode->addChild(m_tableView);
    m_tableView->reloadData();

    // Added after the table, so it draws over the cells; the home button comes later still and
    // stays on top.
    m_frontBoard = engine::Sprite::create("#friends_panel_bg_bottom.png");
    m_frontBoard->setName("frontBoard");
    const engine::Size boardSize = m_frontBoard->getContentSize();
    if (boardSize.width > 0) m_frontBoard->setScaleX(screen.width / boardSize.width);
    m_frontBoard->setPosition({screen.width / 2, boardSize.height / 2});
    m_clickNode->addChild(m_frontBoard);
    buildPanelHomeBtn();
    moveFriendPanel(true);
}

void GardenFriendsPanel::buildPanelHomeBtn() {
    const engine::Size screen = screenSize();
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    m_panelHomeBtn = utils::createButton(HOME_BTN, {screen.width - HOME_BTN_X_FROM_RIGHT, m_clickNode->getContentSize().height / 2},
                                         [weak] {
                                             if (auto self = weak.lock()) self->onPanelHomeTouched();
                                         },
                                         m_clickNode);
    m_panelHomeBtn->setName("panelHomeBtn");
    // The pressed picture from the touch's start to its end; the button's own listener, later
    // in the order, still takes the tap.
    auto pressed = engine::EventListenerTouchOneByOne::create();
    std::weak_ptr<UIButton> button = m_panelHomeBtn;
    pressed->onTouchBegan = [button](engine::Touch* touch, engine::Event*) {
        auto held = button.lock();
        // Only a touch on the visible button is claimed. Returning true is what brings its end or
        // cancel to this listener, where the normal picture comes back.
        if (!held || !held->isVisible() || !held->getMenuItem()->hitTest(touch->getLocation())) return false;
        held->setNormalImage(HOME_BTN_PRESSED);
        return true;
    };
    pressed->onTouchEnded = pressed->onTouchCancelled = [button](engine::Touch*, engine::Event*) {
        if (auto held = button.lock()) held->setNormalImage(HOME_BTN);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        pressed, m_panelHomeBtn->getMenuItem().get());
}

// Slides the strip in or out with m_canDoOperation down until the slide ends. Stopping the old
// slide also drops its closing callback, so each new slide has to raise the flag itself.
void GardenFriendsPanel::moveFriendPanel(bool show) {
    if (!m_clickNode) return;
    m_clickNode->stopAllActions();
    m_canDoOperation = false;
    const engine::Size screen = screenSize();
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    if (show) {
        m_clickNode->setVisible(true);
        m_clickNode->runAction(engine::Sequence::create(
            engine::EaseIn::create(engine::MoveTo::create(SLIDE_SEC, {screen.width / 2, SHOWN_Y}), 2.f),
            engine::CallFunc::create([weak] {
                auto self = weak.lock();
                if (!self) return;
                // Outside taps close the strip only once it has arrived; the hiding branch removes
                // the listener before its slide begins.
                self->touchAnywhereCloseFriendListView(true);
                self->m_canDoOperation = true;
            })));
        return;
    }
    touchAnywhereCloseFriendListView(false);
    m_clickNode->runAction(engine::Sequence::create(engine::MoveTo::create(SLIDE_SEC, {screen.width / 2, -SHOWN_Y}),
                                                    engine::Hide::create(), engine::CallFunc::create([weak] {
                                                        if (auto self = weak.lock()) self->m_canDoOperation = true;
                                                    })));
}

void GardenFriendsPanel::collapseFriendPanel() {
    moveFriendPanel(false);
    if (auto ui = m_gardenScene.getUILayer()) ui->moveFriendBtn(true);
    // Has an effect only in a friend's garden; in the own one the call returns at once.
    moveBackHomeBtnInFriendGarden(true);
}

void GardenFriendsPanel::moveBackHomeBtnInFriendGarden(bool show) {
    if (!m_btnBackHome || inOwnGarden()) return;
    auto item = m_btnBackHome->getMenuItem();
    item->stopAllActions();
    const float x = item->getPosition().x;
    const float height = item->getContentSize().height;
    if (show) {
        // Stopping the actions above also dropped a pending hide, so a button called back halfway
        // stays visible.
        m_btnBackHome->setVisible(true);
        item->runAction(engine::MoveTo::create(SLIDE_SEC, {x, BACK_HOME_SHOWN_RISE * height}));
        return;
    }
    std::weak_ptr<UIButton> button = m_btnBackHome;
    item->runAction(engine::Sequence::create(engine::MoveTo::create(SLIDE_SEC, {x, BACK_HOME_HIDDEN_Y}),
                                             engine::CallFunc::create([button] {
                                                 if (auto held = button.lock()) held->setVisible(false);
                                             })));
}

void GardenFriendsPanel::touchAnywhereCloseFriendListView(bool on) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The old listener goes first in either case, so repeated calls leave at most one registered.
    if (m_clickListener) {
        dispatcher->removeEventListener(m_clickListener);
        m_clickListener = nullptr;
    }
    if (!on) return;
    m_clickListener = engine::EventListenerTouchOneByOne::create();
    m_clickListener->setSwallowTouches(true);
    // Claims the touches that get this far, which with swallowing on keeps them from the garden
    // underneath; where the touch ends then decides whether the strip closes.
    m_clickListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    m_clickListener->onTouchEnded = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self || !self->m_rankBg) return;
        if (!self->m_rankBg->hitTest(touch->getLocation())) self->collapseFriendPanel();
    };
    // On the strip's own node: its table and buttons lie above and take their touches first.
    dispatcher->addEventListenerWithSceneGraphPriority(m_clickListener, this);
}

void GardenFriendsPanel::showLoading() { showSceneWaitOverlay(m_gardenScene, GardenScene::Z_WAIT_LAYER); }

void GardenFriendsPanel::hideLoading() { hideSceneWaitOverlay(m_gardenScene); }

void GardenFriendsPanel::addtestbtn() {
    // Counted when the button is made; the tap checks and passes on this number, not a later one.
    const int friends = friendCount();
    utils::createButton("#home_btn.png", {TEST_BTN_X, TEST_BTN_Y}, [friends, weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self || friends > InviteFriendPanel::maxFriendsNum) return;
        Value params = Value::table();
        params.set("friendCount", friends);
        AdministrateFrame::getInstance()->newBox(INVITE_BOX, self, params);
    }, shared_from_this())->setName("testBtn");
}

void GardenFriendsPanel::onCellTouched(int idx) {
    // Empty cells sit at friendCount and beyond, so this also turns their taps away.
    if (!m_canTouchCell || !m_canDoOperation || idx < 0 || idx >= friendCount()) return;
    // m_prevSelectedIdx is the friend last asked for, so a second tap on the same cell folds the
    // strip instead of asking again.
    if (idx == m_prevSelectedIdx) {
        collapseFriendPanel();
        return;
    }
    // Kept so failVisit can undo the selection: with cell 2 selected and cell 5 tapped, a failure
    // goes back to 2 and redraws both.
    const int oldCur = m_curSelectedIdx, oldPrev = m_prevSelectedIdx;
    m_curSelectedIdx = idx;
    redrawCell(oldCur);
    redrawCell(idx);
    showLoading();
    const std::string accountId = m_anonFriendsList.get(static_cast<double>(idx + 1)).get("accountId").asString();
    // Answer and timeout both carry this number and do nothing once it is out of date: when visit
    // 8 has begun, an answer for visit 7 is dropped. Within one visit, m_visitPending lets only
    // the first outcome through.
    const unsigned serial = ++m_visitSerial;
    m_visitPending = true;
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    // A request that never answers must not leave the overlay up for good.
    auto timeout = engine::Sequence::create(engine::DelayTime::create(static_cast<float>(VISIT_TIMEOUT_SEC)),
                                            engine::CallFunc::create([weak, serial, oldCur, oldPrev] {
                                                auto self = weak.lock();
                                                if (!self || serial != self->m_visitSerial || !self->m_visitPending) return;
                                                engine::logWarning("GardenFriendsPanel: the friend's garden did not come");
                                                self->failVisit(oldCur, oldPrev);
                                            }));
    timeout->setTag(VISIT_TIMEOUT_TAG);
    runAction(timeout);
    // Set before the request goes out: if the answer came within the call, setting it afterwards
    // would overwrite failVisit's rollback. The timeout is already running for the same reason, so
    // the answer finds it to stop.
    m_prevSelectedIdx = idx;
    FriendsData::getGardenInfoById(accountId, [weak, serial, idx, oldCur, oldPrev](bool ok, const Value& quests) {
        auto self = weak.lock();
        if (!self || serial != self->m_visitSerial || !self->m_visitPending) return;
        self->stopActionByTag(VISIT_TIMEOUT_TAG);
        if (!ok) {
            self->failVisit(oldCur, oldPrev);
            return;
        }
        self->visit(idx, quests);
    });
}

void GardenFriendsPanel::failVisit(int oldCur, int oldPrev) {
    // From here a late answer or timeout for this visit is dropped.
    m_visitPending = false;
    hideLoading();
    const int asked = m_curSelectedIdx;
    m_curSelectedIdx = oldCur;
    m_prevSelectedIdx = oldPrev;
    redrawCell(asked);
    redrawCell(oldCur);
    AdministrateFrame::getInstance()->newBox("NetworkWarnning", m_gardenScene.getSharedPtr());
}

// Builds a save the garden can load by wrapping the friend's quest list as a server record with no
// birds and passing it through the own model's converter as JSON text. An answer that is not a
// table becomes an empty quest list, and without an own model the save holds no quests or birds.
Value GardenFriendsPanel::friendGardenSave(const Value& quests) {
    Value record = Value::table();
    if (quests.isTable()) {
        record.set("quests", quests);
    } else {
        engine::logError("GardenFriendsPanel: a friend's garden that is not a quest list; shown empty");
        record.set("quests", Value::array());
    }
    record.set("birds", Value::array());
    const auto* own = GardenManager::getGameModel();
    if (!own) {
        Value empty = Value::table();
        empty.set("quests", Value::table());
        empty.set("birds", Value::table());
        return empty;
    }
    return Value::fromJson(own->transServerDataToLocal(record.toOrderedJson()));
}

void GardenFriendsPanel::visit(int idx, const Value& quests) {
    const Value save = friendGardenSave(quests);
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    // The friend's pieces stand on sheets the own garden may not hold: loaded under the wait
    // overlay, before the wipe, so the garden never shows unloaded.
    m_gardenScene.loadFriendSheets(save, [weak, serial = m_visitSerial, idx, save] {
        auto self = weak.lock();
        if (self && serial == self->m_visitSerial && self->m_visitPending) self->startVisitWipe(idx, save);
    });
}

void GardenFriendsPanel::startVisitWipe(int idx, const Value& save) {
    m_visitPending = false;
    hideLoading();
    const std::string accountId = m_anonFriendsList.get(static_cast<double>(idx + 1)).get("accountId").asString();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    HouseMontageParams params;
    params.imageScaleTime = m_montageScaleTime;
    params.stayTime = m_montageStayTime;
    // The wipe hangs on the running scene, not on this panel, and may outlive it, hence the weak
    // pointer in its callbacks.
    params.callback1 = [weak, idx, accountId, save] {
        auto self = weak.lock();
        if (!self) return;
        GardenScene& garden = self->m_gardenScene;
        // Counted from 1 here: cell 0 is passed as 1, while goHome passes -1 for no friend.
        if (auto ui = garden.getUILayer()) ui->setSelectedFriendGardenIdx(idx + 1);
        garden.setGardenOwnerUUID(accountId);
        garden.replaceGarden(save, false);
    };
    params.callback3 = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->moveFriendPanel(true);
        self->m_canTouchCell = true;
    };
    auto wipe = HouseMontageLayer::create(std::move(params));
    wipe->setName("friendVisitWipe");
    scene->addChild(wipe, Z_VISIT_WIPE);
    // The slide started next raises m_canDoOperation when it ends, which can be before the wipe is
    // over; this second flag keeps cell taps out until callback3.
    m_canTouchCell = false;
    moveFriendPanel(false);
    wipe->showMaskAnimation();
}

void GardenFriendsPanel::onPanelHomeTouched() {
    if (!m_canTouchCell || !m_canDoOperation) return;
    // In the own garden there is nowhere to return to, so the button folds the strip.
    if (inOwnGarden()) {
        collapseFriendPanel();
        return;
    }
    goHome(true);
}

void GardenFriendsPanel::onBackHomeTouched() {
    if (!m_canDoOperation || inOwnGarden()) return;
    goHome(false);
}

// Returns before changing any state when there is no own model or running scene. The save is read
// at once from the own world's model and put in place later by callback1. fromStrip tells which
// home button was used, and so whether the strip or the back-home button has to slide away.
void GardenFriendsPanel::goHome(bool fromStrip) {
    auto* own = m_gardenScene.ownWorld().model();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!own || !scene) return;
    const Value save = Value::fromJson(own->getMyGardenData());
    std::weak_ptr<GardenFriendsPanel> weak = std::static_pointer_cast<GardenFriendsPanel>(shared_from_this());
    HouseMontageParams params;
    params.imageScaleTime = m_montageScaleTime;
    params.stayTime = m_montageStayTime;
    params.callback1 = [weak, save] {
        auto self = weak.lock();
        if (!self) return;
        GardenScene& garden = self->m_gardenScene;
        if (auto ui = garden.getUILayer()) ui->setSelectedFriendGardenIdx(-1);
        garden.setGardenOwnerUUID("");
        garden.replaceGarden(save, true);
    };
    params.callback3 = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->m_canTouchCell = true;
        if (auto ui = self->m_gardenScene.getUILayer()) ui->moveFriendBtn(true);
    };
    auto wipe = HouseMontageLayer::create(std::move(params));
    wipe->setName("friendHomeWipe");
    scene->addChild(wipe, Z_HOME_WIPE);
    // Both indexes go back to -1 before the reload, so the cells are rebuilt unselected and a tap
    // on the same friend starts a new visit instead of folding the strip.
    m_prevSelectedIdx = m_curSelectedIdx = -1;
    if (m_tableView) m_tableView->reloadData();
    m_canTouchCell = false;
    if (fromStrip) {
        moveFriendPanel(false);
    } else {
        // Has to run before callback1 swaps the gardens, since it does nothing once the own garden
        // is shown. The friend button leaves along with it and callback3 brings that one back.
        moveBackHomeBtnInFriendGarden(false);
        if (auto ui = m_gardenScene.getUILayer()) ui->moveFriendBtn(false);
    }
    wipe->showMaskAnimation();
}

}  // namespace app
