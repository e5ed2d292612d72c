// How long the running unlimited-lives period still lasts, counted down live
// on the shared tick scheduler while the panel is in the scene. The job ends
// on the tick that shows "00:00:00", at once when unlimited lives do not run
// (the label keeps its last text), and when the panel leaves the scene.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class UnLimitLifePanel : public NewBox {
public:
    static constexpr const char* NAME = "UnLimitLifePanel";

    static std::shared_ptr<UnLimitLifePanel> create();

    void onEnter() override;
    void onExit() override;

    /// One tick of the countdown.
    void updateCountdown();
    [[nodiscard]] std::string countdownText() const;
    [[nodiscard]] bool isCounting() const { return m_job != 0; }

    UnLimitLifePanel() = default;  // make_shared only

private:
    void build();
    void stopJob();

    std::shared_ptr<VelkLabelTTF> m_countdown;
    int m_job = 0;  // id on the shared tick scheduler, 0 when none
};

}  // namespace app
