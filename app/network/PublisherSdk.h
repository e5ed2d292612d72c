// The publisher-SDK calls that ServerProxy carries (reached as
// ServerProxy::<name>): each goes straight to the native SDK (velk::RODUZIVO)
// and sends nothing to the game servers.
#pragma once

#include <string>

#include "engine/Value.h"
#include "velk/RODUZIVO.h"

namespace app::network {

class PublisherSdk {
public:
    /// ok gets the SDK's user-info JSON text, fail a code.
    static void loginStrel(velk::RODUZIVO::SuccessCallback ok, velk::RODUZIVO::FailureCallback fail);
    static void logoutStrel();
    /// ok gets the new user-info JSON text at every account switch.
    static void switchAccount(velk::RODUZIVO::SuccessCallback ok, velk::RODUZIVO::FailureCallback fail);
    [[nodiscard]] static bool isStrelConnected();
    static void createNewRole(const std::string& roleJson);
    static void enterGame(const std::string& roleJson);
    static void levelUp(const std::string& roleJson);
    /// The record with the player's base members added (RecordBaseInfo), as JSON text.
    static void sendRecord(const engine::Value& record);
    /// `record` with `server_id`, `role_id` (customer id) and `role_key` (game uuid), as JSON text.
    [[nodiscard]] static std::string RecordBaseInfo(engine::Value record);
    /// The record {event_id "20010", event_name "award_button_click", taskid, get_award_state}.
    static void sendAwardBtnClickRecord(const std::string& taskId, int state);
    static void strelVoiceListen(velk::RODUZIVO::TextCallback open, velk::RODUZIVO::TextCallback close);
    [[nodiscard]] static bool hasExitDialog();
    static void strelExit();
    static void initStrel(const std::string& a, const std::string& b);
    /// The SDK's user-info JSON text ("" when signed out); no game-server "user/getInfo".
    static void getUserInfo(velk::RODUZIVO::TextCallback callback);
    [[nodiscard]] static std::string getStrelToken();
    static void strelPay(const std::string& a, const std::string& b, velk::RODUZIVO::FailureCallback c);
    [[nodiscard]] static bool isShowEntrance(const std::string& a);
    static void showEntrance(const std::string& a, const std::string& b);
};

}  // namespace app::network
