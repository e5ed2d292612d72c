// The garden HUD's controls that stand switched off (the dig-mission, raffle,
// daily-quests, customers', mail and furniture buttons), their dots and
// timers, and the operations nothing calls. Each builder stops at its constant
// in the header; what stands behind it is built in full.
#include <cmath>

#include "app/Game.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/SettingBar.h"
#include "app/common/ui/UIButton.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MessageData.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/seams/GameServer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

constexpr float LABEL_DROP = 40.f;          // the dig and raffle buttons' names below their centres
constexpr float QUEST_LABEL_DROP = 50.f;
constexpr float CUSTOMER_LABEL_DROP = 53.f;
constexpr float SMALL_DOT_AT = 0.9f;
// One wiggle lasts 0.56 seconds: 0.03 to grow, five rounds of four 0.025-second turns (0.5 in
// all), 0.03 to shrink.
constexpr float WIGGLE_SCALE = 1.25f, WIGGLE_SCALE_SEC = 0.03f, WIGGLE_TURN_SEC = 0.025f, WIGGLE_DEGREES = 15.f;
constexpr unsigned WIGGLE_TURNS = 5;
constexpr float CUSTOMER_CHECK_SEC = 60.f;
constexpr float CUSTOMER_FIRST_CHECK_SEC = 1.f;
// showDaily compares one above the top level, so the top level that unlocks is one below the
// constant: an unlock at 20 hands the tip box 19.
constexpr int DAILY_TIP_LEVEL = GardenSceneMapUi::DAILY_MISSION_UNLOCK - 1;
constexpr const char* NETWORK_WARNING = "NetworkWarnning";
constexpr const char* DAILY_TIP_BOX = "app.common.popupview.DailyTipBox";
constexpr const char* MAIL_BOX = "app.common.popupview.PageFrame";
constexpr const char* RAFFLE_BOX = "RafflePanel";
constexpr const char* DAILY_QUEST_BOX = "DailyQuestPanel";
constexpr const char* FIX_CELEBRATE = "Celebrate_FIX";
constexpr const char* NEW_DAY_CELEBRATE = "Celebrate_NewDay";
constexpr int SHADE_Z = 999;
constexpr uint8_t SHADE_OPACITY = 150;

// Sets the name drop units below the item's centre: on a 100 by 120 item a drop of 40 gives (50,
// 20). The item goes along as the parent, so callers keep the label only to change it later.
std::shared_ptr<VelkLabelTTF> nameLabel(const std::string& text, float size, const engine::Node::Ptr& item,
                                        float drop) {
    const engine::Size box = item->getContentSize();
    auto params = utils::labelParams(text, size, engine::Color4B{255, 255, 255, 255},
                                     {box.width / 2, box.height / 2 - drop}, item);
    params.anchor = engine::Vec2{0.5f, 0.5f};
    return utils::createLabel(params);
}

// atX and atY are fractions of the item's size: 0.9 and 0.9 on a 100 by 80 item put the dot at
// (90, 72). It stays hidden until saved data or a server reply calls for it.
std::shared_ptr<engine::Sprite> hiddenDot(const std::string& image, const engine::Node::Ptr& item, float atX, float atY) {
    auto dot = engine::Sprite::create(image);
    const engine::Size box = item->getContentSize();
    dot->setPosition({box.width * atX, box.height * atY});
    dot->setVisible(false);
    item->addChild(dot);
    return dot;
}

/// The common wiggle: bigger, five turns each way, back to size.
std::shared_ptr<engine::FiniteTimeAction> wiggle() {
    auto turns = engine::Sequence::create(engine::RotateTo::create(WIGGLE_TURN_SEC, WIGGLE_DEGREES),
                                          engine::RotateTo::create(WIGGLE_TURN_SEC, 0.f),
                                          engine::RotateTo::create(WIGGLE_TURN_SEC, -WIGGLE_DEGREES),
                                          engine::RotateTo::create(WIGGLE_TURN_SEC, 0.f));
    return engine::Sequence::create(engine::ScaleTo::create(WIGGLE_SCALE_SEC, WIGGLE_SCALE),
                                    engine::Repeat::create(turns, WIGGLE_TURNS),
                                    engine::ScaleTo::create(WIGGLE_SCALE_SEC, 1.f));
}

}  // namespace

// ---- The dig-mission button

