// Two development switches that drive the developer tools without a console
// or a mouse, so that a headless run shows them:
//   consoleCommands=LINE;LINE  each line run by the console's table at start-up
//   devTap=LABEL,LABEL         each label pressed in turn, at least 0.5 s after the
//                              last press, on the visible button of that label
//                              (its name or its caption) on the running scene's
//                              topmost layer (the top popup, else the scene), once
//                              one stands there and no scene switch is under
//                              way, across scene switches
// Both need a development build (isDebugHotUpdate).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace app {

class UIButton;

class DevSwitches {
public:
    static constexpr float TAP_GAP_SEC = 0.5f;

    /// Runs the switched console lines (MyApp::run, after the console listens).
    static void runConsoleCommands();
    /// Starts pressing the switched labels; nothing when the switch is empty.
    static void startTapping();
    /// The visible button labelled `label` on the running scene's topmost layer, or nullptr.
    [[nodiscard]] static std::shared_ptr<UIButton> findButton(const std::string& label);
    /// `text` split at `separator`, empty pieces dropped.
    [[nodiscard]] static std::vector<std::string> split(const std::string& text, char separator);
};

}  // namespace app
