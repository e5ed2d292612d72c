/*
 * Reads and changes a player's level progress in the record's members: best scores and stars, the
 * current level, play counts, losing streaks, album entries and an easing value that drops as a
 * level is failed. Getters only read, while most writers look up a stored table with find(), edit
 * it in place and then save. The writers use the found pointer without a test, so the defaults
 * must be in the record before any of them runs. The easing steps come from a JSON file read on
 * first need.
 */
#include "app/data/UserLevels.h"

#include <algorithm>
#include <cmath>

#include "app/config/config.h"
#include "app/data/DataClock.h"
#include "engine/io/FileUtils.h"

namespace app {

using engine::Value;

namespace {
constexpr int HOUSE_DEBUG_STARS = 800;
// Levels are stored under decimal text keys, which is why the loops over these tables walk
// textMembers().
std::string levelKey(int level) { return std::to_string(level); }
}  // namespace

void UserLevels::addEncodedDefaults(Value& d) {
    // Later writes to these two go through setEncoded, so their defaults must be in encoded form
    // too.
    d.set("currentLevel", encode(1));
    d.set("clickLevel", encode(1));
}

void UserLevels::addDefaults(Value& d) {
    d.set("passedLevels", Value::table());
    d.set("levelCounts", Value::table());
    d.set("levelCommand", Value::table());
    Value diff = Value::table();
    for (const char* member : {"diff", "failCount", "isLowestDiffUsed", "recordLevel", "timeStamp"}) diff.set(member, 0);
    d.set("levelDiff", diff);
    Value continueFail = Value::table();
    for (const char* member : {"count", "isGet", "level"}) continueFail.set(member, 0);
    d.set("continueFailInfo", continueFail);
    d.set("lastLostLevel", 0);
    d.set("propRewardLevel", 0);
    d.set("isAntion", 0);
    d.set("albumLevel", Value::array());
    d.set("albumGiftList", Value::table());
    d.set("plimmLevelScore", Value::table());
    d.set("levelTopScores", Value::table());
}

// Null when the level has no table entry; the getters below turn that into 0.
const Value* UserLevels::levelEntry(int level) const {
    const Value& entry = members().get("passedLevels").get(levelKey(level));
    return entry.isTable() ? &entry : nullptr;
}

// Returns a reference into the stored table, so the caller's edits change the record itself. A
// missing or non-table entry is first replaced by a zeroed one, then looked up again because the
// local `fresh` ends with this call.
Value& UserLevels::levelEntryForWrite(int level) {
    Value* levels = members().find("passedLevels");
    if (Value* entry = levels->find(levelKey(level)); entry && entry->isTable()) return *entry;
    Value fresh = Value::table();
    fresh.set("maxScore", 0);
    fresh.set("star", 0);
    levels->set(levelKey(level), fresh);
    return *levels->find(levelKey(level));
}

// The highest key, not the number of entries: keys "3" and "12" give 12. Keys are compared as
// numbers, since as text "3" would sort above "12". An empty table gives 0.
int UserLevels::getCurrentTopLevel() const {
    double top = 0;
    for (const auto& [key, entry] : members().get("passedLevels").textMembers())
        top = std::max(top, Value(key).asNumber(0));
    return static_cast<int>(top);
}

void UserLevels::setCurrentLevel(int level) {
    setEncoded("currentLevel", level);
    save();
}

void UserLevels::setClickLevel(int level) {
    setEncoded("clickLevel", level);
    save();
}

void UserLevels::updateLevelScore(int level, double score, bool noSave) {
    Value& entry = levelEntryForWrite(level);
    // Only a higher score is kept; an equal or lower one returns before the save. With noSave, the
    // new score stays in memory until something else saves the record.
    if (score <= entry.get("maxScore").asNumber()) return;
    entry.set("maxScore", score);
    if (!noSave) save();
}

void UserLevels::updateLevelStar(int level, double star, bool noSave) {
    Value& entry = levelEntryForWrite(level);
    if (star <= entry.get("star").asNumber()) return;
    entry.set("star", star);
    if (!noSave) save();
}

double UserLevels::getLevelBestScore(int level) const {
    const Value* entry = levelEntry(level);
    return entry ? entry->get("maxScore").asNumber() : 0;
}

double UserLevels::getLevelStar(int level) const {
    const Value* entry = levelEntry(level);
    return entry ? entry->get("star").asNumber() : 0;
}

int UserLevels::getCurrentStar() const {
    // The count starts at 1, so entries with 3 and 2 stars give 6, or 806 when the house debug
    // switch is on.
    double stars = 1;
    for (const auto& [key, entry] : members().get("passedLevels").textMembers()) stars += entry.get("star").asNumber();
    if (gameState().IsOpenHouseDebug) stars += HOUSE_DEBUG_STARS;
    return static_cast<int>(stars);
}

void UserLevels::resetLevelData(int level) {
    // Score and stars share one entry, so both go, and getCurrentTopLevel can fall if this was the
    // highest level.
    members().find("passedLevels")->erase(levelKey(level));
    save();
}

void UserLevels::cleanLevelData() { setAndSave("passedLevels", Value::table()); }

int UserLevels::getLevelCounts(int level) const {
    return static_cast<int>(members().get("levelCounts").get(levelKey(level)).asInt());
}

void UserLevels::updateLevelCounts(int level) {
    members().find("levelCounts")->set(levelKey(level), getLevelCounts(level) + 1);
    save();
}

// Replaces the whole table, so only the latest level's command is held.
void UserLevels::setLevelCommand(int level, const Value& diff, const Value& prop) {
    Value command = Value::table();
    command.set("level", level);
    command.set("levelDiff", diff);
    command.set("prop", prop);
    setAndSave("levelCommand", command);
}

std::vector<int> UserLevels::simpleDiffSteps(int level) {
    if (!m_levelConfig) {
        // The empty table is set before reading, so a missing or unparsable file yields no steps
        // and is not read again.
        m_levelConfig = Value::table();
        if (auto text = engine::FileUtils::getInstance()->getStringFromFile("json/levelConfig.json"))
            if (auto parsed = Value::parseJson(*text)) m_levelConfig = parsed.value;
    }
    std::vector<int> steps;
    const Value& simple = m_levelConfig->get(levelKey(level)).get("simple");
    // Entries count from 1, and the first one that is not positive ends the list: 3, 5, 0, 9 gives
    // 3 and 5.
    for (size_t i = 1; i <= simple.length() && simple.get(static_cast<double>(i)).asNumber() > 0; ++i)
        steps.push_back(static_cast<int>(simple.get(static_cast<double>(i)).asInt()));
    return steps;
}

void UserLevels::updateLevelDiff(int level) {
    const int n = static_cast<int>(simpleDiffSteps(level).size());
    if (n == 0) return;
    Value* diff = members().find("levelDiff");
    // `diff` runs from 0 down to -n for n steps. With three steps, a recorded level at -3 moves to
    // -2 once and is marked as used; otherwise the current level starts afresh at 0, and other
    // levels stay untouched.
    if (diff->get("recordLevel").asNumber() == level && diff->get("diff").asNumber() == -n &&
        diff->get("isLowestDiffUsed").asNumber() == 0) {
        diff->set("diff", -n + 1);
        diff->set("isLowestDiffUsed", 1);
        save();
    } else if (level == getCurrentLevel()) {
        diff->set("recordLevel", level);
        diff->set("failCount", 0);
        diff->set("timeStamp", data::clock::localMidnightSeconds());
        diff->set("diff", 0);
        diff->set("isLowestDiffUsed", 0);
        save();
    }
}

void UserLevels::updateLevelDiffFailCount(int level) {
    const std::vector<int> steps = simpleDiffSteps(level);
    const int n = static_cast<int>(steps.size());
    if (n == 0) return;
    Value* diff = members().find("levelDiff");
    // Failures count only for the level that updateLevelDiff last recorded.
    if (diff->get("recordLevel").asNumber() != level) return;
    double fails = diff->get("failCount").asNumber() + 1;
    diff->set("failCount", fails);
    // Goes from the last step down so that the deepest one reached wins, which relies on rising
    // thresholds. With steps 3, 5, 8, six failures give -2 and eight give -3, or -2 if the lowest
    // was already used. Below three, `diff` keeps its value.
    for (int i = n; i >= 1; --i) {
        if (fails >= steps[i - 1]) {
            bool lowestUsed = diff->get("isLowestDiffUsed").asNumber() == 1;
            diff->set("diff", (i == n && lowestUsed) ? -n + 1 : -i);
            break;
        }
    }
    save();
}

// Counts consecutive calls for one level: 7, 7, 8 leaves a count of 1 for level 8. A change of
// level also clears `isGet`, so checkContinueFail can succeed again.
void UserLevels::setContinueFailInfo(int level) {
    Value* info = members().find("continueFailInfo");
    if (info->get("level").asNumber() == level) {
        info->set("count", info->get("count").asNumber() + 1);
    } else {
        info->set("level", level);
        info->set("count", 1);
        info->set("isGet", 0);
    }
    save();
}

bool UserLevels::checkContinueFail(int level, int n) const {
    const Value& info = members().get("continueFailInfo");
    // Levels below the current one never qualify, however long the streak.
    return info.get("isGet").asNumber() == 0 && level >= getCurrentLevel() && info.get("level").asNumber() == level &&
           info.get("count").asNumber() >= n;
}

void UserLevels::updateContinueFailSign() {
    members().find("continueFailInfo")->set("isGet", 1);
    save();
}

void UserLevels::setLastLostLevel(int level) { setAndSave("lastLostLevel", level); }
void UserLevels::setIsAntion(bool on) { setAndSave("isAntion", on ? 1 : 0); }

// Adds each level once and does not save by itself.
void UserLevels::updateAlbumLevel(int level) {
    Value* album = members().find("albumLevel");
    for (const auto& [key, value] : album->numberMembers())
        if (value.asNumber() == level) return;
    album->push(level);
}

std::vector<int> UserLevels::getAlbumLevel() const {
    std::vector<int> won;
    for (const auto& [key, value] : members().get("albumLevel").numberMembers()) won.push_back(int(value.asInt()));
    return won;
}

std::map<std::string, bool> UserLevels::getAlbumGiftList() {
    Value* gifts = members().find("albumGiftList");
    // The first call fills the list from the file with every gift untaken, which is why this
    // getter is not const. If nothing could be read the list stays empty, and the next call tries
    // again.
    if (gifts->empty()) {
        if (auto text = engine::FileUtils::getInstance()->getStringFromFile("json/album.json"))
            if (auto parsed = Value::parseJson(*text)) {
                for (const auto& [key, entry] : parsed.value.textMembers()) gifts->set(key, 0);
                // Number keys become text so that the textMembers() loop below finds them as well.
                for (const auto& [key, entry] : parsed.value.numberMembers()) gifts->set(Value::numberToText(key), 0);
            }
    }
    std::map<std::string, bool> taken;
    for (const auto& [key, value] : gifts->textMembers()) taken[key] = value.asNumber() == 1;
    return taken;
}

void UserLevels::updateAlbumGiftList(const std::map<std::string, bool>& taken) {
    Value* gifts = members().find("albumGiftList");
    for (const auto& [key, on] : taken) gifts->set(key, on ? 1 : 0);
    save();
}

// The score comes first in the pair and the stars second, the reverse of the name.
std::pair<double, double> UserLevels::getLevelStarAndScore(int level) const {
    return {getLevelBestScore(level), getLevelStar(level)};
}

// Only the keys of `levels` matter; their values are ignored. Nothing is saved here.
void UserLevels::removeLevelScorePlimm(const Value& levels) {
    Value* scores = members().find("plimmLevelScore");
    for (const auto& [key, value] : levels.textMembers()) scores->erase(key);
    for (const auto& [key, value] : levels.numberMembers()) scores->erase(Value::numberToText(key));
}

void UserLevels::addLevelScorePlimm(int level, double score) {
    Value* scores = members().find("plimmLevelScore");
    const Value& stored = scores->get(levelKey(level));
    // The isNumber test lets a first score of 0 be stored, which a plain comparison against a
    // missing entry would reject.
    if (stored.isNumber() && score <= stored.asNumber()) return;
    scores->set(levelKey(level), score);
    save();
}

// The result tells whether the input was valid, not whether a record was set: a lower score
// changes nothing and still returns true. A missing level, a non-number or a negative score gives
// false.
bool UserLevels::setLevelTopScore(std::optional<int> level, const Value& score) {
    if (!level || !score.isNumber() || score.asNumber() < 0) return false;
    if (score.asNumber() > getLevelTopScore(*level)) {
        members().find("levelTopScores")->set(levelKey(*level), score);
        save();
    }
    return true;
}

double UserLevels::getLevelTopScore(int level) const {
    return members().get("levelTopScores").get(levelKey(level)).asNumber();
}

// Play counts, easing state, losing streak and top scores are left as they are.
void UserLevels::clearForDevelopment() {
    members().set("passedLevels", Value::table());
    setEncoded("currentLevel", 1);
    setEncoded("clickLevel", 1);
    members().set("albumLevel", Value::array());
    members().set("albumGiftList", Value::table());
}

}  // namespace app
