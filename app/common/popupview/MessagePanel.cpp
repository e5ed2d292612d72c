/*
 * Loads the life messages, shows them as table rows and sends the player's answers. After the
 * load, m_arrData holds one record for each row: "type" is its present state and "kind" the type
 * it arrived with, while m_spinning runs parallel to it. A tap goes through answer, which marks
 * the row WAITING and sends; the reply ends in onAnswered or onAnswerFailed. These change a row
 * only through setRow, which stores the new state and then redraws the cell from it.
 */
#include "app/common/popupview/MessagePanel.h"

#include <functional>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/Widgets.h"
#include "app/data/FriendsData.h"
#include "app/data/MessageData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/seams/GameServer.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/input/Touch.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Color4B GIVE_OUTLINE{170, 17, 0, 255};
constexpr engine::Color4B ACCEPT_OUTLINE{25, 157, 7, 255};
constexpr engine::Color4B WHITE{255, 255, 255, 255};

// Used for the list load and for single rows; the caller places it and adds it to a parent.
engine::Node::Ptr waitSpinner() {
    auto spinner = velk::SpineCache::getInstance()->getSpine("wait/skeleton.json", "wait/skeleton.atlas",
                                                             "wait/skeleton.png");
    spinner->setName("spinner");
    spinner->setAnimation(0, "run", true);
    spinner->setTimeScale(1.5f);
    return spinner;
}

// Without a running scene there is nothing to attach the box to, and the call does nothing.
void openOnScene(const std::string& name, const Value& params = {}) {
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox(name, scene, params);
}

// Passes the language key itself, not the translated text.
void openTip(const char* key) {
    Value params = Value::table();
    params.set("tipDesc", key);
    openOnScene("TipBox", params);
}

/// A row button: plays the click and calls `tapped` for every tap that begins and ends on it
/// while it shows (not held to the buttons' shared gap).
std::shared_ptr<engine::Sprite> addRowButton(const engine::Node::Ptr& parent, const std::string& image,
                                             const std::string& name, const engine::Vec2& position,
                                             std::function<void()> tapped) {
    auto button = addBoxSprite(parent, image, name, position, 3);
    auto listener = engine::EventListenerTouchOneByOne::create();
    // A touch that begins on the button stops here and does not also reach listeners behind it.
    listener->setSwallowTouches(true);
    std::weak_ptr<engine::Sprite> weak = button;
    listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        return self && self->isVisible() && self->hitTest(touch->getLocation());
    };
    listener->onTouchEnded = [weak, tapped = std::move(tapped)](engine::Touch* touch, engine::Event*) {
        // The strong pointer keeps the sprite alive until the handler returns: `tapped` can redraw
        // the row, which removes this very button from its cell.
        auto self = weak.lock();
        if (!self || !self->hitTest(touch->getLocation())) return;
        velk::SoundPlayer::getInstance()->playEffect("common_click");
        tapped();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button.get());
    return button;
}

// Tries "uid" before "id" and takes the first that reads as a number; with neither, the first
// stock picture is used.
std::string avatarOf(const Value& message) {
    for (const char* member : {"uid", "id"})
        if (auto n = message.get(member).toNumber()) return FriendsData::getAvatarPathByID(static_cast<int64_t>(*n));
    return "#avatar_1.png";
}

}  // namespace

std::shared_ptr<MessagePanel> MessagePanel::create() {
    auto panel = std::make_shared<MessagePanel>();
    // Has to follow make_shared, because loadList takes a weak pointer to the panel from
    // getSharedPtr.
    panel->loadList();
    return panel;
}

void MessagePanel::loadList() {
    m_spinner = waitSpinner();
    addChild(m_spinner, 10);
    std::weak_ptr<MessagePanel> weak = std::static_pointer_cast<MessagePanel>(getSharedPtr());
    ServerReply loaded = [weak](const Value& reply) {
        // The messages are stored before the panel is checked, so a reply that arrives after the
        // panel has closed still fills MessageData.
        MessageData::getInstance().initMessages(reply);
        auto self = weak.lock();
        if (!self || !self->isRunning()) return;
        self->m_spinner->removeFromParent();
        self->m_spinner = nullptr;
        self->initTableView();
    };
    ServerReply failed = [weak](const Value&) {
        auto self = weak.lock();
        if (!self || !self->isRunning()) return;
        self->m_spinner->removeFromParent();
        self->m_spinner = nullptr;
        openOnScene("NetworkWarnning");
    };
    if (GameServer* server = Game::current().gameServer()) server->getRequestLife(std::move(loaded), std::move(failed));
    else failed(offlineFailure());
}

