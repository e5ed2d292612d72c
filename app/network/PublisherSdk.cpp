/*
 * Passes calls through to the static functions of the native SDK class, moving callbacks on
 * without keeping them. Only the record calls do work of their own: sendAwardBtnClickRecord builds
 * a record and gives it to sendRecord, which has RecordBaseInfo add the player's identity before
 * the SDK gets the text.
 */
#include "app/network/PublisherSdk.h"

#include "app/data/UserData.h"

namespace app::network {

using velk::RODUZIVO;

void PublisherSdk::loginStrel(RODUZIVO::SuccessCallback ok, RODUZIVO::FailureCallback fail) {
    RODUZIVO::loginStrel(std::move(ok), std::move(fail));
}

void PublisherSdk::logoutStrel() { RODUZIVO::logoutStrel(); }

void PublisherSdk::switchAccount(RODUZIVO::SuccessCallback ok, RODUZIVO::FailureCallback fail) {
    RODUZIVO::SwitchAccount(std::move(ok), std::move(fail));
}

bool PublisherSdk::isStrelConnected() { return RODUZIVO::isStrelConnected(); }

void PublisherSdk::createNewRole(const std::string& roleJson) { RODUZIVO::CreateRole(roleJson); }

void PublisherSdk::enterGame(const std::string& roleJson) { RODUZIVO::EnterGame(roleJson); }

void PublisherSdk::levelUp(const std::string& roleJson) { RODUZIVO::LevelUp(roleJson); }

void PublisherSdk::sendRecord(const engine::Value& record) { RODUZIVO::SendRecord(RecordBaseInfo(record)); }

// The three identity members are written last, so they replace members of the same name in the
// caller's record. They are read from the player record at each call and so reflect the player of
// that moment. Note the spelling: "serverID" is the key read, "server_id" the key sent.
std::string PublisherSdk::RecordBaseInfo(engine::Value record) {
    // Anything that is not a table is dropped for an empty one, so the result then holds just the
    // three identity members.
    if (!record.isTable()) record = engine::Value::table();
    UserData& user = UserData::getInstance();
    record.set("server_id", user.get("serverID"));
    record.set("role_id", user.getCustomerId());
    record.set("role_key", user.getGameUUID());
    return record.toJsonText();
}

void PublisherSdk::sendAwardBtnClickRecord(const std::string& taskId, int state) {
    engine::Value record = engine::Value::table();
    record.set("event_id", "20010");
    record.set("event_name", "award_button_click");
    record.set("taskid", taskId);
    // The state goes in as a number, while event_id is text: a call with ("12", 1) sends taskid
    // "12" and get_award_state 1.
    record.set("get_award_state", state);
    sendRecord(record);
}

void PublisherSdk::strelVoiceListen(RODUZIVO::TextCallback open, RODUZIVO::TextCallback close) {
    RODUZIVO::VoiceListen(std::move(open), std::move(close));
}

bool PublisherSdk::hasExitDialog() { return RODUZIVO::hasExitDialog(); }

void PublisherSdk::strelExit() { RODUZIVO::Exit(); }

void PublisherSdk::initStrel(const std::string& a, const std::string& b) { RODUZIVO::InitStrel(a, b); }

void PublisherSdk::getUserInfo(RODUZIVO::TextCallback callback) { RODUZIVO::GetUserInfo(std::move(callback)); }

std::string PublisherSdk::getStrelToken() { return RODUZIVO::getStrelToken(); }

void PublisherSdk::strelPay(const std::string& a, const std::string& b, RODUZIVO::FailureCallback c) {
    RODUZIVO::Pay(a, b, std::move(c));
}

bool PublisherSdk::isShowEntrance(const std::string& a) { return RODUZIVO::IsShowEntrance(a); }

void PublisherSdk::showEntrance(const std::string& a, const std::string& b) { RODUZIVO::ShowEntrace(a, b); }

}  // namespace app::network
