/*
 * Holds the table of story commands and the number rules that go with it. A command is looked up
 * by name, and its rule tells the caller how it may be called and which options must read as
 * numbers. Number texts are judged by one plain-decimal reader, which the delay rounding uses as
 * well, so a text refused as an option does not turn into a delay by another route.
 */
#include "app/garden/story/StoryLanguage.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using Form = StoryCallForm;

// Built on the first call and kept until the program ends, so the rule pointers that
// findStoryCommand() hands out stay valid. An option absent from a rule's last list is not checked
// as a number by the script reader.
const std::vector<StoryCommandRule>& commandTable() {
    static const std::vector<StoryCommandRule> table = {
        {"SetCameraToPoint", true, Form::IdAndOptions, {"x", "y", "canvScale"}},
        {"SetBirdToPoint", true, Form::IdAndOptions, {"x", "y"}},
        {"ExcuteRepair", true, Form::IdAndOptions, {}},
        {"MoveCameraToPoint", true, Form::IdAndOptions, {"x", "y", "time", "canvScale", "delay"}},
        {"WalkToPoint", true, Form::IdAndOptions, {"x", "y", "speed", "straight", "delay"}},
        {"StartDrama", true, Form::IdAndOptions, {}},
        {"PlayAnimation", true, Form::IdAndOptions, {"loop", "delay"}},
        {"ShowText", true, Form::IdAndOptions, {"delay", "dur"}},
        {"ShowRandomText", true, Form::IdAndOptions, {}},
        {"AddCheckPoint", true, Form::IdAndOptions, {}},
        {"BlackScreen", true, Form::IdAndOptions, {"stayTime"}},
        {"MoneyStatus", true, Form::IdAndOptions, {"x", "y"}},
        {"WriteAnimation", true, Form::IdAndOptions, {"delay"}},
        {"Wait", true, Form::IdAndOptions, {"delay"}},
        {"AddBird", true, Form::IdOnly, {}},
        {"PlayBuildingEffect", true, Form::IdAndOptions, {"delay"}},
        {"ShowBuildingEffect", true, Form::IdAndOptions, {"delay"}},
        {"RemoveBird", false, Form::IdOnly, {}},
        {"PlayEffect", true, Form::IdAndOptions, {"x", "y", "loop", "delay"}},
        {"PlayTopEffect", true, Form::IdAndOptions, {"loop", "delay"}},
        {"SetCameraScale", true, Form::IdAndOptions, {"scale", "dur", "delay"}},
        {"SetBirdName", false, Form::IdAndOptions, {}},
        {"SetUserName", false, Form::IdAndOptions, {}},
        {"Spawn", true, Form::IdAndOptions, {"len"}},
        {"DarkNight", true, Form::IdAndOptions, {"delay"}},
        {"ShowLetterInStory", true, Form::IdAndOptions, {}},
        {"CallWindows", false, Form::IdAndOptions, {}},
        {"ClearFog", false, Form::IdAndOptions, {"area_id"}},
        {"ShowDrama", false, Form::IdOnly, {}},
        {"HideDrama", false, Form::IdOnly, {}},
        {"SetBuildingVisible", false, Form::IdAndOptions, {"delay"}},
        {"SetShade", false, Form::IdAndOptions, {}},
        {"setAsideSpine", false, Form::IdAndOptions, {"delay"}},
        {"SetRoleVisible", false, Form::IdAndOptions, {}},
        {"BuildOn", false, Form::IdAndOptions, {}},
        {"RemoveOn", false, Form::IdAndOptions, {}},
        {"PlayAudio", false, Form::IdAndOptions, {"delay"}},
        {"ShowChatImage", false, Form::IdAndOptions, {"delay", "dur"}},
        {"ShowAvatarText", true, Form::IdAndOptions, {"delay", "dur"}},
        {"GetBird", false, Form::Anything, {}},
        {"AddLastAction", false, Form::Anything, {}},
        {"AddStartAction", false, Form::Anything, {}},
    };
    return table;
}

}  // namespace

// Names compare exactly, case included: "setAsideSpine" is found with its small s and not as
// "SetAsideSpine".
const StoryCommandRule* findStoryCommand(std::string_view name) {
    const auto& table = commandTable();
    auto it = std::find_if(table.begin(), table.end(), [&](const StoryCommandRule& rule) { return rule.name == name; });
    return it == table.end() ? nullptr : &*it;
}

// Trims blanks, then allows one sign, digits and a single point. Scanning before the conversion
// turns away exponents, hex and words by itself: "1.2.3" stops at the second point and "1e5" at
// the letter.
std::optional<double> readPlainNumber(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return std::nullopt;
    size_t end = text.find_last_not_of(" \t") + 1;
    std::string_view body = text.substr(begin, end - begin);
    size_t i = (body.front() == '-' || body.front() == '+') ? 1 : 0;
    size_t digits = 0, dots = 0;
    for (; i < body.size(); ++i) {
        if (body[i] >= '0' && body[i] <= '9') ++digits;
        else if (body[i] == '.' && ++dots == 1) continue;
        else return std::nullopt;
    }
    // A lone "-" or "." passes the loop without a digit.
    if (digits == 0) return std::nullopt;
    auto number = engine::Value::textToNumber(body);
    // A run of digits can be too long for a double, so a result that is not finite is refused as
    // well.
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

bool isNumberOption(const engine::Value& value) {
    if (value.isNumber()) return std::isfinite(value.asNumber());
    if (!value.isString()) return false;
    // The empty text passes here although readPlainNumber() finds no number in it, so code that
    // converts options has to deal with it separately.
    return value.textView().empty() || readPlainNumber(value.textView()).has_value();
}

double roundedDelaySec(const engine::Value& delay) {
    std::optional<double> seconds = delay.isNumber() ? std::optional<double>(delay.asNumber())
                                                     : readPlainNumber(delay.textView());
    if (!seconds || !std::isfinite(*seconds)) return 0.0;
    // Adding a half before the floor sends negative halves up too: -1.5 becomes -1.0 and stays -1.
    return std::floor(*seconds + 0.5);
}

}  // namespace app
