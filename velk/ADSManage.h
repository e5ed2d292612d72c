// Adverts. The game ships without an ad network: nothing is ever ready, and a
// show call fails through its callback.
#pragma once

#include <functional>
#include <string>

namespace velk {

class ADSManage {
public:
    /// result (RESULT_FAILED) and a JSON text {"code", "message"}.
    using ShowCallback = std::function<void(int result, const std::string& text)>;
    static constexpr int RESULT_FAILED = 0;
    static constexpr int CODE_NO_NETWORK = -1;

    /// 1 or more when an advert of `placement` can be shown; always 0 here.
    [[nodiscard]] static int isReady(const std::string& placement);
    /// Answers RESULT_FAILED on the main thread at a later step.
    static void showAd(const std::string& placement, ShowCallback callback);
};

}  // namespace velk