void GardenSceneMapUi::showDaily() {
    m_rightDownBtnNum = 0;
    const int next = m_world.user().getCurrentTopLevel() + 1;
    bool show = next >= DAILY_MISSION_SHOW;
    bool unlocked = next >= DAILY_MISSION_UNLOCK;
    if (gameState().IsOpenHouseDebug) show = unlocked = true;
    // This replaces what the level check and the debug flag put into show, so the constant alone
    // decides whether the button is built. unlocked keeps its value.
    show = DAILY_BUTTON_SHOWN;
    if (!show) return;
    createDailyBtn(show, unlocked);
}

// A locked button gets its name, dot and tap, which leads to the tip box. The countdown label, the
// server requests and the shaking come only with an unlocked one, so m_time may be unset
// elsewhere.
void GardenSceneMapUi::createDailyBtn(bool /*show*/, bool unlocked) {
    if (m_btnDaily) m_btnDaily->removeFromParent();
    m_btnDaily = makeSoundButton("#DMBtn.png", {0.f, BOTTOM_Y}, [this] { tapDailyBtn(); });
    m_btnDaily->setName("btnDaily");
    auto item = m_btnDaily->getMenuItem();
    // The place depends on the item's own width, known only once the button exists: a 100-wide
    // item stands at x 150, the raffle button's at 260.
    m_btnDaily->setItemPosition(1.5f * item->getContentSize().width, BOTTOM_Y);
    m_dailyStr = nameLabel(Language::getLocalString("PropResUtils_dailyMission_name"), 22.f, item, LABEL_DROP);
    m_dailyDot = hiddenDot("#house_attention.png", item, SMALL_DOT_AT, SMALL_DOT_AT);
    m_dailyUnlocked = unlocked;
    if (!unlocked) return;
    m_timeNode = engine::Node::create();
    item->addChild(m_timeNode);
    const engine::Size box = item->getContentSize();
    auto params = utils::labelParams("", 24.f, engine::Color4B{255, 255, 255, 255},
                                     {box.width / 2, box.height / 2 - LABEL_DROP}, m_timeNode);
    params.align = engine::TextHAlignment::LEFT;
    params.anchor = engine::Vec2{0.5f, 0.5f};
    m_time = utils::createLabel(params);
    m_time->setVisible(false);
    updateDailyBtn();
    DailyBtnShake();
    m_timers.DailyBtnShakeValue = startTimer(DIG_SHAKE_SEC, [this] { DailyBtnShake(); });
}

// A moved touch, or one made while the build selection is open, does not count. Then the first
// fitting case wins: no game account, a true connection status, which leads to the warning,
// unlocked, and last the tip. dotDailyMission is reached in all but the unlocked case.
void GardenSceneMapUi::tapDailyBtn() {
    if (auto* scene = m_world.scene(); scene && scene->isTouchMoved()) return;
    auto* garden = m_world.model();
    if (garden && garden->isOpenBuilSelectLayer()) return;
    UserData& user = m_world.user();
    if (user.getNoGameAccountMode()) {
        openBox(NETWORK_WARNING, engine::Value(1));
    } else if (utils::getInternetConnectionStatus()) {
        openBox(NETWORK_WARNING);
    } else if (m_dailyUnlocked) {
        showDailyMissionBox();
        return;
    } else {
        openBox(DAILY_TIP_BOX, engine::Value(DAILY_TIP_LEVEL));
    }
    network::ServerDot::dotDailyMission();
}

// A saved dot is shown at once and spares the requests. Otherwise two go out, and isShowDailyDit
// acts once both are answered, in either order. A refused or failed one never counts, so the dot
// and countdown stay as they were.
void GardenSceneMapUi::updateDailyBtn() {
    UserData& user = m_world.user();
    if (user.getdailyBtnDot()) {
        if (m_dailyDot) m_dailyDot->setVisible(true);
        return;
    }
    // Counting starts anew with each pair; left at 2, the first reply alone would pass the test in
    // isShowDailyDit.
    m_dailyNum = 0;
    auto* server = m_world.server();
    if (!server) return;
    // Replies may come after the HUD is gone. The lambdas hold it weakly: the data is stored in
    // any case, and only the button's refresh needs a living HUD.
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    auto printed = [](const engine::Value& failure) {
        engine::logInfo("GardenSceneMapUi: the dig mission's state did not come (",
                        failure.get("data").get("message").asString(), ")");
    };
    server->getDailyTaskList(
        [weak](const engine::Value& reply) {
            if (!carriedOut(reply)) return;
            DailyMissionData::getInstance().setComplete(reply.get("data"));
            if (auto self = weak.lock()) self->isShowDailyDit();
        },
        printed);
    server->getDailyInit(
        [weak](const engine::Value& reply) {
            if (!carriedOut(reply)) return;
            const engine::Value& data = reply.get("data");
            auto& dig = DailyMissionData::getInstance();
            dig.setDayTime(data.get("day"));
            dig.setWeekTime(data.get("week"));
            dig.setMondayTime(data.get("monday").asNumber());
            dig.setDayPrice(data.get("price").asNumber(DailyMissionData::DEFAULT_PRICE));
            dig.setNum(static_cast<int>(data.get("residueNumber").asInt()));
            dig.setDaily_week(static_cast<int>(data.get("weekOfYear").asInt()));
            dig.setTask(data.get("dailyTask"));
            if (auto self = weak.lock()) self->isShowDailyDit();
        },
        printed);
}

