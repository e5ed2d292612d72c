/*
 * Reports no advert as ready and answers show requests with a failure posted through the director.
 */
#include "velk/ADSManage.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"

namespace velk {

int ADSManage::isReady(const std::string& /*placement*/) {
    return 0;
}

void ADSManage::showAd(const std::string& placement, ShowCallback callback) {
    if (!callback) return;
    std::string text =
        nlohmann::json{{"code", CODE_NO_NETWORK}, {"message", "no advert for " + placement}}.dump();
    // The lambda copies callback and text, so it doesn't need this call's arguments to still
    // exist.
    engine::Director::getInstance()->runOnMainThread([callback, text] { callback(RESULT_FAILED, text); });
}

}  // namespace velk