void MessagePanel::initTableView() {
    const Value& inbox = MessageData::getInstance().getMessages();
    m_arrData = Value::array();
    for (size_t i = 1; i <= inbox.length(); ++i) {
        Value message = inbox.get(static_cast<double>(i));
        // Messages without a name get no row, so a row number is not an inbox position: if the
        // second of four has no name, rows 0 to 2 are messages 1, 3 and 4. Answers therefore go
        // out by message id.
        if (message.get("name").isNil()) continue;
        message.set("kind", message.get("type"));  // the row's first state, for its description
        m_arrData.push(std::move(message));
    }
    // Must be as long as m_arrData, since setRow checks the row against that array alone before it
    // writes here.
    m_spinning.assign(m_arrData.length(), false);
    if (auto screen = Game::current().runningScreen()) screen->updateMailBtn();

    // Shows the number of rows loaded; answering a row does not change it.
    m_count = addPanelLabel(getSharedPtr(), std::to_string(m_arrData.length()) + COUNT_LIMIT, 230.f, 300.f, 26.f,
                            BOX_COFFEE, "count");

    if (m_arrData.length() == 0) {
        m_empty = engine::Node::create();
        m_empty->setName("noMessages");
        addBoxSprite(m_empty, "#noMessages.png", "picture", {0.f, 40.f});
        addPanelLabel(m_empty, Language::getLocalString("MessagePanel_00008"), 0.f, -80.f, 28.f, BOX_COFFEE, "text");
        addChild(m_empty, 2);
        // No table is made for an empty list, so m_table stays null, which setRow allows for.
        return;
    }

    std::weak_ptr<MessagePanel> weak = std::static_pointer_cast<MessagePanel>(getSharedPtr());
    engine::TableView::DataSource source;
    source.numberOfCells = [weak](engine::TableView&) -> size_t {
        auto self = weak.lock();
        return self ? self->rowCount() : 0;
    };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return ROW_SIZE; };
    source.cellAtIndex = [weak](engine::TableView& table, size_t row) {
        auto cell = table.dequeueCell();
        if (!cell) cell = engine::TableViewCell::create();
        if (auto self = weak.lock()) self->buildRow(*cell, row);
        return cell;
    };
    m_table = engine::TableView::create(std::move(source), TABLE_SIZE);
    m_table->setPosition(-TABLE_SIZE.width / 2.f, -TABLE_SIZE.height / 2.f - 20.f);
    addChild(m_table, 2);
    m_table->reloadData();
}

// The state decides the colours and what stands at the right end; "kind" decides the wording. A
// gift that has been accepted thus keeps its gift text and heart, while its bar changes from set 1
// to set 2.
void MessagePanel::buildRow(engine::TableViewCell& cell, size_t row) {
    // A reused cell is drawn again from its record.
    cell.removeAllChildren();
    auto parent = cell.getSharedPtr();
    // Rows count from 0 and records from 1, so row 0 is record 1.
    const Value& message = m_arrData.get(static_cast<double>(row + 1));
    const int state = rowState(row);
    const std::string set = state == GIFT ? "1" : "2";
    const float w = ROW_SIZE.width, h = ROW_SIZE.height;

    addBoxSprite(parent, "common_bar" + set + ".png", "bar", {w / 2.f, h / 2.f}, 0);
    addBoxSprite(parent, "#message_divider" + set + ".png", "divider", {w / 2.f, 2.f}, 1);
    auto photo = PhotoBox::create(avatarOf(message), 4);
    photo->setName("avatar");
    photo->setRotation(-10.f);
    photo->setPosition(70.f, h / 2.f);
    cell.addChild(photo, 1);
    addBoxSprite(parent, "#message_avatar_cover" + set + ".png", "avatarCover", {70.f, h / 2.f}, 2);

    auto name = addPanelLabel(parent, message.get("name").asString(), 130.f, h / 2.f + 22.f, 22.f, WHITE, "name");
    name->setAnchorPoint({0.f, 0.5f});
    const bool gift = message.get("kind").asNumber() == static_cast<double>(GIFT);
    auto desc = addPanelLabel(parent, Language::getLocalString(gift ? "MessagePanel_00001" : "MessagePanel_00006"),
                              130.f, h / 2.f - 22.f, 22.f, BOX_COFFEE, "description");
    desc->setAnchorPoint({0.f, 0.5f});
    if (gift)
        addBoxSprite(parent, "#hp_heart.png", "heart",
                     {130.f + desc->getContentSize().width + 20.f, h / 2.f - 22.f}, 2)->setScale(0.5f);

    // Here the state and "kind" agree, because a failed answer puts the original type back, so
    // `gift` can choose the pictures and texts of the buttons.
    if (state == REQUEST || state == GIFT) {
        std::weak_ptr<MessagePanel> weak = std::static_pointer_cast<MessagePanel>(getSharedPtr());
        auto action = addRowButton(parent, gift ? "#message_life_accept.png" : "#message_life_give.png", "action",
                                   {w - 180.f, h / 2.f}, [weak, row] {
                                       // The handler keeps the row number, not the cell, since a
                                       // cell may be reused for another row.
                                       if (auto self = weak.lock()) self->onActionTap(row);
                                   });
        auto label = addPanelLabel(action, Language::getLocalString(gift ? "MessagePanel_Accept" : "MessagePanel_Give"), action->getContentSize().width / 2.f,
                                   action->getContentSize().height / 2.f, 26.f, WHITE, "text");
        label->enableOutline(gift ? ACCEPT_OUTLINE : GIVE_OUTLINE, 2);
        addRowButton(parent, "#message_refuse" + set + ".png", "ignore", {w - 70.f, h / 2.f}, [weak, row] {
            if (auto self = weak.lock()) self->onIgnoreTap(row);
        });
    } else if (state == IGNORED) {
        addPanelLabel(parent, Language::getLocalString("Common_ignored"), w - 120.f, h / 2.f, 26.f, BOX_COFFEE,
                      "status");
    } else if (state == DONE) {
        addBoxSprite(parent, "#message_done.png", "done", {w - 120.f, h / 2.f}, 3);
    } else if (rowSpinning(row)) {
        // A row that is WAITING with its flag off, as after the day limit, does not come here and
        // has nothing at its right end.
        auto spinner = waitSpinner();
        spinner->setPosition(w - 120.f, h / 2.f);
        cell.addChild(spinner, 3);
    }
}

