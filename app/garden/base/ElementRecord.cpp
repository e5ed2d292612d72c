/*
 * Turns the JSON text of an element file into a map of records and collects a reason for each
 * entry it leaves out. parse() checks the raw text first, then parses it and hands each member to
 * parseRecord(), which builds one record through the small converters at the top. A converter
 * answers nullopt for a value of the wrong kind, and parseRecord() decides whether that refuses
 * the record or just leaves a field unset. No state is kept between calls.
 */
#include "app/garden/base/ElementRecord.h"

#include <cmath>
#include <limits>

namespace app {

namespace {

std::optional<float> number(const engine::Value& v) {
    if (!v.isNumber() || !std::isfinite(v.asNumber())) return std::nullopt;
    return static_cast<float>(v.asNumber());
}

// Whole numbers only: 3.0 gives 3, 3.5 gives nullopt. The bound of about half the int range keeps
// the cast defined and leaves room for later sums such as the + 1 in tileToCell().
std::optional<int> integer(const engine::Value& v) {
    auto n = number(v);
    if (!n || std::floor(*n) != *n || std::abs(*n) > static_cast<float>(std::numeric_limits<int>::max() / 2))
        return std::nullopt;
    return static_cast<int>(*n);
}

// An empty string counts as present, so a field set to "" stays distinct from an absent one.
std::optional<std::string> optionalText(const engine::Value& v) {
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

// [x, y]
std::optional<MapPoint> pointOf(const engine::Value& v) {
    // Value tables count from 1, so x is entry 1 and y is entry 2; further entries are ignored.
    if (!v.isTable() || v.length() < 2) return std::nullopt;
    auto x = number(v.get(1)), y = number(v.get(2));
    if (!x || !y) return std::nullopt;
    return MapPoint{*x, *y};
}

}  // namespace

// Scans the text once without recursion, so deep input costs no stack here; {"a":[1]} gives 2.
int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            // Leaves at the first bracket past the limit: with a limit of 16 the result is at most
            // 17.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::optional<ElementRecord> ElementRecordReader::parseRecord(const std::string& key, const engine::Value& value,
                                                               std::string& reason) {
    if (!value.isTable()) {
        reason = key + ": not an object";
        return std::nullopt;
    }
    ElementRecord r;
    // The member's key stands in when "id" is not a string. An "id" of "" is not replaced and
    // fails the next check.
    r.id = value.get("id").isString() ? value.get("id").asString() : key;
    if (r.id.empty()) {
        reason = key + ": empty id";
        return std::nullopt;
    }
    r.type = value.get("type").asString() == "image" ? ElementRecord::Type::Image : ElementRecord::Type::Spine;
    auto x = number(value.get("posX")), y = number(value.get("posY"));
    if (!x || !y) {
        reason = key + ": posX and posY must be numbers";
        return std::nullopt;
    }
    r.pos = {*x, *y};
    r.imageName = value.get("imageName").asString();
    r.spineJson = value.get("spineJson").asString();
    // Unlike posX and posY, a scale or text of the wrong kind is left unset and does not refuse
    // the record.
    r.scale = number(value.get("scale"));
    r.loop = optionalText(value.get("loop"));
    r.appear = optionalText(value.get("appear"));
    r.tap = optionalText(value.get("tap"));
    r.skin = optionalText(value.get("skin"));

    const engine::Value& obstacles = value.get("obstacles");
    // Anything but a table leaves the list empty, while a single bad entry refuses the whole
    // record, so a building never gets only part of its blocked cells.
    if (obstacles.isTable()) {
        if (obstacles.length() > MAX_LIST_ENTRIES) {
            reason = key + ": too many obstacles";
            return std::nullopt;
        }
        for (size_t i = 1; i <= obstacles.length(); ++i) {
            auto ox = integer(obstacles.get(i).get("x")), oy = integer(obstacles.get(i).get("y"));
            if (!ox || !oy) {
                reason = key + ": obstacle " + std::to_string(i) + " needs whole x and y";
                return std::nullopt;
            }
            r.obstacles.push_back({*ox, *oy});
        }
    }
    r.leftPos = pointOf(value.get("leftPos"));
    r.rightPos = pointOf(value.get("rightPos"));
    r.ignoreZoder = value.get("ignoreZoder").asBool();
    r.zorder = integer(value.get("zorder"));

    const engine::Value& rects = value.get("rectArr");
    if (rects.isTable()) {
        if (rects.length() > MAX_LIST_ENTRIES) {
            reason = key + ": too many tap rectangles";
            return std::nullopt;
        }
        for (size_t i = 1; i <= rects.length(); ++i) {
            const engine::Value& rect = rects.get(i);
            auto rx = number(rect.get("x")), ry = number(rect.get("y"));
            auto rw = number(rect.get("width")), rh = number(rect.get("height"));
            if (!rx || !ry || !rw || !rh) {
                reason = key + ": tap rectangle " + std::to_string(i) + " needs x, y, width and height";
                return std::nullopt;
            }
            r.rectArr.push_back({*rx, *ry, *rw, *rh});
        }
    }
    r.tinyname = value.get("tinyname").asString();
    r.iconImg = value.get("iconImg").asString();
    r.iconImgBtn = value.get("iconImgBtn").asString();
    r.price = value.get("price");
    return r;
}

ElementFileResult ElementRecordReader::parse(std::string_view text) {
    ElementFileResult result;
    if (text.size() > MAX_FILE_BYTES) {
        result.error = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return result;
    }
    // Runs before parseJson(), so text nested too deeply never reaches the parser.
    if (jsonNestingDepth(text, MAX_DEPTH) > MAX_DEPTH) {
        result.error = "nested deeper than " + std::to_string(MAX_DEPTH);
        return result;
    }
    auto parsed = engine::Value::parseJson(text);
    if (!parsed) {
        result.error = "not JSON: " + parsed.error;
        return result;
    }
    const engine::Value& root = parsed.value;
    // The entries of a JSON array are number members, so a list of records is refused even if each
    // one is well formed.
    if (!root.isTable() || !root.numberMembers().empty()) {
        result.error = "not an object of element records";
        return result;
    }
    if (root.size() > MAX_RECORDS) {
        result.error = "more than " + std::to_string(MAX_RECORDS) + " records";
        return result;
    }
    for (const auto& [key, value] : root.textMembers()) {
        std::string reason;
        if (auto record = parseRecord(std::string(key), value, reason)) {
            std::string id = record->id;
            // Filed under the record's own id, not the member's key: if two members give the same
            // id, the later one replaces the earlier.
            result.records[id] = std::move(*record);
        } else {
            result.skipped.push_back(reason);
        }
    }
    return result;
}

}  // namespace app
