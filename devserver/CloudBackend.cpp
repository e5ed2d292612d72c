/*
 * Answers one cloud command at a time. CloudBackend::answer finds the command in a fixed table,
 * resolves the access token to an account where the entry asks for one, and hands the handler a
 * Request. A handler that takes parameters checks them before it changes the CloudStore, then
 * returns a table with a code, a message and its own fields; a refusal is a reply like any other.
 * Orders go from Created or Cancelled to Verified through verify, and on to Used through markUsed.
 * The backend keeps only its options and the store reference, so all lasting state is in the
 * store.
 */
#include "devserver/CloudBackend.h"

#include <functional>
#include <map>

#include "app/network/BoundedJson.h"
#include "velk/StandInStore.h"
#include "velk/StrelToken.h"

namespace devserver {

using engine::Value;
using State = CloudOrder::State;

namespace {

constexpr size_t MAX_TEXT = 256;
constexpr size_t MAX_URL = 1024;
// Caps the id lists a caller may send as well as the page size of boardList.
constexpr size_t MAX_LIST = 100;
// Larger than MAX_TEXT because the purchase data of verifyGoogle is a whole JSON document.
constexpr size_t MAX_STORE_DATA = 8 * 1024;

// What one handler call works on. Everything but the time is a reference or pointer into the frame
// of answer() or into the backend, so a handler must not keep it after it returns. The account is
// a copy read before the handler ran: a change written to the store does not show in it.
struct Request {
    CloudStore& store;
    const CloudOptions& options;
    const Value& data;
    const Value& param;
    const CloudAccount* account;  // nullptr for the commands that need none
    int64_t now;
};

using Handler = std::function<Value(const Request&)>;

// Handlers add their fields to this same table, beside code and message, so a field of either name
// would overwrite them.
Value reply(double code, const std::string& message = "ok") {
    Value r = Value::table();
    r.set("code", code);
    r.set("message", message);
    return r;
}

Value done() { return reply(CLOUD_DONE); }

// The limit counts bytes, not characters: a name of three-byte UTF-8 characters may have 85 of
// them, 255 bytes. Empty text passes, so a caller that needs content checks for it itself.
bool isShortText(const Value& v, size_t max = MAX_TEXT) { return v.isString() && v.textView().size() <= max; }

// A plain id: 1..MAX_TEXT characters of letters, digits and ".-_:".
bool isId(const Value& v) {
    if (!v.isString() || v.textView().empty() || v.textView().size() > MAX_TEXT) return false;
    // The cast is needed because std::isalnum is undefined for negative values, which bytes above
    // 127 become where char is signed.
    for (char c : v.textView())
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':'))
            return false;
    return true;
}

