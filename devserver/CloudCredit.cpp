/*
 * Turns a paid cloud order into currency and items for a player. The checks go from the request
 * and the shop entry to an earlier credit, the order's state and owner, and its product; each
 * returns its refusal before anything is granted. The order's owner is compared with the uuid in
 * the request envelope, while the goods go to uid.
 */
#include "devserver/CloudCredit.h"

namespace devserver {

using engine::Value;

namespace {

constexpr double DIAMOND_ITEM = 1279;
constexpr double GOLD_ITEM = 1280;

CommandResult refusal(double code, const std::string& message) { return CommandResult{code, message, Value::table()}; }

}  // namespace

CommandResult creditDiamondPackage(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string shopKey = action.get(2).asString();
    const Value& info = action.get(3);
    const std::string orderId = info.get("order_id").asString();
    if (!context.cloud || !context.diamondShop || orderId.empty()) return refusal(CODE_BAD_ARGUMENTS, "order id missing");
    const Value& entry = context.diamondShop->get(shopKey);
    if (!entry.isTable()) return refusal(CODE_UNKNOWN_PACKAGE, "unknown package");
    if (context.cloud->isCredited(orderId)) return refusal(CODE_CREDITED_BEFORE, "credited before");
    auto order = context.cloud->order(orderId);
    // Used counts as paid too, so marking an order used before asking for the credit does not
    // forfeit it.
    const bool paid = order && (order->state == CloudOrder::State::Verified || order->state == CloudOrder::State::Used);
    // `paid` is false for a missing order, which keeps order->uuid from being read then.
    if (!paid || order->uuid != context.envelope.get("uuid").asString())
        return refusal(CODE_ORDER_NOT_PAID, "no paid order");
    if (order->productId != entry.get("id").asString()) return refusal(CODE_PACKAGE_MISMATCH, "another package");

    const Value& package = entry.get("package");
    context.store.addToUser(uid, "gold_coin", package.get("gold").asNumber());
    for (const auto& [key, amount] : package.textMembers()) {
        // Skips text keys that are no number, such as "gold", which was added above.
        auto item = Value::textToNumber(key);
        if (!item) continue;
        // The currencies are counters of the user; every other id an item.
        if (*item == DIAMOND_ITEM) context.store.addToUser(uid, "gold_coin", amount.asNumber());
        else if (*item == GOLD_ITEM) context.store.addToUser(uid, "silver_coin", amount.asNumber());
        else context.store.addItem(uid, *item, amount.asNumber());
    }
    if (!context.cloud->addCredit(orderId, uid, context.now)) return refusal(CODE_BAD_ARGUMENTS, "not stored");
    CommandResult result;
    result.data.set("package", package);
    return result;
}

}  // namespace devserver
