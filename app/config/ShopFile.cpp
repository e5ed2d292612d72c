#include "app/config/ShopFile.h"

#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {

}  // namespace

std::map<int, ShopRow> ShopFile::read(const std::string& file) {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (!text) {
        engine::logError("shop file '", file, "' not found: no item has a price");
        return {};
    }
    return parse(*text, file);
}

std::map<int, ShopRow> ShopFile::parse(const std::string& text, const std::string& file) {
    std::map<int, ShopRow> rows;
    auto json = engine::parseJsonWithin(text).value_or(nlohmann::json());
    if (!json.is_object()) {
        engine::logError("shop file '", file, "' is not a JSON object: no item has a price");
        return rows;
    }
    for (const auto& [key, value] : json.items()) {
        int shopId = 0;
        try {
            size_t used = 0;
            shopId = std::stoi(key, &used);
            if (used != key.size()) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            engine::logError("shop file '", file, "': row key '", key, "' is not a shop id");
            continue;
        }
        std::optional<int> price = value.is_array() && value.size() > 1 ? engine::jsonInt(value[1]) : std::nullopt;
        if (!price) {
            engine::logError("shop file '", file, "': row ", key, " has no price");
            continue;
        }
        ShopRow row;
        row.price = *price;
        if (value.size() > 3) row.packCount = engine::jsonInt(value[3]);
        rows[shopId] = row;
    }
    return rows;
}

}  // namespace app
