/*
 * Serves three counters with one class: the kind given to create picks the value, the icon and the
 * panel a tap opens. The value text is read once at creation, and nothing in this file refreshes
 * the label afterwards.
 */
#include "app/common/ui/CurrencyBar.h"

#include <map>

#include "app/common/ui/GardenQueries.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

// Diamonds and gold go through formatNumT, while stars are printed as a plain whole number.
std::string CurrencyBar::valueText(Kind kind) {
    switch (kind) {
        case Kind::Diamond: return utils::formatNumT(UserData::getInstance().getDiamondCoin());
        case Kind::Gold: return utils::formatNumT(UserData::getInstance().getGoldCoin());
        case Kind::Star: return std::to_string(spendableStars());
    }
    // Reached only by a value outside the enum.
    return "";
}

std::shared_ptr<CurrencyBar> CurrencyBar::create(Kind kind) {
    auto item = std::make_shared<CurrencyBar>();
    item->kind = kind;
    item->initBar("#coin_bgbar.png");
    auto menuItem = item->getMenuItem();
    const engine::Size size = menuItem->getContentSize();

    auto label = utils::labelParams(valueText(kind), 30.f, TEXT_BROWN,
                                    {0.65f * size.width, 0.5f * size.height - 2.f}, menuItem);
    label.additionalKerning = 1.f;
    item->valueLabel = utils::createLabel(label);

    // at() throws for a kind that has no entry, so a new kind needs an icon here as well as a case
    // in both switches.
    static const std::map<Kind, const char*> icons = {
        {Kind::Diamond, "#coin_diamond.png"}, {Kind::Gold, "#coin_gold.png"}, {Kind::Star, "#coin_star.png"}};
    item->icon = engine::Sprite::create(icons.at(kind));
    item->icon->setPosition(35.f, size.height / 2.f);
    menuItem->addChild(item->icon);

    item->spAdd = engine::Sprite::create("#res_add.png");
    item->spAdd->setPosition(size.width + 5.f, size.height / 2.f);
    menuItem->addChild(item->spAdd);
    return item;
}

void CurrencyBar::onTap() {
    switch (kind) {
        case Kind::Diamond:
            // The store opens only when the running scene has a HUD; otherwise the tap does
            // nothing.
            if (runningMapUiNode()) openOnHud("CoinStorePanel");
            break;
        case Kind::Gold:
            if (runningMapUiNode()) {
                // The table marks the gold request; the diamond case opens the same panel without
                // parameters.
                engine::Value params = engine::Value::table();
                params.set("name", "gold");
                openOnHud("CoinStorePanel", params);
            }
            break;
        case Kind::Star:
            openOnHud("app.garden.popupview.GardenStarPanel");
            break;
    }
}

}  // namespace app
