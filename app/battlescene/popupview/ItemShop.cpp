/*
 * Builds the purchase popup for one booster and carries a tap on its buy button through to the
 * player's data. create() reads the id from the params and looks up price, pack size and server
 * id, then build() lays out the box from them. buy() checks the tap and hands the request to
 * ShopPurchase with two callbacks: one books the purchase and closes the shop, the other closes it
 * without booking. Both refresh the running scene before the close, so closeCallBack is called
 * after that refresh.
 */
#include "app/battlescene/popupview/ItemShop.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "app/battlescene/popupview/ShopPurchase.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/PropResUtils.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B COIN{COLOR_COIN.r, COLOR_COIN.g, COLOR_COIN.b, 255};
}  // namespace

// The looked-up fields must be set before build(), which prints m_price and uses m_id for the
// name, picture and description. An id without a price entry gets the price 0.
std::shared_ptr<ItemShop> ItemShop::create(const engine::Value& params) {
    auto shop = std::make_shared<ItemShop>();
    shop->m_params = params;
    shop->m_id = static_cast<int>(params.get("id").asInt());
    shop->m_price = Prop::getCostFromAll(shop->m_id).value_or(0);
    shop->m_pack = Prop::getCntFromAll(shop->m_id);
    shop->m_serverId = Prop::getIdOnServer(shop->m_id);
    shop->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    shop->build();
    return shop;
}

void ItemShop::build() {
    const float centreX = nodeSize.width / 2.f;
    const float centreY = nodeSize.height / 2.f;

    const std::string name = PropResUtils::getPropNameById(m_id);
    utils::LabelParams titleText = shadowedTitle(name);
    // size() counts bytes, not characters: a 10-byte name keeps size 45 and an 11-byte one gets
    // 35, so names in multi-byte scripts shrink after fewer letters.
    titleText.size = name.size() > SHORT_NAME_BYTES ? 35.f : 45.f;
    addTitlePlate(*this, titleText);

    auto frame = addBoxSprite(bg, "#obj_bg.png", "frame", {centreX, centreY + 30.f});
    const engine::Size frameSize = frame->getContentSize();
    addBoxSprite(frame, PropResUtils::getUnlockImgById(m_id) + ".png", "picture",
                 {frameSize.width / 2.f, frameSize.height / 2.f + 30.f});
    addBoxText(frame, {.text = PropResUtils::getPropDescById(m_id).value_or(""),
                       .size = 25.f,
                       .color = BOX_COFFEE,
                       .position = {frameSize.width / 2.f, 60.f},
                       .maxWidth = nodeSize.width * 0.7f,
                       .name = "desc"});

    // The shop owns this button, so the handler holds it weakly; a strong pointer would let the
    // two keep each other alive.
    std::weak_ptr<ItemShop> weak = std::static_pointer_cast<ItemShop>(getSharedPtr());
    m_buy = createButton(bg, "#coinBtn.png", {centreX, 80.f}, [weak] {
        if (auto self = weak.lock()) self->buy();
    }, 10);
    m_buy->setName("buy");
    auto item = m_buy->getMenuItem();
    const engine::Size buttonSize = item->getContentSize();
    utils::LabelParams buyText;
    buyText.text = "BUY";
    buyText.size = 38.f;
    buyText.color = WHITE;
    buyText.shadow_color = SHADOW_COLOR_GREEN;
    buyText.x = buttonSize.width * 0.35f;
    buyText.y = buttonSize.height / 2.f;
    buyText.self = item;
    buyText.z = 2;
    utils::createLabel(buyText)->setName("buyText");
    addBoxSprite(item, "#coin_diamond.png", "diamond", {buttonSize.width * 0.68f, buttonSize.height / 2.f}, 2);
    addPanelLabel(item, std::to_string(m_price), buttonSize.width * 0.85f, buttonSize.height / 2.f, 34.f, COIN,
                  "price");
}

void ItemShop::onEnter() {
    NewBox::onEnter();
    // A node can enter a scene more than once; the flag keeps a second entry from adding another
    // top bar.
    if (m_entered) return;
    m_entered = true;
    auto top = TopBarBox::create({TOP_BAR_ITEM_HP, TOP_BAR_ITEM_DIAMOND}, false);
    top->setName("topBar");
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    top->setPosition(-screen.width / 2.f, -screen.height / 2.f);
    node->addChild(top, 100);
}

void ItemShop::playAnimation() {
    node->setScale(1.f);
    playLayerAnimation(true);
}

void ItemShop::onClose() {
    // Once isClose is set, a repeated close returns here and closeCallBack is not called again.
    if (isClose) return;
    NewBox::onClose();
    PopupCallbacks::call(m_params.get("closeCallBack"));
}

void ItemShop::updateCoin() {
    auto screen = Game::current().runningScreen();
    if (!screen) return;
    // The map UI is tested first, so the level hooks are asked only on a screen without one; a
    // screen with neither is left as it is.
    if (screen->getMapUi()) {
        screen->updateTopBarBox();
    } else if (auto* level = screen->levelSceneHooks()) {
        level->updateBottom();
    }
}

void ItemShop::buy() {
    if (isClose) return;
    auto self = std::static_pointer_cast<ItemShop>(getSharedPtr());
    if (utils::getInternetConnectionStatus()) {
        transferPopup(self, "NetworkWarnning");
        return;
    }
    UserData& user = UserData::getInstance();
    engine::Node::Ptr parent = getParent() ? getParent()->getSharedPtr() : nullptr;
    // Having exactly the price is enough: at a price of 9, 9 diamonds go on to the request and 8
    // open the coin store.
    if (user.getDiamondCoin() < m_price) {
        // Over the shop, which stays open for a second try.
        AdministrateFrame::getInstance()->newBox("CoinStorePanel", parent);
        return;
    }
    // The callbacks work on these copies and on static methods, so booking does not depend on the
    // shop still existing; only the close needs it, through the weak pointer.
    const int id = m_id, price = m_price, pack = m_pack, site = user.getSite();
    std::weak_ptr<ItemShop> weak = self;
    auto closeShop = [weak] {
        updateCoin();
        if (auto shop = weak.lock()) shop->onClose();
    };
    ShopPurchase::run({.serverId = m_serverId, .site = site, .times = 1, .withRandItem = true}, self, OVERLAY_Z,
                      [=] {
                          // Booking comes before closeShop, whose updateCoin() would otherwise
                          // redraw the old amounts.
                          applyPurchase(id, price, pack, site);
                          closeShop();
                      },
                      closeShop);
}

void ItemShop::applyPurchase(int id, int price, int pack, int site) {
    UserData& user = UserData::getInstance();
    user.setDiamondCoinSpent(price);
    ShopPurchase::logBought(id, Prop::getDescribeFromAll(id), price, site);
    velk::SoundPlayer::getInstance()->playEffect("ui_buy");
    // With 50 diamonds, a price of 9, 2 boosters owned and a pack of 3, the player ends with 41
    // diamonds and 5 boosters.
    user.setDiamondCoin(user.getDiamondCoin() - price);
    user.updateItemAmount(engine::Value(id), user.getItemAmount(engine::Value(id)) + pack);
}

}  // namespace app
