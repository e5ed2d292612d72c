/*
 * Shows the daily quests as a scrolling list with a button per row, and an activity bar with
 * reward chests above it. create sends the load behind a wait overlay; onInit keeps the reply and
 * builds rows and chests from it, while onEnter adds title and countdown without waiting for it.
 * Received marks come from the server, progress counts from UserData. A claim or a failed request
 * replaces the panel with another popup, so rows and chests are not redrawn in place; going off to
 * do a quest either closes the panel or hides it until the other popup closes.
 */
#include "app/garden/popupview/DailyQuestPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/GameTables.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/data/DailyQuestTable.h"
#include "app/garden/popupview/DailyPopupRoads.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ProgressTimer.h"

namespace app {

using engine::Value;

namespace {

// Above the top bar, which create adds at 10, so the wait overlay covers it too.
constexpr int OVERLAY_Z = 100;
constexpr int64_t DAY_SEC = 86400;
constexpr const char* BAR_KEY = "activityFill";
constexpr const char* COUNTDOWN_KEY = "questCountdown";

// Where the "Let's Go" button of an unfinished quest leads; completeQuest carries it out. Close
// just shuts the panel, for quests done outside a popup opened from here.
enum class Action { Close, LevelStart, DigMission, Notebook };

struct Quest {
    const char* text;
    Action action;
};

// Caption and target by quest id. Goals and rewards are not here but in DailyQuestTable, so a
// number written in a caption has to be kept in step with that table by hand. An id missing here
// still gets a row, captioned with the id itself, and its button closes the panel.
const std::map<std::string, Quest>& questTexts() {
    static const std::map<std::string, Quest> texts = {
        {"100001", {"Daily login", Action::Close}},
        {"100002", {"Pass 2 levels", Action::LevelStart}},
        {"100003", {"Play levels by 5 times", Action::LevelStart}},
        {"100004", {"Play Daily Mission twice", Action::DigMission}},
        {"100005", {"Use the pre Items twice", Action::LevelStart}},
        {"100006", {"Use the inGame Items twice", Action::LevelStart}},
        {"100007", {"Use the Items once", Action::LevelStart}},
        {"100008", {"Create the big bomb inGame 5 times", Action::LevelStart}},
        {"100009", {"Complete a building task", Action::Notebook}},
        {"100010", {"Buy a new type of furniture", Action::Close}},
        {"100011", {"Facebook share", Action::Close}},
        {"100012", {"Draw a flower raffle", Action::Close}},
        {"100013", {"Complete 3 customer orders", Action::Close}},
        {"200001", {"Collect 20 Water Rockets", Action::LevelStart}},
        {"200002", {"Collect 20 Sun Bombs", Action::LevelStart}},
        {"200003", {"Collect 10 Diamonds", Action::LevelStart}},
        {"200004", {"Pass 5 new levels", Action::LevelStart}},
        {"200005", {"Finish 5 building tasks", Action::Notebook}},
    };
    return texts;
}

/// The hidden quests, worked out once per game (a new game is a restart).
struct HiddenSlot {
    // Separate from `ids`, so that being worked out does not depend on what the list holds.
    bool made = false;
    std::vector<std::string> ids;
};

// Text of a number rounded down, as 2.7 gives "2"; used for counts and for picture names, which
// need an id without a fraction.
std::string whole(double n) { return Value::numberToText(std::floor(n)); }

/// {item id: count} members, in order, as gift entries.
void appendRewards(Value& list, const Value& items) {
    // A missing reward group adds nothing. An id that occurs in two groups appended to one list
    // gives two entries; the counts are not summed.
    if (!items.isTable()) return;
    for (const auto& [id, count] : items.textMembers()) {
        Value entry = Value::table();
        entry.set("id", Value(id).asNumber());
        entry.set("num", count.asNumber());
        list.push(std::move(entry));
    }
}

// Received marks may arrive as a number, a boolean or text, so the texts "0" and "false" count as
// not set as well.
bool flagOf(const Value& v) { return v.isTruthy() && v.asString() != "0" && v.asString() != "false"; }

}  // namespace

// The list lives in the game's tables and is filled on the first call. The player's top level is
// read at that moment alone: reaching DAILY_MISSION_UNLOCK later in the same game does not bring
// quest 100004 back into the list.
const std::vector<std::string>& DailyQuestPanel::hiddenQuests() {
    auto& slot = Game::current().tables().get<HiddenSlot>();
    if (!slot.made) {
        slot.made = true;
        slot.ids = {"100011", "100012", "100013"};
        if (UserData::getInstance().getCurrentTopLevel() < DAILY_MISSION_UNLOCK) slot.ids.push_back("100004");
    }
    return slot.ids;
}

std::shared_ptr<DailyQuestPanel> DailyQuestPanel::create(const Value& params) {
    auto panel = std::make_shared<DailyQuestPanel>();
    // Both callbacks are stored before the load starts, since onInit can already light the dot
    // through dotCallBack while it builds the rows.
    panel->closeCallback = params.get("closeCallback");
    panel->dotCallBack = params.get("dotCallBack");
    panel->initNewBox({.name = "", .bg = "#bv_bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    auto bar = TopBarBox::create({TOP_BAR_ITEM_DIAMOND, TOP_BAR_ITEM_GOLD}, false);
    if (bar) {
        bar->setName("topBar");
        panel->addChild(bar, 10);
    }
    (void)hiddenQuests();
    // Comes last because the reply handlers draw on `bg` and use nodeSize, which must be set up by
    // then. The request can fail before this function returns; replaceByWarning allows for a panel
    // that has no parent yet.
    panel->initQuestData();
    return panel;
}

std::shared_ptr<UIButton> DailyQuestPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                        ButtonCallback callback, const engine::Node::Ptr& parent) {
    return NewBox::createButton(parent, image, position, std::move(callback), 3);
}

void DailyQuestPanel::onEnter() {
    PopupView::onEnter();  // no opening animation of the base
    // setTitle leaves a marker of this name on the panel itself. When the panel enters a second
    // time the marker is found and the rest is skipped; otherwise `bg` would sink another 70 and
    // the title and countdown would be added twice.
    if (getChildByName("titleSet")) return;
    playLayerAnimation(true);
    if (bg) bg->setPositionY(bg->getPositionY() - 70.f);
    createCountDown();
    setTitle();
}

void DailyQuestPanel::onExit() {
    // Tied to the node's exit and not to onClose, so the opener is also told when another popup
    // takes the panel's place.
    PopupCallbacks::call(closeCallback);
    NewBox::onExit();
}

void DailyQuestPanel::initQuestData() {
    auto overlay = TipLoading::create();
    addChild(overlay, OVERLAY_Z);
    // The overlay is a child of the panel and its requests hold these callbacks, so a strong
    // pointer here would let the panel keep itself alive.
    std::weak_ptr<DailyQuestPanel> weak = std::static_pointer_cast<DailyQuestPanel>(getSharedPtr());
    TradeItem init;
    init.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::initDailyQuest(std::move(ok), std::move(fail));
    };
    init.successCallback = [weak](const Value& reply) {
        if (auto self = weak.lock()) self->onInit(reply);
    };
    init.failCallback = [weak](const Value&) {
        if (auto self = weak.lock()) self->replaceByWarning();
    };
    overlay->queueTradeBegin({std::move(init)});
}

void DailyQuestPanel::onInit(const Value& reply) {
    if (!replyDone(reply)) {
        replaceByWarning();
        return;
    }
    // The login quest is updated before initQuest reads the counts, so that its row is built from
    // the new figure. m_status and m_active must likewise be set before the two build steps below,
    // which take everything else from them.
    UserData::getInstance().updateDailyQuestData(LOGIN_QUEST);
    m_status = reply.get("data");
    m_active = m_status.get("active").asNumber();
    initQuest();
    createTreasureBox();
}

// A received mark from the server wins over the local count. Without it the count decides: with a
// goal of 5, a count of 5 or more gives Collect and 4 gives LetsGo. std::stoi relies on the id
// check made in initQuest.
DailyQuestPanel::RowState DailyQuestPanel::stateOf(const Row& row) const {
    if (row.received) return RowState::Completed;
    const auto* quest = DailyQuestTable::get().quest(row.id);
    const double goal = quest ? quest->times : 1;
    const double count = UserData::getInstance().getDailyQuestData(std::stoi(row.id));
    return count >= goal ? RowState::Collect : RowState::LetsGo;
}

void DailyQuestPanel::initQuest() {
    m_rows.clear();
    const auto& hidden = hiddenQuests();
    auto gather = [&](const Value& group, bool random) {
        if (!group.isTable()) return;
        for (const auto& [id, received] : group.textMembers()) {
            if (std::find(hidden.begin(), hidden.end(), id) != hidden.end()) continue;
            // Drops ids the quest table does not know. The length limit keeps std::stoi within an
            // int: nine digits reach at most 999999999, while ten could overflow and throw, as an
            // empty id would.
            if (!DailyQuestTable::get().quest(id) || id.empty() || id.size() > 9) continue;
            m_rows.push_back(Row{id, flagOf(received), random});
        }
    };
    gather(m_status.get("allTaskStatus").get("fixTask"), false);
    gather(m_status.get("allTaskStatus").get("randomTask"), true);
    // Orders the rows by the value of their state: those to collect first, then the open ones,
    // then the completed. Being stable, the sort leaves rows of equal state in the reply's order,
    // fixed quests ahead of random ones.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const Row& a, const Row& b) { return stateOf(a) < stateOf(b); });
    if (m_list) m_list->removeFromParent();
    const engine::Vec2 centre{nodeSize.width / 2.f, nodeSize.height / 2.f + 40.f};
    addBoxSprite(bg, "#daily_quest_frame.png", "questFrame", centre, 1);
    m_list = engine::ScrollView::create({LIST_WIDTH, LIST_HEIGHT});
    m_list->setName("questList");
    m_list->setDirection(engine::ScrollView::Direction::Vertical);
    // At least as tall as the view, so that a short list still starts at the top edge and not at
    // the bottom.
    const float height = std::max(LIST_HEIGHT, ROW_HEIGHT * static_cast<float>(m_rows.size()));
    m_list->setInnerContainerSize({LIST_WIDTH, height});
    m_list->setPosition(centre.x - LIST_WIDTH / 2.f, centre.y - LIST_HEIGHT / 2.f);
    bg->addChild(m_list, 2);
    int place = 0;
    // Places count from 1, because a row is set by its lower edge: row 1 sits one ROW_HEIGHT below
    // the top of the content, and when the rows fill the content exactly the last one lands at y
    // 0.
    for (const auto& row : m_rows) createQuestItem(m_list, row, ++place);
    // The offset is that of the content's lower edge. Content 200 taller than the view therefore
    // needs -200 to show its top, and content of equal height needs 0.
    m_list->setContentOffset({0.f, LIST_HEIGHT - height});  // at its top
}

void DailyQuestPanel::createQuestItem(const std::shared_ptr<engine::ScrollView>& list, const Row& row, int place) {
    const auto* quest = DailyQuestTable::get().quest(row.id);
    const double goal = quest ? quest->times : 1;
    const float height = list->getContainer()->getContentSize().height;
    auto item = engine::Node::create();
    item->setName("quest_" + row.id);
    item->setContentSize({LIST_WIDTH, ROW_HEIGHT});
    item->setPosition(0.f, height - ROW_HEIGHT * static_cast<float>(place));
    list->addChild(item, 1);
    // The reward shown is the table's last pair.
    double rewardId = USER_COIN_SILVER, rewardCount = 1;
    if (quest && !quest->rewards.textMembers().empty()) {
        const auto& last = quest->rewards.textMembers().back();
        rewardId = Value(last.first).asNumber();
        rewardCount = last.second.asNumber();
    }
    auto picture = engine::Sprite::create("#bv_reward_" + whole(rewardId) + ".png");
    picture->setName("reward");
    picture->setScale(0.3f);
    picture->setPosition(45.f, ROW_HEIGHT / 2.f);
    item->addChild(picture, 1);
    dailyLabel("X" + whole(rewardCount), 20.f, {45.f, 20.f}, item, "rewardCount");
    const double count = UserData::getInstance().getDailyQuestData(std::stoi(row.id));
    const auto text = questTexts().find(row.id);
    // The count is capped for display, so 7 plays towards a goal of 5 read "(5/5)".
    dailyLabel(std::string(text == questTexts().end() ? row.id.c_str() : text->second.text) + " (" +
              whole(std::min(count, goal)) + "/" + whole(goal) + ")",
          22.f, {200.f, ROW_HEIGHT / 2.f}, item, "text");

    const RowState state = stateOf(row);
    if (state == RowState::Collect) lightDot();
    // Indexed by the value of RowState, which starts at 1; entry 0 is a filler. Reordering the
    // enum means reordering both arrays, and it changes the sort in initQuest as well.
    static const char* images[] = {"", "#bg_daily_quest_tip_green.png", "#bg_daily_quest_tip_red.png",
                                   "#bg_daily_quest_tip_pink.png"};
    static const char* captions[] = {"", "Collect", "Let's Go", "Completed"};
    const int s = static_cast<int>(state);
    std::weak_ptr<DailyQuestPanel> weak = std::static_pointer_cast<DailyQuestPanel>(getSharedPtr());
    const std::string id = row.id;
    // The button keeps the state it was drawn with. That is enough because a claim replaces the
    // whole panel and does not update the row.
    auto button = createButton(images[s], {LIST_WIDTH - 80.f, ROW_HEIGHT / 2.f}, [weak, id, state] {
        auto self = weak.lock();
        if (!self) return;
        if (state == RowState::Collect) self->getQuestReward(id);
        else if (state == RowState::LetsGo) self->completeQuest(id);
    }, item);
    button->setName("button");
    setButtonText(*button, captions[s], {.size = 24.f});
    button->setEnabled(state != RowState::Completed);
}

void DailyQuestPanel::lightDot() {
    // Called for each collectable row and chest, but the opener hears of it once per panel.
    if (m_dotLit) return;
    m_dotLit = true;
    PopupCallbacks::call(dotCallBack, Value(true));
}

void DailyQuestPanel::getQuestReward(const std::string& questId) {
    claim(questId,
          [](const Value& id, ServerReply ok, ServerReply fail) {
              network::ServerProxy::getDailyQuestRewardById(id, std::move(ok), std::move(fail));
          },
          [](const Value& data, Value& rewards) { appendRewards(rewards, data.get("rewards")); });
}

void DailyQuestPanel::getTreasureBoxReward(const std::string& chestId) {
    // A chest can pay from two groups; fixed rewards are listed before random ones in the gift
    // popup.
    claim(chestId,
          [](const Value& id, ServerReply ok, ServerReply fail) {
              network::ServerProxy::getDailyQuestRewardByBoxId(id, std::move(ok), std::move(fail));
          },
          [](const Value& data, Value& rewards) {
              appendRewards(rewards, data.get("boxReward").get("fixRewards"));
              appendRewards(rewards, data.get("boxReward").get("randomRewards"));
          });
}

// The common course of quest and chest claims. `request` receives the id as the overlay's
// parameter, and `rewardsOf` picks the rewards out of the reply's data, the one place where the
// two replies differ. A reply that arrives but does not carry the done code is treated like a
// failed request.
void DailyQuestPanel::claim(const std::string& id, ServerRequestFunc request,
                            std::function<void(const Value& data, Value& rewards)> rewardsOf) {
    auto overlay = TipLoading::create();
    addChild(overlay, OVERLAY_Z);
    std::weak_ptr<DailyQuestPanel> weak = std::static_pointer_cast<DailyQuestPanel>(getSharedPtr());
    TradeItem item;
    item.params = Value(id);
    item.func = std::move(request);
    item.successCallback = [weak, rewardsOf](const Value& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (!replyDone(reply)) return self->replaceByWarning();
        Value rewards = Value::array();
        rewardsOf(reply.get("data"), rewards);
        self->replaceByGift(rewards);
    };
    item.failCallback = [weak](const Value&) {
        if (auto self = weak.lock()) self->replaceByWarning();
    };
    overlay->queueTradeBegin({std::move(item)});
}

void DailyQuestPanel::replaceByGift(const Value& rewards) {
    Value params = Value::table();
    params.set("rewards", rewards);
    auto gift = transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "GetGiftPanel", params);
    // transferPopup may return no popup, hence the check before its closeParams are touched.
    if (gift) gift->closeParams.push(Value::list({Value("DailyQuestPanel")}));
}

