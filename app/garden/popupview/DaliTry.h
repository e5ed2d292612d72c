// A try-again offer mock-up (nothing opens it): two framed pictures, a buy
// button for 18 and an ask-friends button, both of which only log.
#pragma once

#include <functional>
#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class DaliTry : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.DaliTry";

    static std::shared_ptr<DaliTry> create(const engine::Value& params);

    void initBG();
    void initKey();
    /// A button of `frame` at `position` (from the background's centre) on `parent`.
    std::shared_ptr<UIButton> createButton(const std::string& frame, const engine::Vec2& position,
                                           std::function<void()> action, const engine::Node::Ptr& parent);

    engine::Value params;

    DaliTry() = default;  // make_shared only
};

}  // namespace app
