// The recovery of store purchases: every purchase has a record in the player's
// save whose status says how far the store, the cloud backend and the game
// server have got, and each start walks the records forward. The in-flight
// digits are written before a request leaves, so a pass meanwhile does not
// start it again; a run cut off in flight resumes that step at the next start.
// No record leaves the table before it is consumed and marked used, so no paid
// purchase is dropped uncredited.
#include <set>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/network/BoundedJson.h"
#include "app/network/OnlineSession.h"
#include "app/network/PurchaseStatus.h"
#include "app/network/ServerManager.h"
#include "app/network/ServerProxy.h"
#include "app/seams/GameServer.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/Log.h"
#include "velk/GameTracker.h"
#include "velk/VelkDevice.h"

namespace app::network {

using engine::Value;
namespace status = purchase;

namespace {

constexpr double CODE_CREDITED_BEFORE = 40001;  // the game server credited this order already
constexpr int UNSIGNED_STARTS_KEPT = 3;         // starts a record that cannot be consumed stays in the table
constexpr size_t MAX_BACKEND_ORDERS = 100;      // orders looked up from one backend list

// A save without a purchase table reads as an empty one, so callers can loop and write without
// testing for it.
Value purchaseTable() {
    const Value& table = UserData::getInstance().getPurchaseData();
    return table.isTable() ? table : Value::table();
}

// A copy: the table changes under every write.
Value recordOf(const std::string& purchaseId) { return UserData::getInstance().getPurchaseData().get(purchaseId); }

int statusOf(const Value& record) { return static_cast<int>(record.get("status").asNumber()); }

// The ids are copied out first because the loops that use them erase or rewrite records of the
// table while they run.
std::vector<std::string> purchaseIds(const Value& table) {
    std::vector<std::string> ids;
    for (const auto& [id, record] : table.textMembers()) ids.push_back(id);
    return ids;
}

// Moves one half of the status. The info holds only the id, so every other field of the record
// stays as it was; the value itself tells compose whether the store half or the backend half is
// meant.
void setDigit(const std::string& purchaseId, int value) {
    Value info = Value::table();
    info.set("purchaseId", purchaseId);
    ServerManager::changePurchaseData(info, value);
}

// The store's signature decides whether a purchase can be consumed: a record without one is passed
// over by the consumption steps and counted at each start by resumeEarlierRun.
bool hasSignature(const Value& record) { return !record.get("signature").asString().empty(); }

// The part after the last dot is the key of json/goldShop.json and the serverId of the credit
// request: "a.b.pack3" gives "pack3", and an id without a dot is used whole.
std::string shopKeyOf(const std::string& productId) {
    auto dot = productId.rfind('.');
    return dot == std::string::npos ? productId : productId.substr(dot + 1);
}

void track(const std::string& name, const Value& members, double number) {
    velk::GameTracker::logFirebaseEvent(name, members.toJsonText(), number);
}

// The content type tells the two outcomes apart: 1 for a package credited by this request, 2 for
// an order the game server had credited earlier.
void trackCredited(const Value& record, int contentType) {
    Value members = Value::table();
    members.set("content_type", contentType);
    members.set("item_id", record.get("purchaseId"));
    members.set("content_id", record.get("productId"));
    members.set("site", UserData::getInstance().getSite());
    track("in_app_purchase_diamond", members, 306);
}

// Without a running scene there is nothing to attach the box to, and the receipt is skipped; the
// credit does not depend on it.
void showReceipt(const std::string& productId) {
    engine::Node::Ptr scene = engine::Director::getInstance()->getRunningScene();
    if (scene) AdministrateFrame::getInstance()->newBox("TradeBox", scene, Value::list({productId, "diamond", true}));
}

Reply receiptFor(const std::string& productId) {
    return [productId](const Value&) { showReceipt(productId); };
}

// An optional callback that was left empty becomes one that does nothing, so the later steps can
// call it without testing; calling an empty function object would throw.
Reply orNothing(Reply reply) {
    return reply ? std::move(reply) : [](const Value&) {};
}

// The store answers on a later step; an answer after its game ended is dropped.
std::weak_ptr<void> sessionAlive() { return Game::current().online().alive.handle(); }

// A purchase on the kept list must not enter the table again. The store can still report it as
// unconsumed, and without this test each start would add it as new. The list counts from 1.
bool isKept(const std::string& purchaseId) {
    const Value& kept = UserData::getInstance().getKeptPurchases();
    for (size_t i = 1; i <= kept.length(); ++i)
        if (kept.get(static_cast<double>(i)).get("purchaseId").asString() == purchaseId) return true;
    return false;
}

// Once per run, before the first pass: a step cut off in flight by an earlier run goes back
// one digit so that it runs again, and a record that the store cannot consume (no signature)
// waits a few starts with an error log, then moves to the kept list of the player record.
void resumeEarlierRun() {
    UserData& user = UserData::getInstance();
    Value table = purchaseTable();
    Value kept = user.getKeptPurchases().isTable() ? user.getKeptPurchases() : Value::array();
    bool keptChanged = false;
    for (const std::string& id : purchaseIds(table)) {
        Value record = table.get(id);
        // The step back comes before the test below, so a record that was cut off while the store
        // consumed it is also judged by the state it resumes from.
        record.set("status", status::resumed(statusOf(record)));
        if (statusOf(record) == 100 + status::MARKED_USED && !hasSignature(record)) {
            int starts = static_cast<int>(record.get("unsignedStarts").asNumber()) + 1;
            engine::logError("purchase ", id, " is credited and marked used, but the store cannot consume it: no signature");
            ServerProxy::logUserPayErr(record);
            // With a limit of 3, the first start stores 1, the second stores 2, and the third
            // counts 3 and moves the record to the kept list. The counter is dropped there because
            // it only matters while the record waits in the table.
            if (starts >= UNSIGNED_STARTS_KEPT) {
                record.erase("unsignedStarts");
                kept.push(record);
                table.erase(id);
                keptChanged = true;
                continue;
            }
            record.set("unsignedStarts", starts);
        }
        table.set(id, record);
    }
    // The kept list is written before the table that has lost those records, so at no moment is a
    // record absent from both.
    if (keptChanged) user.setKeptPurchases(kept);
    user.setPurchaseData(table);
}

// Adds the store's unconsumed purchases that the table lacks, at "to consume, to verify".
void addStorePurchases(const Value& storeList) {
    std::set<std::string> seen;
    for (size_t i = 1; i <= storeList.length(); ++i) {
        const Value& storeRecord = storeList.get(static_cast<double>(i));
        const Value& signatureData = storeRecord.get("signatureData");
        const std::string payload = signatureData.get("developerPayload").asString();
        // The developer payload carries the purchase id. An entry without one cannot be tied to an
        // order, and a repeated id counts once, by its first entry.
        if (payload.empty() || !seen.insert(payload).second || isKept(payload)) continue;
        const Value known = recordOf(payload);
        // A record the table holds keeps its progress, unless the store is the first to say it was paid.
        if (known.isTable() && statusOf(known) != status::CREATED) continue;
        Value info = storeRecord;
        info.set("purchaseId", payload);
        info.set("productId", signatureData.get("productId"));
        if (known.isTable()) info.erase("status");
        // Both halves are written in one call, so the next pass can start the store consumption
        // and the backend verification of the same purchase.
        ServerManager::changePurchaseData(info, status::STORE_TO_CONSUME + status::PAID);
    }
}

}  // namespace

// Merges `info` into the record of its purchase id and rewrites the whole table. An id that the
// table lacks starts a new record, so a caller that only moves a digit must know that the purchase
// is still there. An empty id changes nothing.
void ServerManager::changePurchaseData(const Value& info, double value) {
    const std::string purchaseId = info.get("purchaseId").asString();
    if (purchaseId.empty()) return;
    UserData& user = UserData::getInstance();
    Value table = purchaseTable();
    const int written = static_cast<int>(value);
    // The finished value on its own removes the record whatever its state; deletePurchaseId relies
    // on this.
    if (written == status::FINISHED) {
        table.erase(purchaseId);
        user.setPurchaseData(table);
        return;
    }
    Value record = table.get(purchaseId).isTable() ? table.get(purchaseId) : Value::table();
    // Kept optional so that compose can tell a record without a status from one whose status is a
    // number.
    std::optional<int> current;
    if (auto n = record.get("status").toNumber()) current = static_cast<int>(*n);
    const int composed = status::compose(current, written);
    record.set("status", composed);
    // Only these fields reach the save; other members of a store or backend reply, such as its
    // code, are left out. A field that `info` lacks keeps its earlier value.
    for (const char* field : {"purchaseId", "productId", "orderId", "receiptId", "verifyEnvironment", "itemType",
                              "signatureData", "signature", "acName"})
        if (info.has(field)) record.set(field, info.get(field));
    // The normal end of a record: whichever half finishes last makes the composed status FINISHED
    // and removes it, so the store's and the backend's answers may come in either order.
    if (composed == status::FINISHED) table.erase(purchaseId);
    else table.set(purchaseId, std::move(record));
    user.setPurchaseData(table);
}

std::string ServerManager::deletePurchaseId(const std::string& purchaseId) {
    Value info = Value::table();
    info.set("purchaseId", purchaseId);
    changePurchaseData(info, status::FINISHED);
    return purchaseId;
}

void ServerManager::IsGetUnconsumePurchase() {
    GameRunState& state = gameState();
    if (state.IsUnconsumePurchase) {
        velk::VelkDevice::checkUnconsumePurchase();
        return;
    }
    // Set before the recovery starts, so a second entry to the title scene while answers are
    // pending does not run resumeEarlierRun again and set back steps that are truly in flight.
    state.IsUnconsumePurchase = true;
    getUnconsumePurchase();
}

// The order matters. Cut-off steps are set back first, since a pass skips in-flight digits; the
// store's list comes next, because its records carry the signature; the backend's list is last and
// adds only what is still unknown.
void ServerManager::getUnconsumePurchase() {
    resumeEarlierRun();
    velk::VelkDevice::getUnconsumePurchase([alive = sessionAlive()](int code, const std::string& text) {
        if (alive.expired()) return;
        if (code != 0 && text.size() >= 10) {
            auto list = decodeBoundedJson(text);
            if (list && list->isTable()) addStorePurchases(*list);
            else engine::logError("the store's list of unconsumed purchases is unreadable; the table is kept");
        }
        // Runs whatever the store answered, so a missing or unreadable list does not hold up the
        // records already in the table.
        handlePurchaseData();
        getServerUnconsumeList();
    });
}

void ServerManager::getServerUnconsumeList() {
    getPurchaseIdList(
        [](const Value& reply) {
            const Value& list = reply.get("purchaseList");
            // At most 100 orders are looked up, since each one costs a request of its own: a list
            // of 130 leaves 30. Orders that get marked used leave the backend's list, which makes
            // room for others at a later start.
            const size_t count = std::min(list.length(), MAX_BACKEND_ORDERS);
            for (size_t i = 1; i <= count; ++i) {
                const std::string purchaseId = list.get(static_cast<double>(i)).asString();
                // A record already in the table knows more than the backend's list, such as its
                // store half and signature, so it is not overwritten.
                if (purchaseId.empty() || recordOf(purchaseId).isTable() || isKept(purchaseId))
                    continue;
                getPurchaseInfo(
                    purchaseId,
                    [purchaseId](const Value& info) {
                        const Value& order = info.get("orderInfo");
                        // The answer must name the order that was asked for; otherwise the product
                        // of another order would be credited under this id.
                        if (order.get("purchaseId").asString() != purchaseId) {
                            engine::logError("the backend's order info does not name order ", purchaseId);
                            return;
                        }
                        if (recordOf(purchaseId).isTable()) return;  // the store listed it meanwhile
                        Value record = Value::table();
                        record.set("productId", order.get("product_id"));
                        record.set("purchaseId", purchaseId);
                        // The backend lists orders that are verified but not marked used, so only
                        // the credit and the used-mark remain. The store half is written as
                        // consumed because this reply brings no signature to consume with.
                        changePurchaseData(record, status::STORE_CONSUMED + status::VERIFIED);
                        handlePurchaseData();
                    },
                    [purchaseId](const Value& failure) {
                        engine::logInfo("order info of ", purchaseId, " failed: ", failure.toJsonText());
                    });
            }
        },
        [](const Value& failure) { engine::logInfo("the backend's unused orders failed: ", failure.toJsonText()); });
}

// Starts at most one store step and one backend step for each record; the callbacks carry the
// chain on from there. In-flight digits match no case, so the pass may be repeated while requests
// are pending.
void ServerManager::handlePurchaseData() {
    for (const std::string& id : purchaseIds(purchaseTable())) {
        if (status::storeDigit(statusOf(recordOf(id))) == 1) consumeChannelPurchaesId(id);
        // Read again, because the consumption just started may have changed the status.
        const Value record = recordOf(id);
        if (!record.isTable()) continue;
        switch (status::backendDigit(statusOf(record))) {
            // The package was credited before the mark failed, so only the mark is repeated, with
            // no second credit and no receipt.
            case status::MARK_AGAIN: consumeBrisqPurchaesId(id); break;
            case status::VERIFIED:
                addPurchaseItem(id, receiptFor(record.get("productId").asString()));
                break;
            case status::PAID: checkPurchaseData(record, receiptFor(record.get("productId").asString())); break;
            default: break;  // in flight, not paid, or done on the backend
        }
    }
}

// Verifies with the backend and then goes straight on to the credit. `ok` and `fail` are handed
// along, so after a successful verification the caller hears the result of the credit.
void ServerManager::checkPurchaseData(const Value& record, Reply ok, Reply fail) {
    ok = orNothing(std::move(ok));
    fail = orNothing(std::move(fail));
    const std::string purchaseId = record.get("purchaseId").asString();
    setDigit(purchaseId, status::VERIFYING);
    auto verified = [purchaseId, ok, fail](const Value&) {
        setDigit(purchaseId, status::VERIFIED);
        addPurchaseItem(purchaseId, ok, fail);
    };
    checkPurchaseId(record.get("purchaseId"), verified, [purchaseId, verified, fail](const Value& failure) {
        // An order verified before counts as verified. This is the case of a run that ended after
        // the backend had verified but before the answer was stored; as a failure it would never
        // reach the credit.
        if (failure.get("code").asNumber() == CODE_ALREADY_VERIFIED) {
            verified(failure);
            return;
        }
        ServerProxy::logUserPayErr(failure);
        // Back to paid, so a later pass verifies again.
        setDigit(purchaseId, status::PAID);
        fail(failure);
    });
}

// Reads the record afresh; if it has left the table, nothing is sent and neither callback is
// called.
void ServerManager::addPurchaseItem(const std::string& purchaseId, Reply ok, Reply fail) {
    const Value record = recordOf(purchaseId);
    if (record.isTable()) addProductItem(record, std::move(ok), std::move(fail));
}

void ServerManager::addProductItem(const Value& record, Reply ok, Reply fail) {
    ok = orNothing(std::move(ok));
    fail = orNothing(std::move(fail));
    const std::string purchaseId = record.get("purchaseId").asString();
    const std::string shopKey = shopKeyOf(record.get("productId").asString());
    setDigit(purchaseId, status::CREDITING);
    auto onResult = [record, purchaseId, shopKey, ok, fail](const Value& reply) {
        const Value& data = reply.get("data");
        // Two tests: `success` on the reply itself, and the code inside `data`, compared as the
        // text "1".
        if (reply.get("success").asBool() && data.get("code").asString() == "1") {
            // The package is added before the status says credited, so a record marked credited
            // has its items with the player; the used-mark follows only then.
            handlePurchaseInfo(data.get("package"), shopKey);
            setDigit(purchaseId, status::CREDITED);
            consumeBrisqPurchaesId(purchaseId);
            trackCredited(record, 1);
            ok(reply);
            return;
        }
        // The game server credited this order earlier, so no package is added here, but the order
        // still has to be marked used. The caller gets `fail`, so no receipt is shown.
        if (data.get("code").asNumber() == CODE_CREDITED_BEFORE) {
            setDigit(purchaseId, status::CREDITED);
            consumeBrisqPurchaesId(purchaseId);
            trackCredited(record, 2);
        } else {
            // Any other failure returns to verified, and a later pass asks for the credit again
            // without a new verification.
            setDigit(purchaseId, status::VERIFIED);
        }
        ServerProxy::logUserPayErr(reply);
        fail(reply);
    };
    Game* game = Game::currentIfAlive();
    GameServer* server = game ? game->gameServer() : nullptr;
    if (!server) {
        // Goes through the same handler as a refused request, so the digit does not stay at
        // crediting.
        onResult(ServerProxy::failureRecord(-1, "no game server"));
        return;
    }
    Value request = Value::table();
    request.set("serverId", shopKey);
    request.set("info", record.toJsonText());
    request.set("activityName", "");
    server->buyDiamond(request, onResult);
}

void ServerManager::handlePurchaseInfo(const Value& package, const std::string& shopKey) {
    if (!package.isTable()) return;
    UserData& user = UserData::getInstance();
    user.addDiamondCoin(package.get("gold").asNumber(0));
    auto addItem = [&user](double itemId, const Value& amount) {
        // The two currencies add what they are given; the other items take a count.
        if (itemId == USER_COIN_GOLD || itemId == USER_COIN_SILVER) user.updateItemAmount(itemId, amount.asNumber());
        else user.updateItemAmount(itemId, user.getItemAmount(itemId) + amount.asNumber());
    };
    // Item ids may arrive as text keys or as number keys. A text that is no number is skipped,
    // which keeps "gold", added above, from counting as an item. An item held 5 times with an
    // amount of 3 is written as 8.
    for (const auto& [key, amount] : package.textMembers())
        if (auto itemId = Value::textToNumber(key)) addItem(*itemId, amount);
    for (const auto& [key, amount] : package.numberMembers()) addItem(key, amount);
    if (shopKey.empty()) return;
    // The price comes from the local shop table. If the file, the key or a positive price is
    // missing, the last paid price stays as it was; the items are already added by then.
    auto shop = utils::json2lua("json/goldShop.json");
    if (!shop || !shop->is_object() || !shop->contains(shopKey)) return;
    const Value entry = Value::fromJson((*shop)[shopKey]);
    const double price = entry.get("money").asNumber();
    if (price > 0) user.updateLastPaidPrice(price);
}

void ServerManager::consumeBrisqPurchaesId(const std::string& purchaseId) {
    setDigit(purchaseId, status::MARKING);
    consumePurchaseId(
        purchaseId, [purchaseId](const Value&) { setDigit(purchaseId, status::MARKED_USED); },
        [purchaseId](const Value& failure) {
            // An order marked before counts as done, which covers a mark whose answer was lost.
            // Any other failure sets MARK_AGAIN, which the next pass picks up.
            const bool usedBefore = failure.get("code").asNumber() == CODE_ALREADY_USED;
            engine::logInfo("used-mark of ", purchaseId, usedBefore ? ": marked before" : ": failed");
            setDigit(purchaseId, usedBefore ? status::MARKED_USED : status::MARK_AGAIN);
        });
}

// One store consumption runs at a time, guarded by purchaseConsuming. A call during another one
// leaves the digit as it is, so checkConsumePurchase still finds the record later.
void ServerManager::consumeChannelPurchaesId(const std::string& purchaseId) {
    if (gameState().purchaseConsuming) return;  // the chain of checkConsumePurchase takes it in turn
    const Value record = recordOf(purchaseId);
    if (!hasSignature(record)) return;
    setDigit(purchaseId, status::STORE_CONSUMING);
    gameState().purchaseConsuming = true;
    velk::VelkDevice::consumePurchase(record.toJsonText(), [purchaseId, alive = sessionAlive()](
                                                               int code, const std::string& message) {
        if (alive.expired()) return;
        // Cleared before checkConsumePurchase runs; otherwise the next consumption would return at
        // its first line and the chain would stop.
        gameState().purchaseConsuming = false;
        // Codes 0 and 8 both complete the store half. Any other code leaves the record at
        // consuming, which the chain does not pick, so a failing purchase is not retried in a
        // loop; the next start sets it back.
        if (code == 0 || code == 8) setDigit(purchaseId, status::STORE_CONSUMED);
        else engine::logInfo("store consumption of ", purchaseId, " answered ", code, ": ", message);
        checkConsumePurchase();
        Value members = Value::table();
        members.set("item_id", purchaseId);
        members.set("code", code);
        members.set("message", message);
        track("ConsumePurchaseChannel", members, 305);
    });
}

void ServerManager::checkConsumePurchase() {
    const Value table = purchaseTable();
    for (const auto& [id, record] : table.textMembers()) {
        // A record the store cannot consume (no signature) would end the chain here.
        if (status::storeDigit(statusOf(record)) != 1 || !hasSignature(record)) continue;
        // Only the first waiting record is started. Its answer calls this method again, so the
        // records are consumed one after another until none is left.
        consumeChannelPurchaesId(id);
        return;
    }
}

void ServerManager::payProduct(const std::string& productId, const std::string& purchaseId,
                               std::function<void(int code, const std::string& message)> done) {
    velk::VelkDevice::payProduct(productId, purchaseId, std::move(done));
}

// Creates the order at the backend, records it, asks the store to pay, then consumes and verifies.
// `ok` is called only after the credit, not after the payment.
void ServerManager::startPayProduct(const Value& product, Reply ok, Reply fail) {
    ok = orNothing(std::move(ok));
    const std::string productId = product.get("id").asString();
    auto created = [product, productId, ok, fail](const Value& reply) {
        const std::string purchaseId = reply.get("purchaseId").asString();
        if (purchaseId.empty()) {
            ServerProxy::logUserPayErr(reply);
            if (fail) fail(ServerProxy::failureRecord(-3, "PayMsg_0001"));
            return;
        }
        Value order = reply;
        order.set("productId", productId);
        // Recorded before the store is asked, so a payment whose answer is lost still has its
        // record; addStorePurchases moves it on when the store lists it as paid.
        changePurchaseData(order, status::CREATED);
        payProduct(productId, purchaseId, [product, productId, purchaseId, ok, fail, alive = sessionAlive()](
                                              int code, const std::string& message) {
            if (alive.expired()) return;
            // For a payment, 1 is the success code, unlike the 0 and 8 of a consumption.
            if (code == 1) {
                auto storeRecord = decodeBoundedJson(message);
                // The payment counts even if the store's text does not decode. The record then
                // gains no signature, so its consumption is skipped while verification and credit
                // go on.
                Value info = storeRecord && storeRecord->isTable() ? *storeRecord : Value::table();
                info.set("purchaseId", purchaseId);
                changePurchaseData(info, status::STORE_TO_CONSUME);
                consumeChannelPurchaesId(purchaseId);
                setDigit(purchaseId, status::PAID);
                // Read again, so that the verification gets the record with the store's fields
                // merged in.
                checkPurchaseData(recordOf(purchaseId), ok, fail);
                Value members = Value::table();
                members.set("content_type", "diamond");
                members.set("item_id", productId);
                members.set("currency", product.get("money"));
                members.set("content_count", product.get("package").get("gold"));
                members.set("site", UserData::getInstance().getSite());
                track("add_payment_info", members, 304);
                return;
            }
            Value failure = Value::table();
            failure.set("code", code);
            failure.set("message", message);
            ServerProxy::logUserPayErr(failure);
            if (fail) fail(failure);
            // Nothing was paid, so the record is dropped at once. The backend is asked to cancel
            // the order too, and a failure of that is only logged.
            deletePurchaseId(purchaseId);
            canclePurchaseId(
                purchaseId, [purchaseId](const Value&) { engine::logInfo("order ", purchaseId, " cancelled"); },
                [purchaseId](const Value& why) {
                    engine::logInfo("cancelling order ", purchaseId, " failed: ", why.toJsonText());
                });
        });
    };
    createPurchaseId(product, created, [fail](const Value& failure) {
        ServerProxy::logUserPayErr(failure);
        if (!fail) return;
        // The failure is nil when the reply did not decode, so a table is made to hold the
        // message. Otherwise a copy keeps the other members and only the message is replaced.
        Value shown = failure.isTable() ? failure : Value::table();
        shown.set("message", "PayMsg_0001");
        fail(shown);
    });
}

}  // namespace app::network
