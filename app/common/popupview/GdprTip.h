// Asks for the player's consent to the processing of personal data; it can
// only be left by giving it (the back key is blocked while it stands). The
// left button opens the privacy terms (configuration "device.privacyTermsUrl")
// in the browser.
#pragma once

#include <memory>

#include "app/common/popupview/GdprBox.h"

namespace app {

class GdprTip : public GdprBox {
public:
    static constexpr const char* NAME = "GdprTip";
    static constexpr const char* TERMS_URL_KEY = "device.privacyTermsUrl";

    /// `params`: nil or {callBack}.
    static std::shared_ptr<GdprTip> create(const engine::Value& params);

    /// The base close, then the back key is free again, then callBack.
    void onClose() override;
    /// However the box goes (closed, replaced, its scene left), the back key is free again.
    void onExit() override;

    GdprTip() = default;  // make_shared only

private:
    void onLeft() override;   // the privacy terms
    void onRight() override;  // consent given, then close
};

}  // namespace app