// A row past the end gives 0, as does a record without a type.
int MessagePanel::rowState(size_t row) const {
    if (row >= m_arrData.length()) return 0;
    return m_arrData.get(static_cast<double>(row + 1)).get("type").asInt(0);
}

Value MessagePanel::messageId(size_t row) const { return m_arrData.get(static_cast<double>(row + 1)).get("id"); }

std::string MessagePanel::countText() const { return m_count ? m_count->getString() : ""; }

// The record and the flag are written before the cell is updated, because the redraw reads both
// through buildRow. A row that is out of sight picks up its new state when it is next built.
void MessagePanel::setRow(size_t row, int state, bool spinning) {
    if (row >= m_arrData.length()) return;
    Value message = m_arrData.get(static_cast<double>(row + 1));
    message.set("type", state);
    m_arrData.set(static_cast<double>(row + 1), std::move(message));
    m_spinning[row] = spinning;
    if (m_table) m_table->updateCellAtIndex(row);
}

// Decides from the stored state, so a tap on a row already waiting or answered does nothing.
// Accepting a gift needs room for a life: with 5 of 5 the tip opens, nothing is sent and the row
// stays a gift. Giving a life has no such condition.
void MessagePanel::onActionTap(size_t row) {
    const int state = rowState(row);
    if (state == GIFT) {
        const UserData& user = UserData::getInstance();
        if (user.getLife() >= user.getUserMaxLife()) {
            openTip("TipBox_00002");
            return;
        }
        answer(row, true);
    } else if (state == REQUEST) {
        answer(row, true);
    }
}

void MessagePanel::onIgnoreTap(size_t row) {
    const int state = rowState(row);
    // Refusing a gift adds no life, so it goes through even when lives are full.
    if (state == GIFT || state == REQUEST) answer(row, false);
}

void MessagePanel::answer(size_t row, bool yes) {
    // Read before WAITING overwrites it: it selects the call below and is what a failed answer
    // restores.
    const int before = rowState(row);
    // Comes before the sending, so that a second tap finds neither GIFT nor REQUEST, and so that a
    // failure reported at once, as without a server, is not overwritten by WAITING.
    setRow(row, WAITING, true);
    // The reply finds the panel even after the mailbox closed.
    auto self = std::static_pointer_cast<MessagePanel>(getSharedPtr());
    const RowState confirmed = yes ? DONE : IGNORED;
    auto ok = [self, row, confirmed](const Value&) { self->onAnswered(row, confirmed); };
    auto fail = [self, row, before](const Value& failure) { self->onAnswerFailed(row, before, failure); };
    // Gifts go through MessageData and requests straight to the server; both end in the same two
    // handlers.
    if (before == GIFT)
        MessageData::getInstance().createReceiveLife(messageId(row), yes, ok, fail);
    else
        if (GameServer* server = Game::current().gameServer()) server->sendLife(messageId(row), yes, ok, fail);
        else fail(offlineFailure());
}

void MessagePanel::onAnswered(size_t row, RowState state) {
    setRow(row, state, false);
    ++m_cnnt;
    // The mail button stays on while some rows are unconfirmed: with 3 rows, the second confirmed
    // answer gives 3 > 2 and keeps it, the third gives 3 > 3 and turns it off.
    if (auto screen = Game::current().runningScreen()) screen->setMailBtn(rowCount() > static_cast<size_t>(m_cnnt));
}

// Sorts failures by the server's code. At the day limit the row stays WAITING without a spinner,
// so its buttons do not come back; a message answered before is shown as done; anything else
// returns the row to its earlier state, with its buttons.
void MessagePanel::onAnswerFailed(size_t row, int before, const Value& failure) {
    const double code = failure.get("data").get("code").asNumber();
    if (code == CODE_DAY_LIMIT) {
        setRow(row, WAITING, false);
        openTip("TipBox_00003");
    } else if (code == CODE_ANSWERED) {
        setRow(row, DONE, false);
    } else {
        // Nothing was answered: the player may try again.
        setRow(row, before, false);
        openOnScene("NetworkWarnning");
    }
}

}  // namespace app