// Runs once per good reply and goes on only at the second, so it never works from half the data.
// With no time left in the monday value, the dot lights if getNum or getRewCnt is above 0;
// otherwise the countdown takes the name's place and the dot goes out.
void GardenSceneMapUi::isShowDailyDit() {
    if (++m_dailyNum < 2) return;
    auto& dig = DailyMissionData::getInstance();
    dig.setTotalData();
    const double monday = dig.getMondayTime();
    if (monday <= 0) {
        if (m_dailyDot) m_dailyDot->setVisible(dig.getNum() > 0 || dig.getRewCnt() > 0);
        return;
    }
    // The server gives a span in seconds, kept beside the local time it arrived. What remains is
    // worked out from the two at each tick rather than by counting ticks, so a late tick does no
    // harm.
    m_timeP = monday;
    m_timeS = utils::now();
    if (m_dailyStr) m_dailyStr->setVisible(false);
    if (m_time) m_time->setVisible(true);
    // The old timer must stop before its handle is overwritten. setTime is then called directly,
    // so the label has its text before the first tick.
    stopTimer(m_timers.value);
    setTime();
    if (m_timeP - std::floor(utils::now() - m_timeS) > 0)
        m_timers.value = startTimer(DIG_TICK_SEC, [this] { setTime(); });
    if (m_dailyDot) m_dailyDot->setVisible(false);
}

// Elapsed time is rounded down to whole seconds: of 90 seconds with 30.4 gone, 60 remain. At zero
// the method stops its own timer and gives the spot back to the name.
void GardenSceneMapUi::setTime() {
    const double remaining = m_timeP - std::floor(utils::now() - m_timeS);
    if (m_time) m_time->setString(utils::conversionTime(static_cast<int64_t>(std::max(0.0, remaining))));
    if (remaining > 0) return;
    stopTimer(m_timers.value);
    if (m_time) m_time->setVisible(false);
    if (m_dailyStr) m_dailyStr->setVisible(true);
}

// Once true is saved, updateDailyBtn lights the dot from it without asking the server.
void GardenSceneMapUi::setDailyDitVisible(bool flag) {
    m_world.user().updatedailyBtnDot(flag);
    if (m_btnDaily && m_dailyDot) m_dailyDot->setVisible(flag);
}

// Reminds only a player with one life or none; from two lives up the timer's call does nothing.
void GardenSceneMapUi::DailyBtnShake() {
    if (!m_btnDaily || m_world.user().getLife() > 1) return;
    m_btnDaily->runAction(wiggle());
}

// ---- The raffle button

bool GardenSceneMapUi::checkRaffle() {
    auto* garden = m_world.model();
    const GardenJson* quest = garden ? garden->getQuestById(QUEST_NAME_SHOW_RAFFLE) : nullptr;
    const bool questDone = quest && quest->value("state", std::string()) == QUEST_STATE_SHOW_RAFFLE;
    // RAFFLE_QUEST_TEST governs the quest path alone; the debug flag opens the button without it.
    // The result is showRaffle's, so a false can also mean a button without a guide.
    if ((RAFFLE_QUEST_TEST && questDone) || gameState().IsOpenHouseDebug) return showRaffle();
    return false;
}