void DailyQuestPanel::replaceByWarning() {
    if (!getParent()) {
        // Offline the load fails while the panel is being made: it is replaced once it stands.
        std::weak_ptr<DailyQuestPanel> weak = std::static_pointer_cast<DailyQuestPanel>(getSharedPtr());
        scheduleOnce([weak](float) {
            // The parent is tested again before the call. Without that test a panel that was never
            // added would schedule itself anew on each tick; as it is, the warning is dropped
            // after one attempt.
            if (auto self = weak.lock(); self && self->getParent()) self->replaceByWarning();
        }, 0.f, "warning");
        return;
    }
    transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "NetworkWarnning");
}

void DailyQuestPanel::completeQuest(const std::string& questId) {
    const auto quest = questTexts().find(questId);
    const Action action = quest == questTexts().end() ? Action::Close : quest->second.action;
    auto self = std::static_pointer_cast<PopupView>(getSharedPtr());
    auto parent = getParent() ? getParent()->getSharedPtr() : nullptr;
    switch (action) {
        case Action::LevelStart: {
            // The level after the highest one reached: with a top level of 41 the popup gets 42.
            // It travels as the first list item, and openInFrontOf adds the callback to the same
            // value as a named member.
            const int top = UserData::getInstance().getCurrentTopLevel();
            openInFrontOf(self, "ChapterPreparePanel", parent, Value::list({Value(top + 1)}), "closeCallBack");
            return;
        }
        case Action::DigMission:
            openInFrontOf(self, "app.garden.popupview.DailyMissionPanel", parent, Value::table(), "closeCallBack");
            return;
        case Action::Notebook: {
            auto screen = Game::current().runningScreen();
            // The notebook is opened by the garden's map UI and not by name through the popup
            // manager, so openInFrontOf does not fit and its hide, show-again and refusal steps
            // are repeated here. On a screen with another map UI the cast gives null, which counts
            // as a refusal.
            auto* hud = screen ? dynamic_cast<GardenSceneMapUi*>(screen->getMapUi()) : nullptr;
            auto* frame = AdministrateFrame::getInstance();
            std::weak_ptr<PopupView> weak = self;
            Value options = Value::table();
            options.set("closeCallBack", PopupCallbacks::wrap([weak] {
                            if (auto held = weak.lock()) AdministrateFrame::getInstance()->showBox(held);
                        }));
            frame->hideBox(self);
            if (!hud || !hud->popNoteBook(options)) {
                engine::logWarning("DailyQuestPanel: the notebook was refused; the panel shows again");
                frame->showBox(self);
            }
            return;
        }
        case Action::Close: break;
    }
    onClose();
}

