/*
 * Shows the daily and weekly dig goals with their rewards and leader boards, and starts a dig. The
 * fixed parts are built at creation; the first onEnter then queues three requests whose replies go
 * into DailyMissionData, and the reward lists and boards are drawn from there. btnTag chooses the
 * tab that is seen, while the collected and next-goal numbers are kept per game and outlive the
 * panel. Replies can come after the panel has closed, so their handlers hold it weakly or not at
 * all.
 */
#include "app/garden/popupview/DailyMissionPanel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/GameTables.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/DailyMissionData.h"
#include "app/data/UserData.h"
#include "app/garden/data/DailyQuestTable.h"
#include "app/garden/data/GardenEventRewards.h"
#include "app/garden/popupview/DailyPopupRoads.h"
#include "app/guide/GardenGuideManager.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/network/ServerLocalHelpers.h"
#include "app/network/ServerManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

namespace {

constexpr const char* REWARD_FILE = "json/dailyMissionReward.json";
constexpr const char* OVERLAY_NAME = "digLoading";
constexpr int OVERLAY_Z = 100;
// Item ids for rewards whose type the server gives as the word "gold" or "silver" instead of a
// number. The silver id also appears as text in the name of that reward's background frame.
constexpr double GOLD_ITEM = 1279;
constexpr double SILVER_ITEM = 1280;

// The type under which the current game's tables hold the figures. They belong to the game and not
// to a panel, so a newly opened panel can show the last known numbers before the server answers.
struct FiguresSlot {
    DailyMissionPanel::Figures figures;
};

// Rounds down, so 24.9 is shown as 24 and a goal never looks reached too early.
std::string whole(double n) { return Value::numberToText(std::floor(n)); }

// Takes the text keys only; a value that is no table gives an empty list. The order is that of
// text, so "10" comes before "2". It decides both the place of a reward in its list and which open
// goal counts as the next one.
std::vector<std::string> sortedKeys(const Value& table) {
    std::vector<std::string> keys;
    if (table.isTable())
        for (const auto& [key, row] : table.textMembers()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

/// The format's first "%s" (or "%d") filled with `value`; the value behind a format without one.
std::string fillFormat(const std::string& format, const std::string& value) {
    // The whole text is searched for "%s" before "%d" is tried, and one mark is filled. In "%d of
    // %s" the "%s" is therefore replaced and the "%d" stays.
    for (const char* mark : {"%s", "%d"})
        if (auto at = format.find(mark); at != std::string::npos) return format.substr(0, at) + value + format.substr(at + 2);
    return format + " " + value;
}

// A reward row holds the counter's name, the goal, the kind and the amount, in places 1 to 4. A
// false in last place behind these marks it as claimed: a row ending in 25, "gold", 100, false is
// claimed, and the same row without the false is not.
bool isClaimed(const Value& row) { return row.length() > 4 && row.get(static_cast<double>(row.length())) == Value(false); }

// Opens the box on the running scene and not on the panel, so a failure can still be shown after
// the panel has closed. Without a scene nothing opens.
void openError(const char* name) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (scene) AdministrateFrame::getInstance()->newBox(name, scene);
}

}  // namespace

DailyMissionPanel::Figures& DailyMissionPanel::figures() { return Game::current().tables().get<FiguresSlot>().figures; }

std::shared_ptr<DailyMissionPanel> DailyMissionPanel::create(const Value& params) {
    // Read once per game and kept: the panel's rewards come from the server.
    (void)ItemRewardTable::get(REWARD_FILE);
    auto panel = std::make_shared<DailyMissionPanel>();
    panel->closeCallBack = params.get("closeCallBack");
    panel->initNewBox({.name = "", .bg = "#dm_bg_back_left.png", .scaleFullScreen = false, .titlePos = {}});
    panel->build();
    return panel;
}

std::shared_ptr<PopupView> DailyMissionPanel::self() { return std::static_pointer_cast<PopupView>(getSharedPtr()); }

void DailyMissionPanel::build() {
    // The inherited menu stays hidden; this box is closed through the closeButton made below.
    if (menu) menu->setVisible(false);
    // Room on the right for the side board.
    if (node) node->setPositionX(node->getPositionX() - SIDE_SHIFT);
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    const float w = nodeSize.width, h = nodeSize.height;
    // Starts hidden and is shown by checkDaily while the weekly tab is chosen.
    back_right = addBoxSprite(bg, "#dm_bg_back_right.png", "back_right", {w - 105.f, h / 2.f}, 0);
    back_right->setVisible(false);
    auto closeButton = createButton(bg, "#close.png", {w - 30.f, h - 30.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 20);
    closeButton->setName("closeButton");

    // The side board is a child of bg but is centred beyond its right edge, in the room made by
    // the shift above. initLeaderBoardScrollView later hangs both leader boards on it, so it has
    // to exist before the ranking reply is handled.
    dail_bg_side = addBoxSprite(bg, "#dail_bg1.png", "dail_bg_side", {w + 95.f, h / 2.f - 20.f}, -1);
    const engine::Size side = dail_bg_side->getContentSize();
    dailyLabel(Language::getLocalString("towerLeaderBoardPanel_0001"), 30.f, {side.width / 2.f, side.height - 40.f},
          dail_bg_side, "boardTitle");
    addBoxSprite(dail_bg_side, "#dail_crown.png", "crown", {side.width / 2.f, side.height - 5.f});

    dailyLabel(Language::getLocalString("OneLifeRewardPanel_0001"), 38.f, {w / 2.f, h - 50.f}, bg, "title");
    dailyLabel(Language::getLocalString("Dailypanel_0012"), 24.f, {w / 2.f, h - 95.f}, bg, "subtitle");
    auto fire = addBoxSprite(bg, "#dig_win_fire.png", "fire", {w / 2.f - 150.f, h - 180.f});
    fire->setScale(0.4f);
    dailyLabel(Language::getLocalString("Dailypanel_0007"), 26.f, {w / 2.f - 40.f, h - 180.f}, bg, "collectTitle");
    // showCollected rewrites this label and the next one from the kept figures when the init reply
    // arrives or a tab is pressed.
    labelCollectDetail2 = dailyLabel("X25", 30.f, {w / 2.f + 80.f, h - 180.f}, bg, "labelCollectDetail2");
    labelCollectDetail3 = dailyLabel(fillFormat(Language::getLocalString("Dailypanel_0008"), "X999"), 22.f,
                                {w / 2.f, h - 212.f}, bg, "labelCollectDetail3");

    m_start = createButton(bg, "#dail_start.png", {w / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->checkTicket();
    }, 10);
    m_start->setName("startButton");
    setButtonText(*m_start, Language::getLocalString("Common_start"), {.size = 36.f, .shadow = SHADOW_COLOR_GREEN});
    auto item = m_start->getMenuItem();
    auto ticket = engine::Sprite::create("#ticket_one.png");
    ticket->setName("ticket");
    ticket->setPosition(item->getContentSize().width - 10.f, item->getContentSize().height);
    item->addChild(ticket, 2);
    // The number sits on the ticket picture and moves with it. It stays at "0" until
    // processDailyInitData writes the server's residueNumber into it.
    ticketNum = dailyLabel("0", 22.f, {ticket->getContentSize().width / 2.f, ticket->getContentSize().height / 2.f}, ticket,
                      "ticketNum", 2, BOX_DARK_RED);
    createTabButton();
}

void DailyMissionPanel::createTabButton() {
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    const float w = nodeSize.width, h = nodeSize.height;
    // This helper may capture by reference because it is used only inside this method. The button
    // callback within it lives on, so it takes its own copies of the weak handle and the tag.
    auto tab = [&](int tag, const char* key, float x) {
        auto button = createButton(bg, "#dail_tab.png", {x, h - 140.f}, [weak, tag] {
            if (auto self = weak.lock()) {
                // Tag 1 is daily and 2 is weekly. A press sends no request: it switches what is
                // visible, and getReward later reads the same tag to tell the server which kind of
                // reward is claimed.
                self->btnTag = tag;
                self->checkDaily();
            }
        }, 5);
        button->getMenuItem()->setOpacity(0);  // transparent: the background draws the tabs
        button->setName(tag == 1 ? "tabDaily" : "tabWeekly");
        // The text is added to bg and not to the button, so the button's zero opacity cannot hide
        // it.
        dailyLabel(Language::getLocalString(key), 28.f, {x, h - 140.f}, bg, tag == 1 ? "tabDailyText" : "tabWeeklyText", 6);
        return button;
    };
    m_tabDaily = tab(1, "Dailypanel_0002", w / 2.f - 150.f);
    m_tabWeekly = tab(2, "Dailypanel_0003", w / 2.f + 150.f);
}

void DailyMissionPanel::onEnter() {
    NewBox::onEnter();
    // A node can enter the scene more than once; the flag keeps the requests to one round per
    // panel.
    if (m_requested) return;
    m_requested = true;
    requestAll();
}

void DailyMissionPanel::requestAll() {
    auto overlay = TipLoading::create();
    addChild(overlay, OVERLAY_Z);
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    // Captures nothing, so the error box also opens when the panel is already gone.
    auto failed = [](const Value&) { openError("UnknownErrorBox"); };
    TradeItem tasks;
    tasks.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getDailyTaskList(std::move(ok), std::move(fail));
    };
    // The task list goes straight into the shared data without touching the panel, so it is kept
    // even if the panel has closed. A reply that is not done changes nothing.
    tasks.successCallback = [](const Value& reply) {
        if (replyDone(reply)) DailyMissionData::getInstance().setComplete(reply.get("data"));
    };
    tasks.failCallback = failed;
    TradeItem init;
    init.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getDailyInit(std::move(ok), std::move(fail));
    };
    init.successCallback = [weak](const Value& reply) {
        // A living panel checks the reply itself. If it is gone, a good reply is dropped, but a
        // refused one still opens the error box, so the player sees the refusal either way.
        if (auto self = weak.lock()) self->processDailyInitData(reply);
        else if (!replyDone(reply)) openError("UnknownErrorBox");
    };
    init.failCallback = failed;
    TradeItem rank;
    rank.params = Value::list({10, 10});
    rank.func = [](const Value& counts, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getRankInfo(counts, std::move(ok), std::move(fail));
    };
    rank.successCallback = [weak](const Value& reply) {
        if (auto self = weak.lock()) self->processRankInfo(reply);
    };
    rank.failCallback = failed;
    overlay->queueTradeBegin({std::move(tasks), std::move(init), std::move(rank)});
}