// Returns whether the guide came up, not whether the button was built; the button stays in either
// case.
bool GardenSceneMapUi::showRaffle() {
    if (m_btnRaffle) m_btnRaffle->removeFromParent();
    m_btnRaffle = makeSoundButton("#icon_raffle.png", {0.f, BOTTOM_Y}, [this] { openBox(RAFFLE_BOX); });
    m_btnRaffle->setName("btnRaffle");
    auto item = m_btnRaffle->getMenuItem();
    m_btnRaffle->setItemPosition(2.6f * item->getContentSize().width, BOTTOM_Y);
    nameLabel(Language::getLocalString("RAFFLE_00001"), 30.f, item, LABEL_DROP);

    auto& guides = GardenGuideManager::getInstance();
    const engine::Vec2 at = item->convertToWorldSpace(
        {item->getContentSize().width / 2, item->getContentSize().height / 2});
    engine::Value point = engine::Value::table();
    point.set("x", at.x);
    point.set("y", at.y);
    engine::Value step = engine::Value::table();
    step.set("hole_pos", point);
    step.set("finger_pos", point);
    if (!guides.checkHudGuideShow(RAFFLE_GUIDE, engine::Value::list({step})).value_or(false)) return false;
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    guides.setGuideStepCallBackById(RAFFLE_GUIDE, 1, [weak] {
        if (auto self = weak.lock()) self->openBox(RAFFLE_BOX);
    });
    return true;
}

// ---- The daily-quests and customers' buttons

void GardenSceneMapUi::checkDailyQuest() {
    if (!DAILY_QUEST_BUTTON_SHOWN) return;
    createDailyQuestBtn();
}

void GardenSceneMapUi::createDailyQuestBtn() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (m_btnDailyQuest) m_btnDailyQuest->removeFromParent();
    m_btnDailyQuest = makeButton("#icon_daily_quest.png", {75.f, screen.height / 2}, [this] { openBox(DAILY_QUEST_BOX); });
    auto item = m_btnDailyQuest->getMenuItem();
    nameLabel(Language::getLocalString("Dailypanel_0005"), 22.f, item, QUEST_LABEL_DROP);
    m_dailyQuestDot = hiddenDot("#house_attention.png", item, SMALL_DOT_AT, SMALL_DOT_AT);
    // The panel's holder, kept and never shown, tells the button when a chest waits.
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    engine::Value params = engine::Value::table();
    params.set("dotCallBack", PopupCallbacks::wrapWithArgument([weak](const engine::Value& show) {
        auto self = weak.lock();
        // A false is ignored, so this callback can light the dot but not put it out.
        if (!self || !show.asBool() || !self->m_btnDailyQuest) return;
        if (self->m_dailyQuestDot) self->m_dailyQuestDot->setVisible(true);
        utils::shake(self->m_btnDailyQuest);
    }));
    auto& registry = Game::current().modules();
    if (registry.hasPopup(DAILY_QUEST_PANEL)) m_dailyQuestPanel = registry.createPopup(DAILY_QUEST_PANEL, params);
}

void GardenSceneMapUi::checkCustomer() {
    auto* garden = m_world.model();
    const GardenJson* quest = garden ? garden->getQuestById(QUEST_NAME_SHOW_CUSTOMER) : nullptr;
    const bool questDone = quest && quest->value("state", std::string()) == QUEST_STATE_SHOW_CUSTOMER;
    if (!(CUSTOMER_BUTTON_SHOWN && questDone)) return;
    createCustomerBtn();
}

// The button is left hidden here, and nothing in this method shows it; the checks run all the
// same. A tap moves the camera to the first of today's customers. The list counts from 1, and an
// empty one is turned away first.
void GardenSceneMapUi::createCustomerBtn() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (m_btnCustomer) m_btnCustomer->removeFromParent();
    m_btnCustomer = makeSoundButton("#icon_customer.png", {screen.width - 100.f, screen.height / 2}, [this] {
        const engine::Value today = m_world.user().getTodayCustomerData();
        const engine::Value& customers = today.get("customerDetail");
        if (!customers.isTable() || customers.length() == 0) return;
        if (auto* quests = m_world.quests()) quests->moveCameraWhenCustomer(customers.get(1).get("customerName").asString());
    });
    utils::shake(m_btnCustomer);
    nameLabel(Language::getLocalString("customer_0001"), 22.f, m_btnCustomer->getMenuItem(), CUSTOMER_LABEL_DROP);
    m_btnCustomer->setVisible(false);
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    auto check = [weak] {
        if (auto self = weak.lock())
            if (auto* quests = self->m_world.quests()) quests->checkCustomer();
    };
    // One check serves both clocks: the repeating one at 60 seconds and a single run at 1 second,
    // so the first look need not wait a minute.
    utils::scheduleSelf(m_btnCustomer, check, CUSTOMER_CHECK_SEC);
    after(CUSTOMER_FIRST_CHECK_SEC, check);
}