void DailyQuestPanel::createTreasureBox() {
    const auto& table = DailyQuestTable::get().boxes();
    // The bar's full value is the largest need among the chests but no less than 100, so the
    // divisions by m_full below cannot hit zero.
    m_full = 100;
    for (const auto& [id, box] : table) m_full = std::max(m_full, box.need);
    const engine::Vec2 at{nodeSize.width / 2.f, 90.f};
    auto back = addBoxSprite(bg, "#progress_bg_daily_quest.png", "activityBar", at, 2);
    auto fill = engine::ProgressTimer::create(engine::Sprite::create("#progress_bar_daily_quest.png"));
    fill->setName("fill");
    fill->setType(engine::ProgressTimer::Type::Bar);
    fill->setMidpoint({0.f, 0.5f});
    fill->setBarChangeRate({1.f, 0.f});
    fill->setPercentage(0.f);
    fill->setPosition(back->getContentSize().width / 2.f, back->getContentSize().height / 2.f);
    back->addChild(fill, 1);
    dailyLabel(whole(m_active) + "/" + whole(m_full), 20.f, {back->getContentSize().width / 2.f, back->getContentSize().height / 2.f},
          back, "activity", 3);
    // The label shows the true activity, while the bar stops at full: 120 of 100 reads "120/100"
    // with a share of 1.
    updateProgress(fill, std::clamp(m_active / m_full, 0.0, 1.0));

    std::vector<std::pair<double, std::string>> chests;
    const Value& status = m_status.get("allBoxStatus");
    for (const auto& [id, received] : status.isTable() ? status.textMembers() : std::vector<Value::TextMember>{})
        if (auto number = Value::textToNumber(id); number && table.count(id)) chests.emplace_back(*number, id);
    std::sort(chests.begin(), chests.end());
    const float width = back->getContentSize().width;
    int place = 0;
    for (const auto& [number, id] : chests) {
        const double need = table.at(id).need;
        ChestState state = ChestState::Received;
        // Need is checked before the received mark, so a chest above the current activity is shown
        // locked whatever the server says about it.
        if (m_active < need) state = ChestState::Locked;
        else if (!flagOf(status.get(id))) state = ChestState::Collectable;
        // Each chest stands over the bar at its own share of the full value. On a bar 300 wide, a
        // need of 60 out of 100 gives -150 + 180, which is 30 right of the centre.
        const float x = at.x - width / 2.f + width * static_cast<float>(need / m_full);
        createTreasureBoxItem(state, id, ++place, need, {x, at.y + 55.f});
    }
    registerTreasureBoxTouchFunc();
}