void DailyMissionPanel::processDailyInitData(const Value& reply) {
    if (!replyDone(reply)) {
        openError("UnknownErrorBox");
        return;
    }
    const Value& data = reply.get("data");
    auto& mission = DailyMissionData::getInstance();
    mission.setDayTime(data.get("day"));
    mission.setWeekTime(data.get("week"));
    mission.setMondayTime(data.get("monday").asNumber());
    // A reply without a price falls back to the default. DailyAgainPanel shows this value on its
    // buy button and takes it from the player's diamonds.
    mission.setDayPrice(data.get("price").asNumber(DailyMissionData::DEFAULT_PRICE));
    // The server may send the flag as the text "0". Being truthy is therefore not enough: "1"
    // gives true, while "0" and a missing field give false.
    mission.setIsGive(data.get("isGive").isTruthy() && data.get("isGive").asString() != "0");
    mission.setNum(static_cast<int>(data.get("residueNumber").asInt(0)));
    mission.setDaily_week(static_cast<int>(data.get("weekOfYear").asInt(0)));
    mission.setServerTime(data.get("serverTime").asNumber());
    mission.setTask(data.get("dailyTask"));
    if (ticketNum) ticketNum->setString(whole(data.get("residueNumber").asNumber()));
    // Comes after the setters above and before initRewardsScrollView, which reads getTotalData and
    // draws nothing when that is null.
    mission.setTotalData();
    // The reward lists may not exist yet, which checkDaily allows for. This first pass brings the
    // labels in line with the chosen tab even if the next call returns early for lack of totals.
    checkDaily();
    initRewardsScrollView();
}

