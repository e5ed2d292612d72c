// The older result box of a gold-coin package purchase, on the Box base: the
// package's picture in a light, a status line and an OK button. Parameters:
// {state (true: success), id (the package id), closeFun (a PopupCallbacks
// handle, called on close)}. Nothing opens it now.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/Box.h"

namespace app {

class GoldTradeBox : public Box {
public:
    static constexpr const char* MODULE = "app.common.popupview.GoldTradeBox";

    struct PackagePicture {
        std::string image;
        float scale = 1.5f;
        float raise = 0.f;  // points above the light's centre
        bool operator==(const PackagePicture&) const = default;
    };
    /// The picture of a package id; nothing without an id.
    [[nodiscard]] static std::optional<PackagePicture> pictureFor(const std::string& id);

    static std::shared_ptr<GoldTradeBox> create(const engine::Value& params);

    /// `closeFun`, then the base close; once.
    void onClose() override;

private:
    void build(bool success, const std::string& id);

    engine::Value m_params;
};

}  // namespace app