void DailyQuestPanel::updateProgress(const std::shared_ptr<engine::Node>& bar, double share) {
    auto fill = std::dynamic_pointer_cast<engine::ProgressTimer>(bar);
    if (!fill) return;
    const float target = static_cast<float>(share * 100.0);
    std::weak_ptr<engine::ProgressTimer> weak = fill;
    // The bar fills by one percent per step until it reaches the target: a share of 0.4 takes 40
    // steps from empty. With a target of 0 the first step sets 0 and stops. The timer belongs to
    // the bar and holds it weakly, so it ends with it.
    fill->schedule([weak, target](float) {
        auto held = weak.lock();
        if (!held) return;
        const float next = std::min(held->getPercentage() + 1.f, target);
        held->setPercentage(next);
        if (next >= target) held->unschedule(BAR_KEY);
    }, BAR_STEP_SEC, BAR_KEY);
}

void DailyQuestPanel::createTreasureBoxItem(ChestState state, const std::string& chestId, int place, double need,
                                            const engine::Vec2& position) {
    const bool collectable = state == ChestState::Collectable;
    // The picture number is the chest's place along the bar, counted from 1, not its id.
    auto chest = engine::Sprite::create(std::string(collectable ? "#treasure_box_blink_" : "#treasure_box_") +
                                        std::to_string(place) + ".png");
    chest->setName("chest_" + chestId);
    chest->setPosition(position);
    bg->addChild(chest, 4);
    if (collectable) {
        utils::shake(chest);
        lightDot();
    }
    dailyLabel(whole(need), 18.f, {chest->getContentSize().width + 5.f, 10.f}, chest, "need");
    m_chests[chestId] = chest;
    m_chestStates[chestId] = state;
}

