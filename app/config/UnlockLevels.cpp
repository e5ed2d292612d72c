/*
 * Reads the unlock list once for each game and tells whether an id is open at a given progress.
 * rows fills the current game's slot through readTable and parse; isUnlocked and levelOf walk the
 * rows in file order. A failed read is stored as an empty list, so it is not repeated and no id is
 * unlocked.
 */
#include "app/config/UnlockLevels.h"

#include "app/Game.h"
#include "app/GameTables.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

namespace {

struct UnlockTable {
    std::optional<std::vector<UnlockRow>> rows;  // read on first use
};

std::vector<UnlockRow> readTable() {
    auto* files = engine::FileUtils::getInstance();
    const char* name = UnlockLevels::FILE_NAME;
    std::string why;
    const long size = files->getFileSize(name);
    if (size < 0) {
        why = "it is missing";
    } else if (static_cast<size_t>(size) > UnlockLevels::MAX_BYTES) {
        why = "larger than 64 KiB";
    } else if (const auto text = files->getStringFromFile(name)) {
        if (auto rows = UnlockLevels::parse(*text, why)) return std::move(*rows);
    } else {
        why = "it cannot be read";
    }
    engine::logError("UnlockLevels: ", name, " is unreadable (", why, "); every booster stays locked");
    return {};
}

}  // namespace

std::optional<std::vector<UnlockRow>> UnlockLevels::parse(const std::string& text, std::string& why) {
    std::string error;
    const auto json = engine::parseJsonWithin(text, &error, {MAX_BYTES, MAX_DEPTH});
    if (!json) {
        why = "not JSON: " + error;
        return std::nullopt;
    }
    if (!json->is_array()) {
        why = "not a list";
        return std::nullopt;
    }
    std::vector<UnlockRow> rows;
    for (size_t i = 0; i < json->size(); ++i) {
        const auto& entry = (*json)[i];
        std::optional<UnlockRow> row;
        if (entry.is_object()) {
            const auto id = entry.find("id");
            const auto level = entry.find("level");
            const auto type = entry.find("unLockType");
            const bool numberId = id != entry.end() && id->is_number_integer();
            // An id is a whole number or a non-empty text; 3.0 is a float in JSON and is refused.
            const bool textId = id != entry.end() && id->is_string() && !id->get<std::string>().empty();
            const auto idNumber = numberId ? engine::jsonInt(*id) : std::nullopt;
            const auto levelNumber =
                level != entry.end() && level->is_number_integer() ? engine::jsonInt(*level) : std::nullopt;
            // A text id is stored with the number 0, and textId tells it from a row whose id
            // really is 0. A missing unLockType becomes an empty text, but one that is not a text
            // refuses the file.
            if ((idNumber || textId) && levelNumber && (type == entry.end() || type->is_string()))
                row = UnlockRow{idNumber.value_or(0), *levelNumber, type == entry.end() ? "" : type->get<std::string>(),
                                textId ? id->get<std::string>() : ""};
        }
        if (!row) {
            why = "entry " + std::to_string(i + 1) + " is not {id, level, unLockType}";
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

const std::vector<UnlockRow>& UnlockLevels::rows() {
    auto& slot = Game::current().tables().get<UnlockTable>().rows;
    if (!slot) slot = readTable();
    return *slot;
}

bool UnlockLevels::isUnlocked(int id, int topLevel) {
    // Text rows are skipped, or their number 0 would answer for id 0. With topLevel 9, a row of
    // level 10 is already unlocked. The wider type keeps topLevel + 1 from overflowing at the
    // largest int.
    for (const auto& row : rows())
        if (row.textId.empty() && row.id == id && static_cast<long long>(row.level) <= static_cast<long long>(topLevel) + 1) return true;
    return false;
}

std::optional<int> UnlockLevels::levelOf(int id) {
    // The first row of an id decides here, while isUnlocked accepts any of them: with rows of
    // level 20 and then 5, this gives 20.
    for (const auto& row : rows())
        if (row.textId.empty() && row.id == id) return row.level;
    return std::nullopt;
}

}  // namespace app