void DailyMissionPanel::initRewardsScrollView() {
    const DailyMissionTotal* total = DailyMissionData::getInstance().getTotalData();
    if (!total) return;
    // The method can run again on the same panel, so the old lists leave the screen before new
    // ones are added.
    for (auto* list : {&dailyRewardScrollView, &weeklyRewardScrollView}) {
        if (*list) (*list)->removeFromParent();
        list->reset();
    }
    auto& figs = figures();
    const float w = nodeSize.width;
    auto makeList = [&](const Value* table, const Value& counters, int tab, const char* name) {
        // A null table gives no keys, so the loop below, which reads through the pointer, does not
        // run for it.
        const auto keys = sortedKeys(table ? *table : Value());
        auto list = engine::ScrollView::create({w * 0.8f, LIST_HEIGHT});
        list->setName(name);
        list->setDirection(engine::ScrollView::Direction::Horizontal);
        // Each reward gets 181 points, which fits a picture 176 wide plus the gap of 5 used in
        // createRewardItemDetail. Three rewards give 3 * 181 + 5 = 548.
        list->setInnerContainerSize({keys.size() * 181.f + 5.f, LIST_HEIGHT});
        float x = w * 0.1f;
        // Fewer than three rewards do not fill the list, so it is moved right by a third of its
        // width per reward, halved around the centre. With w at 900, one reward puts the list at
        // 330 and two at 210; from three on it stays at 90, where the formula would also place
        // three.
        if (keys.size() < 3) x = w / 2.f - (w * 0.8f / 3.f) * static_cast<float>(keys.size()) / 2.f;
        list->setPosition(x, LIST_Y);
        bg->addChild(list, 3);
        bool goalSet = false;
        int place = 0;
        for (const auto& key : keys) {
            const Value& row = table->get(key);
            // The row's first value names the counter to look up, so rows of one tab may follow
            // different counters.
            const double count = counters.get(row.get(1).asString()).asNumber();
            const double remaining = row.get(2).asNumber() - count;
            createRewardItemDetail(list, row, count, key, ++place);
            // Each row overwrites this figure, so the counter of the last key is the one the label
            // shows.
            figs.collected[tab] = count;
            // The first goal in key order that is still open gives the next-goal figure. With
            // goals 10, 25 and 50 and a count of 12, the second row sets 13 and the third no
            // longer changes it. A tab without rows keeps the figures it had.
            if (!goalSet && remaining > 0) {
                figs.nextGoal[tab] = remaining;
                goalSet = true;
            }
        }
        // A tab whose goals are all reached has no next goal.
        if (!goalSet && !keys.empty()) figs.nextGoal[tab] = 0;
        return list;
    };
    dailyRewardScrollView = makeList(total->daily, total->today, 0, "dailyRewardScrollView");
    weeklyRewardScrollView = makeList(total->weekly, total->thisWeek, 1, "weeklyRewardScrollView");
    dailyRewardScrollView->setVisible(true);
    weeklyRewardScrollView->setVisible(false);
    if (labelCollectDetail2) labelCollectDetail2->setString("X" + whole(figs.collected[0]));
    if (labelCollectDetail3)
        labelCollectDetail3->setString(
            fillFormat(Language::getLocalString("Dailypanel_0008"), "X" + whole(figs.nextGoal[0])));
    // The lines above set up the daily view. If the player chose the weekly tab while the reply
    // was on its way, this call switches the lists and labels over to it.
    checkDaily();
    // Runs last, when the reward lists are in place; the early return for missing totals skips it.
    GardenGuideManager::getInstance().checkGuideShow(GUIDE);
}

