/*
 * Reads the path band module into a flat list of numbers, four to each pair of points. load()
 * fetches the JSON and fromJson() checks all of it, so a caller gets a complete table or none.
 */
#include "app/mapscene/LineData.h"

#include <nlohmann/json.hpp>

#include "app/mapscene/WorldTableReader.h"
#include "engine/Log.h"

namespace app::mapscene {

std::optional<LineData> LineData::fromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object()) {
        why = "not a table";
        return std::nullopt;
    }
    const auto data = json.find("data");
    // Eight numbers make two pairs and six are refused; an empty list passes, since 0 % 4 is 0.
    if (data == json.end() || !data->is_array() || data->size() % 4 != 0) {
        why = "data is not a list of point pairs";
        return std::nullopt;
    }
    LineData table;
    table.m_data.reserve(data->size());
    for (const auto& v : *data) {
        auto n = worldtable::number(v);
        if (!n) {
            why = "data holds " + v.dump() + ", not a finite number";
            return std::nullopt;
        }
        table.m_data.push_back(*n);
    }
    return table;
}

std::optional<LineData> LineData::load() {
    std::string why;
    auto json = worldtable::readModule(MODULE, why);
    std::optional<LineData> table;
    if (json) table = fromJson(*json, why);
    if (!table) engine::logError("path band '", MODULE, "': ", why);
    return table;
}

}  // namespace app::mapscene