// ---- The mail and furniture buttons

void GardenSceneMapUi::showMail() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (m_mail) m_mail->removeFromParent();
    m_mail = makeSoundButton("#mail.png", {screen.width + 400.f, screen.height - 350.f}, [this] { tapMail(); });
    m_mail->setScale(0.9f);
    auto item = m_mail->getMenuItem();
    m_mailDot = hiddenDot("#red.png", item, 0.2f, 0.8f);
    m_mailDot->setFlippedX(true);
    const engine::Size box = item->getContentSize();
    utils::createLabel(utils::labelParams(Language::getLocalString("GardenHud_mail"), 24.f,
                                          engine::Color4B{255, 255, 255, 255},
                                          {box.width / 2 + 7.f, box.height / 2 - 60.f}, item));
    updataMail();
}

void GardenSceneMapUi::tapMail() {
    if (auto* scene = m_world.scene(); scene && scene->isTouchMoved()) return;
    if (m_settingBar && m_settingBar->showSettingItems()) return;
    if (m_world.user().getNoGameAccountMode()) {
        openBox(NETWORK_WARNING, engine::Value(1));
    } else if (utils::getInternetConnectionStatus()) {
        openBox(NETWORK_WARNING);
    } else {
        openBox(MAIL_BOX);
    }
}

// The server is asked only if no dot is saved, MAIL_CHECK_GAP_SEC has passed since the saved time,
// the no-server debug flag is off and a server exists. A failed request is dropped and the dot
// left alone.
void GardenSceneMapUi::updataMail() {
    UserData& user = m_world.user();
    if (user.getMailDot()) {
        if (m_mailDot) m_mailDot->setVisible(true);
        return;
    }
    if (utils::now() - user.getMailDotTime() < MAIL_CHECK_GAP_SEC || gameState().IsNoServerDebug) return;
    auto* server = m_world.server();
    if (!server) return;
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    server->getRequestLife(
        [weak](const engine::Value& reply) {
            MessageData::getInstance().initMessages(reply);
            if (auto self = weak.lock()) self->updateMailBtn();
        },
        [](const engine::Value&) {});
}

// One message with a name is enough: of three with only the second named, true is saved. A list
// with none named saves false, while an empty or missing list leaves the saved flag untouched. The
// dot follows that flag.
void GardenSceneMapUi::updateMailBtn() {
    UserData& user = m_world.user();
    const engine::Value& messages = MessageData::getInstance().getMessages();
    if (messages.isTable() && messages.length() > 0) {
        bool named = false;
        for (size_t i = 1; i <= messages.length(); ++i)
            if (!messages.get(static_cast<double>(i)).get("name").isNil()) named = true;
        user.updateMailDot(named);
    }
    if (m_mail && m_mailDot) m_mailDot->setVisible(user.getMailDot());
}

// The flag is saved even when the button is not built, and a saved true makes updataMail skip its
// request.
void GardenSceneMapUi::setMailBtn(bool flag) {
    m_world.user().updateMailDot(flag);
    if (m_mail && m_mailDot) m_mailDot->setVisible(flag);
}

void GardenSceneMapUi::showFurniture() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (m_furnitureBtn) m_furnitureBtn->removeFromParent();
    m_furnitureBtn = makeButton("#furniture.png", {screen.width / 2, BOTTOM_Y}, [this] {
        auto& registry = Game::current().modules();
        if (!registry.hasNode(FURNITURE_PANEL)) {
            engine::logError("GardenSceneMapUi: no ", FURNITURE_PANEL, " is registered");
            return;
        }
        if (auto panel = registry.createNode(FURNITURE_PANEL, {})) addChild(panel);
    });
}

// ---- Operations nothing calls

void GardenSceneMapUi::showGardenFixCelebrate(std::function<void()> next) {
    UserData& user = m_world.user();
    auto& registry = Game::current().modules();
    // Already seen, or with no panel registered, the celebration hands straight on to next, so
    // whatever waits on it is not held up.
    if (user.getGuideSign(FIX_CELEBRATE) || !registry.hasNode(REWARD_PANEL)) {
        if (next) next();
        return;
    }
    engine::Value params = engine::Value::table();
    params.set("id", "fixZone");
    // The sign is set when the panel calls back, not when it opens, so a celebration cut short can
    // come up again.
    params.set("callBack", PopupCallbacks::wrap([next] {
        UserData::getInstance().setGuideSign(FIX_CELEBRATE, true);
        if (next) next();
    }));
    if (auto panel = registry.createNode(REWARD_PANEL, params)) addChild(panel, GardenRewardPanel::Z_ORDER);
}

