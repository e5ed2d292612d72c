/*
 * Runs the booster bar: it builds a column of buttons, shows each as locked or with its owned
 * count, and handles taps. A tap on an owned booster tells the level scene through an installed
 * callback and draws a copy of the button into the board's overlay, while the bar is disabled. The
 * stored count drops only when the board reports the booster as used, by an event. A tap on a
 * booster that has run out opens the shop, whose closing refreshes the bar. Button, label and
 * count meet in the bar's booster list, which is searched by item id.
 */
#include "app/battlescene/BottomLayer.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleUI.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/SettingBar.h"
#include "app/common/ui/UIButton.h"
#include "app/config/UnlockLevels.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "velk/GameBoard.h"
#include "velk/GameTracker.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

// One column stands here normally; the debug mode uses the two positions below instead.
constexpr float COLUMN_X = 160.f;  // the HUD's column
constexpr float DEBUG_FIRST_COLUMN_X = 100.f;
constexpr float DEBUG_SECOND_COLUMN_X = 220.f;
constexpr float FIRST_PLACE_Y = 215.f;
constexpr float PLACE_GAP = 105.f;
constexpr const char* LOCK_IMAGE = "#chapter_lock.png";
constexpr const char* BADGE_IMAGE = "#num_tip_bg.png";

std::string pictureOf(int id) { return "#rankReward_" + std::to_string(id) + ".png"; }

int itemCount(int id) {
    const double n = UserData::getInstance().getItemAmount(id);
    // Limits the amount before the cast, since converting a double outside the int range is
    // undefined. Negative amounts, NaN and anything from 1e9 up count as 0, and fractions are cut
    // off, so 2.7 is 2.
    return n > 0 && n < 1e9 ? static_cast<int>(n) : 0;
}

// The plus sign marks a booster whose tap leads to the shop.
std::string countText(int n) { return n > 0 ? std::to_string(n) : "+"; }

// Accepts only text that is a whole number from end to end: "12" gives 12, while "12a", " 12" and
// empty text give nothing.
std::optional<int> idOf(const std::string& text) {
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// Tells its owner when it leaves the scene: the board removes its booster overlay on a
// confirmation or a cancel, and the bar's copied button goes with it.
class OverlayPicture : public engine::Node {
public:
    std::function<void()> onGone;
    void onExit() override {
        engine::Node::onExit();
        // The function is moved into a local before the call, so it stays alive while it runs even
        // if the node's member changes.
        if (auto gone = std::move(onGone)) gone();
    }
};

}  // namespace

std::shared_ptr<BottomLayer> BottomLayer::create(const LevelData& record, std::weak_ptr<SettingBarHost> level,
                                                 BattleUI& ui) {
    auto bar = std::make_shared<BottomLayer>();
    bar->m_modeConfig = record;
    bar->m_level = std::move(level);
    // build makes weak pointers to the bar through shared_from_this, so it can't run in the
    // constructor, before a shared pointer owns the object.
    bar->build();
    std::weak_ptr<BottomLayer> weak = bar;
    // The installed functions hold the bar weakly: calling them after the bar is gone does
    // nothing.
    ui.setUserPropCallback = [weak](std::function<void(int)> callback) {
        if (auto self = weak.lock()) self->setUserPropCallback(std::move(callback));
    };
    ui.setPauseCallback = [weak](std::function<void()> callback) {
        if (auto self = weak.lock()) self->setPauseCallback(std::move(callback));
    };
    return bar;
}

void BottomLayer::build() {
    setName("bottomLayer");
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    setContentSize(screen);
    m_menu = engine::Node::create();
    m_menu->setTag(MENU_TAG);
    m_menu->setName("menu");
    m_menu->setPosition(0, 0);
    addChild(m_menu);

    // Both catalogue lists are reduced to ids, so one addColumn can serve either.
    auto idsOf = [](const std::vector<PropEntry>& list) {
        std::vector<int> ids;
        for (const auto& entry : list) ids.push_back(entry.id);
        return ids;
    };
    const auto& catalogue = Prop::getInstance();
    if (gameState().IsOpenHouseDebug) {
        addColumn(idsOf(catalogue.all()), DEBUG_SECOND_COLUMN_X);
        addColumn(idsOf(catalogue.real()), DEBUG_FIRST_COLUMN_X);
    } else {
        addColumn(idsOf(catalogue.real()), COLUMN_X);
    }
    updateAll();

    // Very wide screens get a smaller bar moved up by a twentieth of the height. At 2400 x 1080
    // the ratio is about 2.22, so the bar is scaled to 0.9 and raised by 54.
    if (screen.width / screen.height > 2.1f) {
        setScale(0.9f);
        setPosition(0, screen.height * 0.05f);
    }
}

