// Lets the player withdraw the consent to the processing of personal data:
// withdrawing saves it and puts GdprTip in this box's place (its callBack is
// not run then); keeping it, or the back key, closes the box with callBack.
#pragma once

#include <memory>

#include "app/common/popupview/GdprBox.h"

namespace app {

class GdprDelTip : public GdprBox {
public:
    static constexpr const char* NAME = "GdprDelTip";

    /// `params`: nil or {callBack}.
    static std::shared_ptr<GdprDelTip> create(const engine::Value& params);

    /// The base close, then callBack.
    void onClose() override;

    GdprDelTip() = default;  // make_shared only

private:
    void onLeft() override;   // withdraw, then GdprTip
    void onRight() override;  // keep: close
};

}  // namespace app
