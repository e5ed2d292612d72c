/*
 * Shows how many of one flower are lacking and offers two ways to get them, a raffle or a
 * fixed-price purchase. The content is built on the first onEnter(), from the parameters kept by
 * create(). Leaving for the raffle or the store goes through replaceBy(), which carries those
 * parameters along so that the popup can be rebuilt and the shortfall counted afresh. A purchase
 * updates the local data and queues a matching sync command, then closes.
 */
#include "app/garden/popupview/GetMoreFlowerPanel.h"

#include "app/AdministrateFrame.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

std::shared_ptr<GetMoreFlowerPanel> GetMoreFlowerPanel::create(const Value& params) {
    auto panel = std::make_shared<GetMoreFlowerPanel>();
    panel->m_params = params.isTable() ? params : Value::table();
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    return panel;
}

// A target of 12 with 9 owned gives 3. The result is zero or negative once the target is reached,
// which onEnter() tests for.
int GetMoreFlowerPanel::missing() const {
    const Value id(m_params.get("flowerId").asNumber());
    return static_cast<int>(m_params.get("valueTarget").asNumber() - UserData::getInstance().getItemAmount(id));
}

void GetMoreFlowerPanel::onEnter() {
    PopupView::onEnter();  // the content shows at once, only the dim layer fades in
    // Entering again must not add a second set of buttons and labels.
    if (m_built) return;
    m_built = true;
    playLayerAnimation(true);
    auto title = shadowedTitle("GET MORE FLOWERS");
    title.size = 35.f;
    addTitlePlate(*this, title);
    const float w = nodeSize.width, h = nodeSize.height;
    std::weak_ptr<GetMoreFlowerPanel> weak = std::static_pointer_cast<GetMoreFlowerPanel>(getSharedPtr());
    m_raffle = createButton(bg, "#visit_btn_red.png", {w * 0.3f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->raffleFlower();
    }, 5);
    m_raffle->setName("raffleButton");
    setButtonText(*m_raffle, "RAFFLE", {.size = 34.f});
    m_buy = createButton(bg, "#visit_btn_green.png", {w * 0.7f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->buyFlower();
    }, 5);
    m_buy->setName("buyButton");
    setButtonText(*m_buy, "BUY", {.size = 34.f, .shadow = SHADOW_COLOR_GREEN});
    auto item = m_buy->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto coin = engine::Sprite::create("#coin_gold.png");
    coin->setScale(0.7f);
    coin->setPosition(size.width * 0.2f, size.height + 20.f);
    item->addChild(coin, 1);
    // This text is separate from FLOWER_PRICE; the two must be changed together.
    addPanelLabel(item, "500", size.width * 0.5f, size.height + 20.f, 30.f, BOX_COFFEE, "price");

    auto plate = addBoxSprite(bg, "#obj_bg.png", "plate", {w / 2.f, h * 0.55f});
    const engine::Size plateSize = plate->getContentSize();
    addPanelLabel(plate, "STILL NEED", plateSize.width / 2.f, plateSize.height - 30.f, 35.f, BOX_COFFEE, "stillNeed");
    addBoxSprite(plate, "#visit_flower_" + m_params.get("flowerId").asString() + ".png", "flower",
                 {plateSize.width * 0.4f, plateSize.height * 0.4f});
    const int m = missing();
    addPanelLabel(plate, std::to_string(m), plateSize.width * 0.65f, plateSize.height * 0.4f, 45.f, BOX_DARK_RED,
                  "missing");
    // Happens, for example, on return from a raffle that gave enough flowers. The close waits for
    // the next scheduler update so that the popup is not removed while it is still entering.
    if (m <= 0) {
        scheduleOnce([weak](float) {
            if (auto self = weak.lock()) self->onClose();
        }, 0.f, "nothingMissing");
    }
}

void GetMoreFlowerPanel::replaceBy(const char* name, const Value& params) {
    // Built before the transfer, while this popup is still in place. The entry holds the name and
    // the original parameters, so the reopened popup has the same flower and target.
    const Value back = Value::list({Value("GetMoreFlowerPanel"), m_params});
    auto next = transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), name, params);
    if (next) next->closeParams.push(back);
}

void GetMoreFlowerPanel::raffleFlower() { replaceBy(RAFFLE_POPUP, Value::table()); }

void GetMoreFlowerPanel::buyFlower() {
    auto& user = UserData::getInstance();
    // With 500 coins the store opens; with 501 the purchase goes through and leaves 1. The price
    // is flat, however many flowers are missing.
    if (user.getGoldCoin() <= FLOWER_PRICE) {
        Value store = Value::table();
        store.set("name", "gold");
        replaceBy(STORE_POPUP, store);
        return;
    }
    // Read before the local amount changes, as the count would be zero afterwards.
    const int m = missing();
    const int flower = static_cast<int>(m_params.get("flowerId").asNumber());
    // The command carries differences, while the local update below is given the target itself:
    // for 9 owned of 12, it sends +3 and passes 12. USER_COIN_SILVER is the id under which gold
    // coins are charged.
    user.addSyncCommand(SyncCommand::changeItemsCommand({{USER_COIN_SILVER, -FLOWER_PRICE}, {flower, m}}, BUY_REASON));
    user.setGoldCoin(user.getGoldCoin() - FLOWER_PRICE);
    user.updateItemAmount(Value(static_cast<double>(flower)), m_params.get("valueTarget").asNumber());
    onClose();
}

}  // namespace app