engine::Node::Ptr DailyQuestPanel::chest(const std::string& id) const {
    auto it = m_chests.find(id);
    return it == m_chests.end() ? nullptr : it->second;
}

void DailyQuestPanel::registerTreasureBoxTouchFunc() {
    std::weak_ptr<DailyQuestPanel> weak = std::static_pointer_cast<DailyQuestPanel>(getSharedPtr());
    // One handler on the background serves all chests; onChestTouched finds out which one was
    // meant.
    utils::registerTouchFunc(bg, [weak](engine::Touch* touch, engine::Event*) {
        if (auto self = weak.lock(); self && touch) self->onChestTouched(touch->getLocation());
    }, false, false);
}

void DailyQuestPanel::onChestTouched(const engine::Vec2& point) {
    for (const auto& [id, node] : m_chests) {
        if (!node || !node->getParent()) continue;
        // getBoundingBox is given in the parent's coordinates, so the touch has to be brought into
        // that space before the two can be compared.
        const engine::Vec2 local = node->getParent()->convertToNodeSpace(point);
        engine::Rect area = node->getBoundingBox();
        // Half of the growth goes to each side, which keeps the larger touch area centred on the
        // chest. Where two such areas overlap, the first chest in the map's order takes the touch.
        area.origin.x -= CHEST_TOUCH_GROWTH / 2.f;
        area.origin.y -= CHEST_TOUCH_GROWTH / 2.f;
        area.size.width += CHEST_TOUCH_GROWTH;
        area.size.height += CHEST_TOUCH_GROWTH;
        if (!area.containsPoint(local)) continue;
        if (m_chestStates[id] == ChestState::Collectable) getTreasureBoxReward(id);
        else createBoxRewardBubble(id);
        return;
    }
    // A touch beside the chests just hides the bubble; the node stays until the next bubble
    // replaces it.
    if (m_bubble) m_bubble->setVisible(false);
}

