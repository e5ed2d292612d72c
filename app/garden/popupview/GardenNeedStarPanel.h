// The quest book's need-star popup: a quest costs more stars than the player
// holds, and its button closes the book and starts the next level (at the last
// level it reloads the garden). Only the quest book's rows open it, and nothing
// opens the quest book in this game; the notebook's quest page uses the
// more-stars popup.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class GardenNeedStarPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenNeedStarPanel";
    static constexpr const char* NAME = "GardenNeedStarPanel";
    static constexpr uint8_t DIM_OPACITY = 170;
    static constexpr engine::Color4B TEXT_COLOR{75, 17, 5, 255};
    static constexpr engine::Color4B BUTTON_OUTLINE{13, 163, 20, 255};

    /// The opener's parameter (a function) is not used.
    static std::shared_ptr<GardenNeedStarPanel> create(const engine::Value& params);

    void goNextLevel();
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return DIM_OPACITY; }
    [[nodiscard]] const std::shared_ptr<UIButton>& startButton() const { return m_start; }

    GardenNeedStarPanel() = default;  // make_shared only

private:
    void build();

    std::shared_ptr<UIButton> m_start;
};

}  // namespace app
