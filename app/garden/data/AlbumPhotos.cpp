/*
 * Turns the album's JSON text into a checked, sorted list of photos that one game shares. The
 * first get() runs load(), which reads the file and hands its text to parse(). Parsing is all or
 * nothing: one bad row rejects the whole table, and load() then logs the reason and returns an
 * empty one.
 */
#include "app/garden/data/AlbumPhotos.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace app {

namespace {

// An empty optional means not read yet. A failed load still fills it with an empty table, so the
// error is not logged again.
struct AlbumSlot {
    std::optional<AlbumPhotos> table;
};

// Nine digits at most keep the value within 999999999, so std::stoi cannot overflow an int.
std::optional<int> rewardId(const std::string& key) {
    if (key.empty() || key.size() > 9) return std::nullopt;
    for (char c : key)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(key);
}

}  // namespace

const AlbumPhotos& AlbumPhotos::get() {
    auto& slot = Game::current().tables().get<AlbumSlot>();
    if (!slot.table) slot.table = load();
    return *slot.table;
}

std::optional<AlbumPhotos> AlbumPhotos::parse(const std::string& text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AlbumPhotos> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > MAX_FILE_BYTES) return fail("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || json.size() > MAX_ROWS) return fail("not a table of photos");
    AlbumPhotos table;
    for (const auto& [key, row] : json.items()) {
        const auto id = rewardId(key);
        if (!id) return fail("'" + key + "' is not a reward id");
        // Only an object may be searched by key; the check below tests is_object() again before it
        // looks at the iterator.
        const auto piece = row.is_object() ? row.find("piece") : row.end();
        if (!row.is_object() || piece == row.end() || !piece->is_array() || piece->size() != 4)
            return fail(key + ".piece is not a list of four levels");
        Photo photo{*id, {}};
        for (size_t j = 0; j < 4; ++j) {
            const auto& level = (*piece)[j];
            if (!level.is_number_integer() || level.get<long long>() < 0 || level.get<long long>() > 100000)
                return fail(key + ".piece holds a value that is not a level");
            photo.piece[j] = int(level.get<long long>());
        }
        table.m_photos.push_back(photo);
    }
    // The keys arrive in text order, where "10" precedes "9", so the numeric sort must come before
    // the cut to keep the lowest ids.
    std::sort(table.m_photos.begin(), table.m_photos.end(), [](const Photo& a, const Photo& b) { return a.id < b.id; });
    if (table.m_photos.size() > NUM_ALBUM_PHOTO) table.m_photos.resize(NUM_ALBUM_PHOTO);
    return table;
}

AlbumPhotos AlbumPhotos::load() {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(FILE);
    if (!text) {
        engine::logError("AlbumPhotos: ", FILE, " is missing; the album has no photos");
        return {};
    }
    std::string error;
    auto table = parse(*text, &error);
    if (!table) {
        engine::logError("AlbumPhotos: ", FILE, " is malformed (", error, "); the album has no photos");
        return {};
    }
    return *table;
}

}  // namespace app
