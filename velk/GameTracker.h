// Analytics events, kept as one JSON line each in "tracker_events.jsonl" in
// the writable folder (the desktop has no analytics service to send them to).
//
// Every line has "kind" (the call's name) and the call's fields. A member or
// property whose name looks like a credential (token, password, secret...) is
// written as "***", whatever its value.
#pragma once

#include <string>

namespace velk {

class GameTracker {
public:
    static constexpr const char* FILE_NAME = "tracker_events.jsonl";

    /// `jsonParams` is a JSON object text ("" for none); text that is not JSON
    /// is kept as a text member "params" and a warning is logged.
    static void logFirebaseEvent(const std::string& name, const std::string& jsonParams, double number);
    static void trackEventWithEventId(const std::string& eventId, const std::string& jsonParams = "");
    /// kind ("game"), day ("Day3"), level ("12"), status (1 started, 2 passed).
    static void trackProgression(const std::string& kind, const std::string& day, const std::string& level,
                                 int status);
    static void setUserID(const std::string& userId);
    static void setUserProperty(const std::string& name, const std::string& value);

    /// Whether a member of this name is masked.
    [[nodiscard]] static bool isSecretName(const std::string& name);
};

}  // namespace velk
