/*
 * Builds the refill box, runs its lives countdown and sells a full set of lives for diamonds. A
 * purchase changes the local record and top bar first, then queues the server request behind a
 * wait overlay; either reply ends by closing the box if it still exists. Too few diamonds, or a
 * press on one of the two lower buttons, puts another popup in this box's place instead. Callbacks
 * hold the box weakly, so a late reply, press or tick cannot keep it alive. The countdown's tick
 * id lives in value from refresh() until onExit() stops it.
 */
#include "app/garden/popupview/RefillLivesPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/LifeClock.h"
#include "app/common/ui/TipLoading.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/popupview/LivesCountdown.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "velk/GameTracker.h"

namespace app {

using engine::Value;

std::shared_ptr<UIButton> addCaptionButton(NewBox& box, const engine::Node::Ptr& parent, const std::string& image,
                                           const engine::Vec2& position, const std::string& textKey,
                                           NewBox::ButtonCallback callback) {
    // The parameter is typed NewBox, so this reaches the base's five-argument createButton even
    // when the box is a RefillLivesPanel.
    auto button = box.createButton(parent, image, position, std::move(callback), 10);
    // The image name alone picks the shadow: "#btn_blue.png" has no "green" in it and gets the
    // title shadow.
    const bool green = image.find("green") != std::string::npos;
    setButtonText(*button, Language::getLocalString(textKey),
                  {.size = 34.f, .shadow = green ? SHADOW_COLOR_GREEN : SHADOW_COLOR_TITLE});
    return button;
}

// The box must already be owned by a shared pointer when initKey() and showHPTime() run, because
// both take weak pointers from getSharedPtr(). The base set-up comes first, as the later steps
// place their nodes on bg by nodeSize.
std::shared_ptr<RefillLivesPanel> RefillLivesPanel::create(const Value& params) {
    auto panel = std::make_shared<RefillLivesPanel>();
    panel->params = params;
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->initBG();
    panel->initKey();
    panel->showHPTime();
    return panel;
}

void RefillLivesPanel::initBG() {
    auto picture = addBoxSprite(bg, "#refill2_bg.png", "refillBg", {nodeSize.width / 2.f, nodeSize.height * 0.55f});
    const engine::Size size = picture->getContentSize();
    int line = 0;
    // The leading spaces belong to the lookup keys, so trimming them would ask for different
    // texts. The second line sits 26 lower: on a picture 400 high the two are at y 100 and 74.
    for (const char* key : {"    REFILL YOUR LIVES TO KEEP PLAYING,", "    OR ASK YOUR FRIENDS TO SEND YOU LIVES"}) {
        addPanelLabel(picture, Language::getLocalString(key), size.width / 2.f, size.height * 0.25f - 26.f * line, 20.f,
                      BOX_COFFEE, line == 0 ? "caption1" : "caption2");
        ++line;
    }
    addLivesLight(bg, {nodeSize.width / 2.f, nodeSize.height * 0.6f});
    auto title = shadowedTitle(Language::getLocalString("REFILL LIVES"));
    title.size = 45.f;
    addTitlePlate(*this, title);
}

// This overload hides the base's createButton, so the NewBox:: qualifier is needed to reach the
// version that takes the parent first.
std::shared_ptr<UIButton> RefillLivesPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                         ButtonCallback callback, const engine::Node::Ptr& parent) {
    return NewBox::createButton(parent, image, position, std::move(callback), 10);
}

void RefillLivesPanel::initKey() {
    std::weak_ptr<RefillLivesPanel> weak = std::static_pointer_cast<RefillLivesPanel>(getSharedPtr());
    // Turns a member function into a button callback that does nothing once the box has gone.
    auto call = [weak](void (RefillLivesPanel::*member)()) {
        return [weak, member] {
            if (auto self = weak.lock()) ((*self).*member)();
        };
    };
    m_refill = createButton("#refill_green_btn.png", {nodeSize.width / 2.f, 150.f}, call(&RefillLivesPanel::buyLife), bg);
    m_refill->setName("refill");
    auto item = m_refill->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto diamond = engine::Sprite::create("#coin_diamond.png");
    diamond->setScale(0.9f);
    diamond->setPosition(size.width * 0.75f, size.height / 2.f);
    item->addChild(diamond, 1);
    addPanelLabel(item, Language::getLocalString("Refill Lives"), size.width * 0.38f, size.height / 2.f, 30.f,
                  engine::Color4B{255, 255, 255, 255}, "text");
    // The label is made from the same PRICE that buyLife() charges, so the two cannot drift apart.
    addPanelLabel(item, Value::numberToText(PRICE), size.width * 0.88f, size.height / 2.f, 30.f,
                  engine::Color4B{255, 255, 255, 255}, "price");

    m_ask = addCaptionButton(*this, bg, "#btn_blue.png", {nodeSize.width * 0.75f, 60.f}, "ASK FOR",
                             call(&RefillLivesPanel::askLives));
    m_ask->setName("ask");
    m_send = addCaptionButton(*this, bg, "#btn_blue.png", {nodeSize.width * 0.25f, 60.f}, "SEND",
                              call(&RefillLivesPanel::sendLives));
    m_send->setName("send");
}

