/*
 * Turns a shop order into a server request and reports the outcome through two callbacks. The run
 * function wraps send in a TradeItem and queues it on a loading overlay, and the overlay's reply
 * ends in bought or failed. Calling send directly skips the overlay, and logBought is a separate
 * step that neither of them performs.
 */
#include "app/battlescene/popupview/ShopPurchase.h"

#include <nlohmann/json.hpp>

#include "app/common/ui/TipLoading.h"
#include "app/config/config.h"
#include "app/network/ServerProxy.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "velk/GameTracker.h"

namespace app {

void ShopPurchase::run(const ShopOrder& order, const engine::Node::Ptr& overlayParent, int overlayZ, Done bought,
                       Done failed) {
    if (gameState().IsNoServerDebug) {
        if (bought) bought();
        return;
    }
    TradeItem request;
    // The order is captured by value, because the request may be sent after run has returned and
    // the caller's order is gone.
    request.func = [order](const engine::Value&, ServerReply ok, ServerReply fail) {
        send(order, std::move(ok), std::move(fail));
    };
    request.successCallback = [bought](const engine::Value&) {
        if (bought) bought();
    };
    request.failCallback = [failed, serverId = order.serverId](const engine::Value& reply) {
        engine::logWarning("shop/buy of ", serverId, " failed: ", reply.toJsonText());
        if (failed) failed();
    };
    auto overlay = TipLoading::create();
    if (overlayParent) overlayParent->addChild(overlay, overlayZ);
    overlay->queueTradeBegin({std::move(request)});
}

void ShopPurchase::send(const ShopOrder& order, ServerReply ok, ServerReply fail) {
    engine::Value record = engine::Value::table();
    record.set("serverId", order.serverId);
    record.set("site", order.site);
    record.set("times", order.times);
    // Left out of the record altogether when the flag is off, which differs from sending 0.
    if (order.withRandItem) record.set("randItemId", 0);
    // The flag picks only the server call; the record is built the same way for both.
    if (order.diamondTrade)
        network::ServerProxy::buyGold(record, std::move(ok), std::move(fail));
    else
        network::ServerProxy::buyItem(record, std::move(ok), std::move(fail));
}

void ShopPurchase::logBought(int itemId, const std::string& category, int price, int site) {
    const nlohmann::json event = {
        {"item_category", category}, {"item_id", itemId}, {"currency", price}, {"site", site}};
    velk::GameTracker::logFirebaseEvent("buyItemWithDiamond", engine::dumpJson(event), 324);
}

}  // namespace app
