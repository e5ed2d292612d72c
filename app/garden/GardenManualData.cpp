/*
 * Keeps five album rows whose fixed figures come from the constructor, while lock state and
 * experience are laid over them from the local file or from a server reply. Callers number rows
 * from 1; the array inside counts from 0, and row() converts and checks the range. A server load
 * merges the reply, writes the file and only then runs the caller's callback, which is where the
 * unlock check at a garden entry happens. Level, bar and cooldown length are never stored: they
 * are worked out from the experience at each call. The cooldown's end is kept apart from the
 * album, in the user defaults.
 */
#include "app/garden/GardenManualData.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/data/JsonSaveFile.h"
#include "app/seams/GameServer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/UserDefault.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace app {

namespace {

// `row` counts from 1, as row() expects, so code that indexes the array directly has to subtract
// 1.
struct UnlockPoint {
    int topLevel;
    int row;
};
// checkBirdSign returns the first match, so this order decides which bird unlocks first when
// several are due.
constexpr UnlockPoint POINTS[] = {{30, 1}, {47, 2}, {67, 3}};

// The picture number is independent of the row's id and may repeat: rows 2 and 4 both use picture
// 4, rows 3 and 5 both use picture 1.
ManualBird makeRow(int id, const char* birdId, const char* name, int picture, const char* reward, int rewardId,
                   std::array<ManualLevel, 4> levels) {
    ManualBird row;
    row.id = id;
    row.birdId = birdId;
    row.name = name;
    const std::string k = std::to_string(picture);
    row.birdPic = "gfx/garden/manual/manual_bird" + k + ".png";
    row.birdGray = "gfx/garden/manual/manual_birdGray" + k + ".png";
    row.birdFrame = "gfx/garden/manual/manual_frame" + k + ".png";
    row.reward = reward;
    row.rewardId = rewardId;
    row.levels = levels;
    return row;
}

JsonSaveFile albumFile() { return JsonSaveFile(GardenManualData::FILE_NAME, JsonSaveFile::Shape::List); }

}  // namespace

GardenManualData::GardenManualData()
    : m_rows{makeRow(1, "reza", "Manual_0001", 3, "#reward_07.png", 1541,
                     {{{500, 28800, 1, 6}, {2000, 28800, 2, 6}, {5000, 28800, 3, 12}, {5000, 28800, 5, 24}}}),
             makeRow(2, "Tobbet", "Manual_0002", 4, "#reward_05.png", 1539,
                     {{{1000, 43200, 1, 10}, {2200, 39600, 1, 10}, {7500, 39600, 2, 20}, {7500, 39600, 3, 40}}}),
             makeRow(3, "Varla", "Manual_0003", 1, "#reward_04.png", 1285,
                     {{{1200, 36000, 1, 9}, {2200, 28800, 1, 10}, {7500, 28800, 2, 18}, {7500, 28800, 3, 36}}}),
             makeRow(4, "Quenna", "Manual_0004", 4, "#reward_09.png", 1539,
                     {{{500, 86400, 1, 13.5}, {1500, 64800, 1, 13.5}, {5000, 43200, 1, 20.25},
                       {5000, 64800, 2, 33.75}}}),
             makeRow(5, "Brunn", "Manual_0005", 1, "#reward_11.png", 1539,
                     {{{600, 48600, 1, 3.6}, {2000, 32400, 1, 3.6}, {8000, 32400, 2, 7.2}, {8000, 32400, 1, 43.2}}})} {}

ManualBird* GardenManualData::row(int row) {
    if (row < 1 || row > static_cast<int>(m_rows.size())) return nullptr;
    return &m_rows[static_cast<size_t>(row - 1)];
}

void GardenManualData::loadData() {
    auto json = albumFile().read();
    if (!json || !json->is_array()) return;
    // Elements are matched by position alone, since the file holds no id. Changing the order of
    // the constructor's rows would give one bird's saved progress to another. Surplus elements are
    // ignored, and a short list leaves the last rows as they are.
    for (size_t i = 0; i < json->size() && i < m_rows.size(); ++i) {
        const auto& stored = (*json)[i];
        if (!stored.is_object()) continue;
        // The two fields are read separately, so an entry with an unreadable one still supplies
        // the other.
        if (auto lock = stored.find("isLock"); lock != stored.end())
            if (auto value = engine::jsonInt(*lock)) m_rows[i].isLock = *value;
        if (auto exp = stored.find("exp"); exp != stored.end() && exp->is_number()) m_rows[i].exp = exp->get<double>();
    }
}

void GardenManualData::saveData() const {
    JsonSaveFile::Json rows = JsonSaveFile::Json::array();
    for (const auto& row : m_rows) rows.push_back({{"isLock", row.isLock}, {"exp", row.exp}});
    albumFile().write(rows);
}

// Only the file changes; the rows in memory keep their lock and experience, and a later saveData
// writes them back.
void GardenManualData::cleanData() const {
    albumFile().write(JsonSaveFile::Json::object());
}