void GardenSceneMapUi::showGardenNewDayCelebrate(std::function<void()> next) {
    UserData& user = m_world.user();
    auto& registry = Game::current().modules();
    auto scene = engine::Director::getInstance()->getRunningScene();
    // This one also needs a running scene, which holds the panel, and a false connection status.
    // Failing these, next runs at once and the sign is not set, so the celebration can still come
    // later.
    if (user.getGuideSign(NEW_DAY_CELEBRATE) || utils::getInternetConnectionStatus() || !scene ||
        !registry.hasNode(REWARD_PANEL)) {
        if (next) next();
        return;
    }
    if (auto runningScreen = Game::current().runningScreen()) {
        runningScreen->showLoading();
        runningScreen->hideLoading();
    }
    engine::Value params = engine::Value::table();
    params.set("id", "newDay");
    params.set("rewardId", "unlock_01");
    params.set("callBack", PopupCallbacks::wrap([next] {
        UserData::getInstance().setGuideSign(NEW_DAY_CELEBRATE, true);
        if (next) next();
    }));
    if (auto panel = registry.createNode(REWARD_PANEL, params)) scene->addChild(panel, GardenRewardPanel::Z_ORDER);
}

// Darkens the screen but for a hole over the node and waits for a tap there. Without a running
// scene, a node or its parent, nothing is shown and callBack does not run.
void GardenSceneMapUi::showShadeLayer(const engine::Node::Ptr& node, std::function<void()> callBack) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !node || !node->getParent()) return;
    auto clip = engine::ClippingNode::create();
    clip->setName("guideClip");
    clip->setInverted(true);
    auto copy = engine::Sprite::create();
    auto image = std::dynamic_pointer_cast<engine::Sprite>(node);
    // A sprite lends its frame to the stencil. Another kind of node gives only size, anchor and
    // position, which is enough for the tap test below.
    if (image && image->getSpriteFrame()) copy = engine::Sprite::createWithSpriteFrame(image->getSpriteFrame());
    copy->setContentSize(node->getContentSize());
    copy->setAnchorPoint(node->getAnchorPoint());
    // World position, because the clip hangs on the scene and not on the node's parent, and
    // because the tap test compares the copy's box with the touch's place in the scene.
    copy->setPosition(node->getParent()->convertToWorldSpace(node->getPosition()));
    clip->setStencil(copy);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    clip->addChild(engine::LayerColor::create({0, 0, 0, SHADE_OPACITY}, screen.width, screen.height));
    scene->addChild(clip, SHADE_Z);
    auto listener = engine::EventListenerTouchOneByOne::create();
    std::weak_ptr<engine::ClippingNode> weakClip = clip;
    std::weak_ptr<engine::Sprite> weakCopy = copy;
    listener->onTouchBegan = [weakClip, weakCopy, callBack](engine::Touch* touch, engine::Event*) {
        auto held = weakClip.lock();
        auto stencil = weakCopy.lock();
        if (!held || !stencil || !touch) return true;
        // A 100 by 60 copy anchored at its middle at (200, 300) covers x 150 to 250 and y 270 to
        // 330: a tap at (240, 320) closes the shade, one at (260, 300) is swallowed and changes
        // nothing.
        if (stencil->getBoundingBox().containsPoint(touch->getLocation())) {
            // The shade goes first, so callBack may put up another without the two overlapping.
            held->removeFromParent();
            if (callBack) callBack();
        }
        return true;
    };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, clip.get());
}

// Turns the dot on when at least one quest is triggered. It never turns it off, so an empty list
// leaves the dot as it was.
void GardenSceneMapUi::updateTaskRemind() {
    auto* garden = m_world.model();
    if (garden && m_bookNoteSignDot && !garden->getAllTriggerQuestIds().empty()) m_bookNoteSignDot->setVisible(true);
}

void GardenSceneMapUi::initOldSettingBar() {
    // The garden has no level behind it: the bar's quit and its host stay empty.
    m_settingBar = SettingBar::create(nullptr, {});
    m_settingBar->setName("SettingBar");
    addChild(m_settingBar, 1);
}

}  // namespace app
