// What the level's small result popups (the quit confirmation, the dig result)
// share: the title band, and the blue and green buttons side by side.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace app {

class NewBox;
class UIButton;

/// The band "#bg_title.png" over the background with `text` (already looked up).
void addTitleBand(NewBox& box, const std::string& text);

/// The blue button ("exitpanel_btn_blue.png") left and the green one right, near the bottom.
std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> addBlueAndGreenButtons(
    NewBox& box, const std::string& blueText, std::function<void()> blue, const std::string& greenText,
    std::function<void()> green);

}  // namespace app