void DailyMissionPanel::createRewardItemDetail(const std::shared_ptr<engine::ScrollView>& list, const Value& row,
                                               double count, const std::string& key, int place) {
    // The kind becomes part of the frame's name. Only "silver" is translated, to 1280; "gold" or a
    // numeric id is used as it stands, so each kind needs a frame of that name.
    const std::string kind = row.get(3).asString();
    auto item = engine::Sprite::create("#rewards_bg_" + (kind == "silver" ? std::string("1280") : kind) + ".png");
    item->setName("reward_" + key);
    const float itemWidth = std::max(item->getContentSize().width, 1.f);
    // Places count from 1 and the position is the picture's centre. At a width of 176 the first
    // lies at 0.5 * 181 + 5 = 95.5 and the second at 276.5.
    item->setPosition((static_cast<float>(place) - 0.5f) * (itemWidth + 5.f) + 5.f, LIST_HEIGHT / 2.f);
    list->addChild(item, 1);
    const engine::Size size = item->getContentSize();
    dailyLabel("X" + whole(row.get(4).asNumber()), 26.f, {size.width / 2.f, size.height * 0.5f}, item, "amount");
    const double goal = row.get(2).asNumber();
    // Reaching the goal exactly is enough. A reached goal gets a button and returns, so no
    // progress bar is drawn under it.
    if (count >= goal) {
        createRewardBtn(row, key, item);
        return;
    }
    auto barBack = engine::Sprite::create("#bvbtn_down.png");
    barBack->setName("bar");
    barBack->setPosition(size.width / 2.f, 25.f);
    // Only shrinks a bar that is too wide; a narrower one keeps its size. The fill and the text
    // are children of the bar and scale with it.
    if (barBack->getContentSize().width > size.width * 0.9f)
        barBack->setScale(size.width * 0.9f / barBack->getContentSize().width);
    item->addChild(barBack, 2);
    auto fill = engine::ProgressTimer::create(engine::Sprite::create("#bvbtn_front.png"));
    fill->setType(engine::ProgressTimer::Type::Bar);
    // The bar grows from its left edge: the midpoint fixes that edge, and the change rate lets
    // only the width vary.
    fill->setMidpoint({0.f, 0.5f});
    fill->setBarChangeRate({1.f, 0.f});
    // Rounded down to a whole percent, so the bar is not full before the goal is met: 12 of 25
    // gives 48, and 199 of 200 gives 99, not 100.
    fill->setPercentage(goal > 0 ? static_cast<float>(std::floor(count / goal * 100.0)) : 0.f);
    fill->setName("fill");
    fill->setPosition(barBack->getContentSize().width / 2.f, barBack->getContentSize().height / 2.f);
    barBack->addChild(fill, 1);
    dailyLabel(whole(count) + "/" + whole(goal), 20.f,
          {barBack->getContentSize().width / 2.f, barBack->getContentSize().height / 2.f}, barBack, "progress", 3,
          engine::Color4B{255, 255, 255, 255});
}

