/*
 * Lays one record of loosely typed values over a tutorial step, so that a few of its fields can
 * differ for one run. Small converters turn a value into a number, point, size or colour, or give
 * nothing when it does not fit. applyOverride picks the field by key, and a failed number, point
 * or size mostly leaves the field as it was. Flags and plain texts are taken without such a check,
 * and unknown keys are ignored.
 */
#include "app/guide/GardenGuideStep.h"

#include <algorithm>

namespace app {

namespace {

using engine::Value;

std::optional<float> number(const Value& v) {
    if (auto n = v.toNumber()) return static_cast<float>(*n);
    return std::nullopt;
}

std::optional<int> integer(const Value& v) {
    // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto n = v.toNumber()) return static_cast<int>(*n);
    return std::nullopt;
}

/// {x, y} or {1: x, 2: y}.
std::optional<engine::Vec2> point(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    // Each coordinate picks its own form, so {x: 5, 2: 7} gives (5, 7). A named x that is no
    // number does not fall back to index 1; the whole point fails.
    auto x = number(v.has("x") ? v.get("x") : v.get(1));
    auto y = number(v.has("y") ? v.get("y") : v.get(2));
    if (!x || !y) return std::nullopt;
    return engine::Vec2{*x, *y};
}

/// {width, height} or {1: w, 2: h}.
std::optional<engine::Size> size(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    auto w = number(v.has("width") ? v.get("width") : v.get(1));
    auto h = number(v.has("height") ? v.get("height") : v.get(2));
    if (!w || !h) return std::nullopt;
    return engine::Size{*w, *h};
}

std::optional<engine::Color3B> color(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    auto channel = [&](const char* name, double index) {
        const Value& c = v.has(name) ? v.get(name) : v.get(index);
        // The clamp must come before the cast, which is undefined for a double outside the byte's
        // range: 300 becomes 255 and -5 becomes 0.
        return static_cast<uint8_t>(std::clamp<double>(c.asNumber(0), 0, 255));
    };
    return engine::Color3B{channel("r", 1), channel("g", 2), channel("b", 3)};
}

template <typename T>
void assign(std::optional<T>& field, const std::optional<T>& value) {
    // An empty value means no change, so this can set or replace an optional field but not clear
    // it.
    if (value) field = value;
}

}  // namespace

void GardenGuideStep::applyOverride(const Value& fields) {
    if (!fields.isTable()) return;
    for (const auto& [key, v] : fields.textMembers()) {
        if (key == "touch_type") touchType = integer(v).value_or(touchType);
        else if (key == "touch_transfor") assign(touchTransfor, integer(v));
        else if (key == "layer_opacity") assign(layerOpacity, number(v));
        else if (key == "layer_opacity_percent") assign(layerOpacityPercent, number(v));
        else if (key == "layer_delay") assign(layerDelay, number(v));
        else if (key == "layer_type") assign(layerType, integer(v));
        else if (key == "hole_type") assign(holeType, integer(v));
        else if (key == "hole_pos") assign(holePos, point(v));
        else if (key == "hole_pos_type") holePosType = integer(v).value_or(holePosType);
        else if (key == "hole_size") assign(holeSize, size(v));
        else if (key == "finger_type") assign(fingerType, integer(v));
        else if (key == "finger_pos") assign(fingerPos, point(v));
        else if (key == "finger_pos_type") fingerPosType = integer(v).value_or(fingerPosType);
        else if (key == "finger_scale") assign(fingerScale, number(v));
        else if (key == "finger_flipped") fingerFlipped = v.isTruthy();
        else if (key == "finger_delay") assign(fingerDelay, number(v));
        else if (key == "dialog_type") {
            // The text "0" is no dialog; any number is a frame.
            if (v.isString() && v.textView() == "0") dialogType.reset();
            else assign(dialogType, integer(v));
        } else if (key == "dialog_pos") assign(dialogPos, point(v));
        else if (key == "dialog_size") assign(dialogSize, size(v));
        else if (key == "dialog_text" && v.isTable()) {
            // Works on a copy of the step's present text, so {size: 40} changes the size and keeps
            // the wording and colour.
            DialogText text = dialogText.value_or(DialogText{});
            if (v.has("text")) text.text = v.get("text").asString();
            assign(text.size, number(v.get("size")));
            assign(text.color, color(v.get("color")));
            dialogText = text;
        } else if (key == "dialog_reza") assign(dialogReza, point(v));
        else if (key == "dialog_flip") dialogFlip = v.isTruthy();
        else if (key == "arrow_type") assign(arrowType, integer(v));
        else if (key == "arrow_pos") assign(arrowPos, point(v));
        else if (key == "arrow_pos_type") arrowPosType = integer(v).value_or(arrowPosType);
        else if (key == "arrow_flipX") arrowFlipX = v.isTruthy();
        else if (key == "arrowArr" && v.isTable()) {
            // The list is replaced as a whole, not merged: an empty table removes the extra
            // arrows. An item without a readable arrow_pos is left out, while one without a type
            // is kept with its type empty.
            arrowArr.clear();
            for (const auto& [n, item] : v.numberMembers()) {
                (void)n;
                if (auto at = point(item.get("arrow_pos"))) arrowArr.push_back({integer(item.get("arrow_type")), *at});
            }
        } else if (key == "label_text") labelText = v.asString();
        else if (key == "label_size") assign(labelSize, number(v));
        else if (key == "label_pos") {
            // When the full point fails, the named coordinates are stored one by one, so {x: 10}
            // gives x 10 and an empty y, even if y was set before.
            if (auto p = point(v)) labelPos = {p->x, p->y};
            else if (v.isTable()) labelPos = {number(v.get("x")), number(v.get("y"))};
        } else if (key == "sound_id") soundId = v.asString();
    }
}

}  // namespace app
