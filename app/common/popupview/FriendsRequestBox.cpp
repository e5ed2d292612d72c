/*
 * Lets the player tick friends and sends the ticked ones to the server as a gift of lives or a
 * request for them. The friend list, m_type and m_buttons run in parallel by index, and m_step
 * counts the unticked friends, so each change of a tick must keep m_type and m_step in agreement
 * and then call refreshTicks. Table cells are built from m_type on demand. Both ways of closing
 * meet in m_sent, which keeps the send mode from reporting twice.
 */
#include "app/common/popupview/FriendsRequestBox.h"

#include <algorithm>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/seams/GameServer.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "velk/SoundPlayer.h"

namespace app {
namespace {

constexpr const char* NETWORK_WARNING = "NetworkWarnning";

// Passes on the code found under data.code of the failure record. Replies can come after the box
// has closed, so the warning goes on the running scene; with no scene it is dropped.
void warnOfFailure(const engine::Value& failure) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    engine::Value params = engine::Value::table();
    params.set("errCode", failure.get("data").get("code"));
    AdministrateFrame::getInstance()->newBox(NETWORK_WARNING, scene, params);
}

void printReply(const engine::Value& reply) { engine::logDebug("FriendsRequestBox: ", reply.toJsonText()); }

}  // namespace

std::string FriendsRequestBox::shortName(const std::string& name) {
    // In UTF-8 every byte of a non-ASCII character has its top bit set, so one such character is
    // enough for the shorter limit: "José Luis" becomes "Jos...", while "Alexander" becomes
    // "Alexa...".
    const bool multiByte = std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; });
    return utils::setString(name, multiByte ? 3 : 5);
}

std::shared_ptr<FriendsRequestBox> FriendsRequestBox::create(const engine::Value& isSendLife) {
    auto box = std::make_shared<FriendsRequestBox>();
    // Set before anything else because the sound, the title and later the sending all depend on
    // the mode.
    box->m_isSendLife = isSendLife.isTruthy();
    if (!box->m_isSendLife) velk::SoundPlayer::getInstance()->playEffect("common_click");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("FriendsBox.plist");
    box->initNewBox({.name = Language::getLocalString(box->m_isSendLife ? "FriendsRequestBox_00002"
                                                                         : "Common_askAFriend"),
                     .bg = "#new_bg_mid.png"});
    box->build();
    return box;
}

void FriendsRequestBox::build() {
    m_dataArr = FriendsData::getFriends();
    // A friend list that is not a table becomes an empty array, so the lengths below are 0 and the
    // table has no rows.
    if (!m_dataArr.isTable()) m_dataArr = engine::Value::array();
    // Everyone starts ticked, which is why m_step starts at 0. These sizes must be set before
    // buildTable, whose data source reads them.
    m_type.assign(m_dataArr.length(), 1);
    m_buttons.assign(m_dataArr.length(), {});
    m_step = 0;

    std::weak_ptr<FriendsRequestBox> weak = std::static_pointer_cast<FriendsRequestBox>(getSharedPtr());
    m_all = createButton(node, "#check_bg_1.png", {45.f, -300.f}, [weak] {
        if (auto self = weak.lock()) self->toggleAll();
    });
    m_allOn = engine::Sprite::create("#checked.png");
    m_allOn->setScale(1.5f);
    // The mark is a child of the button's item, so half the item's size puts it in the middle of
    // the check box.
    const engine::Size check = m_all->getMenuItem()->getContentSize();
    m_allOn->setPosition(check.width / 2.f, check.height / 2.f);
    m_all->getMenuItem()->addChild(m_allOn, 1);
    utils::LabelParams allText;
    allText.text = Language::getLocalString("FriendsRequestBox_00001");
    allText.size = 40.f;
    allText.color = engine::Color4B{158, 86, 32, 255};
    allText.anchor = engine::Vec2{1.f, 0.5f};
    allText.x = 45.f - check.width / 2.f - 10.f;
    allText.y = -300.f;
    allText.self = node;
    utils::createLabel(allText);

    m_send = createButton(node, "#new_btn_green.png", {0.f, -430.f}, [weak] {
        if (auto self = weak.lock()) self->sendRequest();
    });
    const engine::Size sendSize = m_send->getMenuItem()->getContentSize();
    auto heart = engine::Sprite::create("#hp_heart.png");
    heart->setPosition(sendSize.width / 4.f, sendSize.height / 2.f);
    m_send->getMenuItem()->addChild(heart, 11);
    utils::setButtonText(m_send, Language::getLocalString("TradeBox_00003"), 45.f, "green");

    buildTable();

    const float w = nodeSize.width;
    auto blackBird = engine::Sprite::create("#blackBirdWithCloud.png");
    blackBird->setAnchorPoint({0.f, 0.f});
    bg->addChild(blackBird, 5);
    auto redBird = engine::Sprite::create("#redBirdWithCloud.png");
    redBird->setAnchorPoint({1.f, 0.f});
    redBird->setPosition(w, 0.f);
    bg->addChild(redBird, 5);
    refreshTicks();
}