void DailyMissionPanel::createRewardBtn(const Value& row, const std::string& key, const engine::Node::Ptr& item) {
    const engine::Vec2 at{item->getContentSize().width / 2.f, 25.f};
    if (isClaimed(row)) {
        // A claimed reward keeps a button for its look only, with an empty callback and disabled.
        auto claimed = utils::createButton("#exitpanel_btn_blue.png", at, [] {}, item);
        claimed->setName("claimed");
        setButtonText(*claimed, Language::getLocalString("Dailypanel_0007"), {.size = 24.f});
        claimed->setEnabled(false);
        return;
    }
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    // The callback needs the very button it belongs to, which does not exist until createButton
    // returns. The holder is shared with the callback and filled right after. It keeps a weak
    // handle, since a strong one would make the button own itself.
    auto holder = std::make_shared<std::weak_ptr<UIButton>>();
    auto claim = utils::createButton("#exitpanel_btn_green.png", at, [weak, holder, row, key] {
        auto self = weak.lock();
        auto button = holder->lock();
        if (self && button) self->getReward(button, row, key);
    }, item);
    *holder = claim;
    claim->setName("claim");
    setButtonText(*claim, Language::getLocalString("Dailypanel_0013"), {.size = 24.f});
}

void DailyMissionPanel::getReward(const std::shared_ptr<UIButton>& button, const Value& row, const std::string& key) {
    (void)row;
    // True is the bad case here: the warning box opens and no claim is sent.
    if (utils::getInternetConnectionStatus()) {
        if (getParent()) AdministrateFrame::getInstance()->newBox("NetworkWarnning", getParent()->getSharedPtr());
        return;
    }
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto overlay = TaskLoading::create();
    // The overlay hangs on the running scene and not on the panel, so it does not vanish with the
    // panel while the claim is under way.
    scene->addChild(overlay, getLocalZOrder() + 1);
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    std::weak_ptr<UIButton> weakButton = button;
    // Fixed at the tap, so changing the tab while waiting does not alter the claim. Only the
    // chosen tab's list is visible, so the tag matches the list the button is in.
    const std::string kind = btnTag == 1 ? "daily" : "weekly";
    // Gives the pressed button the look createRewardBtn gives a claimed reward, which saves
    // rebuilding the list. If the button has gone in the meantime, nothing happens.
    auto turnClaimed = [weakButton] {
        auto held = weakButton.lock();
        if (!held) return;
        held->setNormalImage("#exitpanel_btn_blue.png");
        held->setString("");
        setButtonText(*held, Language::getLocalString("Dailypanel_0007"), {.size = 24.f});
        held->setEnabled(false);
        held->setName("claimed");
    };
    overlay->tradeBegin(Value(key),
                        [weak, turnClaimed](const Value& reply) {
                            auto self = weak.lock();
                            if (!self || !replyDone(reply)) return;
                            const Value& data = reply.get("data");
                            const std::string type = data.get("type").asString();
                            // The words "gold" and "silver" are turned into their item ids;
                            // another type is read as the id itself, so "1281" becomes 1281.
                            const Value id = type == "gold" ? Value(GOLD_ITEM)
                                             : type == "silver" ? Value(SILVER_ITEM)
                                                                : Value(data.get("type").asNumber());
                            Value reward = Value::table();
                            reward.set("id", id);
                            reward.set("num", data.get("number"));
                            Value params = Value::table();
                            params.set("rewards", Value::list({reward}));
                            auto parent = self->getParent() ? self->getParent()->getSharedPtr() : nullptr;
                            // turnClaimed travels with the gift popup under "callBack". The last
                            // function instead credits the reward directly, keyed by item id, and
                            // then turns the button: type "gold" with number 50 is credited as
                            // 1279 with 50.
                            openInFrontOf(self->self(), GIFT_POPUP, parent, params, "callBack", turnClaimed,
                                          [id, data, turnClaimed] {
                                              // The server has paid: the player gets it all the same.
                                              Value items = Value::table();
                                              items.set(Value::numberToText(id.asNumber()), data.get("number"));
                                              creditRewardItems(items);
                                              turnClaimed();
                                          });
                        },
                        [](const Value&) { openError("UnknownErrorBox"); }, kind);
}

