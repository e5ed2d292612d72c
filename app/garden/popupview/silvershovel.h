// A shovel explanation mock-up (nothing opens it): the shovel, a line on what
// it does and a continue button that only logs.
#pragma once

#include <functional>
#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class silvershovel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.silvershovel";

    static std::shared_ptr<silvershovel> create(const engine::Value& params);

    void initBG();
    void initclam();
    /// A button of `frame` at `position` (from the background's centre) on `parent`.
    std::shared_ptr<UIButton> createButton(const std::string& frame, const engine::Vec2& position,
                                           std::function<void()> action, const engine::Node::Ptr& parent);

    engine::Value params;

    silvershovel() = default;  // make_shared only
};

}  // namespace app