void FriendsRequestBox::buildTable() {
    std::weak_ptr<FriendsRequestBox> weak = std::static_pointer_cast<FriendsRequestBox>(getSharedPtr());
    // The callbacks hold the box weakly, because the box owns the table that keeps them.
    engine::TableView::DataSource source;
    source.numberOfCells = [weak](engine::TableView&) -> size_t {
        auto self = weak.lock();
        // Rounds up so that an odd friend gets a row: 5 friends give 3 rows, 0 give none.
        return self ? (self->m_type.size() + 1) / 2 : 0;
    };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return engine::Size{TABLE_SIZE.width, ROW_HEIGHT}; };
    source.cellAtIndex = [weak](engine::TableView&, size_t row) {
        // A new cell each time: its ticks follow `type`, and recycling would keep stale buttons.
        auto cell = engine::TableViewCell::create();
        auto self = weak.lock();
        if (!self) return cell;
        for (size_t column = 0; column < 2; ++column) {
            const size_t index = row * 2 + column;
            // Ends a half-filled last row: with 5 friends, row 2 builds index 4 and stops at 5.
            if (index >= self->m_type.size()) break;
            auto bar = self->makeFriendBar(index);
            // Centres each bar in its half of the row: with a width of 580 the centres are at x =
            // 145 and x = 435.
            bar->setPosition(TABLE_SIZE.width / 4.f + column * TABLE_SIZE.width / 2.f, ROW_HEIGHT / 2.f);
            cell->addChild(bar);
        }
        return cell;
    };
    m_table = engine::TableView::create(std::move(source), TABLE_SIZE);
    m_table->setPosition(-TABLE_SIZE.width / 2.f, -240.f);
    node->addChild(m_table, 2);
    m_table->reloadData();
}

std::shared_ptr<engine::Node> FriendsRequestBox::makeFriendBar(size_t index) {
    // Value arrays count from 1, while m_type, m_buttons and the index count from 0.
    const engine::Value& friendRecord = m_dataArr.get(static_cast<double>(index + 1));
    std::weak_ptr<FriendsRequestBox> weak = std::static_pointer_cast<FriendsRequestBox>(getSharedPtr());
    // Shared by the frame and the tick button, so a tap on either flips the friend once.
    auto flip = [weak, index] {
        if (auto self = weak.lock()) self->toggleFriend(index);
    };
    auto bar = engine::Node::create();
    auto frame = utils::createButton("#Fri_frame.png", {}, flip, bar);
    const engine::Size frameSize = frame->getMenuItem()->getContentSize();

    // This numeric uid picks the avatar; the server is sent the record's accountId instead.
    const auto uid = static_cast<int64_t>(friendRecord.get("uid").asNumber());
    auto avatar = engine::Sprite::create(FriendsData::getAvatarPathByID(uid));
    avatar->setScale(0.8f);
    avatar->setRotation(-10.f);
    avatar->setPosition(-frameSize.width / 2.f + 45.f, 0.f);
    bar->addChild(avatar, 1);

    utils::LabelParams name;
    name.text = shortName(friendRecord.get("name").asString());
    name.size = 35.f;
    name.color = engine::Color4B{73, 40, 24, 255};
    name.anchor = engine::Vec2{0.f, 0.5f};
    name.x = -frameSize.width / 2.f + 90.f;
    name.self = bar;
    name.z = 1;
    utils::createLabel(name);

    // Takes its picture from m_type, so a row scrolled away and built again shows the current
    // state.
    auto tick = utils::createButton(m_type[index] ? TICKED_IMAGE : UNTICKED_IMAGE,
                                    {frameSize.width / 2.f - 35.f, 0.f}, flip, nullptr);
    bar->addChild(tick, 2);
    // Held weakly so that a dropped cell can free its button; building the bar again replaces the
    // entry.
    m_buttons[index] = tick;
    return bar;
}