void DailyMissionPanel::processRankInfo(const Value& reply) {
    const Value& data = reply.get("data");
    auto& mission = DailyMissionData::getInstance();
    mission.setRankingList(data.get("list").get("week"));
    mission.setDayRankingList(data.get("list").get("daily"));
    mission.setUserWeekRanking(data.get("own").get("week"));
    mission.setUserDayRanking(data.get("own").get("daily"));
    mission.setTotalData();
    // The boards are not drawn here but at the end of this look-up, so that downloaded avatars are
    // ready for them. If the look-up fails, the side board stays without rows.
    lookUpAvatars();
}

void DailyMissionPanel::lookUpAvatars() {
    auto& mission = DailyMissionData::getInstance();
    std::vector<std::string> ids;
    std::set<std::string> seen;
    // An account can stand in both rankings, so each id is asked for once, in order of first
    // appearance: daily a, b and weekly b, c give a, b, c. Entries without an id are passed over.
    for (const Value* list : {&mission.getDayRankingList(), &mission.getRankingList()})
        for (size_t i = 1; list->isTable() && i <= list->length(); ++i) {
            const std::string id = list->get(static_cast<double>(i)).get("accountId").asString();
            if (!id.empty() && seen.insert(id).second) ids.push_back(id);
        }
    Value uuids = Value::array();
    for (const auto& id : ids) uuids.push(id);
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    network::ServerManager::getInfosByUUIDs(
        uuids,
        [weak, asked = ids.size()](const Value& reply) {
            const Value& result = reply.get("result");
            // The result must be keyed by account id, so a list with numbered members is refused.
            // One member that is no table, or whose thirdIco is neither missing nor text, makes
            // the whole reply count as a failure.
            bool wellFormed = result.isTable() && result.numberMembers().empty();
            for (const auto& [id, member] : wellFormed ? result.textMembers() : std::vector<Value::TextMember>{})
                if (!member.isTable() || !(member.get("thirdIco").isNil() || member.get("thirdIco").isString()))
                    wellFormed = false;
            if (!wellFormed) {
                engine::logWarning("DailyMissionPanel: the avatar look-up reply reads as a failure");
                return;
            }
            // Accounts the reply leaves out count as done: they show the default avatar.
            auto pending = std::make_shared<size_t>(std::min(asked, result.textMembers().size()));
            auto done = [weak, pending] {
                if (*pending > 0) --*pending;
                if (*pending == 0)
                    if (auto self = weak.lock()) self->initLeaderBoardScrollView();
            };
            // With nothing to wait for, no done call would come, so the boards are drawn right
            // away.
            if (*pending == 0) {
                if (auto self = weak.lock()) self->initLeaderBoardScrollView();
                return;
            }
            for (const auto& [id, member] : result.textMembers()) {
                const std::string address = member.get("thirdIco").asString();
                // The download's result is ignored on purpose of the count: a failed picture must
                // also reduce it, or the boards would never appear. createLeaderItemDetail then
                // uses a default avatar.
                if (address.empty()) done();
                else network::ServerLocalHelpers::getImage(address, id, [done](bool) { done(); });
            }
        },
        [](const Value& failure) {
            engine::logWarning("DailyMissionPanel: the avatar look-up failed (", failure.get("data").get("code").asString(),
                               "); no boards");
        });
}