void RefillLivesPanel::showHPTime() {
    // The label has to exist before refresh(), which dereferences time.
    if (!time) time = buildLivesHeart(bg, "#refill_heart.png", "#refill_plus.png", {nodeSize.width / 2.f, nodeSize.height * 0.62f});
    refresh();
}

void RefillLivesPanel::refresh() {
    std::weak_ptr<RefillLivesPanel> weak = std::static_pointer_cast<RefillLivesPanel>(getSharedPtr());
    // The countdown gets refresh() itself as its callback, so each call back redraws the label and
    // hands over a new callback.
    refreshLivesCountdown(*time, value, [weak] {
        if (auto self = weak.lock()) self->refresh();
    });
}

void RefillLivesPanel::onExit() {
    stopLivesCountdown(value);
    NewBox::onExit();
}

void RefillLivesPanel::onClose() {
    // A reply can arrive after the player has closed the box; this check keeps closeFunc from
    // running a second time.
    if (isClose) return;
    NewBox::onClose();
    if (closeFunc) closeFunc();
}

void RefillLivesPanel::buyLife() {
    if (isClose) return;
    auto& user = UserData::getInstance();
    const int maxLife = user.getUserMaxLife();
    // Lives the clock has given already are stored first: they are never paid for.
    if (!lifeclock::step()) user.setLife(maxLife);
    const double diamonds = user.getDiamondCoin();
    auto self = std::static_pointer_cast<RefillLivesPanel>(getSharedPtr());
    // Exactly 25 diamonds is enough and leaves 0; 24 leads to the store.
    if (diamonds < PRICE) {
        // Kept in a local before the store takes this box's place, then queued with NAME so that
        // the store's close can reopen the box with it.
        const Value back = params;
        auto store = transferPopup(self, "CoinStorePanel");
        if (store) store->closeParams.push(Value::list({Value(NAME), back}));
        return;
    }
    // Full lives end the press here, before anything is charged or sent.
    if (user.getLife() >= maxLife) return;

    user.setDiamondCoinSpent(PRICE);
    // Uses the balance read above, so 60 becomes 35. The top bar is updated only after the balance
    // and lives are both set.
    user.setDiamondCoin(diamonds - PRICE);
    user.setLife(maxLife);
    if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();

    auto overlay = TipLoading::create();
    addChild(overlay, 1000);
    std::weak_ptr<RefillLivesPanel> weak = self;
    TradeItem request;
    request.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::buyLife(std::move(ok), std::move(fail));
    };
    // The record's part runs even when the box has gone; only the close needs the box.
    request.successCallback = [weak](const Value&) {
        // The maximum is read again when the reply comes, and lives are set to it once more in
        // case they changed during the wait.
        UserData::getInstance().setLife(UserData::getInstance().getUserMaxLife());
        if (auto box = weak.lock()) box->onClose();
    };
    request.failCallback = [weak](const Value& failure) {
        auto& record = UserData::getInstance();
        const Value& data = failure.get("data");
        // This code also fills the local lives; other failure codes leave them as they are.
        if (data.get("code").asNumber() == CODE_LIVES_FULL) record.setLife(record.getUserMaxLife());
        const std::string message = data.get("message").asString();
        // The tip is addressed to the garden scene, so it is sent only while that scene is current
        // and there is text to show.
        if (!message.empty() && record.getCurrentScene() == "app.garden.GardenScene") {
            Value tip = Value::table();
            tip.set("text", message);
            MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", tip);
        }
        if (auto box = weak.lock()) box->onClose();
    };
    overlay->queueTradeBegin({std::move(request)});
}

void RefillLivesPanel::notReady(const char* event, double number, const char* title) {
    if (isClose) return;
    Value site = Value::table();
    site.set("site", UserData::getInstance().getSite());
    velk::GameTracker::logFirebaseEvent(event, site.toJsonText(), number);
    Value box = Value::table();
    box.set("title", title);
    box.set("content", "NOT READY");
    // The callback captures nothing from this box, which has been replaced by then. It looks up
    // the running scene when called, and opens nothing if there is none.
    box.set("callBack", PopupCallbacks::wrap([] {
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            AdministrateFrame::getInstance()->newBox(NAME, scene);
    }));
    transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "UnknownErrorBox", box,
                  engine::Director::getInstance()->getRunningScene());
}

// Both buttons differ only in the event, its number and the title; neither changes the life record
// or calls the server proxy.
void RefillLivesPanel::sendLives() { notReady("send_lives", 360, "SEND LIVES"); }

void RefillLivesPanel::askLives() { notReady("ask_for_lives", 361, "ASK LIVES"); }

}  // namespace app