// Stacks the buttons upwards in list order, at y 215, 320, 425 and so on, and numbers their places
// from 1. The tag carries the item id and the name carries the place, which showBooster later
// swaps for the lock name and back.
void BottomLayer::addColumn(const std::vector<int>& ids, float x) {
    for (size_t i = 0; i < ids.size(); ++i) {
        Booster booster;
        booster.id = ids[i];
        booster.category = Prop::getDescribeFromAll(ids[i]);
        booster.place = static_cast<int>(i) + 1;
        booster.button = UIButton::create();
        booster.button->setTag(ids[i]);
        booster.button->setName(std::to_string(i + 1));
        booster.button->setPosition(x, FIRST_PLACE_Y + static_cast<float>(i) * PLACE_GAP);
        // The bar owns the menu and the menu owns the buttons, so a shared pointer in the tap
        // function would close a circle and keep the bar alive for good.
        std::weak_ptr<BottomLayer> weak = std::static_pointer_cast<BottomLayer>(shared_from_this());
        const int id = ids[i];
        // The bar plays the click itself, after its own checks.
        booster.button->setTouchFunc(
            [weak, id](int, const std::shared_ptr<UIButtonItem>&) {
                if (auto self = weak.lock()) self->onButtonTapped(id);
            },
            false);
        m_menu->addChild(booster.button);
        m_boosters.push_back(std::move(booster));
    }
}

// Returns true when the booster is open for use, the reverse of what the name suggests; callers
// negate it to find the locked ones. The debug mode opens every booster.
bool BottomLayer::itemIsLock(int propId) const {
    if (gameState().IsOpenHouseDebug) return true;
    return UnlockLevels::isUnlocked(propId, UserData::getInstance().getCurrentTopLevel());
}

void BottomLayer::updateAll() {
    for (auto& booster : m_boosters) showBooster(booster);
}

// Rebuilds one button from the current data and may be called repeatedly. The old badge is taken
// off first, or badges would pile up with each refresh.
void BottomLayer::showBooster(Booster& booster) {
    auto& button = *booster.button;
    if (auto badge = button.img->getChildByTag(BADGE_TAG)) badge->removeFromParent();
    // Cleared before the lock check, so a locked booster has no label and no pointer to the one
    // removed with the badge.
    booster.itemAmountLabel = nullptr;
    if (!itemIsLock(booster.id)) {
        button.setNormalImage(LOCK_IMAGE);
        // The name doubles as the lock state: onButtonTapped compares it instead of asking for the
        // unlock level again.
        button.setName(LOCK_NAME);
        return;
    }
    button.setName(std::to_string(booster.place));
    button.setNormalImage(pictureOf(booster.id));
    auto badge = engine::Sprite::create(BADGE_IMAGE);
    badge->setTag(BADGE_TAG);
    const engine::Size item = button.img->getContentSize();
    // Near the upper right corner: on a 100 x 100 picture the badge stands at (85, 85).
    badge->setPosition(item.width * 0.85f, item.height * 0.85f);
    button.img->addChild(badge, 5);
    utils::LabelParams label;
    label.text = countText(itemCount(booster.id));
    label.size = 24.f;
    label.x = badge->getContentSize().width / 2;
    label.y = badge->getContentSize().height / 2;
    label.self = badge;
    label.color = engine::Color4B{255, 255, 255, 255};
    booster.itemAmountLabel = utils::createLabel(label);
}

// --- Taps -------------------------------------------------------------------------------------

