/*
 * Turns game events into numbered log actions and queues them through ServerProxy::addLogAction.
 * The level gate is tested at the moment of each event, before anything is queued. Plain events
 * share createCodeCommand, which sends an empty record. The two house events also switch a flag in
 * UserData, behind the same gate. The Facebook share result takes its own route through
 * sendMsgToBrisq and is not gated.
 */
#include "app/network/ServerDot.h"

#include <map>

#include "app/data/UserData.h"
#include "app/network/ServerProxy.h"

namespace app::network {

using engine::Value;

// The limit is inclusive: level 500 still logs, 501 does not.
bool ServerDot::dotsAllowed() { return UserData::getInstance().getCurrentLevel() <= MAX_DOT_LEVEL; }

void ServerDot::createCodeCommand(const std::string& category, double code, const Value&) {
    if (!dotsAllowed()) return;
    ServerProxy::addLogAction(category, code, Value::table());
}

void ServerDot::dotEnterGame() { createCodeCommand("dot", 8001); }
void ServerDot::dotPlayGame() { createCodeCommand("dot", 8002); }

// Calls addLogAction directly because createCodeCommand would drop the record, and so has to test
// the gate itself. A player at level 40 who replays level 12 logs level 12 and newLevel 40.
void ServerDot::dotPlayLevel(int level) {
    if (!dotsAllowed()) return;
    Value params = Value::table();
    params.set("level", level);
    params.set("newLevel", UserData::getInstance().getCurrentLevel());
    ServerProxy::addLogAction("dot", 8003, std::move(params));
}

void ServerDot::dotPlayLevelAnim(int) { createCodeCommand("dot", 8004); }
void ServerDot::dotPlayLevelDo(int) { createCodeCommand("dot", 8005); }
void ServerDot::dotPlayLevelWinAnim(int) { createCodeCommand("dot", 8006); }
void ServerDot::dotPlayLevelNextAnim(int) { createCodeCommand("dot", 8007); }
void ServerDot::dotDailySign() { createCodeCommand("dot", 8008); }
void ServerDot::dotDailyMission() { createCodeCommand("dot", 8009); }
void ServerDot::dotPiggyTower() { createCodeCommand("dot", 8010); }
void ServerDot::dotGuide(int) { createCodeCommand("dot", 8011); }

// Codes cannot be turned back into ids, since "1282" and "1283" share 8015, and they do not follow
// id order: "1285" gives 8016 but "1284" gives 8017.
int ServerDot::unlockDotCode(const std::string& id) {
    static const std::map<std::string, int> codes = {{"1541", 8012}, {"1539", 8013}, {"1281", 8014},
                                                     {"1282", 8015}, {"1283", 8015}, {"1285", 8016},
                                                     {"1284", 8017}, {"dailyMission", 8018}};
    auto found = codes.find(id);
    return found == codes.end() ? 0 : found->second;
}

void ServerDot::dotUnlockTouch(const std::string& id) { createCodeCommand("dot", unlockDotCode(id)); }
void ServerDot::dotHouseEnter() { createCodeCommand("dot", 8019); }

void ServerDot::dotHouseLeave(const std::string&) {
    // Tested here as well as in createCodeCommand because the return also protects the flag, which
    // keeps its last value above the limit.
    if (!dotsAllowed()) return;
    createCodeCommand("dot", 8020);
    UserData::getInstance().updateIsBuildHouse(false);
}

void ServerDot::dotHouseBuild(double, const std::string&) {
    if (!dotsAllowed()) return;
    createCodeCommand("dot", 8021);
    UserData::getInstance().updateIsBuildHouse(true);
}

void ServerDot::dotFacebookShare(const std::string&, const std::string&) { createCodeCommand("dot", 8129); }

void ServerDot::dotFacebookShareResult(const std::string& authority, bool success, const std::string& source) {
    Value params = Value::table();
    params.set("fbAuthority", authority);
    params.set("fbShareIsSucc", success);
    // The default argument covers only an omitted source; one passed as empty text is replaced
    // here.
    params.set("fbShareFrom", source.empty() ? "Unknown" : source);
    sendMsgToBrisq(8130, params);
}

void ServerDot::sendMsgToBrisq(double, const Value&) {}

}  // namespace app::network
