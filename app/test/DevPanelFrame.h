// The frame the developer popups share: the panel background "#bg_panel.png",
// the title plate "#bg_title.png" on its top edge with a white title of size
// 38, and a list of buttons three a row in a scroll view inside the panel.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/ButtonGrid.h"

namespace app {

class DevPanelFrame {
public:
    static constexpr const char* BACKGROUND = "#bg_panel.png";
    static constexpr const char* TITLE_PLATE = "#bg_title.png";
    static constexpr float TITLE_SIZE = 38.f;
    static constexpr engine::Size CELL{180.f, 110.f};

    /// The plate and the title on `box` (made with BACKGROUND), and a grid inside its panel.
    static std::unique_ptr<ButtonGrid> decorate(NewBox& box, const std::string& title);
};

}  // namespace app