std::shared_ptr<UIButton> FriendsRequestBox::tickButton(size_t index) const {
    return index < m_buttons.size() ? m_buttons[index].lock() : nullptr;
}

void FriendsRequestBox::toggleFriend(size_t index) {
    if (index >= m_type.size()) return;
    m_type[index] = m_type[index] ? 0 : 1;
    // Ticking takes one from the unticked count and unticking adds one: with 4 friends ticked,
    // unticking one gives 1 and hides the "all" mark, and ticking it again gives 0.
    m_step += m_type[index] ? -1 : 1;
    refreshTicks();
}

// Reads the mark that refreshTicks last set, so it must be current. With 3 friends all ticked, the
// first call gives m_step 3 and the next gives 0. With no friends the count is 0 either way and
// the mark stays on.
void FriendsRequestBox::toggleAll() {
    const bool untick = allTickShown();
    std::fill(m_type.begin(), m_type.end(), untick ? 0 : 1);
    m_step = untick ? static_cast<int>(m_type.size()) : 0;
    refreshTicks();
}

// Changes buttons in place without reloading the table. Friends whose bar is gone are skipped, as
// their next bar reads m_type.
void FriendsRequestBox::refreshTicks() {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (auto tick = m_buttons[i].lock()) tick->setNormalImage(m_type[i] ? TICKED_IMAGE : UNTICKED_IMAGE);
    if (m_allOn) m_allOn->setVisible(m_step == 0);
}

void FriendsRequestBox::sendRequest() {
    // A true result is handled as having no connection: the warning opens and the box stays with
    // its ticks, so the player can try again.
    if (utils::getInternetConnectionStatus()) {
        AdministrateFrame::getInstance()->newBox(NETWORK_WARNING, getParent() ? getParent()->getSharedPtr() : nullptr);
        return;
    }
    // Keeps the order of the friend list. With nobody ticked the list is empty and is still sent.
    engine::Value ids = engine::Value::array();
    for (size_t i = 0; i < m_type.size(); ++i)
        if (m_type[i]) ids.push(m_dataArr.get(static_cast<double>(i + 1)).get("accountId"));
    // A missing server takes the same warning path as a failed reply, and the box closes in both
    // cases.
    GameServer* server = Game::current().gameServer();
    if (m_isSendLife) {
        if (server) server->sendFriendLivesCommand(ids, printReply, warnOfFailure);
        else warnOfFailure(offlineFailure());
        UserData::getInstance().setDirectlySend(1);
    } else if (server) {
        server->requestLifes(ids, printReply, warnOfFailure);
    } else {
        warnOfFailure(offlineFailure());
    }
    // Marks the sending as done and calls the base close directly, so the override's empty report
    // is not sent after a real one.
    m_sent = true;
    NewBox::onClose();
}

void FriendsRequestBox::onClose() {
    // Once the box is closing, further calls do nothing, so neither the report nor the close is
    // repeated.
    if (isClose) return;
    if (m_isSendLife && !m_sent) {
        // Set before the call so that a second close cannot send the empty list again. In ask mode
        // this whole step is skipped and closing tells the server nothing.
        m_sent = true;
        if (GameServer* server = Game::current().gameServer())
            server->sendFriendLivesCommand(engine::Value::array(), printReply, warnOfFailure);
        else
            warnOfFailure(offlineFailure());
        UserData::getInstance().setDirectlySend(1);
    }
    NewBox::onClose();
}

}  // namespace app
