/*
 * Reads the world map's background tiles and animations from parsed JSON and works out which
 * animation files a stretch of the map needs. fromJson tests the size limits, then the single
 * values, then each row through frameOf and animationOf, filling a local table that is handed out
 * once the last row has passed. A failure gives nullopt and a reason in `why`. The window queries
 * collect pointers into m_animation, and entriesOf turns these into resource lists, so the
 * pointers must not outlive the layout.
 */
#include "app/mapscene/WorldLayout.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "app/config/config.h"
#include "app/mapscene/WorldTableReader.h"
#include "engine/io/JsonLimits.h"

namespace app::mapscene {

namespace {

using Json = nlohmann::json;

std::optional<engine::Vec2> pairOf(const Json& json) {
    if (!json.is_array() || json.size() != 2) return std::nullopt;
    auto a = worldtable::number(json[0]), b = worldtable::number(json[1]);
    if (!a || !b) return std::nullopt;
    return engine::Vec2(static_cast<float>(*a), static_cast<float>(*b));
}

// The object test has to come first, because json.value throws on anything that is not an object.
std::optional<engine::Vec2> pointOf(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    auto x = worldtable::number(json.value("x", Json())), y = worldtable::number(json.value("y", Json()));
    if (!x || !y) return std::nullopt;
    return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
}

std::optional<WorldLayout::Frame> frameOf(const Json& row) {
    // The length and string tests guard what follows: indexes 0 to 6 exist, and get<std::string>()
    // below cannot throw.
    if (!row.is_array() || row.size() != 7 || !row[1].is_string()) return std::nullopt;
    WorldLayout::Frame f;
    auto kind = engine::jsonInt(row[0]), z = engine::jsonInt(row[4]), flag = engine::jsonInt(row[6]);
    auto position = pointOf(row[2]), pair = pairOf(row[3]), size = pairOf(row[5]);
    // Position and pair may be negative, but a negative width or height refuses the row. A size of
    // 0 passes.
    if (!kind || !z || !flag || !position || !pair || !size || size->x < 0 || size->y < 0) return std::nullopt;
    f.kind = *kind;
    f.image = row[1].get<std::string>();
    if (!worldtable::isPlainResourceName(f.image)) return std::nullopt;
    f.position = *position;
    f.pair = *pair;
    f.z = *z;
    f.size = engine::Size(size->x, size->y);
    f.flag = *flag;
    return f;
}

// `why` is written on failure alone and without a row number, which fromJson puts in front. Name,
// posY, oriY, height and runLevel must be present, while rgb, posX and ratioY may be left out.
std::optional<WorldLayout::Animation> animationOf(const Json& row, std::string& why) {
    if (!row.is_object()) {
        why = "not a keyed record";
        return std::nullopt;
    }
    WorldLayout::Animation a;
    const auto name = row.find("name");
    if (name == row.end() || !name->is_string() || !worldtable::isPlainResourceName(name->get<std::string>())) {
        why = "no plain resource name";
        return std::nullopt;
    }
    a.name = name->get<std::string>();
    if (const auto rgb = row.find("rgb"); rgb != row.end()) {
        if (!rgb->is_boolean()) {
            why = "rgb is not true or false";
            return std::nullopt;
        }
        a.rgb = rgb->get<bool>();
    }
    struct Field {
        const char* key;
        float* to;
        bool required;
    };
    // Each entry pairs a key with the member it fills, so a new numeric field needs one more entry
    // here and no further code.
    for (const Field& f : {Field{"posX", &a.posX, false}, Field{"posY", &a.posY, true}, Field{"oriY", &a.oriY, true},
                           Field{"height", &a.height, true}, Field{"ratioY", &a.ratioY, false}}) {
        const auto it = row.find(f.key);
        if (it == row.end()) {
            // An absent optional field keeps its default, 0 for posX and 1 for ratioY. One that is
            // present but not a number still fails the row.
            if (!f.required) continue;
            why = std::string("no ") + f.key;
            return std::nullopt;
        }
        auto v = worldtable::number(*it);
        if (!v) {
            why = std::string(f.key) + " is not a number";
            return std::nullopt;
        }
        *f.to = static_cast<float>(*v);
    }
    // ratioY is a divisor in bottom(), top() and inWindow. Written as !(x > 0), the test refuses
    // NaN too, and since it looks at the float, a tiny double such as 1e-60 that became 0 is also
    // caught.
    if (!(a.ratioY > 0.f) || a.height < 0.f) {
        why = "ratioY must be above 0 and height at least 0";
        return std::nullopt;
    }
    const auto runLevel = row.find("runLevel");
    // A runLevel that is present but refused by jsonInt ends in the same message as a missing one.
    auto level = runLevel == row.end() ? std::nullopt : engine::jsonInt(*runLevel);
    if (!level) {
        why = "no runLevel";
        return std::nullopt;
    }
    a.runLevel = *level;
    return a;
}

}  // namespace

std::optional<WorldLayout> WorldLayout::fromJson(const Json& json, std::string& why) {
    if (!json.is_object()) {
        why = "not a table";
        return std::nullopt;
    }
    // The limits are tested before any row is read or copied; an empty text means the table
    // passed.
    if (why = worldtable::checkBounds(json); !why.empty()) return std::nullopt;
    WorldLayout table;
    auto height = worldtable::number(json.value("mapHeight", Json())), width = worldtable::number(json.value("mapWidth", Json()));
    if (!height || !width || *height <= 0 || *width <= 0) {
        why = "mapHeight and mapWidth must be numbers above 0";
        return std::nullopt;
    }
    table.m_mapHeight = static_cast<float>(*height);
    table.m_mapWidth = static_cast<float>(*width);
    const auto atlas = json.find("spineAtlas");
    if (atlas == json.end() || !atlas->is_string() || !worldtable::isPlainResourceName(atlas->get<std::string>())) {
        why = "spineAtlas is not a plain resource name";
        return std::nullopt;
    }
    table.m_spineAtlas = atlas->get<std::string>();
    const auto frame = json.find("frame");
    const auto animation = json.find("animation");
    if (frame == json.end() || !frame->is_array() || animation == json.end() || !animation->is_array()) {
        why = "frame and animation must be lists";
        return std::nullopt;
    }
    for (size_t i = 0; i < frame->size(); ++i) {
        auto f = frameOf((*frame)[i]);
        if (!f) {
            // Rows are counted from 1 in messages, so index 0 is reported as row 1.
            why = "frame row " + std::to_string(i + 1) + " is not [kind, image, {x, y}, [a, b], z, [w, h], flag]";
            return std::nullopt;
        }
        table.m_frame.push_back(std::move(*f));
    }
    for (size_t i = 0; i < animation->size(); ++i) {
        auto a = animationOf((*animation)[i], why);
        if (!a) {
            // The right-hand side is built in full before the assignment, so the row's own reason
            // in `why` can be reused here.
            why = "animation row " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        }
        table.m_animation.push_back(std::move(*a));
    }
    why.clear();
    return table;
}

// With levelY 1000 and screenHeight 800 the window starts at 600. For ratioY 2, posY 1700, oriY
// 100 and height 400, the picture spans 800 to 1000 and the window ends at 600 + 800 / 2 = 1000.
// It is picked, as 600 <= 1.2 x 1000 and 1000 >= 1.2 x 800. The result points into m_animation.
std::vector<const WorldLayout::Animation*> WorldLayout::inWindow(float levelY, float screenHeight) const {
    std::vector<const Animation*> rows;
    const float bottom = levelY - screenHeight / 2.f;
    for (const auto& a : m_animation) {
        // The window's end depends on the row's own ratioY, so it is worked out anew for each
        // animation, while the start is shared.
        const float top = bottom + screenHeight / a.ratioY;
        if (bottom <= WINDOW_SLACK * a.top() && top >= WINDOW_SLACK * a.bottom()) rows.push_back(&a);
    }
    return rows;
}

WorldLayout::Lists WorldLayout::spineWindow(float levelY, float screenHeight) const {
    return entriesOf(inWindow(levelY, screenHeight));
}

// Both ends are exclusive. If ScrollLevelNum were 15, cloudLevel 40 would give a low end of 20 and
// match runLevel 21 to 39.
WorldLayout::Lists WorldLayout::cloudWindow(int cloudLevel) const {
    std::vector<const Animation*> rows;
    // In 64 bits: a patched runLevel or a far level must not overflow.
    const long long low = static_cast<long long>(cloudLevel) - ScrollLevelNum - 5;
    for (const auto& a : m_animation)
        if (a.runLevel > low && a.runLevel < cloudLevel) rows.push_back(&a);
    return entriesOf(rows);
}

WorldLayout::Lists WorldLayout::entriesOf(const std::vector<const Animation*>& rows) {
    Lists lists;
    std::set<std::string> seen;
    for (const auto* a : rows) {
        // One set serves both lists, so a name lands in just one of them. When rows share a name,
        // the first row's rgb decides which.
        if (!seen.insert(a->name).second) continue;
        auto entry = ResourceEntry::spine(a->name + ".json", a->name + ".atlas", a->name + ".pvr.ccz");
        (a->rgb ? lists.rgba8888 : lists.list).push_back(std::move(entry));
    }
    return lists;
}

}  // namespace app::mapscene
