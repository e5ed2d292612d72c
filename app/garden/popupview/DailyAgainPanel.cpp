/*
 * Lays out two ways to another dig try, a share and a purchase, and carries out the purchase.
 * Sprite sheets, base box, pictures and buttons come in that order, since the later steps use the
 * frames, bg and nodeSize of the earlier ones. Sharing only opens another popup, while buying
 * compares the player's diamonds with the day price and leaves the request, the payment and the
 * dig start to sendThenStartDig.
 */
#include "app/garden/popupview/DailyAgainPanel.h"

#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/DailyMissionData.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/DailyPopupRoads.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/utils/utils.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

using engine::Value;

namespace {

constexpr int64_t DAY_SEC = 86400;

// A popup without a parent opens nothing. The const is cast away because newBox is given a shared
// handle to the node.
void openOn(const engine::Node* parent, const char* name) {
    if (parent) AdministrateFrame::getInstance()->newBox(name, const_cast<engine::Node*>(parent)->getSharedPtr());
}

}  // namespace

std::shared_ptr<DailyAgainPanel> DailyAgainPanel::create(const Value& params) {
    // In this mode the panel loads its own sheets; otherwise the frames named with "#" have to be
    // in the cache already.
    if (Game::current().runState().IsOpenHouseDebug) {
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("common2.plist", "common2.pvr.ccz");
        frames->addSpriteFramesWithFile("dail_again.plist", "dail_again.pvr.ccz");
    }
    auto panel = std::make_shared<DailyAgainPanel>();
    panel->m_closeCallBack = params.get("closeCallBack");
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->initBG();
    panel->initClam();
    return panel;
}

std::shared_ptr<UIButton> DailyAgainPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                        ButtonCallback callback, const engine::Node::Ptr& parent) {
    return NewBox::createButton(parent, image, position, std::move(callback), 5);
}

void DailyAgainPanel::initBG() {
    const float w = nodeSize.width, h = nodeSize.height;
    addBoxSprite(bg, "#daily_again_facebook.png", "sharePicture", {w * 0.3f, h * 0.55f});
    addBoxSprite(bg, "#dail_again_1.png", "buyPicture", {w * 0.7f, h * 0.55f});
    addPanelLabel(bg, Language::getLocalString("DailyBuyStepPanel_0003"), w / 2.f, h * 0.3f, 24.f, BOX_COFFEE,
                  "caption", w * 0.85f);
    // The plays renew at the next UTC midnight.
    const auto now = static_cast<int64_t>(std::floor(utils::now()));
    // The doubled modulo keeps the remainder between 0 and 86399 even for a negative time. At
    // 262800 the remainder is 3600, so 82800 seconds (23 hours) are left; exactly at midnight a
    // full 86400 is shown. The text is made once and does not count down.
    const std::string renew = utils::conversionTime(DAY_SEC - (now % DAY_SEC + DAY_SEC) % DAY_SEC);
    addPanelLabel(bg, Language::getLocalString("DailyBuyStepPanel_0001") + " " + renew, w / 2.f, h - 110.f, 24.f,
                  BOX_COFFEE, "renewLine");
}

void DailyAgainPanel::initClam() {
    addTitlePlate(*this, shadowedTitle(Language::getLocalString("DailyBuyStepPanel_0004")));
    const float w = nodeSize.width;
    std::weak_ptr<DailyAgainPanel> weak = std::static_pointer_cast<DailyAgainPanel>(getSharedPtr());
    m_share = createButton("#dail_again_btn_blue.png", {w * 0.3f, 80.f}, [weak] {
        if (auto self = weak.lock()) self->share();
    }, bg);
    m_share->setName("shareButton");
    // The share button's label has no text of its own: the label factory shows the empty text.
    setButtonText(*m_share, "", {.size = 30.f});
    m_buy = createButton("#dail_again_btn_green.png", {w * 0.7f, 80.f}, [weak] {
        if (auto self = weak.lock()) self->buy();
    }, bg);
    m_buy->setName("buyButton");
    auto item = m_buy->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto diamond = engine::Sprite::create("#coin_diamond.png");
    diamond->setPosition(size.width * 0.2f, size.height / 2.f);
    item->addChild(diamond, 1);
    // This price is only for the label; buy reads the price again when the button is pressed.
    const double price = DailyMissionData::getInstance().getDayPrice();
    setButtonText(*m_buy, Language::getLocalString("DailyBuyStepPanel_0008") + " " + Value::numberToText(price),
                  {.size = 30.f, .shadow = SHADOW_COLOR_GREEN});
}

void DailyAgainPanel::share() {
    openOn(getParent(), SHARE_POPUP);
}

void DailyAgainPanel::buy() {
    auto& user = UserData::getInstance();
    const double price = DailyMissionData::getInstance().getDayPrice();
    // Having exactly the price is enough: 50 diamonds at a price of 50 pass and leave 0. With
    // fewer, a box opens and nothing is sent.
    if (user.getDiamondCoin() < price) {
        openOn(getParent(), Game::current().runState().IsOpenHouseDebug ? "CoinStorePanel" : "UnknownErrorBox");
        return;
    }
    // The parent outlives a scene switch no more than the popup does: a weak handle.
    std::weak_ptr<engine::Node> parent = getParent() ? getParent()->getSharedPtr() : nullptr;
    sendThenStartDig(
        getSharedPtr(), parent,
        [](const Value&, ServerReply ok, ServerReply fail) {
            network::ServerProxy::setDailyBuy(std::move(ok), std::move(fail));
        },
        [price] {
            // The price was copied at the tap, so the amount taken is the amount checked. The
            // balance is read anew, so diamonds won or spent during the request are not
            // overwritten.
            auto& player = UserData::getInstance();
            player.setDiamondCoin(player.getDiamondCoin() - price);
        },
        "DailyAgainPanel");
}

void DailyAgainPanel::onClose() {
    // The callback runs ahead of the base close, so it must not count on the popup being gone yet.
    PopupCallbacks::call(m_closeCallBack);
    NewBox::onClose();
}

}  // namespace app
