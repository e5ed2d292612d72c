// A larger settings popup mock-up (nothing opens it): icon buttons and wide
// buttons that do nothing but "Rate Us", which asks for a box the game does
// not have, and in the house-debug mode the player's customer id.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class Settings : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.Settings";
    static constexpr const char* RATE_US_BOX = "app.garden.popupview.Rateus";

    static std::shared_ptr<Settings> create(const engine::Value& params);

    Settings() = default;  // make_shared only

private:
    void build();
};

}  // namespace app
