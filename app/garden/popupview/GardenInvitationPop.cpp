/*
 * Shows the invitation card of one manual bird and carries out the invitation. create() looks the
 * record up and stores it before the builder methods run, since they read it; updateIntimate()
 * comes last because it fills the hearts and the bar built earlier. A tap on the button goes to
 * invite(), which asks the server for the reward, calls back the item that opened the card,
 * records the invitation, opens the gift box and closes the card. Without a connection it shows a
 * warning instead and changes nothing.
 */
#include "app/garden/popupview/GardenInvitationPop.h"

#include "app/Game.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/seams/GameServer.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/Log.h"
#include "engine/input/EventListener.h"
#include "app/language/Language.h"

namespace app {

namespace {

constexpr engine::Color4B BROWN{121, 92, 83, 255};
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B GREEN{25, 157, 7, 255};
constexpr engine::Vec2 CARD_BIRD_AT{150.f, 330.f};
// The card's dividing line: captions end here, and their values begin a little to the right.
constexpr float COLUMN_X = 420.f;

}  // namespace

std::shared_ptr<GardenInvitationPop> GardenInvitationPop::create(const engine::Value& params) {
    auto* garden = GardenManager::getInstance();
    // The popup keeps this bare pointer into the garden's manual data, so the record has to
    // outlive the popup.
    ManualBird* record = garden ? garden->manualData().row(static_cast<int>(params.get("data").asNumber())) : nullptr;
    if (!record) {
        engine::logError("GardenInvitationPop: no manual bird ", params.get("data").toJsonText());
        // With no garden or no matching bird there is nothing to show, so callers have to expect
        // null.
        return nullptr;
    }
    auto popup = std::make_shared<GardenInvitationPop>();
    popup->params = params;
    popup->data = record;
    popup->initNewBox({.bg = "gfx/garden/manual/invitationBg.png"});
    if (popup->menu) popup->menu->setVisible(false);
    popup->addListener();
    popup->createBird();
    popup->createText();
    popup->createName();
    popup->createHeart();
    popup->createLoading();
    popup->createContetText();
    popup->createBtn();
    popup->updateIntimate();
    return popup;
}

void GardenInvitationPop::addListener() {
    std::weak_ptr<GardenInvitationPop> weak = std::static_pointer_cast<GardenInvitationPop>(getSharedPtr());
    // The weak pointer keeps the listener, which belongs to the popup, from holding the popup
    // alive.
    listener()->onTouchEnded = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self || !touch || self->isClose || !self->bg->getParent()) return;
        // The bounding box is expressed in the parent's space, so the touch is converted to that
        // space and not to the background's own.
        const engine::Vec2 at = self->bg->getParent()->convertToNodeSpace(touch->getLocation());
        if (!self->bg->getBoundingBox().containsPoint(at)) self->onClose();
    };
}

void GardenInvitationPop::createBird() {
    auto frame = engine::Sprite::create(data->birdFrame);
    frame->setName("birdFrame");
    frame->setPosition(CARD_BIRD_AT);
    bg->addChild(frame, 1);
    auto picture = engine::Sprite::create(data->birdPic);
    picture->setName("birdPic");
    picture->setPosition(frame->getContentSize().width / 2.f, frame->getContentSize().height / 2.f);
    frame->addChild(picture);
}

void GardenInvitationPop::createText() {
    const char* lines[] = {"GardenInvitationPop_00001", "GardenInvitationPop_00002", "GardenInvitationPop_00003"};
    for (int i = 0; i < 3; ++i) {
        // Rows at 400, 340 and 280, the heights used for the name, the hearts and the loading bar.
        // The right anchor makes captions of any length end at the column.
        auto params = utils::labelParams(Language::getLocalString(lines[i]), 31.f, BROWN, {COLUMN_X, 400.f - 60.f * float(i)}, bg);
        params.anchor = engine::Vec2{1.f, 0.5f};
        params.align = engine::TextHAlignment::RIGHT;
        params.z = 2;
        utils::createLabel(params);
    }
}

void GardenInvitationPop::createName() {
    auto params = utils::labelParams(Language::getLocalString(data->name), 31.f, BROWN, {COLUMN_X + 10.f, 400.f},
                                     bg);
    params.anchor = engine::Vec2{0.f, 0.5f};
    params.z = 2;
    utils::createLabel(params)->setName("name");
}

void GardenInvitationPop::createHeart() {
    for (size_t i = 0; i < hearts.size(); ++i) {
        auto empty = engine::Sprite::create("gfx/garden/manual/manual_heartF.png");
        empty->setPosition(COLUMN_X + 30.f + HEART_SPACING * float(i), 340.f);
        bg->addChild(empty, 2);
        // The filled heart is a child of the empty one and starts hidden, so showing it covers the
        // empty heart in place.
        hearts[i] = engine::Sprite::create("gfx/garden/manual/manual_heart.png");
        hearts[i]->setName("heart" + std::to_string(i + 1));
        hearts[i]->setPosition(empty->getContentSize().width / 2.f, empty->getContentSize().height / 2.f);
        hearts[i]->setVisible(false);
        empty->addChild(hearts[i]);
    }
}