void DailyMissionPanel::initLeaderBoardScrollView() {
    if (!dail_bg_side) return;
    // Downloads that end after the count has reached zero can call this again, so existing boards
    // are removed first.
    for (auto* board : {&dailyLeaderBoardScrollView, &weeklyLeaderBoardScrollView}) {
        if (*board) (*board)->removeFromParent();
        board->reset();
    }
    auto& mission = DailyMissionData::getInstance();
    const engine::Size side = dail_bg_side->getContentSize();
    auto makeBoard = [&](const Value& entries, const Value& own, const char* name) {
        const size_t n = entries.isTable() ? entries.length() : 0;
        auto board = engine::ScrollView::create({side.width * 0.8f, BOARD_HEIGHT});
        board->setName(name);
        board->setDirection(engine::ScrollView::Direction::Vertical);
        board->setBounceable(true);
        // Never lower than the visible part, so a short board still starts at the top and its
        // offset below becomes 0.
        const float height = std::max(BOARD_HEIGHT, n * BOARD_ROW_HEIGHT);
        board->setInnerContainerSize({side.width * 0.8f, height});
        board->setPosition(side.width * 0.1f, 40.f);
        dail_bg_side->addChild(board, 2);
        // Rows count from 1, so a rank of 0 marks no row as the player's own.
        const double ownRank = own.get("rank").asNumber();
        for (size_t i = 1; i <= n; ++i) {
            const bool mine = ownRank == static_cast<double>(i);
            auto row = engine::Sprite::create(mine ? "#areas_me.png" : "#areas.png");
            row->setName("row" + std::to_string(i));
            const float rowHeight = row->getContentSize().height;
            // The y axis points up, so rows are measured down from the full height. With 60 points
            // per row and a height of 600, the first centre is at 570 and the second at 510.
            row->setPosition(side.width * 0.4f, height - (static_cast<float>(i) - 0.5f) * (rowHeight + BOARD_ROW_GAP));
            board->addChild(row, 1);
            createLeaderItemDetail(row, static_cast<int>(i), entries.get(static_cast<double>(i)));
        }
        board->setContentOffset({0.f, BOARD_HEIGHT - height});  // the first entry at the top
        return board;
    };
    dailyLeaderBoardScrollView = makeBoard(mission.getDayRankingList(), mission.getUserDayRanking(), "dailyBoard");
    weeklyLeaderBoardScrollView = makeBoard(mission.getRankingList(), mission.getUserWeekRanking(), "weeklyBoard");
    dailyLeaderBoardScrollView->setVisible(true);
    weeklyLeaderBoardScrollView->setVisible(false);
}

void DailyMissionPanel::createLeaderItemDetail(const engine::Node::Ptr& rowSprite, int rank, const Value& entry) {
    const engine::Size size = rowSprite->getContentSize();
    const std::string id = entry.get("accountId").asString();
    const std::string file = network::ServerLocalHelpers::getAvatarImageFilePath(id);
    std::shared_ptr<engine::Sprite> avatar;
    // Without a stored picture, the account id picks one of six default avatars, so the same
    // account keeps the same one. An id that turns into 100 gives 100 % 6 + 1 = 5.
    if (!file.empty() && engine::FileUtils::getInstance()->isFileExist(file)) {
        avatar = engine::Sprite::create(file);
        avatar->setScale(0.5f);
    } else {
        avatar = engine::Sprite::create("#leaderBoard_" + std::to_string(utils::strToNumByAskii(id) % 6 + 1) + ".png");
    }
    avatar->setName("avatar");
    avatar->setPosition(80.f, size.height / 2.f);
    rowSprite->addChild(avatar, 1);
    // Ranks 1 to 3 have badges of their own; later ranks share the fourth, with the number written
    // on it. Rank 7 shows "#rank_4.png" with a 7.
    auto badge = engine::Sprite::create("#rank_" + std::to_string(std::min(rank, 4)) + ".png");
    badge->setName("badge");
    badge->setPosition(25.f, size.height / 2.f);
    rowSprite->addChild(badge, 1);
    if (rank >= 4)
        dailyLabel(std::to_string(rank), 20.f, {badge->getContentSize().width / 2.f, badge->getContentSize().height / 2.f},
              badge, "place");
    // Stays for an entry whose name is missing, empty or not text. With a name present, the
    // player's own row shows a translated caption instead.
    std::string name = "Reza";
    if (entry.get("name").isString() && !entry.get("name").asString().empty()) {
        name = entry.get("name").asString();
        if (id == UserData::getInstance().getGameUUID()) name = Language::getLocalString("Dailypanel_0006");
    }
    dailyLabel(name, 20.f, {size.width / 2.f, size.height / 2.f}, rowSprite, "name");
    auto flame = engine::Sprite::create("#dig_win_fire.png");
    flame->setScale(0.25f);
    flame->setPosition(size.width - 70.f, size.height / 2.f);
    rowSprite->addChild(flame, 1);
    dailyLabel(entry.get("points").asString(), 20.f, {size.width - 35.f, size.height / 2.f}, rowSprite, "points");
}

