// A request's data as the stand-in cloud backend decodes it, given to every
// command, with and without a signed-in account.
#include "app/network/BoundedJson.h"
#include "devserver/CloudBackend.h"
#include "devserver/GameServerStore.h"
#include "tests/fuzz/FuzzSupport.h"

// Runs one decoded request through a fixed list of commands, each answered twice: first as
// decoded, then with a valid access token set. The stores, the backend and the token are statics
// built on the first input, each from the one before it, so their order matters and what one input
// changes in them stays for the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    static devserver::GameServerStore gameStore(":memory:");
    static devserver::CloudStore store(gameStore.handle());
    static devserver::CloudBackend backend(store, {"fuzz-key", engine::Value::table()});
    static const std::string token = [] {
        engine::Value reg = engine::Value::table();
        reg.set("param", engine::Value::list({"fuzz-device"}));
        return backend.answer("user/reg", reg, 0).get("token").asString();
    }();
    auto request = app::network::decodeBoundedJson(fuzz::asText(data, size));
    if (!request) return 0;
    for (const char* command : {"user/reg", "user/fblogin", "user/qqlogin", "user/wxlogin", "user/update", "user/getinfobyopenid",
                                "user/getinfobyuuid", "leaderboard/list", "leaderboard/get", "hotupdate/update",
                                "wallet/info", "product/list", "purchase/create", "purchase/cancel",
                                "purchase/orderinfo", "purchase/unused", "purchase/use", "purchase/succeed",
                                "purchase/google-success", "purchase/simulator-success"}) {
        (void)backend.answer(command, *request, 0);
        // The token needs a table to sit in: a request that decodes to a list or a number is
        // swapped for an empty table here, after being tried as it stands above.
        engine::Value signedIn = request->isTable() ? *request : engine::Value::table();
        signedIn.set("accessToken", token);
        (void)backend.answer(command, signedIn, 0);
    }
    return 0;
}