// The rows in memory are not touched here, so callers change them separately. The answer is only
// logged, with no second attempt after a failure.
void GardenManualData::saveDataFromServer(int row, std::optional<double> exp, std::optional<int> isLock) {
    auto* server = Game::current().gameServer();
    if (!server) return;
    engine::Value bird = engine::Value::table();
    bird.set("birdId", row);
    if (exp) bird.set("exp", *exp);
    if (isLock) bird.set("isLock", *isLock);
    server->updateManualBirds(
        bird, [](const engine::Value&) { engine::logInfo("GardenManualData: hatchling/updatebird done"); },
        [](const engine::Value& failure) {
            engine::logInfo("GardenManualData: hatchling/updatebird failed (",
                            failure.get("data").get("code").toJsonText(), ")");
        });
}

void GardenManualData::loadDataFromServer(std::function<void()> done) {
    auto* server = Game::current().gameServer();
    if (!server) return;
    // The reply can come after this object is gone, so the handle is tested before any member is
    // used.
    server->getManualBirds(
        [this, alive = m_alive.handle(), done](const engine::Value& reply) {
            if (alive.expired()) return;
            for (const auto& [n, record] : reply.get("data").get("birds").numberMembers()) {
                const auto number = record.get("birdId").toNumber();
                // Only a whole id inside the album finds a row: 2.5 fails the comparison, and 0 or
                // 6 gets nullptr from row().
                ManualBird* target = number && *number == static_cast<int>(*number) ? row(static_cast<int>(*number))
                                                                                      : nullptr;
                if (!target) continue;
                // The present value serves as the fallback, so a record without a number here
                // leaves the row as it was.
                target->exp = record.get("exp").asNumber(target->exp);
                target->isLock = static_cast<int>(record.get("isLock").asNumber(target->isLock));
            }
            saveData();
            if (done) done();
        },
        [](const engine::Value& failure) {
            engine::logInfo("GardenManualData: hatchling/getbirds failed (",
                            failure.get("data").get("code").toJsonText(), ")");
        });
}

// With top level 50 and row 1 already unlocked, 30 is passed over, 47 qualifies and row 2 is
// returned. 67 is too high, so row 3 has to wait. Each call names one row at most.
std::optional<int> GardenManualData::checkBirdSign(int topLevel) const {
    for (const auto& point : POINTS)
        if (point.topLevel <= topLevel && m_rows[static_cast<size_t>(point.row - 1)].isLock == 0) return point.row;
    return std::nullopt;
}

void GardenManualData::unlockAtGardenEntry(int topLevel) {
    // The check waits for the server's rows. Otherwise a bird unlocked there but locked in the
    // local file would be sent again with experience 0. A failed load never reaches this callback,
    // so nothing unlocks then.
    loadDataFromServer([this, topLevel] {
        auto unlocked = checkBirdSign(topLevel);
        if (!unlocked) return;
        row(*unlocked)->isLock = 1;
        saveDataFromServer(*unlocked, 0, 1);
        saveData();
    });
}

ManualStanding GardenManualData::standing(const ManualBird& bird, double exp) {
    ManualStanding out;
    out.remainder = exp;
    // Each level's cost is taken off in turn. For row 1 with 2600 experience, 500 leaves 2100 and
    // 2000 leaves 100, so the level is 2 and the bar shows 100 / 5000 = 0.02. Stopping at level 3
    // keeps the index inside the four entries.
    while (out.level < 3 && bird.levels[static_cast<size_t>(out.level)].exp <= out.remainder) {
        out.remainder -= bird.levels[static_cast<size_t>(out.level)].exp;
        ++out.level;
    }
    const int next = bird.levels[static_cast<size_t>(out.level)].exp;
    // At level 3 nothing more is subtracted, so the remainder can outgrow the last entry and the
    // share has to be capped at 1.
    out.fill = next > 0 ? std::min(1.0, out.remainder / next) : 1.0;
    return out;
}

const ManualLevel& GardenManualData::currentLevel(const ManualBird& bird) {
    return bird.levels[static_cast<size_t>(standing(bird).level)];
}

int64_t GardenManualData::cooldownEnd() {
    auto* prefs = engine::UserDefault::getInstance();
    if (!prefs->hasKey(COOLDOWN_KEY)) return 0;
    const double end = prefs->getDoubleForKey(COOLDOWN_KEY, std::nan(""));  // NaN for a non-number
    // Below 4e15 a double still holds each whole number exactly, and the cast to int64_t cannot
    // overflow.
    if (std::isnan(end) || std::floor(end) != end || std::fabs(end) > 4e15) {
        engine::logError("GardenManualData: \"", COOLDOWN_KEY, "\" is no whole number of seconds; no cooldown");
        return 0;
    }
    return static_cast<int64_t>(end);
}

// The length follows the bird's experience at the moment of the call, so the order relative to
// invite() matters. Row 2 at 900 experience gives 43200 seconds; after an invitation it has 1100,
// is at level 1 and gives 39600.
void GardenManualData::startCooldown(const ManualBird& bird, int64_t nowSec) {
    engine::UserDefault::getInstance()->setIntegerForKey(COOLDOWN_KEY,
                                                         static_cast<int>(nowSec + currentLevel(bird).invitationCD));
}

// Neither the bird's lock nor the cooldown is looked at or changed here; that is left to the
// caller. The total experience is sent, not the gain, and isLock is left out.
void GardenManualData::invite(int rowNumber) {
    ManualBird* target = row(rowNumber);
    if (!target) return;
    target->exp += INVITATION_EXP;
    saveData();
    saveDataFromServer(rowNumber, target->exp, std::nullopt);
}

}  // namespace app
