/*
 * Reads a reload list from JSON text and checks its names. The parser goes through the shared row
 * reader, which judges only the shape of the text, and then applies the naming rules row by row.
 * The result is all or nothing: one bad row discards the rows before it and leaves the reason in
 * why. The built-in list is separate and is not consulted while parsing.
 */
#include "app/common/Hot.h"

#include <algorithm>

#include "app/data/MapFactory.h"
#include "app/utils/VelkDebug.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {
constexpr size_t MAX_LIST_BYTES = 256 * 1024;
}

const std::vector<Hot::Row>& Hot::rows() {
    static const std::vector<Row> list = {{"app/config", "app.config", "resources"},
                                          {"app/garden", "app.garden", "GardenScene"},
                                          {"app/garden", "app.garden", "TiledMapLayer"}};
    return list;
}

std::optional<std::vector<std::array<std::string, 3>>> Hot::readTriples(const std::string& text, size_t maxBytes,
                                                                       std::string& why) {
    // The parser gets why as well, so text it refuses can carry its own reason.
    const auto json = engine::parseJsonWithin(text, &why, {maxBytes, 8});
    if (!json) return std::nullopt;
    if (!json->is_array()) {
        why = "not a JSON array";
        return std::nullopt;
    }
    // An empty array passes and gives an empty list, which differs from nullopt.
    std::vector<std::array<std::string, 3>> rows;
    for (const auto& entry : *json) {
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string() ||
            !entry[2].is_string()) {
            // The quoted row is cut to 80 characters so that a huge entry cannot flood the
            // message.
            why = "a row is not three texts: " + engine::dumpJson(entry).substr(0, 80);
            return std::nullopt;
        }
        rows.push_back({entry[0].get<std::string>(), entry[1].get<std::string>(), entry[2].get<std::string>()});
    }
    return rows;
}

std::optional<std::vector<Hot::Row>> Hot::parse(const std::string& text, std::string& why) {
    const auto rows = readTriples(text, MAX_LIST_BYTES, why);
    if (!rows) return std::nullopt;
    std::vector<Row> list;
    for (const auto& [folder, package, module] : *rows) {
        Row row{folder, package, module};
        std::string dotted = row.folder;
        // "app/config" becomes "app.config", the package a row with that folder may name; an empty
        // package is accepted for any plain folder.
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        const bool plainFolder = row.folder.empty() || VelkDebug::isPlainModulePath(row.folder);
        const bool plainModule = row.module.empty() || MapFactory::isPlainFolderName(row.module);
        if (!plainFolder || !plainModule || (!row.package.empty() && row.package != dotted)) {
            why = "\"" + row.folder + "/" + row.module + "\" is not a plain module of its package";
            return std::nullopt;
        }
        list.push_back(std::move(row));
    }
    return list;
}

}  // namespace app
