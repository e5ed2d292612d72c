/*
 * Turns analytics calls into JSON lines appended to one file in the writable folder. Each tracking
 * call builds an object that starts with its kind and hands it to writeLine; the two event calls
 * first run their parameter text through paramsOf, which parses it and masks members by name. No
 * state is kept here, and a failed write is logged but not reported to the caller.
 */
#include "velk/GameTracker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/io/JsonLimits.h"

namespace velk {

namespace {
using Json = nlohmann::ordered_json;

// Walks the tree in place. A member with a secret name loses its whole value, even an object or
// array, so the walk goes no deeper there; other values are searched at any depth, as in [{"a":
// {"pwd": 1}}], where 1 becomes "***".
void mask(Json& json) {
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            if (GameTracker::isSecretName(key)) value = "***";
            else mask(value);
        }
    } else if (json.is_array()) {
        for (auto& item : json) mask(item);
    }
}

// Empty text gives {}, so the line still has a params member.
Json paramsOf(const std::string& jsonParams, const std::string& event) {
    if (jsonParams.empty()) return Json::object();
    auto params = engine::parseJsonWithin<Json>(jsonParams);
    if (!params) {
        engine::logWarning("GameTracker: parameters of \"", event, "\" are not JSON; kept as text");
        return jsonParams;
    }
    mask(*params);
    return *params;
}

void writeLine(Json line) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->appendStringToFile(engine::dumpJson(line) + "\n",
                                   files->getWritablePath() + GameTracker::FILE_NAME)) {
        engine::logWarning("GameTracker: cannot write ", GameTracker::FILE_NAME);
    }
}
}  // namespace

bool GameTracker::isSecretName(const std::string& name) {
    std::string lower(name);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"token", "password", "passwd", "pwd", "secret", "credential", "apikey", "api_key",
                             "privatekey", "private_key"}) {
        // A substring match: "accessToken" is masked, and so is "tokenCount".
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

void GameTracker::logFirebaseEvent(const std::string& name, const std::string& jsonParams, double number) {
    Json numberJson = number;
    // Whole numbers are written without a fraction: 3.0 becomes 3, while 2.5 stays as it is. The
    // 9e15 bound lies below 2^53, so the cast is exact and cannot overflow; NaN and infinity fail
    // the test and stay doubles.
    if (number == std::floor(number) && std::fabs(number) < 9e15) numberJson = static_cast<int64_t>(number);
    writeLine({{"kind", "logFirebaseEvent"}, {"name", name}, {"params", paramsOf(jsonParams, name)},
               {"number", numberJson}});
}

void GameTracker::trackEventWithEventId(const std::string& eventId, const std::string& jsonParams) {
    writeLine({{"kind", "trackEventWithEventId"}, {"eventId", eventId}, {"params", paramsOf(jsonParams, eventId)}});
}

void GameTracker::trackProgression(const std::string& kind, const std::string& day, const std::string& level,
                                   int status) {
    writeLine({{"kind", "trackProgression"}, {"progression", kind}, {"day", day}, {"level", level}, {"status", status}});
}

void GameTracker::setUserID(const std::string& userId) { writeLine({{"kind", "setUserID"}, {"userId", userId}}); }

void GameTracker::setUserProperty(const std::string& name, const std::string& value) {
    writeLine({{"kind", "setUserProperty"}, {"name", name}, {"value", isSecretName(name) ? "***" : value}});
}

}  // namespace velk