bool isAvatarUrl(const Value& v) {
    if (!isShortText(v, MAX_URL)) return false;
    const std::string_view url = v.textView();
    return url.empty() || url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// A list of 0..MAX_LIST ids, or nothing.
std::optional<std::vector<std::string>> idList(const Value& v) {
    // The loop below walks 1 to length(), so a table whose size() differs has members it would
    // pass over; such a table is refused instead. An empty table is a valid empty list, which
    // callers must tell apart from nullopt.
    if (!v.isTable() || v.length() != v.size() || v.length() > MAX_LIST) return std::nullopt;
    std::vector<std::string> ids;
    for (size_t i = 1; i <= v.length(); ++i) {
        const Value& id = v.get(static_cast<double>(i));
        // One bad id refuses the whole list, so callers never work on part of a request.
        if (!isId(id)) return std::nullopt;
        ids.push_back(id.asString());
    }
    return ids;
}

// The token is a member of data itself, beside param. It is checked against one open id at a time,
// so a caller with several must ask for each.
bool provesOpenId(const Request& r, const std::string& openId) {
    return velk::isStrelTokenOf(r.data.get("sdk_token").asString(), openId, r.options.sdkTokenKey);
}

// The caller's order named by the first parameter; nothing for an order of another account.
std::optional<CloudOrder> callersOrder(const Request& r) {
    // A malformed id, an unknown order and another account's order all give the same nothing, so
    // the reply does not tell whether a foreign order exists. Reads r.account, so only commands
    // that need an account may call it.
    if (!isId(r.param.get(1))) return std::nullopt;
    auto order = r.store.order(r.param.get(1).asString());
    if (!order || order->uuid != r.account->uuid) return std::nullopt;
    return order;
}

// Runs without an account. It does not search for an earlier account of the device: registering
// the same device id twice makes two accounts, each with its own token.
Value registration(const Request& r) {
    const Value& deviceId = r.param.get(1);
    if (!isShortText(deviceId) || deviceId.textView().empty()) return reply(CLOUD_NO_DEVICE_ID, "device id missing");
    auto account = r.store.addAccount(deviceId.asString(), r.now);
    if (!account) return reply(CLOUD_BAD_ARGUMENTS, "cannot register");
    Value out = done();
    out.set("uuid", account->uuid);
    // A double holds whole numbers exactly up to 2^53, far above ids that count up from 100001.
    out.set("customerId", static_cast<double>(account->customerId));
    out.set("token", account->token);
    return out;
}

// Binds a proved open id to the caller's account. The checks come before the first write, so a
// refused request changes nothing.
Value bindOpenId(const Request& r) {
    const Value& openId = r.param.get(1);
    const Value& name = r.param.get(2);
    const Value& avatar = r.param.get(3);
    if (!isId(openId) || !(name.isNil() || isShortText(name)) || !(avatar.isNil() || isAvatarUrl(avatar)))
        return reply(CLOUD_BAD_ARGUMENTS, "bad account fields");
    if (!provesOpenId(r, openId.asString())) return reply(CLOUD_SDK_TOKEN_REFUSED, "sign-in token refused");
    auto bound = r.store.accountByOpenId(openId.asString());
    // The binding is one to one, so both directions are checked: here the open id must not belong
    // to another account, and next this account must not hold another open id. Binding the same
    // pair again passes both and just updates the name and avatar.
    if (bound && bound->uuid != r.account->uuid) return reply(CLOUD_OPEN_ID_TAKEN, "bound to another account");
    if (!r.account->openId.empty() && r.account->openId != openId.asString())
        return reply(CLOUD_OPEN_ID_TAKEN, "this account is bound to another open id");
    r.store.bindOpenId(r.account->uuid, openId.asString());
    // Nil means the client sent no name and the stored one stays; empty text is a value and
    // replaces it.
    if (!name.isNil()) r.store.setUsername(r.account->uuid, name.asString());
    if (!avatar.isNil()) r.store.setThirdIco(r.account->uuid, avatar.asString());
    return done();
}

// Either field may be missing and then stays as it is; a table with neither still answers done.
// Both are checked before the first write, so a bad avatar cannot leave a changed name behind.
Value updateAccount(const Request& r) {
    const Value& fields = r.param.get(1);
    const Value& name = fields.get("username");
    const Value& avatar = fields.get("thirdIco");
    if (!fields.isTable() || !(name.isNil() || isShortText(name)) || !(avatar.isNil() || isAvatarUrl(avatar)))
        return reply(CLOUD_BAD_ARGUMENTS, "bad account fields");
    if (!name.isNil()) r.store.setUsername(r.account->uuid, name.asString());
    if (!avatar.isNil()) r.store.setThirdIco(r.account->uuid, avatar.asString());
    return done();
}

Value lookUpOpenIds(const Request& r) {
    auto openIds = idList(r.param.get(2));
    if (r.param.get(1).asString() != "FB" || !openIds) return reply(CLOUD_BAD_ARGUMENTS, "bad open ids");
    Value result = Value::table();
    for (const std::string& openId : *openIds) {
        if (!provesOpenId(r, openId)) continue;  // an open id the caller has not proved is not told
        // A proved open id without an account gets an empty entry, while an unproved one has no
        // entry at all. The client can thus tell "not bound yet" from "not proved".
        Value entry = Value::table();
        if (auto account = r.store.accountByOpenId(openId)) {
            entry.set("uuid", account->uuid);
            entry.set("customerId", static_cast<double>(account->customerId));
            entry.set("accessToken", account->token);
        }
        result.set(openId, std::move(entry));
    }
    // Nothing was proved although something was asked. With ids A and B and a token for A, the
    // result holds A alone and the reply is done; with a token for neither, it is refused. An
    // empty request list is answered with an empty result.
    if (result.empty() && !openIds->empty()) return reply(CLOUD_SDK_TOKEN_REFUSED, "sign-in token refused");
    Value out = done();
    out.set("result", std::move(result));
    return out;
}

// Asks no proof of the uuids, so an entry carries the avatar only and no token or customer id.
// Unknown uuids are left out without an error.
Value lookUpUuids(const Request& r) {
    auto uuids = idList(r.param.get("uuids"));
    if (!uuids) return reply(CLOUD_BAD_ARGUMENTS, "bad uuids");
    Value result = Value::table();
    for (const std::string& uuid : *uuids) {
        auto account = r.store.accountByUuid(uuid);
        if (!account) continue;
        Value entry = Value::table();
        entry.set("thirdIco", account->thirdIco);
        result.set(uuid, std::move(entry));
    }
    Value out = done();
    out.set("result", std::move(result));
    return out;
}

Value boardList(const Request& r) {
    const Value& board = r.param.get(1);
    auto offset = r.param.get(2).toNumber();
    auto count = r.param.get(3).toNumber();
    // Negative numbers must stop here: SQLite takes a negative LIMIT as no limit, and the min()
    // below would let one through.
    if (!isId(board) || !offset || !count || *offset < 0 || *count < 0) return reply(CLOUD_BAD_ARGUMENTS, "bad board");
    Value out = done();
    // A count of 500 is cut to 100, and a fraction is dropped, so offset 2.9 reads from place 2. A
    // count of 0 gives an empty list.
    out.set("rankInfo", r.store.topOfBoard(board.asString(), static_cast<int64_t>(*offset),
                                           std::min<int64_t>(static_cast<int64_t>(*count), MAX_LIST)));
    return out;
}

// The cap in idList also bounds the work, since CloudStore::points runs one query per id. Accounts
// without points on the board are missing from the reply.
Value boardPoints(const Request& r) {
    auto ids = idList(r.param.get(2));
    if (!isId(r.param.get(1)) || !ids) return reply(CLOUD_BAD_ARGUMENTS, "bad board");
    Value out = done();
    out.set("rankInfo", r.store.points(r.param.get(1).asString(), *ids));
    return out;
}

// Needs no account, so a client can ask before it has registered.
Value updateRecord(const Request& r) {
    Value out = done();
    Value record = r.store.updateRecord();
    out.set("tag", record.get("tag"));
    out.set("contain", record.get("contain"));
    return out;
}

// The number is counted from the order list on each call rather than stored, so it cannot drift
// from what unusedOrders returns.
Value wallet(const Request& r) {
    Value info = Value::table();
    info.set("unusedOrders", static_cast<double>(r.store.unusedOrders(r.account->uuid).size()));
    Value out = done();
    out.set("wallet", std::move(info));
    return out;
}

// The products of a channel: the diamond shop, sold through that channel's store.
Value productList(const Request& r) {
    const std::string channel = r.param.get(1).asString();
    if (channel != "GooglePlay" && channel != "IOSStore" && channel != "Simulator")
        return reply(CLOUD_BAD_ARGUMENTS, "unknown channel");
    Value products = Value::array();
    // The member names match the ones createOrder stores, and desc carries the shop key, so an
    // order made from this entry keeps the key as its description.
    for (const auto& [shopKey, entry] : r.options.products.textMembers()) {
        Value product = Value::table();
        product.set("provider", channel);
        product.set("store_id", channel);
        product.set("id", entry.get("id"));
        product.set("sType", "consumable");
        product.set("desc", shopKey);
        product.set("money", entry.get("money"));
        product.set("package", entry.get("package"));
        products.push(std::move(product));
    }
    Value out = done();
    out.set("products", std::move(products));
    return out;
}

// The shop is keyed by shop key, not by product id, so finding an id means scanning the entries.
bool isProductOnSale(const CloudOptions& options, const std::string& productId) {
    for (const auto& [shopKey, entry] : options.products.textMembers())
        if (entry.get("id").asString() == productId) return true;
    return false;
}

Value createOrder(const Request& r) {
    Value product = Value::table();
    const char* fields[] = {"provider", "store_id", "id", "sType", "desc"};
    // Parameters are counted from 1: fields[0], "provider", is parameter 1 and "desc" is parameter
    // 5. The order of the array is therefore part of the protocol.
    for (size_t i = 0; i < std::size(fields); ++i) {
        const Value& v = r.param.get(static_cast<double>(i + 1));
        if (!isShortText(v)) return reply(CLOUD_BAD_ARGUMENTS, "bad product");
        product.set(fields[i], v);
    }
    // An id outside the shop could be paid but never credited, because creditDiamondPackage
    // compares the order's product id with the id of a shop entry.
    if (!isProductOnSale(r.options, product.get("id").asString())) return reply(CLOUD_BAD_ARGUMENTS, "not on sale");
    auto purchaseId = r.store.addOrder(r.account->uuid, product, r.now);
    if (!purchaseId) return reply(CLOUD_BAD_ARGUMENTS, "cannot create the order");
    Value out = done();
    out.set("purchaseId", *purchaseId);
    return out;
}

// Created orders become Cancelled, and cancelling one again also answers done. Cancelling is not
// final, since verify still accepts the order.
Value cancelOrder(const Request& r) {
    auto order = callersOrder(r);
    if (!order) return reply(CLOUD_VERIFY_FAILED, "no such order");
    if (order->state == State::Verified || order->state == State::Used)
        return reply(CLOUD_NOT_CANCELLABLE, "the order was paid");
    r.store.setOrderState(order->purchaseId, State::Cancelled);
    return done();
}

Value orderInfo(const Request& r) {
    auto order = callersOrder(r);
    if (!order) return reply(CLOUD_VERIFY_FAILED, "no such order");
    Value info = Value::table();
    info.set("product_id", order->productId);
    info.set("purchaseId", order->purchaseId);
    Value out = done();
    out.set("orderInfo", std::move(info));
    return out;
}

// A verified order stays in this list until markUsed is called for it; created and cancelled ones
// never appear.
Value unusedOrders(const Request& r) {
    Value list = Value::array();
    for (const std::string& id : r.store.unusedOrders(r.account->uuid)) list.push(id);
    Value out = done();
    out.set("purchaseList", std::move(list));
    return out;
}

Value markUsed(const Request& r) {
    auto order = callersOrder(r);
    if (!order) return reply(CLOUD_VERIFY_FAILED, "no such order");
    // Tested first, as a used order is not in state Verified either and would otherwise be
    // answered as never verified. Created and Cancelled both end in the second refusal.
    if (order->state == State::Used) return reply(CLOUD_ALREADY_USED, "used before");
    if (order->state != State::Verified) return reply(CLOUD_NOT_VERIFIED, "not verified");
    r.store.setOrderState(order->purchaseId, State::Used);
    return done();
}

// A verification: the caller's order, not verified before, whose proof `holds` accepts. A
// cancelled order is verified too: the store's proof says it was paid after all.
Value verify(const Request& r, const std::function<bool(const CloudOrder&)>& holds,
             const std::string& storeOrderId) {
    auto order = callersOrder(r);
    if (!order) return reply(CLOUD_VERIFY_FAILED, "no such order");
    // Comes before the proof, so repeating a verification gets this code whatever proof it
    // carries, and the recorded store order id is not replaced.
    if (order->state == State::Verified || order->state == State::Used)
        return reply(CLOUD_ALREADY_VERIFIED, "verified before");
    if (!holds(*order)) return reply(CLOUD_VERIFY_FAILED, "the store's proof does not hold");
    // The store order id is written only after `holds` has accepted it, so checking its form is
    // the task of `holds`.
    r.store.setOrderState(order->purchaseId, State::Verified, storeOrderId);
    return done();
}

Value verifyApple(const Request& r) {
    const Value& receipt = r.param.get(2);
    const Value& storeOrderId = r.param.get(3);
    // The stand-in store's receipts name their order.
    return verify(
        r,
        [&](const CloudOrder&) {
            // For store order id "A7" the receipt has to be exactly "R-A7". The captured
            // references stay valid because verify calls the lambda before it returns.
            return isId(storeOrderId) && isShortText(receipt) && receipt.asString() == "R-" + storeOrderId.asString();
        },
        storeOrderId.asString());
}

Value verifyGoogle(const Request& r) {
    const Value& storeOrderId = r.param.get(2);
    const Value& dataText = r.param.get(3);
    const Value& signature = r.param.get(4);
    return verify(
        r,
        [&](const CloudOrder& order) {
            // Types and sizes are tested before the text is decoded, so no oversized document
            // reaches the JSON parser.
            if (!isId(storeOrderId) || !isShortText(dataText, MAX_STORE_DATA) || !isShortText(signature)) return false;
            auto data = app::network::decodeBoundedJson(dataText.asString());
            if (!data || !data->isTable()) return false;
            // A missing or non-text member reads as empty text. That matches no purchase id, since
            // those begin with "P", and no store order id, since isId wants at least one
            // character.
            auto member = [&data](const char* name) {
                const Value& v = data->get(name);
                return v.isString() ? v.asString() : std::string();
            };
            // The signature is computed over the decoded data written out again, not over the
            // received text, so the signing side must produce the same form. The member
            // comparisons are needed as well: without them the signed data of one purchase would
            // verify any other order.
            return velk::StandInStore::signatureOf(data->toJson()) == signature.asString() &&
                   member("developerPayload") == order.purchaseId && member("productId") == order.productId &&
                   member("orderId") == storeOrderId.asString();
        },
        storeOrderId.asString());
}

// Reads no proof parameter, so the ownership and state checks in verify alone decide.
Value verifySimulator(const Request& r) {
    return verify(r, [](const CloudOrder&) { return true; }, "");
}

// A QQ or WeChat sign-in. No QQ or WeChat SDK stands in on this machine, so no open id is
// ever proved: every one is an account it does not know, answered as the publisher
// SDK's look-up answers an open id that was not proved.
Value thirdPartyLogin(const Request& r) {
    const Value& openId = r.param.get(1);
    // The outcome is a refusal either way; this check only picks the code.
    if (!(openId.isNil() || isShortText(openId))) return reply(CLOUD_BAD_ARGUMENTS, "bad open id");
    return reply(CLOUD_SDK_TOKEN_REFUSED, "sign-in token refused");
}

// needsAccount defaults to true, so an entry has to opt out explicitly. A handler that opts out
// gets a null r.account and must not touch it.
struct Command {
    Handler handler;
    bool needsAccount = true;
};

// Built on the first call and shared by later ones. Names match exactly, including case.
const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table = {
        {"user/reg", {registration, false}},
        {"user/fblogin", {bindOpenId}},
        {"user/qqlogin", {thirdPartyLogin, false}},
        {"user/wxlogin", {thirdPartyLogin, false}},
        {"user/update", {updateAccount}},
        {"user/getinfobyopenid", {lookUpOpenIds}},
        {"user/getinfobyuuid", {lookUpUuids}},
        {"leaderboard/list", {boardList}},
        {"leaderboard/get", {boardPoints}},
        {"hotupdate/update", {updateRecord, false}},
        {"wallet/info", {wallet}},
        {"product/list", {productList}},
        {"purchase/create", {createOrder}},
        {"purchase/cancel", {cancelOrder}},
        {"purchase/orderinfo", {orderInfo}},
        {"purchase/unused", {unusedOrders}},
        {"purchase/use", {markUsed}},
        {"purchase/succeed", {verifyApple}},
        {"purchase/google-success", {verifyGoogle}},
        {"purchase/simulator-success", {verifySimulator}},
    };
    return table;
}

}  // namespace

CloudBackend::CloudBackend(CloudStore& store, CloudOptions options) : m_store(store), m_options(std::move(options)) {}

Value CloudBackend::answer(const std::string& command, const Value& data, int64_t now) {
    auto it = commands().find(command);
    if (it == commands().end()) return reply(CLOUD_UNKNOWN_COMMAND, "unknown command");
    const Value& param = data.get("param");
    // A missing param is allowed because commands such as "wallet/info" take none.
    if (!data.isTable() || !(param.isTable() || param.isNil())) return reply(CLOUD_BAD_ARGUMENTS, "bad request");
    std::optional<CloudAccount> account;
    if (it->second.needsAccount) {
        // Looked up again for each request, so a handler sees the name, avatar and open id as
        // stored at that moment.
        account = m_store.accountByToken(data.get("accessToken").asString());
        if (!account) return reply(CLOUD_NOT_SIGNED_IN, "unknown access token");
    }
    return it->second.handler(Request{m_store, m_options, data, param, account ? &*account : nullptr, now});
}

}  // namespace devserver