void DailyQuestPanel::createBoxRewardBubble(const std::string& chestId) {
    // The old bubble goes first, so no more than one is on the panel at a time.
    if (m_bubble) m_bubble->removeFromParent();
    auto node = chest(chestId);
    const auto& table = DailyQuestTable::get().boxes();
    if (!node || !table.count(chestId)) return;
    auto bubble = engine::Sprite::create("#gift_bubble.png");
    bubble->setName("bubble");
    bubble->setPosition(node->getPositionX(), node->getPositionY() + 90.f);
    bg->addChild(bubble, 6);
    const engine::Size size = bubble->getContentSize();
    int i = 0;
    for (const auto& [id, count] : table.at(chestId).rewards.textMembers()) {
        // Two columns, filled row by row: reward 0 goes left, 1 right, and 2 goes left again 45
        // lower.
        const float x = size.width * (i % 2 == 0 ? 0.3f : 0.7f);
        const float y = size.height * 0.7f - static_cast<float>(i / 2) * 45.f;
        auto picture = engine::Sprite::create("#bv_reward_" + id + ".png");
        picture->setScale(0.3f);
        picture->setPosition(x - 20.f, y);
        bubble->addChild(picture, 1);
        dailyLabel("X" + whole(count.asNumber()), 18.f, {x + 20.f, y}, bubble, "count" + std::to_string(i));
        ++i;
    }
    m_bubble = bubble;
    m_bubbleChest = chestId;
}

