// The score service of the other phone platform. This build has none: it
// answers as not available and scores go nowhere.
#pragma once

#include <string>

namespace velk {

class GameCenterIosForC {
public:
    [[nodiscard]] static bool isAvailable() { return false; }
    /// Returns false: there is no service to take the score.
    static bool postScore(const std::string& idName, double score);
};

}  // namespace velk
