// A diamond purchase sent as "shop/buy" behind the wait overlay, shared by
// the booster shop and the out-of-moves offer. The player's data is not
// touched here: the caller applies the purchase in `bought` (the server has
// then charged it) and leaves everything as it was in `failed`. Under the
// no-server debug switch `bought` runs at once and nothing is sent.
//
// The callbacks run even when the popup that asked has gone meanwhile (the
// server's charge must still reach the player's data), so they hold weak
// handles to any node they touch.
#pragma once

#include <functional>
#include <string>

#include "app/common/ui/ServerRequest.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

struct ShopOrder {
    int serverId = 0;         // the shop row on the server ("json/shop.json")
    int site = 0;             // UserData::getSite()
    int times = 1;            // which purchase of the row this is (the offer's price step)
    bool withRandItem = false;  // sends randItemId 0 as the booster shop does
    bool diamondTrade = false;  // diamonds for silver coins ("shop/buyGold") instead of a shop row
};

class ShopPurchase {
public:
    using Done = std::function<void()>;

    /// Runs `order`: the overlay "TipLoading" is added to `overlayParent` at `overlayZ`, so that
    /// it swallows every touch, and the request blocks the back key until the reply.
    static void run(const ShopOrder& order, const engine::Node::Ptr& overlayParent, int overlayZ, Done bought,
                    Done failed);
    /// Sends `order` with no overlay: "shop/buy" (or "shop/buyGold") with {serverId, site, times,
    /// randItemId}; the reply goes to `ok` or `fail`.
    static void send(const ShopOrder& order, ServerReply ok, ServerReply fail);

    /// The tracker event of a diamond purchase: "buyItemWithDiamond" with 324 and the JSON text
    /// of {item_id, item_category, currency (the price), site}.
    static void logBought(int itemId, const std::string& category, int price, int site);
};

}  // namespace app