void BottomLayer::onButtonTapped(int propId) {
    // The checks run from cheapest refusal to action. Unknown items, a running item transfer, a
    // vanished level, no moves left or a won game end the tap without a sound.
    Booster* booster = find(propId);
    if (!booster) return;
    auto& user = UserData::getInstance();
    if (user.getIsTransforItem()) return;
    const bool unlocked = booster->button->getName() != LOCK_NAME;
    // Tapping an open booster ends its hint animation even when the checks below then refuse the
    // tap.
    if (unlocked) booster->button->stopActionByTag(HINT_ACTION_TAG);
    auto level = m_level.lock();
    if (!level || level->getStepNumber() <= 0 || level->isGameWin()) return;
    velk::SoundPlayer::getInstance()->playEffect("common_click");
    const int owned = itemCount(propId);
    // Comes after the sound, so a locked booster clicks but does nothing more.
    if (!unlocked) return;

    if (owned > 0) {
        // Must come before copyIntoOverlay, which looks for the overlay in the scene and gives up
        // if it isn't there yet. Nothing is deducted here; that waits for onConsumeSuccess.
        if (m_onPropSelectFun) m_onPropSelectFun(propId);
        const nlohmann::json event = {{"item_id", propId},
                                      {"item_category", booster->category},
                                      {"level", user.getClickLevel()},
                                      {"site", user.getSite()}};
        velk::GameTracker::logFirebaseEvent("useItem", engine::dumpJson(event), 326);
        copyIntoOverlay(*booster);
        return;
    }
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    engine::Value params = engine::Value::table();
    params.set("id", propId);
    std::weak_ptr<BottomLayer> weak = std::static_pointer_cast<BottomLayer>(shared_from_this());
    // Closing the shop refreshes the whole bar, so bought items show at once. The callback holds
    // the bar weakly, as the popup may outlast it.
    params.set("closeCallBack", PopupCallbacks::wrap([weak] {
                   if (auto self = weak.lock()) self->updateAll();
               }));
    AdministrateFrame::getInstance()->newBox(SHOP_POPUP, scene, params);
}

void BottomLayer::copyIntoOverlay(const Booster& booster) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    auto props = scene ? scene->getChildByName(velk::GameBoard::PROP_NODE) : nullptr;
    auto overlay = props ? props->getChildByName(velk::GameBoard::BOOSTER_OVERLAY_NODE) : nullptr;
    // Without an overlay the menu stays enabled; disabling it earlier would leave no picture whose
    // removal could enable it again.
    if (!overlay) return;
    setMenuEnabled(false);

    // A band of the screen's width and a quarter of its height around the button, drawn with
    // the button where it stands and put over the dim strip at the same place.
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float bandHeight = screen.height / 4;
    auto& button = *booster.button;
    // Worked out in world space, so the menu's own scale and offset don't matter. On a 1280 x 720
    // screen the band is 180 high; a button at height 320 gives a bottom edge of 230.
    const float bandBottom = button.getParent()->convertToWorldSpace(button.getPosition()).y - bandHeight / 2;
    auto canvas = engine::RenderTexture::create(static_cast<int>(screen.width), static_cast<int>(bandHeight));
    const engine::Vec2 at = button.getPosition();
    const engine::Vec2 lowered = button.getParent()->convertToNodeSpace(
        button.getParent()->convertToWorldSpace(at) - engine::Vec2{0, bandBottom});
    // The button is moved only for the drawing, down by the band's bottom edge, since the canvas
    // starts at 0. In the example it is drawn at 320 - 230 = 90, the middle of the canvas, and
    // then put back.
    button.setPosition(lowered);
    canvas->renderNode(booster.button);
    button.setPosition(at);

    auto picture = std::make_shared<OverlayPicture>();
    picture->setName("propPicture");
    picture->addChild(canvas);
    picture->setPosition(overlay->convertToNodeSpace({0, bandBottom}));
    std::weak_ptr<BottomLayer> weak = std::static_pointer_cast<BottomLayer>(shared_from_this());
    // The menu comes back after a delay, not at once. The timer belongs to the bar, not to the
    // picture, which is leaving the scene at that moment.
    picture->onGone = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->scheduleOnce(
            [weak](float) {
                if (auto again = weak.lock()) again->setMenuEnabled(true);
            },
            MENU_ENABLE_DELAY_SEC, "menuEnable");
    };
    overlay->addChild(picture);
}

void BottomLayer::setMenuEnabled(bool enabled) {
    m_menuEnabled = enabled;
    // Applies to locked boosters as well, so none reacts while the overlay picture is up.
    for (auto& booster : m_boosters) booster.button->setEnabled(enabled);
}

// --- The board's answer -----------------------------------------------------------------------

