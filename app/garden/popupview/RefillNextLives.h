// The time-to-next-life box (nothing in the game opens it): the countdown
// heart alone, kept in step with the life clock while it is shown.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class RefillNextLives : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.RefillNextLives";
    static constexpr const char* FILE_MODULE = "app.garden.popupview.RefillNextLIives";

    static std::shared_ptr<RefillNextLives> create(const engine::Value& params);

    void initBG();
    /// Builds the heart once, then refreshes the countdown (also the tick's work).
    void showHPTime();
    void onExit() override;
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback, const engine::Node::Ptr& parent);

    engine::Value params;
    int value = -1;
    std::shared_ptr<VelkLabelTTF> time;

private:
    void refresh();
};

}  // namespace app