void GardenInvitationPop::createLoading() {
    loading = GardenManualItem::LoadingBar::create(false);
    loading->setPosition(COLUMN_X + 90.f, 280.f);
    bg->addChild(loading, 2);
}

void GardenInvitationPop::createContetText() {
    auto params = utils::labelParams(Language::getLocalString("GardenInvitationPop_00004"), 36.f, BROWN,
                                     {nodeSize.width / 2.f, 170.f}, bg);
    params.lineHeight = 70.f;
    params.maxLineWidth = nodeSize.width - 120.f;
    params.align = engine::TextHAlignment::CENTER;
    params.z = 2;
    utils::createLabel(params)->setName("greeting");
}

void GardenInvitationPop::createBtn() {
    std::weak_ptr<GardenInvitationPop> weak = std::static_pointer_cast<GardenInvitationPop>(getSharedPtr());
    inviteBtn = createButton(bg, "gfx/garden/manual/invitationBtn.png", {nodeSize.width / 2.f, 60.f}, [weak] {
        if (auto self = weak.lock()) self->invite();
    }, 3);
    inviteBtn->setName("inviteBtn");
    auto item = inviteBtn->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto icon = engine::Sprite::create(data->reward);
    icon->setName("icon");
    icon->setScale(0.8f);
    // Icon and caption share the button by fractions of its width: at 200 wide the icon's place is
    // 50 and the caption's 120.
    icon->setPosition(size.width * 0.25f, size.height / 2.f);
    item->addChild(icon, 2);
    auto caption = utils::labelParams(Language::getLocalString(GardenManualItem::INVITE_TEXT), 42.f, WHITE, {size.width * 0.6f, size.height / 2.f});
    caption.outline_color = GREEN;
    caption.outline_size = 4;
    caption.z = 3;
    inviteBtn->updateLabel(caption);
}

void GardenInvitationPop::updateIntimate() {
    const ManualStanding standing = GardenManualData::standing(*data);
    // The first `level` hearts show: level 2 lights indexes 0 and 1, level 0 lights none.
    for (size_t i = 0; i < hearts.size(); ++i) hearts[i]->setVisible(static_cast<int>(i) < standing.level);
    loading->updateProgress(standing.fill);
}

void GardenInvitationPop::invite() {
    if (isClose) return;
    // A true status means there is no connection: no reward is asked for and no invitation is
    // recorded.
    if (utils::getInternetConnectionStatus()) {
        std::weak_ptr<GardenInvitationPop> weak = std::static_pointer_cast<GardenInvitationPop>(getSharedPtr());
        engine::Value warning = engine::Value::table();
        warning.set("errCode", 1);
        warning.set("callBack", PopupCallbacks::wrap([weak] {
            // The warning may outlast this popup, so the callback checks that it still exists and
            // is still in the scene.
            if (auto self = weak.lock(); self && self->getParent()) self->onClose();
        }));
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            AdministrateFrame::getInstance()->newBox(NETWORK_WARNING, scene, warning);
        return;
    }
    // Comes before addIntimate() so that the reward's amount is read from the bird's level before
    // this invitation is recorded.
    getReward();
    // Tells the manual's item that opened this card, through the handle passed in the parameters.
    PopupCallbacks::call(params.get("item"), engine::Value(GardenManualItem::ACTION_CD));
    addIntimate();
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox(GIFT_BOX, scene, params);
    onClose();
}

void GardenInvitationPop::getReward() {
    const int id = data->rewardId;
    const double amount = GardenManualData::currentLevel(*data).rewardNum;
    auto* server = Game::current().gameServer();
    // Returning here skips the reward alone; invite() carries on with its other steps.
    if (!server) {
        engine::logInfo("GardenInvitationPop: no game server; no reward");
        return;
    }
    // The id and the amount are copied into the callback, because invite() closes the popup
    // without waiting for the answer.
    const SyncCommand change = SyncCommand::changeItemsCommand({{id, amount}}, REASON);
    // Only a reward the server booked is granted; a failure is neither granted nor queued.
    server->sendQueueableCommand(
        change,
        [id, amount](const engine::Value&) {
            auto& user = UserData::getInstance();
            // The amount held is read when the answer arrives, so changes made meanwhile count:
            // with 5 held at the tap, 7 at the answer and a reward of 3, the result is 10.
            user.updateItemAmount(engine::Value(id), user.getItemAmount(engine::Value(id)) + amount);
        },
        [](const engine::Value&) { engine::logInfo("GardenInvitationPop: the reward was refused"); },
        [](const engine::Value&) { engine::logInfo("GardenInvitationPop: the reward could not be asked for"); });
}

void GardenInvitationPop::addIntimate() {
    // The invitation is recorded by the bird's id; without a garden manager nothing is recorded.
    if (auto* garden = GardenManager::getInstance()) garden->manualData().invite(data->id);
}

void GardenInvitationPop::playLayerAnimation(bool opening) { NewBox::playLayerAnimation(opening); }

}  // namespace app