void BottomLayer::onEnter() {
    engine::Layer::onEnter();
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // The listeners go when this bar leaves the scene, so they may call it.
    m_listeners.push_back(events->addCustomEventListener("PROP_CONSUME_SUCCESS", [this](engine::EventCustom* e) {
        // The event carries the item id as text; anything else is logged and changes nothing.
        if (const auto id = idOf(e->getData())) onConsumeSuccess(*id);
        else engine::logWarning("BottomLayer: PROP_CONSUME_SUCCESS without an item id: ", e->getData());
    }));
    // A cancelled booster stays owned: nothing changes.
    m_listeners.push_back(events->addCustomEventListener("PROP_CONSUME_CANCEL", [](engine::EventCustom*) {}));
}

void BottomLayer::onExit() {
    // The director may already be gone during shutdown, and then there is no dispatcher to remove
    // from. The handles are dropped either way, so a later onEnter starts with an empty list.
    if (auto* director = engine::Director::instanceIfAlive())
        for (const auto& listener : m_listeners) director->getEventDispatcher()->removeEventListener(listener);
    m_listeners.clear();
    engine::Layer::onExit();
}

// Books one used booster. With 3 owned, 2 are stored and the label shows 2; with 1 owned, 0 is
// stored and the label turns to a plus. With none owned nothing is stored and the label is a plus
// as well.
void BottomLayer::onConsumeSuccess(int propId) {
    Booster* booster = find(propId);
    if (!booster) {
        engine::logInfo("BottomLayer: the board used booster ", propId, ", which the bar does not show");
        return;
    }
    auto& user = UserData::getInstance();
    const int owned = itemCount(propId);
    if (owned > 0) {
        user.updateDailyQuestData(DAILY_QUEST_ID_USE_BATTLE_PROP);
        user.updateItemAmount(propId, owned - 1);
        const std::string key = std::to_string(propId);
        // Counts uses per item under the id written as text, the same key getUsePropByID reads.
        // The whole table is handed to the user data after each use.
        m_useProp.set(key, m_useProp.get(key).asNumber() + 1);
        for (const auto& [id, used] : user.getCurrentPreProp().textMembers()) m_useProp.set(id, 1);
        user.setLevelCommand(MapFactory::getInstance()->getLevel(), m_modeConfig.levelDiff(), m_useProp);
    }
    // The label is missing while a booster is shown locked, hence the check.
    if (booster->itemAmountLabel) booster->itemAmountLabel->setString(countText(owned - 1));
}

// --- Queries ----------------------------------------------------------------------------------

int BottomLayer::getUsePropByID(int id) const {
    return static_cast<int>(m_useProp.get(std::to_string(id)).asNumber());
}

// Gives one free booster to a player who has none, at most once per level. If the last recorded
// level is 7 and the current one is 8, the first call records 8 and may grant; a second call at 8
// returns nothing.
std::optional<std::string> BottomLayer::getPropReward(int propId) {
    auto& user = UserData::getInstance();
    const int level = user.getCurrentLevel();
    if (level <= user.getPropRewardLevel()) return std::nullopt;
    // Recorded before the count is checked, so a player who still owns the booster uses up this
    // level's chance too.
    user.setPropRewardLevel(level);
    if (itemCount(propId) > 0) return std::nullopt;
    user.updateItemAmount(propId, 1);
    return std::string("reward");
}

std::shared_ptr<UIButton> BottomLayer::button(int propId) const {
    const Booster* booster = find(propId);
    return booster ? booster->button : nullptr;
}

// Null for an unknown id and also for a booster that is shown locked.
std::shared_ptr<VelkLabelTTF> BottomLayer::itemAmountLabel(int propId) const {
    const Booster* booster = find(propId);
    return booster ? booster->itemAmountLabel : nullptr;
}

// Returns the first match in the order the columns were added. The pointer leads into the booster
// vector, so it must not be kept across addColumn, which may move the elements.
BottomLayer::Booster* BottomLayer::find(int propId) {
    for (auto& booster : m_boosters)
        if (booster.id == propId) return &booster;
    return nullptr;
}

const BottomLayer::Booster* BottomLayer::find(int propId) const {
    for (const auto& booster : m_boosters)
        if (booster.id == propId) return &booster;
    return nullptr;
}

}  // namespace app