void DailyQuestPanel::createCountDown() {
    m_countdown = dailyLabel("", 24.f, {nodeSize.width / 2.f, nodeSize.height - 120.f}, bg, "countdown", 5);
    std::weak_ptr<DailyQuestPanel> weak = std::static_pointer_cast<DailyQuestPanel>(getSharedPtr());
    auto update = [weak](float) {
        auto self = weak.lock();
        if (!self || !self->m_countdown) return;
        const auto now = static_cast<int64_t>(std::floor(utils::now()));
        // Seconds until the next multiple of DAY_SEC on the clock of utils::now, not until the
        // device's local midnight. The double remainder keeps the result right for a negative
        // time. At 3661 seconds into the day 82739 are left, shown as "22:58:59"; exactly on the
        // boundary it shows "24:00:00".
        const int64_t left = DAY_SEC - (now % DAY_SEC + DAY_SEC) % DAY_SEC;
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / 3600), static_cast<int>(left / 60 % 60),
                      static_cast<int>(left % 60));
        self->m_countdown->setString(text);
    };
    // Run once by hand, since the schedule would leave the label empty for its first second.
    update(0.f);
    schedule(update, 1.f, COUNTDOWN_KEY);
}

void DailyQuestPanel::setTitle() {
    auto plate = addBoxSprite(bg, "#chapter_title.png", "titleSet", {nodeSize.width / 2.f, nodeSize.height - 40.f}, 6);
    plate->setRotation(5.f);
    dailyLabel("DAILY QUEST", 36.f, {plate->getContentSize().width / 2.f, plate->getContentSize().height / 2.f}, plate, "title");
    addBoxSprite(bg, "#new_bg_game_reza.png", "reza", {nodeSize.width - 60.f, nodeSize.height - 60.f}, 6);
    // The plate above has the same name but hangs under `bg`. This empty node puts the name on the
    // panel itself, which is where onEnter looks for it.
    auto marker = engine::Node::create();
    marker->setName("titleSet");
    addChild(marker);
}

}  // namespace app