// Can run before the replies are in, when lists and boards are still null, so each part is checked
// by itself. It changes visibility and labels only and asks the server for nothing.
void DailyMissionPanel::checkDaily() {
    const bool daily = btnTag == 1;
    if (back_right) back_right->setVisible(!daily);
    if (dailyLeaderBoardScrollView) dailyLeaderBoardScrollView->setVisible(daily);
    if (weeklyLeaderBoardScrollView) weeklyLeaderBoardScrollView->setVisible(!daily);
    if (dailyRewardScrollView) dailyRewardScrollView->setVisible(daily);
    if (weeklyRewardScrollView) weeklyRewardScrollView->setVisible(!daily);
    showCollected(btnTag);
}

void DailyMissionPanel::showCollected(int tab) {
    const auto& figs = figures();
    // Tags count from 1 and the figures from 0, so tag 1 reads index 0 and another tag reads index
    // 1.
    const int i = tab == 1 ? 0 : 1;
    if (labelCollectDetail2) labelCollectDetail2->setString("X" + whole(figs.collected[i]));
    if (labelCollectDetail3)
        labelCollectDetail3->setString(
            fillFormat(Language::getLocalString("Dailypanel_0008"), "X" + whole(figs.nextGoal[i])));
}

// The ticket count is not looked at here. The start request is sent even when the label shows 0,
// and the server's answer decides between the dig and the offer of another try.
void DailyMissionPanel::checkTicket() {
    auto overlay = TipLoading::create();
    addChild(overlay, OVERLAY_Z);
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    TradeItem start;
    start.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getDailyStart(std::move(ok), std::move(fail));
    };
    // Does not need the panel, so the dig starts even if it was closed while waiting.
    start.successCallback = [](const Value&) { startDigLevelOne("DailyMissionPanel"); };
    start.failCallback = [weak](const Value&) {
        auto self = weak.lock();
        if (!self) return;
        auto screen = Game::current().runningScreen();
        auto hud = screen ? screen->getMapUiNode() : nullptr;
        // The key matches the one DailyAgainPanel reads in create and calls when it closes. A
        // closed panel has returned above, so no offer opens then.
        openInFrontOf(self->self(), AGAIN_POPUP, hud, Value::table(), "closeCallBack");
    };
    overlay->queueTradeBegin({std::move(start)});
}

void DailyMissionPanel::scrollMyScrollViewLeft() {
    auto list = btnTag == 1 ? dailyRewardScrollView : weeklyRewardScrollView;
    // A lower offset moves the content to the left and brings later rewards into view; the last
    // argument makes the move animated.
    if (list) list->setContentOffset(list->getContentOffset() + engine::Vec2{-SCROLL_STEP, 0.f}, true);
}

void DailyMissionPanel::scrollMyScrollViewRight() {
    auto list = btnTag == 1 ? dailyRewardScrollView : weeklyRewardScrollView;
    if (list) list->setContentOffset(list->getContentOffset() + engine::Vec2{SCROLL_STEP, 0.f}, true);
}

void DailyMissionPanel::showLoading() {
    // One layer at a time: a second call while it is showing does not stack another or restart its
    // delay.
    if (m_loading) return;
    auto layer = engine::LayerColor::create({0, 0, 0, 120});
    layer->setName(OVERLAY_NAME);
    auto wait = velk::SpineCache::getInstance()->getSpine("wait/skeleton.json", "", "", 1.f);
    // If the animation cannot be had, the dark layer is still shown without it.
    if (wait) {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        wait->setPosition(screen.width / 2.f, screen.height / 2.f);
        wait->setTimeScale(1.5f);
        wait->setAnimation(0, "run", true);
        layer->addChild(wait);
    }
    addChild(layer, OVERLAY_Z + 1);
    m_loading = layer;
    m_loadingTicks = 0;
    std::weak_ptr<DailyMissionPanel> weak = std::static_pointer_cast<DailyMissionPanel>(getSharedPtr());
    // Nothing raises the module's pending count, so the layer leaves a second after it shows.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::CallFunc::create([weak] {
                                                  if (auto self = weak.lock()) self->hideLoading();
                                              })));
}

void DailyMissionPanel::hideLoading() {
    if (m_loading) m_loading->removeFromParent();
    // Clearing the handle is what lets showLoading put up a new layer later.
    m_loading.reset();
}

void DailyMissionPanel::onClose() {
    // The caller is told before the base closes the box, in the same order as in DailyAgainPanel.
    PopupCallbacks::call(closeCallBack);
    NewBox::onClose();
}

}  // namespace app
