/*
 * Keeps the player's sign-in record, lists keyed by day plus a running count, in memory and in
 * UserData. init loads it, and every setter goes through change, which updates memory and then the
 * stored copy. The claim request and the sign-in panel are started from here too, with their
 * outcome handed back through callbacks.
 */
#include "app/data/DailySignData.h"

#include "app/AdministrateFrame.h"
#include "app/common/popupview/DailySignClaim.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"

namespace app {

using engine::Value;

namespace {

// normalised builds its result from these names alone, so a list left out here would be lost at
// the next load and save.
constexpr const char* LISTS[] = {"dailySignedList", "bvDailySignedList", "openGardenDayList", "bvDailyRewards"};


/// The five members of a stored record, each of the right kind.
Value normalised(const Value& stored) {
    Value out = Value::table();
    for (const char* list : LISTS) {
        const Value& member = stored.get(list);
        out.set(list, member.isTable() ? member : Value::table());
    }
    out.set("times", stored.get("times").asNumber(0));
    return out;
}

}  // namespace

DailySignData& DailySignData::getInstance() { return Game::current().dailySign(); }


// Starting from empty lists lets the getters work before init, though they then see only what was
// set in this run.
DailySignData::DailySignData() : m_members(emptyMembers()) {}

Value DailySignData::emptyMembers() { return normalised(Value::table()); }

void DailySignData::init() {
    m_members = normalised(UserData::getInstance().getDailySignData());
    m_initialized = true;
}

void DailySignData::save() { UserData::getInstance().setDailySignData(m_members); }

// Loading comes first so that the server's count and today's mark land on top of the stored days
// and are saved with them.
void DailySignData::applyLoginSignInfo(const Value& signInfo) {
    init();
    setDailySignTimes(static_cast<int>(signInfo.get("signedDays").asInt()));
    const Value& isSigned = signInfo.get("isSigned");
    // A number 0 means "not signed" on the wire, although a script condition would read it true.
    if (isSigned.isTruthy() && !(isSigned.isNumber() && isSigned.asNumber() == 0)) setIsDailySign();
}

// Looks under the key utils::getToday gives now, the one the setters write, so a mark counts only
// while that key stays the same.
bool DailySignData::isMarkedToday(const char* list) const {
    return m_members.get(list).get(utils::getToday()).asNumber() == 1;
}

// An empty dayKey replaces the whole member, as for "times"; otherwise only that day's entry in
// the list changes and the other days stay.
void DailySignData::change(const char* member, const std::string& dayKey, Value value) {
    auto apply = [&](Value& record) {
        if (dayKey.empty()) {
            record.set(member, value);
            return;
        }
        // Edits a copy of the list and puts it back; a member that is not a table starts as an
        // empty list.
        Value list = record.get(member).isTable() ? record.get(member) : Value::table();
        list.set(dayKey, value);
        record.set(member, std::move(list));
    };
    apply(m_members);
    // Saving m_members is right only once init has filled it. Earlier, it would overwrite, say,
    // five stored days with today's mark alone.
    if (m_initialized) {
        save();
        return;
    }
    // Before init the stored days are not in memory: change the stored record instead.
    Value stored = normalised(UserData::getInstance().getDailySignData());
    apply(stored);
    UserData::getInstance().setDailySignData(std::move(stored));
}

void DailySignData::setIsDailySign() { change("dailySignedList", utils::getToday(), 1); }
void DailySignData::setIsBvDailySign() { change("bvDailySignedList", utils::getToday(), 1); }
void DailySignData::setTodayOpenGarden() { change("openGardenDayList", utils::getToday(), 1); }
void DailySignData::setBvDailyReward(const Value& list) { change("bvDailyRewards", utils::getToday(), list); }
void DailySignData::setDailySignTimes(int n) { change("times", "", n); }

Value DailySignData::getBvDailyReward() const { return m_members.get("bvDailyRewards").get(utils::getToday()); }

bool DailySignData::getIsDailySignUnlock() const { return UserData::getInstance().getCurrentTopLevel() >= 3; }

bool DailySignData::getIsBvDailySignUnlock() const { return UserData::getInstance().getUserVipLevel() != 1; }

engine::Value DailySignData::getRewardByDay(int day) const {
    // The file is read and parsed again at each call, so callers should not ask for it every
    // frame.
    auto text = engine::FileUtils::getInstance()->getStringFromFile(REWARD_FILE);
    std::string why;
    auto json = text ? engine::parseJsonWithin(*text, &why, {size_t{64} << 10, 4}) : std::nullopt;
    if (!json || !json->is_array()) {
        engine::logError("DailySignData: ", REWARD_FILE, " does not read (", text ? why : "missing", ")");
        return {};
    }
    // Days count from 1 and the array from 0: with 7 entries, day 7 reads index 6 and day 8 gives
    // an empty Value. Testing day < 1 first keeps a negative day from turning into a huge index.
    if (day < 1 || static_cast<size_t>(day) > json->size()) return {};
    return engine::Value::fromJson((*json)[static_cast<size_t>(day - 1)]);
}

// Each handler holds its own copy of result, so a reply may come after this call has returned. An
// empty result is allowed, and this method itself marks no day as signed.
void DailySignData::dailySign(SignResult result) {
    DailySignClaim::send(
        DailyRewardPart::Common,
        [result](const engine::Value& rewards) {
            if (result) result(true, rewards);
        },
        [result](const engine::Value& failure) {
            if (result) result(false, failure);
        });
}

}  // namespace app

namespace app {

void DailySignData::showDailySign(std::function<void()> done) {
    engine::Value params = engine::Value::table();
    // done is passed on without being moved, because it may still have to be called below.
    params.set("callback", PopupCallbacks::wrap(done));
    auto scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene or no box opened, nothing would fire the wrapped callback, so done
    // runs here and the caller's flow goes on.
    if (!scene || !AdministrateFrame::getInstance()->newBox(DAILY_SIGN_PANEL, scene, params)) {
        if (done) done();
    }
}

}  // namespace app
