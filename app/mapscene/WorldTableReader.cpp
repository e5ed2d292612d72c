/*
 * Turns table text into checked JSON and offers small checks for the values inside it.
 * readModule() finds the module's file and hands its text to parse(), which limits size and depth
 * while parsing, insists on an object and then walks the result through checkBounds(). Failures
 * come back as an empty optional or a non-empty reason, with the file's path put in front by
 * readModule().
 */
#include "app/mapscene/WorldTableReader.h"

#include <cmath>
#include <limits>

#include "app/language/Language.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"

namespace app::worldtable {

namespace {

// The outermost container is at depth 0, so 16 nested containers pass and a 17th, met at depth 16,
// is refused. The first problem found ends the walk.
std::string walk(const nlohmann::json& json, size_t depth) {
    if (json.is_structured() && depth >= MAX_DEPTH) return "nested deeper than " + std::to_string(MAX_DEPTH);
    if (json.is_number_float() && !std::isfinite(json.get<double>())) return "a number is not finite";
    if (json.is_structured())
        for (const auto& item : json) {
            auto why = walk(item, depth + 1);
            if (!why.empty()) return why;
        }
    return "";
}

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, std::string& why) {
    auto json = engine::parseJsonWithin(text, &why, engine::JsonLimits{MAX_BYTES, MAX_DEPTH});
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    why = checkBounds(*json);
    if (!why.empty()) return std::nullopt;
    return json;
}

std::optional<nlohmann::json> readModule(const std::string& module, std::string& why) {
    const std::string path = Language::modulePath(module);
    auto text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!text) {
        why = "file " + path + " not found";
        return std::nullopt;
    }
    auto json = parse(*text, why);
    if (!json) why = path + ": " + why;
    return json;
}

std::string checkBounds(const nlohmann::json& json) { return walk(json, 0); }

// Strings and booleans are not converted, so "5" in quotes gives nullopt. 1e39 is a finite double
// but above the float maximum of about 3.4e38, so it is refused too.
std::optional<double> number(const nlohmann::json& json) {
    if (!json.is_number()) return std::nullopt;
    const double v = json.get<double>();
    // Positions are kept as float: a number beyond its range is as bad as an infinite one.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return v;
}

bool isPlainResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The comparison includes name.size() so that a trailing slash is caught: for "a/" start
    // becomes 2, the last part is empty and the name is refused. "a//b" and "a/../b" fail on their
    // middle part, while "a/b.png" passes.
    while (start <= name.size()) {
        const size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace app::worldtable
