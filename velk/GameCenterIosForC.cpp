/*
 * Answers each score post with a debug log line and false, sending nothing.
 */
#include "velk/GameCenterIosForC.h"

#include "engine/Log.h"

namespace velk {

bool GameCenterIosForC::postScore(const std::string& idName, double score) {
    engine::logDebug("score service not available: ", idName, " = ", score, " not posted");
    return false;
}

}  // namespace velk
