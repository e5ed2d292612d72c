// A request envelope as the stand-in game server decodes it, answered by each of
// its three servers, for a registered player and for a stranger.
#include "app/network/BoundedJson.h"
#include "devserver/GameServer.h"
#include "tests/fuzz/FuzzSupport.h"

// Answers one decoded envelope six times: for two player ids, by each of three server roles. The
// server is a static, so players and other state carry over between inputs. Its first use
// registers one of the two ids, with the Center role and then the Zone role.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    static devserver::GameServer server(devserver::GameServerOptions{});
    static const bool registered = [] {
        auto envelope = [](engine::Value action) {
            engine::Value actions = engine::Value::table();
            actions.set("1", std::move(action));
            engine::Value e = engine::Value::table();
            e.set("uuid", "fuzz-uuid");
            e.set("actions", std::move(actions));
            return e;
        };
        (void)server.answerEnvelope(devserver::ServerRole::Center,
                                    envelope(engine::Value::list({"global/reg", "fuzz-uuid", 1, "x"})));
        (void)server.answerEnvelope(devserver::ServerRole::Zone,
                                    envelope(engine::Value::list({"user/create", "", 1, "x", "android", 0})));
        return true;
    }();
    (void)registered;
    auto request = app::network::decodeBoundedJson(fuzz::asText(data, size));
    // An envelope such as {"uuid":"a"} stops here, since without an actions table there is nothing
    // to run.
    if (!request || !request->isTable() || !request->get("actions").isTable()) return 0;
    for (const char* uuid : {"fuzz-uuid", "stranger"}) {
        engine::Value envelope = *request;
        // Overwrites whatever uuid the input carried; otherwise an input would have to guess the
        // registered id to get past the stranger's answers.
        envelope.set("uuid", uuid);
        for (auto role : {devserver::ServerRole::Center, devserver::ServerRole::Zone, devserver::ServerRole::Log})
            (void)server.answerEnvelope(role, envelope);
    }
    return 0;
}
