// Asks before a level in progress is left, and says what leaving costs: a life
// (a heart), or in a dig level a ticket. Opened by name ("ExitTipPanel") with a
// list {quit action (a PopupCallbacks handle taking a record), dig level}. Quit
// records the exit screen "failed_retry" and runs the action (without one: the
// running scene's way to the garden); go on, the close button and the back key
// only close it.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class ExitTipPanel : public NewBox {
public:
    static constexpr const char* NAME = "ExitTipPanel";
    static constexpr const char* MODULE = "app.battlescene.popupview.ExitTipPanel";
    static constexpr float LINE_HEIGHT = 40.f;

    static std::shared_ptr<ExitTipPanel> create(const engine::Value& params);

    void onQuit();
    void onGoOn() { onClose(); }

    [[nodiscard]] bool isDig() const { return m_dig; }
    [[nodiscard]] const std::shared_ptr<UIButton>& quitButton() const { return m_quit; }
    [[nodiscard]] const std::shared_ptr<UIButton>& goOnButton() const { return m_goOn; }

    ExitTipPanel() = default;  // make_shared only

private:
    void build();

    engine::Value m_action;
    bool m_dig = false;
    std::shared_ptr<UIButton> m_quit;
    std::shared_ptr<UIButton> m_goOn;
};

}  // namespace app
