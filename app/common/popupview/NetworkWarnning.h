// The one popup that tells the player a feature cannot reach the game server.
// Its parameter is nothing (code 0), a code, or {errCode, callBack}; the code
// picks the message: 1 no game-server account, 2 the fixed connect-failed
// sentence some garden features show offline, anything else the device is
// offline. A popup whose request failed hands over to it (transferBox) with
// itself on the return chain, so closing the warning brings it back.
//
// The manager always admits it (whatever the priorities), but never two at once.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class NetworkWarnning : public NewBox {
public:
    static constexpr const char* MODULE = "app.common.popupview.NetworkWarnning";
    static constexpr int NO_ACCOUNT = 1;
    static constexpr int CONNECT_FAILED = 2;
    /// Shown unchanged in every language for CONNECT_FAILED.
    static constexpr const char* CONNECT_FAILED_TEXT = "Connect failed.Please check your Network Connection.";

    static std::shared_ptr<NetworkWarnning> create(const engine::Value& params);

    /// The code of an opening parameter: a number, a record's `errCode`, else 0.
    [[nodiscard]] static int codeOf(const engine::Value& params);
    /// The message the code shows.
    [[nodiscard]] static std::string messageFor(int code);

    /// The test a feature that needs the game server makes first: without a server account
    /// (the no-game-account mode) it opens the warning on `parent` with code 1, on an offline
    /// device without a code. True when the server cannot be reached (the caller stops there),
    /// also when a warning was open already.
    static bool warnIfServerUnreachable(const engine::Node::Ptr& parent);

    /// The record's `callBack` first (once), then the base close.
    void onClose() override;

    [[nodiscard]] int code() const { return m_code; }

private:
    void build();

    engine::Value m_params;
    int m_code = 0;
};

}  // namespace app
